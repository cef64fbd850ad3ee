// A list of many rows over a few row objects. The RecyclingListView goes on a scroll view's
// object (its ScrollRect scrolls vertically); the content holds at most PoolSize copies of a
// row template, bound to the rows in view and bound again as the list scrolls. The owner
// answers through three callbacks: how many rows, how large row i is, and fill this row
// object as row i.
//
//   list->SetRowTemplate(row);                 // a live object, e.g. hidden in the template
//   list->SetPoolSize(20);
//   list->SetCallbacks([&](int i, RectTransform& row) { ... }, [](int) { return Vector2{433, 45}; },
//                      [&] { return static_cast<int>(items.size()); });
//   list->Refresh();
//
// Rows lie one below the other from the content's top, each as high as its size says; the
// content is as high as all of them. A full refresh goes back to the top and fills every bound
// row again; an incremental one keeps the position and fills the rows that show. A row object
// without a row to show is hidden. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/base/event.h"
#include "platform/engine/scene_object.h"
#include "platform/ui/geometry.h"

namespace Platform::UI {

class RectTransform;
class ScrollRect;

class RecyclingListView : public Component {
 public:
  using FillFunc = std::function<void(int index, RectTransform& row)>;
  using SizeFunc = std::function<Vector2(int index)>;
  using CountFunc = std::function<int()>;

  // The object copied for each row object; it stays where and as it is.
  void SetRowTemplate(SceneObject* row);
  SceneObject* RowTemplate() const { return template_.lock().get(); }
  int PoolSize() const { return pool_size_; }
  void SetPoolSize(int rows) { pool_size_ = rows < 1 ? 1 : rows; }
  // The most rows the list shows (0: as many as the count says).
  int PageSize() const { return page_size_; }
  void SetPageSize(int rows) { page_size_ = rows < 0 ? 0 : rows; }
  void SetCallbacks(FillFunc fill, SizeFunc size, CountFunc count);

  // Back to the top; every row that shows is filled again.
  void Refresh();
  // The same, in the next frame.
  void RefreshNextFrame();
  // The position stays; the rows that show are filled again.
  void RefreshIncremental();
  // Scrolls so that row index is the first shown.
  void ScrollTo(int index);

  // The rows shown now: (row index, row object), in row order.
  std::vector<std::pair<int, SceneObject*>> BoundRows() const;
  // The object showing row index, null when it is not shown.
  SceneObject* RowFor(int index) const;
  int Count() const;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  struct Slot {
    std::weak_ptr<SceneObject> object;
    int index = -1;   // the row it shows, -1 for none
    int filled = -1;  // the row it was last filled as
  };
  ScrollRect* Scroll() const;
  RectTransform* ContentRect() const;
  // Places and binds the rows for the current position; fill_all fills even unchanged ones.
  void Bind(bool fill_all);
  float RowTop(int index) const;

  std::weak_ptr<SceneObject> template_;
  int pool_size_ = 20;
  int page_size_ = 0;
  FillFunc fill_;
  SizeFunc size_;
  CountFunc count_;
  std::vector<Slot> slots_;
  Subscription scrolled_;
  bool binding_ = false;
};

}  // namespace Platform::UI
