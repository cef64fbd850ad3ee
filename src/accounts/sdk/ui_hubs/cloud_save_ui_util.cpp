#include "accounts/sdk/ui_hubs/cloud_save_ui_util.h"

#include "platform/base/process_state.h"

namespace Korvane::Services::Accounts::Utils {

namespace {

const bool registered = Platform::ProcessState::Register(
    "accounts.cloud_save_ui_util",
    [] {
      CloudSaveUiUtil::AddAccountViewAction.Clear();
      CloudSaveUiUtil::OpenBindPhoneViewAction.Clear();
      CloudSaveUiUtil::HideBindPhoneViewAction.Clear();
      CloudSaveUiUtil::SetRegisteViewAccountAction.Clear();
      CloudSaveUiUtil::OpenLoginViewAction.Clear();
      CloudSaveUiUtil::PasswordDiffAction.Clear();
      CloudSaveUiUtil::AddLocalizeAction.Clear();
    },
    Platform::ProcessState::kFeatures);

}  // namespace

void CloudSaveUiUtil::OnAddAccountViewAction(const std::string& account) {
  AddAccountViewAction.InvokeGuarded("AddAccountViewAction Get Err:{0}", account);
}

void CloudSaveUiUtil::OnOpenBindPhoneViewAction(const UiAction& callback) {
  OpenBindPhoneViewAction.InvokeGuarded("OpenBindPhoneViewAction Get Err:{0}", callback);
}

void CloudSaveUiUtil::OnSetRegisteViewAccountAction(const std::string& account) {
  SetRegisteViewAccountAction.InvokeGuarded("SetRegisteViewAccountAction Get Err:{0}", account);
}

void CloudSaveUiUtil::OnOpenLoginViewAction() { OpenLoginViewAction.InvokeGuarded("OpenLoginViewAction Get Err:{0}"); }

void CloudSaveUiUtil::OnPasswordDiffAction() { PasswordDiffAction.InvokeGuarded("PasswordDiffAction Get Err:{0}"); }

void CloudSaveUiUtil::AddLocalize(const std::shared_ptr<Platform::UI::Text>& text, const std::string& term) {
  AddLocalizeAction.Invoke(text, term);
}

}  // namespace Korvane::Services::Accounts::Utils
