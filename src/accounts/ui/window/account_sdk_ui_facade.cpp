#include "accounts/ui/window/account_sdk_ui_facade.h"

#include <utility>

#include "accounts/sdk/password/account_sdk_controller.h"
#include "accounts/sdk/state/sdk_events.h"
#include "accounts/sdk/text/localization.h"
#include "accounts/sdk/ui_hubs/account_ui.h"
#include "accounts/sdk/ui_hubs/cloud_save_ui_util.h"
#include "accounts/sdk/ui_hubs/event_system.h"
#include "accounts/ui/account_ui_widgets.h"
#include "accounts/ui/built_ins.h"
#include "accounts/ui/ui_util.h"
#include "accounts/ui/window/account_change_password_view.h"
#include "accounts/ui/window/account_information_view.h"
#include "accounts/ui/window/account_login_view.h"
#include "accounts/ui/window/change_email_view.h"
#include "accounts/ui/window/common_phone_verify_view.h"
#include "accounts/ui/window/email_login_registe_view.h"
#include "accounts/ui/window/phone_registe_view.h"
#include "accounts/ui/window/view_support.h"
#include "platform/base/errors.h"
#include "platform/base/log.h"
#include "platform/base/process_state.h"
#include "platform/base/text.h"
#include "platform/engine/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/input_field.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace Korvane::Services::Accounts::Sdk {

using namespace UI::detail;
using Halvern::Config::UniversalSdkType;
using Utils::CloudSaveUiUtil;
using Utils::CommonUiUtil;
using Utils::EventSystem;
using Utils::UI::BaseUIView;
using E = UI::NewUIEventEnum;

bool AccountSdkUIFacade::_isAutoShowInfoBtn = true;
std::shared_ptr<const Platform::UI::Template> AccountSdkUIFacade::CustomLoginWindowPrefab;

namespace {

const bool registered = Platform::ProcessState::Register(
    "accounts.account_window",
    [] {
      AccountSdkUIFacade::_isAutoShowInfoBtn = true;
      AccountSdkUIFacade::CustomLoginWindowPrefab = nullptr;
      UI::AccountInformationView::FixDataString.Clear();
    },
    Platform::ProcessState::kFeatures);

using W = AccountSdkUIFacade;
template <typename... T>
using Callback = EventSystem::Callback<T...>;
using ActionHandler = decltype(CommonUiUtil::FocusCheckAction)::HandlerType;
using AccountHandler = decltype(CloudSaveUiUtil::AddAccountViewAction)::HandlerType;
using VoidHandler = decltype(CloudSaveUiUtil::OpenLoginViewAction)::HandlerType;
using LogoutHandler = SdkEvent<void(bool)>::HandlerType;
using LoginHandler = SdkEvent<void(const AccountEventResult&)>::HandlerType;

void HideCloudSaveHandler() { AccountSdkUIFacade::HideCloudSave(); }

// A listener taken off; the event may have gone with the process state already.
template <typename... T>
void Drop(E event, const Callback<T...>& callback) {
  if (EventSystem::HasListeners(event)) EventSystem::RemoveListener(event, callback);
}

template <typename V>
std::shared_ptr<V> Attach(Platform::SceneObject& window, const char* name) {
  return Utils::UI::UiUtil::GetOrAddComponent<V>(RequireChild(window, name));
}

// The account SDK's account UI: the widgets, and this window for its window operations.
class AccountWindowUi : public UI::AccountUiWidgets {
 public:
  void Show() override { W::GetAccountSdkUIFacade()->ShowView({}); }
  void Hide() override { W::GetAccountSdkUIFacade()->HideView({}); }
  void ClickDataBtn() override { W::GetAccountSdkUIFacade()->ClickDataBtn(); }
  void ClickInfoBtn() override { W::GetAccountSdkUIFacade()->ClickInfoBtn(); }
  void HideRightBottom() override { W::GetAccountSdkUIFacade()->HideRightBottom(); }
  void ShowRightBottom() override { W::GetAccountSdkUIFacade()->ShowRightBottom(); }
  void SetAccountInformationBtnActive(bool active) override {
    W::GetAccountSdkUIFacade()->AccountInformationBtn->Object()->SetActive(active);
  }
  void ShowPasswordLoginUI() override { W::GetAccountSdkUIFacade()->ShowPasswordLoginUI(); }
  void ShowCommonPhoneVerifyView(const Utils::UiAction& callback) override {
    W::GetAccountSdkUIFacade()->ShowCommonPhoneVerifyView(callback);
  }
  bool HasWindow() const override { return true; }
};

}  // namespace

std::shared_ptr<Platform::SceneObject> AccountSdkUIFacade::GetCloudSaveCanvas() {
  return Utils::AccountUi::GetCloudSaveCanvas();
}

std::shared_ptr<AccountSdkUIFacade> AccountSdkUIFacade::GetAccountSdkUIFacade() {
  (void)registered;
  if (auto found = Platform::Engine::FindObjectOfType<AccountSdkUIFacade>(); found && found->IsAlive()) return found;
  EnsureWindowTemplates();
  auto canvas = GetCloudSaveCanvas();
  std::shared_ptr<Platform::SceneObject> window;
  if (CustomLoginWindowPrefab) window = Platform::UI::Instantiate(CustomLoginWindowPrefab, canvas.get());
  else window = UI::detail::InstantiateTemplate(kLoginWindowPath, canvas.get());
  try {
    return window->AddComponent<AccountSdkUIFacade>();
  } catch (...) {
    // A window that could not set itself up is not left for the next request to find.
    Platform::Engine::DestroyImmediate(window.get());
    throw;
  }
}

void AccountSdkUIFacade::HideCloudSave() {
  if (auto* login = GetAccountSdkUIFacade()->GetLoginView()) login->HideView({});
}

void AccountSdkUIFacade::SetAutoShowRightBottom(bool isAutoShow) { _isAutoShowInfoBtn = isAutoShow; }

bool AccountSdkUIFacade::CloudInfoAllowed() const {
  const auto& rules = Distro().AdditionalRules;
  return !rules || rules->ShowCloudInfoButton;
}

void AccountSdkUIFacade::InitView() {
  auto& self = *Object();
  Manager();  // the window needs the account state
  CloudSaveInfoBtn = RequireComponent<Platform::UI::Button>(self, "CloudSaveInfoBtn");
  AccountInformationBtn = RequireComponent<Platform::UI::Button>(self, "AccountInformationBtn");

  _accountLoginView = Attach<UI::AccountLoginView>(self, "AccountLoginView");
  _phoneRegisteView = Attach<UI::PhoneRegisteView>(self, "PhoneRegisteView");
  _emailLoginRegisteView = Attach<UI::EmailLoginRegisteView>(self, "EmailLoginRegisteView");
  _changeEmailView = Attach<UI::ChangeEmailView>(self, "ChangeEmailView");
  _accountInformationView = Attach<UI::AccountInformationView>(self, "AccountInformationView");
  _accountChangePasswordView = Attach<UI::AccountChangePasswordView>(self, "AccountChangePasswordView");
  _commonPhoneVerifyView = Attach<UI::CommonPhoneVerifyView>(self, "CommonPhoneVerifyView");
  _cloudSaveInfoView = Attach<UI::CloudSaveInfoView>(self, "CloudSaveInfoView");
  // One verification view serves the window and the account information.
  _accountInformationView->SetPhoneVerifyView(_commonPhoneVerifyView);

  _canvasGroup = self.GetComponent<Platform::UI::CanvasGroup>();
  if (!_canvasGroup) throw Platform::NullReferenceException("'" + self.Path() + "' has no CanvasGroup.");
  CloudSaveInfoBtn->OnClick().Add([this] { ClickInfoBtn(); });
  AccountInformationBtn->OnClick().Add([this] { ClickDataBtn(); });

  EventSystem::AddListener(E::CloseCloudSaveView, Callback<>::Of<&HideCloudSaveHandler>());
  EventSystem::AddListener(E::OpenPhoneRegisteView, Callback<>::Of<&W::OpenPhoneRegisteView>(this));
  EventSystem::AddListener(E::OpenEmailRegisteView, Callback<>::Of<&W::OpenEmailRegisteView>(this));
  EventSystem::AddListener(E::OpenChangeAccountPasswordView,
                           Callback<UI::AccountChangePasswordOptions>::Of<&W::OpenChangePasswordView>(this));
  EventSystem::AddListener(E::OpenLoginView, Callback<std::string>::Of<&W::OpenLoginView>(this));
  EventSystem::AddListener(E::CloseLoginView, Callback<>::Of<&W::CloseAccountLoginView>(this));
  EventSystem::AddListener(E::OpenChangeEmailView, Callback<>::Of<&W::OpenChangeEmailView>(this));
  EventSystem::AddListener(E::AddUseAccount, Callback<std::string>::Of<&W::AddUsedAccount>(this));

  for (const auto& field : self.GetComponentsInChildren<Platform::UI::InputField>(true))
    if (auto* text = field->TextComponent()) text->SetHorizontalOverflow(Platform::UI::HorizontalWrapMode::Wrap);

  SdkEvents::LogoutAction.Add(LogoutHandler::Of<&W::LogOut>(this));
  CommonUiUtil::FocusCheckAction.Add(ActionHandler::Of<&W::FoucusAction>(this));
  CloudSaveUiUtil::AddAccountViewAction.Add(AccountHandler::Of<&W::AddUsedAccount>(this));
  CloudSaveUiUtil::OpenBindPhoneViewAction.Add(ActionHandler::Of<&W::OpenBindPhoneViewAction>(this));
  CloudSaveUiUtil::OpenLoginViewAction.Add(VoidHandler::Of<&W::OpenLoginViewAction>(this));
  SdkEvents::LoginResultAction.Add(LoginHandler::Of<&W::OnLoginResult>(this));
  listening_ = true;

  CloudSaveInfoBtn->Object()->SetActive(CloudInfoAllowed());
  AccountInformationBtn->Object()->SetActive(_isAutoShowInfoBtn);

  for (BaseUIView* view : std::initializer_list<BaseUIView*>{
           _accountLoginView.get(), _phoneRegisteView.get(), _changeEmailView.get(), _emailLoginRegisteView.get(),
           _accountInformationView.get(), _accountChangePasswordView.get(), _commonPhoneVerifyView.get(),
           _cloudSaveInfoView.get()})
    view->HideView({});
  BaseUIView::InitView();
}

void AccountSdkUIFacade::ShowView(const Utils::UI::ViewArgs&) {
  // Shown again after a switch, the window shows nothing of the sign-in before.
  CloseEndedViews();
  _canvasGroup->SetAlpha(1);
  _canvasGroup->SetInteractable(true);
  _canvasGroup->SetBlocksRaycasts(true);
  SetActive(true);
}

void AccountSdkUIFacade::HideView(const Utils::UI::ViewArgs&) {
  _canvasGroup->SetAlpha(0);
  _canvasGroup->SetInteractable(false);
  _canvasGroup->SetBlocksRaycasts(false);
  SetActive(false);
}

BaseUIView* AccountSdkUIFacade::GetLoginView() const {
  if (Manager().State()->View.LoginPlaneType == LoginPlaneType::PhoneOrEmail) return _accountLoginView.get();
  return _emailLoginRegisteView.get();
}

BaseUIView* AccountSdkUIFacade::GetRegisteView() const {
  if (Manager().State()->View.RegisterPlaneType == RegisterPlaneType::Phone) return _phoneRegisteView.get();
  return _emailLoginRegisteView.get();
}

void AccountSdkUIFacade::ShowPasswordLoginUI() {
  auto& manager = Manager();
  const bool signedIn = manager.HasLoggedIn();
  const bool oauthOnly = manager.OnlyLoginByOAuth();
  LogInfo(std::string("InitChildView ") + (signedIn ? "True" : "False"));
  if (oauthOnly && !signedIn) {
    CloudSaveInfoBtn->Object()->SetActive(false);
    AccountInformationBtn->Object()->SetActive(false);
  }
  BaseUIView* login = GetLoginView();
  if (signedIn || oauthOnly) login->HideView({});
  else login->ShowView({});
  BaseUIView* other = login == _accountLoginView.get() ? static_cast<BaseUIView*>(_emailLoginRegisteView.get())
                                                        : static_cast<BaseUIView*>(_accountLoginView.get());
  other->HideView({});
  if (manager.State()->User.Banned)
    CommonUiUtil::ShowMsg(AccountSdkController::ShowLoadingTransformParent(),
                          Localize::Localization::Instance().GetErrorCodeLocalization(LegacyErrCode::Account_forbidden, ""),
                          2);
}

void AccountSdkUIFacade::ShowCommonPhoneVerifyView(Utils::UiAction callback) {
  auto& verify = *_commonPhoneVerifyView;
  auto& manager = Manager();
  std::weak_ptr<Platform::Component> self = weak_from_this();
  // However the mode ends (bound, closed, Back, another opener taking the view over), the
  // mask and the button come back and each waiting callback runs once.
  const uint64_t opening = verify.BeginOpening(this, [this, self] {
    if (!Alive(self)) return;
    EndBindPhone();
    RunBindPhoneWaiting();
  });
  verify.SetTitleGa(verify.BindPhoneImageGa).SetTitleText(Term("cloudsave/bind_phone", "绑定手机号"));
  const std::string email = manager.State()->User.Email.value_or("");
  if (email.empty()) {
    verify.HideGuideText();
  } else {
    verify.SetGuideText(Platform::Text::FormatIndexed(
        Term("cloudsave/phone_bind_account",
             "手机号绑定后，可以用手机号登录账号，您现在的账号是：<color=#ffc952>{0}</color>"),
        {email}));
  }
  if (callback) {
    bindPhoneWaiting_ = [earlier = std::move(bindPhoneWaiting_), callback] {
      if (earlier) earlier();
      callback();
    };
  }
  // The close hides the view, which ends the mode.
  verify.SetDirectClose(nullptr);
  verify.PasswordInputField->Object()->SetActive(true);
  if (manager.State()->Session.LoginBy != UniversalSdkType::Email) {
    verify.PasswordInputField->SetText("");
    verify.PasswordInputField->Object()->SetActive(false);
  }
  verify.MaskGo->SetActive(true);
  AccountInformationBtn->SetInteractable(false);
  verify.SubscribeResult([this, self, opening](bool result, const std::string& phone, const std::string& password,
                                               const std::string& code) {
    if (result && Alive(self)) BindPhone(opening, phone, password, code);
  });
  verify.ShowView({});
}

Platform::FireAndForget AccountSdkUIFacade::BindPhone(uint64_t opening, std::string phone, std::string password,
                                                      std::string code) {
  std::weak_ptr<Platform::Component> self = weak_from_this();
  const SignIn signIn = SignIn::Current();
  auto answer = co_await AccountSdkController::AccountBindPhone(phone, password, code);
  if (!Alive(self)) co_return;
  Platform::Log::Info("BindPhone result " + Describe(answer));
  // The opening of an ended sign-in was closed then, and its callers heard.
  if (!answer.first || !signIn.Holds("the phone binding")) co_return;
  // Ended meanwhile (closed, or taken over by another opener, also by a callback): its callers
  // heard then, and the view is no longer this mode's to hide.
  if (_commonPhoneVerifyView->IsOpen(opening)) {
    RunBindPhoneWaiting();
    EndBindPhone();
  }
  EventSystem::Broadcast(E::AddUseAccount, phone);
  if (_commonPhoneVerifyView->IsOpen(opening)) _commonPhoneVerifyView->HideView({});
}

void AccountSdkUIFacade::EndBindPhone() {
  AccountInformationBtn->SetInteractable(true);
  _commonPhoneVerifyView->MaskGo->SetActive(false);
}

void AccountSdkUIFacade::RunBindPhoneWaiting() {
  // Taken first: each waiting callback runs once, also when it opens the mode again.
  if (auto waiting = std::exchange(bindPhoneWaiting_, nullptr)) waiting();
}

void AccountSdkUIFacade::ClickInfoBtn() {
  _accountInformationView->HideView({});
  _cloudSaveInfoView->ShowView({});
}

void AccountSdkUIFacade::ClickDataBtn() {
  _cloudSaveInfoView->HideView({});
  _accountInformationView->ShowView({});
}

void AccountSdkUIFacade::ShowRightBottom() {
  CloudSaveInfoBtn->Object()->SetActive(CloudInfoAllowed());
  AccountInformationBtn->Object()->SetActive(true);
}

void AccountSdkUIFacade::HideRightBottom() {
  CloudSaveInfoBtn->Object()->SetActive(false);
  AccountInformationBtn->Object()->SetActive(false);
}

void AccountSdkUIFacade::SetAccount(const std::string& account) {
  if (auto* login = dynamic_cast<UI::AccountLoginView*>(GetLoginView())) login->SetAccount(account);
  else if (auto* email = dynamic_cast<UI::EmailLoginRegisteView*>(GetLoginView())) email->SetAccount(account);
}

void AccountSdkUIFacade::AddUsedAccount(const std::string& account) {
  if (auto* login = dynamic_cast<UI::AccountLoginView*>(GetLoginView())) login->AddUsedAccounts(account);
  else if (auto* email = dynamic_cast<UI::EmailLoginRegisteView*>(GetLoginView())) email->AddUsedAccounts(account);
}

bool AccountSdkUIFacade::GetAccountisActiveAndEnabled(bool isIgnorerightbottombtn) const {
  // Without the flag the answer is only the button's; nothing here asks that way.
  if (!isIgnorerightbottombtn) return AccountInformationBtn->Object()->ActiveSelf();
  for (const BaseUIView* view : std::initializer_list<const BaseUIView*>{
           _commonPhoneVerifyView.get(), _accountLoginView.get(), _phoneRegisteView.get(),
           _emailLoginRegisteView.get(), _changeEmailView.get(), _accountInformationView.get(),
           _accountChangePasswordView.get(), _cloudSaveInfoView.get()})
    if (view && view->IsAlive() && view->IsActiveAndEnabled()) return true;
  return false;
}

// ---- what the window listens to ----

void AccountSdkUIFacade::OpenPhoneRegisteView() { _phoneRegisteView->ShowView({}); }

void AccountSdkUIFacade::OpenEmailRegisteView() {
  _emailLoginRegisteView->ShowView({});
  _emailLoginRegisteView->ClickRegisteViewBtn1();
}

void AccountSdkUIFacade::OpenChangePasswordView(const UI::AccountChangePasswordOptions& options) {
  _accountChangePasswordView->ShowView({std::any(options)});
}

void AccountSdkUIFacade::OpenLoginView(const std::string& account) {
  GetLoginView()->ShowView({});
  if (!account.empty()) SetAccount(account);
}

void AccountSdkUIFacade::CloseAccountLoginView() { GetLoginView()->HideView({}); }

void AccountSdkUIFacade::OpenChangeEmailView() { _changeEmailView->ShowView({}); }

void AccountSdkUIFacade::FoucusAction(const Utils::UiAction& action) { FocusActionList.push_back(action); }

void AccountSdkUIFacade::OpenBindPhoneViewAction(const Utils::UiAction& action) {
  _accountInformationView->ClickBindPhoneBtn();
  _accountInformationView->SetHideBindPhoneCallback(action);
}

void AccountSdkUIFacade::OpenLoginViewAction() { GetLoginView()->ShowView({}); }

void AccountSdkUIFacade::LogOut(bool logoutSuccess) {
  CloseEndedViews();
  if (!logoutSuccess) return;
  _phoneRegisteView->HideView({});
  if (Manager().OnlyLoginByOAuth()) HideView({});
}

void AccountSdkUIFacade::OnLoginResult(const AccountEventResult& eventResult) {
  LogInfo(std::string("OnLoginResult ") + (eventResult->IsOk() ? "True" : "False"));
  CloseEndedViews();
}

void AccountSdkUIFacade::CloseEndedViews() {
  // Each on its own: closing one may run a caller's callback that changes the others.
  if (_accountInformationView) _accountInformationView->CloseIfSignInEnded();
  if (_changeEmailView) _changeEmailView->CloseIfSignInEnded();
  if (_accountChangePasswordView) _accountChangePasswordView->CloseIfSignInEnded();
  if (_commonPhoneVerifyView) _commonPhoneVerifyView->CloseIfSignInEnded();
}

void AccountSdkUIFacade::OnUpdate() {
  // A sign-out may come without an event (a channel's, a refused renewal's).
  if (AccountStateManager::Instance()) CloseEndedViews();
}

void AccountSdkUIFacade::OnFocus(bool hasFocus) {
  if (!hasFocus) return;
  // Taken out first: an action that fails is logged and the others still run, each once.
  auto actions = std::move(FocusActionList);
  FocusActionList.clear();
  for (const auto& action : actions) {
    if (!action) continue;
    try {
      action();
    } catch (...) {
      Platform::Log::Exception(std::current_exception(), "A focus action of the account window");
    }
  }
}

void AccountSdkUIFacade::OnDestroy() {
  if (listening_) {
    Drop(E::CloseCloudSaveView, Callback<>::Of<&HideCloudSaveHandler>());
    Drop(E::OpenPhoneRegisteView, Callback<>::Of<&W::OpenPhoneRegisteView>(this));
    Drop(E::OpenEmailRegisteView, Callback<>::Of<&W::OpenEmailRegisteView>(this));
    Drop(E::OpenChangeAccountPasswordView,
                                Callback<UI::AccountChangePasswordOptions>::Of<&W::OpenChangePasswordView>(this));
    Drop(E::OpenLoginView, Callback<std::string>::Of<&W::OpenLoginView>(this));
    Drop(E::CloseLoginView, Callback<>::Of<&W::CloseAccountLoginView>(this));
    Drop(E::OpenChangeEmailView, Callback<>::Of<&W::OpenChangeEmailView>(this));
    Drop(E::AddUseAccount, Callback<std::string>::Of<&W::AddUsedAccount>(this));
    SdkEvents::LogoutAction.Remove(LogoutHandler::Of<&W::LogOut>(this));
    CommonUiUtil::FocusCheckAction.Remove(ActionHandler::Of<&W::FoucusAction>(this));
    CloudSaveUiUtil::AddAccountViewAction.Remove(AccountHandler::Of<&W::AddUsedAccount>(this));
    CloudSaveUiUtil::OpenBindPhoneViewAction.Remove(ActionHandler::Of<&W::OpenBindPhoneViewAction>(this));
    CloudSaveUiUtil::OpenLoginViewAction.Remove(VoidHandler::Of<&W::OpenLoginViewAction>(this));
    SdkEvents::LoginResultAction.Remove(LoginHandler::Of<&W::OnLoginResult>(this));
    listening_ = false;
  }
  // The views' own teardowns run with their objects; these release what an inactive view holds.
  if (_commonPhoneVerifyView) _commonPhoneVerifyView->Teardown();
  if (_accountLoginView) _accountLoginView->Teardown();
  if (_phoneRegisteView) _phoneRegisteView->Teardown();
  if (_emailLoginRegisteView) _emailLoginRegisteView->Teardown();
  if (_accountChangePasswordView) _accountChangePasswordView->Teardown();
  if (_cloudSaveInfoView) _cloudSaveInfoView->Teardown();
  BaseUIView::OnDestroy();
}

namespace UI {

void InstallAccountUi() {
  detail::EnsureBuiltIns();
  EnsureWindowTemplates();
  Utils::AccountUi::Install([](const Utils::AccountUi::Parent&) { return std::make_shared<AccountWindowUi>(); });
}

}  // namespace UI

}  // namespace Korvane::Services::Accounts::Sdk
