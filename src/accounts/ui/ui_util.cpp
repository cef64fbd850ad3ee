/*
 * Offers the account views shared helpers for the loading window, dialogs and input fields. The
 * loading window is tracked by its name under a parent rather than by a stored pointer, so showing
 * and hiding must be given the same parent. Dialog calls are passed on to UIWindowDialog.
 */
#include "accounts/ui/ui_util.h"

#include "accounts/ui/account_service_auto_destroy.h"
#include "accounts/ui/built_ins.h"
#include "accounts/ui/ui_window_dialog.h"
#include "platform/base/errors.h"
#include "platform/base/text.h"
#include "platform/engine/engine.h"
#include "platform/ui/input_field.h"

namespace Korvane::Services::Accounts::Utils::UI {
namespace {

void RequireParent(const Platform::SceneObject* parent, const char* what) {
  if (!parent || !parent->IsAlive())
    throw Platform::NullReferenceException(std::string(what) + " needs the node to show it under.");
}

// Cancels the pending countdown before setting the new time, so a window shown again lasts for the
// latest destroyTime and isn't cut short by the earlier one.
void Arm(AccountServiceAutoDestroy& timer, float destroyTime) {
  timer.CancelDestroy();
  timer.d_time = destroyTime;
  timer.OnTaken();
}

// Shows the field's text again, so that it takes the new masking.
void Redraw(Platform::UI::InputField& field) {
  // The text is copied and the field emptied first, so that setting it again is a real change of
  // text.
  std::string text = field.GetText();
  field.SetText("");
  field.SetText(std::move(text));
}

}  // namespace

void UiUtil::ShowLoadingWindow(Platform::SceneObject* parent, float destroyTime) {
  RequireParent(parent, "The loading window");
  // At most one loading window is added per parent by this call: a second one finds the first and
  // restarts its timer.
  if (Platform::SceneObject* shown = parent->FindChild(kLoadingName)) {
    Arm(*shown->GetOrAddComponent<AccountServiceAutoDestroy>(), destroyTime);
    return;
  }
  auto window = Sdk::UI::detail::InstantiateTemplate(uiLoadingPath, parent);
  Arm(*window->GetOrAddComponent<AccountServiceAutoDestroy>(), destroyTime);
  // The name is what later calls search for; without it, a second window would be stacked and
  // hiding would find nothing.
  window->SetName(kLoadingName);
  window->SetAsLastSibling();
}

void UiUtil::HideLoadingWindow(Platform::SceneObject* parent) {
  RequireParent(parent, "Hiding the loading window");
  // Hiding when none is shown does nothing, but a null or dead parent throws.
  if (Platform::SceneObject* shown = parent->FindChild(kLoadingName)) Platform::Engine::Destroy(shown);
}

std::shared_ptr<UIWindowDialog> UiUtil::ShowDialogWindow(Platform::SceneObject* parent, const std::string& title,
                                                         const std::string& content, const UiAction& onConfirm,
                                                         const UiAction& onCancel,
                                                         CommonUiUtil::DialogOption hideConfirmOrCancel) {
  return UIWindowDialog::ShowDialog(parent, title, content, onConfirm, onCancel, hideConfirmOrCancel);
}

std::shared_ptr<UIWindowDialog> UiUtil::ShowDialogWindow(Platform::SceneObject* parent, const std::string& title,
                                                         const std::string& content, const LabelledButton& onConfirm,
                                                         const LabelledButton& onCancel) {
  return UIWindowDialog::ShowNewDialog(parent, title, content, onConfirm, onCancel);
}

void UiUtil::SetInputFieldInvisible(Platform::UI::InputField& inputField) {
  inputField.SetInputType(Platform::UI::InputField::InputType::Password);
  inputField.SetContentType(Platform::UI::InputField::ContentType::Password);
  // Comes after both types are set, so that the text is shown again under the final masking.
  Redraw(inputField);
}

void UiUtil::SetInputFieldVisible(Platform::UI::InputField& inputField) {
  inputField.SetInputType(Platform::UI::InputField::InputType::Standard);
  inputField.SetContentType(Platform::UI::InputField::ContentType::Standard);
  Redraw(inputField);
}

// Replaces the field's content with the start of data, not of its current text. The uint8_t length
// caps the limit at 255.
void UiUtil::LimitInputFieldLength(Platform::UI::InputField& inputField, const std::string& data, uint8_t length) {
  inputField.SetText(std::string(Platform::Text::Utf16Prefix(data, length)));
}

}  // namespace Korvane::Services::Accounts::Utils::UI
