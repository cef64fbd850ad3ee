/*
 * Finds what lies under the pointer and hands events to handlers. Raycast searches the canvas
 * layers from the top down; Tap feeds its hit through down, up and click, each of which climbs the
 * parents separately, so different ancestors may take them. The selection is the one piece of
 * shared state, held weakly so that it never keeps an object alive.
 */
#include "platform/ui/event_system.h"

#include <memory>

#include "platform/base/log.h"
#include "platform/base/process_state.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/transform.h"

namespace Platform::UI {
namespace {

// A function-local static is created on first use, so it is ready whenever another static
// initialiser asks for it.
std::weak_ptr<SceneObject>& Selected() {
  static std::weak_ptr<SceneObject> selected;
  return selected;
}

const bool registered = ProcessState::Register("ui.event_system", [] { Selected().reset(); }, ProcessState::kPlatform);

// Climbs from target to the nearest object with an active component that implements Handler, and
// calls every such component there.
template <typename Handler, typename Call>
SceneObject* Deliver(SceneObject& target, const char* what, Call call) {
  for (SceneObject* o = &target; o; o = o->Parent()) {
    bool handled = false;
    for (const auto& component : o->Components()) {
      auto* handler = dynamic_cast<Handler*>(component.get());
      // A disabled handler does not count, so the event can climb past it to an ancestor.
      if (!handler || !component->IsActiveAndEnabled()) continue;
      // Set before the call: a handler that throws has still taken the event, and the climb ends
      // here.
      handled = true;
      try {
        call(*handler);
      } catch (...) {
        Log::Exception(std::current_exception(), what);
      }
    }
    if (handled) return o;
  }
  return nullptr;
}

// The last hit in draw order below object: children drawn after their parent, later
// siblings after earlier ones.
SceneObject* HitBelow(SceneObject& object, Vector2 point) {
  auto children = object.Children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    if (!(*it)->ActiveSelf()) continue;
    // An overriding canvas is a layer of its own in InDrawOrder; searching it here too would find
    // it at the wrong depth.
    if ((*it)->GetComponent<Canvas>() && (*it)->GetComponent<Canvas>()->OverrideSorting()) continue;
    if (SceneObject* hit = HitBelow(**it, point)) return hit;
  }
  // The object's own graphic comes last because its children are drawn over it.
  auto graphic = object.GetComponent<Graphic>();
  if (!graphic || !graphic->IsActiveAndEnabled() || !graphic->RaycastTarget()) return nullptr;
  auto rect = object.GetComponent<RectTransform>();
  if (!rect || !rect->ContainsWorldPoint(point)) return nullptr;
  // Null lets the search go on to whatever lies behind.
  if (!GroupStateOf(object).blocks_raycasts) return nullptr;
  return &object;
}

}  // namespace

SceneObject* EventSystem::PointerDown(SceneObject& target, const PointerEventData& data) {
  return Deliver<PointerDownHandler>(target, "pointer-down handler", [&](auto& h) { h.OnPointerDown(data); });
}

SceneObject* EventSystem::PointerUp(SceneObject& target, const PointerEventData& data) {
  return Deliver<PointerUpHandler>(target, "pointer-up handler", [&](auto& h) { h.OnPointerUp(data); });
}

SceneObject* EventSystem::PointerClick(SceneObject& target, const PointerEventData& data) {
  return Deliver<PointerClickHandler>(target, "click handler", [&](auto& h) { h.OnPointerClick(data); });
}

SceneObject* EventSystem::BeginDrag(SceneObject& target, const PointerEventData& data) {
  return Deliver<BeginDragHandler>(target, "begin-drag handler", [&](auto& h) { h.OnBeginDrag(data); });
}

SceneObject* EventSystem::Drag(SceneObject& target, const PointerEventData& data) {
  return Deliver<DragHandler>(target, "drag handler", [&](auto& h) { h.OnDrag(data); });
}

SceneObject* EventSystem::EndDrag(SceneObject& target, const PointerEventData& data) {
  return Deliver<EndDragHandler>(target, "end-drag handler", [&](auto& h) { h.OnEndDrag(data); });
}

SceneObject* EventSystem::Scroll(SceneObject& target, const PointerEventData& data) {
  return Deliver<ScrollHandler>(target, "scroll handler", [&](auto& h) { h.OnScroll(data); });
}

SceneObject* EventSystem::CurrentSelected() {
  auto selected = Selected().lock();
  // The pointer may still lock after the object was destroyed, if something else holds it, so life
  // is checked as well.
  return selected && selected->IsAlive() ? selected.get() : nullptr;
}

void EventSystem::SetSelected(SceneObject* object) {
  SceneObject* old = CurrentSelected();
  if (old == object) return;
  // Stored before the handlers run, so a deselect handler that asks for the selection already gets
  // the new one.
  Selected() = object ? object->weak_from_this() : std::weak_ptr<SceneObject>();
  if (old) Deliver<DeselectHandler>(*old, "deselect handler", [](auto& h) { h.OnDeselect(); });
  if (object) Deliver<SelectHandler>(*object, "select handler", [](auto& h) { h.OnSelect(); });
}

SceneObject* EventSystem::Raycast(Vector2 point) {
  (void)registered;
  auto layers = Canvas::InDrawOrder();
  for (auto it = layers.rbegin(); it != layers.rend(); ++it)
    if (SceneObject* hit = HitBelow(*(*it)->Object(), point)) return hit;
  return nullptr;
}

SceneObject* EventSystem::Tap(Vector2 point) {
  SceneObject* hit = Raycast(point);
  if (!hit) return nullptr;
  // Holds the memory, so that IsAlive can still be asked after a handler has destroyed the object.
  auto keep = hit->shared_from_this();
  PointerEventData data{point};
  PointerDown(*hit, data);
  // Checked before each further step, since the handler before may have destroyed the target.
  if (hit->IsAlive()) PointerUp(*hit, data);
  if (hit->IsAlive()) PointerClick(*hit, data);
  return hit;
}

}  // namespace Platform::UI
