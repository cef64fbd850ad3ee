/*
 * Checks the semaphore's counting, its waiting order, and how time limits, cancellation and
 * destruction end a wait. The tests run under a TestEngine whose clock they move by hand. Pending
 * waits end on the pool, so results are mostly read through Ended, which first allows the pool up
 * to five real seconds.
 */
#include "platform/async/async_semaphore.h"

#include <future>

#include <gtest/gtest.h>

#include "platform/async/thread_pool.h"
#include "testing/test_engine.h"

namespace Platform {
namespace {

using namespace std::chrono_literals;
using Testing::TestEngine;

// The test thread is the engine's main thread, which may not block on a pending task; a
// bounded wait first makes the task's end certain.
template <typename T>
const Task<T>& Ended(const Task<T>& task) {
  EXPECT_TRUE(task.WaitFor(5s));
  return task;
}

TEST(AsyncSemaphore, CountsAndWaitersInOrder) {
  TestEngine engine;
  AsyncSemaphore semaphore(1);
  EXPECT_TRUE(Ended(semaphore.WaitAsync(0ns)).Result());
  EXPECT_FALSE(Ended(semaphore.WaitAsync(0ns)).Result());  // nothing free, no time to wait

  auto first = semaphore.WaitAsync(AsyncSemaphore::kInfinite);
  auto second = semaphore.WaitAsync(10s);
  EXPECT_FALSE(first.IsCompleted());
  semaphore.Release();
  EXPECT_TRUE(Ended(first).Result());
  EXPECT_FALSE(second.IsCompleted());
  // One of the three counts goes to the second waiter and the other two stay free.
  semaphore.Release(3);
  EXPECT_TRUE(Ended(second).Result());
  EXPECT_EQ(semaphore.CurrentCount(), 2u);
}

TEST(AsyncSemaphore, TimeLimitRunsOnTheProcessClock) {
  TestEngine engine;  // manual clock
  AsyncSemaphore semaphore;
  auto wait = semaphore.WaitAsync(1s);
  engine.Advance(0.5);
  // Half of the limit has passed. The 20 ms are real time in which a wrongly fired timer could
  // show itself; the next step brings the clock to 1.1 s.
  EXPECT_FALSE(wait.WaitFor(20ms));
  engine.Advance(0.6);
  EXPECT_FALSE(Ended(wait).Result());
  semaphore.Release();  // the timed-out waiter took nothing
  EXPECT_EQ(semaphore.CurrentCount(), 1u);
}

TEST(AsyncSemaphore, CancellationAndDestructionEndPendingWaits) {
  TestEngine engine;
  CancellationTokenSource source;
  auto semaphore = std::make_unique<AsyncSemaphore>();
  auto canceled = semaphore->WaitAsync(10s, source.Token());
  auto abandoned = semaphore->WaitAsync();
  source.Cancel();
  EXPECT_THROW(Ended(canceled).Result(), OperationCanceledException);
  // The cancelled waiter has left the queue, so the first release goes to the abandoned wait and
  // the second leaves a count of 1.
  semaphore->Release();
  semaphore->Release();
  EXPECT_NO_THROW(Ended(abandoned).Result());
  EXPECT_EQ(semaphore->CurrentCount(), 1u);

  auto pending = semaphore->WaitAsync(0ns);  // takes the free count
  EXPECT_TRUE(Ended(pending).Result());
  auto left = semaphore->WaitAsync(10s);
  semaphore.reset();
  EXPECT_THROW(Ended(left).Result(), OperationCanceledException);
  CancellationTokenSource done;
  done.Cancel();
  // A count is free here, yet the token that was already cancelled decides the outcome.
  AsyncSemaphore other(1);
  EXPECT_TRUE(other.WaitAsync(1s, done.Token()).IsCanceled());
}

TEST(AsyncSemaphore, WaitsEndOnThePoolNeverInsideRelease) {
  TestEngine engine;
  AsyncSemaphore semaphore;
  auto wait = semaphore.WaitAsync(10s);
  std::promise<bool> on_pool;
  // Registered while the wait is pending. Run inside Release, it would report the test thread,
  // which is no pool worker, and the expectation would fail.
  wait.OnCompleted([&] { on_pool.set_value(ThreadPool::Shared().IsWorkerThread()); });
  semaphore.Release();
  EXPECT_TRUE(on_pool.get_future().get());
}

}  // namespace
}  // namespace Platform
