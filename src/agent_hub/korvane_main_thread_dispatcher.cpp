#include "agent_hub/korvane_main_thread_dispatcher.h"

#include "platform/base/log.h"
#include "platform/base/process_state.h"

namespace Halvern {
namespace {

const bool registered = Platform::ProcessState::Register(
    "agent_hub.main_thread_dispatcher", [] { KorvaneMainThreadDispatcher::Clear(); },
    Platform::ProcessState::kServices);

}  // namespace

KorvaneMainThreadDispatcher::Queues& KorvaneMainThreadDispatcher::State() {
  // Made on first use, never destroyed: producers may post while the process exits.
  static Queues* queues = new Queues;
  return *queues;
}

void KorvaneMainThreadDispatcher::ExecuteUpdate(Action action) {
  Queues& q = State();
  std::lock_guard guard(q.lock);
  q.CurrentQueue->push_back(std::move(action));
  // Written only when it changes: every producer writing it would bounce its cache line.
  if (q.NoUpdate.load(std::memory_order_relaxed)) q.NoUpdate.store(false, std::memory_order_release);
}

void KorvaneMainThreadDispatcher::Clear() {
  Queues& q = State();
  std::vector<Action> dropped1, dropped2;
  {
    std::lock_guard guard(q.lock);
    dropped1.swap(q.UpdateQueue1);
    dropped2.swap(q.UpdateQueue2);
    q.CurrentQueue = &q.UpdateQueue1;
    q.ExecutionQueue = &q.UpdateQueue2;
    q.NoUpdate.store(true, std::memory_order_release);
  }
}

void KorvaneMainThreadDispatcher::OnUpdate() {
  Queues& q = State();
  if (q.NoUpdate.load(std::memory_order_acquire)) return;
  {
    std::lock_guard guard(q.lock);
    std::swap(q.CurrentQueue, q.ExecutionQueue);
    q.NoUpdate.store(true, std::memory_order_relaxed);
  }
  // Only the main thread touches the execution list, so it is safe to run without the lock.
  std::vector<Action>& batch = *q.ExecutionQueue;
  for (auto& action : batch) {
    if (!action) continue;
    try {
      action();
    } catch (...) {
      Platform::Log::Exception(std::current_exception(), "KorvaneMainThreadDispatcher action failed");
    }
  }
  batch.clear();  // keeps its capacity for the next swap
}

}  // namespace Halvern
