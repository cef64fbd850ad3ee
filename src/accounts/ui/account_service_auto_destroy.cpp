/*
 * Schedules, cancels and carries out the delayed removal of the component's object. pending_ links
 * the steps: non-zero while a call is scheduled, zero otherwise.
 */
#include "accounts/ui/account_service_auto_destroy.h"

#include "platform/engine/engine.h"

namespace Korvane::Services::Accounts::Utils::UI {

void AccountServiceAutoDestroy::OnTaken() {
  if (d_time < 0 || pending_ != 0) return;
  std::weak_ptr<Component> weak = weak_from_this();
  // The callback holds a weak pointer, so a waiting timer does not keep the component alive.
  pending_ = Invoke([weak] {
    if (auto self = std::static_pointer_cast<AccountServiceAutoDestroy>(weak.lock())) self->DoDestory();
  }, d_time);
}

void AccountServiceAutoDestroy::CancelDestroy() {
  if (pending_ != 0) CancelInvoke(pending_);
  pending_ = 0;
}

void AccountServiceAutoDestroy::DoDestory() {
  pending_ = 0;
  if (Object()) Platform::Engine::Destroy(Object());
}

void AccountServiceAutoDestroy::DescribeForOutline(Platform::UI::OutlineEntry& entry) const {
  entry.parts.push_back("[Loading]");
  // Its turning ring's frame says nothing a reader of the screen needs.
  entry.fold_children = true;
}

}  // namespace Korvane::Services::Accounts::Utils::UI
