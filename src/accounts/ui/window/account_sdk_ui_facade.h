// The account window: made on first demand from the template "AccountSdkPrefabs/LoginWindow"
// under the persistent account canvas, it attaches the eight views to its children of their
// names, routes the window events, the hubs' requests and the account events to them, shows
// and hides itself by its canvas group, picks the login and register views of the distro's
// planes, runs the bind-phone mode of the phone-verification view and keeps the two corner
// buttons that switch between the account information and the cloud-save information. The
// views that show a signed-in account (the account information, the e-mail change, a
// signed-in password reset, the phone verification) close once the sign-in they were shown
// for ends: at the sign-out and login events, when the window shows, and at the latest in the
// next frame (a sign-out may raise no event).
//
//   auto window = AccountSdkUIFacade::GetAccountSdkUIFacade();   // found or made
//   window->ShowView({});
//   window->ShowPasswordLoginUI();
//
// InstallAccountUi() makes this window the account SDK's account UI (AccountUi::Window()), so
// the SDK's window operations and its password sign-in reach it. The window needs the account
// state (the SDK's bootstrap runs first): without it, and with a template that lacks a named
// part, making it fails and the error reaches the caller. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "accounts/sdk/state/account_results.h"
#include "accounts/sdk/ui_hubs/common_ui_util.h"
#include "accounts/ui/view_manager.h"
#include "platform/async/task.h"

namespace Platform::UI {
class Button;
class CanvasGroup;
class Template;
}  // namespace Platform::UI

namespace Korvane::Services::Accounts::Sdk {

namespace UI {
class AccountChangePasswordView;
class AccountInformationView;
class AccountLoginView;
class ChangeEmailView;
class CloudSaveInfoView;
class CommonPhoneVerifyView;
class EmailLoginRegisteView;
class PhoneRegisteView;
struct AccountChangePasswordOptions;
}  // namespace UI

class AccountSdkUIFacade : public Utils::UI::BaseUIView {
 public:
  static constexpr const char* kLoginWindowPath = "AccountSdkPrefabs/LoginWindow";

  // Whether InitView shows the account-information button (for windows set up afterwards).
  static bool _isAutoShowInfoBtn;
  // Replaces the built-in window template when set (the host application's).
  static std::shared_ptr<const Platform::UI::Template> CustomLoginWindowPrefab;

  std::shared_ptr<UI::CommonPhoneVerifyView> _commonPhoneVerifyView;
  std::shared_ptr<UI::AccountLoginView> _accountLoginView;
  std::shared_ptr<UI::PhoneRegisteView> _phoneRegisteView;
  std::shared_ptr<UI::EmailLoginRegisteView> _emailLoginRegisteView;
  std::shared_ptr<UI::ChangeEmailView> _changeEmailView;
  std::shared_ptr<UI::AccountInformationView> _accountInformationView;
  std::shared_ptr<UI::AccountChangePasswordView> _accountChangePasswordView;
  std::shared_ptr<UI::CloudSaveInfoView> _cloudSaveInfoView;
  std::shared_ptr<Platform::UI::CanvasGroup> _canvasGroup;
  std::shared_ptr<Platform::UI::Button> CloudSaveInfoBtn;
  std::shared_ptr<Platform::UI::Button> AccountInformationBtn;
  std::vector<Utils::UiAction> FocusActionList;

  // The account canvas ("AccountsCanvas"), found or made.
  static std::shared_ptr<Platform::SceneObject> GetCloudSaveCanvas();
  // The active window, or a new one from the template (set up when answered).
  static std::shared_ptr<AccountSdkUIFacade> GetAccountSdkUIFacade();
  // Hides the login view of the window.
  static void HideCloudSave();
  static void SetAutoShowRightBottom(bool isAutoShow);

  void InitView() override;
  // Visible, interactive and taking the pointer (the window stays off the view stack).
  void ShowView(const Utils::UI::ViewArgs& objects) override;
  void HideView(const Utils::UI::ViewArgs& objects) override;

  // The login view of the plane for a password sign-in (none while signed in or for a distro
  // without password sign-in); a banned user gets a toast.
  void ShowPasswordLoginUI();
  // The phone-verification view in bind-phone mode; callback (may be empty) runs once, when the
  // mode ends: the phone is bound, or the view is closed, hidden or taken over by another of its
  // openers. Asked again while it is open, it stays one binding, and every waiting callback
  // runs once at its end.
  void ShowCommonPhoneVerifyView(Utils::UiAction callback);
  void ClickInfoBtn();
  void ClickDataBtn();
  void ShowRightBottom();
  void HideRightBottom();

  // The views of the planes.
  Utils::UI::BaseUIView* GetLoginView() const;
  Utils::UI::BaseUIView* GetRegisteView() const;
  const std::shared_ptr<UI::CommonPhoneVerifyView>& GetCommonPhoneVerifyView() const { return _commonPhoneVerifyView; }
  void SetAccount(const std::string& account);
  void AddUsedAccount(const std::string& account);
  // With the flag: whether one of the views is showing. Without it: whether the
  // account-information button's object is active.
  bool GetAccountisActiveAndEnabled(bool isIgnorerightbottombtn) const;

  // ---- what the window listens to ----
  void OpenPhoneRegisteView();
  void OpenEmailRegisteView();
  void OpenChangePasswordView(const UI::AccountChangePasswordOptions& options);
  void OpenLoginView(const std::string& account);
  void CloseAccountLoginView();
  void OpenChangeEmailView();
  void FoucusAction(const Utils::UiAction& action);
  void OpenBindPhoneViewAction(const Utils::UiAction& action);
  void OpenLoginViewAction();
  void LogOut(bool logoutSuccess);
  void OnLoginResult(const AccountEventResult& eventResult);

  void OnFocus(bool hasFocus) override;

 protected:
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  Platform::FireAndForget BindPhone(uint64_t opening, std::string phone, std::string password, std::string code);
  // The end of the bind-phone mode: the account-information button and the mask back.
  void EndBindPhone();
  // The callbacks waiting on the bind-phone mode, each once.
  void RunBindPhoneWaiting();
  bool CloudInfoAllowed() const;
  // Closes each view that shows a sign-in that has ended.
  void CloseEndedViews();

  bool listening_ = false;
  // The callbacks of the bind-phone mode's openers, until it ends.
  Utils::UiAction bindPhoneWaiting_;
};

namespace UI {

// Makes the account UI part of the process (its templates, data and pictures built in) with
// this window, so that the account SDK finds it. Installing again replaces the account UI
// made before.
void InstallAccountUi();

}  // namespace UI

}  // namespace Korvane::Services::Accounts::Sdk
