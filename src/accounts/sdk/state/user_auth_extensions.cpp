/*
 * Sends the login requests and turns whatever comes back into one login result. The three login
 * calls differ in how they send, then meet in SetupAgentHubUserInfoAndCatchApiException, which
 * records a success in the account state and the agent hub and turns an exception into a failure.
 * A ticket for the current sign-in is taken there and checked again when the answer arrives, so a
 * late answer changes nothing. Service errors pass through ToLoginFailure, and a ban goes on to
 * HandleBanInfo, which writes to the shared state's user.
 */
#include "accounts/sdk/state/user_auth_extensions.h"

#include "accounts/sdk/state/account_state_manager.h"
#include "accounts/sdk/text/localization.h"
#include "accounts/sdk/text/login_error_code_extension.h"
#include "accounts/sdk/state/observable_result_extension.h"
#include "agent_hub/agents/base_account_agent.h"
#include "platform/base/errors.h"
#include "platform/base/log.h"
#include "platform/engine/application.h"
#include "platform/json/number_text.h"
#include "platform/rx/rx.h"

namespace Korvane::Services::Accounts {

namespace Rx = Platform::Rx;
using Code = AccountSdk::LoginErrorCode;
using Core::Errors::ApiException;
using Core::Errors::ErrorResponse;
using Sdk::AccountStateManager;
using UserAuthExtensionsResult = Core::Result<std::shared_ptr<Sdk::SdkState>, UserAuthExtensions::LoginFailure>;

namespace {

// The exception stays null for failures decided on the device, such as the type and network
// checks, so a reader of Exception has to allow for null.
UserAuthExtensions::LoginResult Fail(Code code, std::string description, std::exception_ptr error = nullptr,
                                     std::map<std::string, std::string> details = {}) {
  UserAuthExtensions::LoginFailure failure;
  failure.Error = code;
  failure.Description = std::move(description);
  failure.Details = std::move(details);
  failure.Exception = std::move(error);
  return UserAuthExtensionsResult::Err(std::move(failure));
}

// A value without a declared name is logged as its decimal number.
std::string TypeName(Halvern::Config::UniversalSdkType type) {
  if (auto name = Platform::Json::EnumName(type)) return std::string(*name);
  return std::to_string(static_cast<int32_t>(type));
}

std::string ErrorName(Code code) {
  if (auto name = Platform::Json::EnumName(code)) return std::string(*name);
  return std::to_string(static_cast<int32_t>(code));
}

std::string MessageOf(const std::exception_ptr& error) { return Platform::ExceptionMessage(error, ""); }

// A signed decimal int64, white space around it allowed; anything else is a FormatException.
int64_t ParseInt64(const std::string& text, const char* key) {
  if (auto value = Platform::Json::ParseInteger<int64_t>(text)) return *value;
  throw Platform::FormatException(std::string("The ban detail \"") + key + "\" is not a 64-bit integer.");
}

}  // namespace

// Several service numbers can share one login error: 30 and 32 both give NetworkUnavailable. A
// number not listed, such as 7, gives UnExpectError, so a new service error needs a case here
// before callers can tell it apart.
Code UserAuthExtensions::LoginErrorOf(int32_t serverError) {
  switch (serverError) {
    case 0:
    case 2: return Code::UserNotExists;
    case 1: return Code::InvalidArgument;
    case 4: return Code::ServiceUnavailable;
    case 5: return Code::CloseServices;
    case 30:
    case 32: return Code::NetworkUnavailable;
    case 31: return Code::Timeout;
    case 100: return Code::InternalError;
    case 10000:
    case 10001:
    case 10004:
    case 10009:
    case 10010:
    case 10011:
    case 10012:
    case 10013:
    case 10016:
    case 10017:
    case 10018:
    case 429:
    // These keep their number: 10004 becomes the login error with the value 10004, which the ban
    // check in the error handler relies on. A number added to this group needs an enumerator of
    // the same value.
    case 100015: return static_cast<Code>(serverError);
    default: return Code::UnExpectError;
  }
}

UserAuthExtensions::LoginFailure UserAuthExtensions::ToLoginFailure(
    const ApiException<ErrorResponse>& expectedError) {
  const ErrorResponse& record = expectedError.Result();
  LoginFailure failure;
  failure.Error = LoginErrorOf(record.Error);
  // Tracks whether the key was there, not whether the text is empty; testing Description instead
  // would replace an empty text from the server with the local one.
  bool localized = false;
  if (record.Errordetails) {
    // A null detail becomes an empty string, so its key stays present. A null "timeLeft" therefore
    // reaches ParseInt64 as "" and does not count as absent.
    for (const auto& [key, value] : *record.Errordetails) failure.Details[key] = value.value_or("");
    if (auto it = record.Errordetails->find("localizedDetail"); it != record.Errordetails->end()) {
      failure.Description = it->second.value_or("");
      localized = true;
    }
  }
  if (!localized) failure.Description = LoginErrorCodeExtension::Localize(failure.Error);
  // This holds a copy of the exception; the login error handler puts the one it caught in its
  // place.
  failure.Exception = std::make_exception_ptr(expectedError);
  return failure;
}

void UserAuthExtensions::HandleBanInfo(Sdk::User& user, const std::map<std::string, std::string>& details) {
  // Set before the details are parsed, so the user is marked even when a malformed number throws
  // below. With "timeLeft" "3600" and "uid" "42", RemainingBanTime becomes 3600 and Id 42; without
  // "uid" the Id stays as it was.
  user.Banned = true;
  auto time_left = details.find("timeLeft");
  user.RemainingBanTime = time_left == details.end() ? -1 : ParseInt64(time_left->second, "timeLeft");
  if (auto uid = details.find("uid"); uid != details.end()) user.Id = ParseInt64(uid->second, "uid");
}

void UserAuthExtensions::RevokeLatestSessionOrDefault(const std::shared_ptr<UserAuthService::UserProfileClient>& user) {
  // The request takes the client's Authorization header now, so a login that follows at once
  // cannot have its own session revoked.
  auto revoke = user->LogoutAsync();
  // The continuation holds its own copy of the task, so it can still read the outcome after this
  // method has returned.
  revoke.OnCompleted([revoke] {
    if (revoke.IsFaulted())
      Platform::Log::Warning("RevokeLatestSessionOrDefault failed: " + Platform::DescribeException(revoke.Exception()));
  });
}

UserAuthExtensions::LoginResult UserAuthExtensions::SignInEnded() { return Fail(Code::Cancelled, ""); }

// Goes by the ticket and not by the Cancelled code, so a failure with another code counts too once
// askedFor is no longer current.
bool UserAuthExtensions::EndedWithItsSignIn(const LoginResult& result, const Sdk::SignIn& askedFor) {
  // A success has just opened a sign-in of its own; only a failure can be an ended one's.
  return !result->IsOk() && !askedFor.IsCurrent();
}

Rx::Observable<UserAuthExtensions::LoginResult> UserAuthExtensions::LoginByCredential(
    const std::shared_ptr<UserAuthService::UserAuthClient>& user, UniversalSdkType type, const std::string& credential) {
  // The request is under way before anyone subscribes, and the ticket is taken in the same call
  // right after it. A second subscription would not send it again.
  auto reply = user->LoginAsync(UserAuthService::LoginArgs{.LoginType = type, .Credential = credential});
  return SetupAgentHubUserInfoAndCatchApiException(type, Rx::FromTask(reply));
}

Rx::Observable<UserAuthExtensions::LoginResult> UserAuthExtensions::LoginByPNVS(
    const std::shared_ptr<UserAuthService::UserAuthClient>& user, UniversalSdkType type, const std::string& credential) {
  // Differs from LoginByCredential only in the client call; the reply takes the same path.
  auto reply = user->PNVSLoginAsync(UserAuthService::LoginArgs{.LoginType = type, .Credential = credential});
  return SetupAgentHubUserInfoAndCatchApiException(type, Rx::FromTask(reply));
}

Rx::Observable<UserAuthExtensions::LoginResult> UserAuthExtensions::LoginByPassword(
    const std::shared_ptr<UserAuthService::UserAuthClient>& user, UniversalSdkType type, const std::string& account,
    const std::string& password) {
  using Utils::ObservableResultExtension;
  // The type is checked as soon as this method is called, the network only when the stream runs.
  // The order decides which failure the player sees when both checks would fail.
  auto checked = ObservableResultExtension::AndThen(AccountTypeCheck(type) | Rx::ObserveOnMainThread(),
                                                    &UserAuthExtensions::InternetReachabilityCheck);
  // Captures the client and the strings by value, since the request may start long after this call
  // has returned.
  return ObservableResultExtension::AndThen(checked, [user, type, account, password](const std::shared_ptr<Sdk::SdkState>&) {
    // FromAsync puts the request off until subscription; calling LoginAsync directly and wrapping
    // its task would send it while the stream is still being put together.
    auto reply = Rx::FromAsync([user, type, account, password] {
      return user->LoginAsync(UserAuthService::LoginArgs{.LoginType = type, .Account = account, .Password = password});
    });
    // Called inside the continuation, so the ticket belongs to the sign-in current once the checks
    // have passed, not to the one at the time of the LoginByPassword call.
    return SetupAgentHubUserInfoAndCatchApiException(type, reply);
  });
}

Rx::Observable<UserAuthExtensions::LoginResult> UserAuthExtensions::AccountTypeCheck(UniversalSdkType accountType) {
  auto manager = AccountStateManager::Instance();
  // Passing carries a null state, so Data() of this result must not be dereferenced. Without a
  // manager the check fails as if the type were refused.
  if (manager && (manager->AcceptLoginType(accountType) || manager->OnlyLoginByOAuth()))
    return Rx::Return(UserAuthExtensionsResult::Ok(nullptr));
  return Rx::Return(Fail(Code::InvalidArgument,
                         Localize::Localization::Instance().GetNetLocalization("cloudsave/config_not_support_loginType",
                                                                               "暂时不支持此账号类型进行登录")));
}

Rx::Observable<UserAuthExtensions::LoginResult> UserAuthExtensions::InternetReachabilityCheck(
    const std::shared_ptr<Sdk::SdkState>&) {
  // This asks the engine and sends nothing. A request can still fail afterwards, and the error
  // handler then reports an HttpRequestException under the same code.
  if (Platform::Application::InternetReachability() != Platform::NetworkReachability::NotReachable)
    return Rx::Return(UserAuthExtensionsResult::Ok(nullptr));
  return Rx::Return(Fail(Code::NetworkUnavailable,
                         Localize::Localization::Instance().GetErrorCodeLocalization(Sdk::LegacyErrCode::ConnectError, "")));
}

Rx::Observable<UserAuthExtensions::LoginResult> UserAuthExtensions::SetupAgentHubUserInfoAndCatchApiException(
    UniversalSdkType type, Rx::Observable<UserAuthService::LoginReply> reactiveLoginReply) {
  // The sign-in this login was asked for: its answer replaces that one or none.
  const auto signIn = Sdk::SignIn::Current();
  auto on_reply = [type, signIn](const UserAuthService::LoginReply& reply) -> LoginResult {
    // Must come before the state or the hub is touched, or a late reply would overwrite the
    // sign-in that replaced this one.
    if (!signIn.Holds("the account service's login")) return SignInEnded();
    Platform::Log::Info("login success, type: " + TypeName(type));
    // A one-key login is a phone login from here on.
    const UniversalSdkType t = type == UniversalSdkType::OneKey ? UniversalSdkType::Phone : type;
    auto manager = AccountStateManager::Instance();
    if (!manager) throw Platform::InvalidOperationException("The account state is not set up.");
    // Login opens a new sign-in, so signIn is no longer current after this call.
    manager->Login(t, reply);

    auto hub = manager->Core().AgentAdaptor().AgentHub();
    if (!hub) throw Platform::InvalidOperationException("There is no agent hub.");
    const auto& native = reply.NativeUser;
    // The channel's identity is used only when it has a non-empty Id and the login is not a
    // guest's. With a service Id of 42 and a native Id of "", the hub gets "42" and an empty name;
    // with a native Id of "c7" on a phone login it gets "c7".
    if (!native || !native->Id || native->Id->empty() || t == UniversalSdkType::Guest) {
      hub->userInfo.SetUserId(std::to_string(reply.User->Id));
      hub->userInfo.SetUserName("");
      // The hub's user is set before the agent is told, so the agent can already read who signed
      // in.
      hub->Account()->callLoginConfirmSuccess("");
    } else {
      hub->userInfo.SetUserId(native->Id);
      hub->userInfo.SetUserName(native->Name);
      hub->Account()->callLoginConfirmSuccess(native->Extra.value_or(""));
    }
    // Hands out the shared state itself, so later changes to it show through this result.
    return UserAuthExtensionsResult::Ok(manager->State());
  };

  auto on_error = [type, signIn](std::exception_ptr error) -> Rx::Observable<LoginResult> {
    // A refusal of an ended sign-in's login marks nobody banned and is shown to nobody.
    if (!signIn.Holds("the account service's login refusal")) return Rx::Return(SignInEnded());
    // Two levels are needed because a catch clause does not catch what its sibling throws: an
    // exception from HandleBanInfo leaves the inner try and lands in the outer handler.
    try {
      try {
        std::rethrow_exception(error);
      } catch (const ApiException<ErrorResponse>& e) {
        LoginFailure failure = ToLoginFailure(e);
        failure.Exception = error;
        if (failure.Error == Code::PlayerHasBeenBanned) {
          if (auto manager = AccountStateManager::Instance()) HandleBanInfo(manager->State()->User, failure.Details);
        }
        Platform::Log::Error("login failed, type: " + TypeName(type) + ", e: " + Platform::DescribeException(error) +
                             ", message: " + e.Message() + ", error: " + ErrorName(failure.Error) +
                             ", description: " + failure.Description);
        return Rx::Return(UserAuthExtensionsResult::Err(std::move(failure)));
      } catch (const Platform::HttpRequestException&) {
        // No service error record comes with this exception, so Details stays empty and the text
        // follows from the code alone.
        return Rx::Return(Fail(Code::NetworkUnavailable, LoginErrorCodeExtension::Localize(Code::NetworkUnavailable), error));
      }
    } catch (...) {
      // Also a failure while handling a service error (a ban detail that is not a number).
      auto failure = std::current_exception();
      // Uses the exception caught here, which is not always the one passed in: if handling a
      // refusal threw, it is the newer one.
      Platform::Log::Error("login failed and got unknown exception, type: " + TypeName(type) +
                           ", e: " + Platform::DescribeException(failure) + ", message: " + MessageOf(failure));
      Platform::Log::Exception(failure);
      return Rx::Return(Fail(Code::UnExpectError, LoginErrorCodeExtension::Localize(Code::InternalError), failure));
    }
  };

  // The order matters. Moving to the main thread first makes both handlers run there, where the
  // account state may be changed, and Catch comes last so that it also receives what on_reply
  // throws.
  return reactiveLoginReply | Rx::ObserveOnMainThread() | Rx::Select(on_reply) | Rx::Catch(on_error);
}

}  // namespace Korvane::Services::Accounts
