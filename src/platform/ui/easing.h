// The standard easing curves, on normalised time: Evaluate(ease, t) for t in 0..1 gives 0 at
// 0 and 1 at 1 (Back, Elastic overshoot in between).
#pragma once

namespace Platform::UI {

enum class Ease {
  Linear = 0,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InElastic, OutElastic, InOutElastic,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
};

// t is clamped to 0..1.
float Evaluate(Ease ease, float t);

}  // namespace Platform::UI
