// Moving delivery and subscription between threads, and the schedulers underneath.
#include "platform/rx/threading.h"

#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/async/main_thread.h"
#include "platform/async/thread_pool.h"
#include "platform/rx/creation.h"
#include "platform/rx/subject.h"
#include "platform/rx/testing/test_recorder.h"

namespace Platform::Rx {
namespace {

using Platform::Testing::TestEngine;
using Testing::Recorder;

TEST(ObserveOnMainThread, ArrivesOnTheMainThreadInALaterFrameInOrder) {
  TestEngine engine;
  Subject<int> source;
  Recorder<int> r;
  (source.AsObservable() | ObserveOnMainThread()).Subscribe(r.Observe());
  source.OnNext(1);  // from the main thread itself: still not in this frame
  // The thread is joined before a frame runs, so all its notifications are queued behind the 1 and
  // the two producers never call the subject at the same time.
  std::thread([&] {
    for (int v = 2; v <= 50; ++v) source.OnNext(v);
    source.OnCompleted();
  }).join();
  EXPECT_TRUE(r.Values().empty());
  // A single frame has to work off the whole backlog, 50 values and the completion.
  engine.RunFrames(1);
  std::vector<int> expected;
  for (int v = 1; v <= 50; ++v) expected.push_back(v);
  EXPECT_EQ(r.Values(), expected);
  EXPECT_TRUE(r.Completed());
  for (auto id : r.Threads()) EXPECT_EQ(id, MainThread::Id());
}

TEST(ObserveOnMainThread, DisposingOnTheMainThreadDropsWhatIsStillQueued) {
  TestEngine engine;
  Subject<int> source;
  Recorder<int> r;
  Disposable d = (source.AsObservable() | ObserveOnMainThread()).Subscribe(r.Observe());
  source.OnNext(1);
  // The 1 has already been posted at this point. The frames below still run the posted call, and
  // the disposed subscription has to drop it.
  d.Dispose();
  engine.RunFrames(2);
  EXPECT_TRUE(r.Values().empty());
  EXPECT_FALSE(source.HasObservers());
}

TEST(SubscribeOn, StartsTheSourceOnThePool) {
  // Atomic because a pool thread writes it while the test's thread reads it.
  std::atomic<bool> on_pool{false};
  Recorder<int> r;
  (Defer([&] {
     on_pool = ThreadPool::Shared().IsWorkerThread();
     return Return(1);
   }) |
   SubscribeOnThreadPool())
      .Subscribe(r.Observe());
  // No engine runs frames here, so the test blocks until the end is recorded. The end follows the
  // value, which is therefore in place for the checks below.
  ASSERT_TRUE(r.WaitEnded());
  EXPECT_TRUE(on_pool.load());
  EXPECT_EQ(r.Values(), std::vector<int>{1});
}

TEST(ObserveOn, ThePoolDeliversInOrderOneAtATime) {
  Subject<int> source;
  Recorder<int> r;
  (source.AsObservable() | ObserveOn(ThreadPoolScheduler())).Subscribe(r.Observe());
  std::vector<int> expected;
  // Values keep coming while the pool may already be delivering earlier ones, which gives a second
  // worker the chance to overtake or overlap the first.
  for (int v = 0; v < 500; ++v) {
    source.OnNext(v);
    expected.push_back(v);
  }
  source.OnCompleted();
  ASSERT_TRUE(r.WaitEnded());
  EXPECT_EQ(r.Values(), expected);
  // The right order alone would not prove this: the recorder sets the flag when one delivery
  // enters while another is still inside.
  EXPECT_FALSE(r.Overlapped());
}

TEST(CurrentThreadScheduler, RunsNestedWorkAfterTheCurrentAction) {
  std::vector<std::string> trace;
  auto scheduler = CurrentThreadScheduler();
  // The outer call returns only after the nested work has run as well, so the lambdas may capture
  // locals by reference and the trace can be checked right after it.
  scheduler->Schedule([&] {
    trace.push_back("outer begins");
    scheduler->Schedule([&] { trace.push_back("nested"); });
    Disposable skipped = scheduler->Schedule([&] { trace.push_back("skipped"); });
    // Nested actions wait for the outer one to return, so this disposal still comes in time and
    // "skipped" never reaches the trace.
    skipped.Dispose();
    trace.push_back("outer ends");
  });
  EXPECT_EQ(trace, (std::vector<std::string>{"outer begins", "outer ends", "nested"}));
}

}  // namespace
}  // namespace Platform::Rx
