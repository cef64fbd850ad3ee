#include "accounts/sdk/testing/recording_ui.h"

namespace Korvane::Services::Accounts::Testing {

using Kind = UiRequest::Kind;
using Utils::CloudSaveUiUtil;
using Utils::CommonUiUtil;
using Utils::LabelledButton;
using Utils::UiAction;
using Utils::UiParent;

RecordingUi::RecordingUi() {
  auto add = [this](UiRequest r) { requests_.push_back(std::move(r)); };
  Hook(CommonUiUtil::ShowMsgAction, [add](const UiParent& p, const std::string& msg, float s) {
    add({.kind = Kind::Toast, .parent = p, .text = msg, .seconds = s});
  });
  Hook(CommonUiUtil::ShowLoadingAction, [add](const UiParent& p, float s, const std::string& extra) {
    add({.kind = Kind::ShowLoading, .parent = p, .text = extra, .seconds = s});
  });
  Hook(CommonUiUtil::HideLoadingAction, [add](const UiParent& p) { add({.kind = Kind::HideLoading, .parent = p}); });
  Hook(CommonUiUtil::ShowDialogAction,
       [add](const UiParent& p, const std::string& title, const std::string& content, const UiAction& confirm,
             const UiAction& cancel, CommonUiUtil::DialogOption option) {
         add({.kind = Kind::Dialog, .parent = p, .title = title, .text = content, .confirm = {"", confirm},
              .cancel = {"", cancel}, .option = option});
       });
  Hook(CommonUiUtil::ShowNewDialogAction, [add](const UiParent& p, const std::string& title, const std::string& content,
                                                const LabelledButton& confirm, const LabelledButton& cancel,
                                                const UiAction& closed) {
    add({.kind = Kind::LabelledDialog, .parent = p, .title = title, .text = content, .confirm = confirm,
         .cancel = cancel, .closed = closed});
  });
  Hook(CommonUiUtil::WaitSmsTextAction, [add](float s) { add({.kind = Kind::WaitSms, .seconds = s}); });
  Hook(CommonUiUtil::OpenUrlAction, [add](const std::string& url) { add({.kind = Kind::OpenUrl, .text = url}); });
  Hook(CloudSaveUiUtil::SetRegisteViewAccountAction,
       [add](const std::string& account) { add({.kind = Kind::RegisterAccount, .text = account}); });
  Hook(CloudSaveUiUtil::PasswordDiffAction, [add] { add({.kind = Kind::PasswordDiff}); });
  Hook(CloudSaveUiUtil::OpenBindPhoneViewAction,
       [add](const UiAction& callback) { add({.kind = Kind::BindPhone, .confirm = {"", callback}}); });
}

RecordingUi::~RecordingUi() {
  for (auto& unhook : unhook_) unhook();
}

std::vector<UiRequest> RecordingUi::Of(Kind kind) const {
  std::vector<UiRequest> out;
  for (const auto& r : requests_)
    if (r.kind == kind) out.push_back(r);
  return out;
}

std::vector<UiRequest> RecordingUi::Dialogs() const {
  std::vector<UiRequest> out;
  for (const auto& r : requests_)
    if (r.kind == Kind::Dialog || r.kind == Kind::LabelledDialog) out.push_back(r);
  return out;
}

}  // namespace Korvane::Services::Accounts::Testing
