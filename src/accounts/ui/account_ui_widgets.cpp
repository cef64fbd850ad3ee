/*
 * Forwards the SDK's widget calls to UiUtil and UITempMsg, handing on the raw node inside the
 * caller's parent pointer. It keeps no state of its own; the dialogs, toasts and loading windows
 * belong to the scene.
 */
#include "accounts/ui/account_ui_widgets.h"

#include "accounts/ui/built_ins.h"
#include "accounts/ui/ui_temp_msg.h"
#include "accounts/ui/ui_util.h"
#include "accounts/ui/ui_window_dialog.h"
#include "platform/base/log.h"

namespace Korvane::Services::Accounts::Sdk::UI {

using Utils::UI::UiUtil;

void AccountUiWidgets::ShowLoadingWindow(const Parent& parent, float destroyTime) {
  UiUtil::ShowLoadingWindow(parent.get(), destroyTime);
}

void AccountUiWidgets::HideLoadingWindow(const Parent& parent) { UiUtil::HideLoadingWindow(parent.get()); }

void AccountUiWidgets::ShowDialogWindow(const Parent& parent, const std::string& title, const std::string& content,
                                        const Utils::UiAction& onConfirm, const Utils::UiAction& onCancel,
                                        Utils::CommonUiUtil::DialogOption hideConfirmOrCancel) {
  UiUtil::ShowDialogWindow(parent.get(), title, content, onConfirm, onCancel, hideConfirmOrCancel);
}

void AccountUiWidgets::ShowDialogWindow(const Parent& parent, const std::string& title, const std::string& content,
                                        const Utils::LabelledButton& confirm, const Utils::LabelledButton& cancel,
                                        const Utils::UiAction& closed) {
  // UiUtil hands back the dialog it has built, and the closed action is attached to that one, so
  // each dialog carries its own.
  UiUtil::ShowDialogWindow(parent.get(), title, content, confirm, cancel)->onClosed = closed;
}

void AccountUiWidgets::ShowTmpMsg(const Parent& parent, const std::string& msg, float seconds) {
  Utils::UI::UITempMsg::ShowTmpMsg(parent.get(), msg, seconds);
}

void AccountUiWidgets::NoWindow(const char* operation) {
  Platform::Log::Warning(std::string("The account window is not part of this build; ") + operation + " does nothing.");
}

void InstallAccountUiWidgets() {
  // Component types and templates must be registered before the first widget is instantiated from
  // them, so this comes ahead of the install.
  detail::EnsureBuiltIns();
  // The factory ignores the parent it is given, since each widget call brings its own.
  Utils::AccountUi::Install([](const Utils::AccountUi::Parent&) { return std::make_shared<AccountUiWidgets>(); });
}

}  // namespace Korvane::Services::Accounts::Sdk::UI
