// Switches its object's scale with the screen orientation the engine reports: the landscape
// scale in landscape left and right, the portrait scale in portrait and portrait upside down
// (and in any other report), both before the first frame and on every change.
#pragma once

#include <functional>
#include <string_view>

#include "platform/engine/application.h"
#include "platform/engine/scene_object.h"
#include "platform/ui/geometry.h"

namespace Halvern {

class ScreenAdaptComponent : public Platform::Component {
 public:
  // The editor's hints of the two scales.
  static constexpr std::string_view kScaleOfLandScapeHint = "横屏缩放比例";
  static constexpr std::string_view kScaleOfPortraitHint = "竖屏缩放比例";

  Platform::UI::Vector3 scaleOfLandScape = Platform::UI::Vector3::One();
  Platform::UI::Vector3 scaleOfPortrait = Platform::UI::Vector3::One();
  Platform::UI::Vector3 currentLocalScale = Platform::UI::Vector3::One();
  // Called with the new orientation on each change, before the scale changes.
  std::function<void(Platform::ScreenOrientation)> onOrientationChange;

  Platform::ScreenOrientation ScreenOrientation() const { return mCurrentScreenOrientation; }
  static bool IsLandscapeOrientation(Platform::ScreenOrientation orientation);

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;

 private:
  void ApplyScale();

  Platform::ScreenOrientation mCurrentScreenOrientation = Platform::ScreenOrientation::LandscapeLeft;
};

}  // namespace Halvern
