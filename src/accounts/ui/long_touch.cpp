/*
 * A routine started on pointer down times the press, and longTouched tells the pointer-up handler
 * whether a long press was reported and so needs its closing call.
 */
#include "accounts/ui/long_touch.h"

#include "platform/engine/time.h"

namespace Korvane::Services::Accounts::Utils::UI {

void LongTouch::OnPointerDown(const Platform::UI::PointerEventData&) {
  if (touching) StopRoutine(touching);
  touching = 0;
  touching = StartRoutine(Touching());
}

void LongTouch::OnPointerUp(const Platform::UI::PointerEventData&) {
  if (longTouched && onLongTouch) onLongTouch(false);
  if (touching) StopRoutine(touching);
  touching = 0;
}

Platform::Routine LongTouch::Touching() {
  double held = 0;
  longTouched = false;
  // Waiting first lets OnPointerDown store the routine's id before the loop can finish and clear
  // it.
  co_await Platform::Wait::NextFrame{};
  while (true) {
    held += Platform::Time::UnscaledDeltaTime();
    if (held > longTouchTime && onLongTouch) {
      onLongTouch(true);
      longTouched = true;
    }
    if (longTouched) {
      touching = 0;
      co_return;
    }
    co_await Platform::Wait::NextFrame{};
  }
}

}  // namespace Korvane::Services::Accounts::Utils::UI
