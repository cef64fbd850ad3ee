#include "accounts/ui/window/email_login_registe_view.h"

#include "accounts/sdk/password/account_sdk_controller.h"
#include "accounts/sdk/state/sdk_events.h"
#include "accounts/sdk/text/log_mask.h"
#include "accounts/sdk/text/regex_util.h"
#include "accounts/sdk/ui_hubs/cloud_save_ui_util.h"
#include "accounts/sdk/ui_hubs/event_system.h"
#include "accounts/ui/long_touch.h"
#include "accounts/ui/ui_util.h"
#include "accounts/ui/window/account_change_password_options.h"
#include "accounts/ui/window/account_dropdown.h"
#include "accounts/ui/window/view_support.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input_field.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace Korvane::Services::Accounts::Sdk::UI {

using namespace detail;
using Halvern::Config::UniversalSdkType;
using Platform::UI::Button;
using Platform::UI::InputField;
using Utils::CloudSaveUiUtil;
using Utils::EventSystem;

namespace {

using LoginHandler = SdkEvent<void(const AccountEventResult&)>::HandlerType;
using AccountHandler = decltype(CloudSaveUiUtil::SetRegisteViewAccountAction)::HandlerType;
using DiffHandler = decltype(CloudSaveUiUtil::PasswordDiffAction)::HandlerType;

bool BothKindsAccepted() {
  const auto& manager = Manager();
  return manager.AcceptLoginType(UniversalSdkType::Phone) && manager.AcceptLoginType(UniversalSdkType::Email);
}

}  // namespace

bool EmailLoginRegisteView::ShowPrivacyPolicy() { return detail::ShowPrivacyPolicy(); }

std::shared_ptr<Halvern::Config::PasswordAuthGrantType> EmailLoginRegisteView::passwordAuth() {
  return detail::PasswordAuth();
}

bool EmailLoginRegisteView::DisabledRegister() {
  auto grant = passwordAuth();
  return grant && grant->AllowRegister && grant->AllowRegister->Disabled;
}

void EmailLoginRegisteView::InitView() {
  auto& self = *Object();
  TitleText = RequireComponent<Platform::UI::Text>(self, "Title/Text");
  ExitBtn = RequireComponent<Button>(self, "Title/ExitBtn");
  PartnerLogo = RequireComponent<Platform::UI::Image>(self, "Title/vn_cp_icon");
  if (!Manager().State()->View.Closable) ExitBtn->Object()->SetActive(false);
  PartnerLogo->Object()->SetActive(PartnerLogoRequired());

  auto panes = Node(self, "EmailLoginRegisteContent");
  LoginView = Node(*panes, "LoginView");
  RegisteView = Node(*panes, "RegisteView");
  RegisteViewBtn = RequireComponent<Button>(*LoginView, "RegisteViewBtn");
  LoginEmailInputField = RequireComponent<InputField>(*LoginView, "LoginEmailInputField");
  LoginPasswordInputField = RequireComponent<InputField>(*LoginView, "LoginPasswordInputField");
  GotoChangePasswordBtn = RequireComponent<Button>(*LoginView, "GotoChangePasswordBtn");
  LoginPasswordSeeBtn = RequireComponent<Button>(*LoginView, "See");
  LoginPasswordNotSeeBtn = RequireComponent<Button>(*LoginView, "NotSee");
  LoginBtn = RequireComponent<Button>(*LoginView, "LoginBtn");
  LoginPrivacyPolicyToggle = RequireComponent<Platform::UI::Toggle>(*LoginView, "PrivacyTog");
  LoginShowPrivacyPolicyButton = RequireComponent<Button>(*LoginView, "PrivacyTog/Button");
  RegisteEmailInputField = RequireComponent<InputField>(*RegisteView, "RegisteEmailContent/RegisteEmailInputField");
  ExplainText = RequireComponent<Platform::UI::Text>(*RegisteView, "RegisteEmailContent/Explain");
  InfoBtn = Utils::UI::UiUtil::GetOrAddComponent<Utils::UI::LongTouch>(
      RequireChild(*RegisteView, "RegisteEmailContent/infoBtn"));
  RegistePasswordInputField =
      RequireComponent<InputField>(*RegisteView, "RegistePasswordContent/RegistePasswordInputField");
  RegistePasswordSeeBtn = RequireComponent<Button>(*RegisteView, "RegistePasswordContent/See");
  RegistePasswordNotSeeBtn = RequireComponent<Button>(*RegisteView, "RegistePasswordContent/NotSee");
  RegisteConfirmPasswordInputField = RequireComponent<InputField>(*RegisteView, "RegisteConfirmPasswordInputField");
  PasswordDiffGa = Node(*RegistePasswordInputField->Object(), "DiffImage");
  ConfirmPasswordDiffGa = Node(*RegisteConfirmPasswordInputField->Object(), "DiffImage");
  RegisteBtn = RequireComponent<Button>(*RegisteView, "RegisteBtn");
  RegistePrivacyPolicyToggle = RequireComponent<Platform::UI::Toggle>(*RegisteView, "PrivacyTog");
  RegisteShowPrivacyPolicyButton = RequireComponent<Button>(*RegisteView, "PrivacyTog/Button");

  accountDropdown = Utils::UI::UiUtil::GetOrAddComponent<AccountDropdown>(RequireChild(*LoginView, "AccountDropdown"));
  accountDropdown->TargetInputField = LoginEmailInputField;
  accountDropdown->OnValueChange = [this](const std::string& t) {
    if (Utils::RegexUtil::IsEmail(t)) LoginEmailInputField->SetText(t);
  };
  accountDropdown->FilterRules = [](const std::string& a) { return Utils::RegexUtil::IsEmail(a); };
  // Set up before its filter was: listed again with it.
  accountDropdown->ViewLoadAccounts();

  const bool consent = ShowPrivacyPolicy();
  LoginPrivacyPolicyToggle->Object()->SetActive(consent);
  RegistePrivacyPolicyToggle->Object()->SetActive(consent);
  GotoChangePasswordBtn->Object()->SetActive(PasswordEditableAlways());
  PasswordDiffGa->SetActive(false);
  ConfirmPasswordDiffGa->SetActive(false);
  ExplainText->Object()->SetActive(false);

  ExitBtn->OnClick().Add([this] { ClickExitBtn(); });
  RegisteViewBtn->OnClick().Add([this] { ClickRegisteViewBtn1(); });
  LoginBtn->OnClick().Add([this] { ClickLoginBtn(); });
  GotoChangePasswordBtn->OnClick().Add([this] { ClickGotoChangePasswordBtn(); });
  LoginPasswordSeeBtn->OnClick().Add([this] { ClickLoginPasswordSeeBtn(); });
  LoginPasswordNotSeeBtn->OnClick().Add([this] { ClickLoginPasswordNotSeeBtn(); });
  RegistePasswordSeeBtn->OnClick().Add([this] { ClickRegistePasswordSeeBtn(); });
  RegistePasswordNotSeeBtn->OnClick().Add([this] { ClickRegistePasswordNotSeeBtn(); });
  RegisteBtn->OnClick().Add([this] { ClickRegisteBtn(); });
  LoginShowPrivacyPolicyButton->OnClick().Add([] { Manager().Events().ShowPrivacyPolicy(); });
  RegisteShowPrivacyPolicyButton->OnClick().Add([] { Manager().Events().ShowPrivacyPolicy(); });
  WireConsent(LoginPrivacyPolicyToggle, *LoginView);
  WireConsent(RegistePrivacyPolicyToggle, *RegisteView);
  InfoBtn->onLongTouch = [this](bool held) { ExplainTextLongTouchAction(held); };
  SdkEvents::LoginResultAction.Add(LoginHandler::Of<&EmailLoginRegisteView::OnLoginResult>(this));
  CloudSaveUiUtil::SetRegisteViewAccountAction.Add(AccountHandler::Of<&EmailLoginRegisteView::SetRegisteViewAccount>(this));
  CloudSaveUiUtil::PasswordDiffAction.Add(DiffHandler::Of<&EmailLoginRegisteView::PasswordDiffAction>(this));
  subscribed_ = true;

  BindPlaceholder(*LoginEmailInputField, "cloudsave/email");
  BindPlaceholder(*LoginPasswordInputField, "cloudsave/password");
  BindTerm(*GotoChangePasswordBtn->Object(), "Text", "cloudsave/forget_password");
  BindTerm(*RegisteViewBtn->Object(), "Text", "cloudsave/registe");
  BindTerm(*LoginBtn->Object(), "Text", "cloudsave/login");
  BindPlaceholder(*RegisteEmailInputField, "cloudsave/email");
  BindPlaceholder(*RegistePasswordInputField, "cloudsave/password");
  BindPlaceholder(*RegisteConfirmPasswordInputField, "cloudsave/re_enter_password");
  BindTerm(*RegisteBtn->Object(), "Text", "cloudsave/registe");
  BaseUIView::InitView();
}

void EmailLoginRegisteView::SetTitle(bool login) {
  TitleText->SetText(login ? Term("cloudsave/login", "登录") : Term("cloudsave/registe", "注册"));
}

void EmailLoginRegisteView::ShowView(const Utils::UI::ViewArgs& objects) {
  BaseUIView::ShowView(objects);
  Redraw({LoginEmailInputField.get(), LoginPasswordInputField.get(), RegisteEmailInputField.get(),
          RegistePasswordInputField.get(), RegisteConfirmPasswordInputField.get()});
  auto& manager = Manager();
  if (manager.OnlyLoginByOAuth() && !manager.HasLoggedIn()) BaseUIView::HideView(objects);
  ClickLoginViewBtn2();
  accountDropdown->InvokeFirstValue();
  LoginPasswordInputField->SetText("");
  RegisteEmailInputField->SetText("");
  RegistePasswordInputField->SetText("");
  RegisteConfirmPasswordInputField->SetText("");
  // Only whether a sign-in is remembered: the credential itself stays with the account core.
  if (!manager.HasLoggedIn() && manager.Core().Cache().HasRememberedSignIn())
    Platform::Forget(AccountSdkController::DefaultLogin(), "The automatic sign-in");
  GotoChangePasswordBtn->Object()->SetActive(PasswordEditableAlways());
  LoginPrivacyPolicyToggle->SetIsOn(false);
  RegistePrivacyPolicyToggle->SetIsOn(false);
  bShake = false;
}

void EmailLoginRegisteView::HideView(const Utils::UI::ViewArgs& objects) {
  BaseUIView::HideView(objects);
  LoginPasswordInputField->SetText("");
  RegistePasswordInputField->SetText("");
  RegisteConfirmPasswordInputField->SetText("");
  ClickLoginPasswordSeeBtn();
  ClickRegistePasswordSeeBtn();
}

void EmailLoginRegisteView::ClickRegisteViewBtn1() {
  if (RegistrationRefused("EmailLoginRegisteView")) return;
  RegisteView->SetActive(true);
  LoginView->SetActive(false);
  if (!suggestRegisteAccount.empty()) {
    RegisteEmailInputField->SetText(suggestRegisteAccount);
    suggestRegisteAccount.clear();
  }
  SetTitle(false);
}

void EmailLoginRegisteView::ClickLoginViewBtn2() {
  RegisteView->SetActive(false);
  LoginView->SetActive(true);
  SetTitle(true);
}

void EmailLoginRegisteView::SetAccount(const std::string& account) { LoginEmailInputField->SetText(account); }

void EmailLoginRegisteView::AddUsedAccounts(const std::string& account) { accountDropdown->AddAccounts(account); }

void EmailLoginRegisteView::SetRegisteViewAccount(const std::string& account) { suggestRegisteAccount = account; }

void EmailLoginRegisteView::PasswordDiffAction() {
  FlashMarkers(*this, Active(), {PasswordDiffGa, ConfirmPasswordDiffGa});
}

void EmailLoginRegisteView::OnLoginResult(const AccountEventResult& result) {
  if (result->IsOk()) HideView({});
}

void EmailLoginRegisteView::ExplainTextLongTouchAction(bool isLongTouch) {
  if (isLongTouch) ExplainText->SetText(Term("cloudsave/email_registe_tips1", "账号仅支持邮箱输入，且确保为有效正确的邮箱"));
  ExplainText->Object()->SetActive(isLongTouch);
}

void EmailLoginRegisteView::ClickLoginBtn() {
  if (ShowPrivacyPolicy() && !LoginPrivacyPolicyToggle->IsOn()) {
    Shake(*this, bShake, *LoginView->Parent(), *LoginView, LoginPrivacyPolicyToggle);
    return;
  }
  SignIn();
}

Platform::FireAndForget EmailLoginRegisteView::SignIn() {
  std::weak_ptr<Platform::Component> alive = weak_from_this();
  // A pasted address often brings a line feed or blanks along: they are no part of it.
  const std::string account = TrimField(*LoginEmailInputField);
  auto answer = co_await AccountSdkController::EmailOrPhoneLogin(account, LoginPasswordInputField->GetText());
  if (!Alive(alive)) co_return;
  LogInfo("Login result is " + Describe(answer));
}

void EmailLoginRegisteView::ClickRegisteBtn() {
  if (RegistrationRefused("EmailLoginRegisteView")) return;
  if (ShowPrivacyPolicy() && !RegistePrivacyPolicyToggle->IsOn()) {
    Shake(*this, bShake, *RegisteView->Parent(), *RegisteView, RegistePrivacyPolicyToggle);
    return;
  }
  Register();
}

Platform::FireAndForget EmailLoginRegisteView::Register() {
  std::weak_ptr<Platform::Component> alive = weak_from_this();
  const std::string email = TrimField(*RegisteEmailInputField);
  auto answer = co_await AccountSdkController::EmailRegiste(email, "", RegistePasswordInputField->GetText(),
                                                           RegisteConfirmPasswordInputField->GetText());
  if (!Alive(alive)) co_return;
  if (answer.first) {
    OnRegistSuccessHandle();
    LoginEmailInputField->SetText(RegisteEmailInputField->GetText());
  }
  // The answer names the address the link went to.
  LogInfo("ClickRegisteBtn result is " + Describe({answer.first, Utils::LogMask::In(answer.second, email)}));
}

void EmailLoginRegisteView::LeaveRegisterPane() {
  if (!BothKindsAccepted()) {
    ClickLoginViewBtn2();
    return;
  }
  HideView({});
  EventSystem::Broadcast(NewUIEventEnum::OpenLoginView, std::string());
}

void EmailLoginRegisteView::OnRegistSuccessHandle() { LeaveRegisterPane(); }

void EmailLoginRegisteView::ClickExitBtn() {
  if (LoginView->ActiveInHierarchy()) {
    EventSystem::Broadcast(NewUIEventEnum::CloseCloudSaveView);
    return;
  }
  LeaveRegisterPane();
}

void EmailLoginRegisteView::ClickGotoChangePasswordBtn() {
  HideView({});
  EventSystem::Broadcast(NewUIEventEnum::OpenChangeAccountPasswordView,
                         AccountChangePasswordOptions{.Account = LoginEmailInputField->GetText(),
                                                      .AccountType = UniversalSdkType::Email});
}

void EmailLoginRegisteView::ClickLoginPasswordSeeBtn() {
  SetPasswordsVisible(false, {LoginPasswordInputField.get()}, LoginPasswordSeeBtn.get(), LoginPasswordNotSeeBtn.get());
}

void EmailLoginRegisteView::ClickLoginPasswordNotSeeBtn() {
  SetPasswordsVisible(true, {LoginPasswordInputField.get()}, LoginPasswordSeeBtn.get(), LoginPasswordNotSeeBtn.get());
}

void EmailLoginRegisteView::ClickRegistePasswordSeeBtn() {
  SetPasswordsVisible(false, {RegistePasswordInputField.get(), RegisteConfirmPasswordInputField.get()},
                      RegistePasswordSeeBtn.get(), RegistePasswordNotSeeBtn.get());
}

void EmailLoginRegisteView::ClickRegistePasswordNotSeeBtn() {
  SetPasswordsVisible(true, {RegistePasswordInputField.get(), RegisteConfirmPasswordInputField.get()},
                      RegistePasswordSeeBtn.get(), RegistePasswordNotSeeBtn.get());
}

void EmailLoginRegisteView::Teardown() {
  if (subscribed_) {
    SdkEvents::LoginResultAction.Remove(LoginHandler::Of<&EmailLoginRegisteView::OnLoginResult>(this));
    CloudSaveUiUtil::SetRegisteViewAccountAction.Remove(
        AccountHandler::Of<&EmailLoginRegisteView::SetRegisteViewAccount>(this));
    CloudSaveUiUtil::PasswordDiffAction.Remove(DiffHandler::Of<&EmailLoginRegisteView::PasswordDiffAction>(this));
    subscribed_ = false;
  }
  if (accountDropdown) accountDropdown->Teardown();
}

void EmailLoginRegisteView::OnDestroy() {
  Teardown();
  BaseUIView::OnDestroy();
}

}  // namespace Korvane::Services::Accounts::Sdk::UI
