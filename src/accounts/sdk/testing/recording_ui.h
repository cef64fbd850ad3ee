// A stand-in for the account window in tests: while it lives it provides every service of the
// account UI's hubs (CommonUiUtil, CloudSaveUiUtil) and records each request, so a test sees
// what the player would see and can press a dialog's buttons.
//
//   RecordingUi ui;
//   ShowSomething();
//   ASSERT_EQ(ui.Toasts().size(), 1u);
//   EXPECT_EQ(ui.Toasts()[0].text, "登录成功");
//   ui.Dialogs()[0].Confirm();
#pragma once

#include <any>
#include <functional>
#include <string>
#include <vector>

#include "accounts/sdk/ui_hubs/cloud_save_ui_util.h"
#include "accounts/sdk/ui_hubs/common_ui_util.h"

namespace Korvane::Services::Accounts::Testing {

struct UiRequest {
  enum class Kind { Toast, ShowLoading, HideLoading, Dialog, LabelledDialog, WaitSms, OpenUrl, RegisterAccount,
                    PasswordDiff, BindPhone };
  Kind kind{};
  Utils::UiParent parent{};
  std::string title{};
  // The toast's message, the dialog's content, the address, the account.
  std::string text{};
  float seconds = 0;
  Utils::LabelledButton confirm{};
  Utils::LabelledButton cancel{};
  // The labelled dialog's signal that it went away unanswered.
  Utils::UiAction closed{};
  Utils::CommonUiUtil::DialogOption option = Utils::CommonUiUtil::DialogOption::Both;

  // The parent as T; T{} when it is none or of another kind.
  template <typename T>
  T ParentAs() const {
    const T* value = std::any_cast<T>(&parent);
    return value ? *value : T{};
  }
  void Confirm() const {
    if (confirm.second) confirm.second();
  }
  void Cancel() const {
    if (cancel.second) cancel.second();
  }
  // The dialog goes away with neither button pressed.
  void Close() const {
    if (closed) closed();
  }
};

class RecordingUi {
 public:
  RecordingUi();
  ~RecordingUi();
  RecordingUi(const RecordingUi&) = delete;
  RecordingUi& operator=(const RecordingUi&) = delete;

  const std::vector<UiRequest>& Requests() const { return requests_; }
  std::vector<UiRequest> Of(UiRequest::Kind kind) const;
  std::vector<UiRequest> Toasts() const { return Of(UiRequest::Kind::Toast); }
  // Both dialog forms.
  std::vector<UiRequest> Dialogs() const;
  void Clear() { requests_.clear(); }

 private:
  template <typename List, typename F>
  void Hook(List& list, F handler) {
    typename List::HandlerType h(std::move(handler));
    list.Add(h);
    unhook_.push_back([&list, h] { list.Remove(h); });
  }

  std::vector<UiRequest> requests_;
  std::vector<std::function<void()>> unhook_;
};

}  // namespace Korvane::Services::Accounts::Testing
