// The account UI's widget operations: the loading window of a parent, the dialogs, and the
// input-field helpers the views use.
//
//   UiUtil::ShowLoadingWindow(canvas, 15);     // one per parent; again restarts its time
//   UiUtil::HideLoadingWindow(canvas);
//   UiUtil::LimitInputFieldLength(*codeField, typed, 6);
//
// The loading window is the parent's direct child "ui_loading" (from
// "AccountSdkPrefabs/ui_loading"), drawn above its siblings and removed destroyTime seconds of
// game time after the latest request (a negative time: only by HideLoadingWindow). Both need a
// parent: without one they throw NullReferenceException, which the hub that asked logs. A
// missing template fails the caller (ArgumentException). Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "accounts/sdk/ui_hubs/common_ui_util.h"
#include "platform/engine/scene_object.h"

namespace Platform::UI {
class InputField;
}

namespace Korvane::Services::Accounts::Utils::UI {

class UIWindowDialog;

class UiUtil {
 public:
  static constexpr const char* uiLoadingPath = "AccountSdkPrefabs/ui_loading";
  static constexpr const char* kLoadingName = "ui_loading";

  static void ShowLoadingWindow(Platform::SceneObject* parent, float destroyTime);
  static void HideLoadingWindow(Platform::SceneObject* parent);
  static std::shared_ptr<UIWindowDialog> ShowDialogWindow(
      Platform::SceneObject* parent, const std::string& title, const std::string& content, const UiAction& onConfirm,
      const UiAction& onCancel, CommonUiUtil::DialogOption hideConfirmOrCancel = CommonUiUtil::DialogOption::Both);
  static std::shared_ptr<UIWindowDialog> ShowDialogWindow(Platform::SceneObject* parent, const std::string& title,
                                                          const std::string& content, const LabelledButton& onConfirm,
                                                          const LabelledButton& onCancel);

  // Masks the field (password input and content) and shows its text again with the mask.
  static void SetInputFieldInvisible(Platform::UI::InputField& inputField);
  static void SetInputFieldVisible(Platform::UI::InputField& inputField);
  // The field's text becomes data, cut to its first length UTF-16 units when longer (never
  // inside a character).
  static void LimitInputFieldLength(Platform::UI::InputField& inputField, const std::string& data, uint8_t length);

  template <typename T>
  static std::shared_ptr<T> GetOrAddComponent(Platform::SceneObject& transform) {
    return transform.GetOrAddComponent<T>();
  }
};

}  // namespace Korvane::Services::Accounts::Utils::UI
