/*
 * Works out where objects sit by composing each local placement with its parent's, up to the root.
 * Rectangles follow the same path: size and position come from the parent's rectangle, the anchors
 * and the pivot, until a root canvas outside world space takes them from the screen instead.
 * Nothing is cached, so a change to an ancestor shows in the next read, and each read costs a walk
 * up the tree. The lookups at the end add or swap the component that holds the placement.
 */
#include "platform/ui/transform.h"

#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/ui/canvas.h"

namespace Platform::UI {

// ---- Transform ----

Transform* Transform::Parent() const {
  SceneObject* object = Object();
  if (!object || !object->Parent()) return nullptr;
  return object->Parent()->GetComponent<Transform>().get();
}

void Transform::SetParent(Transform* parent) { SetParent(parent ? parent->Object() : nullptr); }

void Transform::SetParent(SceneObject* parent) {
  if (SceneObject* object = Object()) object->SetParent(parent);
}

Affine2D Transform::LocalToWorld() const {
  Vector3 position = LocalPosition();
  Vector3 scale = LocalScale();
  // Scale and rotation come before the translation, so they do not affect the object's own offset:
  // unrotated, with scale 2 and position (10, 0), the point (1, 0) maps to (12, 0). The virtual
  // getters let a RectTransform supply its derived values here.
  Affine2D local = Affine2D::RotateScale(local_euler_.z, scale.XY()).Then(Affine2D::Translate(position.XY()));
  // The chain ends at the first parent without a Transform, even if objects above it have one.
  if (Transform* parent = Parent()) return local.Then(parent->LocalToWorld());
  return local;
}

Vector3 Transform::Position() const {
  Vector2 p = {0, 0};
  // The local position is already a point in the parent's space, so this object's own rotation and
  // scale play no part. The z returned is the local one.
  if (Transform* parent = Parent()) p = parent->LocalToWorld().Apply(LocalPosition().XY());
  else p = LocalPosition().XY();
  return {p.x, p.y, LocalPosition().z};
}

// ---- RectTransform ----

bool RectTransform::DrivenByScreen() const {
  SceneObject* object = Object();
  if (!object) return false;
  auto canvas = object->GetComponent<Canvas>();
  return canvas && canvas->IsRootCanvas() && canvas->RenderMode() != Canvas::Mode::WorldSpace;
}

Vector2 RectTransform::SizeDelta() const {
  if (DrivenByScreen()) {
    float scale = Object()->GetComponent<Canvas>()->ScaleFactor();
    // Keeps the division below from a zero or negative factor. With factor 2, a 1920 × 1080 screen
    // gives 960 × 540 units.
    if (scale <= 0) scale = 1;
    return {Screen::Width() / scale, Screen::Height() / scale};
  }
  return size_delta_;
}

Rect RectTransform::ParentRect() const {
  SceneObject* object = Object();
  if (!object || !object->Parent()) return {};
  auto parent = object->Parent()->GetComponent<RectTransform>();
  return parent ? parent->GetRect() : Rect{};
}

Rect RectTransform::GetRect() const {
  Vector2 size = SizeDelta();
  if (!DrivenByScreen()) {
    Rect parent = ParentRect();
    // The size delta is added to the span between the anchors: parent width 800, anchors 0.25 to
    // 0.75 and delta 100 give 400 + 100 = 500. Equal anchors leave the delta as the whole size.
    size = {parent.width * (anchor_max_.x - anchor_min_.x) + size.x,
            parent.height * (anchor_max_.y - anchor_min_.y) + size.y};
  }
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  Rect parent = ParentRect();
  // The inverse of the sum in GetRect: a wanted width of 500 over an anchor span of 400 stores
  // 100.
  if (axis == Axis::Horizontal) size_delta_.x = size - parent.width * (anchor_max_.x - anchor_min_.x);
  else size_delta_.y = size - parent.height * (anchor_max_.y - anchor_min_.y);
}

Vector2 RectTransform::AnchorReference() const {
  Rect parent = ParentRect();
  // The point between the anchors at the pivot's fraction, in the parent's space, whose origin is
  // the parent's pivot. For a parent with x -400 and width 800, anchors 0.25 to 0.75 and pivot 0.5
  // give -400 + 800 × 0.5 = 0.
  return {parent.x + parent.width * (anchor_min_.x + (anchor_max_.x - anchor_min_.x) * pivot_.x),
          parent.y + parent.height * (anchor_min_.y + (anchor_max_.y - anchor_min_.y) * pivot_.y)};
}

Vector3 RectTransform::LocalPosition() const {
  if (DrivenByScreen()) return {Screen::Width() / 2.0f, Screen::Height() / 2.0f, z_};
  Vector2 p = AnchorReference() + anchored_position_;
  return {p.x, p.y, z_};
}

void RectTransform::SetLocalPosition(Vector3 position) {
  // Stored before the check, because a canvas placed by the screen still keeps its own z.
  z_ = position.z;
  if (DrivenByScreen()) return;
  anchored_position_ = position.XY() - AnchorReference();
}

Vector3 RectTransform::LocalScale() const {
  if (DrivenByScreen()) {
    float scale = Object()->GetComponent<Canvas>()->ScaleFactor();
    return {scale, scale, scale};
  }
  return Transform::LocalScale();
}

std::array<Vector2, 4> RectTransform::WorldCorners() const {
  Rect r = GetRect();
  Affine2D m = LocalToWorld();
  return {m.Apply({r.xMin(), r.yMin()}), m.Apply({r.xMin(), r.yMax()}), m.Apply({r.xMax(), r.yMax()}),
          m.Apply({r.xMax(), r.yMin()})};
}

Vector2 RectTransform::WorldToLocal(Vector2 point) const { return LocalToWorld().Inverse().Apply(point); }

bool RectTransform::ContainsWorldPoint(Vector2 point) const {
  // Comparing in local space keeps the test right for rotated and scaled elements; points on the
  // edges count as inside.
  Vector2 local = WorldToLocal(point);
  Rect r = GetRect();
  return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

// ---- lookup ----

std::shared_ptr<Transform> TransformOf(SceneObject& object) {
  if (auto existing = object.GetComponent<Transform>()) return existing;
  if (object.Parent() && object.Parent()->GetComponent<RectTransform>())
    return object.AddComponent<RectTransform>();
  return object.AddComponent<Transform>();
}

std::shared_ptr<RectTransform> RectTransformOf(SceneObject& object) {
  // Looked up before the new component is added, since both kinds answer to Transform.
  auto existing = object.GetComponent<Transform>();
  if (auto rect = std::dynamic_pointer_cast<RectTransform>(existing)) return rect;
  auto rect = object.AddComponent<RectTransform>();
  if (existing) {
    rect->SetLocalEulerAngles(existing->LocalEulerAngles());
    rect->SetLocalScale(existing->LocalScale());
    // Goes through the anchors: the anchored position is set so that the same local position comes
    // out.
    rect->SetLocalPosition(existing->LocalPosition());
    Engine::DestroyImmediate(existing.get());
  }
  return rect;
}

}  // namespace Platform::UI
