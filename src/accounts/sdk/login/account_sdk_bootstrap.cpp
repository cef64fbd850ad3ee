// AccountSdk: construction, Bootstrap, the language switch, the account window's operations
// and the channel SDK's switch-user and privacy-refusal callbacks.
#include "accounts/sdk/account_sdk.h"

#include <mutex>

#include "accounts/sdk/password/account_sdk_controller.h"
#include "accounts/sdk/state/account_state_manager.h"
#include "accounts/sdk/state/channel_logouts.h"
#include "accounts/sdk/ui_hubs/account_ui.h"
#include "accounts/sdk/ui_hubs/cloud_save_ui_util.h"
#include "accounts/sdk/ui_hubs/common_ui_util.h"
#include "accounts/sdk/ui_hubs/resources_helper.h"
#include "accounts/sdk/text/concrete_localization.h"
#include "accounts/sdk/text/localization.h"
#include "accounts/sdk/one_key/one_key_auth.h"
#include "accounts/sdk/state/user_auth_extensions.h"
#include "agent_hub/agent_hub.h"
#include "agent_hub/agents/base_account_agent.h"
#include "platform/async/main_thread.h"
#include "platform/base/log.h"
#include "platform/base/process_state.h"
#include "platform/engine/application.h"
#include "platform/engine/scene_object.h"
#include "platform/localization/localization_manager.h"
#include "platform/rx/rx.h"
#include "platform/ui/canvas.h"
#include "platform/ui/localize.h"
#include "platform/ui/text.h"
#include "service_core/korvane_service_core.h"

namespace Korvane::Services::Accounts {

using Platform::Localization::LocalizationManager;
using Sdk::AccountSdkController;
using Sdk::AccountStateManager;
using Utils::AccountUi;
using Utils::CommonUiUtil;
using Utils::UiParent;

namespace {

// How long the toasts raised by this file stay up.
constexpr float kToastSeconds = 4;

// What the bootstrap hooked, process-wide, so that a second bootstrap replaces it.
struct Wiring {
  // Held weakly so that the record does not keep an SDK alive: once its owners let go, Current()
  // gives null and a late switch-user callback does nothing.
  std::weak_ptr<AccountSdk> current;
  std::weak_ptr<Halvern::AgentHub> hub;
  // Handler ids as the hub's Add returned them; zero stands for no handler.
  uint64_t switch_user = 0;
  uint64_t disagree_privacy = 0;
};

Wiring& Wired() {
  static Wiring wiring;
  return wiring;
}

// Takes both handlers off the hub if it still exists, then resets the whole record, so that the
// next bootstrap starts with no SDK, no hub and no ids.
void Unhook() {
  auto& wired = Wired();
  if (auto hub = wired.hub.lock()) {
    if (wired.switch_user) hub->Callback().onSwitchUser.Remove(wired.switch_user);
    if (wired.disagree_privacy) hub->Callback().onDisAgreePrivacy.Remove(wired.disagree_privacy);
  }
  wired = Wiring{};
}

// The initializer does the work: it registers Unhook during static initialization, so no bootstrap
// has to.
const bool registered = Platform::ProcessState::Register("accounts.account_sdk", Unhook,
                                                         Platform::ProcessState::kFeatures);

// The parent when it is a UI node, else none.
AccountUi::Parent Node(const UiParent& parent) {
  // The pointer form of any_cast gives null for an empty parent or one of another type, where the
  // reference form would throw.
  if (const auto* node = std::any_cast<std::shared_ptr<Platform::SceneObject>>(&parent)) return *node;
  return nullptr;
}

// The account UI's widgets for the hubs; with no account UI installed nothing shows.
void ShowLoading(const UiParent& parent, float destroyTime, const std::string& /*extra*/) {
  if (auto ui = AccountUi::Installed()) ui->ShowLoadingWindow(Node(parent), destroyTime);
}
void HideLoading(const UiParent& parent) {
  if (auto ui = AccountUi::Installed()) ui->HideLoadingWindow(Node(parent));
}
void ShowDialog(const UiParent& parent, const std::string& title, const std::string& content,
                const Utils::UiAction& onConfirm, const Utils::UiAction& onCancel, CommonUiUtil::DialogOption option) {
  if (auto ui = AccountUi::Installed()) ui->ShowDialogWindow(Node(parent), title, content, onConfirm, onCancel, option);
}
// A dialog that nothing shows goes away unanswered at once: its flow is waiting for the answer.
void ShowNewDialog(const UiParent& parent, const std::string& title, const std::string& content,
                   const Utils::LabelledButton& confirm, const Utils::LabelledButton& cancel,
                   const Utils::UiAction& closed) {
  if (auto ui = AccountUi::Installed()) {
    ui->ShowDialogWindow(Node(parent), title, content, confirm, cancel, closed);
    return;
  }
  Platform::Log::Warning("The account UI is not part of this build; the dialog \"" + title +
                         "\" counts as closed unanswered.");
  if (closed) closed();
}
void ShowToast(const UiParent& parent, const std::string& msg, float seconds) {
  if (auto ui = AccountUi::Installed()) ui->ShowTmpMsg(Node(parent), msg, seconds);
}

// The text shows the term in the current language and follows language switches.
void LocalizeText(const std::shared_ptr<Platform::UI::Text>& text, const std::string& term) {
  // A text that is absent or not attached to an object is skipped quietly.
  if (!text || !text->Object()) return;
  text->Object()->GetOrAddComponent<Platform::UI::Localize>()->SetTerm(term);
}

// Signs out first, then tells the listeners, and asks the application to quit last, so that the
// listeners run before the quit is requested. Without a state manager the event is left out, but
// the application still quits.
void OnDisAgreePrivacy(const std::string& extra) {
  AccountSdkController::LogoutAll();
  if (auto manager = AccountStateManager::Instance()) manager->Events().DisAgreePrivacy(extra);
  Platform::Application::Quit();
}

std::shared_ptr<AccountUi> Window() { return AccountUi::Window(); }

}  // namespace

// Connects the UI hubs and the channel's switch-user callback to this SDK. The state manager does
// not exist yet at this point; Bootstrap makes it afterwards and fills in StateManager.
AccountSdk::AccountSdk(std::shared_ptr<Core::KorvaneServiceCore> core) : core_(std::move(core)) {
  // The canvas is fetched before the two loading parents are set, because both are wrapped around
  // Root.
  Root = AccountUi::GetCloudSaveCanvas();
  AccountSdkController::SetShowLoadingTransformParent(UiParent(Root));
  AccountSdkController::SetShowLoadingCloudSaveParent(UiParent(Root));

  // The same functions every time: a second construction replaces instead of doubling.
  using ShowLoadingHandler = decltype(CommonUiUtil::ShowLoadingAction)::HandlerType;
  using HideLoadingHandler = decltype(CommonUiUtil::HideLoadingAction)::HandlerType;
  using DialogHandler = decltype(CommonUiUtil::ShowDialogAction)::HandlerType;
  using NewDialogHandler = decltype(CommonUiUtil::ShowNewDialogAction)::HandlerType;
  using MsgHandler = decltype(CommonUiUtil::ShowMsgAction)::HandlerType;
  CommonUiUtil::ShowLoadingAction.Replace(ShowLoadingHandler::Of<&ShowLoading>());
  CommonUiUtil::HideLoadingAction.Replace(HideLoadingHandler::Of<&HideLoading>());
  CommonUiUtil::ShowDialogAction.Replace(DialogHandler::Of<&ShowDialog>());
  CommonUiUtil::ShowNewDialogAction.Replace(NewDialogHandler::Of<&ShowNewDialog>());
  CommonUiUtil::ShowMsgAction.Replace(MsgHandler::Of<&ShowToast>());

  auto& wired = Wired();
  auto hub = core_->AgentAdaptor().AgentHub();
  // The old handler must go while the record still names the hub it was added to; its id means
  // nothing to another hub.
  if (auto old = wired.hub.lock(); old && wired.switch_user) old->Callback().onSwitchUser.Remove(wired.switch_user);
  wired.switch_user = 0;
  wired.hub = hub;
  if (hub) {
    // The handler captures nothing and looks up the current SDK when it is called, so it reaches
    // whichever SDK was bootstrapped last and never a destroyed one.
    wired.switch_user = hub->Callback().onSwitchUser.Add(
        [](const std::string& json, const std::shared_ptr<Halvern::Agent::BaseAccountAgent>& agent) {
          const auto* config = agent ? agent->Configuration() : nullptr;
          // This is only a warning, and the switch goes ahead. An agent that is absent or has no
          // configuration passes without one.
          if (config && config->universalType != UniversalSdkType::Game4399)
            Platform::Log::Warning("An account switch of another channel than 4399 signs in again as a 4399 account.");
          if (auto sdk = Wired().current.lock()) sdk->OnSwitchUser(json);
        });
  }
}

// Clears the installed state manager only while it is still this SDK's own. When a second
// bootstrap has installed a newer one, the end of the first SDK leaves that in place.
AccountSdk::~AccountSdk() {
  // The state refers to this SDK's core: it goes with the SDK that made it, never later.
  if (StateManager && AccountStateManager::Instance() == StateManager) AccountStateManager::SetInstance(nullptr);
}

// Null before the first bootstrap and after the last owner has released the SDK.
std::shared_ptr<AccountSdk> AccountSdk::Current() { return Wired().current.lock(); }

// Runs on the main thread and needs both the core and the distro configuration. The caller must
// keep the returned pointer, because the process-wide record holds the SDK only weakly.
// Localization and resources are injected before the SDK is constructed, since the constructor
// already asks for the account canvas.
std::shared_ptr<AccountSdk> AccountSdk::Bootstrap(AccountSdkConfig config) {
  Platform::MainThread::Require("AccountSdk.Bootstrap");
  if (!config.Core) throw Platform::ArgumentNullException("The account SDK needs the service core.", "config.Core");
  if (!config.Config) throw Platform::ArgumentNullException("The account SDK needs the distro configuration.", "config.Config");
  Localize::Localization::Instance().Inject(std::make_shared<ConcreteLocalization>());
  // The account UI loads its templates through this from here on.
  Utils::ResourcesHelper::Instance().Inject(std::make_shared<Utils::ConcreteResources>());

  std::shared_ptr<AccountSdk> sdk(new AccountSdk(config.Core));
  Wired().current = sdk;
  // StateManager is still null here, so this switch changes the UI language but does not write the
  // name back to the context: "ChineseSimplified" shows "Chinese" while the context keeps
  // "ChineseSimplified".
  sdk->SwitchLanguage(config.Core->Context()->GameLang());

  using LocalizeHandler = decltype(Utils::CloudSaveUiUtil::AddLocalizeAction)::HandlerType;
  Utils::CloudSaveUiUtil::AddLocalizeAction.Replace(LocalizeHandler::Of<&LocalizeText>());

  // The manager is given the core by reference. The SDK holds the shared pointer, which is why the
  // manager must not outlast the SDK.
  auto manager = std::make_shared<AccountStateManager>(*config.Core, config.Config);
  AccountStateManager::SetInstance(manager);
  // The event is raised with the manager installed but before sdk->StateManager is set, so
  // listeners must go through AccountStateManager::Instance().
  manager->Events().Initialized();
  sdk->StateManager = manager;

  sdk->OneKeyAuth = std::make_shared<Features::Accounts::OneKeyAuth>();
  // The object exists on every distro, but it is only initialized where the phone login type is
  // accepted.
  if (manager->AcceptOneKeyLoginType(UniversalSdkType::Phone)) sdk->OneKeyAuth->Initialize();

  auto& wired = Wired();
  if (auto hub = wired.hub.lock()) {
    // The previous handler is taken off before the new one is added; otherwise one refusal would
    // run the handler twice.
    if (wired.disagree_privacy) hub->Callback().onDisAgreePrivacy.Remove(wired.disagree_privacy);
    wired.disagree_privacy = hub->Callback().onDisAgreePrivacy.Add(&OnDisAgreePrivacy);
  }
  AccountUi::GetCloudSaveCanvas();
  return sdk;
}

// Maps the names that callers use to the names of the localization tables, switches the UI and,
// once the bootstrap has set StateManager, stores the mapped name in the context.
void AccountSdk::SwitchLanguage(const std::string& languageStr) {
  std::string name = languageStr;
  if (name == "ChineseSimplified") name = "Chinese";
  if (name == "Chinese (Simplified)") name = "Chinese";
  if (name == "Arabic") name = "ArabicEgypt";
  // An unknown name falls back to the application's language for the UI only. "Klingon" on an
  // English device shows English, while the context is still given "Klingon".
  if (LocalizationManager::HasLanguage(name)) LocalizationManager::SetCurrentLanguage(name);
  else LocalizationManager::SetCurrentLanguage(Platform::ToString(Platform::Application::Language()));
  if (StateManager) core_->Context()->SetGameLang(name);
}

// Goes through the name so that the mapping applies here too: Arabic ends up as "ArabicEgypt".
void AccountSdk::SwitchLanguage(Platform::SystemLanguage language) { SwitchLanguage(Platform::ToString(language)); }

// Like the other window operations, this does nothing when there is no window to act on, and it
// returns the SDK so that calls can be chained.
AccountSdk& AccountSdk::ShowUiView() {
  if (auto w = Window()) w->Show();
  return *this;
}
AccountSdk& AccountSdk::HideUiView() {
  if (auto w = Window()) w->Hide();
  return *this;
}
AccountSdk& AccountSdk::ShowAccountData() {
  if (auto w = Window()) w->ClickDataBtn();
  return *this;
}
AccountSdk& AccountSdk::ShowCloudSaveInfo() {
  if (auto w = Window()) w->ClickInfoBtn();
  return *this;
}
AccountSdk& AccountSdk::ShowCloudInfo() { return ShowCloudSaveInfo(); }
AccountSdk& AccountSdk::SetCanvasSortingOrder(int order) {
  // Works on the canvas directly and not through Window(), so setting the order does not bring the
  // account window into being.
  if (auto canvas = AccountUi::GetCloudSaveCanvas()->GetComponent<Platform::UI::Canvas>()) canvas->SetSortingOrder(order);
  return *this;
}
AccountSdk& AccountSdk::HideUIRightBottom() {
  if (auto w = Window()) w->HideRightBottom();
  return *this;
}
AccountSdk& AccountSdk::ShowUIRightBottom() {
  if (auto w = Window()) w->ShowRightBottom();
  return *this;
}
void AccountSdk::ShowAccountInformationBtn() {
  if (auto w = Window()) w->SetAccountInformationBtnActive(true);
}
void AccountSdk::HideAccountInformationBtn() {
  if (auto w = Window()) w->SetAccountInformationBtnActive(false);
}
// The parent is read at each call, so a toast follows a parent that was changed after the
// bootstrap.
void AccountSdk::ShowMsg(const std::string& msg) {
  CommonUiUtil::ShowMsg(AccountSdkController::ShowLoadingTransformParent(), msg, kToastSeconds);
}

// Signs in again with the credentials the channel sent. Success only raises the account-changed
// event; failure first signs the player out, tells the channel and shows a toast. Without a state
// manager the switch is ignored.
void AccountSdk::OnSwitchUser(const std::string& json) {
  auto manager = AccountStateManager::Instance();
  if (!manager) return;
  // Whichever agent raised it, the switch signs in as a 4399 account: that channel is the one
  // whose SDK offers switching.
  const auto signIn = Sdk::SignIn::Current();
  // The current sign-in is noted before the request starts, so that the answer can be matched
  // against it later.
  auto relogin = UserAuthExtensions::LoginByCredential(manager->Client().UserAuth(), UniversalSdkType::Game4399, json);
  // Only the sign-in mark is captured. The manager is looked up again when the answer arrives, as
  // it may have been replaced or removed by then.
  relogin.Subscribe([signIn](const LoginResult& result) {
    auto manager = AccountStateManager::Instance();
    if (!manager) return;
    // The player signed out or in meanwhile: the switch is over, whatever it answered.
    if (UserAuthExtensions::EndedWithItsSignIn(result, signIn)) return;
    if (!result->IsOk()) {
      // Read before the sign-out, while the session still tells which channel the player came
      // through.
      const auto loginBy = manager->State()->Session.LoginBy;
      manager->ExternalLogout();
      auto hub = manager->Core().AgentAdaptor().AgentHub();
      // The channel follows; its answer does not raise the logout event this sign-out goes without.
      if (auto agent = hub ? hub->GetAccountAgent(loginBy) : nullptr)
        Sdk::ChannelLogouts::AskLogout(hub, agent, Sdk::ChannelLogouts::Answer::KeepsSession);
      CommonUiUtil::ShowMsg(AccountSdkController::ShowLoadingTransformParent(), "切换账号失败", kToastSeconds);
    }
    // Raised for success and failure alike, after any sign-out, so listeners to a failed switch
    // find the player already signed out.
    manager->Events().OnAccountChanged(result);
  });
}

}  // namespace Korvane::Services::Accounts
