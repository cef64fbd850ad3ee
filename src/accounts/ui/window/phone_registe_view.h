// Registration of a password account named by a phone number, in two steps: step 1 takes the
// number (with its calling code), sends an SMS code and verifies it; step 2 takes the password
// twice and registers the number step 1 verified, with that code. On success the number joins
// the used accounts and the login view comes back. The account core's flows check, throttle
// and tell the player; the view orders the steps, builds the full number, asks for the privacy
// consent, runs the resend countdown and shows the passwords-differ markers.
//
// Its parts, below its object: "Title" ("ExitBtn", "Text"); "TwoStepRegiste" with "Step1"
// ("PhoneCodeSelector", "PhoneNumberInputField", "SmsInputField", "SendSmsBtn" with its
// "DisableImage", "ConfirmSmsBtn", "StepText", "PrivacyTog") and "Step2"
// ("PasswordInputField" and "ConfirmPasswordInputField" each with "DiffImage", "See",
// "NotSee", "SetPasswordBtn", "StepText", "GuideText"). Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "accounts/ui/view_manager.h"
#include "platform/async/task.h"

namespace Platform::UI {
class Button;
class InputField;
class Text;
class Toggle;
}  // namespace Platform::UI

namespace Korvane::Services::Accounts::Sdk::UI {

class PhoneCodeSelectorComponent;

enum class TwoStep : int32_t { CloseStep = 0, VerifyCellPhone = 1, SetPassword = 2 };

class PhoneRegisteView : public Utils::UI::BaseUIView {
 public:
  TwoStep currectStep = TwoStep::VerifyCellPhone;
  std::string suggestRegisteAccount;
  std::string lastVerifySuccessPhoneNumber;
  std::string lastVerifySuccessVerificationCode;
  bool IsUseComplexPasswordCheck = false;
  bool bShake = false;
  std::shared_ptr<PhoneCodeSelectorComponent> phoneCodeSelector;
  std::string NormalSprite;
  std::string HideSprite;

  std::shared_ptr<Platform::SceneObject> TwoStepRegiste;
  std::shared_ptr<Platform::SceneObject> Step1;
  std::shared_ptr<Platform::SceneObject> Step2;
  std::shared_ptr<Platform::UI::Button> ExitBtn;
  std::shared_ptr<Platform::UI::InputField> PhoneNumberInputField;
  std::shared_ptr<Platform::UI::InputField> SmsInputField;
  std::shared_ptr<Platform::UI::Button> SendSmsBtn;
  std::shared_ptr<Platform::UI::Button> ConfirmSmsBtn;
  std::shared_ptr<Platform::UI::Text> Step1Text;
  std::shared_ptr<Platform::UI::Toggle> PrivacyPolicyToggle;
  std::shared_ptr<Platform::UI::InputField> PasswordInputField;
  std::shared_ptr<Platform::UI::InputField> ConfirmPasswordInputField;
  std::shared_ptr<Platform::SceneObject> PasswordDiffGa;
  std::shared_ptr<Platform::SceneObject> ConfirmPasswordDiffGa;
  std::shared_ptr<Platform::UI::Button> SeeBtn;
  std::shared_ptr<Platform::UI::Button> NotSeeBtn;
  std::shared_ptr<Platform::UI::Button> SetPasswordBtn;

  void InitView() override;
  void ShowView(const Utils::UI::ViewArgs& objects) override;
  void HideView(const Utils::UI::ViewArgs& objects) override;

  // VerifyCellPhone and SetPassword show their panel; CloseStep hides the view and brings the
  // login view back; another value does nothing.
  void SetStep(TwoStep step);
  // "+" code " " the trimmed number (trimmed in the field too); empty for an empty field.
  std::string NormalizePhoneNumber();
  // Kept only when it is a full phone number.
  void SetRegisteViewAccount(const std::string& account);
  void PasswordDiffAction();
  void ShowSmsIntervalText(float seconds);

  void ClickReturnBtn();
  void ClickTwoStep1SendSmsBtn();
  void ClickTwoStep1ConfirmSmsBtn();
  void ClickTwoStep2SetPasswordBtn();
  void ClickTwoStep2PasswordSeeBtn();
  void ClickTwoStep2PasswordNotSeeBtn();
  void TwinkleRedStroke();
  // Drops the hub subscriptions; again is harmless.
  void Teardown();

 protected:
  void OnDestroy() override;

 private:
  Platform::FireAndForget SendCode();
  Platform::FireAndForget VerifyCode();
  Platform::FireAndForget Register();
  bool ConsentMissing();

  bool subscribed_ = false;
};

}  // namespace Korvane::Services::Accounts::Sdk::UI
