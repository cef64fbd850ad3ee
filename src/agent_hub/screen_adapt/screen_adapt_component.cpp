/*
 * Polls the orientation the engine reports and scales the object to match. OnCreate only records
 * the orientation, OnStart applies the first scale, and OnUpdate applies it again when the report
 * changes.
 */
#include "agent_hub/screen_adapt/screen_adapt_component.h"

#include "platform/ui/transform.h"

namespace Halvern {

bool ScreenAdaptComponent::IsLandscapeOrientation(Platform::ScreenOrientation orientation) {
  return orientation == Platform::ScreenOrientation::LandscapeLeft ||
         orientation == Platform::ScreenOrientation::LandscapeRight;
}

void ScreenAdaptComponent::OnCreate() { mCurrentScreenOrientation = Platform::Screen::Orientation(); }

void ScreenAdaptComponent::OnStart() { ApplyScale(); }

void ScreenAdaptComponent::OnUpdate() {
  auto orientation = Platform::Screen::Orientation();
  if (orientation == mCurrentScreenOrientation) return;
  // Stored before the callback runs, so a listener that asks ScreenOrientation gets the new value,
  // and ApplyScale uses it.
  mCurrentScreenOrientation = orientation;
  if (onOrientationChange) onOrientationChange(orientation);
  ApplyScale();
}

void ScreenAdaptComponent::ApplyScale() {
  currentLocalScale = IsLandscapeOrientation(mCurrentScreenOrientation) ? scaleOfLandScape : scaleOfPortrait;
  Platform::UI::TransformOf(*Object())->SetLocalScale(currentLocalScale);
}

}  // namespace Halvern
