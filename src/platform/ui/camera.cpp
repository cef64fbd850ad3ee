#include "platform/ui/camera.h"

#include "platform/engine/engine.h"
#include "platform/ui/texture.h"

namespace Platform::UI {

void Camera::Render() {
  RenderTexture& target = target_ ? *target_ : RenderTexture::ScreenBuffer();
  ++render_count_;
  if (painter_) painter_(*this, target);
  else target.Fill(background_.ToColor32());
}

Camera* Camera::Main() {
  for (const auto& camera : Engine::FindObjectsOfType<Camera>())
    if (camera->IsActiveAndEnabled() && camera->Object()->Tag() == "MainCamera") return camera.get();
  return nullptr;
}

}  // namespace Platform::UI
