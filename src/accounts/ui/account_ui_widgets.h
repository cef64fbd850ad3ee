// The widgets of the account UI as the account SDK reaches it (accounts/sdk/ui_hubs/
// account_ui.h): what the SDK's UI hubs are served by, each under the parent node the caller
// gave (a toast or dialog without one goes to the scene root; a loading window needs one).
// On its own it has no window: the SDK's window operations log their warning and do nothing.
// The account window (accounts/ui/window/account_sdk_ui_facade.h) builds on it, and its
// InstallAccountUi is what the facade installs.
//
//   InstallAccountUiWidgets();                            // the widgets alone (tests)
//   auto sdk = AccountSdk::Bootstrap({.Core = core, .Config = config});
//   CommonUiUtil::ShowMsg(AccountSdkController::ShowLoadingTransformParent(), "登录成功");
//
// Main thread only.
#pragma once

#include <memory>
#include <string>

#include "accounts/sdk/ui_hubs/account_ui.h"

namespace Korvane::Services::Accounts::Sdk::UI {

class AccountUiWidgets : public Utils::AccountUi {
 public:
  void ShowLoadingWindow(const Parent& parent, float destroyTime) override;
  void HideLoadingWindow(const Parent& parent) override;
  void ShowDialogWindow(const Parent& parent, const std::string& title, const std::string& content,
                        const Utils::UiAction& onConfirm, const Utils::UiAction& onCancel,
                        Utils::CommonUiUtil::DialogOption hideConfirmOrCancel) override;
  void ShowDialogWindow(const Parent& parent, const std::string& title, const std::string& content,
                        const Utils::LabelledButton& confirm, const Utils::LabelledButton& cancel,
                        const Utils::UiAction& closed) override;
  void ShowTmpMsg(const Parent& parent, const std::string& msg, float seconds) override;

  void Show() override { NoWindow("ShowView"); }
  void Hide() override { NoWindow("HideView"); }
  void ClickDataBtn() override { NoWindow("ClickDataBtn"); }
  void ClickInfoBtn() override { NoWindow("ClickInfoBtn"); }
  void HideRightBottom() override { NoWindow("HideRightBottom"); }
  void ShowRightBottom() override { NoWindow("ShowRightBottom"); }
  void SetAccountInformationBtnActive(bool) override { NoWindow("AccountInformationBtn"); }
  void ShowPasswordLoginUI() override { NoWindow("ShowPasswordLoginUI"); }
  bool HasWindow() const override { return false; }

 private:
  static void NoWindow(const char* operation);
};

// Makes the widgets the account SDK's account UI (their templates, data and pictures built
// in), without a window. Installing again replaces the account UI made before.
void InstallAccountUiWidgets();

}  // namespace Korvane::Services::Accounts::Sdk::UI
