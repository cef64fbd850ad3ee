// The camera. There is no renderer: Render hands the camera's target (the screen buffer when
// it has none) to its painter, a function the scene or a test sets; without one it clears to
// the background colour. So a test camera can paint a known pattern and the code that
// captures it can be checked pixel by pixel.
#pragma once

#include <functional>
#include <memory>

#include "platform/engine/scene_object.h"
#include "platform/ui/geometry.h"

namespace Platform::UI {

class RenderTexture;

class Camera : public Component {
 public:
  using Painter = std::function<void(const Camera& camera, RenderTexture& target)>;

  bool Orthographic() const { return orthographic_; }
  void SetOrthographic(bool value) { orthographic_ = value; }
  float OrthographicSize() const { return orthographic_size_; }
  void SetOrthographicSize(float size) { orthographic_size_ = size; }
  float FieldOfView() const { return field_of_view_; }
  void SetFieldOfView(float degrees) { field_of_view_ = degrees; }
  float Depth() const { return depth_; }
  void SetDepth(float depth) { depth_ = depth; }
  Color BackgroundColor() const { return background_; }
  void SetBackgroundColor(Color color) { background_ = color; }

  const std::shared_ptr<RenderTexture>& TargetTexture() const { return target_; }
  void SetTargetTexture(std::shared_ptr<RenderTexture> target) { target_ = std::move(target); }

  // Screen pixels (origin at the bottom left, z the distance in front of the camera) to world
  // units through the camera's placement, and back: an orthographic camera spans
  // 2 * OrthographicSize units of height, a perspective one 2 * z * tan(FieldOfView / 2).
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 WorldToScreenPoint(Vector3 world) const;

  void SetPainter(Painter painter) { painter_ = std::move(painter); }
  void Render();
  int RenderCount() const { return render_count_; }

  // The first live, enabled camera tagged "MainCamera"; null when none.
  static Camera* Main();

 private:
  bool orthographic_ = false;
  float orthographic_size_ = 5;
  float field_of_view_ = 60;
  float depth_ = 0;
  Color background_{0.19215687f, 0.3019608f, 0.4745098f, 0};
  std::shared_ptr<RenderTexture> target_;
  Painter painter_;
  int render_count_ = 0;
};

}  // namespace Platform::UI
