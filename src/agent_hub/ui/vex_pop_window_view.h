// The common pop-up's behaviour, added by code to each instance of "Prefabs/Vex_PopWindow":
// it finds its parts on wake, sets the texts and callbacks on Init and, before its first
// frame, lays out a single-button pop-up (cancel hidden, confirm at anchored x -135).
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "agent_hub/ui/common_ui_utils.h"
#include "platform/engine/scene_object.h"
#include "platform/ui/outline.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace Korvane::Common::UI {

class VexPopWindowView : public Platform::Component, public Platform::UI::OutlineSource {
 public:
  static constexpr float kSingleConfirmX = -135;

  std::shared_ptr<Platform::UI::Text> m_titletext;     // "title"
  std::shared_ptr<Platform::UI::Text> m_content;       // "content/Text"
  std::shared_ptr<Platform::UI::Button> m_confirmBtn;  // "content/confirmButton"
  std::shared_ptr<Platform::UI::Text> m_confirmText;   // its "Text"
  std::shared_ptr<Platform::UI::Button> m_cancelBtn;   // "content/cancelButton"
  std::shared_ptr<Platform::UI::Text> m_cancelText;    // its "Text"
  std::function<void()> m_oncConfirmClick;
  std::function<void()> m_onCancelClick;
  PopWindowType type = PopWindowType::SingleOption;

  void Init(const std::string& title, const std::string& content, const std::string& confirmText,
            const std::string& cancelText, PopWindowType type, std::function<void()> confirmCallback,
            std::function<void()> cancelCallback);
  void SetTitle(const std::string& title);
  void SetContent(const std::string& content);
  void SetButton(const std::string& confirmText, const std::string& cancelText);
  // Destroys the pop-up without calling a callback.
  void Close();

  // What went wrong when the parts were looked up; null when all were found.
  const std::exception_ptr& WakeError() const { return wake_error_; }

  void DescribeForOutline(Platform::UI::OutlineEntry& entry) const override;

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  void Pressed(const std::function<void()>& callback);
  static const std::shared_ptr<Platform::UI::Text>& Require(const std::shared_ptr<Platform::UI::Text>& text,
                                                             const char* part);

  std::exception_ptr wake_error_;
};

}  // namespace Korvane::Common::UI
