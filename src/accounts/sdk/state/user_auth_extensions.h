// The three login calls on which every sign-in ends, and the rule that turns a server error
// into a login error. Each call answers a stream of exactly one login result, on the main
// thread, that never ends with an error:
//
//   UserAuthExtensions::LoginByCredential(manager->Client().UserAuth(), UniversalSdkType::Guest, credential)
//       .Subscribe([](const AccountSdk::LoginResult& r) { if (r->IsOk()) Enter(r->Data()); });
//
// A success has recorded the sign-in in the account state (AccountStateManager::Instance()),
// put the token on the shared client and told the channel's account agent who signed in; a
// one-key login is recorded and reported as a phone login. A failure carries the login error,
// the player's text, the server's error details and the exception. A ban (10004) also marks
// the current user banned with its remaining time. An answer that comes after another login or
// a sign-out since the request went out is dropped: nothing recorded, nobody marked banned, the
// channel told nothing, and the answer is SignInEnded() (Cancelled), which the caller raises
// and shows nothing for (EndedWithItsSignIn).
//
// Logs name the login type and the error, never the account, password, credential or token.
// Call on the main thread, with AccountStateManager::Instance() installed.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "accounts/clients/user_auth_client.h"
#include "accounts/clients/user_profile_client.h"
#include "accounts/sdk/account_sdk.h"
#include "accounts/sdk/state/account_state_manager.h"
#include "accounts/sdk/state/sdk_state.h"
#include "platform/rx/observable.h"
#include "service_core/errors/api_exception.h"

namespace Korvane::Services::Accounts {

class UserAuthExtensions {
 public:
  using LoginResult = AccountSdk::LoginResult;
  using LoginFailure = Core::Failure<AccountSdk::LoginErrorCode>;
  using UniversalSdkType = Halvern::Config::UniversalSdkType;

  // A channel's or the guest's credential: POST "/UserAuth/Login", sent now.
  static Platform::Rx::Observable<LoginResult> LoginByCredential(
      const std::shared_ptr<UserAuthService::UserAuthClient>& user, UniversalSdkType type, const std::string& credential);
  // The carrier's one-key token: POST "/UserAuth/PNVSLogin", sent now.
  static Platform::Rx::Observable<LoginResult> LoginByPNVS(const std::shared_ptr<UserAuthService::UserAuthClient>& user,
                                                           UniversalSdkType type, const std::string& credential);
  // An account name, phone or e-mail with its password, sent on subscription once the distro
  // accepts the type (else InvalidArgument) and the engine reports a network (else
  // NetworkUnavailable).
  static Platform::Rx::Observable<LoginResult> LoginByPassword(
      const std::shared_ptr<UserAuthService::UserAuthClient>& user, UniversalSdkType type, const std::string& account,
      const std::string& password);

  // A success without state when the distro accepts the type (or has no password sign-in at
  // all), else InvalidArgument "cloudsave/config_not_support_loginType".
  static Platform::Rx::Observable<LoginResult> AccountTypeCheck(UniversalSdkType accountType);
  // A success without state when any network is reachable, else NetworkUnavailable.
  static Platform::Rx::Observable<LoginResult> InternetReachabilityCheck(const std::shared_ptr<Sdk::SdkState>& obj);
  // The reply stream observed on the main thread and turned into one login result.
  static Platform::Rx::Observable<LoginResult> SetupAgentHubUserInfoAndCatchApiException(
      UniversalSdkType type, Platform::Rx::Observable<UserAuthService::LoginReply> reactiveLoginReply);

  // The answer of a login whose sign-in ended before its reply came: Cancelled, nothing else.
  static LoginResult SignInEnded();
  // Whether result is the failure of a login asked for a sign-in that has ended since (the
  // caller's ticket, taken before the login was sent): the caller raises and shows nothing.
  static bool EndedWithItsSignIn(const LoginResult& result, const Sdk::SignIn& askedFor);

  // The login error of a service error (the table of the account service's numbers), its
  // text ("localizedDetail" of the details when the server sent one, even empty), the details
  // and the exception.
  static LoginFailure ToLoginFailure(const Core::Errors::ApiException<Core::Errors::ErrorResponse>& expectedError);
  // Marks user banned: RemainingBanTime from "timeLeft" (-1 without it), Id from "uid" when
  // given. FormatException when either is not a decimal int64.
  static void HandleBanInfo(Sdk::User& user, const std::map<std::string, std::string>& details);
  // Revokes the session the shared client carries now, without waiting; a failure is only
  // logged as a warning.
  static void RevokeLatestSessionOrDefault(const std::shared_ptr<UserAuthService::UserProfileClient>& user);

  // The login error a server error number maps to.
  static AccountSdk::LoginErrorCode LoginErrorOf(int32_t serverError);
};

}  // namespace Korvane::Services::Accounts
