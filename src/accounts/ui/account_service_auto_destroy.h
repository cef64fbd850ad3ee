// The loading window's timer: the component removes its whole object d_time seconds of game
// time after it is armed (OnTaken, also at its first frame); a negative d_time arms nothing,
// and the object stays until its owner removes it. Arming again while armed keeps the first
// schedule; CancelDestroy disarms. The timer goes with the component, so it never fires on a
// removed window. Main thread only.
#pragma once

#include "platform/engine/scene_object.h"
#include "platform/ui/outline.h"
#include "platform/ui/overlay.h"

namespace Korvane::Services::Accounts::Utils::UI {

class AccountServiceAutoDestroy : public Platform::Component,
                                  public Platform::UI::Overlay,
                                  public Platform::UI::OutlineSource {
 public:
  float d_time = 1;

  void OnTaken();
  void CancelDestroy();
  bool IsPending() const { return pending_ != 0; }

  Kind OverlayKind() const override { return Kind::Loading; }
  void DescribeForOutline(Platform::UI::OutlineEntry& entry) const override;

 protected:
  void OnStart() override { OnTaken(); }

 private:
  void DoDestory();

  Platform::InvokeId pending_ = 0;
};

}  // namespace Korvane::Services::Accounts::Utils::UI
