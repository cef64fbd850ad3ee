/*
 * Turns the Android wrapper's text replies into task results and builds the one-key login on top
 * of them. OneKeyAuth's coroutines call static OneKeyBridge requests; a request stores a
 * completion source in the slot of its operation number and calls the wrapper, and recvAuthResult
 * later completes that slot, which lets the coroutine go on. A login asks for a token, exchanges
 * it at the account service and raises a login event through the account state manager. The
 * supported flag, the wrapper and the pending slots are shared by the whole process and cleared
 * through ProcessState. Of the requests, SetAuthSDKInfo alone creates the wrapper, so the others
 * fail until it has run.
 */
#include "accounts/sdk/one_key/one_key_auth.h"

#include <nlohmann/json.hpp>

#include <array>
#include <chrono>

#include "accounts/sdk/state/account_state_manager.h"
#include "accounts/sdk/password/password_support.h"
#include "accounts/sdk/state/user_auth_extensions.h"
#include "accounts/sdk/state/within.h"
#include "platform/android/java_class.h"
#include "platform/android/java_object.h"
#include "platform/async/delay.h"
#include "platform/async/main_thread.h"
#include "platform/base/log.h"
#include "platform/base/process_state.h"
#include "platform/engine/engine.h"
#include "platform/json/enum_names.h"
#include "platform/rx/rx.h"

namespace Korvane::Services::Features::Accounts {

namespace Rx = Platform::Rx;
namespace Sdk = ::Korvane::Services::Accounts::Sdk;
using ::Korvane::Services::Accounts::AccountSdk;
using ::Korvane::Services::Accounts::OneKeyBridge;
using ::Korvane::Services::Accounts::UserAuthExtensions;
using Code = AccountSdk::LoginErrorCode;
using Halvern::Config::UniversalSdkType;
using LoginFailure = Core::Failure<Code>;
using LoginResultType = Core::Result<std::shared_ptr<Sdk::SdkState>, LoginFailure>;

namespace {

// A function-local static is built on first use, so the registration below does not depend on
// initialization order. Both the set-up and PrepareLogin turn it on after a successful environment
// check; a later refused check leaves it on, and the reset below turns it off.
bool& SupportedFlag() {
  static bool supported = false;
  return supported;
}

const bool supported_registered = Platform::ProcessState::Register(
    "accounts.one_key_supported",
    [] {
      // Both values are static and outlive any OneKeyAuth instance, so the reset has to clear them
      // by hand; the consent callback could otherwise still point into the earlier run.
      SupportedFlag() = false;
      OneKeyAuth::AuthorizedPrivacyJson = nullptr;
    },
    Platform::ProcessState::kFeatures);

// A missing key and a value of another type both give "", so a numeric code such as 600000 without
// quotes does not count as a success.
std::string Field(const nlohmann::json& doc, const char* key) {
  auto it = doc.find(key);
  return it != doc.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A code without a registered name is shown as its decimal number, so the event text is not left
// blank.
std::string CodeName(Code code) {
  auto name = Platform::Json::EnumName(code);
  return name ? std::string(*name) : std::to_string(static_cast<int32_t>(code));
}

// Without an account state manager the event is dropped; the login's own result does not depend on
// it.
void RaiseLogin(const Sdk::AccountEventResult& event) {
  if (auto manager = Sdk::AccountStateManager::Instance()) manager->Events().OnLoginResultAction(event);
}

// Builds the event for a login that ended before the account service was asked. The account-side
// number and text go into the fail result, the wrapper's own code and message into the exception:
// for "700010" the event holds NativeClientCancel, while the exception keeps "700010".
Sdk::AccountEventResult NativeFailureEvent(int32_t errCode, const std::string& errMsg, const std::string& description,
                                           const std::string& nativeCode, const std::string& reason) {
  Core::Failure<Sdk::AccountFailResult> failure;
  failure.Error = Sdk::AccountFailResult(UniversalSdkType::Phone, false, errCode, errMsg);
  failure.Description = description;
  failure.Exception = std::make_exception_ptr(AccountSdk::NativeClientException(nativeCode, reason));
  return Core::Result<Sdk::AccountSuccessResult, Core::Failure<Sdk::AccountFailResult>>::Err(std::move(failure));
}

// Description stays empty here, unlike in the event raised beside it; callers tell the failures
// apart by the code.
AccountSdk::LoginResult Fail(Code code, std::exception_ptr error = nullptr) {
  LoginFailure failure;
  failure.Error = code;
  failure.Exception = std::move(error);
  return LoginResultType::Err(std::move(failure));
}

}  // namespace

std::string TXAuthResult::ToString() const {
  return "TXAuthResult{resultCode=" + resultCode + ", msg=" + msg + "}";
}

std::optional<TXAuthResult> TXAuthResult::Parse(const std::string& text) {
  // With exceptions turned off, malformed text comes back as a discarded value, which the next
  // line turns into nullopt.
  auto doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
  TXAuthResult result;
  auto type = doc.find("type");
  if (type != doc.end() && type->is_number_integer()) {
    // Read as 64 bits and checked before narrowing: 4294967298 would otherwise wrap to 2 and be
    // taken for an environment check. Out of range, type stays 0, which is no operation, and
    // recvAuthResult drops the reply.
    const auto value = type->get<int64_t>();
    if (value >= INT32_MIN && value <= INT32_MAX) result.type = static_cast<int32_t>(value);
  }
  result.resultCode = Field(doc, "resultCode");
  result.msg = Field(doc, "msg");
  result.token = Field(doc, "token");
  return result;
}

bool OneKeyAuth::IsSupported() { return SupportedFlag(); }

void OneKeyAuth::Initialize() { Platform::Forget(InitializeRoutine(), "OneKeyAuth Init"); }

// Runs the three requests in order, each one needed for the next: set-up, environment check, page
// warm-up. is_initialized_ changes only after a successful set-up, so a refused one can be tried
// again with another Initialize.
Platform::Task<void> OneKeyAuth::InitializeRoutine() {
  if (is_initialized_) {
    Platform::Log::Warning("OneKeyAuth already initialized");
    co_return;
  }
  // The weak pointer lives in the coroutine frame, so it can still be tested after a suspension
  // during which this object was destroyed.
  std::weak_ptr<bool> alive = alive_;
  Platform::Log::Info("OneKeyAuth Init Start");
  std::string key;
  if (auto manager = Sdk::AccountStateManager::Instance()) {
    const auto& distro = manager->Config().Distro;
    const auto& params = distro.BuildConfig.appParams;
    auto found = params.find(kSecretParam);
    // A missing or empty secret only brings a warning. The set-up request is still sent, with an
    // empty key, and the wrapper's answer decides.
    if (found != params.end() && !found->second.empty()) {
      key = found->second;
      Platform::Log::Info("OneKeyAuth auth_token_key found in app params");
    } else {
      Platform::Log::Warning(
          std::string("OneKeyAuth 一键登录参数未在app params中找到，如需使用一键登录功能，请在中台打包配置：") +
          distro.Name.value_or("") + " 的app params中添加oneKeyLoginSecret参数");
    }
  }
  try {
    auto set = co_await OneKeyBridge::SetAuthSDKInfo(key);
    Platform::Log::Info(std::string(Tag) + " SetAuthSDKInfo:" + set.ToString());
    // The expiry test has to come before the write to is_initialized_, which is a member. After
    // that write the routine uses static state only, so the later awaits need no such test.
    if (!set.IsSuccess() || alive.expired()) co_return;
    is_initialized_ = true;
    auto env = co_await OneKeyBridge::CheckEnvAvailableWithAuthType(2);
    Platform::Log::Info(std::string(Tag) + " CheckEnvAvailableWithAuthType:" + env.ToString());
    if (!env.IsSuccess()) co_return;
    // Set before the warm-up, whose result is logged and changes nothing: a slow or refused
    // warm-up does not take one-key login away.
    SupportedFlag() = true;
    Platform::Log::Info("OneKeyAuth AccelerateLoginPage Start");
    auto warm = co_await OneKeyBridge::AccelerateLoginPage(3);
    Platform::Log::Info(std::string(Tag) + " AccelerateLoginPage End,ret:" + warm.ToString());
  } catch (...) {
    // Nobody awaits this routine, so a failing request, for example one without a wrapper, ends
    // here as a log entry.
    Platform::Log::Exception(std::current_exception(), "OneKeyAuth Init failed");
  }
}

void OneKeyAuth::AccelerateLoginPage() {
  // The lambda must stay without captures. It is a temporary that dies at the end of this
  // statement while its coroutine may still be suspended, and captures live in the lambda, not in
  // the coroutine frame.
  Platform::Forget([]() -> Platform::Task<void> {
    Platform::Log::Info("OneKeyAuth AccelerateLoginPage Start");
    auto warm = co_await OneKeyBridge::AccelerateLoginPage(3);
    Platform::Log::Info(std::string(Tag) + " AccelerateLoginPage End,ret:" + warm.ToString());
  }(), "OneKeyAuth AccelerateLoginPage");
}

Rx::Observable<bool> OneKeyAuth::PrepareLogin() { return Rx::FromTask(PrepareLoginRoutine()); }

// Repeats the set-up request when Initialize has not succeeded, then checks the environment. It
// does not set is_initialized_, so on such an instance each preparation sends the set-up again.
// There is no catch: an exception from a request leaves through the task instead of becoming
// false.
Platform::Task<bool> OneKeyAuth::PrepareLoginRoutine() {
  Platform::Log::Info("OneKeyAuth Call PrepareLogin");
  using ::Korvane::Services::Accounts::Within;
  std::string key;
  if (!is_initialized_) {
    // The secret the set-up read; an instance that never ran it tries with none.
    if (auto manager = Sdk::AccountStateManager::Instance()) {
      const auto& params = manager->Config().Distro.BuildConfig.appParams;
      if (auto found = params.find(kSecretParam); found != params.end()) key = found->second;
    }
    auto set = co_await Within(OneKeyBridge::SetAuthSDKInfo(key), kPrepareWaitSeconds);
    if (!set) Platform::Log::Warning("OneKeyAuth SetAuthSDKInfo: no answer in time; one-key login is not tried.");
    // An empty optional means that time ran out, a filled one may still hold a refusal. Both give
    // false, but the warning above is for the timeout.
    if (!set || !set->IsSuccess()) co_return false;
  }
  // A carrier SDK that never answers must not hold the login: no answer counts as refused.
  auto env = co_await Within(OneKeyBridge::CheckEnvAvailableWithAuthType(2), kPrepareWaitSeconds);
  if (!env) Platform::Log::Warning("OneKeyAuth CheckEnvAvailableWithAuthType: no answer in time; one-key login is not tried.");
  if (!env || !env->IsSuccess()) co_return false;
  SupportedFlag() = true;
  co_return true;
}

Rx::Observable<AccountSdk::LoginResult> OneKeyAuth::Login(const AccountSdk::LoginOptions& /*options*/) {
  return Rx::FromTask(LoginRoutine());
}

// Asks the wrapper for a token, then has the account service exchange it. A timeout, a refusal and
// the service's answer each raise a login event before the result is returned; a login overtaken
// by another sign-in raises none.
Platform::Task<AccountSdk::LoginResult> OneKeyAuth::LoginRoutine() {
  Platform::Log::Info("OneKeyAuth Call Login");
  // Calling an empty std::function throws, so an unset source is tested first and gives "".
  const std::string privacy = AuthorizedPrivacyJson ? AuthorizedPrivacyJson() : std::string();
  // Two limits are at work: the wrapper is told 3 seconds (3000 ms) and the wait here lasts 4,
  // which leaves the wrapper a second to report its own timeout. The outer limit covers a wrapper
  // that stays silent.
  auto reply = co_await ::Korvane::Services::Accounts::Within(OneKeyBridge::GetLoginTokenWithTimeout(kTokenTimeoutSeconds, privacy), kTokenWaitSeconds);
  if (!reply) {
    Platform::Log::Info("OneKeyAuth. Timeout.");
    // Event and result differ on purpose of their readers: listeners get Timeout, the caller gets
    // NativeClientCancel without an exception.
    RaiseLogin(NativeFailureEvent(static_cast<int32_t>(Code::Timeout), "Timeout", "Timeout", "Timeout", "Timeout"));
    co_return Fail(Code::NativeClientCancel);
  }
  Platform::Log::Info("OneKeyAuth native GetLoginTokenWithTimeout retCode:" + reply->ResultCode());
  if (!reply->IsSuccess()) {
    // Two wrapper codes have a meaning of their own; any other one, such as "600011", becomes
    // NativeClientError.
    const Code code = reply->ResultCode() == "700010"   ? Code::NativeClientCancel
                      : reply->ResultCode() == "700001" ? Code::NativeClientSwitchLoginType
                                                        : Code::NativeClientError;
    const std::string name = CodeName(code);
    RaiseLogin(NativeFailureEvent(static_cast<int32_t>(code), name, name, reply->ResultCode(), reply->Message()));
    co_return Fail(code, std::make_exception_ptr(AccountSdk::NativeClientException(reply->ResultCode(), reply->Message())));
  }

  Platform::Log::Info("OneKeyAuth token received, account login starts");
  auto manager = Sdk::AccountStateManager::Instance();
  if (!manager) throw Platform::InvalidOperationException("The account state is not set up.");
  auto user_auth = manager->Client().UserAuth();
  // Must be taken before the await. Read afterwards, it would already be the newer sign-in, and
  // the comparison below could not notice the change.
  const auto signIn = Sdk::SignIn::Current();
  auto result = co_await Rx::ToTask(UserAuthExtensions::LoginByPNVS(user_auth, UniversalSdkType::OneKey, reply->Token()));
  // Comes before any event, so an outdated reply is not announced as the outcome of the current
  // sign-in.
  if (UserAuthExtensions::EndedWithItsSignIn(result, signIn)) co_return UserAuthExtensions::SignInEnded();
  if (result->IsOk()) {
    // The service was asked with OneKey, but listeners see a Phone login, marked as one-key by the
    // event's own flag.
    RaiseLogin(Sdk::detail::SuccessEvent(Sdk::AccountSuccessResult(UniversalSdkType::Phone, false, true)));
    co_return result;
  }
  const LoginFailure& failure = result->Error();
  Core::Failure<Sdk::AccountFailResult> event;
  event.Description = failure.Description;
  event.Exception = failure.Exception;
  // With a service record the event carries the server's number, message and details, for instance
  // 429 and its text. Without one it carries InternalError and a fixed text. The caller gets the
  // service result unchanged in both cases.
  if (auto record = Sdk::detail::ServiceError(failure.Exception)) {
    event.Error = Sdk::AccountFailResult(UniversalSdkType::Phone, false, record->Error, record->Msg.value_or(""));
    event.Details = failure.Details;
  } else {
    event.Error = Sdk::AccountFailResult(UniversalSdkType::Phone, false, static_cast<int32_t>(Code::InternalError),
                                         "unknown exception");
    Platform::Log::Error("OneKeyAuth login failed with an unknown exception at " + user_auth->BaseUrl());
  }
  RaiseLogin(Core::Result<Sdk::AccountSuccessResult, Core::Failure<Sdk::AccountFailResult>>::Err(std::move(event)));
  co_return result;
}

}  // namespace Korvane::Services::Features::Accounts

namespace Korvane::Services::Accounts {

namespace {

using Features::Accounts::TXAuthResult;
using Source = Platform::TaskCompletionSource<TXAuthResult>;

// Five slots let the operation numbers 1 to 4 index the array directly; slot 0 stays empty. The
// wrapper is null until OneKeyBridge::Initialize succeeds.
struct BridgeState {
  std::shared_ptr<Platform::Android::JavaObject> wrapper;
  std::array<std::optional<Source>, 5> pending;  // by operation number
};

BridgeState& Bridge() {
  static BridgeState state;
  return state;
}

const bool registered = Platform::ProcessState::Register(
    "accounts.one_key",
    [] {
      // Waiters are cancelled before the state is replaced: once their slots are gone, no reply
      // could reach them and they would wait on.
      for (auto& slot : Bridge().pending)
        if (slot) slot->TrySetCanceled();
      Bridge() = BridgeState{};
    },
    Platform::ProcessState::kFeatures);

// Installs a new pending request of operation type (a replaced one ends cancelled), then
// calls the wrapper; a missing wrapper or a throwing call fails the request.
template <typename... Args>
Platform::Task<TXAuthResult> Request(int32_t type, const char* method, Args&&... args) {
  // The slots have no lock; keeping requests on the main thread is what protects them.
  Platform::MainThread::Require("OneKeyBridge request");
  auto& slot = Bridge().pending[type];
  if (slot) slot->TrySetCanceled();
  Source source;
  // Stored before the wrapper is called, so that a reply arriving during the call finds its
  // request. The slot and the local source complete the same task.
  slot = source;
  try {
    if (!Bridge().wrapper) throw Platform::InvalidOperationException("OneKeyBridge is not initialized.");
    Bridge().wrapper->Call<void>(method, std::forward<Args>(args)...);
  } catch (...) {
    slot.reset();
    source.TrySetException(std::current_exception());
  }
  return source.GetTask();
}

// Seconds to whole milliseconds, cut toward zero: 3 gives 3000, 0.0015 gives 1.
int32_t Milliseconds(double seconds) { return static_cast<int32_t>(seconds * 1000); }

}  // namespace

OneKeyBridge::OneKeyBridge() {
  // The handler forwards to a static method and uses nothing of this component; the object exists
  // to receive the engine message.
  RegisterMessage("recvAuthResult", [](const std::string& result) { recvAuthResult(result); });
}

void OneKeyBridge::Initialize() {
  // A held wrapper makes further calls cheap, so SetAuthSDKInfo can call this each time. After a
  // failure the wrapper is still null and the next call tries again.
  if (Bridge().wrapper) return;
  try {
    Platform::Android::JavaClass wrapper_class(kWrapperClass);
    auto instance = wrapper_class.CallStatic<std::shared_ptr<Platform::Android::JavaObject>>("getInstance");
    if (!instance) throw Platform::InvalidOperationException("getInstance answered null.");
    Bridge().wrapper = std::move(instance);
    // The object is looked up by name first, because it may still exist when the wrapper has been
    // dropped by a reset.
    if (!Platform::Engine::Find(kObjectName)) {
      auto object = Platform::SceneObject::Create(kObjectName);
      Platform::Engine::MarkPersistent(object.get());
      object->AddComponent<OneKeyBridge>();
      Platform::Log::Info("OneKeyBridge initialized successfully");
    }
  } catch (const std::exception& e) {
    // Not passed on to the caller: the request that follows finds no wrapper and fails its task
    // with its own exception.
    Platform::Log::Error(std::string("Failed to initialize OneKeyBridge: ") + e.what());
  }
}

Platform::Task<TXAuthResult> OneKeyBridge::SetAuthSDKInfo(const std::string& authTokenKey) {
  Initialize();
  return Request(TYPE_SET_AUTH_SDK_INFO, "setAuthSDKInfo", authTokenKey, true);
}

Platform::Task<TXAuthResult> OneKeyBridge::CheckEnvAvailableWithAuthType(int32_t /*authType*/) {
  return Request(TYPE_CHECK_ENV_AVAILABLE, "checkEnvAvailableWithAuthType");
}

Platform::Task<TXAuthResult> OneKeyBridge::AccelerateLoginPage(double timeout) {
  return Request(TYPE_ACCELERATE_LOGIN, "accelerateLoginPage", Milliseconds(timeout));
}

Platform::Task<TXAuthResult> OneKeyBridge::GetLoginTokenWithTimeout(double timeout, const std::string& /*privacyJson*/) {
  return Request(TYPE_GET_LOGIN_TOKEN, "getLoginTokenWithTimeout", Milliseconds(timeout));
}

Platform::Task<TXAuthResult> OneKeyBridge::CancelLoginVCAnimatedWithComplete(double /*timeout*/) {
  Source done;
  done.SetResult(TXAuthResult{});
  return done.GetTask();
}

// Matches a reply to its waiter by the operation number alone, then completes that waiter's task.
void OneKeyBridge::recvAuthResult(const std::string& result) {
  auto reply = TXAuthResult::Parse(result);
  if (!reply) {
    // Such a reply names no operation: every waiting request fails rather than wait forever.
    Platform::Log::Error("OneKeyBridge received a reply that is not a JSON object; the pending requests fail.");
    for (auto& slot : Bridge().pending) {
      if (!slot) continue;
      slot->TrySetException(std::make_exception_ptr(
          Platform::InvalidOperationException("The one-key wrapper answered with a text that is not a JSON object.")));
      slot.reset();
    }
    return;
  }
  Platform::Log::Info("Received auth result - Type: " + std::to_string(reply->type) + ", Result: " + reply->resultCode);
  // Has to precede the array access: 9 would index past the five slots, and 0 is what Parse leaves
  // for a missing or unusable type.
  if (reply->type < TYPE_SET_AUTH_SDK_INFO || reply->type > TYPE_GET_LOGIN_TOKEN) {
    Platform::Log::Warning("Unknown operation type: " + std::to_string(reply->type));
    return;
  }
  auto& slot = Bridge().pending[reply->type];
  // No request of this operation is waiting, so the reply is dropped.
  if (!slot) return;
  Source source = *slot;
  // The slot is emptied before the task completes. If completion runs code that sends the same
  // operation again, a later reset would wipe out that new request.
  slot.reset();
  source.TrySetResult(std::move(*reply));
}

}  // namespace Korvane::Services::Accounts
