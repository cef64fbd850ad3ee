/*
 * Maps normalised time to eased progress. Evaluate clamps the time and settles the end point, then
 * Curve picks the formula in double precision and the result is narrowed to float. The In forms
 * start slowly, the Out forms end slowly, and the InOut forms join two half-size pieces at t =
 * 0.5.
 */
#include "platform/ui/easing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Platform::UI {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kBack = 1.70158;
constexpr double kBackInOut = kBack * 1.525;

double BounceOut(double t) {
  constexpr double n = 7.5625, d = 2.75;
  auto arc = [](double u, double peak) { return n * u * u + peak; };
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) return arc(t - 1.5 / d, 0.75);
  if (t < 2.5 / d) return arc(t - 2.25 / d, 0.9375);
  return arc(t - 2.625 / d, 0.984375);
}

double Curve(Ease ease, double t) {
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    // The second half mirrors the first about (0.5, 0.5): t = 0.25 gives 0.125 and t = 0.75 gives
    // 0.875.
    case Ease::InOutQuad: return t < 0.5 ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2) / 2;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - std::pow(1 - t, 3);
    case Ease::InOutCubic: return t < 0.5 ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3) / 2;
    case Ease::InQuart: return std::pow(t, 4);
    case Ease::OutQuart: return 1 - std::pow(1 - t, 4);
    case Ease::InOutQuart: return t < 0.5 ? 8 * std::pow(t, 4) : 1 - std::pow(-2 * t + 2, 4) / 2;
    case Ease::InQuint: return std::pow(t, 5);
    case Ease::OutQuint: return 1 - std::pow(1 - t, 5);
    case Ease::InOutQuint: return t < 0.5 ? 16 * std::pow(t, 5) : 1 - std::pow(-2 * t + 2, 5) / 2;
    // The power is 2^-10, about 0.001, at t = 0, so the start has to be pinned to reach 0 exactly.
    case Ease::InExpo: return t == 0 ? 0 : std::pow(2, 10 * t - 10);
    case Ease::OutExpo: return t == 1 ? 1 : 1 - std::pow(2, -10 * t);
    case Ease::InOutExpo:
      if (t == 0 || t == 1) return t;
      return t < 0.5 ? std::pow(2, 20 * t - 10) / 2 : (2 - std::pow(2, -20 * t + 10)) / 2;
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5 ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - std::pow(-2 * t + 2, 2)) + 1) / 2;
    case Ease::InElastic:
      if (t == 0 || t == 1) return t;
      return -std::pow(2, 10 * t - 10) * std::sin((t * 10 - 10.75) * (2 * kPi / 3));
    case Ease::OutElastic:
      // At t = 1 the decaying wave is still slightly off zero, hence the fixed end points.
      if (t == 0 || t == 1) return t;
      return std::pow(2, -10 * t) * std::sin((t * 10 - 0.75) * (2 * kPi / 3)) + 1;
    case Ease::InOutElastic: {
      if (t == 0 || t == 1) return t;
      // Both halves share this wave. It is -1 at t = 0.5, where each side gives 0.5, so they join
      // without a jump.
      double s = std::sin((20 * t - 11.125) * (2 * kPi / 4.5));
      return t < 0.5 ? -(std::pow(2, 20 * t - 10) * s) / 2 : std::pow(2, -20 * t + 10) * s / 2 + 1;
    }
    // The subtracted square outweighs the cube early on, which pulls the curve below 0: t = 0.5
    // gives about -0.088.
    case Ease::InBack: return (kBack + 1) * t * t * t - kBack * t * t;
    case Ease::OutBack: return 1 + (kBack + 1) * std::pow(t - 1, 3) + kBack * std::pow(t - 1, 2);
    case Ease::InOutBack:
      return t < 0.5 ? (std::pow(2 * t, 2) * ((kBackInOut + 1) * 2 * t - kBackInOut)) / 2
                     : (std::pow(2 * t - 2, 2) * ((kBackInOut + 1) * (t * 2 - 2) + kBackInOut) + 2) / 2;
    // The Out curve turned round in both time and value.
    case Ease::InBounce: return 1 - BounceOut(1 - t);
    case Ease::OutBounce: return BounceOut(t);
    case Ease::InOutBounce: return t < 0.5 ? (1 - BounceOut(1 - 2 * t)) / 2 : (1 + BounceOut(2 * t - 1)) / 2;
  }
  // Reached only by a value that is none of the enumerators; it is treated as linear.
  return t;
}

}  // namespace

float Evaluate(Ease ease, float t) {
  double clamped = std::clamp(static_cast<double>(t), 0.0, 1.0);
  // Returns exactly 1, so an animation's last step does not depend on rounding in the formulas.
  if (clamped == 1.0) return 1.0f;
  return static_cast<float>(Curve(ease, clamped));
}

}  // namespace Platform::UI
