// Timer, Interval, Timeout, DelaySubscription and ThrottleFirst on a manual clock.
#include "platform/rx/timing.h"

#include <vector>

#include <gtest/gtest.h>

#include "platform/async/main_thread.h"
#include "platform/async/timer_queue.h"
#include "platform/rx/creation.h"
#include "platform/rx/subject.h"
#include "platform/rx/testing/test_recorder.h"

namespace Platform::Rx {
namespace {

using Platform::Testing::TestEngine;
using Testing::Now;
using Testing::Recorder;
using Testing::Step;
using Testing::StillFrames;
using namespace std::chrono_literals;

TEST(Timer, FiresOnceOnTheMainThreadWhenDue) {
  TestEngine engine(StillFrames());
  Recorder<int64_t> r;
  Timer(2s).Subscribe(r.Observe());
  // The two steps bracket the deadline: nothing at 1.999 s, the value and the completion at
  // exactly 2 s.
  Step(engine, 1.999);
  EXPECT_FALSE(r.Ended());
  Step(engine, 0.001);
  EXPECT_EQ(r.Values(), std::vector<int64_t>{0});
  EXPECT_TRUE(r.Completed());
  EXPECT_EQ(r.Threads().at(0), MainThread::Id());
}

TEST(Timer, DisposingBeforeItIsDueCancelsIt) {
  TestEngine engine(StillFrames());
  // The timer queue is shared by the whole process, so the test compares with the count found
  // here, not with zero.
  const size_t timers_before = TimerQueue::Shared().Pending();
  Recorder<int64_t> r;
  Disposable d = Timer(1s).Subscribe(r.Observe());
  d.Dispose();
  // Checked before time moves: Dispose itself has to take the timer out of the queue, not merely
  // silence it when it falls due.
  EXPECT_EQ(TimerQueue::Shared().Pending(), timers_before);
  Step(engine, 2);
  EXPECT_FALSE(r.Ended());
}

TEST(Interval, CountsEveryPeriodUntilDisposed) {
  TestEngine engine(StillFrames());
  Recorder<int64_t> r;
  Disposable d = Interval(500ms).Subscribe(r.Observe());
  // Each step is exactly one period long and so brings one tick, giving 0, 1 and 2.
  for (int i = 0; i < 3; ++i) Step(engine, 0.5);
  EXPECT_EQ(r.Values(), (std::vector<int64_t>{0, 1, 2}));
  d.Dispose();
  Step(engine, 2);
  EXPECT_EQ(r.Values().size(), 3u);
  // Disposing is not an end: the observer gets neither a completion nor an error.
  EXPECT_FALSE(r.Ended());
}

TEST(Timeout, FailsWhenTheSourceIsSilentTooLong) {
  TestEngine engine(StillFrames());
  Subject<int> source;
  Recorder<int> r;
  (source.AsObservable() | Timeout(3s)).Subscribe(r.Observe());
  Step(engine, 2);
  source.OnNext(1);  // a value restarts the wait
  // This reaches 4.5 s, past the first deadline at 3 s but only 2.5 s after the value sent at 2 s.
  // The next half second reaches the new deadline, 2 + 3 = 5 s.
  Step(engine, 2.5);
  EXPECT_FALSE(r.Ended());
  Step(engine, 0.5);
  EXPECT_EQ(r.Values(), std::vector<int>{1});
  ASSERT_TRUE(r.ErrorIs<TimeoutException>());
  try {
    std::rethrow_exception(r.Error());
  } catch (const TimeoutException& e) {
    EXPECT_EQ(e.Message(), "The operation has timed out.");
  }
  EXPECT_FALSE(source.HasObservers());  // the source was disposed
}

TEST(Timeout, AnEndInTimeCancelsTheDeadline) {
  TestEngine engine(StillFrames());
  const size_t timers_before = TimerQueue::Shared().Pending();
  Recorder<int> r;
  (Return(5) | Timeout(1s)).Subscribe(r.Observe());
  EXPECT_EQ(r.Values(), std::vector<int>{5});
  EXPECT_TRUE(r.Completed());
  EXPECT_EQ(TimerQueue::Shared().Pending(), timers_before);
  Step(engine, 2);
  // One end after the deadline has passed means that no TimeoutException followed the completion.
  EXPECT_EQ(r.Ends(), 1);
}

TEST(DelaySubscription, SubscribesOnlyWhenTheDelayHasPassed) {
  TestEngine engine(StillFrames());
  std::vector<double> subscribed;
  // Defer runs its body once per subscription, so the list holds the time of each subscription to
  // the source.
  auto source = Defer([&] {
    subscribed.push_back(Now());
    return Return(1);
  });
  const double start = Now();
  Recorder<int> r, cancelled;
  (source | DelaySubscription(1500ms)).Subscribe(r.Observe());
  (source | DelaySubscription(1s)).Subscribe(cancelled.Observe()).Dispose();
  EXPECT_TRUE(subscribed.empty());
  Step(engine, 1.5);
  // A single entry also covers the disposed subscription: its delay of 1 s has passed by now, and
  // it would have added a second time.
  EXPECT_EQ(subscribed, std::vector<double>{start + 1.5});
  EXPECT_EQ(r.Values(), std::vector<int>{1});
  EXPECT_FALSE(cancelled.Ended());
}

TEST(ThrottleFirst, DropsValuesInsideTheWindow) {
  TestEngine engine(StillFrames());
  Subject<int> ticks;
  Recorder<int> r;
  (ticks.AsObservable() | ThrottleFirst(500ms)).Subscribe(r.Observe());
  ticks.OnNext(1);
  // Moving the clock is enough, with no Step, because ThrottleFirst reads the time as a value
  // arrives and has no timer to deliver.
  engine.Advance(0.2);
  ticks.OnNext(2);
  engine.Advance(0.3);
  ticks.OnNext(3);  // 0.5 s after the last one passed
  // The 3 passed and opened a new window at 0.5 s, so the 4 falls inside it. The dropped 2 had not
  // moved the window that began with the 1.
  ticks.OnNext(4);
  EXPECT_EQ(r.Values(), (std::vector<int>{1, 3}));
}

}  // namespace
}  // namespace Platform::Rx
