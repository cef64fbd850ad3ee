/*
 * Converts points between screen pixels and world units, and draws a camera's picture. Both
 * conversions measure from the middle of the screen and from the position of the camera's object,
 * or the origin when it has none. UnitsPerPixel gives them their common scale, so one undoes the
 * other at the same depth.
 */
#include "platform/ui/camera.h"

#include <cmath>

#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/ui/texture.h"
#include "platform/ui/transform.h"

namespace Platform::UI {
namespace {

// World units per screen pixel at distance z.
float UnitsPerPixel(const Camera& camera, float z) {
  // At least 1, so the divisions below never divide by zero.
  float height = static_cast<float>(std::max(1, Screen::Height()));
  // With size 5 and a height of 1000 pixels, one pixel covers 0.01 units at any depth.
  if (camera.Orthographic()) return 2 * camera.OrthographicSize() / height;
  constexpr float kDegrees = 3.14159265358979323846f / 180;
  return 2 * z * std::tan(camera.FieldOfView() * kDegrees / 2) / height;
}

Vector3 PlaceOf(const Camera& camera) {
  return camera.Object() ? TransformOf(*camera.Object())->Position() : Vector3{};
}

}  // namespace

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  Vector3 place = PlaceOf(*this);
  float upp = UnitsPerPixel(*this, screen.z);
  return {place.x + (screen.x - static_cast<float>(Screen::Width()) / 2) * upp,
          place.y + (screen.y - static_cast<float>(Screen::Height()) / 2) * upp, place.z + screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  Vector3 place = PlaceOf(*this);
  float z = world.z - place.z;
  float upp = UnitsPerPixel(*this, z);
  // Happens for a perspective camera at z = 0. The middle of the screen is returned instead of
  // dividing by zero.
  if (upp == 0) return {static_cast<float>(Screen::Width()) / 2, static_cast<float>(Screen::Height()) / 2, z};
  return {(world.x - place.x) / upp + static_cast<float>(Screen::Width()) / 2,
          (world.y - place.y) / upp + static_cast<float>(Screen::Height()) / 2, z};
}

void Camera::Render() {
  RenderTexture& target = target_ ? *target_ : RenderTexture::ScreenBuffer();
  // Counted before painting, so a painter that reads RenderCount sees its own render included.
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
