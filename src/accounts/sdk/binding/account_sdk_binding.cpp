// AccountSdk: binding a channel identity to the signed-in account, asking whether one is
// usable, reading the profile, and making sure the account has a phone number.
#include <algorithm>

#include "accounts/clients/user_auth_enums.h"
#include "accounts/clients/user_auth_records.h"
#include "accounts/clients/user_auth_requests.h"
#include "accounts/clients/user_profile_client.h"
#include "accounts/sdk/account_sdk.h"
#include "accounts/sdk/state/account_state_manager.h"
#include "accounts/sdk/state/sdk_state.h"
#include "accounts/sdk/state/within.h"
#include "accounts/sdk/ui_hubs/account_ui.h"
#include "agent_hub/agent_hub.h"
#include "platform/base/errors.h"
#include "platform/base/log.h"
#include "platform/json/enum_names.h"
#include "platform/json/json.h"
#include "platform/rx/rx.h"
#include "service_core/errors/api_exception.h"
#include "service_core/errors/error_response.h"

namespace Korvane::Services::Accounts {
namespace {

namespace Rx = Platform::Rx;
using Halvern::Config::UniversalSdkType;
using Sdk::AccountStateManager;
using UserAuthService::InspectErrorKind;
using UserAuthService::InspectResult;
using BindFailure = Core::Failure<AccountSdk::BindErrorKind>;
using VerifyFailure = Core::Failure<AccountSdk::VerifyErrorKind>;

// Shared by the profile refresh and the phone check; both also spell out "10 seconds" in their
// messages, so change them together.
constexpr double kProfileTimeoutSeconds = 10;

// A value without a name is written as its number, so type 7 reads "7" in a log or an exception.
std::string TypeName(UniversalSdkType type) {
  auto name = Platform::Json::EnumName(type);
  return name ? std::string(*name) : std::to_string(static_cast<int32_t>(type));
}

// Looks the manager up on each call, so code running after a wait meets the one that is current
// then. Without one it throws, which ends a routine's stream or leaves the calling method
// directly.
AccountStateManager& Manager() {
  auto manager = AccountStateManager::Instance();
  if (!manager) throw Platform::InvalidOperationException("The account state is not set up.");
  return *manager;
}

// The exception stays null where nothing was thrown, as when the sign-in has ended, so a caller
// must test it before rethrowing.
AccountSdk::BindResult BindFailed(AccountSdk::BindErrorKind kind, std::exception_ptr error = nullptr) {
  BindFailure failure;
  failure.Error = kind;
  failure.Exception = std::move(error);
  return AccountSdk::BindGenericResult::Err(std::move(failure));
}

AccountSdk::VerifyAnswer VerifyFailed(AccountSdk::VerifyErrorKind kind) {
  VerifyFailure failure;
  failure.Error = kind;
  return AccountSdk::VerifyPhoneNumberResult::Err(std::move(failure));
}

// Needs a failed answer, since it reads Error(). The channel's code and message are wrapped in an
// exception object without being thrown.
std::exception_ptr NativeError(const AccountSdk::AgentLoginAnswer& answer) {
  const auto& error = answer->Error();
  return std::make_exception_ptr(AccountSdk::NativeClientException(error.errorCode, error.message));
}

// The logged word answers "is null", so a user who has the record logs "False".
void LogNativeUser(const Sdk::User& user) {
  Platform::Log::Info(std::string("[nativeUserInfo] refresh user profile, nativeUser is null: ") +
                      (user.NativeUserInfo ? "False" : "True"));
}

// The channel's login answer as the record of its type (Google or Apple). An answer that is not
// that record raises the parser's error, which ends the operation's stream.
struct ChannelCredential {
  // Read fills exactly one of the two. BindRoutine tests google and dereferences apple otherwise,
  // so a third channel would need its own branch there.
  std::optional<UserAuthService::GooglePlayLoginArgs> google;
  std::optional<UserAuthService::AppleLogin> apple;

  static ChannelCredential Read(UniversalSdkType type, const std::string& json) {
    ChannelCredential credential;
    // Anything but Google is parsed as Apple, so callers let no other type through to here.
    if (type == UniversalSdkType::Google) credential.google = Platform::Json::Parse<UserAuthService::GooglePlayLoginArgs>(json);
    else credential.apple = Platform::Json::Parse<UserAuthService::AppleLogin>(json);
    return credential;
  }
};

// A configuration without grants gives an empty list, not an error.
std::vector<UniversalSdkType> AllGrantTypes() {
  return Manager().Config().GetAllGrantTypeKey().value_or(std::vector<UniversalSdkType>{});
}

}  // namespace

Platform::Rx::Observable<AccountSdk::BindResult> AccountSdk::Bind(UniversalSdkType type, const std::string& extra) {
  if (type == UniversalSdkType::Unknown) {
    // Unknown stands for the distro's default grant. It is resolved before the checks below, so a
    // default of Phone is refused just as an explicit one is.
    type = Manager().Config().GetDefaultGrantTypeKey();
    if (type == UniversalSdkType::Unknown) throw Platform::InvalidOperationException("invalid grantType config");
  }
  if (type == UniversalSdkType::Email || type == UniversalSdkType::Phone || type == UniversalSdkType::AccountName)
    throw Platform::NotImplementedException("Binding " + TypeName(type) + " is done by the account web pages.");
  // AgentLogin runs as a plain argument here, so what it throws, such as for a type without an
  // agent, leaves Bind itself. What BindRoutine throws ends the stream with an error instead.
  return Rx::FromTask(BindRoutine(AgentLogin(type, extra), type));
}

Platform::Task<AccountSdk::BindResult> AccountSdk::BindRoutine(Platform::Task<AgentLoginAnswer> answerTask,
                                                              UniversalSdkType type) {
  // The coroutine frame holds a bare this pointer; the shared pointer keeps the object alive
  // across the waits.
  auto self = shared_from_this();
  // Taken before the first wait, so it is the sign-in Bind was called for.
  const Sdk::SignIn signIn = Sdk::SignIn::Current();
  const AgentLoginAnswer answer = co_await answerTask;
  // The channel's refusal is looked at before the sign-in, so it is reported as NativeClientError
  // even if the player has signed out meanwhile.
  if (!answer->IsOk()) co_return BindFailed(BindErrorKind::NativeClientError, NativeError(answer));
  // The channel's identity goes to no account that signed in after it was asked for.
  if (!signIn.Holds("the channel login of a binding")) co_return BindFailed(BindErrorKind::Unauthenticated);
  Platform::Log::Info("send bind request, type: " + TypeName(type));
  // Reached after the channel has answered: HuaWei, for one, goes through its channel login and
  // then ends the stream with this error.
  if (type != UniversalSdkType::Google && type != UniversalSdkType::Apple)
    throw Platform::NotSupportedException("bind type not supported");
  // Parsed outside the try below, so a garbled answer ends the stream and is not turned into a
  // BindFailed result.
  const ChannelCredential credential = ChannelCredential::Read(type, answer->Unwrap().Json);

  // Kept as a pointer because it is needed twice: to sort the failure by type below, and to travel
  // to the caller inside it.
  std::exception_ptr error;
  try {
    auto profile = Manager().Client().UserProfile();
    auto state = Manager().State();
    // Requests are made outside the co_await: this compiler destroys a temporary argument inside
    // a co_await expression twice.
    if (credential.google) {
      auto request = profile->BindingWithGooglePlayAsync(*credential.google);
      auto bound = co_await request;
      // Checked after the wait and before the write: the player may have signed out, or someone
      // else in, while the request was under way, and the identity must not land in their state.
      if (!signIn.Holds("the bind request")) co_return BindFailed(BindErrorKind::Unauthenticated);
      state->User.GooglePlay = std::move(bound);
    } else {
      auto request = profile->BindingWithAppleIdAsync(*credential.apple);
      auto bound = co_await request;
      if (!signIn.Holds("the bind request")) co_return BindFailed(BindErrorKind::Unauthenticated);
      state->User.Apple = std::move(bound);
    }
    Platform::Log::Info("bind success, type: " + TypeName(type));
    co_return BindGenericResult::Ok(Manager().State());
  } catch (...) {
    error = std::current_exception();
  }
  // Rethrown just to sort it by type. A service refusal with code 10007 comes back as a kind with
  // the value 10007, even if the enum has no such name; other exceptions are logged and become
  // Unauthenticated. Both carry the original exception.
  try {
    std::rethrow_exception(error);
  } catch (const Core::Errors::ApiException<Core::Errors::ErrorResponse>& e) {
    // The service's own code, whether or not it names a kind of ours.
    co_return BindFailed(static_cast<BindErrorKind>(e.Result().Error), error);
  } catch (...) {
    Platform::Log::Exception(error, "The bind request failed");
  }
  co_return BindFailed(BindErrorKind::Unauthenticated, error);
}

Platform::Rx::Observable<AccountSdk::InspectAnswer> AccountSdk::Inspect(UniversalSdkType type) {
  // Tested before AgentLogin, so an unsupported type never starts a channel login. Bind differs:
  // there such a type is refused after the channel's answer.
  if (type != UniversalSdkType::Google && type != UniversalSdkType::Apple)
    throw Platform::NotSupportedException("inspect type not supported");
  return Rx::FromTask(InspectRoutine(AgentLogin(type, ""), type));
}

Platform::Task<AccountSdk::InspectAnswer> AccountSdk::InspectRoutine(Platform::Task<AgentLoginAnswer> answerTask,
                                                                    UniversalSdkType type) {
  // Keeps the object alive across the waits, as in BindRoutine. No sign-in is captured, because
  // the result goes to the caller and nothing is written to the account state.
  auto self = shared_from_this();
  const AgentLoginAnswer answer = co_await answerTask;
  if (!answer->IsOk()) {
    Core::Failure<InspectErrorKind> failure;
    failure.Error = InspectErrorKind::NativeClientError;
    failure.Exception = NativeError(answer);
    co_return InspectGenericResult::Err(std::move(failure));
  }
  // Outside the try, so an answer that cannot be parsed ends the stream, while a failed request
  // further down still gives an Ok result.
  const ChannelCredential credential = ChannelCredential::Read(type, answer->Unwrap().Json);
  std::exception_ptr error;
  try {
    auto profile = Manager().Client().UserProfile();
    auto request = credential.google ? profile->InspectWithGooglePlayAsync(*credential.google)
                                     : profile->InspectWithAppleIdAsync(*credential.apple);
    InspectResult result = co_await request;
    co_return InspectGenericResult::Ok(std::move(result));
  } catch (...) {
    error = std::current_exception();
  }
  // Once a request was sent the answer is no failure: the identity is not usable.
  Platform::Log::Exception(error, "The inspect request failed, type: " + TypeName(type));
  co_return InspectGenericResult::Ok(InspectResult{});
}

Platform::Rx::Observable<std::shared_ptr<Sdk::SdkState>> AccountSdk::GetUserProfile(GetUserProfileMode mode) {
  // Local hands out the state already held without a request. If the manager is missing, this
  // throws from the call itself, whereas the remote path reports it through the stream.
  if (mode == GetUserProfileMode::Local) return Rx::Return(Manager().State());
  return Rx::FromTask(GetUserProfileRoutine());
}

Platform::Task<std::shared_ptr<Sdk::SdkState>> AccountSdk::GetUserProfileRoutine() {
  auto self = shared_from_this();
  // Captured before the wait, so the reply is measured against the sign-in that asked for it.
  const Sdk::SignIn signIn = Sdk::SignIn::Current();
  auto request = Manager().Client().UserProfile()->GetUserProfileAsync(
      UserAuthService::GetUserProfileWhereInput{.GrantTypes = AllGrantTypes()});
  // Gives an empty optional when the time runs out. Request and wait have their own variables for
  // the reason given in BindRoutine.
  auto answered = Within(std::move(request), kProfileTimeoutSeconds);
  auto reply = co_await answered;
  // Tested before the timeout, so a late or absent reply for an ended sign-in is reported as
  // ended, not as timed out.
  if (!signIn.Holds("the profile refresh"))
    throw Platform::InvalidOperationException("The profile came for a sign-in that has ended.");
  if (!reply) throw Platform::TimeoutException("The profile had no answer within 10 seconds.");
  auto state = Manager().State();
  // Replaces the whole user, where the phone check takes over the phone number alone.
  state->User = Sdk::User::From(*reply);
  LogNativeUser(state->User);
  co_return state;
}

// The reference points into the live state: a later profile refresh assigns over the same object,
// so a caller who needs the old values must copy them.
const Sdk::User& AccountSdk::GetUserInfo() const { return Manager().State()->User; }

Platform::Rx::Observable<AccountSdk::VerifyAnswer> AccountSdk::VerifyPhoneNumber() {
  // An unset phone and an empty string both count as no phone. With a number held, the answer
  // comes at once and no request is sent.
  if (!Manager().State()->User.Phone.value_or("").empty())
    return Rx::Return(VerifyAnswer(VerifyPhoneNumberResult::Ok(Manager().State())));
  return Rx::FromTask(VerifyPhoneNumberRoutine());
}

namespace {

using VerifySource = Platform::TaskCompletionSource<AccountSdk::VerifyAnswer>;

// The phone refresh, then the phone-binding view while there is still no phone. Once the
// answer is given (the agent hub went) nothing of it goes on: the state stays as it is and no
// view opens.
Platform::Task<void> RefreshPhoneThenBind(std::shared_ptr<VerifySource> answer, Sdk::SignIn signIn,
                                         Platform::CancellationToken ct) {
  // The hub's handler completes the answer from outside this coroutine; this is how the coroutine
  // finds out after its wait.
  const auto answered = [answer] { return answer->GetTask().IsCompleted(); };
  // An answer for a sign-in that has ended: the check fails, and no view opens for whoever is
  // signed in now.
  const auto ended = [answer, signIn](std::string_view what) {
    // Tests and reports in one step, so the caller just returns when it gives true. The captures
    // are by value because the view's callback keeps a copy that outlives this coroutine.
    if (signIn.Holds(what)) return false;
    answer->TrySetResult(VerifyFailed(AccountSdk::VerifyErrorKind::UnExpected));
    return true;
  };
  try {
    std::vector<UniversalSdkType> grants = AllGrantTypes();
    // The phone grant is asked for even if the distro does not list it. Grants of Google and
    // Guest, for example, are sent as Google, Guest, Phone.
    if (std::find(grants.begin(), grants.end(), UniversalSdkType::Phone) == grants.end())
      grants.push_back(UniversalSdkType::Phone);
    std::optional<UserAuthService::LoginReply> reply;
    std::exception_ptr error;
    // A failed request does not end the check: the error is put aside and the flow goes on to the
    // view, just as after a timeout.
    try {
      auto request = Manager().Client().UserProfile()->GetUserProfileAsync(
          UserAuthService::GetUserProfileWhereInput{.GrantTypes = grants}, ct);
      auto within = Within(std::move(request), kProfileTimeoutSeconds);
      reply = co_await within;
    } catch (...) {
      error = std::current_exception();
    }
    // Comes before the logging, so a request cancelled because the hub went leaves no error line.
    // The completed answer is tested first; after an Exit there is nothing more to report about
    // the sign-in.
    if (answered() || ended("the phone check's profile")) co_return;
    if (error) {
      const std::exception* e = Platform::UnwrapException(error);
      Platform::Log::Error(std::string("[VerifyPhoneNumber] get user profile error: ") + (e ? e->what() : "unknown"));
    } else if (!reply) {
      Platform::Log::Error("[VerifyPhoneNumber] get user profile timeout: The profile had no answer within 10 seconds.");
    } else {
      const Sdk::User fresh = Sdk::User::From(*reply);
      // Just the phone is copied; the rest of the held user stays. A reply without a number leaves
      // the phone empty, and the view opens.
      Manager().State()->User.Phone = fresh.Phone;
      LogNativeUser(fresh);
    }

    // Reads the state, not the reply, so one test covers a fetched number, a failed request and a
    // timeout.
    if (!Manager().State()->User.Phone.value_or("").empty()) {
      answer->TrySetResult(AccountSdk::VerifyPhoneNumberResult::Ok(Manager().State()));
    } else if (auto window = Utils::AccountUi::Window()) {
      window->Show();
      // Runs when the view reports back, long after this coroutine has finished, so the sign-in is
      // checked again. The answer is Ok even if the player bound nothing: callers must look at
      // User.Phone to know whether there is a number.
      window->ShowCommonPhoneVerifyView([answer, ended] {
        if (ended("the phone-binding view")) return;
        if (auto manager = AccountStateManager::Instance())
          answer->TrySetResult(AccountSdk::VerifyPhoneNumberResult::Ok(manager->State()));
      });
    } else {
      Platform::Log::Warning("[VerifyPhoneNumber] there is no account window to bind a phone number in.");
      // Without a window the answer is Ok too, with the phone still empty.
      answer->TrySetResult(AccountSdk::VerifyPhoneNumberResult::Ok(Manager().State()));
    }
  } catch (...) {
    // Nobody awaits this coroutine, so an exception is handed over through the answer. Otherwise
    // the waiting routine would hear nothing until the hub went.
    answer->TrySetException(std::current_exception());
  }
}

}  // namespace

Platform::Task<AccountSdk::VerifyAnswer> AccountSdk::VerifyPhoneNumberRoutine() {
  auto self = shared_from_this();
  // The answer, whichever comes first: the refresh or the view reporting back, or the agent
  // hub going, which also ends the request.
  auto answer = std::make_shared<VerifySource>();
  auto cancel = std::make_shared<Platform::CancellationTokenSource>();
  // The result is set before the cancel. In the other order the cancelled request could resume the
  // refresh while the answer was still open, and it would log an error and go on towards the view.
  const auto hub_gone = Halvern::AgentHub::doDestroy().Add([answer, cancel] {
    answer->TrySetResult(VerifyFailed(VerifyErrorKind::Exit));
    cancel->Cancel();
  });
  // Started without being awaited: the routine waits for the answer instead, so Exit reaches the
  // caller without waiting for the request to wind down.
  Platform::Forget(RefreshPhoneThenBind(answer, Sdk::SignIn::Current(), cancel->Token()), "VerifyPhoneNumber");
  auto decided = answer->GetTask();
  VerifyAnswer result = co_await decided;
  // The event belongs to the hub, not to this check; left in place, the handler would keep the
  // answer and the cancellation source alive and run for a check long decided.
  Halvern::AgentHub::doDestroy().Remove(hub_gone);
  co_return result;
}

}  // namespace Korvane::Services::Accounts
