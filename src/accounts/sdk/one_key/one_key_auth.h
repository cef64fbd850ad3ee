// Carrier one-key phone login: the carrier's login SDK on the Android side signs the player in
// with the phone number of the SIM card and hands back a one-time token, which the account
// service exchanges for a session ("/UserAuth/PNVSLogin").
//
//   OneKeyAuth auth;
//   auth.Initialize();                                   // set-up in the background
//   auth.PrepareLogin().Subscribe([&](bool ready) {
//     if (ready) auth.Login({}).Subscribe([](const AccountSdk::LoginResult& r) { ... });
//   });
//
// OneKeyBridge talks to the Android wrapper "com.korvane.sdk.wrapper.OneKeyLoginWrapper": each
// request is one wrapper call, answered later by one "recvAuthResult" engine message to the
// scene object "OneKeyBridge" whose "type" names the request (1 to 4). There is one pending
// request per operation.
//
// What it guarantees:
// - Every request task ends: with the wrapper's reply; failed when the wrapper is missing or
//   its call throws; cancelled when a second request of the same operation replaces it; failed
//   when the wrapper answers with a text that is not a JSON object (such a reply names no
//   operation, so every pending request fails).
// - The token request waits 4 seconds at most, a login's preparation 5 seconds per request; a
//   late reply is ignored.
// - Logs never carry the token, the one-key secret or the raw reply.
//
// Main thread only: requests are made there and the replies arrive there.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "accounts/sdk/account_sdk.h"
#include "platform/async/task.h"
#include "platform/engine/scene_object.h"
#include "platform/rx/observable.h"

namespace Korvane::Services::Features::Accounts {

// One reply of the wrapper.
class TXAuthResult {
 public:
  int32_t type = 0;
  std::string resultCode{};
  std::string msg{};
  std::string token{};

  const std::string& ResultCode() const { return resultCode; }
  void SetResultCode(std::string value) { resultCode = std::move(value); }
  const std::string& Message() const { return msg; }
  void SetMessage(std::string value) { msg = std::move(value); }
  const std::string& Token() const { return token; }
  void SetToken(std::string value) { token = std::move(value); }
  // "600000" and "600024" are the carrier's successes.
  bool IsSuccess() const { return resultCode == "600000" || resultCode == "600024"; }
  // The code and the message, never the token.
  std::string ToString() const;

  // The reply in text; nullopt when it is not a JSON object. Members of another JSON type
  // than their own read as empty (type as 0).
  static std::optional<TXAuthResult> Parse(const std::string& text);
};

class OneKeyAuth {
 public:
  static constexpr const char* Tag = "OneKeyAuth";
  static constexpr const char* kSecretParam = "oneKeyLoginSecret";
  // The wrapper's own limit on the token request, and ours on top of it.
  static constexpr double kTokenTimeoutSeconds = 3;
  static constexpr double kTokenWaitSeconds = 4;
  // How long a login's preparation waits for each answer (set-up, environment check).
  static constexpr double kPrepareWaitSeconds = 5;

  // Starts the set-up (secret, environment check, page warm-up) and returns at once.
  void Initialize();
  // One bool: whether a one-key login can be tried now (the environment is checked each time).
  // A request the wrapper leaves unanswered for kPrepareWaitSeconds counts as refused (false,
  // with a warning).
  Platform::Rx::Observable<bool> PrepareLogin();
  // One login result; options are not read.
  Platform::Rx::Observable<::Korvane::Services::Accounts::AccountSdk::LoginResult> Login(
      const ::Korvane::Services::Accounts::AccountSdk::LoginOptions& options);
  // Warms the carrier login page up in the background.
  void AccelerateLoginPage();

  bool IsInitialized() const { return is_initialized_; }
  static bool IsSupported();
  // The accepted agreements as JSON, from the consent module; "" until it sets a source.
  static inline std::function<std::string()> AuthorizedPrivacyJson;

 private:
  Platform::Task<void> InitializeRoutine();
  Platform::Task<bool> PrepareLoginRoutine();
  Platform::Task<::Korvane::Services::Accounts::AccountSdk::LoginResult> LoginRoutine();

  bool is_initialized_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Korvane::Services::Features::Accounts

namespace Korvane::Services::Accounts {

class OneKeyBridge : public Platform::Component {
 public:
  using TXAuthResult = Features::Accounts::TXAuthResult;

  static constexpr const char* kWrapperClass = "com.korvane.sdk.wrapper.OneKeyLoginWrapper";
  static constexpr const char* kObjectName = "OneKeyBridge";
  static constexpr int32_t TYPE_SET_AUTH_SDK_INFO = 1;
  static constexpr int32_t TYPE_CHECK_ENV_AVAILABLE = 2;
  static constexpr int32_t TYPE_ACCELERATE_LOGIN = 3;
  static constexpr int32_t TYPE_GET_LOGIN_TOKEN = 4;

  OneKeyBridge();

  // Makes the wrapper instance and the receiving scene object once; failures are logged.
  static void Initialize();
  static Platform::Task<TXAuthResult> SetAuthSDKInfo(const std::string& authTokenKey);
  // authType is not passed on.
  static Platform::Task<TXAuthResult> CheckEnvAvailableWithAuthType(int32_t authType);
  static Platform::Task<TXAuthResult> AccelerateLoginPage(double timeout);
  // privacyJson is not passed on.
  static Platform::Task<TXAuthResult> GetLoginTokenWithTimeout(double timeout, const std::string& privacyJson);
  // Calls nothing: an empty result at once.
  static Platform::Task<TXAuthResult> CancelLoginVCAnimatedWithComplete(double timeout);
  // The wrapper's reply.
  static void recvAuthResult(const std::string& result);
};

}  // namespace Korvane::Services::Accounts
