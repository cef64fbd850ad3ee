// Hands an action from any thread to the engine's main thread, which runs it in its next frame.
// The agent hub carries one dispatcher component on its persistent object; the queue itself is
// process-wide, the component only drains it once per frame.
//
// Two lists are swapped under one fixed lock: producers take the lock for one append, the main
// thread takes it once per frame for the swap and runs the batch outside it, so a long action
// never blocks producers. A frame with nothing queued reads one flag and takes no lock. The lock
// is a spin lock: it is only ever held for an append or a swap.
//
// Thread: ExecuteUpdate from any thread; the per-frame step runs on the main thread.
#pragma once

#include <atomic>
#include <functional>
#include <vector>

#include "platform/async/spin_lock.h"
#include "platform/engine/scene_object.h"

namespace Halvern {

class KorvaneMainThreadDispatcher : public Platform::Component {
 public:
  using Action = std::function<void()>;

  // Any thread: queues action for the next frame. An empty action is queued too and skipped.
  static void ExecuteUpdate(Action action);
  // Drops everything queued (the process-state reset).
  static void Clear();

 protected:
  // The per-frame step. Each action runs once, in queue order; one that throws is logged and
  // the rest of its batch still runs. Actions queued meanwhile run in the next frame.
  void OnUpdate() override;

 private:
  struct Queues {
    Platform::SpinLock lock;
    std::vector<Action> UpdateQueue1;
    std::vector<Action> UpdateQueue2;
    std::vector<Action>* CurrentQueue = &UpdateQueue1;
    std::vector<Action>* ExecutionQueue = &UpdateQueue2;
    std::atomic<bool> NoUpdate{true};
  };
  static Queues& State();
};

}  // namespace Halvern
