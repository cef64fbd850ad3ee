/*
 * Passes each UI request on to the handler list of its kind. Most methods are just that one
 * guarded call, and nothing is queued: a request made while its list is empty is lost. Two do
 * more: the dialog with a closed action gives its own answer when no handler took it, and OpenUlr
 * turns away addresses that are not web pages. The lists are static and shared by the whole
 * process, and the reset registered here empties them.
 */
#include "accounts/sdk/ui_hubs/common_ui_util.h"

#include "platform/base/log.h"
#include "platform/base/process_state.h"
#include "platform/http/uri.h"
#include "service_core/log_helper.h"

namespace Korvane::Services::Accounts::Utils {

namespace {

// The lists outlive any window, so a reset has to drop the handlers, or they could go on calling
// into objects of the run before. A list added to CommonUiUtil needs its entry here too.
const bool registered = Platform::ProcessState::Register(
    "accounts.common_ui_util",
    [] {
      CommonUiUtil::ShowLoadingAction.Clear();
      CommonUiUtil::HideLoadingAction.Clear();
      CommonUiUtil::ShowDialogAction.Clear();
      CommonUiUtil::ShowNewDialogAction.Clear();
      CommonUiUtil::ShowMsgAction.Clear();
      CommonUiUtil::WaitSmsTextAction.Clear();
      CommonUiUtil::OpenUrlAction.Clear();
      CommonUiUtil::FocusCheckAction.Clear();
      CommonUiUtil::ApplicationQuit.Clear();
      CommonUiUtil::OpenScene.Clear();
    },
    Platform::ProcessState::kFeatures);

}  // namespace

void CommonUiUtil::ShowLoadingWindow(const UiParent& t, float destoryTime, const std::string& extra) {
  ShowLoadingAction.InvokeGuarded("ShowLoadingWindow Get Err:{0}", t, destoryTime, extra);
}

void CommonUiUtil::HideLoadingWindow(const UiParent& t) {
  HideLoadingAction.InvokeGuarded("HideLoadingWindow Get Err:{0}", t);
}

void CommonUiUtil::ShowDialogWindow(const UiParent& t, const std::string& title, const std::string& content,
                                    const UiAction& onConfirm, const UiAction& onCancel,
                                    DialogOption hideConfirmOrCancel) {
  ShowDialogAction.InvokeGuarded("ShowDialogAction Get Err:{0}", t, title, content, onConfirm, onCancel,
                                 hideConfirmOrCancel);
}

void CommonUiUtil::ShowDialogWindow(const UiParent& t, const std::string& title, const std::string& content,
                                    const LabelledButton& onConfirm, const LabelledButton& onCancel,
                                    DialogOption hideConfirmOrCancel) {
  // The required sixth argument, a DialogOption, selects this overload; five arguments with
  // labelled buttons go to the next one, where the labels do count.
  ShowDialogAction.InvokeGuarded("ShowDialogAction Get Err:{0}", t, title, content, onConfirm.second,
                                 onCancel.second, hideConfirmOrCancel);
}

void CommonUiUtil::ShowDialogWindow(const UiParent& t, const std::string& title, const std::string& content,
                                    const LabelledButton& btnStr2OnConfirm, const LabelledButton& btnStr2OnCancel,
                                    const UiAction& onClosed) {
  // True once at least one handler ran without failing; from then on the window has the duty to
  // run onClosed.
  if (ShowNewDialogAction.InvokeGuarded("ShowNewDialogWindow Get Err:{0}", t, title, content, btnStr2OnConfirm,
                                        btnStr2OnCancel, onClosed))
    return;
  Platform::Log::Warning("No account window shows the dialog \"" + title + "\"; it counts as closed unanswered.");
  // Runs before this method returns and outside the guard, so the caller's state must be ready
  // beforehand and an exception from it reaches the caller. The check matters because calling an
  // empty std::function throws, and empty is the default.
  if (onClosed) onClosed();
}

void CommonUiUtil::ShowMsg(const UiParent& t, const std::string& msg, float seconds) {
  ShowMsgAction.InvokeGuarded("ShowMsg Get Err:{0}", t, msg, seconds);
}

void CommonUiUtil::SetWaitSmsText(float waitSeconds) {
  WaitSmsTextAction.InvokeGuarded("SetWaitSmsText Get Err:{0}", waitSeconds);
}

void CommonUiUtil::OpenUlr(const std::string& url) {
  // Only web pages reach an opener; the address itself stays out of the log.
  if (!Platform::Http::IsWebAddress(url)) {
    Core::Libs::LogHelper::Instance().LogError("OpenUlr: the address is no http(s) web page; nothing is opened.");
    return;
  }
  OpenUrlAction.InvokeGuarded("OpenUlr Get Err:{0}", url);
}

void CommonUiUtil::AddFocusCheckAction(const UiAction& action) {
  FocusCheckAction.InvokeGuarded("AddFocusCheckAction Get Err:{0}", action);
}

void CommonUiUtil::OnApplicationQuit() { ApplicationQuit.InvokeGuarded("ApplicationQuit Get Err:{0}"); }

void CommonUiUtil::OnOpenScene(const std::string& sceneName) {
  OpenScene.InvokeGuarded("OpenScene Get Err:{0}", sceneName);
}

}  // namespace Korvane::Services::Accounts::Utils
