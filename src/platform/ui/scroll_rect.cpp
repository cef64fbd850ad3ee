/*
 * Moves a content rectangle under a viewport for drags, the wheel, positions set by code and its
 * own motion each frame. The measuring is done in the viewport's local units: GetBounds yields
 * both rectangles, Overshoot says how far the content must go back to cover the view, and
 * MoveContent applies a move and raises the change event. A drag starts by resetting its sums;
 * OnLateUpdate turns the latest drag movement into a velocity and, once the drag is over, runs
 * inertia or the spring back. When there are no usable bounds, normalized_ stands in for the
 * position.
 */
#include "platform/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/time.h"
#include "platform/ui/transform.h"

namespace Platform::UI {
namespace {

constexpr float kStopSpeed = 1;      // viewport units per second
// Closer than this, the spring takes the whole rest at once; moving by a share of it each frame
// would only creep towards the end.
constexpr float kSettleDistance = 0.01f;

// A vector (no translation) through a map.
Vector2 Direction(const Affine2D& m, Vector2 v) { return m.Apply(v) - m.Apply({0, 0}); }

// How far an elastic drag goes for a pull of overshoot past an end of a view of size view.
float RubberDelta(float overshoot, float view) {
  // The result stays below view however far the pull goes: 100 past the end of a view of 200 gives
  // about 43. A view without size would divide by zero.
  if (view <= 0) return 0;
  return (1 - 1 / (std::fabs(overshoot) * 0.55f / view + 1)) * view * (overshoot < 0 ? -1.0f : 1.0f);
}

// How far content must move along one axis to cover view, or (shorter than view) to sit at
// its top or left end.
float AxisOvershoot(float view_min, float view_max, float content_min, float content_max, bool top_first) {
  if (content_max - content_min <= view_max - view_min)
    return top_first ? view_max - content_max : view_min - content_min;
  // For a view from 0 to 100, content from 20 to 220 gives -20, and content from -150 to 50 gives
  // 50.
  if (content_min > view_min) return view_min - content_min;
  if (content_max < view_max) return view_max - content_max;
  return 0;
}

}  // namespace

bool ScrollRect::GetBounds(Bounds& out) const {
  RectTransform* content = Content();
  RectTransform* view = Viewport();
  // Keeps the object's own rect alive while the raw pointer is used; it serves as the viewport
  // when none is set.
  std::shared_ptr<RectTransform> own;
  if (!view) {
    own = Object() ? Object()->GetComponent<RectTransform>() : nullptr;
    view = own.get();
  }
  if (!content || !view || !content->IsAlive() || !view->IsAlive()) return false;
  out.view = view->GetRect();
  auto corners = content->WorldCorners();
  Vector2 a = view->WorldToLocal(corners[0]);
  Vector2 b = view->WorldToLocal(corners[2]);
  // Built from two opposite corners; min and fabs keep the size positive even if the content is
  // mirrored relative to the view.
  out.content = {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
  return true;
}

Vector2 ScrollRect::Overshoot(const Bounds& b, Vector2 move) const {
  Rect c = b.content;
  c.x += move.x;
  c.y += move.y;
  Vector2 out;
  if (horizontal_) out.x = AxisOvershoot(b.view.xMin(), b.view.xMax(), c.xMin(), c.xMax(), false);
  if (vertical_) out.y = AxisOvershoot(b.view.yMin(), b.view.yMax(), c.yMin(), c.yMax(), true);
  return out;
}

Vector2 ScrollRect::ToViewport(Vector2 screen_delta) const {
  RectTransform* view = Viewport();
  std::shared_ptr<RectTransform> own;
  if (!view) {
    own = Object() ? Object()->GetComponent<RectTransform>() : nullptr;
    view = own.get();
  }
  if (!view) return screen_delta;
  return Direction(view->LocalToWorld().Inverse(), screen_delta);
}

void ScrollRect::MoveContent(Vector2 delta) {
  RectTransform* content = Content();
  // A zero move raises no event, so OnLateUpdate can call this every frame without waking the
  // listeners.
  if (!content || (delta.x == 0 && delta.y == 0)) return;
  RectTransform* view = Viewport();
  std::shared_ptr<RectTransform> own;
  if (!view) {
    own = Object()->GetComponent<RectTransform>();
    view = own.get();
  }
  // The delta goes from viewport units through world space into the units of the content's parent,
  // in which the anchored position is measured. The two differ when the scales do.
  Vector2 world = Direction(view->LocalToWorld(), delta);
  Transform* parent = content->Parent();
  Vector2 local = parent ? Direction(parent->LocalToWorld().Inverse(), world) : world;
  content->SetAnchoredPosition(content->AnchoredPosition() + local);
  Changed();
}

void ScrollRect::Changed() {
  on_value_changed_.Raise({HorizontalNormalizedPosition(), VerticalNormalizedPosition()});
}

float ScrollRect::VerticalNormalizedPosition() const {
  Bounds b;
  if (!GetBounds(b)) return normalized_.y;
  float hidden = b.content.height - b.view.height;
  // Nothing to scroll, so the division below is avoided and the answer is one of the two ends.
  if (std::fabs(hidden) < 1e-4f) return b.view.yMin() > b.content.yMin() ? 1.0f : 0.0f;
  return (b.view.yMin() - b.content.yMin()) / hidden;
}

float ScrollRect::HorizontalNormalizedPosition() const {
  Bounds b;
  if (!GetBounds(b)) return normalized_.x;
  float hidden = b.content.width - b.view.width;
  if (std::fabs(hidden) < 1e-4f) return b.view.xMin() > b.content.xMin() ? 1.0f : 0.0f;
  return (b.view.xMin() - b.content.xMin()) / hidden;
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
  value = std::clamp(value, 0.0f, 1.0f);
  Bounds b;
  if (!GetBounds(b)) {
    if (normalized_.y == value) return;
    normalized_.y = value;
    Changed();
    return;
  }
  float hidden = std::max(0.0f, b.content.height - b.view.height);
  // 1 is the top and 0 the bottom. With content 300 high in a view of 100, 1 puts the content's
  // lower edge 200 below the view's, which lines up the tops.
  float target_min = b.view.yMin() - value * hidden;
  MoveContent({0, target_min - b.content.yMin()});
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) {
  value = std::clamp(value, 0.0f, 1.0f);
  Bounds b;
  if (!GetBounds(b)) {
    if (normalized_.x == value) return;
    normalized_.x = value;
    Changed();
    return;
  }
  float hidden = std::max(0.0f, b.content.width - b.view.width);
  float target_min = b.view.xMin() - value * hidden;
  MoveContent({target_min - b.content.xMin(), 0});
}

void ScrollRect::OnBeginDrag(const PointerEventData&) {
  dragging_ = true;
  velocity_ = {};
  drag_moved_ = {};
  drag_total_ = {};
  drag_applied_ = {};
}

void ScrollRect::OnDrag(const PointerEventData& data) {
  if (!dragging_) OnBeginDrag(data);
  Vector2 step = ToViewport(data.delta);
  if (!horizontal_) step.x = 0;
  if (!vertical_) step.y = 0;
  Bounds b;
  if (!GetBounds(b)) return;
  // Where the pointer would have taken the content, then kept over the viewport: Clamped at
  // the end, Elastic past it by a stretch that grows ever slower with the pull.
  drag_total_ = drag_total_ + step;
  Vector2 target = drag_total_;
  if (movement_ != MovementType::Unrestricted) {
    // Overshoot is asked about the full pointer path, not this step. Pulling 30 past a clamped end
    // gives offset -30 and target 0; coming back by 10 gives -20 and again 0, so the content moves
    // only once the pointer is back at the end.
    Vector2 offset = Overshoot(b, drag_total_ - drag_applied_);
    target = target + offset;
    if (movement_ == MovementType::Elastic)
      target = target - Vector2{RubberDelta(offset.x, b.view.width), RubberDelta(offset.y, b.view.height)};
  }
  Vector2 move = target - drag_applied_;
  drag_applied_ = target;
  drag_moved_ = drag_moved_ + move;
  MoveContent(move);
}

void ScrollRect::OnEndDrag(const PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(const PointerEventData& data) {
  Vector2 delta = data.scroll_delta;
  // A wheel turned up shows what is above: the content goes down.
  delta.y = -delta.y;
  if (vertical_ && !horizontal_) {
    // With one axis enabled, the larger wheel component drives it, so a sideways turn still
    // scrolls a vertical list.
    if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
    delta.x = 0;
  }
  if (horizontal_ && !vertical_) {
    if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
    delta.y = 0;
  }
  Vector2 move = delta * scroll_sensitivity_;
  Bounds b;
  // Only Clamped is limited here; Elastic may go past the end and is pulled back in OnLateUpdate.
  if (movement_ == MovementType::Clamped && GetBounds(b)) move = move + Overshoot(b, move);
  velocity_ = {};
  MoveContent(move);
}

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity_ = {};
}

void ScrollRect::OnLateUpdate() {
  Bounds b;
  if (!GetBounds(b)) return;
  float dt = static_cast<float>(Time::UnscaledDeltaTime());
  if (dragging_) {
    // Uses just the movement since the last frame, so a pointer that rests before release leaves
    // no speed for inertia.
    if (inertia_ && dt > 0) velocity_ = drag_moved_ * (1 / dt);
    drag_moved_ = {};
    return;
  }
  Vector2 move;
  Vector2 over = Overshoot(b);
  for (int axis = 0; axis < 2; ++axis) {
    float& v = axis ? velocity_.y : velocity_.x;
    float o = axis ? over.y : over.x;
    float& m = axis ? move.y : move.x;
    if (movement_ == MovementType::Elastic && o != 0) {
      // Spring back: most of the way within the elasticity time.
      float share = elasticity_ > 0 ? std::min(1.0f, dt / elasticity_) : 1.0f;
      m = std::fabs(o) < kSettleDistance ? o : o * share;
      v = 0;
    } else if (inertia_ && v != 0) {
      // The rate is the share of speed left after one second; raising it to dt makes the slowdown
      // independent of the frame rate.
      v *= std::pow(deceleration_rate_, dt);
      if (std::fabs(v) < kStopSpeed) v = 0;
      m = v * dt;
    }
  }
  if (movement_ == MovementType::Clamped) {
    // Also corrects content that is already outside without any speed, for instance after it
    // shrank. An axis that hits its end loses its velocity.
    Vector2 past = Overshoot(b, move);
    if (past.x != 0) velocity_.x = 0;
    if (past.y != 0) velocity_.y = 0;
    move = move + past;
  }
  MoveContent(move);
}

}  // namespace Platform::UI
