/*
 * Connects one pop-up instance to its texts and buttons and closes it after a press. OnCreate
 * looks up the parts and hooks the buttons, Init then fills in texts, callbacks and type, and
 * OnStart adjusts the layout by that type. Init therefore has to run after the parts are found and
 * before the first frame. Both buttons go through Pressed, which runs the matching callback and
 * destroys the object.
 */
#include "agent_hub/ui/vex_pop_window_view.h"

#include "platform/base/errors.h"
#include "platform/engine/engine.h"
#include "platform/ui/templates.h"
#include "platform/ui/transform.h"

namespace Korvane::Common::UI {

using Platform::UI::Button;
using Platform::UI::RequireComponent;

void VexPopWindowView::OnCreate() {
  try {
    auto& root = *Object();
    m_titletext = RequireComponent<Platform::UI::Text>(root, "title");
    m_content = RequireComponent<Platform::UI::Text>(root, "content/Text");
    m_confirmBtn = RequireComponent<Button>(root, "content/confirmButton");
    m_confirmText = RequireComponent<Platform::UI::Text>(root, "content/confirmButton/Text");
    m_cancelBtn = RequireComponent<Button>(root, "content/cancelButton");
    m_cancelText = RequireComponent<Platform::UI::Text>(root, "content/cancelButton/Text");
  } catch (...) {
    // Kept for the code that added this component, which reads it through WakeError, and thrown on
    // as well. The click handlers below are not attached in that case.
    wake_error_ = std::current_exception();
    throw;
  }
  // The view owns the buttons and they own their handlers, so a strong pointer in a handler would
  // form a cycle that keeps the view in memory.
  std::weak_ptr<VexPopWindowView> weak = std::static_pointer_cast<VexPopWindowView>(shared_from_this());
  m_confirmBtn->OnClick().Add([weak] {
    if (auto self = weak.lock()) self->Pressed(self->m_oncConfirmClick);
  });
  m_cancelBtn->OnClick().Add([weak] {
    if (auto self = weak.lock()) self->Pressed(self->m_onCancelClick);
  });
}

void VexPopWindowView::Pressed(const std::function<void()>& callback) {
  if (!IsAlive()) return;
  // The callback may drop the last outside reference to this view, and the function being run is a
  // member of it.
  auto keep = shared_from_this();
  // A callback that throws leaves the pop-up open; the press handler logs the error.
  if (callback) callback();
  // Asked again because the callback may have closed the pop-up itself.
  if (IsAlive()) Platform::Engine::Destroy(Object());
}

void VexPopWindowView::OnStart() {
  if (type != PopWindowType::SingleOption || !m_cancelBtn || !m_confirmBtn) return;
  if (auto* cancel = m_cancelBtn->Object()) cancel->SetActive(false);
  if (auto* confirm = m_confirmBtn->Object())
    if (auto rect = confirm->GetComponent<Platform::UI::RectTransform>()) {
      auto position = rect->AnchoredPosition();
      // Moves x alone: a confirm button at (100, -60) ends up at (-135, -60).
      rect->SetAnchoredPosition({kSingleConfirmX, position.y});
    }
}

const std::shared_ptr<Platform::UI::Text>& VexPopWindowView::Require(const std::shared_ptr<Platform::UI::Text>& text,
                                                                     const char* part) {
  // The part name completes the message, as in "The pop-up has no title."
  if (!text) throw Platform::NullReferenceException(std::string("The pop-up has no ") + part + ".");
  return text;
}

void VexPopWindowView::Init(const std::string& title, const std::string& content, const std::string& confirmText,
                            const std::string& cancelText, PopWindowType popType,
                            std::function<void()> confirmCallback, std::function<void()> cancelCallback) {
  // The texts go first since they can throw; callbacks and type are stored once all four are set.
  SetTitle(title);
  SetContent(content);
  SetButton(confirmText, cancelText);
  m_oncConfirmClick = std::move(confirmCallback);
  m_onCancelClick = std::move(cancelCallback);
  type = popType;
}

void VexPopWindowView::SetTitle(const std::string& title) { Require(m_titletext, "title")->SetText(title); }

void VexPopWindowView::SetContent(const std::string& content) { Require(m_content, "content text")->SetText(content); }

void VexPopWindowView::SetButton(const std::string& confirmText, const std::string& cancelText) {
  Require(m_confirmText, "confirm text")->SetText(confirmText);
  // Required for a one-button pop-up too: its cancel text is set to empty, so the template needs
  // that part either way.
  Require(m_cancelText, "cancel text")->SetText(cancelText);
}

void VexPopWindowView::Close() {
  if (IsAlive()) Platform::Engine::Destroy(Object());
}

void VexPopWindowView::DescribeForOutline(Platform::UI::OutlineEntry& entry) const {
  entry.parts.push_back(type == PopWindowType::SingleOption ? "[PopWindow SingleOption]" : "[PopWindow DoubleOption]");
}

}  // namespace Korvane::Common::UI
