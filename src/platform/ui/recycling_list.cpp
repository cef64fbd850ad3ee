/*
 * Shows a long list with a small pool of row objects, by working out which rows the content's
 * position brings into view and handing the objects to them. Scroll events, refreshes and jumps
 * all end in Bind, which sizes the content, picks the first row and then keeps, reassigns or hides
 * each slot. The callbacks supply the count, the sizes and the filling, so they and the row
 * template have to be set before the first refresh. While Bind runs, binding_ makes the scroll
 * handler ignore events that its own changes raise.
 */
#include "platform/ui/recycling_list.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/ui/object_copy.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/transform.h"

namespace Platform::UI {

void RecyclingListView::SetRowTemplate(SceneObject* row) {
  // Held weakly: the list does not keep the template alive. Without one, Bind creates no new
  // objects but goes on using those it has.
  template_ = row ? row->weak_from_this() : std::weak_ptr<SceneObject>();
}

void RecyclingListView::SetCallbacks(FillFunc fill, SizeFunc size, CountFunc count) {
  fill_ = std::move(fill);
  size_ = std::move(size);
  count_ = std::move(count);
}

void RecyclingListView::OnCreate() {
  auto scroll = Object()->GetComponent<ScrollRect>();
  if (!scroll) return;
  std::weak_ptr<Component> weak = weak_from_this();
  scrolled_ = scroll->OnValueChanged().Subscribe([weak](Vector2) {
    auto self = std::static_pointer_cast<RecyclingListView>(weak.lock());
    if (self && self->IsAlive() && !self->binding_) self->Bind(false);
  });
}

void RecyclingListView::OnDestroy() { scrolled_.Reset(); }

ScrollRect* RecyclingListView::Scroll() const {
  return Object() ? Object()->GetComponent<ScrollRect>().get() : nullptr;
}

RectTransform* RecyclingListView::ContentRect() const {
  ScrollRect* scroll = Scroll();
  return scroll ? scroll->Content() : nullptr;
}

int RecyclingListView::Count() const {
  int count = count_ ? std::max(0, count_()) : 0;
  return page_size_ > 0 ? std::min(count, page_size_) : count;
}

// Adds up the heights of the rows before index, so RowTop(Count()) is the height of the whole
// content. The cost grows with the index.
float RecyclingListView::RowTop(int index) const {
  float top = 0;
  for (int i = 0; i < index; ++i) top += size_ ? size_(i).y : 0;
  return top;
}

void RecyclingListView::Refresh() {
  if (RectTransform* content = ContentRect()) content->SetAnchoredPosition({content->AnchoredPosition().x, 0});
  if (ScrollRect* scroll = Scroll()) scroll->StopMovement();
  Bind(true);
}

void RecyclingListView::RefreshNextFrame() {
  std::weak_ptr<Component> weak = weak_from_this();
  Engine::InvokeAfter([weak] {
    auto self = std::static_pointer_cast<RecyclingListView>(weak.lock());
    if (self && self->IsAlive()) self->Refresh();
  }, 0, true);
}

void RecyclingListView::RefreshIncremental() { Bind(true); }

void RecyclingListView::ScrollTo(int index) {
  RectTransform* content = ContentRect();
  if (!content) return;
  // The inner max keeps the upper bound at 0 for an empty list; std::clamp needs bounds in order.
  index = std::clamp(index, 0, std::max(0, Count() - 1));
  content->SetAnchoredPosition({content->AnchoredPosition().x, RowTop(index)});
  Bind(false);
}

void RecyclingListView::Bind(bool fill_all) {
  RectTransform* content = ContentRect();
  SceneObject* row_template = RowTemplate();
  if (!content || !IsAlive()) return;
  binding_ = true;
  // Clears the flag on leaving by any path, also when a callback throws; otherwise scroll events
  // would stay ignored.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{binding_};
  const int count = Count();
  // With anchors and pivot at the top, the content grows downwards and its anchored y is the
  // distance scrolled.
  content->SetAnchorMin({content->AnchorMin().x, 1});
  content->SetAnchorMax({content->AnchorMax().x, 1});
  content->SetPivot({content->Pivot().x, 1});
  content->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, RowTop(count));
  // How far the content's top has gone up past the viewport's top.
  const float scrolled = std::max(0.0f, content->AnchoredPosition().y);
  int first = 0;
  // With rows 45 high and 90 scrolled, row 1 ends exactly at 90 and counts as out of view, so
  // first becomes 2.
  for (float bottom = 0; first < count; ++first) {
    bottom += size_ ? size_(first).y : 0;
    if (bottom > scrolled) break;
  }
  // Near the end the window moves back to keep the pool in use: row 28 of 30 with a pool of 5
  // gives 25.
  first = std::max(0, std::min(first, count - pool_size_));
  const int shown = std::min(pool_size_, count);

  std::erase_if(slots_, [](const Slot& s) {
    auto o = s.object.lock();
    return !o || !o->IsAlive();
  });
  while (static_cast<int>(slots_.size()) < shown && row_template && row_template->IsAlive())
    slots_.push_back({Instantiate(*row_template, content->Object()), -1, -1});

  // Rows that stay shown keep their object; the others go to rows that came into view.
  std::vector<bool> kept(std::max(count, 0), false);
  // These pointers stay valid because slots_ no longer grows or shrinks below this point.
  std::vector<Slot*> free;
  for (auto& slot : slots_) {
    if (slot.index >= first && slot.index < first + shown) kept[slot.index] = true;
    else free.push_back(&slot);
  }
  // Cleared before the handing out, so that an object left without a row is hidden below instead
  // of keeping its old one.
  for (Slot* slot : free) slot->index = -1;
  size_t next_free = 0;
  for (int i = first; i < first + shown && next_free < free.size(); ++i)
    if (!kept[i]) free[next_free++]->index = i;
  for (auto& slot : slots_) {
    auto object = slot.object.lock();
    if (slot.index < 0) {
      object->SetActive(false);
      // Forgets the old filling, so the object is filled again when it returns, even for the same
      // row.
      slot.filled = -1;
      continue;
    }
    auto rect = RectTransformOf(*object);
    rect->SetAnchorMin({0, 1});
    rect->SetAnchorMax({0, 1});
    rect->SetPivot({0, 1});
    if (size_) rect->SetSizeDelta(size_(slot.index));
    rect->SetAnchoredPosition({0, -RowTop(slot.index)});
    object->SetActive(true);
    if (fill_ && (fill_all || slot.filled != slot.index)) fill_(slot.index, *rect);
    slot.filled = slot.index;
  }
}

std::vector<std::pair<int, SceneObject*>> RecyclingListView::BoundRows() const {
  std::vector<std::pair<int, SceneObject*>> out;
  for (const auto& slot : slots_)
    if (auto o = slot.object.lock(); o && o->IsAlive() && slot.index >= 0) out.emplace_back(slot.index, o.get());
  std::sort(out.begin(), out.end());
  return out;
}

SceneObject* RecyclingListView::RowFor(int index) const {
  for (const auto& [i, object] : BoundRows())
    if (i == index) return object;
  return nullptr;
}

}  // namespace Platform::UI
