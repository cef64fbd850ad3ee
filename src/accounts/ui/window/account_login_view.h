// The password sign-in view of builds whose login plane is PhoneOrEmail: a phone tab (calling
// code and number) and an e-mail tab, the password, lists of the accounts used before, the
// privacy consent, and the ways to registration, the password reset and out of the window.
// It checks nothing itself: AccountSdkController::EmailOrPhoneLogin checks, signs in and
// tells the player; the view hides on success. Shown while nobody is signed in and a sign-in
// is remembered, it starts the automatic sign-in (it only asks whether one is remembered).
//
// Its parts, below its object (the window's child "AccountLoginView"): "AccountLoginContent"
// with "AccountContent" (number field "AccountInputField", "AccountDropdown",
// "PhoneCodeSelector"), "EmailContent" ("AccountInputField", "AccountDropdown"),
// "LoginWayContent" (tabs "SelectPhone" and "SelectEmail", each with "Text", "SelectImage" and
// "UnSelectImage"), "PasswordContent" ("PasswordInputField", "PasswordSeeBtn",
// "PasswordNotSeeBtn"), "LoginBtn" and "PrivacyTog" (with "Button" and "Background_Red");
// "SundryContent" with "GotoPhoneRegisteViewBtn" and "GotoChangePasswordViewBtn"; "Title" with
// "ExitBtn" and "Text". Main thread only.
#pragma once

#include <memory>
#include <string>

#include "accounts/ui/view_manager.h"
#include "platform/async/task.h"

namespace Platform::UI {
class Button;
class InputField;
class Toggle;
}  // namespace Platform::UI

namespace Korvane::Services::Accounts::Sdk::UI {

class AccountDropdown;
class PhoneCodeSelectorComponent;

class AccountLoginView : public Utils::UI::BaseUIView {
 public:
  std::shared_ptr<Platform::UI::InputField> PhoneAccountInputField;
  std::shared_ptr<Platform::UI::InputField> EmailInputField;
  std::shared_ptr<Platform::UI::InputField> PasswordInputField;
  std::shared_ptr<Platform::UI::Button> LoginBtn;
  std::shared_ptr<Platform::UI::Button> GotoRegisteViewBtn;
  std::shared_ptr<Platform::UI::Button> GotoChangePasswordViewBtn;
  std::shared_ptr<Platform::UI::Button> ExitBtn;
  std::shared_ptr<Platform::UI::Button> PasswordSeeBtn;
  std::shared_ptr<Platform::UI::Button> PasswordNotSeeBtn;
  std::shared_ptr<Platform::SceneObject> LoginWayContent;
  std::shared_ptr<Platform::UI::Button> SelectPhone;
  std::shared_ptr<Platform::UI::Button> SelectEmail;
  bool IsPhoneSelect = true;
  std::shared_ptr<PhoneCodeSelectorComponent> phoneCodeSelector;
  std::shared_ptr<AccountDropdown> phoneAccountDropdown;
  std::shared_ptr<AccountDropdown> emailAccountDropdown;
  std::shared_ptr<Platform::UI::Toggle> PrivacyPolicyToggle;
  std::shared_ptr<Platform::UI::Button> ShowPrivacyPolicyButton;
  std::shared_ptr<Platform::SceneObject> content;
  std::shared_ptr<Platform::SceneObject> AccountContent;
  std::shared_ptr<Platform::SceneObject> EmailContent;
  std::shared_ptr<Platform::SceneObject> PasswordContent;
  bool bShake = false;

  void InitView() override;
  void ShowView(const Utils::UI::ViewArgs& objects) override;
  void HideView(const Utils::UI::ViewArgs& objects) override;

  // A national number (7 to 11 digits) goes into the phone field, an e-mail address into the
  // e-mail field; anything else changes nothing.
  void SetAccount(const std::string& account);
  void AddUsedAccounts(const std::string& account);

  void OnSelectPhone();
  void OnSelectEmail();
  // "+" code " " number on the phone tab, the address on the e-mail tab.
  std::string NormalizeAccount() const;
  void ClickLoginBtn();
  void ClickGotoRegisteViewBtn();
  void ClickGotoChangePasswordViewBtn();
  void ClickExitBtn();
  void ClickPasswordSeeBtn();
  void ClickPasswordNotSeeBtn();
  // Drops the lists' sign-in subscriptions; again is harmless.
  void Teardown();

 protected:
  void OnDestroy() override;

 private:
  Platform::FireAndForget SignIn();
  void FillPhone(const std::string& text);
  void FillEmail(const std::string& text);
  void HandleMoreThanOneLoginType();
  void HandleOnlyOneLoginType();
  void SelectTab(bool phone);
};

}  // namespace Korvane::Services::Accounts::Sdk::UI
