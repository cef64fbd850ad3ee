/*
 * Drives the queue with a test engine whose frames the tests advance themselves, so an expectation
 * can say in which frame an action ran. Most actions write to a journal that records order and
 * thread, and the tests empty it between frames. The background case instead blocks its actions on
 * a condition variable, so that they hold their slots until released by number. Helper threads are
 * joined before the test moves on, which fixes the order being checked.
 */
#include "facade/loom.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/async/main_thread.h"
#include "platform/base/errors.h"
#include "platform/engine/engine.h"
#include "platform/engine/time.h"
#include "testing/log_capture.h"
#include "testing/test_engine.h"

namespace {

using Platform::Testing::LogCapture;
using Platform::Testing::TestEngine;
using ::testing::ElementsAre;

// What ran, in order, and whether on the main thread.
struct Journal {
  std::mutex mu;
  std::vector<std::string> entries;
  bool all_on_main = true;

  // The returned action captures this journal by pointer, so the journal must outlive every run of
  // it. The lock is taken when the action runs, not here.
  Loom::Action Note(std::string entry) {
    return [this, entry] {
      std::lock_guard lock(mu);
      entries.push_back(entry);
      all_on_main = all_on_main && Platform::MainThread::IsCurrent();
    };
  }
  std::vector<std::string> Take() {
    std::lock_guard lock(mu);
    // Leaves entries empty, so each expectation sees only what ran since the previous Take.
    return std::exchange(entries, {});
  }
};

TEST(Loom, ImmediateActionsRunOnTheNextFrameInLockOrder) {
  TestEngine engine;
  Journal journal;
  // The first use comes from a push thread, before any queue object exists.
  std::thread first([&] { Loom::QueueOnMainThread(journal.Note("a")); });
  first.join();
  std::thread second([&] { Loom::QueueOnMainThread(journal.Note("b")); });
  second.join();
  Loom::QueueOnMainThread([&] {
    journal.Note("c")();
    Loom::QueueOnMainThread(journal.Note("queued by c"));
  });
  EXPECT_TRUE(journal.Take().empty()) << "nothing runs inside the queueing call";

  ASSERT_TRUE(engine.RunUntil([&] {
    std::lock_guard lock(journal.mu);
    return !journal.entries.empty();
  }));
  EXPECT_THAT(journal.Take(), ElementsAre("a", "b", "c"));
  engine.RunFrames(1);
  EXPECT_THAT(journal.Take(), ElementsAre("queued by c")) << "an action queued while draining waits a frame";
  EXPECT_TRUE(journal.all_on_main);

  ASSERT_NE(Loom::Current(), nullptr);
  EXPECT_EQ(Loom::Current()->Name(), "Loom");
  EXPECT_TRUE(Loom::Current()->Object()->IsPersistent());
}

TEST(Loom, DelayedActionsWaitForGameTime) {
  TestEngine engine;
  Journal journal;
  engine.RunFrames(1);
  const double queued_at = Platform::Time::ScaledTime();
  Loom::QueueOnMainThread(journal.Note("two seconds"), 2.0f);
  Loom::QueueOnMainThread(journal.Note("a moment"), 0.001f);
  double ran_at = -1;
  // The bound ends the loop if the action never runs; ran_at then stays at -1 and fails the check
  // against queued_at + 2.
  while (ran_at < 0 && Platform::Time::ScaledTime() < queued_at + 3) {
    Loom::QueueOnMainThread(journal.Note("meanwhile"));  // immediate ones do not hurry the delayed
    engine.RunFrames(1);
    std::lock_guard lock(journal.mu);
    // Within a frame delayed actions run after immediate ones, so the entry looked for comes last
    // in the journal, after that frame's "meanwhile".
    if (!journal.entries.empty() && journal.entries.back() == "two seconds") ran_at = Platform::Time::ScaledTime();
  }
  auto entries = journal.Take();
  ASSERT_GE(entries.size(), 4u);
  EXPECT_EQ(entries[0], "meanwhile");
  EXPECT_EQ(entries[1], "a moment") << "due in the first frame after the one that queued it";
  EXPECT_EQ(entries.back(), "two seconds");
  EXPECT_GE(ran_at, queued_at + 2);
  // 1.5 / 60 is 0.025 s, so the action must run less than 2.025 s after queued_at.
  EXPECT_LT(ran_at, queued_at + 2 + 1.5 / 60) << "the first frame at or after the due time";

  // Game time standing still holds the delayed actions back; immediate ones still run.
  Platform::Time::SetTimeScale(0);
  // Due at the present game time plus 0.5, which cannot be reached while the scale is 0; the 0.6 s
  // run further down passes it.
  Loom::QueueOnMainThread(journal.Note("frozen"), 0.5f);
  Loom::QueueOnMainThread(journal.Note("now"));
  engine.RunFrames(120);
  EXPECT_THAT(journal.Take(), ElementsAre("now"));
  Platform::Time::SetTimeScale(1);
  engine.RunFor(0.6);
  EXPECT_THAT(journal.Take(), ElementsAre("frozen"));

  std::thread elsewhere([] {
    EXPECT_THROW(Loom::QueueOnMainThread([] {}, 1.0f), Platform::InvalidOperationException);
  });
  elsewhere.join();
}

TEST(Loom, AThrowingActionIsLoggedAndTheRestOfTheFrameStillRuns) {
  TestEngine engine;
  LogCapture logs;
  Journal journal;
  engine.RunFrames(1);
  Loom::QueueOnMainThread([] { throw Platform::InvalidOperationException("immediate boom"); });
  Loom::QueueOnMainThread(journal.Note("after the immediate one"));
  Loom::QueueOnMainThread([] { throw Platform::InvalidOperationException("delayed boom"); }, 0.001f);
  Loom::QueueOnMainThread(journal.Note("after the delayed one"), 0.001f);
  engine.RunFrames(2);
  EXPECT_THAT(journal.Take(), ElementsAre("after the immediate one", "after the delayed one"));
  EXPECT_TRUE(logs.Contains("immediate boom"));
  EXPECT_TRUE(logs.Contains("delayed boom"));
}

TEST(Loom, AGoneQueueObjectIsMadeAgainWithNothingLost) {
  TestEngine engine;
  Journal journal;
  Loom* first = Loom::Current();
  ASSERT_NE(first, nullptr);
  // Destroying the object leaves no current one, so the push below, coming from another thread,
  // has to go through the posted creation.
  Platform::Engine::DestroyImmediate(first->Object());
  std::thread pusher([&] { Loom::QueueOnMainThread(journal.Note("kept")); });
  pusher.join();
  ASSERT_TRUE(engine.RunUntil([&] {
    std::lock_guard lock(journal.mu);
    return !journal.entries.empty();
  }));
  EXPECT_THAT(journal.Take(), ElementsAre("kept"));
  EXPECT_NE(Loom::Current(), nullptr);
}

TEST(Loom, AtMostMaxThreadsBackgroundActionsRunAtOnce) {
  TestEngine engine;
  LogCapture logs;
  std::mutex mu;
  std::condition_variable cv;
  int running = 0;
  int most = 0;
  int released = 0;
  std::atomic<bool> ninth_ran{false};
  auto blocker = [&](int ticket) {
    return [&, ticket] {
      std::unique_lock lock(mu);
      most = std::max(most, ++running);
      cv.notify_all();
      // Each action waits for its own number: released = 1 lets only ticket 1 go, and released = 8
      // lets the rest go.
      cv.wait(lock, [&] { return released >= ticket; });
      --running;
    };
  };
  ASSERT_EQ(Loom::maxThreads, 8);
  for (int i = 1; i <= 8; ++i) Loom::RunAsync(blocker(i));
  {
    std::unique_lock lock(mu);
    // RunningCount rises at admission, before the pool has started the action, so this waits on
    // the actions' own count to know that all eight have begun.
    ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(10), [&] { return running == 8; }));
  }
  // The ninth: RunAsync returns at once, the action waits for a slot.
  Loom::RunAsync([&] { ninth_ran = true; });
  EXPECT_EQ(Loom::RunningCount(), 8);
  EXPECT_FALSE(ninth_ran);
  {
    std::lock_guard lock(mu);
    released = 1;
  }
  cv.notify_all();
  ASSERT_TRUE(engine.RunUntil([&] { return ninth_ran.load(); }));
  {
    std::lock_guard lock(mu);
    released = 8;
  }
  cv.notify_all();
  // The actions refer to this test's locals, so they must have ended before it returns.
  ASSERT_TRUE(Loom::WaitForBackground(std::chrono::seconds(10)));
  EXPECT_EQ(most, 8);

  // A background action that throws is logged and frees its slot.
  Loom::maxThreads = 1;
  Loom::RunAsync([] { throw Platform::InvalidOperationException("background boom"); });
  std::atomic<bool> after{false};
  // With a limit of 1, this action can start only once the throwing one has given its slot back,
  // whether it is admitted at once or has to wait.
  Loom::RunAsync([&] { after = true; });
  ASSERT_TRUE(Loom::WaitForBackground(std::chrono::seconds(10)));
  EXPECT_TRUE(after);
  EXPECT_TRUE(logs.Contains("background boom"));
  EXPECT_EQ(Loom::RunningCount(), 0);
}

}  // namespace
