/*
 * Exercises tasks, cancellation, delays and timers, above all which thread runs a continuation and
 * which event ends a task. A test that creates a TestEngine turns its own thread into the main
 * thread, which may not block on a pending task, so it runs frames until a condition holds. Tests
 * without an engine may block and see continuations run inline on the completing thread. Time
 * limits follow the engine's clock, which moves through Advance and through frames.
 */
#include <atomic>
#include <future>
#include <thread>

#include <gtest/gtest.h>

#include "platform/async/cancellation.h"
#include "platform/async/delay.h"
#include "platform/async/main_thread.h"
#include "platform/async/task.h"
#include "platform/async/thread_pool.h"
#include "platform/async/timer_queue.h"
#include "testing/log_capture.h"
#include "testing/test_engine.h"

namespace Platform {
namespace {

using namespace std::chrono_literals;
using Testing::TestEngine;

Task<int> AddLater(Task<int> a, Task<int> b) {
  int x = co_await a;
  int y = co_await b;
  co_return x + y;
}

// Awaiting an ended task does not hold the coroutine up, so it has already faulted when the caller
// receives the task, and the test can check that without waiting.
Task<int> Throws() {
  co_await CompletedTask();
  throw InvalidOperationException("nope");
}

// An OperationCanceledException that escapes a coroutine ends its task as cancelled, not as
// faulted.
Task<void> CancelsItself() {
  co_await CompletedTask();
  throw OperationCanceledException("stop");
}

TEST(Task, OutcomesOfCoroutinesAndSources) {
  TaskCompletionSource<int> a, b;
  auto sum = AddLater(a.GetTask(), b.GetTask());
  EXPECT_FALSE(sum.IsCompleted());
  a.SetResult(2);
  b.SetResult(3);
  EXPECT_EQ(sum.Result(), 5);

  auto faulted = Throws();
  EXPECT_TRUE(faulted.IsFaulted());
  EXPECT_THROW(faulted.Result(), InvalidOperationException);

  auto canceled = CancelsItself();
  EXPECT_TRUE(canceled.IsCanceled());
  EXPECT_THROW(canceled.Result(), OperationCanceledException);

  TaskCompletionSource<void> source;
  // The first outcome stands: a later TrySetResult only returns false, while SetResult throws.
  EXPECT_TRUE(source.TrySetCanceled());
  EXPECT_FALSE(source.TrySetResult());
  EXPECT_THROW(source.SetResult(), InvalidOperationException);
  EXPECT_THROW(source.GetTask().Result(), TaskCanceledException);
  // A default-made Task belongs to no source or coroutine, so even asking for its state throws.
  EXPECT_THROW(Task<int>().IsCompleted(), InvalidOperationException);
}

// The awaiter on the main thread goes on on the main thread, in a later frame, even when the
// task is completed from another thread.
Task<std::thread::id> ResumeThread(Task<int> inner) {
  // The id read after this await is that of the thread that resumed the coroutine, which is what
  // the two tests below compare.
  co_await inner;
  co_return std::this_thread::get_id();
}

TEST(Task, MainThreadAwaiterResumesOnTheMainThreadInALaterFrame) {
  TestEngine engine;
  TaskCompletionSource<int> source;
  auto resumed = ResumeThread(source.GetTask());
  // The join makes sure that the inner task has ended before the next check, while no frame has
  // run yet. Only the frames after it may resume the coroutine.
  std::thread([&] { source.SetResult(1); }).join();
  EXPECT_FALSE(resumed.IsCompleted());  // not inline on the completing thread
  ASSERT_TRUE(engine.RunUntil([&] { return resumed.IsCompleted(); }, {.frames = 2}));
  EXPECT_EQ(resumed.Result(), std::this_thread::get_id());
}

TEST(Task, OtherAwaitersResumeInlineOnTheCompletingThread) {
  TaskCompletionSource<int> source;
  std::promise<std::thread::id> where;
  // The coroutine starts on this thread, which is joined before the source is completed. The await
  // has therefore surely suspended, and the only thread left to resume it is the completer.
  std::thread awaiter([&] {
    auto t = ResumeThread(source.GetTask());
    t.OnCompleted([&, t] { where.set_value(t.Result()); });
  });
  awaiter.join();
  std::thread::id completer;
  std::thread([&] {
    completer = std::this_thread::get_id();
    source.SetResult(1);
  }).join();
  EXPECT_EQ(where.get_future().get(), completer);
}

TEST(Task, BlockingTheMainThreadOnAPendingTaskIsRefused) {
  TestEngine engine;
  TaskCompletionSource<int> source;
  // The refusal comes at once as an exception. Blocking here would stop the frames in which
  // main-thread continuations run.
  EXPECT_THROW(source.GetTask().Wait(), InvalidOperationException);
  source.SetResult(4);
  EXPECT_EQ(source.GetTask().Result(), 4);  // an ended task can be read anywhere
}

// A producer whose thread must not run continuations hands them to a runner; the task has
// ended (and waiters woke) before the runner runs them.
TEST(Task, ASourceWithARunnerHandsItTheContinuations) {
  std::vector<std::function<void()>> handed;
  // Only stores what it is handed, so the test can look at the moment when the task has ended but
  // its continuation has not run.
  const TaskContinuationRunner runner = [&](std::vector<std::function<void()>>&& continuations) {
    for (auto& c : continuations) handed.push_back(std::move(c));
  };
  using Source = TaskCompletionSource<int>;
  const auto fault = std::make_exception_ptr(FormatException("x"));
  // The ways a source can end. TrySetFailure picks the status from the exception it gets: a
  // cancellation error gives Canceled, another one such as the FormatException gives Faulted.
  struct Case {
    std::function<void(Source&)> end;
    TaskStatus status;
  } cases[] = {
      {[](Source& s) { s.TrySetResult(3); }, TaskStatus::RanToCompletion},
      {[](Source& s) { s.TrySetFailure(MakeTaskCanceledError()); }, TaskStatus::Canceled},
      {[&](Source& s) { s.TrySetFailure(fault); }, TaskStatus::Faulted},
  };
  for (const auto& c : cases) {
    handed.clear();
    Source source(runner);
    bool ran = false;
    source.GetTask().OnCompleted([&] { ran = true; });
    c.end(source);
    EXPECT_EQ(source.GetTask().Status(), c.status);
    EXPECT_FALSE(ran) << "not on the completing thread";
    ASSERT_EQ(handed.size(), 1u);
    handed[0]();
    EXPECT_TRUE(ran);
  }
  Source pooled(ThreadPoolContinuations());
  // Shared with the continuation, because the pool thread may still be inside set_value when get
  // returns and the test ends.
  auto seen = std::make_shared<std::promise<bool>>();
  pooled.GetTask().OnCompleted([seen] { seen->set_value(ThreadPool::Shared().IsWorkerThread()); });
  pooled.TrySetResult(1);
  EXPECT_TRUE(seen->get_future().get());
}

// A driver that ends its task itself when a waiter lends it the thread, and records who asked.
struct EndingDriver : TaskDriver {
  TaskCompletionSource<int> source;
  std::atomic<int> drives{0}, awaited{0};
  std::thread::id drove_on;
  void DriveUntilDone(std::chrono::steady_clock::time_point) override {
    ++drives;
    drove_on = std::this_thread::get_id();
    // Ends the same task through a handle without the pool runner that the first test case gives
    // the source, on the thread that the waiter lent.
    source.WithRunner(nullptr).TrySetResult(5);
  }
  void Awaited() override { ++awaited; }
};

TEST(Task, AWaiterLendsItsThreadToTheDriverAndAContinuationTellsIt) {
  auto driver = std::make_shared<EndingDriver>();
  driver->source = TaskCompletionSource<int>(ThreadPoolContinuations());
  driver->source.SetDriver(driver);
  auto task = driver->source.GetTask();
  // Adding a continuation to the pending task tells the driver through Awaited but does not drive
  // it. The blocking Result below does, on the calling thread, and gets the 5.
  task.OnCompleted([] {});
  EXPECT_EQ(driver->awaited, 1);
  EXPECT_EQ(task.Result(), 5);
  EXPECT_EQ(driver->drives, 1);
  EXPECT_EQ(driver->drove_on, std::this_thread::get_id());
  EXPECT_TRUE(task.WaitFor(0s));
  EXPECT_EQ(driver->drives, 1) << "an ended task needs no driving";

  // The main thread never drives; a driver that is gone leaves waiters to sleep.
  {
    // From here the test thread is the main thread, so the bounded wait runs out after 10 ms
    // without calling the driver.
    TestEngine engine;
    auto other = std::make_shared<EndingDriver>();
    other->source.SetDriver(other);
    EXPECT_FALSE(other->source.GetTask().WaitFor(10ms));
    EXPECT_EQ(other->drives, 0);
  }
  TaskCompletionSource<int> orphan;
  // The temporary is the driver's only owner, as the source does not keep it alive. It is gone
  // before the wait begins, so nobody ends the task.
  orphan.SetDriver(std::make_shared<EndingDriver>());
  EXPECT_FALSE(orphan.GetTask().WaitFor(10ms));
}

TEST(Task, RunOnPoolAndUnwrap) {
  auto value = RunOnThreadPool([] { return 7; });
  EXPECT_EQ(value.Result(), 7);
  auto on_pool = RunOnThreadPool([] { return ThreadPool::Shared().IsWorkerThread(); });
  EXPECT_TRUE(on_pool.Result());
  // The outer work returns a task itself. RunOnThreadPool unwraps it, so Result gives the string
  // and not an inner task.
  auto inner = RunOnThreadPool([] { return RunOnThreadPool([] { return std::string("x"); }); });
  EXPECT_EQ(inner.Result(), "x");
  auto thrown = RunOnThreadPool([]() -> int { throw FormatException("bad"); });
  EXPECT_THROW(thrown.Result(), FormatException);
}

TEST(Task, WhenAllAndWhenAny) {
  TaskCompletionSource<int> a, b;
  auto all = WhenAll(std::vector<Task<int>>{a.GetTask(), b.GetTask()});
  auto any = WhenAny(std::vector<Task<int>>{a.GetTask(), b.GetTask()});
  // Ending b first separates the two: WhenAny is done and yields the task that ended, hence the
  // double Result, while WhenAll still waits for a.
  b.SetResult(2);
  EXPECT_TRUE(any.IsCompleted());
  EXPECT_EQ(any.Result().Result(), 2);
  EXPECT_FALSE(all.IsCompleted());
  a.SetResult(1);
  // Results stand in the order of the tasks passed in, not in the order in which they ended.
  EXPECT_EQ(all.Result(), (std::vector<int>{1, 2}));

  TaskCompletionSource<void> c, d;
  auto mixed = WhenAll(std::vector<Task<void>>{c.GetTask(), d.GetTask()});
  c.SetCanceled();
  d.SetException(std::make_exception_ptr(TimeoutException("late")));
  EXPECT_THROW(mixed.Result(), TimeoutException);  // a fault wins over a cancellation
  // Nothing to wait for counts as success for WhenAll, but WhenAny has no task it could ever yield
  // and throws.
  EXPECT_TRUE(WhenAll(std::vector<Task<void>>{}).IsCompletedSuccessfully());
  EXPECT_THROW(WhenAny(std::vector<Task<int>>{}), ArgumentException);
}

TEST(Task, ForgetLogsAFaultButNotACancellation) {
  Testing::LogCapture log;
  TaskCompletionSource<void> faulty, canceled;
  Forget(faulty.GetTask(), "background save");
  Forget(canceled.GetTask());
  faulty.SetException(std::make_exception_ptr(IOException("disk full")));
  canceled.SetCanceled();
  EXPECT_EQ(log.Count(LogType::Exception, "background save: IOException: disk full"), 1u);
  // The fault is the only line logged, so the cancelled task left none.
  EXPECT_EQ(log.Lines().size(), 1u);
}

// The caller gets no task from this coroutine, so an exception that escapes it can only be seen in
// the log.
FireAndForget Handler(Task<void> wait) {
  co_await wait;
  throw InvalidOperationException("handler broke");
}

TEST(Task, FireAndForgetCoroutineLogsWhatEscapes) {
  Testing::LogCapture log;
  TaskCompletionSource<void> source;
  Handler(source.GetTask());
  // Without an engine the handler resumes inside this call, so its exception is logged before the
  // next check.
  source.SetResult();
  EXPECT_TRUE(log.Contains("handler broke"));
}

TEST(Cancellation, CallbacksRunOnceAndLateRegistrationRunsInline) {
  CancellationTokenSource source;
  auto token = source.Token();
  int calls = 0;
  auto reg = token.Register([&] { ++calls; });
  auto removed = token.Register([&] { calls += 100; });
  // Had this callback stayed registered, its 100 would show in the count below.
  removed.Dispose();
  source.Cancel();
  source.Cancel();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(token.IsCancellationRequested());
  EXPECT_THROW(token.ThrowIfCancellationRequested(), OperationCanceledException);
  // The token is already cancelled, so the callback runs within Register and the count goes from 1
  // to 2.
  auto late = token.Register([&] { ++calls; });
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(CancellationToken::None().CanBeCanceled());
}

TEST(Cancellation, CancelAfterAndLinkedSourcesFollowTheProcessClock) {
  TestEngine engine;
  CancellationTokenSource timed(std::chrono::milliseconds(500));
  CancellationTokenSource other;
  auto linked = CancellationTokenSource::CreateLinked({timed.Token(), other.Token()});
  // The clock stands at 0.4 s, and the five frames below must not carry it past the 500 ms limit.
  // The further 0.2 s does, and the linked source follows the timed one without cancelling the
  // other.
  engine.Advance(0.4);
  EXPECT_FALSE(engine.RunUntil([&] { return timed.IsCancellationRequested(); }, {.frames = 5}));
  engine.Advance(0.2);
  ASSERT_TRUE(engine.RunUntil([&] { return linked.IsCancellationRequested(); }, {.frames = 100}));
  EXPECT_TRUE(timed.IsCancellationRequested());
  EXPECT_FALSE(other.IsCancellationRequested());
}

TEST(Cancellation, DisposeWaitsForACallbackRunningElsewhere) {
  CancellationTokenSource source;
  std::atomic<bool> entered{false}, finished{false};
  auto reg = source.Token().Register([&] {
    entered = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    finished = true;
  });
  std::thread canceller([&] { source.Cancel(); });
  while (!entered) std::this_thread::yield();
  // The callback has been entered and is most likely still asleep. Dispose may return only after
  // it ended, which lets an owner destroy what its callback uses.
  reg.Dispose();
  EXPECT_TRUE(finished);
  canceller.join();
}

TEST(Delay, EndsAfterItsTimeOrWhenCancelled) {
  TestEngine engine;
  // A baseline, so timers from elsewhere do not matter. At the end neither the elapsed nor the
  // cancelled delay may have left a timer behind.
  const size_t timers_before = TimerQueue::Shared().Pending();
  auto quick = Delay(std::chrono::milliseconds(100));
  CancellationTokenSource cts;
  auto long_one = Delay(std::chrono::milliseconds(100000), cts.Token());
  EXPECT_TRUE(Delay(std::chrono::milliseconds(0)).IsCompletedSuccessfully());
  engine.RunFrames(3);
  EXPECT_FALSE(quick.IsCompleted());
  ASSERT_TRUE(engine.RunUntil([&] { return quick.IsCompleted(); }, {.frames = 60}));
  EXPECT_TRUE(quick.IsCompletedSuccessfully());
  cts.Cancel();
  EXPECT_TRUE(long_one.IsCanceled());
  EXPECT_EQ(TimerQueue::Shared().Pending(), timers_before);
}

TEST(Delay, WithinTimeLimitPassesTheOutcomeOrEndsEmptyAndLetsGoOfTheTask) {
  TestEngine engine;
  TaskCompletionSource<int> quick;
  auto answered = WithinTimeLimit(quick.GetTask(), 100000ms);
  quick.SetResult(7);
  TaskCompletionSource<int> failing;
  auto failed = WithinTimeLimit(failing.GetTask(), 100000ms);
  failing.SetException(std::make_exception_ptr(InvalidOperationException("no")));

  // A producer that never answers: after the time-out its task goes with it.
  std::weak_ptr<int> alive;
  Task<std::optional<int>> silent;
  {
    TaskCompletionSource<int> producer;
    // Held only by a continuation of the producer's task once this scope ends, so it lives exactly
    // as long as that task. If WithinTimeLimit still kept the task after its time-out, the weak
    // pointer would not expire.
    auto sentinel = std::make_shared<int>(0);
    alive = sentinel;
    producer.GetTask().OnCompleted([sentinel] {});
    silent = WithinTimeLimit(producer.GetTask(), 100ms);
    ASSERT_TRUE(engine.RunUntil([&] { return silent.IsCompleted(); }, {.frames = 60}));
  }
  ASSERT_TRUE(engine.RunUntil([&] { return answered.IsCompleted() && failed.IsCompleted(); }));
  EXPECT_EQ(answered.Result(), 7);
  EXPECT_THROW(failed.Result(), InvalidOperationException);
  EXPECT_EQ(silent.Result(), std::nullopt);
  EXPECT_TRUE(alive.expired());
}

TEST(TimerQueue, RepeatingTimerStopsWhenCancelledFromItsCallback) {
  TestEngine engine;
  std::atomic<int> ticks{0};
  TimerQueue::Id id = 0;
  std::atomic<bool> ready{false};
  // The callback spins until ready is set, since it reads id, which is assigned only when
  // ScheduleRepeating has returned.
  id = TimerQueue::Shared().ScheduleRepeating(std::chrono::milliseconds(10), [&] {
    while (!ready) std::this_thread::yield();
    if (++ticks == 3) TimerQueue::Shared().Cancel(id);
  });
  ready = true;
  // Ten steps of 10 ms for a timer that cancels itself at its third tick. Rounds one to three wait
  // for ticks 1, 2 and 3; the later ones have their condition met already and only move the clock
  // on, where a timer still running would tick again.
  for (int i = 0; i < 10; ++i) {
    engine.Advance(0.01);
    engine.RunUntil([&] { return ticks.load() >= std::min(i + 1, 3); }, {.frames = 200});
  }
  EXPECT_EQ(ticks.load(), 3);
}

}  // namespace
}  // namespace Platform
