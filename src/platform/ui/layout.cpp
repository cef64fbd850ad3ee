/*
 * Sizes and places UI children in rows, columns and grids. At late update each group or fitter
 * looks for a live layout element above it and, if there is one, leaves the work to that
 * ancestor's pass. A pass goes depth first, and on each object the fitter runs before the group.
 * Positions are computed rightwards and downwards from the group's top-left corner, and Place
 * alone turns them into anchored positions.
 */
#include "platform/ui/layout.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/transform.h"

namespace Platform::UI {
namespace {

// Both take the anchors as numbered row by row, three to a row: value 5 gives 5 % 3 * 0.5 = 1
// across (right) and 5 / 3 * 0.5 = 0.5 down (middle).
float AlignX(TextAnchor a) { return static_cast<int>(a) % 3 * 0.5f; }
float AlignY(TextAnchor a) { return static_cast<int>(a) / 3 * 0.5f; }

template <typename T>
std::shared_ptr<T> LiveOn(const SceneObject& object) {
  auto c = object.GetComponent<T>();
  // A disabled component counts as absent, so it neither lays out nor stops an inner element from
  // running its own pass.
  return c && c->IsActiveAndEnabled() ? c : nullptr;
}

bool IsLayoutElement(const SceneObject& object) {
  return LiveOn<LayoutGroup>(object) || LiveOn<ContentSizeFitter>(object);
}

// Children first: a size depends on the sizes below it.
void FitAndLayOut(SceneObject& object) {
  for (const auto& child : object.Children())
    if (child->ActiveSelf()) FitAndLayOut(*child);
  // The fitter goes first because the group aligns its children within the size the fitter sets.
  if (auto fitter = LiveOn<ContentSizeFitter>(object)) fitter->Fit();
  if (auto group = LiveOn<LayoutGroup>(object)) group->SetLayout();
}

// One pass per tree of layout elements, run by its outermost element.
void LayOutFromOutermost(SceneObject& object) {
  // The whole chain of parents is searched, not just the nearest: FitAndLayOut also descends
  // through plain objects, so an ancestor's pass reaches this one.
  for (SceneObject* p = object.Parent(); p; p = p->Parent())
    if (IsLayoutElement(*p)) return;
  FitAndLayOut(object);
}

}  // namespace

void LayoutGroup::Rebuild(SceneObject& root) {
  // The recursion tests only each child's own active flag, so the state of root's ancestors has to
  // be checked here.
  if (root.ActiveInHierarchy()) FitAndLayOut(root);
}

void LayoutGroup::OnLateUpdate() { LayOutFromOutermost(*Object()); }

std::vector<std::shared_ptr<RectTransform>> LayoutGroup::LayoutChildren() const {
  std::vector<std::shared_ptr<RectTransform>> out;
  if (!Object()) return out;
  for (const auto& child : Object()->Children())
    if (child->ActiveSelf())
      if (auto rect = child->GetComponent<RectTransform>()) out.push_back(std::move(rect));
  return out;
}

Rect LayoutGroup::Inner() const {
  auto rect = Object() ? Object()->GetComponent<RectTransform>() : nullptr;
  Rect r = rect ? rect->GetRect() : Rect{};
  // Padding wider than the rectangle gives a size of 0, not a negative one: width 100 with 60 on
  // both sides yields 0.
  return {static_cast<float>(padding_.left), static_cast<float>(padding_.top),
          std::max(0.0f, r.width - padding_.Horizontal()), std::max(0.0f, r.height - padding_.Vertical())};
}

void LayoutGroup::Place(RectTransform& child, float x, float y) {
  child.SetAnchorMin({0, 1});
  child.SetAnchorMax({0, 1});
  Vector2 size = child.SizeDelta();
  Vector2 pivot = child.Pivot();
  // The anchored position locates the pivot, with y pointing up, hence the pivot offset and the
  // minus sign. A 100 by 40 child with a central pivot placed at (10, 20) gets (60, -40).
  child.SetAnchoredPosition({x + pivot.x * size.x, -(y + (1 - pivot.y) * size.y)});
}

void HorizontalOrVerticalLayoutGroup::LayOut(bool vertical) {
  auto children = LayoutChildren();
  if (reverse_) std::reverse(children.begin(), children.end());
  Rect inner = Inner();
  float total = 0;
  for (size_t i = 0; i < children.size(); ++i) {
    Vector2 size = children[i]->GetRect().Size();
    total += (vertical ? size.y : size.x) + (i ? spacing_ : 0);
  }
  // Spare room is shared out by the alignment. With inner height 100, children 20 and 30 high and
  // spacing 10, the total is 60, so middle alignment starts at 20 and puts the second child at 50.
  // Children that overflow start at the padding edge and run past the far side.
  float along = vertical ? std::max(0.0f, inner.height - total) * AlignY(ChildAlignment())
                         : std::max(0.0f, inner.width - total) * AlignX(ChildAlignment());
  for (const auto& child : children) {
    // Control applies only across the layout direction: width in a vertical group, height in a
    // horizontal one.
    if (control_width_ && vertical) child->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, inner.width);
    if (control_height_ && !vertical) child->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, inner.height);
    child->SetAnchorMin({0, 1});
    child->SetAnchorMax({0, 1});
    // Measured after the resizing and anchoring above, since either may change the size.
    Vector2 size = child->GetRect().Size();
    float across = vertical ? std::max(0.0f, inner.width - size.x) * AlignX(ChildAlignment())
                            : std::max(0.0f, inner.height - size.y) * AlignY(ChildAlignment());
    if (vertical) Place(*child, inner.x + across, inner.y + along);
    else Place(*child, inner.x + along, inner.y + across);
    along += (vertical ? size.y : size.x) + spacing_;
  }
}

Vector2 HorizontalOrVerticalLayoutGroup::Preferred(bool vertical) const {
  auto children = LayoutChildren();
  float along = 0, across = 0;
  for (size_t i = 0; i < children.size(); ++i) {
    Vector2 size = children[i]->GetRect().Size();
    along += (vertical ? size.y : size.x) + (i ? spacing_ : 0);
    across = std::max(across, vertical ? size.x : size.y);
  }
  const RectOffset& pad = Padding();
  // Sizes add up along the direction and the largest counts across it: children of 50 by 20 and 80
  // by 30, spacing 10 and padding 5 on every side give 90 by 70 when vertical.
  return vertical ? Vector2{across + pad.Horizontal(), along + pad.Vertical()}
                  : Vector2{along + pad.Horizontal(), across + pad.Vertical()};
}

Vector2 LayoutGroup::MinSize() const {
  return {static_cast<float>(padding_.Horizontal()), static_cast<float>(padding_.Vertical())};
}

Vector2 HorizontalOrVerticalLayoutGroup::MinSize() const {
  Vector2 size = LayoutGroup::MinSize();
  auto n = LayoutChildren().size();
  // The count is unsigned, so the test also keeps n - 1 from wrapping round in an empty group.
  float gaps = n > 1 ? (n - 1) * spacing_ : 0;
  if (dynamic_cast<const VerticalLayoutGroup*>(this)) size.y += gaps;
  else size.x += gaps;
  return size;
}

// Needs n of at least 1, which both callers ensure: in the flexible cases 0 cells would give 0
// columns or rows and a division by zero.
std::pair<int, int> GridLayoutGroup::Grid(int n) const {
  Rect inner = Inner();
  auto fit = [](float room, float cell, float gap) {
    // There is one gap fewer than cells, so one gap is added to the room: 320 with cells of 100
    // and gaps of 10 gives 330 / 110 = 3. The small addend keeps float rounding from losing a cell
    // that fits exactly.
    return std::max(1, static_cast<int>(std::floor((room + gap + 0.001f) / (cell + gap))));
  };
  int cols = 1, rows = 1;
  if (constraint_ == Constraint::FixedColumnCount) {
    cols = constraint_count_;
    // Rounds up, so 7 cells in 3 columns take 3 rows.
    rows = (n + cols - 1) / cols;
  } else if (constraint_ == Constraint::FixedRowCount) {
    rows = constraint_count_;
    cols = (n + rows - 1) / rows;
  } else if (start_axis_ == Axis::Horizontal) {
    cols = std::min(n, fit(inner.width, cell_size_.x, spacing_.x));
    rows = (n + cols - 1) / cols;
  } else {
    rows = std::min(n, fit(inner.height, cell_size_.y, spacing_.y));
    cols = (n + rows - 1) / rows;
  }
  return {cols, rows};
}

Vector2 GridLayoutGroup::PreferredSize() const {
  const int n = static_cast<int>(LayoutChildren().size());
  const RectOffset& pad = Padding();
  if (n == 0) return {static_cast<float>(pad.Horizontal()), static_cast<float>(pad.Vertical())};
  // With the flexible constraint the result depends on the group's current width or height, not on
  // its children alone.
  auto [cols, rows] = Grid(n);
  return {cols * cell_size_.x + (cols - 1) * spacing_.x + pad.Horizontal(),
          rows * cell_size_.y + (rows - 1) * spacing_.y + pad.Vertical()};
}

void GridLayoutGroup::SetLayout() {
  auto children = LayoutChildren();
  const int n = static_cast<int>(children.size());
  if (n == 0) return;
  Rect inner = Inner();
  auto [cols, rows] = Grid(n);
  float used_w = cols * cell_size_.x + (cols - 1) * spacing_.x;
  float used_h = rows * cell_size_.y + (rows - 1) * spacing_.y;
  float start_x = inner.x + std::max(0.0f, inner.width - used_w) * AlignX(ChildAlignment());
  float start_y = inner.y + std::max(0.0f, inner.height - used_h) * AlignY(ChildAlignment());
  for (int i = 0; i < n; ++i) {
    // With 3 columns and 3 rows, cell 5 lands at column 2, row 1 when filling horizontally and at
    // column 1, row 2 when filling vertically. The start corner then mirrors these indices, and
    // alignment is unaffected.
    int x = start_axis_ == Axis::Horizontal ? i % cols : i / rows;
    int y = start_axis_ == Axis::Horizontal ? i / cols : i % rows;
    if (start_corner_ == Corner::UpperRight || start_corner_ == Corner::LowerRight) x = cols - 1 - x;
    if (start_corner_ == Corner::LowerLeft || start_corner_ == Corner::LowerRight) y = rows - 1 - y;
    auto& child = *children[i];
    child.SetAnchorMin({0, 1});
    child.SetAnchorMax({0, 1});
    child.SetSizeDelta(cell_size_);
    Place(child, start_x + x * (cell_size_.x + spacing_.x), start_y + y * (cell_size_.y + spacing_.y));
  }
}

// ---- ContentSizeFitter ----

void ContentSizeFitter::OnLateUpdate() { LayOutFromOutermost(*Object()); }

void ContentSizeFitter::Fit() {
  SceneObject* object = Object();
  auto rect = object ? object->GetComponent<RectTransform>() : nullptr;
  if (!rect) return;
  auto group = LiveOn<LayoutGroup>(*object);
  // A live group takes precedence, so text on the same object is then ignored.
  auto text = group ? nullptr : LiveOn<Text>(*object);
  auto size_along = [&](bool vertical, FitMode mode) -> float {
    if (group) {
      Vector2 size = mode == FitMode::PreferredSize ? group->PreferredSize() : group->MinSize();
      return vertical ? size.y : size.x;
    }
    if (text && mode == FitMode::PreferredSize)
      return vertical ? text->PreferredHeight(rect->GetRect().width) : text->PreferredSize().x;
    // Text under MinSize, or an object with neither group nor text, is fitted to zero.
    return 0;
  };
  // Width is set before height because a text's preferred height is measured at the rectangle's
  // current width.
  if (horizontal_ != FitMode::Unconstrained)
    rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, size_along(false, horizontal_));
  if (vertical_ != FitMode::Unconstrained)
    rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, size_along(true, vertical_));
}

}  // namespace Platform::UI
