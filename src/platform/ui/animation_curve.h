// A keyframe curve for animation: keys of time, value and the slopes in and out, evaluated
// between keys as a cubic Hermite segment and held at the first or last key's value outside
// them. A curve without keys is 0 everywhere.
//
//   AnimationCurve ease_in({{0, 0, 0, 0}, {1, 1, 2, 2}});
//   ease_in.Evaluate(0.5f);
#pragma once

#include <vector>

namespace Platform::UI {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  // Keys are sorted by time.
  explicit AnimationCurve(std::vector<Keyframe> keys);
  // A straight line from (timeStart, valueStart) to (timeEnd, valueEnd).
  static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);

  const std::vector<Keyframe>& Keys() const { return keys_; }
  float Evaluate(float time) const;

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace Platform::UI
