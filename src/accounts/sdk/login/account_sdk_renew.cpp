// AccountSdk: renewal of the stored session.
#include <algorithm>
#include <chrono>
#include <vector>

#include "accounts/sdk/account_sdk.h"
#include "accounts/sdk/login/login_failures.h"
#include "accounts/sdk/state/account_state_manager.h"
#include "accounts/sdk/state/cache.h"
#include "accounts/sdk/text/error_codes.h"
#include "accounts/sdk/text/localization.h"
#include "accounts/sdk/text/login_error_code_extension.h"
#include "accounts/sdk/password/password_support.h"
#include "accounts/sdk/state/user_auth_extensions.h"
#include "accounts/sdk/state/within.h"
#include "agent_hub/agent_hub.h"
#include "platform/async/delay.h"
#include "platform/async/main_thread.h"
#include "platform/base/log.h"
#include "platform/engine/application.h"
#include "platform/rx/rx.h"
#include "service_core/korvane_service_core.h"

namespace Korvane::Services::Accounts {

using Code = AccountSdk::LoginErrorCode;
using Core::Errors::ApiException;
using Core::Errors::ErrorResponse;
using Sdk::AccountFailResult;
using Sdk::AccountStateManager;
using Sdk::AccountSuccessResult;
using LoginFailure = Core::Failure<Code>;
using detail::Fail;
using LoginResultType = Core::Result<std::shared_ptr<Sdk::SdkState>, LoginFailure>;
using EventResult = Core::Result<AccountSuccessResult, Core::Failure<AccountFailResult>>;

namespace {

// The service's transient errors: network unavailable, internal error, time-out, service
// unavailable, temporarily unavailable, network time-out.
constexpr int32_t kRetryCodes[] = {10005, 100015, 10006, 10007, 4, 31};

// RenewRoutine tries again for a listed code such as 31 and answers any other service code, such
// as 10001, after the attempt that met it.
bool IsRetryCode(int32_t code) { return std::find(std::begin(kRetryCodes), std::end(kRetryCodes), code) != std::end(kRetryCodes); }

// Email and Phone count as one kind of sign-in, so a session stored by one may be renewed as the
// other.
bool PasswordKind(Halvern::Config::UniversalSdkType t) {
  return t == Halvern::Config::UniversalSdkType::Email || t == Halvern::Config::UniversalSdkType::Phone;
}

// A failed renewal is reported on the renew event alone. The login event is raised by RenewRoutine
// only on success, so login listeners hear nothing of the failure from here.
void RaiseRenewFailure(AccountStateManager& manager, AccountFailResult result, std::exception_ptr error) {
  Core::Failure<AccountFailResult> failure;
  failure.Error = std::move(result);
  failure.Exception = std::move(error);
  manager.Events().OnRenewResultAction(EventResult::Err(std::move(failure)));
}

}  // namespace

// Looks at the stored cache and not at the live state, so it can be true right after a start,
// before any renewal. An entry with an empty token does not count.
bool AccountSdk::HasSession() const {
  auto stored = Utils::Cache::GetSdkStateCache(core_->Cache());
  return stored && !stored->Session.Token.empty();
}

Platform::Rx::Observable<AccountSdk::LoginResult> AccountSdk::Renew() {
  // Without a state manager the type is Unknown, which RenewRoutine answers with Unauthenticated
  // for a session stored under another type.
  return Renew(StateManager ? StateManager->Config().GetDefaultGrantTypeKey() : UniversalSdkType::Unknown);
}

Platform::Rx::Observable<AccountSdk::LoginResult> AccountSdk::Renew(UniversalSdkType loginType) {
  Platform::MainThread::Require("AccountSdk.Renew");
  return Platform::Rx::FromTask(RenewRoutine(loginType));
}

// Settles the cases that need no request first, then makes up to kRenewAttempts requests. Each
// pass of the loop ends in a success, a final service failure, a break to the general failure at
// the bottom, or a delay before the next try.
Platform::Task<AccountSdk::LoginResult> AccountSdk::RenewRoutine(UniversalSdkType loginType) {
  // Every answer is for the sign-in there is now; after a login or a sign-out it is dropped.
  const auto signIn = Sdk::SignIn::Current();
  constexpr const char* kWhat = "the session renewal";
  auto stored = Utils::Cache::GetSdkStateCache(core_->Cache());
  // The answers given before the loop raise no renew event; only the caller learns of them.
  if (!stored) co_return Fail(Code::Unauthenticated);
  const auto by = stored->Session.LoginBy;
  // A session stored by Phone passes when Email is asked for, but one stored by Guest does not.
  const bool matches = by == loginType || (PasswordKind(by) && PasswordKind(loginType));
  if (!matches || stored->Session.Token.empty()) co_return Fail(Code::Unauthenticated);
  if (Platform::Application::InternetReachability() == Platform::NetworkReachability::NotReachable) {
    co_return Fail(Code::NetworkUnavailable,
                   Localize::Localization::Instance().GetErrorCodeLocalization(Sdk::LegacyErrCode::ConnectError, ""));
  }
  auto manager = AccountStateManager::Instance();
  if (!manager) throw Platform::InvalidOperationException("The account state is not set up.");

  std::vector<UniversalSdkType> grants = manager->Config().GetAllGrantTypeKey().value_or(std::vector<UniversalSdkType>{});
  auto has = [&](UniversalSdkType t) { return std::find(grants.begin(), grants.end(), t) != grants.end(); };
  // A guest may have bound an e-mail address or a phone, so those profiles are asked for too:
  // [Guest] becomes [Guest, Email, Phone]. The checks keep a type already in the list from being
  // added twice.
  if (has(UniversalSdkType::Guest)) {
    if (!has(UniversalSdkType::Email)) grants.push_back(UniversalSdkType::Email);
    if (!has(UniversalSdkType::Phone)) grants.push_back(UniversalSdkType::Phone);
  }

  std::exception_ptr final_error;
  for (int attempt = 1;; ++attempt) {
    // Both are fresh for each attempt. No error together with an empty reply means that the time
    // limit passed.
    std::exception_ptr error;
    std::optional<UserAuthService::LoginReply> reply;
    try {
      // The bearer header is the one the state manager restored from the stored session.
      auto request = manager->Client().UserProfile()->GetUserProfileAsync(
          UserAuthService::GetUserProfileWhereInput{.GrantTypes = grants});
      reply = co_await Within(std::move(request), kRenewTimeoutSeconds);
    } catch (...) {
      // Kept for later because C++ allows no co_await inside a catch block, and the retry delay
      // below needs one.
      error = std::current_exception();
    }
    // Not the user, not a ban mark, no event: the answer is another sign-in's business now.
    if (!signIn.Holds(kWhat)) co_return detail::SignInEnded();
    if (!error) {
      try {
        // Thrown inside the try, so it lands in error and is treated like any failure that is not
        // a service error: no retry, and UnExpectError for the caller.
        if (!reply) throw Platform::TimeoutException("The session renewal had no answer within 10 seconds.");
        auto state = manager->State();
        state->User = Sdk::User::From(*reply);
        state->Status = Sdk::LoginStatus::LoggedIn;
        auto renewed = EventResult::Ok(AccountSuccessResult(by, true));
        // User and Status are set before the events, so listeners already see the renewed player.
        // CurrentLoginType and the hub's user id follow only after both events.
        manager->Events().OnRenewResultAction(renewed);
        manager->Events().OnLoginResultAction(renewed);
        // The events carry the stored type and the state gets the requested one: a Phone session
        // renewed as Email is announced as Phone and leaves Email here.
        state->CurrentLoginType = loginType;
        if (auto hub = manager->Core().AgentAdaptor().AgentHub())
          hub->userInfo.SetUserId(std::to_string(reply->User->Id));
        co_return LoginResultType::Ok(state);
      } catch (...) {
        error = std::current_exception();
      }
    }

    bool retry = false;
    try {
      // Rethrown to sort the error by type. Only a service error can ask for a retry or return
      // from here; the empty catch-all leaves retry false for everything else.
      std::rethrow_exception(error);
    } catch (const ApiException<ErrorResponse>& e) {
      auto failure = UserAuthExtensions::ToLoginFailure(e);
      auto state = manager->State();
      // The ban is recorded on the user although the renewal fails. Details that cannot be read
      // are only logged, so the caller still gets the ban as the answer.
      if (failure.Error == Code::PlayerHasBeenBanned) {
        try {
          UserAuthExtensions::HandleBanInfo(state->User, failure.Details);
        } catch (...) {
          Platform::Log::Exception(std::current_exception(), "The ban details of the renewal do not read");
        }
      }
      if (IsRetryCode(e.Result().Error)) {
        retry = true;
      } else {
        failure.Exception = error;
        RaiseRenewFailure(*manager,
                          AccountFailResult(by, true, static_cast<int32_t>(failure.Error),
                                            failure.Description),
                          error);
        co_return LoginResultType::Err(std::move(failure));
      }
    } catch (...) {
    }
    if (!retry) {
      final_error = error;
      break;
    }
    // Takes the place of the service's error in the final report; the original error goes into the
    // log line below.
    auto retry_error = std::make_exception_ptr(AutoRenewRetryError("The session renewal meets a transient error."));
    Platform::Log::Error("AutoRenewRetryError: attempt " + std::to_string(attempt) + " of the session renewal failed: " +
                         Platform::DescribeException(error));
    // Counting starts at 1 and the check precedes the delay, so three attempts are separated by
    // two waits and the last is followed by none.
    if (attempt >= kRenewAttempts) {
      final_error = retry_error;
      break;
    }
    co_await Platform::Delay(std::chrono::milliseconds(static_cast<int64_t>(kRenewRetryDelaySeconds * 1000)));
    // The next attempt would carry the header of whoever signed in meanwhile.
    if (!signIn.Holds(kWhat)) co_return detail::SignInEnded();
  }

  // Reached only through the two breaks. The renew event carries code 0 and no text, while the
  // caller gets UnExpectError with the localized text of InternalError.
  Platform::Log::Exception(final_error, "The session renewal failed");
  RaiseRenewFailure(*manager, AccountFailResult(by, true, 0, ""), final_error);
  co_return Fail(Code::UnExpectError, LoginErrorCodeExtension::Localize(Code::InternalError), final_error);
}

}  // namespace Korvane::Services::Accounts
