// Internal to the engine library: the process-wide scene and frame-loop state.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/base/event.h"
#include "platform/engine/engine.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene_object.h"

namespace Platform::detail {

struct RoutineEntry {
  RoutineId id = 0;
  std::weak_ptr<Component> owner;
  bool owned = false;
  std::vector<Routine::Handle> stack;  // awaited children on top
  bool running = false;
  bool stop_requested = false;
  bool finished = false;
};

struct InvokeEntry {
  InvokeId id = 0;
  std::weak_ptr<Component> owner;
  bool owned = false;
  double due = 0;
  bool unscaled = false;
  std::function<void()> action;
};

struct PendingMessage {
  std::string target;
  std::string method;
  std::string argument;
};

struct EngineState {
  static EngineState& Get();

  // Scene.
  std::vector<std::shared_ptr<SceneObject>> roots;
  // Creation order. Only FinishDestroys (in a frame that tore a component down) and Reset
  // shrink it, so the frame loop walks it by index and plain pointer.
  std::vector<std::shared_ptr<Component>> components;
  bool components_to_sweep = false;
  bool starts_pending = false;  // a component became live and has not started
  bool in_frame = false;
  std::vector<std::weak_ptr<SceneObject>> doomed_objects;
  std::vector<std::weak_ptr<Component>> doomed_components;

  // Time.
  int64_t start_ns = 0;
  int64_t last_frame_ns = 0;
  double scaled_time = 0;
  double delta_time = 0;
  double unscaled_time = 0;
  double unscaled_delta = 0;
  double time_scale = 1;
  double fixed_delta = 0.02;
  double fixed_time = 0;
  int64_t frame_count = 0;

  // Routines and delayed calls.
  std::vector<std::shared_ptr<RoutineEntry>> routines;
  RoutineId next_routine = 0;
  std::vector<InvokeEntry> invokes;
  InvokeId next_invoke = 0;

  // Messages from any thread.
  std::mutex messages_mu;
  std::vector<PendingMessage> messages;

  // Scenes and start-up.
  std::map<std::string, std::function<void()>> scenes;
  std::string active_scene;
  Event<const std::string&> scene_loaded;
  std::vector<std::pair<StartupPhase, std::function<void()>>> hooks;
  bool quit_requested = false;

  void ResetTime();

  void AddRoot(std::shared_ptr<SceneObject> object);
  void RemoveRoot(SceneObject* object);
  void Register(std::shared_ptr<Component> component) { components.push_back(std::move(component)); }

  RoutineId Start(std::weak_ptr<Component> owner, bool owned, Routine routine);
  void Stop(RoutineId id);
  void StopOwnedBy(const Component* owner);
  void StopEntry(RoutineEntry& entry);
  // Resumes the top of the entry's stack and settles finished children.
  void Resume(RoutineEntry& entry);
  void RunRoutines(bool end_of_frame);

  InvokeId AddInvoke(std::weak_ptr<Component> owner, bool owned, std::function<void()> action,
                     double seconds, bool unscaled);
  void CancelInvoke(InvokeId id);
  void CancelInvokesOf(const Component* owner);
  void RunInvokes();

  void DeliverMessages();
  void TearDown(SceneObject* object);
  void TearDown(Component* component);
  void FinishDestroys();
};

// Logs the exception being handled as a failed step.
void LogStepFailure(const char* what);
// Runs a step and logs what it throws.
template <typename Step>
void Guarded(const char* what, Step&& step) {
  try {
    step();
  } catch (...) {
    LogStepFailure(what);
  }
}

}  // namespace Platform::detail
