// Frame-bound waits as tasks, for coroutines that run on the main thread. Each completes on
// the main thread during the frame loop, so an awaiter there resumes on the main thread.
#pragma once

#include <functional>

#include "platform/async/cancellation.h"
#include "platform/async/task.h"

namespace Platform {

// Ends in the next frame.
Task<void> NextFrameAsync();
// Ends count frames from now (at least one).
Task<void> FramesAsync(int count);
// Ends in the first frame in which predicate holds, or cancelled when ct is.
Task<void> WaitUntilAsync(std::function<bool()> predicate, CancellationToken ct = {});
// Ends after seconds of unscaled frame time, or cancelled when ct is.
Task<void> WaitUnscaledSecondsAsync(double seconds, CancellationToken ct = {});

}  // namespace Platform
