/*
 * Computes eased values from the elapsed time t, the start b, the total change c and the duration
 * d, and hands the curves out as callable Ease objects. The formulas are stateless; EaseMethods
 * wraps each plain one in a cached Ease, and GetEase picks among these by style. The vector and
 * quaternion helpers ease a fraction from 0 to 1 and blend their end points with it. The formulas
 * neither clamp t nor check d, so callers keep d above zero and t between 0 and d.
 */
#include "accounts/ui/ease_methods.h"

#include <cmath>
#include <numbers>

namespace Korvane::Services::Accounts::Sdk::UI::Tween {
namespace {

using M = ConcreteEaseMethods;

// The curves' transcendental parts are taken in double and rounded back.
float Pow2(float x) { return static_cast<float>(std::pow(2.0, static_cast<double>(x))); }
float Sin(float x) { return static_cast<float>(std::sin(static_cast<double>(x))); }
float Cos(float x) { return static_cast<float>(std::cos(static_cast<double>(x))); }

// With this value the ease-in dips about 10% of c below b, near t = 0.42 d, and the ease-out
// passes the end by as much.
constexpr float kBackOvershoot = 1.70158f;
// Each half of the in-out curve covers only c / 2, so the larger factor is needed to keep the dip
// near 10% of the whole c.
constexpr float kBackInOutOvershoot = 2.5949095f;  // 1.70158 x 1.525

}  // namespace

// ---- Linear ----
float M::LinearEaseNone(float t, float b, float c, float d) { return c * (t / d) + b; }
float M::LinearEaseIn(float t, float b, float c, float d) { return LinearEaseNone(t, b, c, d); }
float M::LinearEaseOut(float t, float b, float c, float d) { return LinearEaseNone(t, b, c, d); }
float M::LinearEaseInOut(float t, float b, float c, float d) { return LinearEaseNone(t, b, c, d); }

// ---- Back ----
float M::BackEaseInFull(float t, float b, float c, float d, float s) {
  float u = t / d;
  return c * u * u * ((s + 1) * u - s) + b;
}
float M::BackEaseOutFull(float t, float b, float c, float d, float s) {
  // v runs from -1 to 0, which mirrors the ease-in: the curve passes b + c first and then settles
  // on it.
  float v = t / d - 1;
  return c * (v * v * ((s + 1) * v + s) + 1) + b;
}
namespace {
// s is the overshoot already scaled by 1.525.
float BackInOut(float t, float b, float c, float d, float s) {
  float u = t / (d / 2);
  // u runs from 0 to 2 over the duration; both branches give b + c / 2 at u = 1, so the halves
  // join without a jump.
  if (u < 1) return c / 2 * (u * u * ((s + 1) * u - s)) + b;
  float w = u - 2;
  return c / 2 * (w * w * ((s + 1) * w + s) + 2) + b;
}
}  // namespace
// Takes the unscaled overshoot, unlike BackEaseInOut below, whose constant already contains the
// 1.525.
float M::BackEaseInOutFull(float t, float b, float c, float d, float s) { return BackInOut(t, b, c, d, s * 1.525f); }
float M::BackEaseIn(float t, float b, float c, float d) { return BackEaseInFull(t, b, c, d, kBackOvershoot); }
float M::BackEaseOut(float t, float b, float c, float d) { return BackEaseOutFull(t, b, c, d, kBackOvershoot); }
float M::BackEaseInOut(float t, float b, float c, float d) { return BackInOut(t, b, c, d, kBackInOutOvershoot); }

// ---- Bounce ----
float M::BounceEaseOut(float t, float b, float c, float d) {
  float u = t / d;
  // Four parabolas of the same steepness, and 7.5625 is 2.75 squared, so the first reaches c at u
  // = 1 / 2.75. The later ones touch c at both ends and drop to 0.75, 0.9375 and 0.984375 of it
  // between. Neighbouring arcs agree at the borders, so each offset belongs to its limit and
  // cannot be changed alone.
  if (u < 1 / 2.75f) return c * (7.5625f * u * u) + b;
  if (static_cast<double>(u) < 2 / 2.75) {
    float v = u - 1.5f / 2.75f;
    return c * (7.5625f * v * v + 0.75f) + b;
  }
  if (u < 2.5f / 2.75f) {
    float v = u - 2.25f / 2.75f;
    return c * (7.5625f * v * v + 0.9375f) + b;
  }
  float v = u - 2.625f / 2.75f;
  return c * (7.5625f * v * v + 0.984375f) + b;
}
// The ease-out played backwards and upside down: at t = 0 it takes the ease-out's end, c, and
// yields b.
float M::BounceEaseIn(float t, float b, float c, float d) { return c - BounceEaseOut(d - t, 0, c, d) + b; }
float M::BounceEaseInOut(float t, float b, float c, float d) {
  // Each half runs a full curve at double speed and half height from 0; b, and in the second half
  // c / 2, are added afterwards so that they are not halved too.
  if (t < d / 2) return BounceEaseIn(t * 2, 0, c, d) * 0.5f + b;
  return BounceEaseOut(t * 2 - d, 0, c, d) * 0.5f + c * 0.5f + b;
}

// ---- Circle ----
float M::CircleEaseIn(float t, float b, float c, float d) {
  float u = t / d;
  // A quarter circle: at u = 0.6 the root is 0.8, which gives 0.2 c. Beyond u = 1 the root's
  // argument is negative and the result is NaN.
  return -c * (std::sqrt(1 - u * u) - 1) + b;
}
float M::CircleEaseOut(float t, float b, float c, float d) {
  float v = t / d - 1;
  return c * std::sqrt(1 - v * v) + b;
}
float M::CircleEaseInOut(float t, float b, float c, float d) {
  float u = t / (d / 2);
  if (u < 1) return -c / 2 * (std::sqrt(1 - u * u) - 1) + b;
  float w = u - 2;
  return c / 2 * (std::sqrt(1 - w * w) + 1) + b;
}

// ---- Cubic ----
float M::CubicEaseIn(float t, float b, float c, float d) {
  float u = t / d;
  return c * u * u * u + b;
}
float M::CubicEaseOut(float t, float b, float c, float d) {
  float v = t / d - 1;
  // v runs from -1 to 0, so its cube plus 1 climbs from 0 to 1; halfway, v = -0.5 gives 0.875 c.
  return c * (v * v * v + 1) + b;
}
float M::CubicEaseInOut(float t, float b, float c, float d) {
  float u = t / (d / 2);
  // At a quarter of the time u = 0.5 gives 0.0625 c; at three quarters w = -0.5 gives 0.9375 c,
  // the mirror image.
  if (u < 1) return c / 2 * u * u * u + b;
  float w = u - 2;
  return c / 2 * (w * w * w + 2) + b;
}

// ---- Elastic ----
namespace {
// The period (default share of d) and the amplitude with its phase shift.
void ElasticShape(float c, float d, float default_share, float& a, float& p, float& s) {
  // Zero stands for "not given" in both p and a, which is how the short forms ask for the
  // defaults.
  if (p == 0) p = d * default_share;
  // An amplitude smaller than the change could not reach the end value, so c replaces it, sign
  // included; a quarter period is then the matching phase shift.
  if (a == 0 || std::fabs(c) > a) {
    a = c;
    s = p / 4;
  } else {
    // Here a is at least |c| and not zero, so the quotient stays within asin's range of -1 to 1.
    // The shift makes the sine term equal to -c at zero phase, which lets the curve meet its end
    // point.
    s = p / M::_2PI * static_cast<float>(std::asin(static_cast<double>(c / a)));
  }
}
}  // namespace

float M::ElasticEaseInFull(float t, float b, float c, float d, float a, float p) {
  // The ends are returned directly because the decaying wave is not zero there: the factor is
  // still 2^-10 at the start. Testing t before the division also gives b when t and d are both 0.
  if (t == 0) return b;
  float u = t / d;
  if (u == 1) return b + c;
  float s;
  ElasticShape(c, d, 0.3f, a, p, s);
  float v = u - 1;
  return -(a * Pow2(10 * v) * Sin((v * d - s) * _2PI / p)) + b;
}
float M::ElasticEaseOutFull(float t, float b, float c, float d, float a, float p) {
  if (t == 0) return b;
  float u = t / d;
  if (u == 1) return b + c;
  float s;
  ElasticShape(c, d, 0.3f, a, p, s);
  return a * Pow2(-10 * u) * Sin((u * d - s) * _2PI / p) + c + b;
}
float M::ElasticEaseInOutFull(float t, float b, float c, float d, float a, float p) {
  if (t == 0) return b;
  float u = t / (d / 2);
  if (u == 2) return b + c;
  float s;
  ElasticShape(c, d, 0.3f * 1.5f, a, p, s);
  // v runs from -1 to 1, and at the middle both branches give b + c / 2.
  float v = u - 1;
  if (u < 1) return -0.5f * (a * Pow2(10 * v) * Sin((v * d - s) * _2PI / p)) + b;
  return a * Pow2(-10 * v) * Sin((v * d - s) * _2PI / p) * 0.5f + c + b;
}
float M::ElasticEaseIn(float t, float b, float c, float d) { return ElasticEaseInFull(t, b, c, d, 0, 0); }
float M::ElasticEaseOut(float t, float b, float c, float d) { return ElasticEaseOutFull(t, b, c, d, 0, 0); }
float M::ElasticEaseInOut(float t, float b, float c, float d) { return ElasticEaseInOutFull(t, b, c, d, 0, 0); }

// ---- Expo ----
float M::ExpoEaseIn(float t, float b, float c, float d) {
  if (t == 0) return b;
  return c * Pow2(10 * (t / d - 1)) + b - c * 0.001f;
}
float M::ExpoEaseOut(float t, float b, float c, float d) {
  // The power never reaches 0, so without this the curve would end at about 0.999 c.
  if (t == d) return b + c;
  return c * (1 - Pow2(-10 * (t / d))) + b;
}
float M::ExpoEaseInOut(float t, float b, float c, float d) {
  if (t == 0) return b;
  if (t == d) return b + c;
  float u = t / (d / 2);
  if (u < 1) return c / 2 * Pow2(10 * (u - 1)) + b;
  return c / 2 * (2 - Pow2(-10 * (u - 1))) + b;
}

// ---- Quad ----
float M::QuadEaseIn(float t, float b, float c, float d) {
  float u = t / d;
  return c * u * u + b;
}
float M::QuadEaseOut(float t, float b, float c, float d) {
  float u = t / d;
  // The same as c (2u - u squared): halfway it is already at 0.75 c.
  return -c * u * (u - 2) + b;
}
float M::QuadEaseInOut(float t, float b, float c, float d) {
  float u = t / (d / 2);
  if (u < 1) return c / 2 * u * u + b;
  float w = u - 1;
  // w restarts at 0 in the second half, where the bracket goes from -1 to -2 and the result from c
  // / 2 to c.
  return -c / 2 * (w * (w - 2) - 1) + b;
}

// ---- Quart ----
float M::QuartEaseIn(float t, float b, float c, float d) {
  float u = t / d;
  return c * u * u * u * u + b;
}
float M::QuartEaseOut(float t, float b, float c, float d) {
  float v = t / d - 1;
  // The fourth power is positive on both sides of 0, so the sign is turned here, unlike in the
  // cubic and quintic forms.
  return -c * (v * v * v * v - 1) + b;
}
float M::QuartEaseInOut(float t, float b, float c, float d) {
  float u = t / (d / 2);
  if (u < 1) return c / 2 * u * u * u * u + b;
  float w = u - 2;
  return -c / 2 * (w * w * w * w - 2) + b;
}

// ---- Quint, and Strong with the same formulas ----
float M::QuintEaseIn(float t, float b, float c, float d) {
  float u = t / d;
  return c * u * u * u * u * u + b;
}
float M::QuintEaseOut(float t, float b, float c, float d) {
  float v = t / d - 1;
  return c * (v * v * v * v * v + 1) + b;
}
float M::QuintEaseInOut(float t, float b, float c, float d) {
  float u = t / (d / 2);
  if (u < 1) return c / 2 * u * u * u * u * u + b;
  float w = u - 2;
  return c / 2 * (w * w * w * w * w + 2) + b;
}
float M::StrongEaseIn(float t, float b, float c, float d) { return QuintEaseIn(t, b, c, d); }
float M::StrongEaseOut(float t, float b, float c, float d) { return QuintEaseOut(t, b, c, d); }
float M::StrongEaseInOut(float t, float b, float c, float d) { return QuintEaseInOut(t, b, c, d); }

// ---- Sine ----
float M::SineEaseIn(float t, float b, float c, float d) { return -c * Cos(t / d * _HALF_PI) + c + b; }
float M::SineEaseOut(float t, float b, float c, float d) { return c * Sin(t / d * _HALF_PI) + b; }
float M::SineEaseInOut(float t, float b, float c, float d) {
  // The angle is worked out in double, as pi is a double, and only the cosine is rounded to float.
  float cosine = static_cast<float>(std::cos(std::numbers::pi * t / d));
  return -c / 2 * (cosine - 1) + b;
}

// ---- EaseMethods ----

#define KORVANE_CACHED_EASE(Name)                       \
  const Ease& EaseMethods::Name() {                    \
    static const Ease cached = &ConcreteEaseMethods::Name; \
    return cached;                                     \
  }
// Each line defines an accessor whose Ease is built at the first call and kept until the program
// ends, so callers may hold the returned reference.
KORVANE_CACHED_EASE(LinearEaseNone)
KORVANE_CACHED_EASE(LinearEaseIn)
KORVANE_CACHED_EASE(LinearEaseOut)
KORVANE_CACHED_EASE(LinearEaseInOut)
KORVANE_CACHED_EASE(BackEaseIn)
KORVANE_CACHED_EASE(BackEaseOut)
KORVANE_CACHED_EASE(BackEaseInOut)
KORVANE_CACHED_EASE(BounceEaseIn)
KORVANE_CACHED_EASE(BounceEaseOut)
KORVANE_CACHED_EASE(BounceEaseInOut)
KORVANE_CACHED_EASE(CircleEaseIn)
KORVANE_CACHED_EASE(CircleEaseOut)
KORVANE_CACHED_EASE(CircleEaseInOut)
KORVANE_CACHED_EASE(CubicEaseIn)
KORVANE_CACHED_EASE(CubicEaseOut)
KORVANE_CACHED_EASE(CubicEaseInOut)
KORVANE_CACHED_EASE(ElasticEaseIn)
KORVANE_CACHED_EASE(ElasticEaseOut)
KORVANE_CACHED_EASE(ElasticEaseInOut)
KORVANE_CACHED_EASE(ExpoEaseIn)
KORVANE_CACHED_EASE(ExpoEaseOut)
KORVANE_CACHED_EASE(ExpoEaseInOut)
KORVANE_CACHED_EASE(QuadEaseIn)
KORVANE_CACHED_EASE(QuadEaseOut)
KORVANE_CACHED_EASE(QuadEaseInOut)
KORVANE_CACHED_EASE(QuartEaseIn)
KORVANE_CACHED_EASE(QuartEaseOut)
KORVANE_CACHED_EASE(QuartEaseInOut)
KORVANE_CACHED_EASE(QuintEaseIn)
KORVANE_CACHED_EASE(QuintEaseOut)
KORVANE_CACHED_EASE(QuintEaseInOut)
KORVANE_CACHED_EASE(SineEaseIn)
KORVANE_CACHED_EASE(SineEaseOut)
KORVANE_CACHED_EASE(SineEaseInOut)
KORVANE_CACHED_EASE(StrongEaseIn)
KORVANE_CACHED_EASE(StrongEaseOut)
KORVANE_CACHED_EASE(StrongEaseInOut)
#undef KORVANE_CACHED_EASE

const Ease& EaseMethods::GetEase(EaseStyle style) {
  using S = EaseStyle;
  switch (style) {
    case S::Linear: return LinearEaseNone();
    case S::LinearEaseIn: return LinearEaseIn();
    case S::LinearEaseOut: return LinearEaseOut();
    case S::LinearEaseInOut: return LinearEaseInOut();
    case S::BackEaseIn: return BackEaseIn();
    case S::BackEaseOut: return BackEaseOut();
    case S::BackEaseInOut: return BackEaseInOut();
    case S::BounceEaseIn: return BounceEaseIn();
    case S::BounceEaseOut: return BounceEaseOut();
    case S::BounceEaseInOut: return BounceEaseInOut();
    case S::CircleEaseIn: return CircleEaseIn();
    case S::CircleEaseOut: return CircleEaseOut();
    case S::CircleEaseInOut: return CircleEaseInOut();
    case S::CubicEaseIn: return CubicEaseIn();
    case S::CubicEaseOut: return CubicEaseOut();
    case S::CubicEaseInOut: return CubicEaseInOut();
    case S::ElasticEaseIn: return ElasticEaseIn();
    case S::ElasticEaseOut: return ElasticEaseOut();
    case S::ElasticEaseInOut: return ElasticEaseInOut();
    case S::ExpoEaseIn: return ExpoEaseIn();
    case S::ExpoEaseOut: return ExpoEaseOut();
    case S::ExpoEaseInOut: return ExpoEaseInOut();
    case S::QuadEaseIn: return QuadEaseIn();
    case S::QuadEaseOut: return QuadEaseOut();
    case S::QuadEaseInOut: return QuadEaseInOut();
    case S::QuartEaseIn: return QuartEaseIn();
    case S::QuartEaseOut: return QuartEaseOut();
    case S::QuartEaseInOut: return QuartEaseInOut();
    case S::QuintEaseIn: return QuintEaseIn();
    case S::QuintEaseOut: return QuintEaseOut();
    case S::QuintEaseInOut: return QuintEaseInOut();
    case S::SineEaseIn: return SineEaseIn();
    case S::SineEaseOut: return SineEaseOut();
    case S::SineEaseInOut: return SineEaseInOut();
    case S::StrongEaseIn: return StrongEaseIn();
    case S::StrongEaseOut: return StrongEaseOut();
    case S::StrongEaseInOut: return StrongEaseInOut();
  }
  // Reached by a value that matches no case; static, because a reference to it is returned.
  static const Ease none;
  return none;
}

// With a duration of 1, t is the fraction itself: linear from 10 to 20 at 0.25 gives 12.5.
float EaseMethods::EasedLerp(const Ease& ease, float from, float to, float t) { return ease(t, from, to - from, 1); }

Ease EaseMethods::FromAnimationCurve(Platform::UI::AnimationCurve curve) {
  // The curve moves into the Ease and is evaluated at the raw time; start, change and duration are
  // ignored.
  return [curve = std::move(curve)](float current, float, float, float) { return curve.Evaluate(current); };
}

Ease EaseMethods::FromVerticalScalingAnimationCurve(Platform::UI::AnimationCurve curve) {
  return [curve = std::move(curve)](float current, float start, float end, float duration) {
    // Written as a negation so that a NaN duration is caught along with zero and negative ones,
    // before the division.
    if (!(duration > 0)) return end;
    return (end - start) * curve.Evaluate(current / duration) + start;
  };
}

Ease EaseMethods::FromScalingAnimationCurve(Platform::UI::AnimationCurve curve) {
  return FromVerticalScalingAnimationCurve(std::move(curve));
}

Ease EaseMethods::CubicBezier(float p0, float p1, float p2, float p3) {
  return [p0, p1, p2, p3](float t, float b, float c, float d) {
    float u = t / d;
    float r = 1 - u;
    // The four values weigh in as a cubic Bezier over time, so p0 = 0 and p3 = 1 make it run from
    // b to b + c. With 0, 0, 1, 1 the midpoint is 0.375 + 0.125 = 0.5.
    float value = std::pow(r, 3.0f) * p0 + 3 * u * std::pow(r, 2.0f) * p1 + 3 * std::pow(u, 2.0f) * r * p2 +
                  std::pow(u, 3.0f) * p3;
    return value * c + b;
  };
}

Platform::UI::Vector2 EaseMethods::EaseVector2(const Ease& ease, Platform::UI::Vector2 start, Platform::UI::Vector2 end,
                                               float t, float dur) {
  // One fraction serves both axes, so the point stays on the straight line between start and end.
  // It is not clamped, so a Back or Elastic ease can carry the point past either end.
  float f = ease(t, 0, 1, dur);
  return {start.x + (end.x - start.x) * f, start.y + (end.y - start.y) * f};
}

Platform::UI::Vector3 EaseMethods::EaseVector3(const Ease& ease, Platform::UI::Vector3 start, Platform::UI::Vector3 end,
                                               float t, float dur) {
  float f = ease(t, 0, 1, dur);
  return {start.x + (end.x - start.x) * f, start.y + (end.y - start.y) * f, start.z + (end.z - start.z) * f};
}

Platform::UI::Vector4 EaseMethods::EaseVector4(const Ease& ease, Platform::UI::Vector4 start, Platform::UI::Vector4 end,
                                               float t, float dur) {
  float f = ease(t, 0, 1, dur);
  return {start.x + (end.x - start.x) * f, start.y + (end.y - start.y) * f, start.z + (end.z - start.z) * f,
          start.w + (end.w - start.w) * f};
}

Platform::UI::Quaternion EaseMethods::EaseQuaternion(const Ease& ease, Platform::UI::Quaternion start,
                                                     Platform::UI::Quaternion end, float t, float dur) {
  return Platform::UI::Quaternion::Slerp(start, end, ease(t, 0, 1, dur));
}

}  // namespace Korvane::Services::Accounts::Sdk::UI::Tween
