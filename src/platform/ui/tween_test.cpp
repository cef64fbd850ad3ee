/*
 * Steps the engine by hand, 0.1 s a frame, and compares tweened values with the progress each
 * frame should bring, through completion, kills, delay, stopped time, a destroyed target and a
 * throwing action. The later tests need no engine: they check easing curves, keyed curves and
 * quaternion interpolation at points whose values can be worked out by hand.
 */
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/time.h"
#include "platform/ui/animation_curve.h"
#include "platform/ui/canvas.h"
#include "platform/ui/easing.h"
#include "platform/ui/transform.h"
#include "platform/ui/tween.h"
#include "testing/log_capture.h"
#include "testing/test_engine.h"

namespace Platform::UI {
namespace {

using Platform::Testing::TestEngine;
using Platform::Testing::TestEngineOptions;

class TweenTest : public ::testing::Test {
 protected:
  TweenTest() : engine_(TestEngineOptions{.frame_seconds = 0.1}) {
    object_ = SceneObject::Create("Panel");
    group_ = object_->AddComponent<CanvasGroup>();
    transform_ = object_->AddComponent<Transform>();
  }
  // Declared first so that it is destroyed last, after the fixture has let go of its objects.
  TestEngine engine_;
  std::shared_ptr<SceneObject> object_;
  std::shared_ptr<CanvasGroup> group_;
  std::shared_ptr<Transform> transform_;
};

TEST_F(TweenTest, AFadeStartsNextFrameAndEndsExactlyOnTimeWithItsActionOnce) {
  group_->SetAlpha(0);
  int completed = 0;
  auto fade = Tweens::Fade(*group_, 1, 0.3).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
  EXPECT_EQ(group_->Alpha(), 0);
  engine_.RunFrames(1);
  // One frame of 0.1 s out of 0.3 s is a third of the way.
  EXPECT_NEAR(group_->Alpha(), 1.0 / 3, 1e-4);
  engine_.RunFrames(1);
  EXPECT_NEAR(group_->Alpha(), 2.0 / 3, 1e-4);
  EXPECT_TRUE(fade.IsActive());
  engine_.RunFrames(1);
  // Exact equality holds because the last step evaluates the curve at 1 instead of at the summed
  // time.
  EXPECT_EQ(group_->Alpha(), 1);
  EXPECT_FALSE(fade.IsActive());
  EXPECT_TRUE(fade.IsComplete());
  EXPECT_TRUE(fade.AsTask().IsCompleted());
  // Extra frames would show an action that ran more than once.
  engine_.RunFrames(3);
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, KillByIdStopsWithoutCompletingAndCompleteJumpsToTheEnd) {
  int completed = 0;
  auto move = Tweens::LocalMoveY(*transform_, 100, 1).SetEase(Ease::Linear).SetId("Move").OnComplete([&] { ++completed; });
  auto scale = Tweens::Scale(*transform_, 3, 1).SetId("Grow").OnComplete([&] { ++completed; });
  engine_.RunFrames(2);
  EXPECT_EQ(Tweens::Playing("Move"), 1);
  EXPECT_EQ(Tweens::Kill("Move"), 1);
  float held = transform_->LocalPosition().y;
  // Two frames are 0.2 of the one-second duration, so 100 × 0.2 = 20.
  EXPECT_NEAR(held, 20, 1e-3);
  engine_.RunFrames(3);
  EXPECT_EQ(transform_->LocalPosition().y, held);
  EXPECT_EQ(completed, 0);
  EXPECT_TRUE(move.AsTask().IsCompleted());  // a kill ends the wait too

  // Five frames in, the scale is still on its way to 3; completing it jumps there and runs its
  // action.
  EXPECT_EQ(Tweens::Kill("Grow", true), 1);
  EXPECT_EQ(transform_->LocalScale(), (Vector3{3, 3, 3}));
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(Tweens::Playing(), 0);
  EXPECT_FALSE(scale.IsActive());
}

TEST_F(TweenTest, SnappingDelayAndUnscaledTime) {
  Tweens::LocalMoveX(*transform_, 10, 1).SetEase(Ease::Linear).SetSnapping(true).SetDelay(0.2);
  engine_.RunFrames(2);
  // The second frame uses up the 0.2 s delay with nothing left over, so movement begins in the
  // third: 10 × 0.1 = 1.
  EXPECT_EQ(transform_->LocalPosition().x, 0);  // still waiting
  engine_.RunFrames(1);
  EXPECT_EQ(transform_->LocalPosition().x, 1);
  engine_.RunFrames(1);
  EXPECT_EQ(transform_->LocalPosition().x, 2);

  // Stopped game time holds a scaled tween; an unscaled one goes on.
  Time::SetTimeScale(0);
  group_->SetAlpha(0);
  Tweens::Fade(*group_, 1, 0.2).SetUpdate(true);
  // Three frames are more than the unscaled fade's 0.2 s, while the move, on scaled time, gets a
  // delta of zero and stays at 2.
  engine_.RunFrames(3);
  EXPECT_EQ(transform_->LocalPosition().x, 2);
  EXPECT_EQ(group_->Alpha(), 1);
}

TEST_F(TweenTest, ATweenOfADestroyedTargetEndsSilently) {
  int completed = 0;
  auto fade = Tweens::Fade(*group_, 0, 1).OnComplete([&] { ++completed; });
  engine_.RunFrames(1);
  Engine::Destroy(object_.get());
  // Nine frames of the fade were left, so twelve would have completed it had it gone on.
  engine_.RunFrames(12);
  EXPECT_FALSE(fade.IsActive());
  EXPECT_FALSE(fade.IsComplete());
  EXPECT_EQ(completed, 0);
}

TEST_F(TweenTest, AFailingOnCompleteIsLogged) {
  Platform::Testing::LogCapture log;
  Tweens::Fade(*group_, 0, 0.1).OnComplete([] { throw std::runtime_error("after fade"); });
  engine_.RunFrames(2);
  // The exception reaches the log once and does not escape from RunFrames.
  EXPECT_EQ(log.Count(LogType::Exception, "after fade"), 1u);
}

TEST(Easing, EveryCurveRunsFromZeroToOne) {
  // Walks the enumerators by value, so a curve placed after InOutBounce is not covered until this
  // bound moves.
  for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
    auto ease = static_cast<Ease>(e);
    EXPECT_NEAR(Evaluate(ease, 0), 0, 1e-3) << e;
    // Exact, unlike the check at 0, because finishing a tween relies on the curve giving 1 to set
    // the end value.
    EXPECT_EQ(Evaluate(ease, 1), 1) << e;
    EXPECT_EQ(Evaluate(ease, 2), 1) << e;
  }
  EXPECT_NEAR(Evaluate(Ease::InOutQuad, 0.5f), 0.5f, 1e-6);
  // 1 - (1 - 0.5)² = 0.75; the cubic below is 0.5³ = 0.125.
  EXPECT_NEAR(Evaluate(Ease::OutQuad, 0.5f), 0.75f, 1e-6);
  EXPECT_NEAR(Evaluate(Ease::InCubic, 0.5f), 0.125f, 1e-6);
  // The Back curves leave the 0 to 1 range on purpose: past the target on the way out, below the
  // start on the way in.
  EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1.0f);
  EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0.0f);
  // The first bounce touches the target here: 7.5625 × (1 / 2.75)² = 1.
  EXPECT_NEAR(Evaluate(Ease::OutBounce, 1 / 2.75f), 1.0f, 1e-5);
}

TEST(AnimationCurve, KeysAreJoinedByHermiteSegmentsAndHeldOutsideThem) {
  // Flat at both keys: the smooth step.
  AnimationCurve smooth({{1, 1, 0, 0}, {0, 0, 0, 0}});  // out of order: sorted
  EXPECT_FLOAT_EQ(smooth.Evaluate(0.5f), 0.5f);
  // The smooth step is 3t² - 2t³: at 0.25 that is 0.1875 - 0.03125 = 0.15625.
  EXPECT_FLOAT_EQ(smooth.Evaluate(0.25f), 0.15625f);
  EXPECT_FLOAT_EQ(smooth.Evaluate(-3), 0);
  EXPECT_FLOAT_EQ(smooth.Evaluate(7), 1);
  auto line = AnimationCurve::Linear(0, 10, 2, 20);
  // A quarter of the way from time 0 to 2, so 10 + 10 × 0.25 = 12.5.
  EXPECT_FLOAT_EQ(line.Evaluate(0.5f), 12.5f);
  // A curve without keys reads as 0.
  EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.5f), 0);
}

TEST(Quaternion, SlerpTakesTheShorterArcAndClampsItsFraction) {
  auto start = Quaternion::Identity();
  auto quarter = Quaternion::AngleAxis(90, {0, 0, 1});
  EXPECT_NEAR(Quaternion::Angle(Quaternion::Slerp(start, quarter, 0.5f), Quaternion::AngleAxis(45, {0, 0, 1})), 0, 1e-2);
  // Fractions beyond 0 to 1 are held at the ends, so 1.5 gives the quarter turn itself and not 135
  // degrees.
  EXPECT_NEAR(Quaternion::Angle(Quaternion::Slerp(start, quarter, 1.5f), quarter), 0, 1e-2);
  EXPECT_NEAR(Quaternion::Angle(Quaternion::Slerp(start, quarter, -1), start), 0, 1e-2);
  // The same rotation written with the opposite sign: still 45 degrees half way.
  Quaternion flipped{-quarter.x, -quarter.y, -quarter.z, -quarter.w};
  // Without a sign check the path would go 270 degrees the other way round and be at 135 half way.
  EXPECT_NEAR(Quaternion::Angle(Quaternion::Slerp(start, flipped, 0.5f), Quaternion::AngleAxis(45, {0, 0, 1})), 0, 1e-2);
}

}  // namespace
}  // namespace Platform::UI
