/*
 * Renders the cameras one after another into one shared off-screen target, then copies a rectangle
 * into a new texture. A scope guard undoes the redirection on every exit path. The saving form
 * adds a PNG write after the same capture.
 */
#include "agent_hub/graphics/camera_capturer.h"

#include "agent_hub/util/file_util.h"
#include "platform/base/errors.h"

namespace Halvern {

using Platform::UI::Camera;
using Platform::UI::RenderTexture;
using Platform::UI::Texture2D;

std::shared_ptr<Texture2D> CameraCapturer::CaptureCamera(Platform::UI::Rect rect,
                                                         const std::vector<std::shared_ptr<Camera>>& cameras) {
  // Checked before the guard exists: its destructor dereferences each camera and would otherwise
  // meet the null pointer.
  for (const auto& camera : cameras)
    if (!camera) throw Platform::ArgumentNullException("A camera to capture is null.", "cameras");
  const int width = static_cast<int>(rect.width), height = static_cast<int>(rect.height);
  auto target = std::make_shared<RenderTexture>(width, height, 0);
  // Put the cameras back on the screen and drop the target however the capture ends.
  struct Restore {
    const std::vector<std::shared_ptr<Camera>>& cameras;
    // References are enough because the guard is declared after target and so is destroyed before
    // it.
    std::shared_ptr<RenderTexture>& target;
    ~Restore() {
      for (const auto& camera : cameras) camera->SetTargetTexture(nullptr);
      if (!cameras.empty()) RenderTexture::SetActive(nullptr);
      target->Release();
    }
  } restore{cameras, target};

  for (const auto& camera : cameras) {
    camera->SetTargetTexture(target);
    camera->Render();
  }
  // ReadPixels copies from the active target, so the switch has to come first; with an empty list
  // the active target stays as it was.
  if (!cameras.empty()) RenderTexture::SetActive(target);
  auto texture = std::make_shared<Texture2D>(width, height, Platform::UI::TextureFormat::RGB24, false);
  texture->ReadPixels(rect, 0, 0);
  texture->Apply();
  return texture;
}

std::shared_ptr<Texture2D> CameraCapturer::CaptureCameraAndSave(const std::string& filePath, Platform::UI::Rect rect,
                                                                const std::vector<std::shared_ptr<Camera>>& cameras) {
  auto texture = CaptureCamera(rect, cameras);
  if (texture) FileUtil::WriteByte(filePath, texture->EncodeToPNG());
  return texture;
}

}  // namespace Halvern
