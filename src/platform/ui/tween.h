// Tweens: a value moved from where it is to a target over time along an easing curve, run by
// the engine's frame loop on the main thread (scaled game time unless told otherwise).
//
//   Tweens::Fade(*group, 1, 0.3).SetEase(Ease::OutQuad).SetId("ShowPrompt");
//   Tweens::LocalMoveY(*transform, 120, 0.3).SetSnapping(true).OnComplete([] { ... });
//   Tweens::Kill("ShowPrompt");                  // stops without completing
//   co_await Tweens::Fade(*logo, 0, 0.3).AsTask();  // in a routine or coroutine
//
// A tween starts in the next frame: it reads its start value then, after its delay, and
// moves by the frame's delta time; the frame in which its time is up sets the end value and
// runs the on-complete action. A tween whose target component is destroyed ends silently.
// Kill(false) leaves the value where it is and runs nothing; Kill(true) sets the end value
// and runs on-complete. What on-complete throws is logged.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/async/task.h"
#include "platform/engine/scene_object.h"
#include "platform/ui/easing.h"
#include "platform/ui/geometry.h"

namespace Platform::UI {

class CanvasGroup;
class Graphic;
class Transform;
class RectTransform;

namespace detail {
struct TweenState;
}

class Tween {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<detail::TweenState> state) : state_(std::move(state)) {}

  Tween& SetEase(Ease ease);
  Tween& SetId(std::string id);
  Tween& SetDelay(double seconds);
  // True: moves on unscaled time, so it runs while the game's time is stopped.
  Tween& SetUpdate(bool unscaled_time);
  // Rounds every value it sets to whole units.
  Tween& SetSnapping(bool snap);
  Tween& OnComplete(std::function<void()> action);

  void Kill(bool complete = false);
  void Complete() { Kill(true); }
  // Still running (not completed or killed).
  bool IsActive() const;
  bool IsComplete() const;
  const std::string& Id() const;
  // Ends when the tween completes or is killed.
  Task<void> AsTask() const;

 private:
  std::shared_ptr<detail::TweenState> state_;
};

namespace Tweens {

// The general form: value reads the start, apply(t) sets the value at eased progress t
// (0..1, beyond for overshooting curves). owner, when given, ends the tween when destroyed.
Tween Run(std::function<void()> capture_start, std::function<void(float eased, bool snap)> apply, double duration,
          std::weak_ptr<Component> owner = {});

// From getter's value at the start to `to`.
template <typename V>
Tween To(std::function<V()> getter, std::function<void(V)> setter, V to, double duration,
         std::weak_ptr<Component> owner = {});

Tween Fade(CanvasGroup& group, float alpha, double duration);
Tween Fade(Graphic& graphic, float alpha, double duration);
Tween LocalMove(Transform& transform, Vector3 to, double duration);
Tween LocalMoveX(Transform& transform, float x, double duration);
Tween LocalMoveY(Transform& transform, float y, double duration);
Tween AnchorPos(RectTransform& rect, Vector2 to, double duration);
Tween Scale(Transform& transform, Vector3 to, double duration);
Tween Scale(Transform& transform, float to, double duration);

// Kills the running tweens with this id; answers how many.
int Kill(std::string_view id, bool complete = false);
int KillAll(bool complete = false);
// Running tweens, all or by id.
int Playing();
int Playing(std::string_view id);

float Lerp(float from, float to, float t, bool snap);
Vector2 Lerp(Vector2 from, Vector2 to, float t, bool snap);
Vector3 Lerp(Vector3 from, Vector3 to, float t, bool snap);
Color Lerp(Color from, Color to, float t, bool snap);

template <typename V>
Tween To(std::function<V()> getter, std::function<void(V)> setter, V to, double duration,
         std::weak_ptr<Component> owner) {
  auto from = std::make_shared<V>();
  return Run([getter, from] { *from = getter(); },
             [setter, from, to](float t, bool snap) { setter(Lerp(*from, to, t, snap)); }, duration, std::move(owner));
}

}  // namespace Tweens
}  // namespace Platform::UI
