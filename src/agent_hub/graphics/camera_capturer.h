// Screen capture: renders cameras into an off-screen target and reads a rectangle of it back
// as an RGB24 texture (optionally saved as PNG below the persistent data path). The cameras
// point back at the screen and the target is released however the capture ends. Engine
// errors (a rectangle smaller than one pixel, a camera that fails) reach the caller. Main
// thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/camera.h"
#include "platform/ui/geometry.h"
#include "platform/ui/texture.h"

namespace Halvern {

class CameraCapturer {
 public:
  // A texture of rect's size (truncated to whole pixels) with what the cameras drew, in
  // order, into a target of that size; with no camera, what the screen shows there.
  // ArgumentNullException for a null camera.
  static std::shared_ptr<Platform::UI::Texture2D> CaptureCamera(
      Platform::UI::Rect rect, const std::vector<std::shared_ptr<Platform::UI::Camera>>& cameras);
  // As CaptureCamera, and writes the PNG to filePath, which must lie below the persistent
  // data path (anything else is refused with an error log and nothing is written).
  static std::shared_ptr<Platform::UI::Texture2D> CaptureCameraAndSave(
      const std::string& filePath, Platform::UI::Rect rect,
      const std::vector<std::shared_ptr<Platform::UI::Camera>>& cameras);
};

}  // namespace Halvern
