// AccountSdk, the account SDK's entry object, and the types its login operations share: the
// login error numbers, the options of one login, a channel SDK's login answer and its failure,
// and the named result types the game logic may build.
//
//   auto sdk = AccountSdk::Bootstrap({.Core = core, .Config = config});   // the facade, once
//   AccountSdk::LoginOptions options;           // no type: the distro's default grant type
//   options.Type = Halvern::Config::UniversalSdkType::Guest;
//   sdk->Login(options).Subscribe([](const AccountSdk::LoginResult& r) {
//     if (r->IsOk()) Enter(r->Data()->User.Id);
//   });
//
// What a login guarantees: its stream yields exactly one result on the main thread and then
// completes; it never ends with an error, except that arguments that cannot work are thrown at
// call time ("invalid grantType config", "invalid agent config") and, on the road after a
// failed renewal, end the stream instead. The roads: renewal of a stored session, the carrier
// one-key login, the account window's password login, the device guest and a channel SDK's
// own login. A carrier one-key layer that does not answer its preparation in time counts as
// not ready; the password window answers with its login (success or the service's refusal) or
// its closing, never with a refused input or click the player can still correct there. A
// renewal's reply or a channel SDK's answer that comes after another sign-in or a sign-out is
// dropped: nothing of it is applied, raised or shown, and the login answers Cancelled. Logs
// never carry credentials, tokens or channel answers.
//
// Thread: the main thread, as everything of the account SDK.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "agent_hub/config/config_enums.h"
#include "agent_hub/config/game_config.h"
#include "agent_hub/sdk_error.h"
#include "platform/base/errors.h"
#include "platform/async/task.h"
#include "platform/json/enum_names.h"
#include "platform/rx/observable.h"
#include "service_core/errors/result.h"

namespace Platform {
class SceneObject;
enum class SystemLanguage;
}  // namespace Platform

namespace Halvern::Agent {
class BaseAccountAgent;
}

namespace Korvane::Services::Core {
class KorvaneServiceCore;
}

namespace Korvane::Services::Features::Accounts {
class OneKeyAuth;
}

namespace Korvane::Services::UserAuthService {
struct InspectResult;
enum class InspectErrorKind : int32_t;
}  // namespace Korvane::Services::UserAuthService

namespace Korvane::Services::Accounts {

namespace Sdk {
class SdkState;  // the signed-in account, defined with the account state
class User;
class AccountStateManager;
}  // namespace Sdk

// Raised inside a renewal to ask for another attempt.
class AutoRenewRetryError : public Platform::Exception {
 public:
  using Platform::Exception::Exception;
  const char* TypeName() const noexcept override { return "AutoRenewRetryError"; }
};

// What the account SDK starts from: the service core and the distro configuration.
struct AccountSdkConfig {
  std::shared_ptr<Core::KorvaneServiceCore> Core;
  std::shared_ptr<Halvern::Config::GameConfig> Config;
};

class AccountSdk : public std::enable_shared_from_this<AccountSdk> {
 public:
  // The error kind of every login, renewal and account result. Cancelled and InternalError
  // have six digits; nothing has 10014 or 10015.
  enum class LoginErrorCode : int32_t {
    UserNotExists = 0,
    Ok = 200,
    PNVSLoginThrottled = 429,
    InvalidArgument = 10000,
    Unauthenticated = 10001,
    FunctionNotFound = 10002,
    UnExpectError = 10003,
    PlayerHasBeenBanned = 10004,
    NetworkUnavailable = 10005,
    Timeout = 10006,
    ServiceUnavailable = 10007,
    NativeClientError = 10008,
    LoginAttemptThrottled = 10009,
    PlayerBetaAccessNotAvailable = 10010,
    PlayerBetaAccessExpired = 10011,
    PlayerBetaAccessNotStarted = 10012,
    CloseServices = 10013,
    DistroLoginNotAllowed = 10016,
    DistroNewPlayerNotAllowed = 10017,
    AccountDeactivating = 10018,
    Cancelled = 100014,
    InternalError = 100015,
    NativeClientCancel = 20000,
    PlatformNotSupport = 20001,
    NativeClientSwitchLoginType = 20002,
  };

  // The options of one login.
  struct LoginOptions {
    // None: the distro's default grant type.
    std::optional<Halvern::Config::UniversalSdkType> Type{};
    // Renew a stored session first; none: the login type's default.
    std::optional<bool> AutoRenew{};
    // Handed to the channel SDK's login.
    std::string Extra{};
    // Told whether the renewal succeeded.
    std::function<void(bool)> AfterRenew{};
    // No loading window at all for this login.
    bool DisableLoadingScreen = false;
    // After a failed renewal, answer that failure instead of logging in afresh.
    bool DisableAutoLoginAfterAutoRenew = false;
  };

  // A channel SDK's login answer, sent unchanged as the login credential. It is a credential:
  // it never goes to a log.
  struct AgentLoginResponse {
    std::string Json{};
  };

  // A channel SDK's refusal, from its SdkError's code and message; it travels as the Exception
  // of a failure.
  class NativeClientException : public Platform::Exception {
   public:
    NativeClientException(std::string errorCode, std::string reason);
    const char* TypeName() const noexcept override { return "NativeClientException"; }
    const std::string& ErrorCode() const noexcept { return error_code_; }
    const std::string& Reason() const noexcept { return reason_; }

   private:
    std::string error_code_;
    std::string reason_;
  };

  // A login's outcome: on success the one account state of the process itself, not a copy.
  using LoginGenericResult = Core::Result<std::shared_ptr<Sdk::SdkState>, Core::Failure<LoginErrorCode>>;
  using LoginResult = std::shared_ptr<Core::IResult<std::shared_ptr<Sdk::SdkState>, Core::Failure<LoginErrorCode>>>;
  using AgentLoginResult = Core::Result<AgentLoginResponse, Halvern::Sdk::Agent::Param::SdkError>;
  using AgentLoginAnswer = std::shared_ptr<Core::IResult<AgentLoginResponse, Halvern::Sdk::Agent::Param::SdkError>>;

  using UniversalSdkType = Halvern::Config::UniversalSdkType;

  ~AccountSdk();
  AccountSdk(const AccountSdk&) = delete;
  AccountSdk& operator=(const AccountSdk&) = delete;

  // ---- start (account_sdk_bootstrap.cpp) ----
  // Injects the text source, wires the UI hubs to the account window, installs a new
  // AccountStateManager (which restores a stored session), raises Initialized, starts the
  // one-key set-up when the distro offers it and subscribes the privacy-refusal handler. A
  // second Bootstrap replaces the first one's handlers instead of adding to them.
  static std::shared_ptr<AccountSdk> Bootstrap(AccountSdkConfig config);
  // The SDK of the latest Bootstrap; null before it.
  static std::shared_ptr<AccountSdk> Current();

  // The UI language ("ChineseSimplified" and "Chinese (Simplified)" select "Chinese",
  // "Arabic" "ArabicEgypt"; a language the kit lacks selects the system language), and once
  // the state manager is set the "x-game-lang" header (the mapped name, known or not).
  void SwitchLanguage(const std::string& languageStr);
  void SwitchLanguage(Platform::SystemLanguage language);

  // ---- the account window; each makes the window first when there is none ----
  AccountSdk& ShowUiView();
  AccountSdk& HideUiView();
  AccountSdk& ShowAccountData();
  AccountSdk& ShowCloudSaveInfo();
  AccountSdk& ShowCloudInfo();
  // Makes only the canvas.
  AccountSdk& SetCanvasSortingOrder(int order);
  AccountSdk& HideUIRightBottom();
  AccountSdk& ShowUIRightBottom();
  void ShowAccountInformationBtn();
  void HideAccountInformationBtn();
  // A toast of msg for 4 seconds.
  void ShowMsg(const std::string& msg);

  // ---- sign-in and sign-out (account_sdk_login.cpp) ----
  Platform::Rx::Observable<LoginResult> Login();
  Platform::Rx::Observable<LoginResult> Login(UniversalSdkType type);
  Platform::Rx::Observable<LoginResult> Login(UniversalSdkType type, const std::string& extra);
  Platform::Rx::Observable<LoginResult> Login(UniversalSdkType type, bool autoRenew);
  Platform::Rx::Observable<LoginResult> Login(LoginOptions options);
  // The carrier one-key login alone: preparation, then the login; 10008 when not ready.
  Platform::Rx::Observable<LoginResult> TryOneKeyLogin(LoginOptions options);
  // Signs out (AccountSdkController::LogoutAll), then onLogout; with isNeedWarning only after
  // the player confirms a dialog.
  void Logout(std::function<void()> onLogout, bool isNeedWarning);

  // ---- session renewal (account_sdk_renew.cpp) ----
  // Attempts of one renewal, the pause before each new one and the wait for each reply.
  static constexpr int kRenewAttempts = 3;
  static constexpr double kRenewRetryDelaySeconds = 1;
  static constexpr double kRenewTimeoutSeconds = 10;

  // A stored session with a token.
  bool HasSession() const;
  Platform::Rx::Observable<LoginResult> Renew();
  // One result: the stored session renewed under loginType (e-mail and phone renew each
  // other), retried on transient service errors. After a login or a sign-out meanwhile it
  // answers Cancelled and changes nothing (no user, ban mark or event).
  Platform::Rx::Observable<LoginResult> Renew(UniversalSdkType loginType);

  // ---- binding, inspection and the profile (binding/account_sdk_binding.cpp) ----
  // Bind, GetUserProfile(Remote) and VerifyPhoneNumber work for the sign-in they were called
  // in: an answer (the channel's, the service's, the phone-binding view's) that comes after a
  // login or a sign-out changes no state and opens nothing, and the operation fails (Bind with
  // Unauthenticated, the profile's stream with an error, the phone check with UnExpected).
  enum class BindErrorKind : int32_t {
    AlreadyExists = 0,
    NotFound = 1,
    Unauthenticated = 2,
    InvalidArgument = 3,
    UnExpected = 4,
    NativeClientError = 5,
    Timeout = 6,
  };
  enum class VerifyErrorKind : int32_t { AlreadyExists = 0, UnExpected = 1, Timeout = 2, Exit = 3 };
  enum class GetUserProfileMode : int32_t { Local = 0, Remote = 1 };
  using BindGenericResult = Core::Result<std::shared_ptr<Sdk::SdkState>, Core::Failure<BindErrorKind>>;
  using BindResult = std::shared_ptr<Core::IResult<std::shared_ptr<Sdk::SdkState>, Core::Failure<BindErrorKind>>>;
  using InspectGenericResult =
      Core::Result<UserAuthService::InspectResult, Core::Failure<UserAuthService::InspectErrorKind>>;
  using InspectAnswer =
      std::shared_ptr<Core::IResult<UserAuthService::InspectResult, Core::Failure<UserAuthService::InspectErrorKind>>>;
  using VerifyPhoneNumberResult = Core::Result<std::shared_ptr<Sdk::SdkState>, Core::Failure<VerifyErrorKind>>;
  using VerifyAnswer = std::shared_ptr<Core::IResult<std::shared_ptr<Sdk::SdkState>, Core::Failure<VerifyErrorKind>>>;

  // Binds a Google or Apple identity, got through the channel SDK's own login, to the account.
  // Throws at call time for a type that cannot bind ("invalid grantType config", not
  // implemented for Email, Phone and AccountName, "invalid agent config"); a channel type the
  // service cannot bind, and a channel answer that is not the type's record, end the stream.
  Platform::Rx::Observable<BindResult> Bind(UniversalSdkType type, const std::string& extra);
  // Whether the service would take the Google or Apple identity; "inspect type not supported"
  // for any other type. A failed request answers Ok with Ok false.
  Platform::Rx::Observable<InspectAnswer> Inspect(UniversalSdkType type);
  // Remote: the profile fetched (10 s at most) into the current user; Local: the state as held.
  Platform::Rx::Observable<std::shared_ptr<Sdk::SdkState>> GetUserProfile(GetUserProfileMode mode);
  const Sdk::User& GetUserInfo() const;
  // The account has a phone number, fetched first when none is held, else after the account
  // window's phone-binding view reported back; Exit when the agent hub goes first.
  Platform::Rx::Observable<VerifyAnswer> VerifyPhoneNumber();

  // ---- the account web pages (binding/account_sdk_web_pages.cpp) ----
  // The bind-phone, bind-e-mail and log-off pages of the account website in the web view; their
  // outcome comes through SdkEvents (BindPhone, BindEmail, LogoffAction). A page acts for the
  // sign-in it was opened in: after a login or a sign-out it gets no session, a binding it
  // reports is a failure ("1") and a log-off is LogoffAction(false) that signs nobody out.
  void BindPhone();
  void BindEmail();
  void LogOff();
  // The production host's "/logoff-account", whatever the backend.
  std::string GetLogOffURL() const;

  // The persistent account canvas.
  std::shared_ptr<Platform::SceneObject> Root;
  std::shared_ptr<Sdk::AccountStateManager> StateManager;
  std::shared_ptr<::Korvane::Services::Features::Accounts::OneKeyAuth> OneKeyAuth;

 private:
  friend class AccountSdkPeer;  // tests
  explicit AccountSdk(std::shared_ptr<Core::KorvaneServiceCore> core);

  // The default options of a login type: Phone, Email, Steam and Guest renew a stored session
  // first, and a guest whose renewal failed does not log in afresh.
  static LoginOptions GetDefaultLoginOptionsByLoginType(Halvern::Config::UniversalSdkType type);

  Platform::Task<LoginResult> LoginRoutine(LoginOptions options, UniversalSdkType type, bool autoRenew);
  Platform::Task<LoginResult> LoginByType(LoginOptions options, UniversalSdkType type, bool autoRenew);
  Platform::Task<LoginResult> OneKeyRoad(LoginOptions options, bool fromLogin);
  Platform::Task<LoginResult> PasswordWindowRoad();
  Platform::Task<LoginResult> GuestRoad(UniversalSdkType type);
  Platform::Task<LoginResult> ChannelRoad(Platform::Task<AgentLoginAnswer> answer, UniversalSdkType type);
  Platform::Task<LoginResult> CredentialLogin(UniversalSdkType type, std::string credential);
  // The channel SDK's own login: the agent is asked at once; one answer, from that agent.
  Platform::Task<AgentLoginAnswer> AgentLogin(UniversalSdkType type, const std::string& extra);
  void AfterLogin(const LoginResult& result);
  void OnSwitchUser(const std::string& json);
  Platform::Task<LoginResult> RenewRoutine(UniversalSdkType loginType);
  Platform::Task<BindResult> BindRoutine(Platform::Task<AgentLoginAnswer> answer, UniversalSdkType type);
  Platform::Task<InspectAnswer> InspectRoutine(Platform::Task<AgentLoginAnswer> answer, UniversalSdkType type);
  Platform::Task<std::shared_ptr<Sdk::SdkState>> GetUserProfileRoutine();
  Platform::Task<VerifyAnswer> VerifyPhoneNumberRoutine();
  // The account web base address for the current backend.
  std::string GetDomain() const;
  void OpenBindPage(bool email);

  std::shared_ptr<Core::KorvaneServiceCore> core_;
};

JSON_ENUM(AccountSdk::BindErrorKind, AlreadyExists, NotFound, Unauthenticated, InvalidArgument, UnExpected,
          NativeClientError, Timeout);
JSON_ENUM(AccountSdk::VerifyErrorKind, AlreadyExists, UnExpected, Timeout, Exit);
JSON_ENUM(AccountSdk::GetUserProfileMode, Local, Remote);
JSON_ENUM(AccountSdk::LoginErrorCode, UserNotExists, Ok, PNVSLoginThrottled, InvalidArgument, Unauthenticated,
          FunctionNotFound, UnExpectError, PlayerHasBeenBanned, NetworkUnavailable, Timeout, ServiceUnavailable,
          NativeClientError, LoginAttemptThrottled, PlayerBetaAccessNotAvailable, PlayerBetaAccessExpired,
          PlayerBetaAccessNotStarted, CloseServices, DistroLoginNotAllowed, DistroNewPlayerNotAllowed,
          AccountDeactivating, Cancelled, InternalError, NativeClientCancel, PlatformNotSupport,
          NativeClientSwitchLoginType);

}  // namespace Korvane::Services::Accounts
