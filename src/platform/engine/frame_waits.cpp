/*
 * Turns frame-loop conditions into tasks: Start launches a routine that polls the condition and
 * settles the task on the main thread. Limits in frames or time are fixed when the wait is called.
 */
#include "platform/engine/frame_waits.h"

#include "platform/engine/engine.h"
#include "platform/engine/time.h"

namespace Platform {
namespace {

Routine Complete(TaskCompletionSource<void> source, std::function<bool()> ready,
                 CancellationToken ct) {
  // The token is tested first, so the predicate is not called after cancellation; the references
  // stay valid because the parameters live in the coroutine frame.
  co_await Wait::Until{[&] { return ct.IsCancellationRequested() || ready(); }};
  if (ct.IsCancellationRequested())
    source.TrySetCanceled();
  else
    source.TrySetResult();
}

Task<void> Start(std::function<bool()> ready, CancellationToken ct) {
  if (ct.IsCancellationRequested()) return Task<void>::FromCanceled();
  TaskCompletionSource<void> source;
  auto task = source.GetTask();
  Engine::StartRoutine(Complete(source, std::move(ready), std::move(ct)));
  return task;
}

}  // namespace

Task<void> NextFrameAsync() { return FramesAsync(1); }

Task<void> FramesAsync(int count) {
  // At frame 10, a count of 0 still waits until frame 11.
  int64_t until = Time::FrameCount() + std::max(1, count);
  return Start([until] { return Time::FrameCount() >= until; }, {});
}

Task<void> WaitUntilAsync(std::function<bool()> predicate, CancellationToken ct) {
  return Start([predicate = std::move(predicate)] { return !predicate || predicate(); },
               std::move(ct));
}

Task<void> WaitUnscaledSecondsAsync(double seconds, CancellationToken ct) {
  double until = Time::UnscaledTime() + seconds;
  return Start([until] { return Time::UnscaledTime() >= until; }, std::move(ct));
}

}  // namespace Platform
