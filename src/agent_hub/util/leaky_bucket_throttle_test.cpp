/*
 * Drives the throttle with a clock moved by hand, so refills, expiry and the repeating sweep fall
 * at exact instants. The fixture installs that clock before a test body makes its throttle and
 * takes it away afterwards, and a log capture shows what sweeps and disposal report. Sweeps
 * started by the timer run on the thread pool and are waited for in real time; direct calls to
 * CleanupExpiredBuckets are checked at once. The last test compares the shared timer queue and the
 * hub's destroy action before and after a throttle's life.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "agent_hub/util/agent_hub_destroy.h"
#include "agent_hub/util/leaky_bucket_throttle.h"
#include "platform/base/clock.h"
#include "testing/log_capture.h"

namespace Halvern {
namespace {

using namespace std::chrono_literals;

// The throttles are locals of the test bodies, so they are destroyed before the process clock is
// put back.
class LeakyBucketThrottleTest : public ::testing::Test {
 protected:
  LeakyBucketThrottleTest() : clock_(std::make_shared<Platform::ManualClock>()) {
    Platform::SetClock(clock_);
  }
  ~LeakyBucketThrottleTest() override { Platform::SetClock(nullptr); }

  // Waits in real time for work the timer hands to the thread pool.
  template <typename Predicate>
  static bool Eventually(Predicate predicate) {
    // The limit runs on the steady clock, which the manual clock does not move; a sweep that never
    // comes fails the test instead of hanging it.
    for (auto deadline = std::chrono::steady_clock::now() + 10s;
         std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(1ms))
      if (predicate()) return true;
    // One more look, for work that finished during the last sleep.
    return predicate();
  }

  std::shared_ptr<Platform::ManualClock> clock_;
  Platform::Testing::LogCapture log_;
};

TEST_F(LeakyBucketThrottleTest, TwoPerSecondRefillsHalfASecondPerToken) {
  LeakyBucketThrottle throttle(2);
  EXPECT_TRUE(throttle.TryAcquire("AcceptMailAttachments"));
  EXPECT_TRUE(throttle.TryAcquire("AcceptMailAttachments"));
  EXPECT_FALSE(throttle.TryAcquire("AcceptMailAttachments"));
  EXPECT_TRUE(throttle.TryAcquire("GetNotifyAttachmentsPolling")) << "groups have buckets of their own";

  // 400 ms at 2 per second earn 0.8. The refused call must leave that fraction in the bucket: the
  // next 100 ms add 0.2 and make the one token taken below.
  clock_->AdvanceMillis(400);
  EXPECT_FALSE(throttle.TryAcquire("AcceptMailAttachments")) << "0.8 of a token is not one";
  clock_->AdvanceMillis(100);
  EXPECT_TRUE(throttle.TryAcquire("AcceptMailAttachments"));
  EXPECT_FALSE(throttle.TryAcquire("AcceptMailAttachments"));

  // A minute would earn 120 tokens; the cap leaves 2.
  clock_->AdvanceSeconds(60);
  EXPECT_TRUE(throttle.TryAcquire("AcceptMailAttachments"));
  EXPECT_TRUE(throttle.TryAcquire("AcceptMailAttachments"));
  EXPECT_FALSE(throttle.TryAcquire("AcceptMailAttachments")) << "never more than the capacity";
}

TEST_F(LeakyBucketThrottleTest, SeveralThreadsNeverGetMoreThanTheBucketHolds) {
  LeakyBucketThrottle throttle(2);
  auto hammer = [&] {
    std::atomic<int> granted{0};
    std::vector<std::thread> threads;
    // 8 threads make 4000 attempts while the clock stands still, so the grants equal the whole
    // tokens in the bucket at the start.
    for (int t = 0; t < 8; ++t)
      threads.emplace_back([&] {
        for (int i = 0; i < 500; ++i)
          if (throttle.TryAcquire("g")) granted.fetch_add(1);
      });
    for (auto& thread : threads) thread.join();
    return granted.load();
  };
  EXPECT_EQ(hammer(), 2);
  clock_->AdvanceMillis(500);
  EXPECT_EQ(hammer(), 1);
  clock_->AdvanceMillis(1000);
  EXPECT_EQ(hammer(), 2);
}

TEST_F(LeakyBucketThrottleTest, AClockMovedBackRefillsInsteadOfStalling) {
  LeakyBucketThrottle throttle(2);
  EXPECT_TRUE(throttle.TryAcquire("g"));
  EXPECT_TRUE(throttle.TryAcquire("g"));
  // One hour back, with the bucket just emptied: the two grants that follow can come only from the
  // refill for a clock that moved back.
  clock_->SetUtcMicros(clock_->UtcMicros() - 3600LL * 1000000);
  EXPECT_TRUE(throttle.TryAcquire("g"));
  EXPECT_TRUE(throttle.TryAcquire("g"));
  EXPECT_FALSE(throttle.TryAcquire("g"));
  clock_->AdvanceMillis(500);
  EXPECT_TRUE(throttle.TryAcquire("g")) << "refills go on from the new time";
}

TEST_F(LeakyBucketThrottleTest, TheSweepRemovesIdleBucketsAndTheyComeBackFull) {
  LeakyBucketThrottle throttle(2);
  EXPECT_TRUE(throttle.TryAcquire("idle"));
  EXPECT_TRUE(throttle.TryAcquire("idle"));
  clock_->Advance(16min);
  EXPECT_TRUE(throttle.TryAcquire("busy"));
  EXPECT_EQ(throttle.BucketCount(), 2u) << "the first sweep (15 min) finds nothing idle for 30 min";

  // The clock goes from 16 to 31 minutes and so passes the timer's second tick at 30.
  clock_->Advance(15min);  // idle is 31 min old, busy 15
  // Advance may return before the pool has run the sweep, so the log line is awaited.
  ASSERT_TRUE(Eventually([&] { return log_.Count(Platform::LogType::Log, "Removing expired bucket: idle") == 1; }));
  EXPECT_EQ(throttle.BucketCount(), 1u);
  EXPECT_EQ(log_.Count("Removing expired bucket: busy"), 0u);

  EXPECT_TRUE(throttle.TryAcquire("idle"));
  EXPECT_TRUE(throttle.TryAcquire("idle")) << "a swept group starts full";
  EXPECT_FALSE(throttle.TryAcquire("idle"));
}

TEST_F(LeakyBucketThrottleTest, ASweepAfterTheClockMovedBackKeepsEveryBucket) {
  LeakyBucketThrottle throttle(2, Platform::TimeSpan::FromMinutes(1));
  EXPECT_TRUE(throttle.TryAcquire("a"));
  // A day back puts the last use in the future. The sweep below must count it as used now;
  // otherwise it would still be almost a day ahead after the 61 seconds, and the second sweep
  // would keep the bucket.
  clock_->SetUtcMicros(clock_->UtcMicros() - 24LL * 3600 * 1000000);
  throttle.CleanupExpiredBuckets();
  EXPECT_EQ(throttle.BucketCount(), 1u);
  clock_->AdvanceSeconds(61);  // the idle time restarted at the sweep
  throttle.CleanupExpiredBuckets();
  EXPECT_EQ(throttle.BucketCount(), 0u);
}

TEST_F(LeakyBucketThrottleTest, StopsWithTheHubAndOutlivesNothing) {
  // The queue is shared by the whole process, so counts are compared with this starting value and
  // not with zero.
  const size_t timers = Platform::TimerQueue::Shared().Pending();
  {
    LeakyBucketThrottle throttle(2);
    EXPECT_EQ(Platform::TimerQueue::Shared().Pending(), timers + 1);
    AgentHubDestroyAction().Raise();
    EXPECT_EQ(log_.Count("LeakyBucketThrottle disposed"), 1u);
    EXPECT_EQ(Platform::TimerQueue::Shared().Pending(), timers);
    EXPECT_TRUE(throttle.TryAcquire("g")) << "acquiring still works, only the sweeps stop";
    // Neither this second raise nor the destructor at the end of the block may log the disposal
    // again.
    AgentHubDestroyAction().Raise();
  }
  EXPECT_EQ(log_.Count("LeakyBucketThrottle disposed"), 1u) << "Dispose runs once";
  EXPECT_TRUE(AgentHubDestroyAction().Empty()) << "a destroyed throttle leaves the hub's action";

  { LeakyBucketThrottle dropped(2); }
  // No hub destroy was raised for the dropped throttle, so its destructor alone had to take the
  // timer off the queue.
  EXPECT_EQ(Platform::TimerQueue::Shared().Pending(), timers);
  AgentHubDestroyAction().Raise();  // nothing left to call
}

}  // namespace
}  // namespace Halvern
