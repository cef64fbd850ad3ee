#include "real_name/real_name_client.h"

#include <utility>

#include "accounts/sdk/state/account_state_manager.h"
#include "accounts/sdk/ui_hubs/account_ui.h"
#include "accounts/sdk/ui_hubs/common_ui_util.h"
#include "agent_hub/agent_hub.h"
#include "agent_hub/config/sdk_config_manager.h"
#include "agent_hub/ui/common_ui_utils.h"
#include "platform/async/cancellation.h"
#include "platform/base/log.h"
#include "platform/rx/rx.h"
#include "real_name/anti_addiction_client.h"
#include "real_name/login_adapter.h"
#include "real_name/real_name_config_manager.h"
#include "real_name/real_name_flow_support.h"

namespace Korvane::RealName::Client {
namespace {

namespace Rx = Platform::Rx;
using namespace RealName::detail;
using Config::RealNameConfigManager;
using Model::CheckRealNameStatusError;
using Model::CheckRealNameStatusResult;
using Platform::Log;
using Services::Accounts::Utils::CommonUiUtil;
using CheckResult = Services::Core::Result<CheckRealNameStatusResult, CheckRealNameStatusError>;

CheckStatusAnswer Passed(std::optional<std::string> raw = std::nullopt, std::optional<std::string> text = std::nullopt) {
  return CheckResult::Ok({.RawMessage = std::move(raw), .LocalizationMessage = std::move(text)});
}

CheckStatusAnswer SignInEndedCheck() { return CheckResult::Err(SignInEnded<CheckRealNameStatusError>()); }

CheckStatusAnswer UserQuit() {
  CheckRealNameStatusError error;
  error.StatusCode = 1003;
  error.RawMessage = "user quit game";
  error.LocalizationMessage = Text("realname/quit_game", "用户退出游戏");
  return CheckResult::Err(std::move(error));
}

std::shared_ptr<Services::Accounts::Sdk::AccountStateManager> Accounts() {
  auto manager = Services::Accounts::Sdk::AccountStateManager::Instance();
  if (!manager || !manager->State()) throw Platform::InvalidOperationException("Nobody is signed in.");
  return manager;
}

// Raises once when the agent hub's object goes, and each time it is disabled: the check's
// lifetime anchor.
class HubSignal : public Platform::Component {
 public:
  Rx::AsyncSubject<Rx::Unit> destroyed;
  Rx::Subject<Rx::Unit> disabled;

 protected:
  void OnDisable() override { disabled.OnNext(Rx::Unit{}); }
  void OnDestroy() override {
    destroyed.OnNext(Rx::Unit{});
    destroyed.OnCompleted();
  }
};

// Without a hub there is nothing to outlive: the check runs unbound.
HubSignal* Hub() {
  auto hub = Halvern::AgentHub::Instance();
  return hub && hub->Object() ? hub->Object()->GetOrAddComponent<HubSignal>().get() : nullptr;
}

Rx::Observable<Rx::Unit> HubDestroyed() {
  auto* hub = Hub();
  return hub ? hub->destroyed.AsObservable() : Rx::Never<Rx::Unit>();
}

// The wait, ended early by an exit error when the hub's object is disabled first.
Rx::Observable<Rx::Unit> UnlessHubDisabled(Rx::Observable<Rx::Unit> wait) {
  auto* hub = Hub();
  if (!hub) return wait;
  auto bounded = wait | Rx::TakeUntil(hub->disabled.AsObservable());
  return Rx::Create<Rx::Unit>([bounded](Rx::Observer<Rx::Unit> observer) {
    auto answered = std::make_shared<bool>(false);
    return bounded.Subscribe(
        [observer, answered](const Rx::Unit& unit) {
          *answered = true;
          observer.OnNext(unit);
        },
        [observer](std::exception_ptr error) { observer.OnError(error); },
        [observer, answered] {
          if (!*answered) {
            observer.OnError(std::make_exception_ptr(Platform::OperationCanceledException("the agent hub was disabled")));
            return;
          }
          observer.OnCompleted();
        });
  });
}

// The account window's bind-phone view; one value once the player bound a phone or closed the
// view. Without a window (logged by the account UI) the check goes on at once.
Rx::Observable<Rx::Unit> BindPhoneInAccountWindow() {
  return Rx::Create<Rx::Unit>([](Rx::Observer<Rx::Unit> observer) {
    auto done = [observer, once = std::make_shared<bool>(false)] {
      if (std::exchange(*once, true)) return;
      observer.OnNext(Rx::Unit{});
      observer.OnCompleted();
    };
    auto window = Services::Accounts::Utils::AccountUi::Window();
    if (!window) {
      done();
      return Rx::Disposable();
    }
    window->Show();
    window->ShowCommonPhoneVerifyView(done);
    return Rx::Disposable();
  });
}

}  // namespace

RealNameClient::RealNameClient(std::shared_ptr<Platform::Http::HttpClient> httpClient,
                               std::optional<std::string> baseUrl)
    : RealNameClient(httpClient, std::make_shared<Idcheck::V1::IdcheckClient>(std::move(baseUrl), httpClient)) {}

RealNameClient::RealNameClient(std::shared_ptr<Platform::Http::HttpClient> httpClient,
                               std::shared_ptr<Idcheck::V1::IdcheckClient> client)
    : Client(std::move(client)), _httpClient(std::move(httpClient)) {
  LoginAdapter = std::make_unique<Adapter::LoginAdapter>(this);
}

RealNameClient::~RealNameClient() = default;

std::optional<Model::RealNameInfo> RealNameClient::GetCurrentRealNameInfo() const {
  if (!_currentRealNameInfo || !_currentSignIn.IsCurrent()) return std::nullopt;
  return _currentRealNameInfo;
}

void RealNameClient::SetRunTimeRealNameInfo(Model::RealNameInfo info) {
  Log::Info("[MT] Set RunTimeRealNameInfo");
  _currentRealNameInfo = std::move(info);
  _currentSignIn = SignIn::Current();
}

void RealNameClient::ClearRunTimeRealNameInfo() {
  Log::Info("[MT] Clear RunTimeRealNameInfo");
  _currentRealNameInfo.reset();
}

void RealNameClient::SetRealNameInfoSourcePolicy(
    std::shared_ptr<RealNameInfoSourcePolicy::RealNameInfoSourcePolicy> policy, bool isForce,
    const std::optional<std::string>& url) {
  IsForceRealNameInfoSourcePolicy = isForce;
  Log::Info("[MT] Set RealNameInfoSourcePolicy " + (policy ? policy->TypeName() : std::string()) +
            ", isForce:" + (isForce ? "True" : "False"));
  RealNameInfoSourcePolicy = std::move(policy);
  if (RealNameInfoSourcePolicy) RealNameInfoSourcePolicy->SwitchGatewayUrl(shared_from_this(), url);
}

void RealNameClient::SetRealNameVerificationPolicy(
    std::shared_ptr<RealNameVerificationPolicy::RealNameVerificationPolicy> policy, bool isForce,
    const std::optional<std::string>& url) {
  IsForceRealNameVerificationPolicy = isForce;
  Log::Info("[MT] Set SetRealNameVerificationPolicy " + (policy ? policy->TypeName() : std::string()) +
            ", isForce:" + (isForce ? "True" : "False"));
  RealNameVerificationPolicy = std::move(policy);
  if (RealNameVerificationPolicy) RealNameVerificationPolicy->SwitchGatewayUrl(shared_from_this(), url);
}

namespace {
template <typename P>
P& Installed(const std::shared_ptr<P>& policy) {
  if (!policy) throw Platform::InvalidOperationException("No real-name policy is installed yet.");
  return *policy;
}
}  // namespace

Rx::Observable<RealNameInfoSourcePolicy::GetRealNameInfoAnswer> RealNameClient::GetRealNameInfo(bool) {
  return Installed(RealNameInfoSourcePolicy).GetRealNameInfo(shared_from_this());
}

std::optional<Model::RealNameInfo> RealNameClient::GetCachedRealNameInfo(const std::string& uid) {
  return Installed(RealNameInfoSourcePolicy).GetCachedRealNameInfo(uid, false);
}

void RealNameClient::SetCacheRealNameInfo(const Model::RealNameInfo& info) {
  Installed(RealNameInfoSourcePolicy).SetCacheRealNameInfo(info);
}

Rx::Observable<RealNameVerificationPolicy::SetRealNameAnswer> RealNameClient::SetRealNameInfo(
    const std::string& name, const std::string& idCard, const std::string& type) {
  return Installed(RealNameVerificationPolicy).VerifyRealNameInfo(shared_from_this(), name, idCard, type, std::nullopt);
}

Rx::Observable<RealNameVerificationPolicy::SetRealNameAnswer> RealNameClient::StartSetRealNameObservable() {
  return Installed(RealNameVerificationPolicy).StartSetRealNameViewObservable(shared_from_this());
}

Rx::Observable<CheckStatusAnswer> RealNameClient::CheckStatus(const Platform::DateTime& serverTime) {
  Log::Info("[MT] Login Success,Begin RealName Detect");
  auto& config = RealNameConfigManager::Instance();
  if (!config.IsRealNameEnabled())
    return Rx::Return(Passed("RealName Is Not Open,Default Pass RealName Detect",
                             Text("realname/realname_pass_default", "实名检查通过")));

  auto accounts = Accounts();
  const auto signIn = SignIn::Current();
  const auto loginType = accounts->State()->Session.LoginBy;
  SetRealNameInfoSourcePolicy(config.GetRealNameInfoSourcePolicy(loginType), false, std::nullopt);
  SetRealNameVerificationPolicy(config.GetRealNameVerifyPolicy(loginType), false, std::nullopt);
  Log::Info("[MT] RealName Detect Server Time:" + serverTime.ToIso8601());

  if (config.GetRealNameCacheDays() >= 1) {
    if (auto cached = GetCachedRealNameInfo(std::to_string(accounts->State()->User.Id))) {
      SetRunTimeRealNameInfo(*cached);
      return Rx::Return(Passed("RealName Check Success", Text("realname/realname_pass_cache", "实名检查通过")));
    }
    Log::Info("[MT] Get RealNameInfo From Cache Failed");
  }

  auto self = shared_from_this();
  // Nothing delivered (the hub went, or the path ended empty) reads as the player having quit.
  auto delivered = std::make_shared<bool>(false);
  auto server = VerifyPhoneNumber() | Rx::ObserveOnMainThread() | Rx::Take(1) |
                Rx::SelectMany([self, signIn](const Rx::Unit&) {
                  if (!signIn.Holds("the real-name check's phone step")) return Rx::Return(SignInEndedCheck());
                  return self->AttemptRealNameCheckWithRetry(signIn);
                }) |
                Rx::Take(1) | Rx::TakeUntil(HubDestroyed());
  return Rx::Create<CheckStatusAnswer>([server, delivered](Rx::Observer<CheckStatusAnswer> observer) {
    return server.Subscribe(
        [observer, delivered](const CheckStatusAnswer& answer) {
          *delivered = true;
          observer.OnNext(answer);
        },
        [observer](std::exception_ptr error) { observer.OnError(error); },
        [observer, delivered] {
          if (!*delivered) observer.OnNext(UserQuit());
          observer.OnCompleted();
        });
  });
}

Rx::Observable<Rx::Unit> RealNameClient::VerifyPhoneNumber() {
  auto& config = RealNameConfigManager::Instance();
  auto accounts = Accounts();
  const auto signIn = SignIn::Current();
  auto hasPhone = [accounts] { return !accounts->State()->User.Phone.value_or("").empty(); };
  if (!config.IsOpneVnOpt() || hasPhone()) return Rx::Return(Rx::Unit{});

  const int timeout = config.IsRealNameSkipAllowed() ? 5 : 10;
  Log::Info("[VerifyPhoneNumber] start verify phone number, timeout: " + std::to_string(timeout) + "s");
  // A distro without grant types still asks for the phone binding.
  std::vector<Halvern::Config::UniversalSdkType> grants;
  if (auto game = Halvern::SdkConfigManager::gameConfig())
    grants = game->GetAllGrantTypeKey().value_or(std::vector<Halvern::Config::UniversalSdkType>{});
  if (std::find(grants.begin(), grants.end(), Halvern::Config::UniversalSdkType::Phone) == grants.end())
    grants.push_back(Halvern::Config::UniversalSdkType::Phone);
  auto canvas = SdkCanvasParent();
  Platform::Task<Services::UserAuthService::LoginReply> refresh;
  Rx::Observable<Rx::Unit> outcome;
  // A wait that ends without the reply (time limit, hub disabled) ends the request too: a late
  // reply is of no use and is never read.
  auto cancel = std::make_shared<Platform::CancellationTokenSource>();
  try {
    refresh = accounts->Client().UserProfile()->GetUserProfileAsync(
        Services::UserAuthService::GetUserProfileWhereInput{.GrantTypes = grants}, cancel->Token());
    outcome = UnlessHubDisabled(
        Rx::FromTask(refresh) | Rx::ObserveOnMainThread() | Rx::Timeout(Seconds(timeout)) | Rx::Take(1) |
        Rx::Select([accounts, signIn](const Services::UserAuthService::LoginReply& reply) {
          Log::Info(std::string("[VerifyPhoneNumber] refresh user profile, nativeUser is null: ") +
                    (reply.NativeUser ? "False" : "True"));
          if (reply.User && signIn.Holds("the phone step's profile refresh"))
            accounts->State()->User.Phone = reply.User->Phone;
          return Rx::Unit{};
        }));
  } catch (...) {
    outcome = Rx::Throw<Rx::Unit>(std::current_exception());
  }
  CommonUiUtil::ShowLoadingWindow(canvas, 15, "");
  return outcome | Rx::Catch([cancel](std::exception_ptr error) {
           cancel->Cancel();
           try {
             std::rethrow_exception(error);
           } catch (const Platform::TimeoutException& e) {
             Log::Warning(std::string("[VerifyPhoneNumber] get user profile timeout: ") + e.what());
           } catch (const std::exception& e) {
             Log::Warning(std::string("[VerifyPhoneNumber] get user profile error: ") + e.what());
           }
           return Rx::Return(Rx::Unit{});
         }) |
         Rx::SelectMany([canvas, hasPhone, signIn](const Rx::Unit&) {
           CommonUiUtil::HideLoadingWindow(canvas);
           // The account now signed in is not the one this step asked about.
           if (!signIn.Holds("the phone step")) return Rx::Return(Rx::Unit{});
           return hasPhone() ? Rx::Return(Rx::Unit{}) : BindPhoneInAccountWindow();
         });
}

Rx::Observable<CheckStatusAnswer> RealNameClient::AttemptRealNameCheckWithRetry() {
  return AttemptRealNameCheckWithRetry(SignIn::Current());
}

Rx::Observable<CheckStatusAnswer> RealNameClient::AttemptRealNameCheckWithRetry(SignIn signIn) {
  auto self = shared_from_this();
  auto canvas = SdkCanvasParent();
  CommonUiUtil::ShowLoadingWindow(canvas, 30, "");
  return GetRealNameInfo(false) | Rx::ObserveOnMainThread() | Rx::Take(1) |
         Rx::SelectMany([self, canvas, signIn](const RealNameInfoSourcePolicy::GetRealNameInfoAnswer& answer)
                            -> Rx::Observable<CheckStatusAnswer> {
           CommonUiUtil::HideLoadingWindow(canvas);
           if (!signIn.Holds("the real-name check's identity lookup")) return Rx::Return(SignInEndedCheck());
           if (answer->IsOk()) {
             Log::Info("[MT] Get RealNameInfo From Server Success");
             self->SetRunTimeRealNameInfo(answer->Data());
             self->SetCacheRealNameInfo(answer->Data());
             return Rx::Return(Passed());
           }
           const auto& error = answer->Error();
           Log::Error("[MT] Get RealNameInfo From Korvane Server Failed," + error.RawMessage.value_or(""));
           if (error.StatusCode == 404) {
             Log::Info("[MT]  Not Found,Strart Set RealNameInfo Observable");
             return self->StartSetRealNameObservable() | Rx::ObserveOnMainThread() | Rx::Take(1) |
                    Rx::Select([self, signIn](const RealNameVerificationPolicy::SetRealNameAnswer& set) {
                      // Leaving the form passes as it is: change account signs out on its own.
                      if (set->IsOk() && !signIn.Holds("the real-name check's identity form")) return SignInEndedCheck();
                      if (set->IsOk()) {
                        self->SetRunTimeRealNameInfo(set->Data().RealNameInfo);
                        self->SetCacheRealNameInfo(set->Data().RealNameInfo);
                        return Passed();
                      }
                      Log::Info("[MT] Set RealNameInfo Failed, Error:" + set->Error().RawMessage.value_or(""));
                      CheckRealNameStatusError failed;
                      static_cast<Model::RealNameError&>(failed) = set->Error();
                      return CheckResult::Err(std::move(failed));
                    });
           }
           if (!RealNameConfigManager::Instance().IsRealNameSkipAllowed()) {
             return self->ShowRetryDialogAsObservable(error) |
                    Rx::SelectMany([self, canvas, signIn](const Rx::Unit&) -> Rx::Observable<CheckStatusAnswer> {
                      if (!signIn.Holds("the real-name check's retry dialog")) return Rx::Return(SignInEndedCheck());
                      CommonUiUtil::ShowLoadingWindow(canvas, 30, "");
                      Log::Info("[MT] Get RealNameInfo From Server Failed, And Click Retry Button, Do Retry");
                      return Rx::Timer(Seconds(2)) | Rx::ObserveOnMainThread() |
                             Rx::SelectMany([self, canvas, signIn](int64_t) {
                               if (signIn.Holds("the real-name check's retry")) return self->AttemptRealNameCheckWithRetry(signIn);
                               CommonUiUtil::HideLoadingWindow(canvas);
                               return Rx::Return(SignInEndedCheck());
                             });
                    });
           }
           Model::RealNameInfo placeholder{.Uid = std::to_string(signIn.UserId())};
           self->SetRunTimeRealNameInfo(placeholder);
           self->SetCacheRealNameInfo(placeholder);
           return Rx::Return(Passed());
         });
}

Rx::Observable<Rx::Unit> RealNameClient::ShowRetryDialogAsObservable(const Model::GetRealNameInfoError& error) {
  const std::string content = error.LocalizationMessage.value_or("");
  return Rx::Create<Rx::Unit>([content](Rx::Observer<Rx::Unit> observer) {
    Common::UI::CommonUIUtils::ShowWindowOneButton(Text("realname/get_realname_info_error_title", "获取实名信息异常"),
                                                   content, Text("realname/retry", "重试"), [observer] {
                                                     observer.OnNext(Rx::Unit{});
                                                     observer.OnCompleted();
                                                   });
    return Rx::Disposable();
  });
}

}  // namespace Korvane::RealName::Client
