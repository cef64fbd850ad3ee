// A long press on a UI element: onLongTouch(true) once the press has lasted longer than
// longTouchTime (unscaled seconds), onLongTouch(false) when such a press ends. A shorter press
// reports nothing. A new press restarts the count. Main thread only.
#pragma once

#include <functional>

#include "platform/engine/routine.h"
#include "platform/engine/scene_object.h"
#include "platform/ui/event_system.h"

namespace Korvane::Services::Accounts::Utils::UI {

class LongTouch : public Platform::Component,
                  public Platform::UI::PointerDownHandler,
                  public Platform::UI::PointerUpHandler {
 public:
  std::function<void(bool)> onLongTouch;
  float longTouchTime = 0;
  bool longTouched = false;

  void OnPointerDown(const Platform::UI::PointerEventData& data) override;
  void OnPointerUp(const Platform::UI::PointerEventData& data) override;
  Platform::Routine Touching();
  bool IsTouching() const { return touching != 0; }

 private:
  Platform::RoutineId touching = 0;
};

}  // namespace Korvane::Services::Accounts::Utils::UI
