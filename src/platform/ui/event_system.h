// Pointer and selection events. A component takes an event by deriving from its handler
// interface; the event system delivers each event to the first object, from the target
// upward, that has a handler for it, and there to every such handler. What a handler throws
// is logged, as a player's tap must never take the app down.
#pragma once

#include "platform/engine/scene_object.h"
#include "platform/ui/geometry.h"

namespace Platform::UI {

struct PointerEventData {
  PointerEventData(Vector2 at = {}, int clicks = 1) : position(at), click_count(clicks) {}
  // Screen position in pixels, origin at the bottom left.
  Vector2 position;
  int click_count = 1;
  // A drag step: how far the pointer moved since the last step, in screen pixels.
  Vector2 delta;
  // A scroll wheel's turn (positive y: up, towards the top of a list).
  Vector2 scroll_delta;
};

class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& data) = 0;
};
class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& data) = 0;
};
class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& data) = 0;
};
class BeginDragHandler {
 public:
  virtual ~BeginDragHandler() = default;
  virtual void OnBeginDrag(const PointerEventData& data) = 0;
};
class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void OnDrag(const PointerEventData& data) = 0;
};
class EndDragHandler {
 public:
  virtual ~EndDragHandler() = default;
  virtual void OnEndDrag(const PointerEventData& data) = 0;
};
class ScrollHandler {
 public:
  virtual ~ScrollHandler() = default;
  virtual void OnScroll(const PointerEventData& data) = 0;
};
class SelectHandler {
 public:
  virtual ~SelectHandler() = default;
  virtual void OnSelect() = 0;
};
class DeselectHandler {
 public:
  virtual ~DeselectHandler() = default;
  virtual void OnDeselect() = 0;
};

class EventSystem {
 public:
  // Each delivers the event and answers the object that handled it (null: nobody did).
  static SceneObject* PointerDown(SceneObject& target, const PointerEventData& data = {});
  static SceneObject* PointerUp(SceneObject& target, const PointerEventData& data = {});
  static SceneObject* PointerClick(SceneObject& target, const PointerEventData& data = {});
  static SceneObject* BeginDrag(SceneObject& target, const PointerEventData& data = {});
  static SceneObject* Drag(SceneObject& target, const PointerEventData& data);
  static SceneObject* EndDrag(SceneObject& target, const PointerEventData& data = {});
  static SceneObject* Scroll(SceneObject& target, const PointerEventData& data);

  // The selected control's object (null when none or destroyed). Selecting tells the old
  // selection's deselect handlers and the new one's select handlers.
  static SceneObject* CurrentSelected();
  static void SetSelected(SceneObject* object);

  // The topmost element at a screen point that takes pointer input: a graphic marked as a
  // pointer target whose rectangle holds the point, under no canvas group that lets the
  // pointer through, on the highest canvas layer, the last drawn within it. Null when none.
  static SceneObject* Raycast(Vector2 screen_point);
  // A press on the screen at point, as a player's tap: down, up and click on what Raycast
  // finds. Answers the object hit.
  static SceneObject* Tap(Vector2 screen_point);
};

}  // namespace Platform::UI
