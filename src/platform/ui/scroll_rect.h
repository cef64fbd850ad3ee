// The scroll view: scroll directions, content and viewport, and the normalised position.
#pragma once

#include <memory>

#include "platform/base/event.h"
#include "platform/engine/scene_object.h"
#include "platform/ui/geometry.h"

namespace Platform::UI {

class RectTransform;

class ScrollRect : public Component {
 public:
  enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

  bool Horizontal() const { return horizontal_; }
  void SetHorizontal(bool value) { horizontal_ = value; }
  bool Vertical() const { return vertical_; }
  void SetVertical(bool value) { vertical_ = value; }
  MovementType Movement() const { return movement_; }
  void SetMovement(MovementType type) { movement_ = type; }

  RectTransform* Content() const { return content_.lock().get(); }
  void SetContent(std::shared_ptr<RectTransform> content) { content_ = content; }
  RectTransform* Viewport() const { return viewport_.lock().get(); }
  void SetViewport(std::shared_ptr<RectTransform> viewport) { viewport_ = viewport; }

  // 0..1; 1 is the top (vertical) or the right end (horizontal). Raise OnValueChanged.
  float VerticalNormalizedPosition() const { return normalized_.y; }
  void SetVerticalNormalizedPosition(float value);
  float HorizontalNormalizedPosition() const { return normalized_.x; }
  void SetHorizontalNormalizedPosition(float value);
  Event<Vector2>& OnValueChanged() { return on_value_changed_; }

 private:
  bool horizontal_ = true;
  bool vertical_ = true;
  MovementType movement_ = MovementType::Elastic;
  std::weak_ptr<RectTransform> content_;
  std::weak_ptr<RectTransform> viewport_;
  Vector2 normalized_{0, 1};
  Event<Vector2> on_value_changed_;
};

}  // namespace Platform::UI
