// The scroll view: scroll directions, content and viewport, the normalised position, and the
// motion a player gives it. A drag moves the content with the pointer along the enabled
// directions; a scroll wheel moves it by the turn times the sensitivity. Movement keeps the
// content over the viewport: Clamped stops at the ends, Elastic lets a drag pull past an end
// (less the further it goes) and springs back after it, Unrestricted lets it go. With inertia
// the content goes on after a drag at the drag's speed, slowing by the deceleration rate each
// second, until it stops or meets an end.
//
// The normalised position follows from where the content stands over the viewport (0 shows
// the bottom or left end, 1 the top or right end); setting it moves the content. Without a
// content the position is a plain value. OnValueChanged is raised whenever either changes.
// The viewport is the scroll view's own rectangle unless one is set; the content is expected
// to be the viewport's child. Main thread only.
#pragma once

#include <memory>

#include "platform/base/event.h"
#include "platform/engine/scene_object.h"
#include "platform/ui/event_system.h"
#include "platform/ui/geometry.h"

namespace Platform::UI {

class RectTransform;

class ScrollRect : public Component, public BeginDragHandler, public DragHandler, public EndDragHandler,
                   public ScrollHandler {
 public:
  enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

  bool Horizontal() const { return horizontal_; }
  void SetHorizontal(bool value) { horizontal_ = value; }
  bool Vertical() const { return vertical_; }
  void SetVertical(bool value) { vertical_ = value; }
  MovementType Movement() const { return movement_; }
  void SetMovement(MovementType type) { movement_ = type; }
  bool Inertia() const { return inertia_; }
  void SetInertia(bool value) { inertia_ = value; }
  // The share of speed kept after one second.
  float DecelerationRate() const { return deceleration_rate_; }
  void SetDecelerationRate(float rate) { deceleration_rate_ = rate; }
  // Seconds an elastic spring-back takes, roughly.
  float Elasticity() const { return elasticity_; }
  void SetElasticity(float seconds) { elasticity_ = seconds; }
  float ScrollSensitivity() const { return scroll_sensitivity_; }
  void SetScrollSensitivity(float value) { scroll_sensitivity_ = value; }

  RectTransform* Content() const { return content_.lock().get(); }
  void SetContent(std::shared_ptr<RectTransform> content) { content_ = content; }
  RectTransform* Viewport() const { return viewport_.lock().get(); }
  void SetViewport(std::shared_ptr<RectTransform> viewport) { viewport_ = viewport; }

  // 0..1; 1 is the top (vertical) or the right end (horizontal). Raise OnValueChanged.
  float VerticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float value);
  float HorizontalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float value);
  Event<Vector2>& OnValueChanged() { return on_value_changed_; }

  // Speed of the content in viewport units per second (inertia).
  Vector2 Velocity() const { return velocity_; }
  void StopMovement() { velocity_ = {}; }
  bool IsDragging() const { return dragging_; }

  void OnBeginDrag(const PointerEventData& data) override;
  void OnDrag(const PointerEventData& data) override;
  void OnEndDrag(const PointerEventData& data) override;
  void OnScroll(const PointerEventData& data) override;

 protected:
  void OnLateUpdate() override;
  void OnDisable() override;

 private:
  struct Bounds {
    Rect view;     // the viewport's rectangle, in the viewport's space
    Rect content;  // the content's, in the same space
  };
  bool GetBounds(Bounds& out) const;
  // How far the content must move to sit within the viewport (0 where it does).
  Vector2 Overshoot(const Bounds& b, Vector2 move = {}) const;
  // A screen-pixel step in the viewport's units.
  Vector2 ToViewport(Vector2 screen_delta) const;
  void MoveContent(Vector2 delta);
  void Changed();

  bool horizontal_ = true;
  bool vertical_ = true;
  MovementType movement_ = MovementType::Elastic;
  bool inertia_ = true;
  float deceleration_rate_ = 0.135f;
  float elasticity_ = 0.1f;
  float scroll_sensitivity_ = 1;
  std::weak_ptr<RectTransform> content_;
  std::weak_ptr<RectTransform> viewport_;
  Vector2 normalized_{0, 1};
  Event<Vector2> on_value_changed_;

  bool dragging_ = false;
  Vector2 velocity_;
  Vector2 drag_moved_;    // since the last frame, for the speed
  Vector2 drag_total_;    // the pointer's way since the drag began
  Vector2 drag_applied_;  // the content's way since then
};

}  // namespace Platform::UI
