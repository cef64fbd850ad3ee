/*
 * Runs the Vietnamese identity form: finds its controls in the template, fills its labels and
 * sends button presses to the subscribers of one subject. Subscribing shows the form and attaches
 * to that subject, so the static calls and the launches share the form on screen. Controls are
 * looked up in OnCreate, labels filled in OnEnable and buttons wired in OnStart, each later step
 * using the fields the first one set. A submit leaves the form and the stream open, while a skip
 * answers, completes the stream and closes the form.
 */
#include "real_name/verify_real_name_view_vietnam.h"

#include "accounts/sdk/state/account_state_manager.h"
#include "accounts/sdk/text/localization.h"
#include "agent_hub/util/native_util.h"
#include "platform/async/main_thread.h"
#include "platform/base/date_time.h"
#include "platform/base/log.h"
#include "platform/base/text.h"
#include "platform/engine/engine.h"
#include "platform/localization/localization_manager.h"
#include "platform/ui/input_field.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "real_name/real_name_config_manager.h"
#include "real_name/real_name_verification_policy.h"
#include "real_name/real_name_view_support.h"

namespace Korvane::RealName::UI {
namespace {

using Model::LaunchSetRealNameViewError;
using Model::LaunchSetRealNameViewResult;
using Result = Services::Core::Result<LaunchSetRealNameViewResult, LaunchSetRealNameViewError>;

// Subtracted from the year alone. 19 is no multiple of 4, so going back from a leap year lands on
// a common year, which the 29 February rule in DatePickerStart relies on.
constexpr int kPickerYearsBack = 19;

// Built on first use and shared by Show, Hide, Current and DoDestroy, so they act on the same
// form.
detail::ViewSlot<VerifyRealNameViewVietnam>& Views() {
  static detail::ViewSlot<VerifyRealNameViewVietnam> slot("real_name.verify_real_name_view_vietnam");
  return slot;
}

// The form's texts are Vietnamese whatever the app's language; the current language stands in
// for a missing translation, and nothing for a missing text.
std::string VietnameseLabel(const std::string& key) {
  auto& texts = Services::Accounts::Localize::Localization::Instance();
  std::string text = texts.GetNetLocalization(key, std::string("Vietnamese"), "");
  // An empty Vietnamese text counts as missing, so an entry left blank on purpose also falls
  // through to the lookup without a language.
  return text.empty() ? texts.GetNetLocalization(key, std::nullopt, "") : text;
}

void SetLabel(const std::shared_ptr<Platform::UI::Text>& label, const std::string& text) {
  if (label) label->SetText(text);
}

// A null input reads as empty text and is submitted as a blank field.
std::string TextOf(const std::shared_ptr<Platform::UI::InputField>& input) { return input ? input->GetText() : ""; }

// No manager, no state and no phone all give an empty string, which OnStart takes as nothing to
// fill in.
std::string SignedInPhone() {
  auto manager = Services::Accounts::Sdk::AccountStateManager::Instance();
  if (!manager || !manager->State()) return {};
  return manager->State()->User.Phone.value_or("");
}

}  // namespace

namespace detail {

Platform::DateTime DatePickerStart(const std::string& day, const std::string& month, const std::string& year) {
  // One blank text skips the parse and also the warning, which is kept for rows that are filled in
  // but make no date.
  if (!day.empty() && !month.empty() && !year.empty()) {
    // Read as the policy reads the row, so the picker opens at the date the check would take.
    auto [valid, midnight] = RealNameVerificationPolicy::RealNameVerificationPolicy_Vietnam::GetUnix(year, month, day);
    if (valid) {
      // The check yields a Unix time, so it is converted to local time before the calendar date is
      // read from it.
      const auto local = Platform::ToLocal(Platform::DateTime::FromUnixSeconds(midnight));
      return Platform::DateTime(local.Year(), local.Month(), local.Day());
    }
    Platform::Log::Warning("[VerifyRealNameViewVietnam] the row holds no calendar date; the picker opens 19 years back");
  }
  // Read once, so that all the parts below belong to the same instant even around midnight.
  const auto now = Platform::DateTime::Now();
  const int year19 = now.Year() - kPickerYearsBack;
  // 29 February of a leap year has no twin 19 years back.
  int dayOf = now.Day();
  // From 29 February 2024 this gives 28 February 2005, as 2024 - 19 = 2005.
  if (now.Month() == 2 && dayOf == 29) dayOf = 28;
  return Platform::DateTime(year19, now.Month(), dayOf, now.Hour(), now.Minute(), now.Second(), 0, now.OffsetMinutes());
}

}  // namespace detail

std::shared_ptr<VerifyRealNameViewVietnam> VerifyRealNameViewVietnam::Current() { return Views().Current(); }

// The event goes out before the slot is asked, on each call, so listeners may hear it again for a
// form already up.
std::shared_ptr<VerifyRealNameViewVietnam> VerifyRealNameViewVietnam::Show() {
  detail::Raise(detail::ViewEvent::ShowRealName, "1");
  return Views().Show([] { return detail::FromTemplate<VerifyRealNameViewVietnam>(kTemplatePath, kFallbackPath); });
}

// Raises the close event whether or not a form is up, so two calls are heard twice.
void VerifyRealNameViewVietnam::DoDestroy() {
  detail::Raise(detail::ViewEvent::CloseRealName, "1");
  Views().Close();
}

void VerifyRealNameViewVietnam::Hide() { Views().Hide(); }

Platform::Rx::Observable<LaunchAnswer> VerifyRealNameViewVietnam::LaunchSetRealNameViewObservable() {
  // Runs once per subscription: making the observable shows nothing, and each Subscribe calls
  // Show.
  return Platform::Rx::Observable<LaunchAnswer>([](Platform::Rx::Observer<LaunchAnswer> observer) {
    auto view = Show();
    return view->presses_.Subscribe(std::move(observer));
  });
}

void VerifyRealNameViewVietnam::OnCreate() {
  auto& root = *Object();
  const std::string rows = std::string(kRowsPath) + "/";
  auto label = [&](const std::string& row) { return detail::TextAt(root, rows + row + "/label"); };
  auto input = [&](const std::string& row) { return detail::InputAt(root, rows + row + "/input"); };
  // Each picker button is a child of the input it covers: dates("birthdayInput") finds the day's
  // button at content/Scroll View/Viewport/Content/birthdayInput/dayInput/Button.
  auto dates = [&](const std::string& row) {
    const std::string at = rows + row + "/";
    return DateRow{.dayInput = detail::InputAt(root, at + "dayInput"),
                   .monthInput = detail::InputAt(root, at + "monthInput"),
                   .yearInput = detail::InputAt(root, at + "yearInput"),
                   .dayButton = detail::ButtonAt(root, at + "dayInput/Button"),
                   .monthButton = detail::ButtonAt(root, at + "monthInput/Button"),
                   .yearButton = detail::ButtonAt(root, at + "yearInput/Button")};
  };
  titleLabel = detail::TextAt(root, "title/label");
  descLabel = label("desc");
  nameLabel = label("nameInput");
  nameInput = input("nameInput");
  addressLabel = label("addressInput");
  addressInput = input("addressInput");
  emailLabel = label("emailInput");
  emailInput = input("emailInput");
  phoneLabel = label("phoneInput");
  phoneInput = input("phoneInput");
  idLabel = label("idInput");
  idInput = input("idInput");
  birthdayLabel = label("birthdayInput");
  birthday = dates("birthdayInput");
  approvalAuthPlaceLabel = label("approvalAuthPlaceInput");
  approvalAuthPlaceInput = input("approvalAuthPlaceInput");
  approvalDateLabel = label("approvalDateInput");
  approvalDate = dates("approvalDateInput");
  submitButton = detail::ButtonAt(root, "content/buttonGroup/submitButton");
  skipButton = detail::ButtonAt(root, "content/buttonGroup/skipButton");
  // Whatever the template holds, the phone starts empty and editable. This has to come before
  // OnStart fills in the signed-in phone, or it would wipe that number.
  if (phoneInput) {
    phoneInput->SetText("");
    phoneInput->SetReadOnly(false);
    phoneInput->SetInteractable(true);
  }
}

void VerifyRealNameViewVietnam::OnEnable() {
  // Held weakly, so neither the subscription nor a queued refresh keeps a removed form alive.
  std::weak_ptr<Component> weak = weak_from_this();
  languageChanged_ = Platform::Localization::LocalizationManager::OnLocalizeEvent().Subscribe([weak] {
    // The kit raises on the thread that changed the language; the labels are the main thread's.
    Platform::MainThread::Post([weak] {
      // Checked when the posted call runs, since the form may have been removed or hidden after
      // the event was raised.
      auto view = std::static_pointer_cast<VerifyRealNameViewVietnam>(weak.lock());
      if (view && view->IsAlive() && view->Object()->ActiveInHierarchy()) view->Refresh();
    });
  });
  // Catches up with a language change made while the form was disabled and not subscribed.
  Refresh();
}

void VerifyRealNameViewVietnam::OnDisable() { languageChanged_.Reset(); }

void VerifyRealNameViewVietnam::Refresh() {
  SetLabel(titleLabel, VietnameseLabel("realname/verify_realname"));
  // The two texts are joined without a separator, so any space or line break between them has to
  // be part of the texts.
  SetLabel(descLabel, VietnameseLabel("realname/verify_view_vnm_content") + VietnameseLabel("realname/vnm_tips"));
  SetLabel(nameLabel, VietnameseLabel("realname/name_real"));
  SetLabel(addressLabel, VietnameseLabel("realname/address"));
  SetLabel(emailLabel, VietnameseLabel("realname/email"));
  SetLabel(phoneLabel, VietnameseLabel("realname/phone"));
  SetLabel(idLabel, VietnameseLabel("realname/certificate_id"));
  SetLabel(birthdayLabel, VietnameseLabel("realname/birthday"));
  SetLabel(approvalAuthPlaceLabel, VietnameseLabel("realname/approval_auth_place"));
  SetLabel(approvalDateLabel, VietnameseLabel("realname/approval_day"));
}

void VerifyRealNameViewVietnam::OnStart() {
  // Rows are named by member pointer, so one handler serves both and finds its row in the view it
  // is given.
  for (auto row : {&VerifyRealNameViewVietnam::birthday, &VerifyRealNameViewVietnam::approvalDate}) {
    auto open = [row](VerifyRealNameViewVietnam& view) { view.OpenDatePicker(row); };
    for (const auto& button : {(this->*row).dayButton, (this->*row).monthButton, (this->*row).yearButton}) {
      if (button) button->Object()->SetActive(true);
      detail::OnPress(*this, button, open);
    }
  }
  // Read only here, so a later change of the setting does not show or hide the button on a started
  // form.
  if (skipButton) skipButton->Object()->SetActive(Config::RealNameConfigManager::Instance().IsRealNameSkipAllowed());
  detail::OnPress(*this, skipButton, &VerifyRealNameViewVietnam::OnSkip);
  detail::OnPress(*this, submitButton, &VerifyRealNameViewVietnam::OnSubmit);
  const std::string phone = SignedInPhone();
  if (!phone.empty() && phoneInput) phoneInput->SetText(phone);
}

// Any of a row's three buttons leads here, and the picked date replaces all three texts.
void VerifyRealNameViewVietnam::OpenDatePicker(DateRow VerifyRealNameViewVietnam::*row) {
  const DateRow& dates = this->*row;
  const auto start = detail::DatePickerStart(TextOf(dates.dayInput), TextOf(dates.monthInput), TextOf(dates.yearInput));
  std::weak_ptr<Component> weak = weak_from_this();
  Halvern::NativeUtil::CallShowDatePicker(
      [weak, row](const Platform::DateTime& picked) {
        // The picker can answer after the form is gone; the date is then dropped.
        auto view = std::static_pointer_cast<VerifyRealNameViewVietnam>(weak.lock());
        if (!view || !view->IsAlive()) return;
        const DateRow& into = (*view).*row;
        // Written without leading zeros: 5 March 2001 becomes "5", "3" and "2001".
        if (into.dayInput) into.dayInput->SetText(std::to_string(picked.Day()));
        if (into.monthInput) into.monthInput->SetText(std::to_string(picked.Month()));
        if (into.yearInput) into.yearInput->SetText(std::to_string(picked.Year()));
      },
      start);
}

void VerifyRealNameViewVietnam::OnSubmit() {
  if (skipped_) return;
  // The trimmed phone is written back to the input before the result is read from it, so the
  // player sees what is sent: " 123 " becomes "123".
  if (phoneInput && !phoneInput->GetText().empty())
    phoneInput->SetText(std::string(Platform::Text::Trim(phoneInput->GetText())));
  LaunchSetRealNameViewResult result{.Name = TextOf(nameInput),
                                     .IdCardNumber = TextOf(idInput),
                                     .PhoneNumber = TextOf(phoneInput),
                                     .Email = TextOf(emailInput),
                                     .Address = TextOf(addressInput),
                                     .Type = "1",
                                     .BirthDay = TextOf(birthday.dayInput),
                                     .BirthMonth = TextOf(birthday.monthInput),
                                     .BirthYear = TextOf(birthday.yearInput),
                                     .ApprovalDateDay = TextOf(approvalDate.dayInput),
                                     .ApprovalDateMonth = TextOf(approvalDate.monthInput),
                                     .ApprovalDateYear = TextOf(approvalDate.yearInput),
                                     .ApprovalAuthPlace = TextOf(approvalAuthPlaceInput)};
  presses_.OnNext(Result::Ok(std::move(result)));
}

void VerifyRealNameViewVietnam::OnSkip() {
  if (skipped_) return;
  // Set before anything is sent, so a press arriving while subscribers handle the skip is ignored.
  skipped_ = true;
  Platform::Log::Info("Skip RealName Clicked");
  // The form goes below; the launches still hear the skip and the end.
  auto presses = presses_;
  // The answer has to precede the completion, since a completed stream delivers nothing more.
  presses.OnNext(Result::Ok({.IsSkip = true}));
  presses.OnCompleted();
  DoDestroy();
}

}  // namespace Korvane::RealName::UI
