// A frame-by-frame sprite animation: while enabled, image shows sprites one after the other,
// interval seconds of game time apart (read when the animation starts), from the first again
// while isRepeat; without repeat it stops on the last. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/routine.h"
#include "platform/engine/scene_object.h"

namespace Platform::UI {
class Image;
}

namespace Korvane::Services::Accounts::Utils::UI {

class SimpleAnimator : public Platform::Component {
 public:
  std::vector<std::string> sprites;
  std::shared_ptr<Platform::UI::Image> image;
  bool isRepeat = true;
  float interval = 0.1f;
  bool isActive = false;

 protected:
  void OnEnable() override;
  void OnDisable() override { isActive = false; }

 private:
  Platform::Routine Animate();
};

}  // namespace Korvane::Services::Accounts::Utils::UI
