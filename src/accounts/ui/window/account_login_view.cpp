#include "accounts/ui/window/account_login_view.h"

#include "accounts/sdk/password/account_sdk_controller.h"
#include "accounts/sdk/text/regex_util.h"
#include "accounts/sdk/ui_hubs/event_system.h"
#include "accounts/ui/phone_code_selector_component.h"
#include "accounts/ui/ui_util.h"
#include "accounts/ui/window/account_change_password_options.h"
#include "accounts/ui/window/account_dropdown.h"
#include "accounts/ui/window/view_support.h"
#include "platform/ui/input_field.h"
#include "platform/ui/selectable.h"
#include "platform/ui/transform.h"

namespace Korvane::Services::Accounts::Sdk::UI {

using namespace detail;
using Halvern::Config::UniversalSdkType;
using Platform::UI::Button;
using Platform::UI::InputField;
using Platform::UI::RectTransform;
using Utils::EventSystem;
using Utils::RegexUtil;

namespace {

void MoveX(Platform::SceneObject& object, float dx) {
  auto rect = object.GetComponent<RectTransform>();
  if (!rect) return;
  auto at = rect->AnchoredPosition();
  rect->SetAnchoredPosition({at.x + dx, at.y});
}

}  // namespace

void AccountLoginView::InitView() {
  auto& self = *Object();
  content = Node(self, "AccountLoginContent");
  AccountContent = Node(*content, "AccountContent");
  EmailContent = Node(*content, "EmailContent");
  PasswordContent = Node(*content, "PasswordContent");
  LoginWayContent = Node(*content, "LoginWayContent");
  PhoneAccountInputField = RequireComponent<InputField>(*AccountContent, "AccountInputField");
  EmailInputField = RequireComponent<InputField>(*EmailContent, "AccountInputField");
  PasswordInputField = RequireComponent<InputField>(*PasswordContent, "PasswordInputField");
  PasswordSeeBtn = RequireComponent<Button>(*PasswordContent, "PasswordSeeBtn");
  PasswordNotSeeBtn = RequireComponent<Button>(*PasswordContent, "PasswordNotSeeBtn");
  SelectPhone = RequireComponent<Button>(*LoginWayContent, "SelectPhone");
  SelectEmail = RequireComponent<Button>(*LoginWayContent, "SelectEmail");
  LoginBtn = RequireComponent<Button>(*content, "LoginBtn");
  PrivacyPolicyToggle = RequireComponent<Platform::UI::Toggle>(*content, "PrivacyTog");
  ShowPrivacyPolicyButton = RequireComponent<Button>(*content, "PrivacyTog/Button");
  GotoRegisteViewBtn = RequireComponent<Button>(self, "SundryContent/GotoPhoneRegisteViewBtn");
  GotoChangePasswordViewBtn = RequireComponent<Button>(self, "SundryContent/GotoChangePasswordViewBtn");
  ExitBtn = RequireComponent<Button>(self, "Title/ExitBtn");
  RequireChild(*content, kRedFrame);

  phoneAccountDropdown =
      Utils::UI::UiUtil::GetOrAddComponent<AccountDropdown>(RequireChild(*AccountContent, "AccountDropdown"));
  phoneAccountDropdown->OnSelectOption = [this](const std::string& t) { FillPhone(t); };
  phoneAccountDropdown->OnValueChange = [this](const std::string& t) { FillPhone(t); };
  phoneAccountDropdown->TargetInputField = PhoneAccountInputField;
  phoneAccountDropdown->FilterRules = [](const std::string& a) {
    return RegexUtil::IsNationalPhoneNumber(a) || RegexUtil::IsChinaPhoneNumber(a) ||
           RegexUtil::IsValidNationalPhoneNumber(a);
  };
  emailAccountDropdown =
      Utils::UI::UiUtil::GetOrAddComponent<AccountDropdown>(RequireChild(*EmailContent, "AccountDropdown"));
  emailAccountDropdown->OnSelectOption = [this](const std::string& t) { FillEmail(t); };
  emailAccountDropdown->OnValueChange = [this](const std::string& t) { FillEmail(t); };
  emailAccountDropdown->TargetInputField = EmailInputField;
  emailAccountDropdown->FilterRules = [](const std::string& a) { return RegexUtil::IsEmail(a); };
  // Set up before their filters were: listed again with them.
  phoneAccountDropdown->ViewLoadAccounts();
  emailAccountDropdown->ViewLoadAccounts();

  phoneCodeSelector =
      Utils::UI::UiUtil::GetOrAddComponent<PhoneCodeSelectorComponent>(RequireChild(*AccountContent, "PhoneCodeSelector"));
  phoneCodeSelector->UseDefaultInitliaze();
  if (!Manager().State()->View.Closable) ExitBtn->Object()->SetActive(false);

  SelectPhone->OnClick().Add([this] { OnSelectPhone(); });
  SelectEmail->OnClick().Add([this] { OnSelectEmail(); });
  LoginBtn->OnClick().Add([this] { ClickLoginBtn(); });
  GotoRegisteViewBtn->OnClick().Add([this] { ClickGotoRegisteViewBtn(); });
  GotoChangePasswordViewBtn->OnClick().Add([this] { ClickGotoChangePasswordViewBtn(); });
  ExitBtn->OnClick().Add([this] { ClickExitBtn(); });
  PasswordSeeBtn->OnClick().Add([this] { ClickPasswordSeeBtn(); });
  PasswordNotSeeBtn->OnClick().Add([this] { ClickPasswordNotSeeBtn(); });
  ShowPrivacyPolicyButton->OnClick().Add([] { Manager().Events().ShowPrivacyPolicy(); });
  WireConsent(PrivacyPolicyToggle, *content);

  BindTerm(*SelectPhone->Object(), "Text", "cloudsave/cell_number");
  BindTerm(*SelectEmail->Object(), "Text", "cloudsave/email");
  BindTerm(self, "Title/Text", "cloudsave/account_login");
  BindPlaceholder(*PhoneAccountInputField, "cloudsave/cell_number");
  BindPlaceholder(*EmailInputField, "cloudsave/email");
  BindPlaceholder(*PasswordInputField, "cloudsave/enter_password");
  BindTerm(*LoginBtn->Object(), "Text", "cloudsave/login");
  BindTerm(*GotoRegisteViewBtn->Object(), "Text", "cloudsave/registe");
  BindTerm(*GotoChangePasswordViewBtn->Object(), "Text", "cloudsave/forget_password");
  BindTerm(*phoneCodeSelector->Object(), kSearchPlaceholder, "common/enter_text");

  const auto& manager = Manager();
  if (manager.AcceptLoginType(UniversalSdkType::Phone) && manager.AcceptLoginType(UniversalSdkType::Email))
    HandleMoreThanOneLoginType();
  else
    HandleOnlyOneLoginType();
  BaseUIView::InitView();
}

void AccountLoginView::FillPhone(const std::string& text) {
  PhoneAccountInputField->SetText(text);
  if (!RegexUtil::IsValidNationalPhoneNumber(text)) return;
  auto [code, number] = RegexUtil::GetPhoneNumberAndPhoneCode(text);
  if (!code.empty()) phoneCodeSelector->SelectCountryByPhoneCode(code);
  PhoneAccountInputField->SetText(number);
}

void AccountLoginView::FillEmail(const std::string& text) {
  if (RegexUtil::IsEmail(text)) EmailInputField->SetText(text);
}

void AccountLoginView::HandleMoreThanOneLoginType() { LoginWayContent->SetActive(true); }

void AccountLoginView::HandleOnlyOneLoginType() {
  LoginWayContent->SetActive(false);
  if (auto rect = content->GetComponent<RectTransform>()) {
    rect->SetSizeDelta({600, 324});
    rect->SetAnchoredPosition({0, rect->AnchoredPosition().y});
  }
  MoveX(*AccountContent, 16);
  MoveX(*EmailContent, 16);
  MoveX(*PasswordContent, 16);
  MoveX(*LoginBtn->Object(), 20);
}

void AccountLoginView::SelectTab(bool phone) {
  IsPhoneSelect = phone;
  for (auto* tab : {SelectPhone.get(), SelectEmail.get()}) {
    const bool selected = (tab == SelectPhone.get()) == phone;
    RequireChild(*tab->Object(), "SelectImage").SetActive(selected);
    RequireChild(*tab->Object(), "UnSelectImage").SetActive(!selected);
    tab->SetInteractable(!selected);
  }
  AccountContent->SetActive(phone);
  EmailContent->SetActive(!phone);
  PasswordInputField->SetText("");
  auto& list = phone ? phoneAccountDropdown : emailAccountDropdown;
  list->Object()->SetActive(true);
  list->ViewLoadAccounts();
  GotoRegisteViewBtn->Object()->SetActive(
      Manager().AcceptRegisterType(phone ? UniversalSdkType::Phone : UniversalSdkType::Email));
}

void AccountLoginView::OnSelectPhone() { SelectTab(true); }
void AccountLoginView::OnSelectEmail() { SelectTab(false); }

void AccountLoginView::ShowView(const Utils::UI::ViewArgs& objects) {
  BaseUIView::ShowView(objects);
  Redraw({PhoneAccountInputField.get(), PasswordInputField.get()});

  auto& manager = Manager();
  const bool phone = manager.AcceptLoginType(UniversalSdkType::Phone);
  const bool email = manager.AcceptLoginType(UniversalSdkType::Email);
  SelectPhone->Object()->SetActive(false);
  SelectEmail->Object()->SetActive(false);
  if (phone) {
    SelectPhone->Object()->SetActive(true);
    OnSelectPhone();
    phoneCodeSelector->SetTipsLanguage(manager.Core().Context()->GameLang());
  }
  if (email) SelectEmail->Object()->SetActive(true);
  if (email && !phone) OnSelectEmail();

  const bool resettable = PasswordEditableAlways();
  GotoChangePasswordViewBtn->Object()->SetActive(resettable);
  LogInfo(std::string("set GotoChangePasswordViewBtn status: ") + (resettable ? "True" : "False"));
  PrivacyPolicyToggle->Object()->SetActive(ShowPrivacyPolicy());

  if (manager.OnlyLoginByOAuth() && !manager.HasLoggedIn()) BaseUIView::HideView(objects);

  if (PhoneAccountInputField->GetText().empty()) phoneAccountDropdown->InvokeFirstValue();
  if (EmailInputField->GetText().empty()) emailAccountDropdown->InvokeFirstValue();

  PrivacyPolicyToggle->SetIsOn(false);
  bShake = false;

  // Only whether a sign-in is remembered: the credential itself stays with the account core.
  if (!manager.HasLoggedIn() && manager.Core().Cache().HasRememberedSignIn())
    Platform::Forget(AccountSdkController::DefaultLogin(), "The automatic sign-in");
}

void AccountLoginView::HideView(const Utils::UI::ViewArgs& objects) {
  BaseUIView::HideView(objects);
  PasswordInputField->SetText("");
  ClickPasswordSeeBtn();
  phoneCodeSelector->CloseSecondLevelView();
}

void AccountLoginView::SetAccount(const std::string& account) {
  if (RegexUtil::IsNationalPhoneNumber(account)) PhoneAccountInputField->SetText(account);
  if (RegexUtil::IsEmail(account)) EmailInputField->SetText(account);
}

void AccountLoginView::AddUsedAccounts(const std::string& account) { phoneAccountDropdown->AddAccounts(account); }

std::string AccountLoginView::NormalizeAccount() const {
  return IsPhoneSelect ? FullNumber(*phoneCodeSelector, PhoneAccountInputField->GetText()) : EmailInputField->GetText();
}

void AccountLoginView::ClickLoginBtn() {
  if (ShowPrivacyPolicy() && !PrivacyPolicyToggle->IsOn()) {
    Shake(*this, bShake, *content, *content, PrivacyPolicyToggle);
    return;
  }
  SignIn();
}

Platform::FireAndForget AccountLoginView::SignIn() {
  std::weak_ptr<Platform::Component> alive = weak_from_this();
  TrimField(*PhoneAccountInputField);
  TrimField(*EmailInputField);
  TrimField(*PasswordInputField);
  auto answer = co_await AccountSdkController::EmailOrPhoneLogin(NormalizeAccount(), PasswordInputField->GetText());
  if (!Alive(alive)) co_return;
  if (answer.first) HideView({});
  LogInfo("Login result is " + Describe(answer));
}

void AccountLoginView::ClickGotoRegisteViewBtn() {
  if (RegistrationRefused("AccountLoginView")) return;
  HideView({});
  if (IsPhoneSelect) EventSystem::Broadcast(NewUIEventEnum::OpenPhoneRegisteView);
  else EventSystem::Broadcast(NewUIEventEnum::OpenEmailRegisteView);
}

void AccountLoginView::ClickGotoChangePasswordViewBtn() {
  const auto& manager = Manager();
  const bool phone = manager.AcceptLoginType(UniversalSdkType::Phone);
  const bool email = manager.AcceptLoginType(UniversalSdkType::Email);
  if (!phone && !email) return;
  const bool phoneForm = phone && (!email || IsPhoneSelect);
  AccountChangePasswordOptions options;
  if (phoneForm) {
    options = {.Account = PhoneAccountInputField->GetText(),
               .AccountType = UniversalSdkType::Phone,
               .PhoneCode = phoneCodeSelector->GetSelectedPhoneCode()};
  } else {
    options = {.Account = EmailInputField->GetText(), .AccountType = UniversalSdkType::Email};
  }
  HideView({});
  EventSystem::Broadcast(NewUIEventEnum::OpenChangeAccountPasswordView, options);
}

void AccountLoginView::ClickExitBtn() { EventSystem::Broadcast(NewUIEventEnum::CloseLoginView); }

void AccountLoginView::ClickPasswordSeeBtn() {
  SetPasswordsVisible(false, {PasswordInputField.get()}, PasswordSeeBtn.get(), PasswordNotSeeBtn.get());
}

void AccountLoginView::ClickPasswordNotSeeBtn() {
  SetPasswordsVisible(true, {PasswordInputField.get()}, PasswordSeeBtn.get(), PasswordNotSeeBtn.get());
}

void AccountLoginView::Teardown() {
  if (phoneAccountDropdown) phoneAccountDropdown->Teardown();
  if (emailAccountDropdown) emailAccountDropdown->Teardown();
}

void AccountLoginView::OnDestroy() {
  Teardown();
  BaseUIView::OnDestroy();
}

}  // namespace Korvane::Services::Accounts::Sdk::UI
