// AccountSdk: which road one sign-in takes (renewal, one-key, the password window, guest or a
// channel SDK), the channel's own logout, and sign-out.
#include <nlohmann/json.hpp>

#include "accounts/sdk/account_sdk.h"
#include "accounts/sdk/login/login_failures.h"
#include "accounts/sdk/password/account_sdk_controller.h"
#include "accounts/sdk/state/account_state_manager.h"
#include "accounts/sdk/ui_hubs/account_ui.h"
#include "accounts/sdk/state/cache.h"
#include "accounts/sdk/state/channel_logouts.h"
#include "accounts/sdk/ui_hubs/common_ui_util.h"
#include "accounts/sdk/ui_hubs/event_system.h"
#include "accounts/sdk/password/generic_login_result_extensions.h"
#include "accounts/sdk/one_key/one_key_auth.h"
#include "accounts/sdk/password/password_support.h"
#include "accounts/sdk/state/user_auth_extensions.h"
#include "agent_hub/agent_hub.h"
#include "agent_hub/agents/base_account_agent.h"
#include "platform/async/main_thread.h"
#include "platform/base/log.h"
#include "platform/engine/frame_waits.h"
#include "platform/rx/rx.h"
#include "service_core/korvane_service_core.h"

namespace Korvane::Services::Accounts {

namespace Rx = Platform::Rx;
using Code = AccountSdk::LoginErrorCode;
using Halvern::Agent::BaseAccountAgent;
using Halvern::Sdk::Agent::Param::SdkError;
using Sdk::AccountFailResult;
using Sdk::AccountSdkController;
using Sdk::AccountStateManager;
using Sdk::AccountSuccessResult;
using Sdk::detail::Text;
using Utils::CommonUiUtil;
using LoginFailure = Core::Failure<Code>;
using detail::Fail;
using LoginResultType = Core::Result<std::shared_ptr<Sdk::SdkState>, LoginFailure>;
using EventResult = Core::Result<AccountSuccessResult, Core::Failure<AccountFailResult>>;

namespace {

constexpr float kLoadingSeconds = 15;
constexpr float kToastSeconds = 4;
// The error code of a channel answer dropped for a sign-in that has ended.
constexpr const char* kSignInEnded = "SignInEnded";

bool FailedWith(const AccountSdk::LoginResult& result, std::initializer_list<Code> codes) {
  if (result->IsOk()) return false;
  for (Code code : codes)
    if (result->Error().Error == code) return true;
  return false;
}

bool IsPasswordType(Halvern::Config::UniversalSdkType type) {
  using T = Halvern::Config::UniversalSdkType;
  return type == T::Email || type == T::Phone || type == T::AccountName;
}

std::string TypeName(Halvern::Config::UniversalSdkType type) {
  auto name = Platform::Json::EnumName(type);
  return name ? std::string(*name) : std::to_string(static_cast<int32_t>(type));
}

Utils::UiParent Parent() { return AccountSdkController::ShowLoadingTransformParent(); }

AccountStateManager& Manager() { return Sdk::detail::Manager(); }

void RaiseLogin(const Sdk::AccountEventResult& event) { Manager().Events().OnLoginResultAction(event); }

// The channel SDK logged the player out on its side: the reaction the latest successful login
// arms, run once.
void OnChannelLogout(const Sdk::ChannelLogouts::Agent& /*agent*/) {
  if (auto manager = AccountStateManager::Instance()) manager->Logout();
  const std::string text = Text("cloudsave/logout_success", "退出登录成功");
  Platform::Log::Info("Logout end " + Sdk::detail::Describe({true, text}));
  CommonUiUtil::ShowMsg(Parent(), text, kToastSeconds);
  CommonUiUtil::HideLoadingWindow(Parent());
}

// Shows the loading window for a road unless the login asked for none; closes it when the
// road ends, however it ends.
class LoadingWindow {
 public:
  explicit LoadingWindow(bool shown) : shown_(shown) {
    if (shown_) CommonUiUtil::ShowLoadingWindow(Parent(), kLoadingSeconds, "");
  }
  ~LoadingWindow() { Close(); }
  void Close() {
    if (shown_) CommonUiUtil::HideLoadingWindow(Parent());
    shown_ = false;
  }

 private:
  bool shown_;
};

}  // namespace

// ---- the forms ----

Rx::Observable<AccountSdk::LoginResult> AccountSdk::Login() {
  return Login(GetDefaultLoginOptionsByLoginType(Manager().Config().GetDefaultGrantTypeKey()));
}

Rx::Observable<AccountSdk::LoginResult> AccountSdk::Login(UniversalSdkType type) {
  return Login(GetDefaultLoginOptionsByLoginType(type));
}

Rx::Observable<AccountSdk::LoginResult> AccountSdk::Login(UniversalSdkType type, const std::string& extra) {
  auto options = GetDefaultLoginOptionsByLoginType(type);
  options.Extra = extra;
  return Login(std::move(options));
}

Rx::Observable<AccountSdk::LoginResult> AccountSdk::Login(UniversalSdkType type, bool autoRenew) {
  LoginOptions options;
  options.Type = type;
  options.AutoRenew = autoRenew;
  return Login(std::move(options));
}

Rx::Observable<AccountSdk::LoginResult> AccountSdk::Login(LoginOptions options) {
  Platform::MainThread::Require("AccountSdk.Login");
  const UniversalSdkType type = options.Type.value_or(Manager().Config().GetDefaultGrantTypeKey());
  const bool autoRenew = options.AutoRenew.value_or(GetDefaultLoginOptionsByLoginType(type).AutoRenew.value_or(false));
  Platform::Log::Info("Login start, type: " + TypeName(type));
  if (!(autoRenew && HasSession())) {
    // Arguments that cannot work are the caller's error, at call time.
    if (type == UniversalSdkType::Unknown) throw Platform::InvalidOperationException("invalid grantType config");
    if (Manager().AcceptLoginType(type) && !IsPasswordType(type) && type != UniversalSdkType::Guest) {
      auto hub = core_->AgentAdaptor().AgentHub();
      if (!hub || !hub->GetAccountAgent(type)) throw Platform::InvalidOperationException("invalid agent config");
    }
  }
  return Rx::FromTask(LoginRoutine(std::move(options), type, autoRenew));
}

Rx::Observable<AccountSdk::LoginResult> AccountSdk::TryOneKeyLogin(LoginOptions options) {
  Platform::MainThread::Require("AccountSdk.TryOneKeyLogin");
  return Rx::FromTask(OneKeyRoad(std::move(options), false));
}

// ---- the roads ----

Platform::Task<AccountSdk::LoginResult> AccountSdk::LoginRoutine(LoginOptions options, UniversalSdkType type,
                                                                 bool autoRenew) {
  auto self = shared_from_this();
  const auto signIn = Sdk::SignIn::Current();
  LoginResult result;
  if (autoRenew && HasSession()) {
    std::optional<LoadingWindow> loading;
    loading.emplace(!options.DisableLoadingScreen);
    result = co_await Rx::ToTask(Renew(type));
    loading.reset();
    // Another sign-in, or a sign-out, came while the renewal waited: nothing of this login goes
    // on (no notice, no fresh login, no clearing, no channel logout).
    if (!signIn.Holds("the login's renewal")) {
      if (options.AfterRenew) options.AfterRenew(false);
      co_return detail::SignInEnded();
    }
    if (!FailedWith(result, {Code::Unauthenticated})) GenericLoginResultExtensions::ShowUINotification(result, "");
    if (options.AfterRenew) options.AfterRenew(result->IsOk());
    if (!result->IsOk()) {
      if (!options.DisableAutoLoginAfterAutoRenew) {
        result = co_await LoginByType(options, type, autoRenew);
      } else if (FailedWith(result, {Code::Unauthenticated})) {
        Manager().ExternalLogout();
      }
    }
  } else {
    result = co_await LoginByType(options, type, autoRenew);
  }
  AfterLogin(result);
  co_return result;
}

Platform::Task<AccountSdk::LoginResult> AccountSdk::LoginByType(LoginOptions options, UniversalSdkType type,
                                                                bool autoRenew) {
  if (type == UniversalSdkType::Unknown) throw Platform::InvalidOperationException("invalid grantType config");
  if (!Manager().AcceptLoginType(type)) {
    co_return Fail(Code::InvalidArgument, Text("cloudsave/config_not_support_loginType", "暂时不支持此账号类型进行登录"));
  }
  if (IsPasswordType(type)) {
    co_await Platform::NextFrameAsync();
    if (Manager().AcceptOneKeyLoginType(type)) co_return co_await OneKeyRoad(std::move(options), true);
    co_return co_await PasswordWindowRoad();
  }
  LoadingWindow loading(!options.DisableLoadingScreen);
  if (type == UniversalSdkType::Guest) co_return co_await GuestRoad(type);
  if (!autoRenew && HasSession()) UserAuthExtensions::RevokeLatestSessionOrDefault(Manager().Client().UserProfile());
  auto result = co_await ChannelRoad(AgentLogin(type, options.Extra), type);
  loading.Close();
  // Cancelled: the channel answered for a sign-in that had ended, and nothing is shown for it.
  if (!FailedWith(result, {Code::Unauthenticated, Code::Cancelled}))
    GenericLoginResultExtensions::ShowUINotification(result, "");
  co_return result;
}

Platform::Task<AccountSdk::LoginResult> AccountSdk::OneKeyRoad(LoginOptions options, bool fromLogin) {
  auto self = shared_from_this();
  std::optional<LoadingWindow> loading;
  loading.emplace(fromLogin && !options.DisableLoadingScreen);
  LoginResult result;
  std::exception_ptr error;
  try {
    if (!OneKeyAuth) throw Platform::InvalidOperationException("The one-key login is not set up.");
    const bool ready = co_await Rx::ToTask(OneKeyAuth->PrepareLogin());
    if (ready) result = co_await Rx::ToTask(OneKeyAuth->Login(options));
    else result = Fail(Code::NativeClientError);
  } catch (...) {
    error = std::current_exception();
  }
  if (error) {
    // A carrier SDK that fails outright still gives this login its one answer.
    Platform::Log::Exception(error, "The one-key login failed");
    result = Fail(Code::NativeClientError, "", error);
  }
  if (!fromLogin) co_return result;
  loading.reset();
  // Cancelled: the account service answered for a sign-in that had ended; nothing is shown for
  // it and no password window opens in its place.
  if (!FailedWith(result, {Code::Unauthenticated, Code::NativeClientError, Code::NativeClientCancel,
                           Code::PlatformNotSupport, Code::NativeClientSwitchLoginType, Code::Cancelled}))
    GenericLoginResultExtensions::ShowUINotification(result, "");
  if (result->IsOk() || FailedWith(result, {Code::NativeClientCancel, Code::Cancelled})) co_return result;
  co_return co_await PasswordWindowRoad();
}

Platform::Task<AccountSdk::LoginResult> AccountSdk::PasswordWindowRoad() {
  auto window = Utils::AccountUi::Window();
  if (!window) co_return Fail(Code::Cancelled, "The account window is not part of this build.");

  struct Wait {
    Platform::TaskCompletionSource<LoginResult> answer;
    Utils::EventSystem::Callback<> close;
    Sdk::SdkEvent<void(const Sdk::AccountEventResult&)>::HandlerType login;
    void Stop() {
      Utils::EventSystem::RemoveListener(Sdk::UI::NewUIEventEnum::CloseCloudSaveView, close);
      Utils::EventSystem::RemoveListener(Sdk::UI::NewUIEventEnum::CloseLoginView, close);
      Sdk::SdkEvents::LoginResultAction.Remove(login);
    }
  };
  auto wait = std::make_shared<Wait>();
  std::weak_ptr<Wait> weak = wait;
  wait->close = Utils::EventSystem::Callback<>([weak] {
    auto w = weak.lock();
    if (!w) return;
    w->Stop();
    w->answer.TrySetResult(Fail(Code::Cancelled));
  });
  wait->login = decltype(wait->login)([weak](const Sdk::AccountEventResult& event) {
    auto w = weak.lock();
    // A refused input or click is shown in the window, where the player goes on: not the end.
    if (!w || Sdk::detail::IsWindowRefusal(event)) return;
    w->Stop();
    if (event->IsOk()) {
      w->answer.TrySetResult(LoginResultType::Ok(Manager().State()));
      return;
    }
    const auto& failure = event->Error();
    w->answer.TrySetResult(
        Fail(static_cast<Code>(failure.Error.ErrCode), failure.Description, nullptr, failure.Details));
  });
  Utils::EventSystem::AddListener(Sdk::UI::NewUIEventEnum::CloseCloudSaveView, wait->close);
  Utils::EventSystem::AddListener(Sdk::UI::NewUIEventEnum::CloseLoginView, wait->close);
  Sdk::SdkEvents::LoginResultAction.Add(wait->login);
  window->Show();
  window->ShowPasswordLoginUI();
  co_return co_await wait->answer.GetTask();
}

Platform::Task<AccountSdk::LoginResult> AccountSdk::GuestRoad(UniversalSdkType type) {
  auto self = shared_from_this();
  auto& cache = core_->Cache();
  const std::string distro = Manager().Config().Distro.Id.value_or("");
  // Member order is part of the credential: UniqueId first, then guestId.
  nlohmann::ordered_json credential;
  credential["UniqueId"] = core_->Context()->UniqueId();
  credential["guestId"] = Utils::Cache::GetGuestId(cache, distro);
  // The state manager stores the reply's guest id with the session.
  auto result = co_await CredentialLogin(type, credential.dump());
  // Cancelled: answered for a sign-in that had ended, and nothing is shown for it.
  if (!FailedWith(result, {Code::Cancelled})) GenericLoginResultExtensions::ShowUINotification(result, "");
  co_return result;
}

Platform::Task<AccountSdk::AgentLoginAnswer> AccountSdk::AgentLogin(UniversalSdkType type, const std::string& extra) {
  Platform::Log::Info("Call agentLogin");
  auto hub = core_->AgentAdaptor().AgentHub();
  auto agent = hub ? hub->GetAccountAgent(type) : nullptr;
  if (!agent) throw Platform::InvalidOperationException("invalid agent config");

  struct Wait {
    Platform::TaskCompletionSource<AgentLoginAnswer> answer;
    std::weak_ptr<Halvern::AgentHub> hub;
    const BaseAccountAgent* asked = nullptr;
    Sdk::SignIn signIn = Sdk::SignIn::Current();
    uint64_t login = 0;
    uint64_t fail = 0;
    void Finish(AgentLoginAnswer result) {
      if (auto h = hub.lock()) {
        h->Callback().onLogin.Remove(login);
        h->Callback().onLoginFail.Remove(fail);
      }
      answer.TrySetResult(std::move(result));
    }
    // An answer that comes after another sign-in, or a sign-out, ends the wait unused and
    // unshown: the channel was asked for a sign-in that is over.
    bool Dropped() {
      if (signIn.Holds("the channel's login")) return false;
      Finish(AgentLoginResult::Err(SdkError(kSignInEnded, "The channel answered for a sign-in that has ended.")));
      return true;
    }
  };
  auto wait = std::make_shared<Wait>();
  wait->hub = hub;
  wait->asked = agent.get();
  // Another agent's callback is not this login's answer: it is logged and the wait goes on.
  wait->login = hub->Callback().onLogin.Add([wait](const std::string& json, const std::shared_ptr<BaseAccountAgent>& from) {
    const bool asked = from.get() == wait->asked;
    Platform::Log::Info(std::string("agentLogin answer arrived, from the agent asked: ") + (asked ? "true" : "false"));
    if (asked && !wait->Dropped()) wait->Finish(AgentLoginResult::Ok(AgentLoginResponse{.Json = json}));
  });
  wait->fail = hub->Callback().onLoginFail.Add([wait](const SdkError& error, const std::shared_ptr<BaseAccountAgent>& from) {
    const bool asked = from.get() == wait->asked;
    Platform::Log::Info(std::string("agentLogin failure arrived, from the agent asked: ") + (asked ? "true" : "false"));
    if (!asked || wait->Dropped()) return;
    std::string text = Text("cloudsave/login_error", "登录失败");
    if (!error.errorCode.empty()) text += ": " + error.errorCode;
    CommonUiUtil::ShowMsg(Parent(), text, kToastSeconds);
    wait->Finish(AgentLoginResult::Err(error));
  });
  agent->callLogin(extra);
  return wait->answer.GetTask();
}

Platform::Task<AccountSdk::LoginResult> AccountSdk::ChannelRoad(Platform::Task<AgentLoginAnswer> answerTask,
                                                               UniversalSdkType type) {
  auto self = shared_from_this();
  // The agent has just been asked: this is the sign-in its answer is for.
  const auto signIn = Sdk::SignIn::Current();
  auto answer = co_await answerTask;
  if (!signIn.Holds("the channel's login")) co_return detail::SignInEnded();
  if (!answer->IsOk()) {
    const SdkError& error = answer->Error();
    Platform::Log::Warning("The channel SDK login failed: " + error.errorCode);
    Core::Failure<AccountFailResult> event;
    event.Error = AccountFailResult(type, false, static_cast<int32_t>(Code::NativeClientError), "", error.errorCode,
                                    error.message);
    RaiseLogin(EventResult::Err(std::move(event)));
    co_return Fail(Code::NativeClientError, "",
                   std::make_exception_ptr(NativeClientException(error.errorCode, error.message)));
  }
  Platform::Log::Info("The channel SDK answered; account login, type: " + TypeName(type));
  co_return co_await CredentialLogin(type, answer->Unwrap().Json);
}

Platform::Task<AccountSdk::LoginResult> AccountSdk::CredentialLogin(UniversalSdkType type, std::string credential) {
  auto user_auth = Manager().Client().UserAuth();
  const auto signIn = Sdk::SignIn::Current();
  auto result = co_await Rx::ToTask(UserAuthExtensions::LoginByCredential(user_auth, type, credential));
  if (UserAuthExtensions::EndedWithItsSignIn(result, signIn)) co_return detail::SignInEnded();
  if (result->IsOk()) {
    RaiseLogin(EventResult::Ok(AccountSuccessResult(type, false)));
    co_return result;
  }
  const LoginFailure& failure = result->Error();
  Core::Failure<AccountFailResult> event;
  event.Description = failure.Description;
  event.Exception = failure.Exception;
  if (auto record = Sdk::detail::ServiceError(failure.Exception)) {
    event.Error = AccountFailResult(type, false, record->Error, record->Msg.value_or(""));
    event.Details = failure.Details;
  } else {
    event.Error = AccountFailResult(type, false, static_cast<int32_t>(Code::InternalError), "unknown exception");
    Platform::Log::Error("The credential login failed with an unknown exception at " + user_auth->BaseUrl());
  }
  RaiseLogin(EventResult::Err(std::move(event)));
  co_return result;
}

// ---- after every login, and sign-out ----

void AccountSdk::AfterLogin(const LoginResult& result) {
  auto hub = core_->AgentAdaptor().AgentHub();
  if (!hub) return;
  if (result->IsOk()) {
    Sdk::ChannelLogouts::Arm(hub, &OnChannelLogout);
  } else if (FailedWith(result, {Code::Unauthenticated, Code::UnExpectError})) {
    // The channel's side is tidied; its answer ends no account session.
    if (auto account = hub->Account())
      Sdk::ChannelLogouts::AskLogout(hub, account, Sdk::ChannelLogouts::Answer::KeepsSession);
  }
}

void AccountSdk::Logout(std::function<void()> onLogout, bool isNeedWarning) {
  Platform::MainThread::Require("AccountSdk.Logout");
  auto logout = [onLogout] {
    AccountSdkController::LogoutAll();
    if (onLogout) onLogout();
  };
  if (!isNeedWarning) {
    logout();
    return;
  }
  CommonUiUtil::ShowDialogWindow(Parent(), Text("cloudsave/I_mul_tip6", "警告"), Text("cloudsave/confirm_logout", "确定退出登录？"),
                                 Utils::LabelledButton{Text("cloudsave/confirm", "确定"), logout},
                                 Utils::LabelledButton{Text("cloudsave/cancel", "取消"), nullptr});
}

}  // namespace Korvane::Services::Accounts
