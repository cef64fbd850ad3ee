// Where the account SDK meets the account UI: the widgets the SDK's UI hubs are served by
// (loading windows, dialogs, toasts, all under a parent node), the window itself (shown,
// hidden, its views brought to the front, its password login view) and the persistent canvas
// under which everything of the account UI opens. The window's events go over EventSystem
// (event_system.h).
//
//   AccountUi::Install([](const std::shared_ptr<Platform::SceneObject>& canvas) {
//     return std::make_shared<MyAccountUi>(canvas);     // the account UI of the build
//   });
//   AccountUi::Window()->ShowPasswordLoginUI();          // made on first use, under the canvas
//   EventSystem::Broadcast(Sdk::UI::NewUIEventEnum::CloseLoginView);
//
// Without an installed account UI the SDK still runs and shows nothing (a labelled dialog counts
// as closed unanswered, so the flow waiting on it answers); an account UI without its window
// (HasWindow false) serves the widgets, and every window operation logs one warning and does
// nothing, so a sign-in that needs the password window ends as cancelled.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "accounts/sdk/ui_hubs/common_ui_util.h"

namespace Platform {
class SceneObject;
}

namespace Korvane::Services::Accounts::Utils {

class AccountUi {
 public:
  using Parent = std::shared_ptr<Platform::SceneObject>;
  using Factory = std::function<std::shared_ptr<AccountUi>(const Parent& canvas)>;

  virtual ~AccountUi() = default;

  // ---- the widgets; parent may be null ----
  // The loading window of parent, removed after destroyTime seconds; again restarts its time.
  virtual void ShowLoadingWindow(const Parent& parent, float destroyTime) = 0;
  virtual void HideLoadingWindow(const Parent& parent) = 0;
  virtual void ShowDialogWindow(const Parent& parent, const std::string& title, const std::string& content,
                                const UiAction& onConfirm, const UiAction& onCancel,
                                CommonUiUtil::DialogOption hideConfirmOrCancel) = 0;
  // A button shows only when its text is not empty; closed runs when the dialog goes away
  // unanswered.
  virtual void ShowDialogWindow(const Parent& parent, const std::string& title, const std::string& content,
                                const LabelledButton& confirm, const LabelledButton& cancel,
                                const UiAction& closed) = 0;
  virtual void ShowTmpMsg(const Parent& parent, const std::string& msg, float seconds) = 0;

  // ---- the window ----
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void ClickDataBtn() = 0;  // the account information view in front
  virtual void ClickInfoBtn() = 0;  // the cloud-save information view in front
  virtual void HideRightBottom() = 0;
  virtual void ShowRightBottom() = 0;
  virtual void SetAccountInformationBtnActive(bool active) = 0;
  // The distro's login plane with its login view.
  virtual void ShowPasswordLoginUI() = 0;
  // The phone-verification view as the bind-phone form; callback runs when the player closes
  // it or once the phone is bound. An account UI without that view logs it and calls back at once.
  virtual void ShowCommonPhoneVerifyView(const UiAction& callback);
  // Whether this account UI has its window (the window operations above do something).
  virtual bool HasWindow() const { return true; }

  // The account UI's maker; replaces the one made before.
  static void Install(Factory factory);
  static bool IsInstalled();
  // The installed account UI, made under the canvas on first use; null when none is installed.
  static std::shared_ptr<AccountUi> Installed();
  // The installed account UI when it has its window; otherwise null, with one warning.
  static std::shared_ptr<AccountUi> Window();
  // The active scene object "AccountsCanvas"; when there is none, made from the template
  // "AccountSdkPrefabs/AccountsCanvas" (a plain canvas when the build has no such template),
  // named so and kept across scene loads.
  static Parent GetCloudSaveCanvas();
};

}  // namespace Korvane::Services::Accounts::Utils
