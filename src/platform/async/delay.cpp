/*
 * A timer and a cancellation callback compete to complete one task. The timer's closures own the
 * shared state and complete it from the thread pool; the cancellation callback holds it weakly, so
 * a long-lived token doesn't retain it.
 */
#include "platform/async/delay.h"

#include "platform/async/thread_pool.h"
#include "platform/async/timer_queue.h"

namespace Platform {

Task<void> Delay(std::chrono::milliseconds delay, CancellationToken ct) {
  if (ct.IsCancellationRequested()) return Task<void>::FromCanceled();
  if (delay.count() <= 0) return CompletedTask();

  struct State {
    TaskCompletionSource<void> source;
    std::mutex mu;
    CancellationRegistration registration;
    TimerQueue::Id timer = 0;
  };
  auto state = std::make_shared<State>();
  auto task = state->source.GetTask();
  std::weak_ptr<State> weak = state;
  {
    std::lock_guard lock(state->mu);
    state->timer = TimerQueue::Shared().Schedule(delay, [state] {
      ThreadPool::Shared().Post([state] {
        CancellationRegistration registration;
        {
          std::lock_guard lock(state->mu);
          // Moved out so that Dispose runs without the mutex: it may wait for a cancellation
          // callback that needs this same mutex, and holding it would deadlock.
          registration = std::move(state->registration);
        }
        registration.Dispose();
        state->source.TrySetResult();
      });
    });
  }
  auto registration = ct.Register([weak] {
    auto s = weak.lock();
    if (!s) return;
    TimerQueue::Id timer;
    {
      std::lock_guard lock(s->mu);
      timer = s->timer;
    }
    TimerQueue::Shared().Cancel(timer);
    s->source.TrySetCanceled();
  });
  {
    std::lock_guard lock(state->mu);
    // When the task has already ended, the registration stays local and is removed on return.
    if (!task.IsCompleted()) state->registration = std::move(registration);
  }
  return task;
}

}  // namespace Platform
