#include "accounts/ui/window/phone_registe_view.h"

#include "accounts/sdk/password/account_sdk_controller.h"
#include "accounts/sdk/text/regex_util.h"
#include "accounts/sdk/ui_hubs/cloud_save_ui_util.h"
#include "accounts/sdk/ui_hubs/common_ui_util.h"
#include "accounts/sdk/ui_hubs/event_system.h"
#include "accounts/ui/phone_code_selector_component.h"
#include "accounts/ui/ui_util.h"
#include "accounts/ui/window/view_support.h"
#include "platform/ui/input_field.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace Korvane::Services::Accounts::Sdk::UI {

using namespace detail;
using Platform::UI::Button;
using Platform::UI::InputField;
using Utils::CloudSaveUiUtil;
using Utils::CommonUiUtil;
using Utils::EventSystem;
using Utils::RegexUtil;

namespace {

using AccountHandler = decltype(CloudSaveUiUtil::SetRegisteViewAccountAction)::HandlerType;
using DiffHandler = decltype(CloudSaveUiUtil::PasswordDiffAction)::HandlerType;
using WaitHandler = decltype(CommonUiUtil::WaitSmsTextAction)::HandlerType;
}  // namespace

void PhoneRegisteView::InitView() {
  auto& self = *Object();
  ExitBtn = RequireComponent<Button>(self, "Title/ExitBtn");
  TwoStepRegiste = Node(self, "TwoStepRegiste");
  Step1 = Node(*TwoStepRegiste, "Step1");
  Step2 = Node(*TwoStepRegiste, "Step2");
  PhoneNumberInputField = RequireComponent<InputField>(*Step1, "PhoneNumberInputField");
  SmsInputField = RequireComponent<InputField>(*Step1, "SmsInputField");
  SendSmsBtn = RequireComponent<Button>(*Step1, "SendSmsBtn");
  ConfirmSmsBtn = RequireComponent<Button>(*Step1, "ConfirmSmsBtn");
  Step1Text = RequireComponent<Platform::UI::Text>(*Step1, "StepText");
  PrivacyPolicyToggle = RequireComponent<Platform::UI::Toggle>(*Step1, "PrivacyTog");
  PasswordInputField = RequireComponent<InputField>(*Step2, "PasswordInputField");
  ConfirmPasswordInputField = RequireComponent<InputField>(*Step2, "ConfirmPasswordInputField");
  PasswordDiffGa = Node(*PasswordInputField->Object(), "DiffImage");
  ConfirmPasswordDiffGa = Node(*ConfirmPasswordInputField->Object(), "DiffImage");
  SeeBtn = RequireComponent<Button>(*Step2, "See");
  NotSeeBtn = RequireComponent<Button>(*Step2, "NotSee");
  SetPasswordBtn = RequireComponent<Button>(*Step2, "SetPasswordBtn");
  RequireChild(*Step2, "GuideText");
  NormalSprite = NormalSpriteOf(*SendSmsBtn);
  HideSprite = WaitSpriteOf(*SendSmsBtn);

  TwoStepRegiste->SetActive(true);
  phoneCodeSelector =
      Utils::UI::UiUtil::GetOrAddComponent<PhoneCodeSelectorComponent>(RequireChild(*Step1, "PhoneCodeSelector"));
  phoneCodeSelector->UseDefaultInitliaze();
  phoneCodeSelector->itemSize = {396, 45};
  PasswordDiffGa->SetActive(false);
  ConfirmPasswordDiffGa->SetActive(false);

  PrivacyPolicyToggle->Object()->SetActive(ShowPrivacyPolicy());
  WireConsent(PrivacyPolicyToggle, *Step1);
  RequireComponent<Button>(*PrivacyPolicyToggle->Object(), "Button")->OnClick().Add([] {
    Manager().Events().ShowPrivacyPolicy();
  });

  ExitBtn->OnClick().Add([this] { ClickReturnBtn(); });
  SendSmsBtn->OnClick().Add([this] { ClickTwoStep1SendSmsBtn(); });
  ConfirmSmsBtn->OnClick().Add([this] { ClickTwoStep1ConfirmSmsBtn(); });
  SetPasswordBtn->OnClick().Add([this] { ClickTwoStep2SetPasswordBtn(); });
  SeeBtn->OnClick().Add([this] { ClickTwoStep2PasswordSeeBtn(); });
  NotSeeBtn->OnClick().Add([this] { ClickTwoStep2PasswordNotSeeBtn(); });
  CommonUiUtil::WaitSmsTextAction.Add(WaitHandler::Of<&PhoneRegisteView::ShowSmsIntervalText>(this));
  CloudSaveUiUtil::SetRegisteViewAccountAction.Add(AccountHandler::Of<&PhoneRegisteView::SetRegisteViewAccount>(this));
  CloudSaveUiUtil::PasswordDiffAction.Add(DiffHandler::Of<&PhoneRegisteView::PasswordDiffAction>(this));
  subscribed_ = true;

  ResumeCountdown(SendSmsBtn, NormalSprite, HideSprite);

  BindTerm(self, "Title/Text", "cloudsave/registe");
  BindPlaceholder(*PhoneNumberInputField, "cloudsave/enter_your_cell_phone");
  BindPlaceholder(*SmsInputField, "cloudsave/enter_verification_code");
  BindTerm(*SendSmsBtn->Object(), "Text", "cloudsave/send_sms");
  BindTerm(*ConfirmSmsBtn->Object(), "Text", "cloudsave/verify_now");
  BindPlaceholder(*PasswordInputField, "cloudsave/enter_password");
  BindPlaceholder(*ConfirmPasswordInputField, "cloudsave/re_enter_password");
  BindTerm(*SetPasswordBtn->Object(), "Text", "cloudsave/registe");
  BindTerm(*Step2, "StepText", "cloudsave/input_phone_sms_password_step3");
  BindTerm(*phoneCodeSelector->Object(), kSearchPlaceholder, "common/enter_text");
  BaseUIView::InitView();
}

void PhoneRegisteView::ShowView(const Utils::UI::ViewArgs& objects) {
  Redraw({PhoneNumberInputField.get(), SmsInputField.get(), PasswordInputField.get(), ConfirmPasswordInputField.get()});
  phoneCodeSelector->SetTipsLanguage(Manager().Core().Context()->GameLang());
  PrivacyPolicyToggle->SetIsOn(false);
  bShake = false;
  SetStep(TwoStep::VerifyCellPhone);
  const auto& rules = Distro().AdditionalRules;
  IsUseComplexPasswordCheck = rules && rules->UseComplexPasswordCheck;
  BindTerm(*Step2, "GuideText",
           IsUseComplexPasswordCheck ? "account/password_special_invalid" : "account/password_len_invalid");
  if (!suggestRegisteAccount.empty()) {
    auto [code, number] = RegexUtil::GetPhoneNumberAndPhoneCode(suggestRegisteAccount);
    if (!code.empty()) phoneCodeSelector->SelectCountryByPhoneCode(code);
    PhoneNumberInputField->SetText(number);
    suggestRegisteAccount.clear();
  }
  Step1Text->SetText(Term("cloudsave/input_phone_sms_password_step1",
                          "<b><color=#F57884>1.输入手机号</color></b>>2.输入验证码>3.设置密码"));
  BaseUIView::ShowView(objects);
}

void PhoneRegisteView::HideView(const Utils::UI::ViewArgs& objects) {
  BaseUIView::HideView(objects);
  for (auto* field : {PhoneNumberInputField.get(), SmsInputField.get(), PasswordInputField.get(),
                      ConfirmPasswordInputField.get()})
    field->SetText("");
  lastVerifySuccessPhoneNumber.clear();
  lastVerifySuccessVerificationCode.clear();
  phoneCodeSelector->CloseSecondLevelView();
  ClickTwoStep2PasswordSeeBtn();
}

void PhoneRegisteView::SetStep(TwoStep step) {
  switch (step) {
    case TwoStep::VerifyCellPhone:
    case TwoStep::SetPassword:
      currectStep = step;
      Step1->SetActive(step == TwoStep::VerifyCellPhone);
      Step2->SetActive(step == TwoStep::SetPassword);
      return;
    case TwoStep::CloseStep:
      HideView({});
      EventSystem::Broadcast(NewUIEventEnum::OpenLoginView, std::string());
      return;
  }
}

std::string PhoneRegisteView::NormalizePhoneNumber() {
  if (PhoneNumberInputField->GetText().empty()) return {};
  return FullNumber(*phoneCodeSelector, TrimField(*PhoneNumberInputField));
}

void PhoneRegisteView::SetRegisteViewAccount(const std::string& account) {
  if (RegexUtil::IsValidNationalPhoneNumber(account)) suggestRegisteAccount = account;
}

void PhoneRegisteView::PasswordDiffAction() { FlashMarkers(*this, Active(), {PasswordDiffGa, ConfirmPasswordDiffGa}); }

void PhoneRegisteView::ShowSmsIntervalText(float seconds) {
  CloudSaveUiUtil::ShowIntervalBtnText(seconds, SendSmsBtn, nullptr, NormalSprite, HideSprite);
}

void PhoneRegisteView::ClickReturnBtn() { SetStep(TwoStep::CloseStep); }

bool PhoneRegisteView::ConsentMissing() {
  if (!ShowPrivacyPolicy() || PrivacyPolicyToggle->IsOn()) return false;
  TwinkleRedStroke();
  return true;
}

void PhoneRegisteView::TwinkleRedStroke() { Shake(*this, bShake, *TwoStepRegiste, *Step1, PrivacyPolicyToggle); }

void PhoneRegisteView::ClickTwoStep1SendSmsBtn() {
  if (RegistrationRefused("PhoneRegisteView")) return;
  if (ConsentMissing()) return;
  SendCode();
}

Platform::FireAndForget PhoneRegisteView::SendCode() {
  std::weak_ptr<Platform::Component> alive = weak_from_this();
  auto answer = co_await AccountSdkController::SendSmsCode(NormalizePhoneNumber());
  if (!Alive(alive)) co_return;
  if (answer.first)
    Step1Text->SetText(Term("cloudsave/input_phone_sms_password_step2",
                            "1.输入手机号><b><color=#F57884>2.输入验证码</color></b>>3.设置密码"));
  LogInfo("ClickTwoStep1SendSmsBtn result is " + Describe(answer));
}

void PhoneRegisteView::ClickTwoStep1ConfirmSmsBtn() {
  if (ConsentMissing()) return;
  VerifyCode();
}

Platform::FireAndForget PhoneRegisteView::VerifyCode() {
  std::weak_ptr<Platform::Component> alive = weak_from_this();
  auto answer = co_await AccountSdkController::VerifySmsCode(NormalizePhoneNumber(), SmsInputField->GetText());
  if (!Alive(alive)) co_return;
  if (answer.first) {
    SetStep(TwoStep::SetPassword);
    lastVerifySuccessPhoneNumber = NormalizePhoneNumber();
    lastVerifySuccessVerificationCode = SmsInputField->GetText();
  }
  LogInfo("ClickThreeStep2ConfirmSmsBtn result is " + Describe(answer));
}

void PhoneRegisteView::ClickTwoStep2SetPasswordBtn() { Register(); }

Platform::FireAndForget PhoneRegisteView::Register() {
  std::weak_ptr<Platform::Component> alive = weak_from_this();
  auto answer = co_await AccountSdkController::PhoneRegiste(lastVerifySuccessPhoneNumber,
                                                           lastVerifySuccessVerificationCode,
                                                           PasswordInputField->GetText(),
                                                           ConfirmPasswordInputField->GetText());
  if (!Alive(alive)) co_return;
  if (answer.first) {
    EventSystem::Broadcast(NewUIEventEnum::AddUseAccount, lastVerifySuccessPhoneNumber);
    SetStep(TwoStep::CloseStep);
  }
  LogInfo("ClickTwoStep2SetPasswordBtn result is " + Describe(answer));
}

void PhoneRegisteView::ClickTwoStep2PasswordSeeBtn() {
  SetPasswordsVisible(false, {PasswordInputField.get(), ConfirmPasswordInputField.get()}, SeeBtn.get(), NotSeeBtn.get());
}

void PhoneRegisteView::ClickTwoStep2PasswordNotSeeBtn() {
  SetPasswordsVisible(true, {PasswordInputField.get(), ConfirmPasswordInputField.get()}, SeeBtn.get(), NotSeeBtn.get());
}

void PhoneRegisteView::Teardown() {
  if (!subscribed_) return;
  CommonUiUtil::WaitSmsTextAction.Remove(WaitHandler::Of<&PhoneRegisteView::ShowSmsIntervalText>(this));
  CloudSaveUiUtil::SetRegisteViewAccountAction.Remove(AccountHandler::Of<&PhoneRegisteView::SetRegisteViewAccount>(this));
  CloudSaveUiUtil::PasswordDiffAction.Remove(DiffHandler::Of<&PhoneRegisteView::PasswordDiffAction>(this));
  subscribed_ = false;
}

void PhoneRegisteView::OnDestroy() {
  Teardown();
  BaseUIView::OnDestroy();
}

}  // namespace Korvane::Services::Accounts::Sdk::UI
