// A counting semaphore whose waits are tasks, for loops that wait for a signal or a time limit
// without holding a thread.
//
//   AsyncSemaphore queued;                                  // count 0
//   queued.Release();                                       // any thread
//   bool got = co_await queued.WaitAsync(1s, token);        // true: a count was taken
//
// - Waiters take counts in the order they started waiting.
// - A wait ends true when it took a count, false when its time limit passed first (on the
//   process clock), cancelled (OperationCanceledException) when its token was cancelled first.
//   A limit of zero takes a count only when one is free at once.
// - Waits always end on the thread pool: Release and the cancelling thread never run a
//   waiter's continuation.
// - Destroying the semaphore cancels the waits still pending.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>

#include "platform/async/cancellation.h"
#include "platform/async/task.h"

namespace Platform {

class AsyncSemaphore {
 public:
  // A time limit that never passes.
  static constexpr std::chrono::nanoseconds kInfinite = std::chrono::nanoseconds::max();

  explicit AsyncSemaphore(size_t initial_count = 0);
  ~AsyncSemaphore();
  AsyncSemaphore(const AsyncSemaphore&) = delete;
  AsyncSemaphore& operator=(const AsyncSemaphore&) = delete;

  void Release(size_t count = 1);
  size_t CurrentCount() const;

  Task<bool> WaitAsync(std::chrono::nanoseconds timeout, CancellationToken ct = {});
  Task<void> WaitAsync(CancellationToken ct = {});

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace Platform
