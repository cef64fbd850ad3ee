/*
 * Checks the throttle at exact millisecond boundaries on a manually driven engine clock. Tests
 * about windows that run out add a ThrottleClock component, so that frames run Update; the others
 * leave it out to show what CanExecute and the refresh do by themselves. Expected lock lengths
 * follow base + delta x locks so far, counting the lock being set.
 */
#include <gtest/gtest.h>

#include "agent_hub/util/throttle_utils.h"
#include "platform/engine/scene_object.h"
#include "testing/test_engine.h"

namespace Halvern {
namespace {

using Platform::Testing::TestEngine;

// Drives the throttle clock at every fixed step, as the agent hub does.
class ThrottleClock : public Platform::Component {
 protected:
  void OnFixedUpdate() override { ThrottleUtils::Update(); }
};

class ThrottleTest : public ::testing::Test {
 protected:
  // The clock is manual and frames add no time of their own, so At can land on an exact
  // millisecond.
  ThrottleTest() : engine_({.manual_clock = true, .frame_seconds = 0}) {}
  // Moves engine time to `ms` since start and runs one frame.
  void At(int64_t ms) {
    // Takes the difference from the present time, so the tests can name absolute times. The frame
    // that follows lets an attached ThrottleClock run before the next call is checked.
    engine_.Advance(static_cast<double>(ms - ThrottleUtils::GetTime()) / 1000.0);
    engine_.RunFrames(1);
    ASSERT_EQ(ThrottleUtils::GetTime(), ms);
  }
  static ThrottleConfig Config(std::string tag, int64_t detect, int32_t limit, int64_t base, int64_t delta) {
    ThrottleConfig c;
    c.Tag = std::move(tag);
    c.DetectTimes = detect;
    c.LimitCounts = limit;
    c.BaseLockTime = base;
    c.DeltaTimes = delta;
    c.CurrentCounts = 0;
    return c;
  }
  TestEngine engine_;
};

TEST_F(ThrottleTest, PayLocksLongerWithEveryLock) {
  Platform::SceneObject::Create("Clock")->AddComponent<ThrottleClock>();
  ThrottleUtils::AddThrottleMethod(Config("Pay", 1000, 3, 3000, 3000));
  int64_t t = 1000;
  // With base 3000 and delta 3000 the locks last 3000 + 3000 x 1, x 2 and x 3.
  for (int64_t lock : {6000, 9000, 12000}) {
    At(t);
    EXPECT_TRUE(ThrottleUtils::CanExecute("Pay"));
    EXPECT_TRUE(ThrottleUtils::CanExecute("Pay"));
    EXPECT_TRUE(ThrottleUtils::CanExecute("Pay"));
    EXPECT_FALSE(ThrottleUtils::CanExecute("Pay")) << "the call beyond the limit locks";
    // One millisecond before the end. The refused call leaves the lock's start and length
    // unchanged, or the next round would begin too early.
    At(t + lock - 1);
    EXPECT_FALSE(ThrottleUtils::CanExecute("Pay")) << "still locked for " << lock;
    // The next round starts at the very millisecond the lock ends, which must already pass.
    t += lock;
  }
  At(t);
  EXPECT_TRUE(ThrottleUtils::CanExecute("Pay"));
}

TEST_F(ThrottleTest, LoadAdAllowsOneCallPerWindowAndAlwaysLocksFor100ms) {
  Platform::SceneObject::Create("Clock")->AddComponent<ThrottleClock>();
  // A delta of 0 keeps each lock at the base length of 100 ms, however many came before.
  ThrottleUtils::AddThrottleMethod(Config("LoadAd", 1000, 1, 100, 0));
  At(500);
  EXPECT_TRUE(ThrottleUtils::CanExecute("LoadAd"));
  At(600);
  EXPECT_FALSE(ThrottleUtils::CanExecute("LoadAd"));  // locks at 600 for 100 ms
  At(699);
  EXPECT_FALSE(ThrottleUtils::CanExecute("LoadAd"));
  At(700);
  // Update does not act yet, since exactly 100 ms is not more than LockTimes; CanExecute lifts the
  // lock.
  EXPECT_TRUE(ThrottleUtils::CanExecute("LoadAd"));  // lock over: a new window, count 1
  EXPECT_FALSE(ThrottleUtils::CanExecute("LoadAd"));  // second lock, again 100 ms
  At(799);
  EXPECT_FALSE(ThrottleUtils::CanExecute("LoadAd"));
  At(800);
  EXPECT_TRUE(ThrottleUtils::CanExecute("LoadAd"));
  // The clock step opens a new window once the old one ran out.
  At(1900);
  // The window opened at 800, so 1100 ms have passed and Update has set the count back to 0.
  // Without that this would be call 2 of 1 and would lock.
  EXPECT_TRUE(ThrottleUtils::CanExecute("LoadAd"));
}

TEST_F(ThrottleTest, ALockThatRanOutPassesEvenWithoutTheClockStep) {
  ThrottleUtils::AddThrottleMethod(Config("LoadAd", 1000, 1, 100, 0));  // no clock component
  At(10);
  EXPECT_TRUE(ThrottleUtils::CanExecute("LoadAd"));
  EXPECT_FALSE(ThrottleUtils::CanExecute("LoadAd"));
  // Locked at 10 for 100 ms, so 110 is the first millisecond that passes.
  At(110);
  EXPECT_TRUE(ThrottleUtils::CanExecute("LoadAd"));
  EXPECT_TRUE(ThrottleUtils::CanExecute("unregistered tag"));
}

TEST_F(ThrottleTest, AWindowOpenedAtTimeZeroStillRunsOut) {
  Platform::SceneObject::Create("Clock")->AddComponent<ThrottleClock>();
  ThrottleUtils::AddThrottleMethod(Config("Pay", 1000, 3, 3000, 3000));
  // The first call has to come at time 0, so that the window's start is 0 and not the -1 of an
  // unused tag.
  EXPECT_EQ(ThrottleUtils::GetTime(), 0);
  EXPECT_TRUE(ThrottleUtils::CanExecute("Pay"));
  // Each 5000 ms gap exceeds the 1000 ms window, so the count restarts. If the window opened at 0
  // were taken for none, the counts would add up and the fourth call, at 15000, would lock.
  for (int64_t t : {5000, 10000, 15000, 20000}) {
    At(t);
    EXPECT_TRUE(ThrottleUtils::CanExecute("Pay")) << "calls 5 s apart never lock, at " << t;
  }
}

TEST_F(ThrottleTest, RefreshClearsCountAndLockAndCompleteAlsoTheLockCount) {
  ThrottleUtils::AddThrottleMethod(Config("Pay", 1000, 3, 3000, 3000));
  At(100);
  // Three calls pass and the fourth sets the first lock, so the lock count is now 1.
  for (int i = 0; i < 4; ++i) (void)ThrottleUtils::CanExecute("Pay");
  // Current keeps that count at 1, which makes the next lock 3000 + 3000 x 2 ms long.
  ThrottleUtils::ReFreshThrottleMethod("Pay", ReFreshThrottleType::Current);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(ThrottleUtils::CanExecute("Pay"));
  EXPECT_FALSE(ThrottleUtils::CanExecute("Pay"));  // second lock: 9000 ms
  // The second lock runs from 100 to 9100, so this is its last millisecond.
  At(100 + 8999);
  EXPECT_FALSE(ThrottleUtils::CanExecute("Pay"));
  ThrottleUtils::ReFreshThrottleMethod("Pay", ReFreshThrottleType::Complete);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(ThrottleUtils::CanExecute("Pay"));
  EXPECT_FALSE(ThrottleUtils::CanExecute("Pay"));  // lock count restarted: 6000 ms
  // The restarted lock was set at 9099 and lasts 6000 ms, so it ends exactly here.
  At(100 + 8999 + 6000);
  EXPECT_TRUE(ThrottleUtils::CanExecute("Pay"));
  ThrottleUtils::ReFreshThrottleMethod("nobody", ReFreshThrottleType::Complete);  // ignored
}

}  // namespace
}  // namespace Halvern
