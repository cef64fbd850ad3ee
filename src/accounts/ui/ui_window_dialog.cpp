/*
 * Builds a dialog from its template, fills in the texts and buttons, and turns a press into one
 * answer. Both show functions go through Make, which finds the parts through OnCreate before
 * anything touches them, and then store the actions and choose the visible buttons. A click
 * reaches Answer, which runs the stored action, sets answered_ and asks the engine to destroy the
 * object. OnDestroy reads that flag to tell an answered dialog from one that was taken away, and
 * runs onClosed for the latter.
 */
#include "accounts/ui/ui_window_dialog.h"

#include "accounts/ui/built_ins.h"
#include "platform/base/errors.h"
#include "platform/base/log.h"
#include "platform/base/text.h"
#include "platform/engine/engine.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/templates.h"
#include "platform/ui/transform.h"

namespace Korvane::Services::Accounts::Utils::UI {
namespace {

using Platform::UI::RequireComponent;
using Platform::UI::TextAnchor;

// The two characters backslash and n, as texts from configuration write a line break.
std::string WithLineBreaks(std::string text) {
  // The search resumes one past the break just written, since two characters became one: "a\nb"
  // typed as four characters is matched at 1, becomes three, and the next search starts at 2, on
  // the b.
  for (size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1)) text.replace(at, 2, "\n");
  return text;
}

}  // namespace

// Make calls this directly, and the engine's creation hook may come before or after it, so the
// guard lets the work happen once; a second pass would add a second pair of click handlers. A
// missing part is stored instead of thrown, because Make has to remove the object before its
// caller sees the error.
void UIWindowDialog::OnCreate() {
  if (titleText || missing_part_) return;  // found already
  try {
    titleText = RequireComponent<Platform::UI::Text>(*Object(), "DialogContent/Title");
    titleImage = RequireComponent<Platform::UI::Image>(*Object(), "DialogContent/Title/Image");
    contentText = RequireComponent<Platform::UI::Text>(*Object(), "DialogContent/Content");
    AgreeBtn = RequireComponent<Platform::UI::Button>(*Object(), "DialogContent/Btns/AgreeBtn");
    DisAgreeBtn = RequireComponent<Platform::UI::Button>(*Object(), "DialogContent/Btns/DisAgreeBtn");
    Background = RequireComponent<Platform::UI::Image>(*Object(), "DialogContent");
  } catch (...) {
    missing_part_ = std::current_exception();
    // The search may fail after the title was found, for example when only a button is missing.
    // Clearing it keeps the rule that a set titleText means every part is there.
    titleText = nullptr;
    return;
  }
  // The dialog holds its buttons and the buttons hold these handlers, so a strong pointer in them
  // would make a cycle that keeps the dialog in memory. With a weak one, a click that comes after
  // the dialog has gone finds nothing and does nothing.
  std::weak_ptr<Component> weak = weak_from_this();
  auto self = [weak] { return std::static_pointer_cast<UIWindowDialog>(weak.lock()); };
  AgreeBtn->OnClick().Add([self] {
    if (auto d = self()) d->OnClickConfirm();
  });
  DisAgreeBtn->OnClick().Add([self] {
    if (auto d = self()) d->OnClickCancel();
  });
}

std::shared_ptr<UIWindowDialog> UIWindowDialog::Make(Platform::SceneObject* parent, const std::string& title,
                                                     const std::string& content) {
  auto object = Sdk::UI::detail::InstantiateTemplate(kTemplatePath, parent);
  auto dialog = object->GetComponent<UIWindowDialog>();
  if (dialog) dialog->OnCreate();  // its parts, even under a parent that is not showing yet
  // The local pointer keeps the component in memory through the immediate destruction, so the
  // stored error can still be read and rethrown afterwards.
  if (!dialog || dialog->missing_part_) {
    Platform::Engine::DestroyImmediate(object.get());
    if (!dialog) throw Platform::NullReferenceException(std::string("'") + kTemplatePath + "' has no UIWindowDialog.");
    std::rethrow_exception(dialog->missing_part_);
  }
  dialog->titleText->SetText(WithLineBreaks(title));
  dialog->contentText->SetText(WithLineBreaks(content));
  // Measured on the converted text, where a break counts as one unit: ten characters, a typed
  // break and seventeen more are 29 as written but 28 here, so they are centred.
  bool short_text = Platform::Text::Utf16Length(dialog->contentText->GetText()) < kLeftAlignedFrom;
  dialog->contentText->SetAlignment(short_text ? TextAnchor::MiddleCenter : TextAnchor::MiddleLeft);
  auto placement = Platform::UI::TransformOf(*object);
  placement->SetLocalPosition({0, 0, 0});
  placement->SetLocalScale({1, 1, 1});
  return dialog;
}

std::shared_ptr<UIWindowDialog> UIWindowDialog::ShowDialog(Platform::SceneObject* parent, const std::string& title,
                                                           const std::string& content, const UiAction& onConfirm,
                                                           const UiAction& onCancel,
                                                           CommonUiUtil::DialogOption hideConfirmOrCancel) {
  auto dialog = Make(parent, title, content);
  dialog->onConfirm = onConfirm;
  dialog->onCancel = onCancel;
  // Both, or a value outside the enumeration, matches neither test and leaves the two buttons as
  // the template has them, with the template's labels.
  if (hideConfirmOrCancel == CommonUiUtil::DialogOption::OnlyAgreeBtn) dialog->DisAgreeBtn->Object()->SetActive(false);
  if (hideConfirmOrCancel == CommonUiUtil::DialogOption::OnlyDisAgreeBtn) dialog->AgreeBtn->Object()->SetActive(false);
  return dialog;
}

std::shared_ptr<UIWindowDialog> UIWindowDialog::ShowNewDialog(Platform::SceneObject* parent, const std::string& title,
                                                              const std::string& content,
                                                              const LabelledButton& onConfirm,
                                                              const LabelledButton& onCancel) {
  auto dialog = Make(parent, title, content);
  dialog->onConfirm = onConfirm.second;
  dialog->onCancel = onCancel.second;
  // A button without a label text still follows the label for its visibility. With two empty
  // labels no button shows, so the dialog has to be removed from outside, which then counts as
  // unanswered.
  for (auto [button, label] : {std::pair{dialog->AgreeBtn, &onConfirm.first}, std::pair{dialog->DisAgreeBtn, &onCancel.first}}) {
    if (auto text = button->LabelText()) text->SetText(*label);
    button->Object()->SetActive(!label->empty());
  }
  return dialog;
}

// The action may remove the dialog itself, hence the extra reference for the length of the call
// and the IsAlive test before destroying. An empty action just closes. When the action throws,
// answered_ stays false: the player can press again, and a later removal still runs onClosed.
void UIWindowDialog::Answer(const UiAction& action) {
  auto keep = shared_from_this();
  if (action) action();  // a failure leaves the dialog open
  answered_ = true;
  if (IsAlive()) Platform::Engine::Destroy(Object());
}

void UIWindowDialog::OnClickConfirm() { Answer(onConfirm); }
void UIWindowDialog::OnClickCancel() { Answer(onCancel); }

void UIWindowDialog::OnDestroy() {
  if (answered_ || !onClosed) return;
  // Taken out of the field first, so the closure being run does not depend on what it does to the
  // dialog. Its errors stop here and are logged, so they do not break into the engine's teardown.
  auto closed = std::move(onClosed);
  try {
    closed();
  } catch (...) {
    Platform::Log::Exception(std::current_exception(), "A dialog's closed action");
  }
}

UIWindowDialog& UIWindowDialog::SetTitleImage(const std::string& sprite, bool imageActive) {
  titleImage->SetSprite(sprite);
  titleImage->Object()->SetActive(imageActive);
  return *this;
}

UIWindowDialog& UIWindowDialog::SetBackground(const std::string& sprite) {
  Background->SetSprite(sprite);
  return *this;
}

// The title image sits below the title in the template (DialogContent/Title/Image), so switching
// the title's object off takes the image with it.
UIWindowDialog& UIWindowDialog::SetTitleActive(bool imageActive) {
  titleText->Object()->SetActive(imageActive);
  return *this;
}

UIWindowDialog& UIWindowDialog::SetTitleText(const std::string& text, float lineSpace) {
  titleText->SetText(text);
  titleText->SetLineSpacing(lineSpace);
  return *this;
}

// The text is used as given: a typed backslash and n stay two characters, and the alignment
// remains the one chosen for the first content unless SetContentAnchor changes it.
UIWindowDialog& UIWindowDialog::SetContentText(const std::string& text, float lineSpace) {
  contentText->SetText(text);
  contentText->SetLineSpacing(lineSpace);
  return *this;
}

UIWindowDialog& UIWindowDialog::SetContentAnchor(TextAnchor anchor) {
  contentText->SetAlignment(anchor);
  return *this;
}

// Changes the horizontal size alone; a background without a RectTransform is left as it is.
UIWindowDialog& UIWindowDialog::SetBgWidth(float width) {
  auto rect = Background->Object()->GetComponent<Platform::UI::RectTransform>();
  if (rect) rect->SetSizeWithCurrentAnchors(Platform::UI::RectTransform::Axis::Horizontal, width);
  return *this;
}

std::string UIWindowDialog::OverlayTitle() const { return titleText ? titleText->GetText() : std::string(); }
std::string UIWindowDialog::OverlayText() const { return contentText ? contentText->GetText() : std::string(); }

// Reads the alignment in force now, so a later SetContentAnchor shows in the outline. Nothing is
// added while the content part has not been found.
void UIWindowDialog::DescribeForOutline(Platform::UI::OutlineEntry& entry) const {
  if (contentText)
    entry.parts.push_back(std::string("[Dialog ") +
                          (contentText->Alignment() == TextAnchor::MiddleCenter ? "centred" : "left-aligned") + "]");
}

}  // namespace Korvane::Services::Accounts::Utils::UI
