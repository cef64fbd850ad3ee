// Placement of scene objects: Transform (local position, rotation, scale) and RectTransform,
// the placement of UI elements in their parent's rectangle (anchors, pivot, anchored position,
// size delta). Objects carry no placement until one is added; TransformOf adds the right kind
// on first use (a RectTransform below a RectTransform, else a Transform), so code can treat
// every object as placed. Main thread only, like the engine's objects.
//
// The UI is two-dimensional: positions map to the screen through each level's translation, z
// rotation and x/y scale; x and y rotations are kept as data but do not map points.
#pragma once

#include <array>
#include <memory>

#include "platform/engine/scene_object.h"
#include "platform/ui/geometry.h"

namespace Platform::UI {

class Transform : public Component {
 public:
  virtual Vector3 LocalPosition() const { return local_position_; }
  virtual void SetLocalPosition(Vector3 position) { local_position_ = position; }
  Vector3 LocalEulerAngles() const { return local_euler_; }
  void SetLocalEulerAngles(Vector3 degrees) { local_euler_ = degrees; }
  virtual Vector3 LocalScale() const { return local_scale_; }
  void SetLocalScale(Vector3 scale) { local_scale_ = scale; }

  // The placement of the parent object, or null when it has none.
  Transform* Parent() const;
  // Moves this object under parent (null: to the scene root) as its last child, keeping the
  // local placement.
  void SetParent(Transform* parent);
  void SetParent(SceneObject* parent);

  // Local point to the root's space (screen pixels for an element of an overlay canvas).
  Affine2D LocalToWorld() const;
  Vector3 Position() const;

 private:
  Vector3 local_position_;
  Vector3 local_euler_;
  Vector3 local_scale_ = Vector3::One();
};

class RectTransform : public Transform {
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };

  Vector2 AnchorMin() const { return anchor_min_; }
  void SetAnchorMin(Vector2 v) { anchor_min_ = v; }
  Vector2 AnchorMax() const { return anchor_max_; }
  void SetAnchorMax(Vector2 v) { anchor_max_ = v; }
  Vector2 AnchoredPosition() const { return anchored_position_; }
  void SetAnchoredPosition(Vector2 v) { anchored_position_ = v; }
  Vector2 SizeDelta() const;
  void SetSizeDelta(Vector2 v) { size_delta_ = v; }
  Vector2 Pivot() const { return pivot_; }
  void SetPivot(Vector2 v) { pivot_ = v; }

  // The rectangle in local space, relative to the pivot.
  Rect GetRect() const;
  // Sets the size along axis while keeping the anchors.
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Corners in the root's space: bottom-left, top-left, top-right, bottom-right.
  std::array<Vector2, 4> WorldCorners() const;
  // A point of the root's space (a screen point) in this element's local space.
  Vector2 WorldToLocal(Vector2 point) const;
  // True when point (root space) lies inside the rectangle.
  bool ContainsWorldPoint(Vector2 point) const;

  // The local position follows from the anchors within the parent's rectangle and the
  // anchored position; setting it moves the anchored position.
  Vector3 LocalPosition() const override;
  void SetLocalPosition(Vector3 position) override;
  Vector3 LocalScale() const override;

 private:
  // A root overlay canvas is placed by the screen: centred, scaled by the canvas's factor,
  // as large as the screen in canvas units.
  bool DrivenByScreen() const;
  Rect ParentRect() const;
  Vector2 AnchorReference() const;

  Vector2 anchor_min_{0.5f, 0.5f};
  Vector2 anchor_max_{0.5f, 0.5f};
  Vector2 anchored_position_;
  Vector2 size_delta_{100, 100};
  Vector2 pivot_{0.5f, 0.5f};
  float z_ = 0;
};

// The object's placement, added when it has none.
std::shared_ptr<Transform> TransformOf(SceneObject& object);
// The object's rect placement; a plain Transform already there is replaced by one with the
// same local position, rotation and scale.
std::shared_ptr<RectTransform> RectTransformOf(SceneObject& object);

}  // namespace Platform::UI
