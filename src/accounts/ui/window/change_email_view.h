// Replaces the signed-in account's e-mail address: the new address, a code mailed to it (the
// resend countdown is the one shared with every code view), the account password.
// AccountSdkController::EmailChangeAccount checks and tells the player; on success its notice
// signs the player out. The view's own check: a code for the address the account has already
// is not asked for. It belongs to the sign-in it was shown for: once that ends the window
// closes it (CloseIfSignInEnded), and a late answer of that sign-in's change leaves the view
// alone.
//
// Its parts, below its object: "Title" ("Text", "ExitBtn") and "EmailLoginRegisteContent/
// Content" with "EmailInputField", "NewEmailInputField" (its "DiffImage"), "PasswordInputField",
// "VerificationCodeContent" ("VerificationCodeInputField", "SendVerificationCodeBtn" with
// "DisableImage") and "ChangeEmailBtn". Main thread only.
#pragma once

#include <memory>
#include <string>

#include "accounts/sdk/state/account_state_manager.h"
#include "accounts/ui/view_manager.h"
#include "platform/async/task.h"

namespace Platform::UI {
class Button;
class InputField;
}  // namespace Platform::UI

namespace Korvane::Services::Accounts::Sdk::UI {

class ChangeEmailView : public Utils::UI::BaseUIView {
 public:
  std::shared_ptr<Platform::UI::InputField> EmailInputField;
  std::shared_ptr<Platform::UI::InputField> NewEmailInputField;
  std::shared_ptr<Platform::UI::InputField> PasswordInputField;
  std::shared_ptr<Platform::UI::InputField> VerificationCodeInputField;
  std::shared_ptr<Platform::UI::Button> ExitBtn;
  std::shared_ptr<Platform::UI::Button> SendVerificationCodeBtn;
  std::shared_ptr<Platform::UI::Button> ChangeEmailBtn;
  std::shared_ptr<Platform::SceneObject> PasswordDiffGa;
  std::string NormalSprite;
  std::string HideSprite;

  void InitView() override;
  // The current address; its field hides when the account has none (also when nobody is
  // signed in).
  void ShowView(const Utils::UI::ViewArgs& objects) override;
  void HideView(const Utils::UI::ViewArgs& objects) override;
  // Hides the view when the sign-in it was shown for has ended; true when it did.
  bool CloseIfSignInEnded();

  void ClickExitBtn();
  void ClickSendVerificationCodeBtn();
  void ClickChangeEmailBtn();
  void ShowVerificationCodeIntervalText(float seconds);
  // Drops the countdown subscription; again is harmless.
  void Teardown();

 protected:
  void OnDestroy() override;

 private:
  Platform::FireAndForget SendCode();
  Platform::FireAndForget Change();

  bool subscribed_ = false;
  SignIn shownFor_;
};

}  // namespace Korvane::Services::Accounts::Sdk::UI
