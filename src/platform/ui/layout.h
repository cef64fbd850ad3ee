// Layout groups: data of the engine's horizontal, vertical and grid layouts, with a simple
// layout that places the active children by it, and the content-size fitter, which sizes an
// element to what it holds (a group to its active children, a text to its text). Layout runs
// at the end of every frame and when LayoutGroup::Rebuild is asked for, inner elements first:
// an element is fitted once everything below it is, then its group places its children. A
// laid-out child is anchored at the group's top-left corner and keeps its own size (a grid
// gives every cell its cell size).
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "platform/engine/scene_object.h"
#include "platform/ui/geometry.h"
#include "platform/ui/text.h"

namespace Platform::UI {

class RectTransform;

struct RectOffset {
  int left = 0, right = 0, top = 0, bottom = 0;
  int Horizontal() const { return left + right; }
  int Vertical() const { return top + bottom; }
  friend bool operator==(const RectOffset&, const RectOffset&) = default;
};

class LayoutGroup : public Component {
 public:
  const RectOffset& Padding() const { return padding_; }
  void SetPadding(RectOffset padding) { padding_ = padding; }
  TextAnchor ChildAlignment() const { return child_alignment_; }
  void SetChildAlignment(TextAnchor alignment) { child_alignment_ = alignment; }

  // Places the children now.
  virtual void SetLayout() = 0;
  // The size the group needs for its active children as they are now, padding included.
  virtual Vector2 PreferredSize() const = 0;
  // The size without what the children need: padding (and spacing between them).
  virtual Vector2 MinSize() const;
  // Fits and lays out every active element at or below root, inner ones first.
  static void Rebuild(SceneObject& root);

 protected:
  void OnLateUpdate() override;
  // The active children with a rect placement, in order.
  std::vector<std::shared_ptr<RectTransform>> LayoutChildren() const;
  // The group's rectangle less its padding, as (left, top, width, height) from the top-left
  // corner.
  Rect Inner() const;
  // Anchors child at the top-left and places its top-left corner at (x, y) below and right
  // of the group's top-left corner.
  static void Place(RectTransform& child, float x, float y);

 private:
  RectOffset padding_;
  TextAnchor child_alignment_ = TextAnchor::UpperLeft;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float Spacing() const { return spacing_; }
  void SetSpacing(float spacing) { spacing_ = spacing; }
  bool ChildControlWidth() const { return control_width_; }
  void SetChildControlWidth(bool value) { control_width_ = value; }
  bool ChildControlHeight() const { return control_height_; }
  void SetChildControlHeight(bool value) { control_height_ = value; }
  bool ReverseArrangement() const { return reverse_; }
  void SetReverseArrangement(bool value) { reverse_ = value; }
  Vector2 MinSize() const override;

 protected:
  void LayOut(bool vertical);
  Vector2 Preferred(bool vertical) const;

 private:
  float spacing_ = 0;
  bool control_width_ = false;
  bool control_height_ = false;
  bool reverse_ = false;
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  void SetLayout() override { LayOut(true); }
  Vector2 PreferredSize() const override { return Preferred(true); }
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  void SetLayout() override { LayOut(false); }
  Vector2 PreferredSize() const override { return Preferred(false); }
};

class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

  Vector2 CellSize() const { return cell_size_; }
  void SetCellSize(Vector2 size) { cell_size_ = size; }
  Vector2 Spacing() const { return spacing_; }
  void SetSpacing(Vector2 spacing) { spacing_ = spacing; }
  Corner StartCorner() const { return start_corner_; }
  void SetStartCorner(Corner corner) { start_corner_ = corner; }
  Axis StartAxis() const { return start_axis_; }
  void SetStartAxis(Axis axis) { start_axis_ = axis; }
  Constraint GetConstraint() const { return constraint_; }
  void SetConstraint(Constraint constraint) { constraint_ = constraint; }
  int ConstraintCount() const { return constraint_count_; }
  void SetConstraintCount(int count) { constraint_count_ = count < 1 ? 1 : count; }

  void SetLayout() override;
  Vector2 PreferredSize() const override;

 private:
  // Columns and rows for n cells.
  std::pair<int, int> Grid(int n) const;

  Vector2 cell_size_{100, 100};
  Vector2 spacing_;
  Corner start_corner_ = Corner::UpperLeft;
  Axis start_axis_ = Axis::Horizontal;
  Constraint constraint_ = Constraint::Flexible;
  int constraint_count_ = 2;
};

// Sizes its object along each axis it fits: to the preferred size of the layout group on the
// object (its children, spacing and padding), else of its text; MinSize takes only the
// padding and spacing (children here have no minimum of their own).
class ContentSizeFitter : public Component {
 public:
  enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

  FitMode HorizontalFit() const { return horizontal_; }
  void SetHorizontalFit(FitMode mode) { horizontal_ = mode; }
  FitMode VerticalFit() const { return vertical_; }
  void SetVerticalFit(FitMode mode) { vertical_ = mode; }

  // Sizes the object now, from what it holds as it is now.
  void Fit();

 protected:
  void OnLateUpdate() override;

 private:
  FitMode horizontal_ = FitMode::Unconstrained;
  FitMode vertical_ = FitMode::Unconstrained;
};

}  // namespace Platform::UI
