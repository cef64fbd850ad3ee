// The toast: a message that slides in at the top of its canvas, stays for a while and slides
// out, then removes itself. Every call makes a new toast as the canvas's last child (drawn
// above older ones; nothing queues); the template "AccountSdkPrefabs/temp_message" is loaded
// once for the process.
//
//   UITempMsg::ShowTmpMsg(canvas, "登录成功", 4);
//
// The slide approaches its resting place by 7 % of the distance left each frame for 0.25 s of
// unscaled time; the stay is real time. In upright portrait it rests below half of the
// screen's unsafe band at the top, elsewhere at 0. Without a canvas the toast is made at the
// scene root. A missing template fails with ArgumentException. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/routine.h"
#include "platform/engine/scene_object.h"
#include "platform/ui/outline.h"
#include "platform/ui/overlay.h"
#include "platform/ui/templates.h"
#include "platform/ui/text.h"

namespace Korvane::Services::Accounts::Utils::UI {

class UITempMsg : public Platform::Component, public Platform::UI::Overlay, public Platform::UI::OutlineSource {
 public:
  static constexpr const char* prefabPath = "AccountSdkPrefabs/temp_message";
  static constexpr float kMovingTime = 0.25f;

  std::shared_ptr<Platform::UI::Text> text;

  static void ShowTmpMsg(Platform::SceneObject* canvas, const std::string& msg, float seconds);
  void ShowMsg(const std::string& msg, float seconds);
  Platform::Routine ShowUI(float stayTime, float movingTime);

  Kind OverlayKind() const override { return Kind::Toast; }
  std::string OverlayText() const override { return text ? text->GetText() : std::string(); }
  // "[Toast "message"]", standing for its subtree.
  void DescribeForOutline(Platform::UI::OutlineEntry& entry) const override;
};

}  // namespace Korvane::Services::Accounts::Utils::UI
