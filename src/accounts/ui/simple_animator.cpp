/*
 * Steps an image through a list of sprites in a routine started on enabling, if there are sprites.
 */
#include "accounts/ui/simple_animator.h"

#include "platform/ui/graphic.h"

namespace Korvane::Services::Accounts::Utils::UI {

void SimpleAnimator::OnEnable() {
  isActive = true;
  if (!sprites.empty()) StartRoutine(Animate());
}

Platform::Routine SimpleAnimator::Animate() {
  const double wait = interval;
  for (size_t i = 0;; ++i) {
    if (i >= sprites.size()) {
      // The list may be emptied during a wait; ending here keeps the restart from reading
      // sprites[0].
      if (!isRepeat || !isActive || sprites.empty()) co_return;
      i = 0;
    }
    if (image && image->IsAlive()) image->SetSprite(sprites[i]);
    co_await Platform::Wait::Seconds{wait};
  }
}

}  // namespace Korvane::Services::Accounts::Utils::UI
