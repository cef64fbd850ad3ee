/*
 * Runs one phone verification form for whichever opener asks, keeping the current one in opening_.
 * The opener calls BeginOpening, sets up the form and its result handler, then shows the view; the
 * send button asks the account core for a code and the confirm button raises VerifyPhoneResult.
 * Exit, close, a takeover and an ended sign-in all lead to HideView, which resets the form before
 * it tells the opener. The resend countdown arrives through a shared event, joined in InitView and
 * left in Teardown.
 */
#include "accounts/ui/window/common_phone_verify_view.h"

#include <utility>

#include "accounts/sdk/password/account_sdk_controller.h"
#include "accounts/sdk/text/regex_util.h"
#include "accounts/sdk/ui_hubs/cloud_save_ui_util.h"
#include "accounts/ui/phone_code_selector_component.h"
#include "accounts/ui/ui_util.h"
#include "accounts/ui/window/account_sdk_ui_facade.h"
#include "accounts/ui/window/view_support.h"
#include "platform/base/errors.h"
#include "platform/ui/input_field.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "service_core/log_helper.h"

namespace Korvane::Services::Accounts::Sdk::UI {

using namespace detail;
using Platform::UI::Button;
using Platform::UI::InputField;
using Utils::CommonUiUtil;

namespace {

using WaitHandler = decltype(CommonUiUtil::WaitSmsTextAction)::HandlerType;
}  // namespace

void CommonPhoneVerifyView::InitView() {
  auto& self = *Object();
  auto& title = RequireChild(self, "Title");
  auto& content = RequireChild(self, "Content");
  TitleText = RequireComponent<Platform::UI::Text>(title, "Text");
  ExitBtn = RequireComponent<Button>(title, "ExitBtn");
  CloseBtn = RequireComponent<Button>(title, "CloseBtn");
  ChangePhoneImageGa = Node(title, "ChangePhoneImage");
  BindPhoneImageGa = Node(title, "BindPhoneImage");
  SercurityVerifyImageGa = Node(title, "SercurityVerifyImage");
  ImageGas = {ChangePhoneImageGa, BindPhoneImageGa, SercurityVerifyImageGa};
  MaskGo = Node(self, "Mask");
  GuideText = RequireComponent<Platform::UI::Text>(content, "GuideText");
  IntervalText = RequireComponent<Platform::UI::Text>(content, "IntervalTextContent/IntervalText");
  SendSmsBtn = RequireComponent<Button>(content, "SmsContent/SendSmsBtn");
  SmsInputField = RequireComponent<InputField>(content, "SmsContent/SmsInputField");
  VerifySmsCodeBtn = RequireComponent<Button>(content, "VerifySmsCodeBtn");
  PhoneNumberInputField = RequireComponent<InputField>(content, "PhoneNumberInputField");
  PasswordInputField = RequireComponent<InputField>(content, "PasswordInputField");
  phoneCodeSelector =
      Utils::UI::UiUtil::GetOrAddComponent<PhoneCodeSelectorComponent>(RequireChild(content, "PhoneCodeSelector"));
  phoneCodeSelector->UseDefaultInitliaze();
  phoneCodeSelector->itemSize = {396, 45};
  NormalSprite = NormalSpriteOf(*SendSmsBtn);
  HideSprite = WaitSpriteOf(*SendSmsBtn);

  ExitBtn->OnClick().Add([this] { ClickExitBtn(); });
  CloseBtn->OnClick().Add([this] { ClickCloseBtn(); });
  SendSmsBtn->OnClick().Add([this] { ClickSendSmsBtn(); });
  VerifySmsCodeBtn->OnClick().Add([this] { ClickVerifySmsCodeBtn(); });
  IntervalText->Object()->SetActive(false);
  GuideText->Object()->SetActive(false);
  // The event outlives this view and holds a handler made from the this pointer, so Teardown must
  // take it off or a later tick would call into a dead view. Building it from the same member and
  // object is what lets Remove find it.
  CommonUiUtil::WaitSmsTextAction.Add(WaitHandler::Of<&CommonPhoneVerifyView::ShowSmsIntervalText>(this));
  subscribed_ = true;

  // Another view may have started the shared countdown already; without this the send button of a
  // new view would start out ready.
  ResumeCountdown(SendSmsBtn, NormalSprite, HideSprite);

  BindTerm(*SendSmsBtn->Object(), "Text", "cloudsave/send_sms");
  BindTerm(*VerifySmsCodeBtn->Object(), "Text", "cloudsave/verify_now");
  BindPlaceholder(*PhoneNumberInputField, "cloudsave/cell_number");
  BindPlaceholder(*SmsInputField, "cloudsave/enter_verification_code");
  BindPlaceholder(*PasswordInputField, "cloudsave/password");
  BindTerm(*phoneCodeSelector->Object(), kSearchPlaceholder, "common/enter_text");
  // The handler is stored in the field itself, so a shared pointer here would keep the field alive
  // for ever.
  std::weak_ptr<InputField> sms = SmsInputField;
  SmsInputField->OnValueChanged().Add([sms](const std::string& text) {
    if (auto field = sms.lock()) Utils::UI::UiUtil::LimitInputFieldLength(*field, text, 6);
  });
  BaseUIView::InitView();
}

void CommonPhoneVerifyView::ShowView(const Utils::UI::ViewArgs& objects) {
  BaseUIView::ShowView(objects);
  phoneCodeSelector->SetTipsLanguage(Manager().Core().Context()->GameLang());
  Redraw({PhoneNumberInputField.get(), SmsInputField.get(), PasswordInputField.get()});
}

// The form is reset before the end and after-hide handlers run, so one that opens the view again
// does not have its new setup wiped. Title, picture and guide line are left as they are: the next
// opener sets them.
void CommonPhoneVerifyView::HideView(const Utils::UI::ViewArgs& objects) {
  // Taken first: an end that opens the view again starts a new opening.
  auto ending = std::exchange(opening_, std::nullopt);
  BaseUIView::HideView(objects);
  VerifyPhoneResult.Clear();
  // Each opening chooses its own way out: a close button left over would run an earlier
  // opener's action again.
  onDirectClose = nullptr;
  ExitBtn->Object()->SetActive(true);
  CloseBtn->Object()->SetActive(false);
  PhoneNumberInputField->SetText("");
  SmsInputField->SetText("");
  PasswordInputField->SetText("");
  // Taken out first: a handler that opens the view again adds for the next hide.
  auto afterHide = AfterHideView.Snapshot();
  AfterHideView.Clear();
  if (ending && ending->ended) {
    try {
      ending->ended();
    } catch (...) {
      Core::Libs::LogHelper::Instance().LogError("CommonPhoneVerifyView opening end Err " +
                                                 Platform::DescribeException(std::current_exception()));
    }
  }
  if (afterHide) {
    try {
      afterHide();
    } catch (...) {
      Core::Libs::LogHelper::Instance().LogError("CommonPhoneVerifyView AfterHideView Err " +
                                                 Platform::DescribeException(std::current_exception()));
    }
  }
  phoneCodeSelector->CloseSecondLevelView();
}

// Example: A holds opening 1 and B calls. The view hides, A's end runs and B gets number 2, so
// IsOpen(1) is false for a late answer of A. If A calls again while its sign-in lasts, it keeps
// number 1 and only its end is replaced.
uint64_t CommonPhoneVerifyView::BeginOpening(const void* opener, Utils::UiAction ended) {
  // An opening of an ended sign-in is not gone on with, not even by its own opener.
  CloseIfSignInEnded();
  // Again while the earlier opener's end or after-hide handlers open the view for another.
  while (opening_ && opening_->opener != opener) HideView({});
  if (!opening_) opening_ = Opening{opener, ++openings_, nullptr, SignIn::Current()};
  opening_->ended = std::move(ended);
  return opening_->number;
}

// With no opening there is no sign-in to compare, so a view shown without BeginOpening stays.
bool CommonPhoneVerifyView::CloseIfSignInEnded() {
  return opening_ && HideForEndedSignIn(*this, opening_->signIn, "The phone verification");
}

CommonPhoneVerifyView& CommonPhoneVerifyView::SetTitleText(const std::string& text) {
  TitleText->SetText(text);
  return *this;
}

CommonPhoneVerifyView& CommonPhoneVerifyView::SetGuideText(const std::string& text) {
  GuideText->Object()->SetActive(true);
  GuideText->SetText(text);
  return *this;
}

// The text stays in the hidden line. An opener without a guide has to call this, because a hide of
// the view keeps the line of the opener before.
CommonPhoneVerifyView& CommonPhoneVerifyView::HideGuideText() {
  GuideText->Object()->SetActive(false);
  return *this;
}

// HideView undoes the swap and drops the action, so this is called after BeginOpening, whose
// takeover may hide the view.
CommonPhoneVerifyView& CommonPhoneVerifyView::SetDirectClose(Utils::UiAction action) {
  ExitBtn->Object()->SetActive(false);
  CloseBtn->Object()->SetActive(true);
  onDirectClose = std::move(action);
  return *this;
}

CommonPhoneVerifyView& CommonPhoneVerifyView::SubscribeResult(decltype(VerifyPhoneResult)::Handler handler) {
  VerifyPhoneResult.Clear();
  VerifyPhoneResult.Add(std::move(handler));
  return *this;
}

CommonPhoneVerifyView& CommonPhoneVerifyView::SetTitleGa(const std::shared_ptr<Platform::SceneObject>& ga) {
  for (const auto& image : ImageGas) image->SetActive(image == ga);
  return *this;
}

// The field decides, not the argument, and TrimField also rewrites what the player sees. With
// calling code 86, " 13800138000 " leaves 13800138000 in the field and gives "+86 13800138000";
// 123456 is too short for a national number and comes back unchanged.
std::string CommonPhoneVerifyView::NormalizeAccount(const std::string& account) {
  if (PhoneNumberInputField->GetText().empty()) return account;
  const std::string trimmed = TrimField(*PhoneNumberInputField);
  if (Utils::RegexUtil::IsNationalPhoneNumber(trimmed)) return FullNumber(*phoneCodeSelector, trimmed);
  return account;
}

void CommonPhoneVerifyView::ShowSmsIntervalText(float seconds) {
  Utils::CloudSaveUiUtil::ShowIntervalBtnText(seconds, SendSmsBtn, nullptr, NormalSprite, HideSprite);
}

void CommonPhoneVerifyView::ClickExitBtn() {
  HideView({});
  AccountSdkUIFacade::GetAccountSdkUIFacade()->ClickDataBtn();
}

void CommonPhoneVerifyView::ClickCloseBtn() {
  // Taken before the hide drops it.
  auto close = std::move(onDirectClose);
  // Hidden first, so the action meets an emptied form and may open the view again; it runs after
  // the opening's end and the after-hide handlers.
  HideView({});
  if (close) close();
}

void CommonPhoneVerifyView::ClickSendSmsBtn() {
  // Nothing typed is no number to compare: the core tells the player what a number looks like.
  const std::string& typed = PhoneNumberInputField->GetText();
  if (!typed.empty() && typed == Manager().State()->View.LastLoginAccount) {
    Toast(Term("cloudsave/change_phonenumber_different", "请修改不同的手机号"), 4);
    return;
  }
  SendCode();
}

// The number is built once and lives until the wait ends, so a hide that empties the field
// meanwhile does not change what is sent.
Platform::FireAndForget CommonPhoneVerifyView::SendCode() {
  // The account core tells the player and starts the countdown after a send.
  co_await AccountSdkController::SendSmsCode(NormalizeAccount(PhoneNumberInputField->GetText()));
}

// The number is taken first because that may trim the field. Handlers get references, so one that
// works on after it returns needs its own copies.
void CommonPhoneVerifyView::ClickVerifySmsCodeBtn() {
  const std::string phone = NormalizeAccount(PhoneNumberInputField->GetText());
  VerifyPhoneResult.Raise(true, phone, PasswordInputField->GetText(), SmsInputField->GetText());
}

void CommonPhoneVerifyView::Teardown() {
  if (!subscribed_) return;
  CommonUiUtil::WaitSmsTextAction.Remove(WaitHandler::Of<&CommonPhoneVerifyView::ShowSmsIntervalText>(this));
  subscribed_ = false;
}

void CommonPhoneVerifyView::OnDestroy() {
  Teardown();
  BaseUIView::OnDestroy();
}

}  // namespace Korvane::Services::Accounts::Sdk::UI
