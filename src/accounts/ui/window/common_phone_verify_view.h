// The shared form that proves a phone number: calling code, number, SMS code and (where the
// opener asks) the account password. It binds or changes nothing itself: confirming hands
// (true, full number, password, code) to whoever opened it through VerifyPhoneResult, and that
// opener runs the account core's flow and hides the view on success. The opener chooses the
// title picture, the title, the guide line, the password field and how the view closes.
//
//   const auto opening = view->BeginOpening(this, [] { ... the opener's end ... });
//   view->SetTitleGa(view->BindPhoneImageGa).SetTitleText(title).SetGuideText(guide);
//   view->SubscribeResult([](bool, const std::string& phone, const std::string& password,
//                            const std::string& code) { ... });
//   view->ShowView({});
//
// Every hide drops the VerifyPhoneResult subscribers, empties the fields, returns to the exit
// button (dropping a direct-close action, which so runs at most once), ends the opening and
// runs the AfterHideView handlers added since the last hide, once. An opener that finds the
// view open by another takes it over: the earlier opening is hidden first, as a close, so its
// opener hears at once and never later. Every opener proves a phone for the signed-in account:
// an opening belongs to the sign-in it began in, and once that ends the window closes the
// view (CloseIfSignInEnded), which ends the opening as a close does. Its parts, below its object:
// "Title" ("Text", "ExitBtn", "CloseBtn", "ChangePhoneImage", "BindPhoneImage",
// "SercurityVerifyImage"), "Mask", "Content" ("GuideText", "IntervalTextContent/IntervalText",
// "SmsContent/SendSmsBtn" with "DisableImage", "SmsContent/SmsInputField", "VerifySmsCodeBtn",
// "PhoneNumberInputField", "PhoneCodeSelector", "PasswordInputField"). Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "accounts/sdk/state/account_state_manager.h"
#include "accounts/sdk/ui_hubs/common_ui_util.h"
#include "accounts/ui/view_manager.h"
#include "platform/async/task.h"
#include "platform/base/event.h"

namespace Platform::UI {
class Button;
class InputField;
class Text;
}  // namespace Platform::UI

namespace Korvane::Services::Accounts::Sdk::UI {

class PhoneCodeSelectorComponent;

class CommonPhoneVerifyView : public Utils::UI::BaseUIView {
 public:
  // (result, phoneNumber, password, code); result is always true.
  Platform::Event<bool, const std::string&, const std::string&, const std::string&> VerifyPhoneResult;
  Platform::Event<> AfterHideView;
  Utils::UiAction onDirectClose;

  std::shared_ptr<Platform::SceneObject> ChangePhoneImageGa;
  std::shared_ptr<Platform::SceneObject> BindPhoneImageGa;
  std::shared_ptr<Platform::SceneObject> SercurityVerifyImageGa;
  std::array<std::shared_ptr<Platform::SceneObject>, 3> ImageGas;
  std::shared_ptr<Platform::UI::Text> TitleText;
  std::shared_ptr<Platform::UI::Text> GuideText;
  std::shared_ptr<Platform::UI::Text> IntervalText;
  std::shared_ptr<Platform::UI::Button> ExitBtn;
  std::shared_ptr<Platform::UI::Button> CloseBtn;
  std::shared_ptr<Platform::UI::Button> SendSmsBtn;
  std::shared_ptr<Platform::UI::Button> VerifySmsCodeBtn;
  std::shared_ptr<Platform::UI::InputField> PhoneNumberInputField;
  std::shared_ptr<Platform::UI::InputField> SmsInputField;
  std::shared_ptr<Platform::UI::InputField> PasswordInputField;
  std::shared_ptr<Platform::SceneObject> MaskGo;
  std::shared_ptr<PhoneCodeSelectorComponent> phoneCodeSelector;
  std::string NormalSprite;
  std::string HideSprite;

  void InitView() override;
  void ShowView(const Utils::UI::ViewArgs& objects) override;
  void HideView(const Utils::UI::ViewArgs& objects) override;

  CommonPhoneVerifyView& SetTitleText(const std::string& text);
  CommonPhoneVerifyView& SetGuideText(const std::string& text);
  CommonPhoneVerifyView& HideGuideText();
  // Close button instead of the exit button until the view next hides; action runs when the
  // player closes the view.
  CommonPhoneVerifyView& SetDirectClose(Utils::UiAction action);
  // The opener's VerifyPhoneResult handler, in place of an earlier opener's: a view opened
  // again before it hid still runs one flow per confirmation.
  CommonPhoneVerifyView& SubscribeResult(decltype(VerifyPhoneResult)::Handler handler);
  // Starts opener's opening, before the opener sets the view up; ended (may be empty) runs once,
  // when the opening ends at the view's next hide. While another opener's opening is open,
  // the view is hidden first, which ends that one. The same opener asking again goes on with
  // its opening, with ended in place of its earlier end. Answers the opening's number.
  uint64_t BeginOpening(const void* opener, Utils::UiAction ended);
  // Whether the opening of that number is still open: an opener's late answer acts only then.
  bool IsOpen(uint64_t opening) const { return opening_ && opening_->number == opening; }
  // Hides the view when its opening's sign-in has ended; true when it did.
  bool CloseIfSignInEnded();
  // Shows the title picture ga (one of ImageGas) and hides the others.
  CommonPhoneVerifyView& SetTitleGa(const std::shared_ptr<Platform::SceneObject>& ga);

  // A national number (7 to 11 digits, trimmed in the field) with "+" and the calling code;
  // anything else as it is.
  std::string NormalizeAccount(const std::string& account);
  void ShowSmsIntervalText(float seconds);

  void ClickExitBtn();
  void ClickCloseBtn();
  void ClickSendSmsBtn();
  void ClickVerifySmsCodeBtn();
  // Drops the countdown subscription; again is harmless.
  void Teardown();

 protected:
  void OnDestroy() override;

 private:
  Platform::FireAndForget SendCode();

  struct Opening {
    const void* opener;
    uint64_t number;
    Utils::UiAction ended;
    SignIn signIn;
  };
  bool subscribed_ = false;
  std::optional<Opening> opening_;
  uint64_t openings_ = 0;
};

}  // namespace Korvane::Services::Accounts::Sdk::UI
