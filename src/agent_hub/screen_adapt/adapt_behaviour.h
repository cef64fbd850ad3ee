// Screen-orientation adaptation: components that hold a landscape and a portrait
// configuration of a component beside them and apply the one of the current orientation,
// told by one watcher (AdaptManager) whenever the screen flips. The screen is landscape when
// its height in pixels is less than its width; a square screen is portrait.
#pragma once

#include <string_view>

#include "platform/engine/scene_object.h"

namespace Korvane::ScreenAdapt {

// Context-menu entries of the editor operations on an adapter's configurations.
inline constexpr std::string_view kApplyConfigMenu = "Apply Config";
inline constexpr std::string_view kCopyPropertyMenu = "Copy Property";

// What the watcher tells every registered adapter.
class IAdaptBase {
 public:
  virtual ~IAdaptBase() = default;
  virtual void OnChange() = 0;
  virtual void OnLandscape() = 0;
  virtual void OnPortrait() = 0;
};

// The engine behaviour the adapters build on: the engine's steps (wake, first frame, frame,
// after the frame's updates, destruction) plus applying either configuration.
class AdaptBehaviour : public Platform::Component {
 public:
  virtual void ApplyLandscapeConfig() {}
  virtual void ApplyPortraitConfig() {}
};

}  // namespace Korvane::ScreenAdapt
