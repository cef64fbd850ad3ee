// The account window's view for e-mail accounts: a login pane (address, password, the used
// addresses, forgot-password and register buttons) and a register pane (address, password
// twice). The window shows it as the sign-in view when the login plane is EmailOnly and opens
// its register pane for OpenEmailRegisteView. It checks only the consent toggles and whether
// the distro closed registration; AccountSdkController::EmailOrPhoneLogin and EmailRegiste
// check, talk to the service and tell the player (a registration mails a link: no code is
// typed here). A successful sign-in hides it, whichever view started it.
//
// Its parts, below its object: "Title" ("Text", "ExitBtn", "vn_cp_icon");
// "EmailLoginRegisteContent" with "LoginView" ("RegisteViewBtn", "AccountDropdown",
// "LoginEmailInputField", "LoginPasswordInputField", "GotoChangePasswordBtn", "See", "NotSee",
// "LoginBtn", "PrivacyTog") and "RegisteView" ("RegisteEmailContent" with
// "RegisteEmailInputField", "Explain" and "infoBtn"; "RegistePasswordContent" with
// "RegistePasswordInputField" and "See"/"NotSee"; "RegisteConfirmPasswordInputField",
// "RegisteBtn", "PrivacyTog"); each password field has its "DiffImage" marker. Main thread
// only.
#pragma once

#include <memory>
#include <string>

#include "accounts/sdk/state/account_results.h"
#include "accounts/ui/view_manager.h"
#include "platform/async/task.h"

namespace Platform::UI {
class Button;
class Image;
class InputField;
class Text;
class Toggle;
}  // namespace Platform::UI

namespace Korvane::Services::Accounts::Utils::UI {
class LongTouch;
}

namespace Halvern::Config {
struct PasswordAuthGrantType;
}

namespace Korvane::Services::Accounts::Sdk::UI {

class AccountDropdown;

class EmailLoginRegisteView : public Utils::UI::BaseUIView {
 public:
  std::shared_ptr<Platform::UI::Image> PartnerLogo;
  std::shared_ptr<Platform::UI::Text> TitleText;
  std::shared_ptr<Platform::UI::Button> ExitBtn;
  std::shared_ptr<Platform::SceneObject> LoginView;
  std::shared_ptr<Platform::SceneObject> RegisteView;
  std::shared_ptr<Platform::UI::Button> RegisteViewBtn;
  std::shared_ptr<Platform::UI::InputField> LoginEmailInputField;
  std::shared_ptr<Platform::UI::InputField> LoginPasswordInputField;
  std::shared_ptr<Platform::UI::Button> LoginBtn;
  std::shared_ptr<Platform::UI::Button> GotoChangePasswordBtn;
  std::shared_ptr<Platform::UI::Button> RegisteBtn;
  std::shared_ptr<Platform::UI::InputField> RegisteEmailInputField;
  std::shared_ptr<Platform::UI::InputField> RegistePasswordInputField;
  std::shared_ptr<Platform::UI::InputField> RegisteConfirmPasswordInputField;
  std::shared_ptr<Platform::UI::Button> RegistePasswordSeeBtn;
  std::shared_ptr<Platform::UI::Button> RegistePasswordNotSeeBtn;
  std::shared_ptr<Platform::UI::Button> LoginPasswordSeeBtn;
  std::shared_ptr<Platform::UI::Button> LoginPasswordNotSeeBtn;
  std::shared_ptr<AccountDropdown> accountDropdown;
  std::shared_ptr<Platform::SceneObject> PasswordDiffGa;
  std::shared_ptr<Platform::SceneObject> ConfirmPasswordDiffGa;
  std::shared_ptr<Platform::UI::Text> ExplainText;
  std::shared_ptr<Utils::UI::LongTouch> InfoBtn;
  std::shared_ptr<Platform::UI::Toggle> LoginPrivacyPolicyToggle;
  std::shared_ptr<Platform::UI::Button> LoginShowPrivacyPolicyButton;
  std::shared_ptr<Platform::UI::Toggle> RegistePrivacyPolicyToggle;
  std::shared_ptr<Platform::UI::Button> RegisteShowPrivacyPolicyButton;
  std::string suggestRegisteAccount;
  bool bShake = false;

  // The distro asks for the privacy consent.
  static bool ShowPrivacyPolicy();
  // The distro's password grant; null when it has none (then nothing is registered here).
  static std::shared_ptr<Halvern::Config::PasswordAuthGrantType> passwordAuth();
  // The distro closed registration for its password grant (false without the grant).
  static bool DisabledRegister();

  void InitView() override;
  void ShowView(const Utils::UI::ViewArgs& objects) override;
  void HideView(const Utils::UI::ViewArgs& objects) override;

  // The register pane (a 2 s toast instead when the distro closed registration).
  void ClickRegisteViewBtn1();
  void ClickLoginViewBtn2();
  // The login address becomes account, unchecked.
  void SetAccount(const std::string& account);
  void AddUsedAccounts(const std::string& account);
  // Offered for the register pane, used once.
  void SetRegisteViewAccount(const std::string& account);
  void PasswordDiffAction();
  void OnLoginResult(const AccountEventResult& result);
  void ExplainTextLongTouchAction(bool isLongTouch);

  void ClickLoginBtn();
  void ClickRegisteBtn();
  void ClickExitBtn();
  void ClickGotoChangePasswordBtn();
  void ClickLoginPasswordSeeBtn();
  void ClickLoginPasswordNotSeeBtn();
  void ClickRegistePasswordSeeBtn();
  void ClickRegistePasswordNotSeeBtn();
  // Drops the subscriptions of the view and its list; again is harmless.
  void Teardown();

 protected:
  void OnDestroy() override;

 private:
  Platform::FireAndForget SignIn();
  Platform::FireAndForget Register();
  void OnRegistSuccessHandle();
  // Back to the login pane, or (phone and e-mail sign-in both accepted) out to the login view
  // of the plane.
  void LeaveRegisterPane();
  void SetTitle(bool login);

  bool subscribed_ = false;
};

}  // namespace Korvane::Services::Accounts::Sdk::UI
