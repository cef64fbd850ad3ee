/*
 * Drives one process-wide engine: a frame loop that advances time, delivers messages and walks
 * component hooks, plus scene loading, destruction and the clock readings taken from the same
 * frame. The static Engine and Time calls check the calling thread where needed and then work on a
 * single shared EngineState. Boot or Reset comes before frames; RunFrame then fixes the times
 * first, so the hooks, routines and delayed calls after it see the same values. Destruction has
 * two stages: Destroy marks and queues, and FinishDestroys runs the teardown hooks and shrinks the
 * lists once the frame's walks are over.
 */
#include "platform/engine/engine.h"

#include <algorithm>
#include <thread>

#include "platform/async/main_thread.h"
#include "platform/base/clock.h"
#include "platform/base/errors.h"
#include "platform/base/log.h"
#include "platform/base/process_state.h"
#include "platform/engine/engine_state.h"
#include "platform/engine/stored_settings.h"
#include "platform/engine/time.h"

namespace Platform {
namespace detail {

// Must be called from inside a catch block, as Guarded does, because it picks up the exception
// currently being handled.
void LogStepFailure(const char* what) { Log::Exception(std::current_exception(), what); }

namespace {
// Scene objects go first, while the application's folders are still set.
const bool registered =
    ProcessState::Register("platform.engine", [] { Engine::Reset(); }, ProcessState::kEngine + 3);
}  // namespace

EngineState& EngineState::Get() {
  // Allocated once and not deleted, so code that runs during process exit can still reach the
  // state. Initialising a function-local static is thread-safe, which matters because SendMessage
  // may be the first caller.
  static EngineState* state = [] {
    auto* s = new EngineState;
    s->ResetTime();
    return s;
  }();
  return *state;
}

void EngineState::ResetTime() {
  start_ns = GetClock().MonotonicNanos();
  // Both marks start equal, so the first frame's delta is the time elapsed since this call.
  last_frame_ns = start_ns;
  scaled_time = delta_time = unscaled_time = unscaled_delta = fixed_time = 0;
  time_scale = 1;
  fixed_delta = 0.02;
  frame_count = 0;
}

void EngineState::AddRoot(std::shared_ptr<SceneObject> object) { roots.push_back(std::move(object)); }

// Drops just the list's reference. Teardown can change this list, which is why Reset and LoadScene
// walk a copy of it.
void EngineState::RemoveRoot(SceneObject* object) {
  roots.erase(std::remove_if(roots.begin(), roots.end(),
                             [&](const auto& r) { return r.get() == object; }),
              roots.end());
}

// ---- messages ----

void EngineState::DeliverMessages() {
  // Swapping the queue out keeps the lock short and lets a receiver call SendMessage without
  // deadlocking. What it sends lands in the emptied queue and waits for the next frame.
  std::vector<PendingMessage> batch;
  {
    std::lock_guard lock(messages_mu);
    batch.swap(messages);
  }
  for (const auto& message : batch) {
    // The target is looked up per message at delivery time, so an earlier message in the batch can
    // create or remove the receiver of a later one.
    SceneObject* target = Engine::Find(message.target);
    if (!target) {
      Log::Warning("SendMessage: no active object \"" + message.target + "\" to receive \"" +
                   message.method + "\"");
      continue;
    }
    bool delivered = false;
    for (const auto& component : target->Components())
      if (component->DeliverMessage(message.method, message.argument)) delivered = true;
    if (!delivered)
      Log::Warning("SendMessage: \"" + message.method + "\" has no receiver on \"" +
                   message.target + "\"");
  }
}

// ---- destruction ----

void EngineState::TearDown(Component* component) {
  // Does the full teardown of one component: work is stopped first, then OnDisable runs if it was
  // live, then OnDestroy if it was created. A second call after completion returns here, so an
  // entry still queued in doomed_components does no harm.
  if (component->destroyed_) return;
  component->destroy_requested_ = true;
  StopOwnedBy(component);
  CancelInvokesOf(component);
  if (component->live_) {
    // Cleared before the hook, so the component already counts as not live while OnDisable runs.
    component->live_ = false;
    component->RunHook(&Component::OnDisable, "OnDisable");
  }
  if (component->created_) component->RunHook(&Component::OnDestroy, "OnDestroy");
  component->destroyed_ = true;
  // The entry in the global components list stays for now, since a frame walk may be holding a
  // plain pointer to it; FinishDestroys erases it later.
  components_to_sweep = true;
  if (SceneObject* object = component->object_) {
    auto& list = object->components_;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const auto& c) { return c.get() == component; }),
               list.end());
  }
  // Unlinked last, so both hooks above can still reach the owning object.
  component->object_ = nullptr;
  component->object_ref_.reset();
}

void EngineState::TearDown(SceneObject* object) {
  if (object->destroyed_) return;
  // Holds the object until this method returns, even if detaching it releases the last other
  // reference.
  auto keep = object->shared_from_this();
  object->destroy_requested_ = true;
  // Works on copies because each nested teardown erases from the original list. The object's own
  // components go first, then each child with its subtree, and the object itself is marked
  // destroyed last.
  auto components = object->components_;
  for (const auto& c : components) TearDown(c.get());
  auto children = object->children_;
  for (const auto& c : children) TearDown(c.get());
  object->destroyed_ = true;
  object->Detach();
}

void EngineState::FinishDestroys() {
  // Takes the queue away before running hooks, so an object that a hook passes to Destroy joins
  // the fresh queue and is torn down at the end of the next frame.
  auto objects = std::move(doomed_objects);
  doomed_objects.clear();
  for (auto& weak : objects)
    if (auto object = weak.lock()) TearDown(object.get());
  // Taken after the object loop, so components queued by hooks of those objects still go in this
  // same pass.
  auto components_to_go = std::move(doomed_components);
  doomed_components.clear();
  for (auto& weak : components_to_go)
    if (auto component = weak.lock()) TearDown(component.get());
  if (components_to_sweep) {
    components_to_sweep = false;
    components.erase(std::remove_if(components.begin(), components.end(),
                                    [](const auto& c) { return c->destroyed_; }),
                     components.end());
  }
  // Stopped and completed routines merely carry the finished flag until here, which keeps indexes
  // into the list valid for the loops earlier in the frame.
  routines.erase(std::remove_if(routines.begin(), routines.end(),
                                [](const auto& r) { return r->finished; }),
                 routines.end());
}

}  // namespace detail

using detail::EngineState;
using detail::Guarded;

void Engine::AddStartupHook(StartupPhase phase, std::function<void()> hook) {
  MainThread::RequireUnlessUnset("Engine.AddStartupHook");
  EngineState::Get().hooks.emplace_back(phase, std::move(hook));
}

void Engine::Boot(const std::string& first_scene) {
  MainThread::RequireUnlessUnset("Engine.Boot");
  // Has to precede LoadScene, which insists on the main thread.
  MainThread::SetCurrent();
  auto& s = EngineState::Get();
  // A copy, so a hook may register further hooks without upsetting the loops; those are not run by
  // this Boot.
  auto hooks = s.hooks;
  for (auto& [phase, hook] : hooks)
    if (phase == StartupPhase::BeforeFirstScene) Guarded("start-up hook", hook);
  // An unknown scene is logged and the result ignored, so the after-scene hooks run either way.
  if (!first_scene.empty()) LoadScene(first_scene);
  for (auto& [phase, hook] : hooks)
    if (phase == StartupPhase::AfterFirstScene) Guarded("start-up hook", hook);
}

void Engine::RunFrame() {
  MainThread::Require("Engine.RunFrame");
  auto& s = EngineState::Get();
  if (s.in_frame) throw InvalidOperationException("Engine.RunFrame cannot run inside a frame.");
  // The destructor clears the flag even when something below throws; otherwise each later RunFrame
  // and Reset would be refused.
  struct InFrame {
    bool& flag;
    explicit InFrame(bool& f) : flag(f) { flag = true; }
    ~InFrame() { flag = false; }
  } in_frame(s.in_frame);
  int64_t now = GetClock().MonotonicNanos();
  s.unscaled_delta = static_cast<double>(now - s.last_frame_ns) / 1e9;
  s.last_frame_ns = now;
  s.unscaled_time = static_cast<double>(now - s.start_ns) / 1e9;
  // The scale is read once here, so a change made during the frame takes effect in the next one. A
  // 0.016 s frame at scale 0.5 advances scaled time by 0.008 s.
  s.delta_time = s.unscaled_delta * s.time_scale;
  s.scaled_time += s.delta_time;
  ++s.frame_count;

  s.DeliverMessages();

  if (s.starts_pending) {
    // Cleared before the walk, so a request raised while OnStart hooks run survives to the next
    // frame.
    s.starts_pending = false;
    // The count is taken up front: components added by a hook are not visited in this walk.
    // Indexing also survives the vector reallocating as they are appended.
    for (size_t i = 0, n = s.components.size(); i < n; ++i) {
      Component* c = s.components[i].get();
      if (c->live_ && !c->started_ && c->IsAlive()) {
        // Set before the hook, so the component counts as started while OnStart runs and is not
        // started twice.
        c->started_ = true;
        c->RunHook(&Component::OnStart, "OnStart");
      }
    }
  }

  // Catch up with scaled time; beyond a bounded number of steps per frame, skip ahead.
  constexpr int kMaxFixedSteps = 50;
  int steps = 0;
  // With a 0.02 s step and scaled time at 0.05, this runs steps at 0.02 and 0.04 and leaves 0.01
  // for a later frame. The small tolerance keeps rounding error from delaying a step that is due.
  while (s.fixed_time + s.fixed_delta <= s.scaled_time + 1e-9) {
    if (++steps > kMaxFixedSteps) {
      // The 51st step is not run; the backlog is dropped instead. At 0.02 s per step, a frame
      // simulates at most 1 s.
      s.fixed_time = s.scaled_time;
      break;
    }
    // Advanced before the hooks, so FixedTime read inside OnFixedUpdate is the time of the step
    // being run.
    s.fixed_time += s.fixed_delta;
    for (size_t i = 0, n = s.components.size(); i < n; ++i) {
      Component* c = s.components[i].get();
      if (c->live_ && c->started_ && c->IsAlive()) c->RunHook(&Component::OnFixedUpdate, "OnFixedUpdate");
    }
  }

  for (size_t i = 0, n = s.components.size(); i < n; ++i) {
    Component* c = s.components[i].get();
    if (c->live_ && c->started_ && c->IsAlive()) c->RunHook(&Component::OnUpdate, "OnUpdate");
  }

  // A routine resumed here that then waits for the end of the frame is picked up by the second
  // pass below, in this same frame.
  s.RunRoutines(false);
  s.RunInvokes();

  for (size_t i = 0, n = s.components.size(); i < n; ++i) {
    Component* c = s.components[i].get();
    if (c->live_ && c->started_ && c->IsAlive()) c->RunHook(&Component::OnLateUpdate, "OnLateUpdate");
  }

  s.RunRoutines(true);
  MainThread::RunPending();
  // Comes last because it erases from the components and routines lists that the loops above index
  // into.
  s.FinishDestroys();
}

void Engine::Run(double frames_per_second, const std::function<bool()>& keep_running) {
  MainThread::Require("Engine.Run");
  // Rates below 1 are raised to 1, which also avoids dividing by zero. 60 frames per second gives
  // 16,666,666 ns. A frame that takes longer leaves no rest, and the next begins at once.
  auto interval = std::chrono::nanoseconds(static_cast<int64_t>(1e9 / std::max(1.0, frames_per_second)));
  while (!QuitRequested() && (!keep_running || keep_running())) {
    int64_t start = GetClock().MonotonicNanos();
    RunFrame();
    int64_t spent = GetClock().MonotonicNanos() - start;
    auto rest = interval - std::chrono::nanoseconds(spent);
    if (rest.count() > 0) MainThread::WaitForWork(MainThread::Generation(), rest);
  }
}

void Engine::Reset() {
  MainThread::RequireUnlessUnset("Engine.Reset");
  auto& s = EngineState::Get();
  if (s.in_frame) throw InvalidOperationException("Engine.Reset cannot run inside a frame.");
  // Teardown comes first because its hooks may still queue messages, routines or calls; the
  // clearing below then drops those too.
  auto roots = s.roots;
  for (const auto& root : roots) s.TearDown(root.get());
  s.roots.clear();
  s.doomed_objects.clear();
  s.doomed_components.clear();
  s.components.clear();
  // The entries hold bare coroutine handles, so each must be stopped to destroy its frames before
  // the list is cleared. The id counters are not restarted, so an old RoutineId cannot match a new
  // routine.
  for (auto& entry : s.routines) s.StopEntry(*entry);
  s.routines.clear();
  s.invokes.clear();
  {
    std::lock_guard lock(s.messages_mu);
    s.messages.clear();
  }
  s.scenes.clear();
  s.active_scene.clear();
  s.scene_loaded.Clear();
  s.hooks.clear();
  s.quit_requested = false;
  MainThread::ClearPending();
  s.components_to_sweep = false;
  s.starts_pending = false;
  s.ResetTime();
}

void Engine::Destroy(SceneObject* object) {
  MainThread::Require("Engine.Destroy");
  // Null and repeated requests are ignored, so an object enters the queue once through this call.
  if (!object || object->destroy_requested_ || object->destroyed_) return;
  object->destroy_requested_ = true;
  auto& s = EngineState::Get();
  // Nothing more runs for the subtree: routines stop and delayed calls are dropped now; the
  // hooks run at the end of the frame.
  std::vector<SceneObject*> subtree{object};
  // Grows the list while walking it, hence the index: every descendant is appended after its
  // parent.
  for (size_t i = 0; i < subtree.size(); ++i)
    for (const auto& c : subtree[i]->children_) subtree.push_back(c.get());
  for (SceneObject* o : subtree) {
    o->destroy_requested_ = true;  // the subtree reads as gone at once
    for (const auto& c : o->components_) {
      s.StopOwnedBy(c.get());
      s.CancelInvokesOf(c.get());
    }
  }
  // Queueing the top object is enough, as TearDown descends into the children. The weak reference
  // lets an object freed earlier be skipped.
  s.doomed_objects.push_back(object->weak_from_this());
}

void Engine::Destroy(Component* component) {
  MainThread::Require("Engine.Destroy");
  if (!component || component->destroy_requested_ || component->destroyed_) return;
  component->destroy_requested_ = true;
  auto& s = EngineState::Get();
  s.StopOwnedBy(component);
  s.CancelInvokesOf(component);
  s.doomed_components.push_back(component->weak_from_this());
}

void Engine::DestroyImmediate(SceneObject* object) {
  MainThread::Require("Engine.DestroyImmediate");
  // Hooks run before this returns. An object already queued by Destroy is accepted too; its queued
  // entry later finds it gone or marked destroyed.
  if (object) EngineState::Get().TearDown(object);
}

void Engine::DestroyImmediate(Component* component) {
  MainThread::Require("Engine.DestroyImmediate");
  if (component) EngineState::Get().TearDown(component);
}

void Engine::MarkPersistent(SceneObject* object) {
  MainThread::Require("Engine.MarkPersistent");
  if (!object) return;
  SceneObject* root = object;
  while (root->Parent()) root = root->Parent();
  // LoadScene tests the flag on roots alone, so marking a child would have no effect there.
  root->persistent_ = true;
}

SceneObject* Engine::Find(std::string_view name_or_path) {
  MainThread::Require("Engine.Find");
  auto& s = EngineState::Get();
  if (name_or_path.find('/') != std::string_view::npos) {
    std::string_view path = name_or_path;
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    // "AgentHub/EmptyPayAgent_0" splits into root "AgentHub" and rest "EmptyPayAgent_0". Several
    // roots may share a name, so the search moves on when one of them has no active match.
    size_t slash = path.find('/');
    std::string_view root_name = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    for (const auto& root : s.roots) {
      if (!root->IsAlive() || root->Name() != root_name) continue;
      SceneObject* hit = root->Find(rest);
      if (hit && hit->ActiveInHierarchy()) return hit;
    }
    return nullptr;
  }
  const SceneObject* found = nullptr;
  auto roots = s.roots;
  for (const auto& root : roots) {
    root->Visit(false, [&](const SceneObject& o) {
      if (o.Name() == name_or_path) found = &o;
      // Answering false ends the visit at the first match.
      return found == nullptr;
    });
    if (found) break;
  }
  return const_cast<SceneObject*>(found);
}

std::vector<std::shared_ptr<SceneObject>> Engine::RootObjects() {
  MainThread::Require("Engine.RootObjects");
  std::vector<std::shared_ptr<SceneObject>> out;
  for (const auto& root : EngineState::Get().roots)
    if (root->IsAlive()) out.push_back(root);
  return out;
}

void Engine::SendMessage(std::string target, std::string method, std::string argument) {
  auto& s = EngineState::Get();
  {
    std::lock_guard lock(s.messages_mu);
    s.messages.push_back({std::move(target), std::move(method), std::move(argument)});
  }
  // Called after the lock is released, so a woken main thread does not have to wait for it.
  MainThread::Notify();
}

RoutineId Engine::StartRoutine(Routine routine) {
  MainThread::Require("Engine.StartRoutine");
  return EngineState::Get().Start({}, false, std::move(routine));
}

void Engine::StopRoutine(RoutineId id) {
  MainThread::Require("Engine.StopRoutine");
  EngineState::Get().Stop(id);
}

InvokeId Engine::InvokeAfter(std::function<void()> action, double seconds, bool unscaled) {
  MainThread::Require("Engine.InvokeAfter");
  return EngineState::Get().AddInvoke({}, false, std::move(action), seconds, unscaled);
}

void Engine::CancelInvoke(InvokeId id) {
  MainThread::Require("Engine.CancelInvoke");
  EngineState::Get().CancelInvoke(id);
}

void Engine::RegisterScene(std::string name, std::function<void()> build) {
  MainThread::RequireUnlessUnset("Engine.RegisterScene");
  // Registering a name again replaces its earlier build function.
  EngineState::Get().scenes[std::move(name)] = std::move(build);
}

bool Engine::LoadScene(const std::string& name) {
  MainThread::Require("Engine.LoadScene");
  auto& s = EngineState::Get();
  auto it = s.scenes.find(name);
  if (it == s.scenes.end()) {
    Log::Error("Scene '" + name + "' couldn't be loaded because it is not known to the engine.");
    return false;
  }
  // Reached only for a known scene, so a wrong name leaves the current one untouched. Teardown is
  // immediate here, not deferred to the end of the frame.
  auto roots = s.roots;
  for (const auto& root : roots)
    if (!root->persistent_) s.TearDown(root.get());
  s.active_scene = name;
  // A copy, so the build function may register its own scene name again while it is running. A
  // build that throws is logged, and the call still answers true.
  auto build = it->second;
  Guarded("scene build", build);
  Guarded("scene-loaded handler", [&] { s.scene_loaded.Raise(name); });
  return true;
}

std::string Engine::ActiveSceneName() {
  MainThread::Require("Engine.ActiveSceneName");
  return EngineState::Get().active_scene;
}

Event<const std::string&>& Engine::SceneLoaded() { return EngineState::Get().scene_loaded; }

void Engine::SetFocus(bool has_focus) {
  MainThread::Require("Engine.SetFocus");
  auto& s = EngineState::Get();
  for (size_t i = 0, n = s.components.size(); i < n; ++i) {
    auto c = s.components[i];
    // Tests created_ rather than live_, so created components that are currently disabled are told
    // as well.
    if (c->IsAlive() && c->created_) Guarded("OnFocus", [&] { c->OnFocus(has_focus); });
  }
}

void Engine::Quit() {
  MainThread::Require("Engine.Quit");
  auto& s = EngineState::Get();
  if (s.quit_requested) return;
  // Set before the hooks, so an OnQuit that calls Quit again returns at once.
  s.quit_requested = true;
  for (size_t i = 0, n = s.components.size(); i < n; ++i) {
    auto c = s.components[i];
    if (c->IsAlive() && c->created_) Guarded("OnQuit", [&] { c->OnQuit(); });
  }
  // Saved last, so settings changed by OnQuit hooks are included; a hook that throws does not
  // prevent the save.
  Guarded("saving stored settings", [] { StoredSettings::Save(); });
}

bool Engine::QuitRequested() {
  MainThread::Require("Engine.QuitRequested");
  return EngineState::Get().quit_requested;
}

// ---- Time ----

double Time::ScaledTime() {
  MainThread::Require("Time.ScaledTime");
  return EngineState::Get().scaled_time;
}

double Time::DeltaTime() {
  MainThread::Require("Time.DeltaTime");
  return EngineState::Get().delta_time;
}

double Time::UnscaledTime() {
  MainThread::Require("Time.UnscaledTime");
  return EngineState::Get().unscaled_time;
}

double Time::UnscaledDeltaTime() {
  MainThread::Require("Time.UnscaledDeltaTime");
  return EngineState::Get().unscaled_delta;
}

int64_t Time::UnscaledTimeMillis() {
  MainThread::Require("Time.UnscaledTimeMillis");
  auto& s = EngineState::Get();
  // Whole milliseconds, rounded down: 1,234,567,890 ns gives 1234. The value holds still for the
  // whole frame.
  return (s.last_frame_ns - s.start_ns) / 1000000;
}

double Time::RealtimeSinceStartup() {
  MainThread::Require("Time.RealtimeSinceStartup");
  // Reads the clock on each call, so unlike UnscaledTime it moves on within a frame.
  return static_cast<double>(GetClock().MonotonicNanos() - EngineState::Get().start_ns) / 1e9;
}

double Time::TimeScale() {
  MainThread::Require("Time.TimeScale");
  return EngineState::Get().time_scale;
}

void Time::SetTimeScale(double scale) {
  MainThread::Require("Time.SetTimeScale");
  // Negative scales become 0, at which scaled time, fixed steps and scaled delayed calls stand
  // still.
  EngineState::Get().time_scale = std::max(0.0, scale);
}

double Time::FixedDeltaTime() {
  MainThread::Require("Time.FixedDeltaTime");
  return EngineState::Get().fixed_delta;
}

void Time::SetFixedDeltaTime(double seconds) {
  MainThread::Require("Time.SetFixedDeltaTime");
  // Zero or negative steps are ignored, since the catch-up loop in RunFrame could not advance with
  // them.
  if (seconds > 0) EngineState::Get().fixed_delta = seconds;
}

double Time::FixedTime() {
  MainThread::Require("Time.FixedTime");
  return EngineState::Get().fixed_time;
}

int64_t Time::FrameCount() {
  MainThread::Require("Time.FrameCount");
  return EngineState::Get().frame_count;
}

}  // namespace Platform
