// Sets a new password for a phone or e-mail account without the old one: a phone account
// proves itself with the SMS code typed here, an e-mail account by the link the account core
// has mailed. Opened with AccountChangePasswordOptions (which form, the account to fill in);
// AccountSdkController::CommonChangePassword checks and tells the player. After a reset the
// signed-out player meets the login view with the account filled in, a signed-in one the
// account information. Opened for a signed-in account, it belongs to that sign-in: once that
// ends the window closes it (CloseIfSignInEnded), and a late answer of its reset leads nowhere.
//
// Its parts, below its object: "Title" ("Text", "ExitBtn", "vn_cp_icon"); "Content" with
// "AccountInputField" (its "OnlyPhone", "OnlyEmail" and "PhoneCodeSelector"),
// "SendSmsContent" ("SmsInputField", "SendSmsBtn" with "DisableImage"), "PasswordContent"
// ("PasswordInputField" with "DiffImage", "See", "NotSee"), "ConfirmPasswordInputField" (with
// "DiffImage") and "ConfirmChangePasswordBtn". Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "accounts/sdk/state/account_state_manager.h"
#include "accounts/ui/view_manager.h"
#include "accounts/ui/window/account_change_password_options.h"
#include "agent_hub/config/config_enums.h"
#include "platform/async/task.h"
#include "platform/ui/geometry.h"

namespace Platform::UI {
class Button;
class Image;
class InputField;
class RectTransform;
}  // namespace Platform::UI

namespace Korvane::Services::Accounts::Sdk::UI {

class PhoneCodeSelectorComponent;

class AccountChangePasswordView : public Utils::UI::BaseUIView {
 public:
  std::shared_ptr<Platform::UI::Image> PartnerLogo;
  std::shared_ptr<Platform::UI::Button> ExitBtn;
  std::shared_ptr<Platform::UI::Button> SendSmsBtn;
  std::shared_ptr<Platform::UI::Button> ConfirmChangePasswordBtn;
  std::shared_ptr<Platform::SceneObject> SendSmsContentGa;
  std::shared_ptr<Platform::UI::InputField> AccountInputField;
  std::shared_ptr<Platform::UI::InputField> SendSmsInputField;
  std::shared_ptr<Platform::UI::InputField> PasswordInputField;
  std::shared_ptr<Platform::UI::InputField> ConfirmPasswordInputField;
  std::shared_ptr<Platform::UI::Button> PasswordSeeBtn;
  std::shared_ptr<Platform::UI::Button> PasswordNotSeeBtn;
  std::shared_ptr<Platform::SceneObject> PasswordDiffGa;
  std::shared_ptr<Platform::SceneObject> ConfirmPasswordDiffGa;
  Halvern::Config::LoginType AccountType = Halvern::Config::LoginType::Unknown;
  std::shared_ptr<Platform::SceneObject> OnlyPhone;
  std::shared_ptr<Platform::SceneObject> OnlyEmail;
  std::shared_ptr<PhoneCodeSelectorComponent> phoneCodeSelector;
  std::optional<AccountChangePasswordOptions> options;
  std::string NormalSprite;
  std::string HideSprite;

  void InitView() override;
  // The first argument, when it is an AccountChangePasswordOptions, chooses the form.
  void ShowView(const Utils::UI::ViewArgs& objects) override;
  void HideView(const Utils::UI::ViewArgs& objects) override;
  // Hides the view when it was shown for a signed-in account whose sign-in has ended; true
  // when it did. Shown signed out, the account is the player's typing and the view stays.
  bool CloseIfSignInEnded();

  // A national number (trimmed in the field) with "+" and the calling code; anything else as
  // it is.
  std::string NormalizeAccount(const std::string& account);
  // Classifies an account text (phone: the SMS-code row shows); no field is bound to it.
  void AccountValueChange(const std::string& value);
  void ShowSmsIntervalText(float seconds);
  void PasswordDiffAction();

  void ClickExitBtn();
  void ClickConfirmChangePasswordBtn();
  void ClickSendSmsBtn();
  void ClickPasswordSeeBtn();
  void ClickPasswordNotSeeBtn();
  // Drops the hub subscriptions; again is harmless.
  void Teardown();

 protected:
  void OnDestroy() override;

 private:
  Platform::FireAndForget Reset();
  Platform::FireAndForget SendCode();
  // The login view (with account) for a signed-out player, else the account information.
  static void ReturnAfter(const std::string& account);
  void Place(Platform::UI::Vector2 position, Platform::UI::Vector2 size);

  bool subscribed_ = false;
  // The sign-in of the signed-in account shown; none when shown signed out.
  std::optional<SignIn> shownFor_;
};

}  // namespace Korvane::Services::Accounts::Sdk::UI
