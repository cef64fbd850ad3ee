// The Vietnam identity form under the SDK canvas: full name, address, e-mail, phone, identity
// number, birth date, approval place and approval date, with submit and (where the distro
// allows skipping) skip.
//
//   VerifyRealNameViewVietnam::LaunchSetRealNameViewObservable().Subscribe([](const LaunchAnswer& a) {
//     if (a->Data().IsSkip) return;              // the form closed itself; the stream ends
//     submit(a->Data());                         // the form stays open
//   });
//   VerifyRealNameViewVietnam::DoDestroy();      // when accepted
//
// One form at a time (a single instance). Every submit press is reported (the phone input
// trimmed first) until the first skip press, which is reported with IsSkip alone and ends the
// stream. The labels follow the game's texts in Vietnamese, else in the current language, else
// stay empty, and are refreshed on a change of language while the form is shown. The date rows
// open the native date picker, at the row's date or, when the row holds none (or no valid
// one), at today 19 years ago. Showing and removing raise the account SDK's real-name view
// events with "1". The inputs are not checked here.
//
// Thread: the main thread.
#pragma once

#include <memory>
#include <string>

#include "platform/base/event.h"
#include "platform/engine/scene_object.h"
#include "platform/rx/observable.h"
#include "platform/rx/subject.h"
#include "real_name/verify_real_name_view.h"

namespace Platform {
class DateTime;
}
namespace Platform::UI {
class Text;
}

namespace Korvane::RealName::UI {

class VerifyRealNameViewVietnam : public Platform::Component {
 public:
  static constexpr std::string_view kTemplatePath = "Prefabs/VerifyRealNameViewVietnam";
  static constexpr std::string_view kFallbackPath = "Fallback/Prefabs/VerifyRealNameViewVietnam";
  // The rows' place in the template.
  static constexpr std::string_view kRowsPath = "content/Scroll View/Viewport/Content";

  static Platform::Rx::Observable<LaunchAnswer> LaunchSetRealNameViewObservable();
  static std::shared_ptr<VerifyRealNameViewVietnam> Show();
  static void DoDestroy();
  static void Hide();
  // The form on screen, or null.
  static std::shared_ptr<VerifyRealNameViewVietnam> Current();

  // Day, month and year of a date row, each with the button over it that opens the picker.
  struct DateRow {
    std::shared_ptr<Platform::UI::InputField> dayInput, monthInput, yearInput;
    std::shared_ptr<Platform::UI::Button> dayButton, monthButton, yearButton;
  };

  std::shared_ptr<Platform::UI::Text> titleLabel;
  std::shared_ptr<Platform::UI::Text> descLabel;
  std::shared_ptr<Platform::UI::Text> nameLabel, addressLabel, emailLabel, phoneLabel, idLabel;
  std::shared_ptr<Platform::UI::Text> birthdayLabel, approvalAuthPlaceLabel, approvalDateLabel;
  std::shared_ptr<Platform::UI::InputField> nameInput, addressInput, emailInput, phoneInput, idInput;
  std::shared_ptr<Platform::UI::InputField> approvalAuthPlaceInput;
  DateRow birthday, approvalDate;
  std::shared_ptr<Platform::UI::Button> submitButton;
  std::shared_ptr<Platform::UI::Button> skipButton;

  // Sets every label from the game's texts (Vietnamese first).
  void Refresh();

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnStart() override;

 private:
  void OnSubmit();
  void OnSkip();
  void OpenDatePicker(DateRow VerifyRealNameViewVietnam::*row);

  Platform::Rx::Subject<LaunchAnswer> presses_;
  Platform::Subscription languageChanged_;
  bool skipped_ = false;
};

namespace detail {
// Where a date row's picker opens: the row's date, or today (local) 19 years ago when the
// three texts are not all there or make no calendar date.
Platform::DateTime DatePickerStart(const std::string& day, const std::string& month, const std::string& year);
}  // namespace detail

}  // namespace Korvane::RealName::UI
