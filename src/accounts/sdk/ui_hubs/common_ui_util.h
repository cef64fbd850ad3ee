// The account UI's hub of general UI services: loading windows, dialogs, toasts, the resend
// countdown of the send-code buttons, opening a web page. The account SDK, the purchase feature
// and the real-name checks ask here without knowing the account window; the account window
// (or any host) provides a service by adding a handler to its list. A raiser whose list is
// empty does nothing, so everything runs before, or without, any window; only a dialog that
// somebody waits on says so (its closed action runs, see ShowDialogWindow).
//
//   CommonUiUtil::ShowMsgAction.Add([](const UiParent& parent, const std::string& msg, float s) { ... });
//   CommonUiUtil::ShowMsg(AccountSdkController::ShowLoadingTransformParent(), "登录成功", 4);
//
// The parent is the UI node under which a window or toast goes, passed on untyped; a provider
// takes it as its UI transform, and a parent of any other kind counts as none.
// Each raiser runs the list's handlers in order; a failing one is logged as the raiser's text
// ("ShowMsg Get Err:{0}") and the later ones still run; the caller never sees the failure.
// Lists: see handler_list.h (any thread may add or remove). Raise on the main thread.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "accounts/sdk/ui_hubs/handler_list.h"

namespace Korvane::Services::Accounts::Utils {

// The UI node a window or toast goes under; empty for none.
using UiParent = std::any;
// A button's action; may be empty.
using UiAction = std::function<void()>;
// A button's text and action.
using LabelledButton = std::pair<std::string, UiAction>;

class CommonUiUtil {
 public:
  enum class DialogOption : int32_t {
    Both = 0,
    OnlyDisAgreeBtn = 1,  // only the cancel button
    OnlyAgreeBtn = 2,     // only the confirm button
  };

  // parent, destroy time in seconds, extra text
  static inline HandlerList<void(const UiParent&, float, const std::string&)> ShowLoadingAction;
  static inline HandlerList<void(const UiParent&)> HideLoadingAction;
  // parent, title, content, confirm, cancel, which buttons
  static inline HandlerList<void(const UiParent&, const std::string&, const std::string&, const UiAction&,
                                 const UiAction&, DialogOption)>
      ShowDialogAction;
  // parent, title, content, confirm button, cancel button, closed. The window runs closed (when
  // set) if the dialog goes away with neither button pressed (its window or parent closed), so
  // a flow that waits for the player's choice is never left waiting.
  static inline HandlerList<void(const UiParent&, const std::string&, const std::string&, const LabelledButton&,
                                 const LabelledButton&, const UiAction&)>
      ShowNewDialogAction;
  // parent, message, seconds
  static inline HandlerList<void(const UiParent&, const std::string&, float)> ShowMsgAction;
  // seconds until a new code may be asked for
  static inline HandlerList<void(float)> WaitSmsTextAction;
  static inline HandlerList<void(const std::string&)> OpenUrlAction;
  static inline HandlerList<void(const UiAction&)> FocusCheckAction;
  static inline HandlerList<void()> ApplicationQuit;
  static inline HandlerList<void(const std::string&)> OpenScene;

  // A loading window under t that removes itself after destoryTime seconds; one per parent, a
  // second call restarts its time.
  static void ShowLoadingWindow(const UiParent& t, float destoryTime = 3, const std::string& extra = "");
  static void HideLoadingWindow(const UiParent& t);
  // "\n" in title and content is a line break; a button click runs its action, then closes.
  static void ShowDialogWindow(const UiParent& t, const std::string& title, const std::string& content,
                               const UiAction& onConfirm, const UiAction& onCancel,
                               DialogOption hideConfirmOrCancel = DialogOption::Both);
  // The same dialog: the buttons' texts are not used, only their actions.
  static void ShowDialogWindow(const UiParent& t, const std::string& title, const std::string& content,
                               const LabelledButton& onConfirm, const LabelledButton& onCancel,
                               DialogOption hideConfirmOrCancel);
  // The dialog with labelled buttons; a button shows only when its text is not empty. onClosed
  // runs instead of either button's action when the dialog goes away unanswered, and at once,
  // with a warning, when no handler took the dialog (none there, or each one failed), so a flow
  // that waits for the answer always gets one.
  static void ShowDialogWindow(const UiParent& t, const std::string& title, const std::string& content,
                               const LabelledButton& btnStr2OnConfirm, const LabelledButton& btnStr2OnCancel,
                               const UiAction& onClosed = {});
  // A toast of msg for seconds.
  static void ShowMsg(const UiParent& t, const std::string& msg, float seconds = 4);
  // The open code views start their resend countdown.
  static void SetWaitSmsText(float waitSeconds);
  // Nothing in the system opens the address; the game logic may add a handler that does. Only
  // an http(s) address reaches it; any other is logged and dropped.
  static void OpenUlr(const std::string& url);
  static void AddFocusCheckAction(const UiAction& action);
  static void OnApplicationQuit();
  static void OnOpenScene(const std::string& sceneName);
};

}  // namespace Korvane::Services::Accounts::Utils
