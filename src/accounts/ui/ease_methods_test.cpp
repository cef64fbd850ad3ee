/*
 * Checks the curves from three sides: the end points of each style in the enumeration, the value
 * halfway through a selection of them, and the helpers that apply a curve to numbers, vectors,
 * rotations and animation curves. Exact comparison is kept for results that must land without
 * rounding; the rest allow for single-precision error. The expected numbers come from the closed
 * formulas, so a changed constant in a curve shows up here.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "accounts/ui/ease_methods.h"

namespace Korvane::Services::Accounts::Sdk::UI::Tween {
namespace {

using M = ConcreteEaseMethods;
using S = EaseStyle;

TEST(EaseMethods, EveryCurveRunsFromItsStartToItsEndOverItsDuration) {
  // b = 10, c = 4, d = 2: every curve starts at 10 and ends at 14, Expo In short of it by 0.001 c.
  for (int s = 0; s <= 36; ++s) {
    // The bound 36 is StrongEaseInOut, the last style. A style added after it needs this bound and
    // the check on 37 below moved along.
    const Ease& ease = EaseMethods::GetEase(static_cast<S>(s));
    // Stops the test here, because calling an empty std::function would throw.
    ASSERT_TRUE(ease) << s;
    EXPECT_NEAR(ease(0, 10, 4, 2), 10, 1e-5) << s;
    float end = static_cast<S>(s) == S::ExpoEaseIn ? 14 - 0.004f : 14;
    EXPECT_NEAR(ease(2, 10, 4, 2), end, 1e-5) << s;
  }
  EXPECT_EQ(M::ExpoEaseIn(0, 10, 4, 2), 10);
  EXPECT_EQ(M::ElasticEaseIn(0, 10, 4, 2), 10);
  EXPECT_EQ(M::ElasticEaseIn(2, 10, 4, 2), 14);
  EXPECT_EQ(M::ElasticEaseOut(2, 10, 4, 2), 14);
  EXPECT_EQ(M::ElasticEaseInOut(2, 10, 4, 2), 14);
  EXPECT_EQ(M::BounceEaseOut(2, 10, 4, 2), 14);  // the last bounce lands exactly
  EXPECT_FALSE(EaseMethods::GetEase(static_cast<S>(37)));
  EXPECT_FALSE(EaseMethods::GetEase(static_cast<S>(-1)));
  // Compares addresses, not results: both routes must hand out the same cached object.
  EXPECT_EQ(&EaseMethods::GetEase(S::Linear), &EaseMethods::LinearEaseNone());  // cached
}

TEST(EaseMethods, HalfWayValuesOfTheClassicCurves) {
  struct Case {
    S style;
    float half;  // at t = d / 2, from 0 by 1
  };
  const Case cases[] = {
      {S::LinearEaseInOut, 0.5f},     {S::QuadEaseIn, 0.25f},        {S::QuadEaseOut, 0.75f},
      {S::QuadEaseInOut, 0.5f},       {S::CubicEaseIn, 0.125f},      {S::CubicEaseOut, 0.875f},
      {S::QuartEaseIn, 0.0625f},      {S::QuartEaseOut, 0.9375f},    {S::QuintEaseIn, 0.03125f},
      {S::StrongEaseOut, 0.96875f},   {S::SineEaseIn, 0.29289322f},  {S::SineEaseOut, 0.70710677f},
      {S::SineEaseInOut, 0.5f},       {S::CircleEaseIn, 0.13397461f}, {S::CircleEaseOut, 0.8660254f},
      {S::ExpoEaseIn, 0.03025f},      {S::ExpoEaseOut, 0.96875f},    {S::ExpoEaseInOut, 0.5f},
      {S::BackEaseIn, -0.0876975f},   {S::BackEaseOut, 1.0876975f},  {S::BounceEaseOut, 0.765625f},
      {S::BounceEaseIn, 0.234375f},   {S::BounceEaseInOut, 0.5f},
  };
  for (const auto& c : cases) EXPECT_NEAR(EaseMethods::GetEase(c.style)(1, 0, 1, 2), c.half, 1e-5) << static_cast<int>(c.style);
  // The phase 0.075 is a quarter of the period 0.3. The sine is taken at 0.225 / 0.3 of a turn,
  // which gives -1, so the expected value is 1 - 0.125 = 0.875.
  EXPECT_NEAR(M::ElasticEaseOut(0.3f, 0, 1, 1), 1 + std::pow(2.0f, -3.0f) * std::sin((0.3f - 0.075f) * M::_2PI / 0.3f), 1e-5);
  // With an amplitude above the change the phase comes from the arc sine.
  float a = 2, p = 0.3f, s = p / M::_2PI * std::asin(1 / a);
  // Here s = 0.3 / 2pi x asin(0.5) = 0.025, the sine of 330 degrees is -0.5, and 2 x 0.125 x -0.5
  // + 1 = 0.875.
  EXPECT_NEAR(M::ElasticEaseOutFull(0.3f, 0, 1, 1, a, p), a * std::pow(2.0f, -3.0f) * std::sin((0.3f - s) * M::_2PI / p) + 1,
              1e-5);
  EXPECT_FLOAT_EQ(M::BackEaseInFull(0.5f, 0, 1, 1, 0), 0.125f);  // no overshoot: the cube
  EXPECT_FLOAT_EQ(M::BackEaseInOutFull(1, 0, 1, 2, 1.70158f), M::BackEaseInOut(1, 0, 1, 2));
}

TEST(EaseMethods, LerpsVectorsRotationsAndAdapters) {
  EXPECT_FLOAT_EQ(EaseMethods::EasedLerp(EaseMethods::LinearEaseNone(), 10, 20, 0.5f), 15);

  // Back Out overshoots for vectors and stops at the end for rotations.
  const Ease& back = EaseMethods::BackEaseOut();
  // At 0.7 the curve is at about 1.08, so x is near 10.8 and y near 21.6.
  auto v = EaseMethods::EaseVector3(back, {0, 0, 0}, {10, 20, 0}, 0.7f, 1);
  EXPECT_GT(v.x, 10);
  EXPECT_GT(v.y, 20);
  EXPECT_GT(EaseMethods::EaseVector2(back, {0, 0}, {1, 1}, 0.7f, 1).x, 1);
  EXPECT_GT(EaseMethods::EaseVector4(back, {0, 0, 0, 0}, {1, 1, 1, 1}, 0.7f, 1).w, 1);
  auto end = Platform::UI::Quaternion::AngleAxis(90, {0, 0, 1});
  auto r = EaseMethods::EaseQuaternion(back, Platform::UI::Quaternion::Identity(), end, 0.7f, 1);
  EXPECT_NEAR(Platform::UI::Quaternion::Angle(r, end), 0, 0.05);

  auto curve = Platform::UI::AnimationCurve::Linear(0, 0, 1, 2);
  EXPECT_FLOAT_EQ(EaseMethods::FromAnimationCurve(curve)(0.5f, 100, 200, 300), 1);
  for (const Ease& scaling : {EaseMethods::FromScalingAnimationCurve(curve), EaseMethods::FromVerticalScalingAnimationCurve(curve)}) {
    EXPECT_FLOAT_EQ(scaling(1, 10, 20, 4), 15);  // (20 - 10) x curve(0.25) + 10
    EXPECT_FLOAT_EQ(scaling(1, 10, 20, 0), 20);
    // NaN is not above 0, so it must take the same branch as a zero duration; a test written as
    // "duration <= 0" would let it through.
    EXPECT_FLOAT_EQ(scaling(1, 10, 20, std::numeric_limits<float>::quiet_NaN()), 20);
  }
  // B(0.5) = 3 x 0.5 x 0.25 + 0.125 = 0.5, and 0.5 x 4 + 10 = 12.
  EXPECT_FLOAT_EQ(EaseMethods::CubicBezier(0, 0, 1, 1)(0.5f, 10, 4, 1), 12);
}

}  // namespace
}  // namespace Korvane::Services::Accounts::Sdk::UI::Tween
