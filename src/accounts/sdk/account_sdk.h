// AccountSdk, the account SDK's entry object, and the types its login operations share: the
// login error numbers, the options of one login, a channel SDK's login answer and its failure,
// and the named result types the game logic may build.
//
//   AccountSdk::LoginOptions options;           // no type: the distro's default grant type
//   options.Type = Halvern::Config::UniversalSdkType::Guest;
//   options.DisableLoadingScreen = true;
//
// Thread: the main thread, as everything of the account SDK.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "agent_hub/config/config_enums.h"
#include "agent_hub/sdk_error.h"
#include "platform/base/errors.h"
#include "platform/json/enum_names.h"
#include "service_core/errors/result.h"

namespace Korvane::Services::Accounts {

namespace Sdk {
class SdkState;  // the signed-in account, defined with the account state
}

class AccountSdk {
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

 private:
  friend class AccountSdkPeer;  // tests

  // The default options of a login type: Phone, Email, Steam and Guest renew a stored session
  // first, and a guest whose renewal failed does not log in afresh.
  static LoginOptions GetDefaultLoginOptionsByLoginType(Halvern::Config::UniversalSdkType type);
};

JSON_ENUM(AccountSdk::LoginErrorCode, UserNotExists, Ok, PNVSLoginThrottled, InvalidArgument, Unauthenticated,
          FunctionNotFound, UnExpectError, PlayerHasBeenBanned, NetworkUnavailable, Timeout, ServiceUnavailable,
          NativeClientError, LoginAttemptThrottled, PlayerBetaAccessNotAvailable, PlayerBetaAccessExpired,
          PlayerBetaAccessNotStarted, CloseServices, DistroLoginNotAllowed, DistroNewPlayerNotAllowed,
          AccountDeactivating, Cancelled, InternalError, NativeClientCancel, PlatformNotSupport,
          NativeClientSwitchLoginType);

}  // namespace Korvane::Services::Accounts
