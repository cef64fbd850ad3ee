/*
 * Builds keyframe curves and evaluates them. The constructor sorts the keys once, and Evaluate
 * relies on that order for its end checks and its binary search.
 */
#include "platform/ui/animation_curve.h"

#include <algorithm>

namespace Platform::UI {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  // Stable, so keys with the same time keep the order they were given in.
  std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  float span = timeEnd - timeStart;
  // Equal times would divide by zero, so the slope is then 0.
  float slope = span != 0 ? (valueEnd - valueStart) / span : 0;
  return AnimationCurve({{timeStart, valueStart, 0, slope}, {timeEnd, valueEnd, slope, 0}});
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0;
  if (time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  // Finds the first key strictly later than time. The two end checks above guarantee that it
  // exists and has a key before it.
  auto next = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& a = *(next - 1);
  const Keyframe& b = *next;
  float span = b.time - a.time;
  if (span <= 0) return b.value;
  float u = (time - a.time) / span;
  float u2 = u * u, u3 = u2 * u;
  float h00 = 2 * u3 - 3 * u2 + 1, h10 = u3 - 2 * u2 + u, h01 = -2 * u3 + 3 * u2, h11 = u3 - u2;
  // Tangents are slopes per unit of time, hence the factor span. For keys {0, 0, 0, 0} and {1, 1,
  // 2, 2} at 0.5, h01 is 0.5 and h11 is -0.125, giving 0.5 - 0.25 = 0.25.
  return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

}  // namespace Platform::UI
