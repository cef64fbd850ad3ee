/*
 * Moves values over time: Run puts a shared state in the running list and starts one Drive routine
 * for it, which steps it each frame and passes eased progress to its apply function. Tween handles
 * point to the same state, so settings chained after creation reach the routine before its first
 * step. Finishing, killing and losing the owner all go through End, which takes the state off the
 * list and settles its task. The ready-made tweens capture raw pointers to their targets and
 * depend on the owner check to stop before a target is gone.
 */
#include "platform/ui/tween.h"

#include <algorithm>
#include <cmath>

#include "platform/base/log.h"
#include "platform/base/process_state.h"
#include "platform/engine/engine.h"
#include "platform/engine/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/transform.h"

namespace Platform::UI {
namespace detail {

struct TweenState {
  std::string id;
  Ease ease = Ease::OutQuad;
  double duration = 0;
  double delay = 0;
  double elapsed = 0;
  bool unscaled = false;
  bool snap = false;
  bool started = false;
  bool ended = false;
  bool completed = false;
  // Tells a tween made without an owner from one whose owner has gone; the weak pointer locks to
  // null in both cases.
  bool has_owner = false;
  std::weak_ptr<Component> owner;
  std::function<void()> capture_start;
  std::function<void(float, bool)> apply;
  std::function<void()> on_complete;
  // Settled on completion and on a kill alike, so a waiter that needs to know which asks
  // IsComplete.
  TaskCompletionSource<void> done;
};

}  // namespace detail

namespace {

using State = detail::TweenState;

std::vector<std::shared_ptr<State>>& Running() {
  static std::vector<std::shared_ptr<State>> running;
  return running;
}

const bool registered = ProcessState::Register("ui.tweens", [] { Running().clear(); }, ProcessState::kPlatform);

bool OwnerGone(const State& s) {
  if (!s.has_owner) return false;
  auto owner = s.owner.lock();
  // A component can be destroyed in the engine while some shared_ptr still holds it, so a
  // successful lock is not enough.
  return !owner || !owner->IsAlive();
}

void End(const std::shared_ptr<State>& s, bool completed) {
  if (s->ended) return;
  // Set before the action runs, so an action that kills its own tween returns at once instead of
  // ending it twice.
  s->ended = true;
  s->completed = completed;
  // The caller must pass its own pointer, not a reference to an element of the list, which this
  // erase would shift. Being off the list already, the tween is not counted by Playing inside its
  // own action.
  std::erase(Running(), s);
  if (completed && s->on_complete) {
    try {
      s->on_complete();
    } catch (...) {
      Log::Exception(std::current_exception(), "tween on-complete action");
    }
  }
  // Comes after the action, so a waiter resumes with its effects in place, and is reached even
  // when the action throws.
  s->done.TrySetResult();
}

void Finish(const std::shared_ptr<State>& s) {
  // A tween completed by Kill(true) before its first step has not read its start yet;
  // capture_start must still run before apply.
  if (!s->started) {
    s->started = true;
    s->capture_start();
  }
  s->apply(Evaluate(s->ease, 1), s->snap);
  End(s, true);
}

// One step per frame until the tween ends.
Routine Drive(std::shared_ptr<State> s) {
  while (!s->ended) {
    // Waiting first leaves the caller time to chain SetEase, SetDelay and the rest.
    co_await Wait::NextFrame{};
    // The tween may have been killed while the routine was suspended.
    if (s->ended) break;
    if (OwnerGone(*s)) {
      End(s, false);
      break;
    }
    double dt = s->unscaled ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    if (s->delay > 0) {
      s->delay -= dt;
      if (s->delay > 0) continue;
      // Time left over from the delay counts as movement: a delay of 0.25 in steps of 0.1 goes
      // 0.15, 0.05, -0.05, so the third frame moves by 0.05. A delay used up exactly starts the
      // tween with no progress.
      dt = -s->delay;
      s->delay = 0;
    }
    try {
      if (!s->started) {
        s->started = true;
        s->capture_start();
      }
      s->elapsed += dt;
      // The zero test also guards the division below; such a tween finishes in its first step
      // after the delay.
      if (s->duration <= 0 || s->elapsed >= s->duration) {
        Finish(s);
        break;
      }
      float t = static_cast<float>(s->elapsed / s->duration);
      s->apply(Evaluate(s->ease, t), s->snap);
    } catch (...) {
      Log::Exception(std::current_exception(), "tween step");
      // A getter or setter that throws stops only this tween, uncompleted, and its waiters are
      // released.
      End(s, false);
    }
  }
}

}  // namespace

// ---- Tween ----

Tween& Tween::SetEase(Ease ease) {
  if (state_) state_->ease = ease;
  return *this;
}

Tween& Tween::SetId(std::string id) {
  if (state_) state_->id = std::move(id);
  return *this;
}

Tween& Tween::SetDelay(double seconds) {
  // Once started, the start value has been read, so a later delay is ignored. Negative delays
  // become 0.
  if (state_ && !state_->started) state_->delay = std::max(0.0, seconds);
  return *this;
}

Tween& Tween::SetUpdate(bool unscaled_time) {
  if (state_) state_->unscaled = unscaled_time;
  return *this;
}

Tween& Tween::SetSnapping(bool snap) {
  if (state_) state_->snap = snap;
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> action) {
  if (state_) state_->on_complete = std::move(action);
  return *this;
}

void Tween::Kill(bool complete) {
  if (!state_ || state_->ended) return;
  // With the owner gone, even a completing kill only ends the tween, because Finish would call the
  // setter through a dangling pointer.
  if (complete && !OwnerGone(*state_)) Finish(state_);
  else End(state_, false);
}

bool Tween::IsActive() const { return state_ && !state_->ended; }
bool Tween::IsComplete() const { return state_ && state_->completed; }

const std::string& Tween::Id() const {
  static const std::string kNone;
  return state_ ? state_->id : kNone;
}

Task<void> Tween::AsTask() const {
  // An empty handle has nothing to wait for.
  if (!state_) return CompletedTask();
  return state_->done.GetTask();
}

// ---- Tweens ----

namespace Tweens {

Tween Run(std::function<void()> capture_start, std::function<void(float, bool)> apply, double duration,
          std::weak_ptr<Component> owner) {
  (void)registered;
  auto s = std::make_shared<State>();
  s->duration = duration;
  s->capture_start = std::move(capture_start);
  s->apply = std::move(apply);
  // Must be read before the next line moves owner away.
  s->has_owner = !owner.expired();
  s->owner = std::move(owner);
  Running().push_back(s);
  Engine::StartRoutine(Drive(s));
  return Tween(s);
}

float Lerp(float from, float to, float t, bool snap) {
  // t is not clamped, so overshooting curves pass the target: 0 to 100 at 1.1 gives 110.
  float v = from + (to - from) * t;
  return snap ? std::round(v) : v;
}

Vector2 Lerp(Vector2 from, Vector2 to, float t, bool snap) {
  return {Lerp(from.x, to.x, t, snap), Lerp(from.y, to.y, t, snap)};
}

Vector3 Lerp(Vector3 from, Vector3 to, float t, bool snap) {
  return {Lerp(from.x, to.x, t, snap), Lerp(from.y, to.y, t, snap), Lerp(from.z, to.z, t, snap)};
}

Color Lerp(Color from, Color to, float t, bool) {
  // The snap flag is ignored, since rounding channels between 0 and 1 would leave only 0 or 1.
  return {Lerp(from.r, to.r, t, false), Lerp(from.g, to.g, t, false), Lerp(from.b, to.b, t, false),
          Lerp(from.a, to.a, t, false)};
}

namespace {
template <typename C>
std::weak_ptr<Component> Owner(C& component) {
  return component.weak_from_this();
}
}  // namespace

Tween Fade(CanvasGroup& group, float alpha, double duration) {
  auto* g = &group;
  return To<float>([g] { return g->Alpha(); }, [g](float a) { g->SetAlpha(a); }, alpha, duration, Owner(group));
}

Tween Fade(Graphic& graphic, float alpha, double duration) {
  auto* g = &graphic;
  return To<float>([g] { return g->GetColor().a; },
                   [g](float a) {
                     // The colour is read again at each step, so changes made to red, green and
                     // blue meanwhile are kept.
                     Color c = g->GetColor();
                     c.a = a;
                     g->SetColor(c);
                   },
                   alpha, duration, Owner(graphic));
}

Tween LocalMove(Transform& transform, Vector3 to, double duration) {
  auto* t = &transform;
  return To<Vector3>([t] { return t->LocalPosition(); }, [t](Vector3 p) { t->SetLocalPosition(p); }, to, duration,
                     Owner(transform));
}

namespace {
// One coordinate of the local position; the other two stay where they are at each step.
Tween LocalMoveAxis(Transform& transform, float Vector3::*axis, float to, double duration) {
  auto* t = &transform;
  return To<float>([t, axis] { return t->LocalPosition().*axis; },
                   [t, axis](float v) {
                     // Reading the whole position afresh lets an x and a y tween run on one
                     // transform together.
                     Vector3 p = t->LocalPosition();
                     p.*axis = v;
                     t->SetLocalPosition(p);
                   },
                   to, duration, Owner(transform));
}
}  // namespace

Tween LocalMoveX(Transform& transform, float x, double duration) { return LocalMoveAxis(transform, &Vector3::x, x, duration); }

Tween LocalMoveY(Transform& transform, float y, double duration) { return LocalMoveAxis(transform, &Vector3::y, y, duration); }

Tween AnchorPos(RectTransform& rect, Vector2 to, double duration) {
  auto* r = &rect;
  return To<Vector2>([r] { return r->AnchoredPosition(); }, [r](Vector2 p) { r->SetAnchoredPosition(p); }, to,
                     duration, Owner(rect));
}

Tween Scale(Transform& transform, Vector3 to, double duration) {
  auto* t = &transform;
  return To<Vector3>([t] { return t->LocalScale(); }, [t](Vector3 s) { t->SetLocalScale(s); }, to, duration,
                     Owner(transform));
}

Tween Scale(Transform& transform, float to, double duration) { return Scale(transform, Vector3{to, to, to}, duration); }

int Kill(std::string_view id, bool complete) {
  // A copy, because each kill erases from the list and an on-complete action may add to it; tweens
  // started by those actions are left running.
  auto running = Running();
  int n = 0;
  for (auto& s : running)
    if (s->id == id && !s->ended) {
      Tween(s).Kill(complete);
      ++n;
    }
  return n;
}

int KillAll(bool complete) {
  auto running = Running();
  for (auto& s : running) Tween(s).Kill(complete);
  // Counts the tweens listed at the start, including those another tween's action ended on the
  // way.
  return static_cast<int>(running.size());
}

int Playing() { return static_cast<int>(Running().size()); }

int Playing(std::string_view id) {
  return static_cast<int>(std::count_if(Running().begin(), Running().end(), [&](const auto& s) { return s->id == id; }));
}

}  // namespace Tweens
}  // namespace Platform::UI
