// The account UI's one- and two-button dialog, made from "AccountSdkPrefabs/window_dialog" at
// every call as the parent's last child (at the scene root without a parent). "\n" written as
// the two characters backslash and n in the title and content is a line break; content shorter
// than 29 UTF-16 units is centred, longer content left-aligned, both vertically centred. A
// button runs its action, then the dialog goes; an action that throws leaves it open (the
// click logs the error). A dialog that goes away with neither button pressed (its parent
// removed) runs its closed action, so a flow waiting for the player's answer is never left
// waiting.
//
//   UIWindowDialog::ShowDialog(canvas, "提示", "确定退出？", [] { Quit(); }, nullptr,
//                              CommonUiUtil::DialogOption::Both);
//   UIWindowDialog::ShowNewDialog(canvas, "提示", "已发送", {"确定", done}, {"", nullptr});  // one button
//
// Failures: a missing template fails with ArgumentException, a template without one of the
// named parts with NullReferenceException; nothing of the dialog remains. Main thread only.
#pragma once

#include <exception>
#include <memory>
#include <string>

#include "accounts/sdk/ui_hubs/common_ui_util.h"
#include "platform/engine/scene_object.h"
#include "platform/ui/outline.h"
#include "platform/ui/overlay.h"
#include "platform/ui/text.h"

namespace Platform::UI {
class Button;
class Image;
}  // namespace Platform::UI

namespace Korvane::Services::Accounts::Utils::UI {

class UIWindowDialog : public Platform::Component, public Platform::UI::Overlay, public Platform::UI::OutlineSource {
 public:
  static constexpr const char* kTemplatePath = "AccountSdkPrefabs/window_dialog";
  // Content this long (UTF-16 units) or longer is left-aligned.
  static constexpr size_t kLeftAlignedFrom = 29;

  std::shared_ptr<Platform::UI::Image> titleImage;
  std::shared_ptr<Platform::UI::Text> titleText;
  std::shared_ptr<Platform::UI::Text> contentText;
  UiAction onConfirm;
  UiAction onCancel;
  std::shared_ptr<Platform::UI::Button> AgreeBtn;
  std::shared_ptr<Platform::UI::Button> DisAgreeBtn;
  std::shared_ptr<Platform::UI::Image> Background;
  std::string ErrSprite, NormalSprite;
  // Runs when the dialog goes with neither button pressed.
  UiAction onClosed;

  static std::shared_ptr<UIWindowDialog> ShowDialog(Platform::SceneObject* parent, const std::string& title,
                                                    const std::string& content, const UiAction& onConfirm,
                                                    const UiAction& onCancel,
                                                    CommonUiUtil::DialogOption hideConfirmOrCancel);
  // Each button shows its label, and shows at all only when the label is not empty.
  static std::shared_ptr<UIWindowDialog> ShowNewDialog(Platform::SceneObject* parent, const std::string& title,
                                                       const std::string& content, const LabelledButton& onConfirm,
                                                       const LabelledButton& onCancel);

  void OnClickConfirm();
  void OnClickCancel();

  UIWindowDialog& SetTitleImage(const std::string& sprite, bool imageActive);
  UIWindowDialog& SetBackground(const std::string& sprite);
  UIWindowDialog& SetTitleActive(bool imageActive);
  UIWindowDialog& SetTitleText(const std::string& text, float lineSpace);
  UIWindowDialog& SetContentText(const std::string& text, float lineSpace);
  UIWindowDialog& SetContentAnchor(Platform::UI::TextAnchor anchor);
  UIWindowDialog& SetBgWidth(float width);

  Kind OverlayKind() const override { return Kind::Dialog; }
  std::string OverlayTitle() const override;
  std::string OverlayText() const override;
  void DescribeForOutline(Platform::UI::OutlineEntry& entry) const override;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  // Steps shared by both forms: the instance with its texts, alignment and placement.
  static std::shared_ptr<UIWindowDialog> Make(Platform::SceneObject* parent, const std::string& title,
                                              const std::string& content);
  void Answer(const UiAction& action);

  std::exception_ptr missing_part_;
  bool answered_ = false;
};

}  // namespace Korvane::Services::Accounts::Utils::UI
