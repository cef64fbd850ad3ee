// The account UI's own easing curves, in the classic (t, b, c, d) form: the value at elapsed
// time t of a change from b by c over duration d, all single precision. Separate from the UI
// layer's normalised tween curves (platform/ui/easing.h), which the account views animate with.
//
//   const Ease& ease = EaseMethods::GetEase(EaseStyle::BackEaseOut);
//   float x = EaseMethods::EasedLerp(ease, 10, 20, 0.25f);
//   Vector3 p = EaseMethods::EaseVector3(ease, from, to, elapsed, 0.5f);   // may overshoot
//
// Sine, cosine, arc sine and the powers of two are taken in double precision and rounded back;
// square roots and the Bezier cubes stay single. Expo In reaches b + 0.999c at t = d and b only
// at t = 0. Rotations are interpolated spherically with the fraction clamped to 0..1, so they
// do not overshoot. The cached curves are made on first use; safe from any thread.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/ui/animation_curve.h"
#include "platform/ui/geometry.h"

namespace Korvane::Services::Accounts::Sdk::UI::Tween {

using Ease = std::function<float(float current, float initialValue, float totalChange, float duration)>;

enum class EaseStyle : int32_t {
  Linear = 0, LinearEaseIn = 1, LinearEaseOut = 2, LinearEaseInOut = 3,
  BackEaseIn = 4, BackEaseOut = 5, BackEaseInOut = 6,
  BounceEaseIn = 7, BounceEaseOut = 8, BounceEaseInOut = 9,
  CircleEaseIn = 10, CircleEaseOut = 11, CircleEaseInOut = 12,
  CubicEaseIn = 13, CubicEaseOut = 14, CubicEaseInOut = 15,
  ElasticEaseIn = 16, ElasticEaseOut = 17, ElasticEaseInOut = 18,
  ExpoEaseIn = 19, ExpoEaseOut = 20, ExpoEaseInOut = 21,
  QuadEaseIn = 22, QuadEaseOut = 23, QuadEaseInOut = 24,
  QuartEaseIn = 25, QuartEaseOut = 26, QuartEaseInOut = 27,
  QuintEaseIn = 28, QuintEaseOut = 29, QuintEaseInOut = 30,
  SineEaseIn = 31, SineEaseOut = 32, SineEaseInOut = 33,
  StrongEaseIn = 34, StrongEaseOut = 35, StrongEaseInOut = 36,
};

// Vector components; no operation reads it.
enum class AxisConstraint : int32_t { None = 0, X = 2, Y = 4, Z = 8, W = 16 };

class ConcreteEaseMethods {
 public:
  static constexpr float _2PI = 6.2831855f;
  static constexpr float _HALF_PI = 1.5707964f;

  static float LinearEaseNone(float t, float b, float c, float d);
  static float LinearEaseIn(float t, float b, float c, float d);
  static float LinearEaseOut(float t, float b, float c, float d);
  static float LinearEaseInOut(float t, float b, float c, float d);
  static float BackEaseIn(float t, float b, float c, float d);
  static float BackEaseOut(float t, float b, float c, float d);
  static float BackEaseInOut(float t, float b, float c, float d);
  static float BackEaseInFull(float t, float b, float c, float d, float s);
  static float BackEaseOutFull(float t, float b, float c, float d, float s);
  static float BackEaseInOutFull(float t, float b, float c, float d, float s);
  static float BounceEaseIn(float t, float b, float c, float d);
  static float BounceEaseOut(float t, float b, float c, float d);
  static float BounceEaseInOut(float t, float b, float c, float d);
  static float CircleEaseIn(float t, float b, float c, float d);
  static float CircleEaseOut(float t, float b, float c, float d);
  static float CircleEaseInOut(float t, float b, float c, float d);
  static float CubicEaseIn(float t, float b, float c, float d);
  static float CubicEaseOut(float t, float b, float c, float d);
  static float CubicEaseInOut(float t, float b, float c, float d);
  static float ElasticEaseIn(float t, float b, float c, float d);
  static float ElasticEaseOut(float t, float b, float c, float d);
  static float ElasticEaseInOut(float t, float b, float c, float d);
  static float ElasticEaseInFull(float t, float b, float c, float d, float a, float p);
  static float ElasticEaseOutFull(float t, float b, float c, float d, float a, float p);
  static float ElasticEaseInOutFull(float t, float b, float c, float d, float a, float p);
  static float ExpoEaseIn(float t, float b, float c, float d);
  static float ExpoEaseOut(float t, float b, float c, float d);
  static float ExpoEaseInOut(float t, float b, float c, float d);
  static float QuadEaseIn(float t, float b, float c, float d);
  static float QuadEaseOut(float t, float b, float c, float d);
  static float QuadEaseInOut(float t, float b, float c, float d);
  static float QuartEaseIn(float t, float b, float c, float d);
  static float QuartEaseOut(float t, float b, float c, float d);
  static float QuartEaseInOut(float t, float b, float c, float d);
  static float QuintEaseIn(float t, float b, float c, float d);
  static float QuintEaseOut(float t, float b, float c, float d);
  static float QuintEaseInOut(float t, float b, float c, float d);
  static float SineEaseIn(float t, float b, float c, float d);
  static float SineEaseOut(float t, float b, float c, float d);
  static float SineEaseInOut(float t, float b, float c, float d);
  static float StrongEaseIn(float t, float b, float c, float d);
  static float StrongEaseOut(float t, float b, float c, float d);
  static float StrongEaseInOut(float t, float b, float c, float d);
};

class EaseMethods {
 public:
  // The cached curve of style; an empty Ease (null) for a value outside the enumeration.
  static const Ease& GetEase(EaseStyle style);
  // ease over duration 1, from to to, t the fraction of the way.
  static float EasedLerp(const Ease& ease, float from, float to, float t);
  // The curve's value at current; the other arguments are ignored.
  static Ease FromAnimationCurve(Platform::UI::AnimationCurve curve);
  // (current, start, end, duration): end when duration is not above 0, else
  // (end - start) * curve(current / duration) + start. The third argument is the end value.
  static Ease FromVerticalScalingAnimationCurve(Platform::UI::AnimationCurve curve);
  static Ease FromScalingAnimationCurve(Platform::UI::AnimationCurve curve);
  // The cubic Bezier polynomial of four control values, at u = t / d: B(u) c + b.
  static Ease CubicBezier(float p0, float p1, float p2, float p3);

  static Platform::UI::Vector2 EaseVector2(const Ease& ease, Platform::UI::Vector2 start, Platform::UI::Vector2 end,
                                           float t, float dur);
  static Platform::UI::Vector3 EaseVector3(const Ease& ease, Platform::UI::Vector3 start, Platform::UI::Vector3 end,
                                           float t, float dur);
  static Platform::UI::Vector4 EaseVector4(const Ease& ease, Platform::UI::Vector4 start, Platform::UI::Vector4 end,
                                           float t, float dur);
  static Platform::UI::Quaternion EaseQuaternion(const Ease& ease, Platform::UI::Quaternion start,
                                                 Platform::UI::Quaternion end, float t, float dur);

  static const Ease& LinearEaseNone();
  static const Ease& LinearEaseIn();
  static const Ease& LinearEaseOut();
  static const Ease& LinearEaseInOut();
  static const Ease& BackEaseIn();
  static const Ease& BackEaseOut();
  static const Ease& BackEaseInOut();
  static const Ease& BounceEaseIn();
  static const Ease& BounceEaseOut();
  static const Ease& BounceEaseInOut();
  static const Ease& CircleEaseIn();
  static const Ease& CircleEaseOut();
  static const Ease& CircleEaseInOut();
  static const Ease& CubicEaseIn();
  static const Ease& CubicEaseOut();
  static const Ease& CubicEaseInOut();
  static const Ease& ElasticEaseIn();
  static const Ease& ElasticEaseOut();
  static const Ease& ElasticEaseInOut();
  static const Ease& ExpoEaseIn();
  static const Ease& ExpoEaseOut();
  static const Ease& ExpoEaseInOut();
  static const Ease& QuadEaseIn();
  static const Ease& QuadEaseOut();
  static const Ease& QuadEaseInOut();
  static const Ease& QuartEaseIn();
  static const Ease& QuartEaseOut();
  static const Ease& QuartEaseInOut();
  static const Ease& QuintEaseIn();
  static const Ease& QuintEaseOut();
  static const Ease& QuintEaseInOut();
  static const Ease& SineEaseIn();
  static const Ease& SineEaseOut();
  static const Ease& SineEaseInOut();
  static const Ease& StrongEaseIn();
  static const Ease& StrongEaseOut();
  static const Ease& StrongEaseInOut();
};

}  // namespace Korvane::Services::Accounts::Sdk::UI::Tween
