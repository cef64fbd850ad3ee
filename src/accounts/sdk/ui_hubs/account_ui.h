// Where the account SDK meets the account window: the window itself (shown, hidden, its views
// brought to the front, its password login view), the widgets the SDK's UI hubs are served by
// (loading windows, dialogs, toasts, all under a parent node), the window's UI events and the
// persistent canvas under which everything of the account UI opens.
//
//   AccountUi::Install([](const std::shared_ptr<Platform::SceneObject>& canvas) {
//     return std::make_shared<LoginWindow>(canvas);     // the account UI's window
//   });
//   AccountUi::Window()->ShowPasswordLoginUI();          // made on first use, under the canvas
//   UiEventSystem::Broadcast(NewUIEventEnum::CloseLoginView);
//
// Without an installed window the SDK still runs: every window operation logs one warning and
// does nothing, and a sign-in that needs the password window ends as cancelled.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "accounts/sdk/ui_hubs/common_ui_util.h"
#include "accounts/sdk/ui_hubs/handler_list.h"

namespace Platform {
class SceneObject;
}

namespace Korvane::Services::Accounts::Utils {

// The account window's UI events that the SDK listens to.
enum class NewUIEventEnum : int32_t {
  CloseCloudSaveView = 2,  // the e-mail login view's exit button
  CloseLoginView = 4,      // the phone-or-e-mail login view's exit button
};

class UiEventSystem {
 public:
  using Listener = Handler<void()>;
  static void AddListener(NewUIEventEnum eventType, const Listener& handler);
  static void RemoveListener(NewUIEventEnum eventType, const Listener& handler);
  // Runs the event's listeners in order; a failing one is logged and stops that broadcast.
  static void Broadcast(NewUIEventEnum eventType);
};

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

  // The account UI's window maker; replaces the window made before.
  static void Install(Factory factory);
  static bool IsInstalled();
  // The window, made under the canvas on first use; null when none is installed.
  static std::shared_ptr<AccountUi> Window();
  // The scene object "AccountsCanvas" with its canvas, made (persistent) when missing.
  static Parent GetCloudSaveCanvas();
};

}  // namespace Korvane::Services::Accounts::Utils
