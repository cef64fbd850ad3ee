/*
 * Keeps a count and a first-in, first-out queue of waiters under one lock, and lets the first of
 * four events end a queued wait: a release, its timer, its token or the destructor. Whoever sets a
 * waiter's done flag under that lock owns its ending and passes it to Finish, which completes the
 * task on the thread pool. A count is free only while nobody is queued, since Release serves
 * waiters before it raises the count.
 */
#include "platform/async/async_semaphore.h"

#include <deque>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/async/thread_pool.h"
#include "platform/async/timer_queue.h"

namespace Platform {

namespace {

// One queued wait. The flag done says that an outcome was chosen; finished says that the timer and
// registration were already collected, so a WaitAsync that comes to store them later must dispose
// of them itself.
struct Waiter {
  TaskCompletionSource<bool> source;
  bool done = false;  // guarded by the semaphore's lock

  // The wait's timer and token registration, stored after the wait was queued, so they have a
  // lock of their own.
  std::mutex mu;
  bool finished = false;
  TimerQueue::Id timer = 0;
  CancellationRegistration registration;

  void Release(TimerQueue::Id& timer_out, CancellationRegistration& registration_out) {
    std::lock_guard lock(mu);
    finished = true;
    timer_out = std::exchange(timer, 0);
    registration_out = std::move(registration);
  }
};

enum class Outcome { Taken, TimedOut, Canceled };

// Ends the wait on the pool; the registration and timer go there too, outside every lock.
void Finish(std::shared_ptr<Waiter> waiter, Outcome outcome) {
  ThreadPool::Shared().Post([waiter = std::move(waiter), outcome] {
    TimerQueue::Id timer = 0;
    CancellationRegistration registration;
    waiter->Release(timer, registration);
    if (timer) TimerQueue::Shared().Cancel(timer);
    // Dispose waits for a callback running on another thread. When the token's callback led here
    // it has only posted this work, so it can return and the wait is short.
    registration.Dispose();
    if (outcome == Outcome::Canceled)
      waiter->source.TrySetCanceled();
    else
      waiter->source.TrySetResult(outcome == Outcome::Taken);
  });
}

}  // namespace

struct AsyncSemaphore::State {
  mutable std::mutex mu;
  size_t count = 0;
  std::deque<std::shared_ptr<Waiter>> waiters;

  // Removes a waiter that is still pending; false when it has ended already.
  bool Remove(const std::shared_ptr<Waiter>& waiter) {
    std::lock_guard lock(mu);
    if (waiter->done) return false;
    waiter->done = true;
    // A waiter that is not done is still queued, because both change under this lock. Erasing it
    // from the middle keeps the order of the others.
    for (auto it = waiters.begin(); it != waiters.end(); ++it) {
      if (*it == waiter) {
        waiters.erase(it);
        break;
      }
    }
    return true;
  }
};

AsyncSemaphore::AsyncSemaphore(size_t initial_count) : state_(std::make_shared<State>()) {
  state_->count = initial_count;
}

AsyncSemaphore::~AsyncSemaphore() {
  std::deque<std::shared_ptr<Waiter>> pending;
  {
    std::lock_guard lock(state_->mu);
    // Marking every waiter done under the lock makes a timer or token that fires now give up in
    // Remove, so each wait is ended once.
    pending.swap(state_->waiters);
    for (auto& waiter : pending) waiter->done = true;
  }
  for (auto& waiter : pending) Finish(waiter, Outcome::Canceled);
}

void AsyncSemaphore::Release(size_t count) {
  std::vector<std::shared_ptr<Waiter>> woken;
  {
    std::lock_guard lock(state_->mu);
    // With one waiter queued, Release(3) wakes it and adds the remaining 2 to the count.
    while (count > 0 && !state_->waiters.empty()) {
      auto waiter = std::move(state_->waiters.front());
      state_->waiters.pop_front();
      waiter->done = true;
      woken.push_back(std::move(waiter));
      --count;
    }
    state_->count += count;
  }
  for (auto& waiter : woken) Finish(std::move(waiter), Outcome::Taken);
}

size_t AsyncSemaphore::CurrentCount() const {
  std::lock_guard lock(state_->mu);
  return state_->count;
}

Task<bool> AsyncSemaphore::WaitAsync(std::chrono::nanoseconds timeout, CancellationToken ct) {
  // A token cancelled beforehand wins even over a free count, which stays untaken.
  if (ct.IsCancellationRequested()) return Task<bool>::FromCanceled();
  auto waiter = std::make_shared<Waiter>();
  auto task = waiter->source.GetTask();
  {
    // Checking the count and queueing happen under one lock, so no Release can slip between them
    // and leave a waiter asleep beside a free count.
    std::lock_guard lock(state_->mu);
    if (state_->count > 0) {
      --state_->count;
      return FromResult(true);
    }
    if (timeout <= std::chrono::nanoseconds::zero()) return FromResult(false);
    state_->waiters.push_back(waiter);
  }
  // Weak, so a distant timer or a long-lived token keeps neither the semaphore's state nor an
  // ended wait alive. The queue holds the waiter while it is pending.
  std::weak_ptr<State> weak_state = state_;
  std::weak_ptr<Waiter> weak_waiter = waiter;
  auto end = [weak_state, weak_waiter](Outcome outcome) {
    auto state = weak_state.lock();
    auto waiter = weak_waiter.lock();
    if (state && waiter && state->Remove(waiter)) Finish(std::move(waiter), outcome);
  };
  // The timer and the registration may fire at once; whichever removes the waiter first wins.
  TimerQueue::Id timer = 0;
  if (timeout != kInfinite) timer = TimerQueue::Shared().Schedule(timeout, [end] { end(Outcome::TimedOut); });
  // Called without a lock held: if the token was cancelled since the first check, the callback
  // runs inside Register and takes the state's lock.
  auto registration = ct.Register([end] { end(Outcome::Canceled); });
  {
    std::lock_guard lock(waiter->mu);
    if (!waiter->finished) {
      waiter->timer = timer;
      waiter->registration = std::move(registration);
      return task;
    }
  }
  // Ended before its timer and registration were stored.
  if (timer) TimerQueue::Shared().Cancel(timer);
  registration.Dispose();
  return task;
}

Task<void> AsyncSemaphore::WaitAsync(CancellationToken ct) {
  auto taken = WaitAsync(kInfinite, ct);
  TaskCompletionSource<void> source;
  // Without a time limit the wait cannot end false, so a successful end means that a count was
  // taken and the bool can be dropped.
  taken.OnCompleted([taken, source]() mutable {
    if (taken.IsCanceled())
      source.TrySetCanceled();
    else if (taken.IsFaulted())
      source.TrySetException(taken.Exception());
    else
      source.TrySetResult();
  });
  return source.GetTask();
}

}  // namespace Platform
