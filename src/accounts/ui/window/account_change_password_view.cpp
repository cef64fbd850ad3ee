#include "accounts/ui/window/account_change_password_view.h"

#include "accounts/sdk/password/account_sdk_controller.h"
#include "accounts/sdk/text/regex_util.h"
#include "accounts/sdk/ui_hubs/cloud_save_ui_util.h"
#include "accounts/sdk/ui_hubs/common_ui_util.h"
#include "accounts/sdk/ui_hubs/event_system.h"
#include "accounts/ui/phone_code_selector_component.h"
#include "accounts/ui/ui_util.h"
#include "accounts/ui/window/account_sdk_ui_facade.h"
#include "accounts/ui/window/view_support.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input_field.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/transform.h"

namespace Korvane::Services::Accounts::Sdk::UI {

using namespace detail;
using Halvern::Config::LoginType;
using Halvern::Config::UniversalSdkType;
using Platform::UI::Button;
using Platform::UI::InputField;
using Utils::CloudSaveUiUtil;
using Utils::CommonUiUtil;
using Utils::EventSystem;
using Utils::RegexUtil;

namespace {

using WaitHandler = decltype(CommonUiUtil::WaitSmsTextAction)::HandlerType;
using DiffHandler = decltype(CloudSaveUiUtil::PasswordDiffAction)::HandlerType;
}  // namespace

void AccountChangePasswordView::InitView() {
  auto& self = *Object();
  auto& content = RequireChild(self, "Content");
  PartnerLogo = RequireComponent<Platform::UI::Image>(self, "Title/vn_cp_icon");
  ExitBtn = RequireComponent<Button>(self, "Title/ExitBtn");
  SendSmsContentGa = Node(content, "SendSmsContent");
  SendSmsBtn = RequireComponent<Button>(*SendSmsContentGa, "SendSmsBtn");
  SendSmsInputField = RequireComponent<InputField>(*SendSmsContentGa, "SmsInputField");
  ConfirmChangePasswordBtn = RequireComponent<Button>(content, "ConfirmChangePasswordBtn");
  AccountInputField = RequireComponent<InputField>(content, "AccountInputField");
  PasswordInputField = RequireComponent<InputField>(content, "PasswordContent/PasswordInputField");
  ConfirmPasswordInputField = RequireComponent<InputField>(content, "ConfirmPasswordInputField");
  PasswordSeeBtn = RequireComponent<Button>(content, "PasswordContent/See");
  PasswordNotSeeBtn = RequireComponent<Button>(content, "PasswordContent/NotSee");
  PasswordDiffGa = Node(*PasswordInputField->Object(), "DiffImage");
  ConfirmPasswordDiffGa = Node(*ConfirmPasswordInputField->Object(), "DiffImage");
  NormalSprite = NormalSpriteOf(*SendSmsBtn);
  HideSprite = WaitSpriteOf(*SendSmsBtn);
  PartnerLogo->Object()->SetActive(PartnerLogoRequired());

  ExitBtn->OnClick().Add([this] { ClickExitBtn(); });
  ConfirmChangePasswordBtn->OnClick().Add([this] { ClickConfirmChangePasswordBtn(); });
  SendSmsBtn->OnClick().Add([this] { ClickSendSmsBtn(); });
  PasswordSeeBtn->OnClick().Add([this] { ClickPasswordSeeBtn(); });
  PasswordNotSeeBtn->OnClick().Add([this] { ClickPasswordNotSeeBtn(); });
  SendSmsContentGa->SetActive(true);
  CommonUiUtil::WaitSmsTextAction.Add(WaitHandler::Of<&AccountChangePasswordView::ShowSmsIntervalText>(this));
  CloudSaveUiUtil::PasswordDiffAction.Add(DiffHandler::Of<&AccountChangePasswordView::PasswordDiffAction>(this));
  subscribed_ = true;
  PasswordDiffGa->SetActive(false);
  ConfirmPasswordDiffGa->SetActive(false);

  ResumeCountdown(SendSmsBtn, NormalSprite, HideSprite);

  BindTerm(self, "Title/Text", "cloudsave/reset_password");
  BindPlaceholder(*SendSmsInputField, "cloudsave/enter_verification_code");
  BindTerm(*SendSmsBtn->Object(), "Text", "cloudsave/send_sms");
  BindPlaceholder(*PasswordInputField, "cloudsave/new_password");
  BindPlaceholder(*ConfirmPasswordInputField, "cloudsave/re_enter_new_password");
  BindTerm(*ConfirmChangePasswordBtn->Object(), "Text", "cloudsave/reset_password");

  auto& field = *AccountInputField->Object();
  phoneCodeSelector = Utils::UI::UiUtil::GetOrAddComponent<PhoneCodeSelectorComponent>(RequireChild(field, "PhoneCodeSelector"));
  phoneCodeSelector->UseDefaultInitliaze();
  phoneCodeSelector->itemSize = {405, 45};
  BindTerm(*phoneCodeSelector->Object(), kSearchPlaceholder, "common/enter_text");

  OnlyPhone = Node(field, "OnlyPhone");
  OnlyEmail = Node(field, "OnlyEmail");
  std::weak_ptr<InputField> sms = SendSmsInputField;
  SendSmsInputField->OnValueChanged().Add([sms](const std::string& text) {
    if (auto f = sms.lock()) Utils::UI::UiUtil::LimitInputFieldLength(*f, text, 6);
  });
  BaseUIView::InitView();
}

void AccountChangePasswordView::Place(Platform::UI::Vector2 position, Platform::UI::Vector2 size) {
  for (const char* part : {"Placeholder", "Text"}) {
    auto rect = RequireComponent<Platform::UI::RectTransform>(*AccountInputField->Object(), part);
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
  }
}

void AccountChangePasswordView::ShowView(const Utils::UI::ViewArgs& objects) {
  BaseUIView::ShowView(objects);
  Redraw({AccountInputField.get(), SendSmsInputField.get(), PasswordInputField.get(), ConfirmPasswordInputField.get()});
  options.reset();
  if (!objects.empty())
    if (const auto* given = std::any_cast<AccountChangePasswordOptions>(&objects.front())) options = *given;
  OnlyEmail->SetActive(false);
  OnlyPhone->SetActive(false);
  if (options) {
    // The text goes in while the field takes any character, so a "+86 ..." account shows whole.
    AccountInputField->SetContentType(InputField::ContentType::Standard);
    AccountInputField->SetText(options->Account);
    if (options->AccountType == UniversalSdkType::Phone) {
      SendSmsContentGa->SetActive(true);
      phoneCodeSelector->Object()->SetActive(true);
      phoneCodeSelector->SelectCountryByPhoneCode(options->PhoneCode);
      Place({53, -2}, {-146, -10});
      BindPlaceholder(*AccountInputField, "cloudsave/cell_number", "手机号");
      AccountInputField->SetContentType(InputField::ContentType::IntegerNumber);
      OnlyPhone->SetActive(true);
    } else {
      SendSmsContentGa->SetActive(false);
      phoneCodeSelector->Object()->SetActive(false);
      AccountInputField->SetContentType(InputField::ContentType::EmailAddress);
      Place({0, -2}, {-40, -10});
      BindPlaceholder(*AccountInputField, "cloudsave/email", "邮箱");
      OnlyEmail->SetActive(true);
    }
  }
  phoneCodeSelector->SetTipsLanguage(Manager().Core().Context()->GameLang());
  // A signed-in player resets the password of the shown account only.
  const SignIn signIn = SignIn::Current();
  shownFor_.reset();
  if (signIn.LoggedIn()) shownFor_ = signIn;
  AccountInputField->SetReadOnly(signIn.LoggedIn());
}

bool AccountChangePasswordView::CloseIfSignInEnded() {
  return shownFor_ && HideForEndedSignIn(*this, *shownFor_, "The password reset");
}

void AccountChangePasswordView::HideView(const Utils::UI::ViewArgs& objects) {
  BaseUIView::HideView(objects);
  for (auto* field : {AccountInputField.get(), SendSmsInputField.get(), PasswordInputField.get(),
                      ConfirmPasswordInputField.get()})
    field->SetText("");
  phoneCodeSelector->CloseSecondLevelView();
}

std::string AccountChangePasswordView::NormalizeAccount(const std::string& account) {
  if (AccountInputField->GetText().empty()) return account;
  const std::string trimmed = TrimField(*AccountInputField);
  if (RegexUtil::IsNationalPhoneNumber(trimmed)) return FullNumber(*phoneCodeSelector, trimmed);
  return account;
}

void AccountChangePasswordView::AccountValueChange(const std::string& value) {
  if (RegexUtil::IsNationalPhoneNumber(value)) {
    AccountType = LoginType::Phone;
    SendSmsContentGa->SetActive(true);
  } else {
    AccountType = RegexUtil::IsEmail(value) ? LoginType::Email : LoginType::Unknown;
    SendSmsContentGa->SetActive(false);
  }
}

void AccountChangePasswordView::ShowSmsIntervalText(float seconds) {
  CloudSaveUiUtil::ShowIntervalBtnText(seconds, SendSmsBtn, nullptr, NormalSprite, HideSprite);
}

void AccountChangePasswordView::PasswordDiffAction() {
  FlashMarkers(*this, Active(), {PasswordDiffGa, ConfirmPasswordDiffGa});
}

void AccountChangePasswordView::ReturnAfter(const std::string& account) {
  const LoginStatus status = Manager().State()->Status;
  if (status == LoginStatus::UnLogin || status == LoginStatus::Registing)
    EventSystem::Broadcast(NewUIEventEnum::OpenLoginView, account);
  else
    AccountSdkUIFacade::GetAccountSdkUIFacade()->ClickDataBtn();
}

void AccountChangePasswordView::ClickConfirmChangePasswordBtn() { Reset(); }

Platform::FireAndForget AccountChangePasswordView::Reset() {
  std::weak_ptr<Platform::Component> alive = weak_from_this();
  const std::optional<SignIn> signIn = shownFor_;
  const std::string account = NormalizeAccount(AccountInputField->GetText());
  auto answer = co_await AccountSdkController::CommonChangePassword(
      account, PasswordInputField->GetText(), ConfirmPasswordInputField->GetText(), SendSmsInputField->GetText());
  if (!Alive(alive) || !answer.first) co_return;
  // A signed-in account's reset: after a switch the view, if shown, is another sign-in's.
  if (signIn && !signIn->Holds("the password reset")) co_return;
  // Taken before the hide empties the field: the login view opens with it.
  const std::string shown = AccountInputField->GetText();
  HideView({});
  ReturnAfter(shown);
}

void AccountChangePasswordView::ClickExitBtn() {
  HideView({});
  ReturnAfter("");
}

void AccountChangePasswordView::ClickSendSmsBtn() { SendCode(); }

Platform::FireAndForget AccountChangePasswordView::SendCode() {
  // The account core tells the player and starts the countdown after a send.
  co_await AccountSdkController::SendSmsCode(NormalizeAccount(AccountInputField->GetText()));
}

void AccountChangePasswordView::ClickPasswordSeeBtn() {
  SetPasswordsVisible(false, {PasswordInputField.get(), ConfirmPasswordInputField.get()}, PasswordSeeBtn.get(),
                      PasswordNotSeeBtn.get());
}

void AccountChangePasswordView::ClickPasswordNotSeeBtn() {
  SetPasswordsVisible(true, {PasswordInputField.get(), ConfirmPasswordInputField.get()}, PasswordSeeBtn.get(),
                      PasswordNotSeeBtn.get());
}

void AccountChangePasswordView::Teardown() {
  if (!subscribed_) return;
  CommonUiUtil::WaitSmsTextAction.Remove(WaitHandler::Of<&AccountChangePasswordView::ShowSmsIntervalText>(this));
  CloudSaveUiUtil::PasswordDiffAction.Remove(DiffHandler::Of<&AccountChangePasswordView::PasswordDiffAction>(this));
  subscribed_ = false;
}

void AccountChangePasswordView::OnDestroy() {
  Teardown();
  BaseUIView::OnDestroy();
}

}  // namespace Korvane::Services::Accounts::Sdk::UI
