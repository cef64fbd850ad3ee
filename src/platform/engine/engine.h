// The headless engine: the scene, the frame loop, engine messages, scenes and start-up hooks.
// One engine per process.
//
// Thread: everything but SendMessage and SceneLoaded belongs to the main thread, and refuses
// other threads with InvalidOperationException. Before a main thread is set, the set-up calls
// (AddStartupHook, RegisterScene, Boot, Reset) pass on any thread; Boot makes its thread the
// main thread. RunFrame and Reset refuse to run inside a frame.
//
// One frame (RunFrame), in this order:
//   1. frame times advance (Time)
//   2. engine messages queued from any thread are delivered
//   3. first-frame steps (OnStart) of components that became active
//   4. fixed steps (OnFixedUpdate), as many as the scaled time calls for (0.02 s apart)
//   5. frame steps (OnUpdate)
//   6. routines whose wait is over
//   7. delayed calls that are due
//   8. late steps (OnLateUpdate)
//   9. routines waiting for the end of the frame
//  10. main-thread continuations (MainThread::RunPending)
//  11. deferred destroys
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/event.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene_object.h"

namespace Platform {

enum class StartupPhase { BeforeFirstScene, AfterFirstScene };

class Engine {
 public:
  // Hooks run by Boot, in registration order within their phase.
  static void AddStartupHook(StartupPhase phase, std::function<void()> hook);
  // Makes the calling thread the main thread, runs the before-scene hooks, loads first_scene
  // (when given) and runs the after-scene hooks. A hook that throws is logged.
  static void Boot(const std::string& first_scene = {});

  static void RunFrame();
  // Runs frames paced in real time until keep_running answers false or Quit was called.
  static void Run(double frames_per_second, const std::function<bool()>& keep_running);
  // Destroys every object, drops queued work, hooks and scenes, and restarts time from the
  // current clock. For tests.
  static void Reset();

  // Deferred: the object (with its subtree) or component reads as gone at once and is torn
  // down at the end of the frame.
  static void Destroy(SceneObject* object);
  static void Destroy(Component* component);
  static void DestroyImmediate(SceneObject* object);
  static void DestroyImmediate(Component* component);
  // Keeps the object's root across scene loads.
  static void MarkPersistent(SceneObject* object);

  // An active object by name (searched depth-first from the roots) or by path from the root
  // ("AgentHub/EmptyPayAgent_0"); null when none.
  static SceneObject* Find(std::string_view name_or_path);
  static std::vector<std::shared_ptr<SceneObject>> RootObjects();
  template <typename T>
  static std::vector<std::shared_ptr<T>> FindObjectsOfType(bool include_inactive = false) {
    std::vector<std::shared_ptr<T>> out;
    for (const auto& root : RootObjects())
      for (auto& c : root->GetComponentsInChildren<T>(include_inactive)) out.push_back(std::move(c));
    return out;
  }
  template <typename T>
  static std::shared_ptr<T> FindObjectOfType(bool include_inactive = false) {
    for (const auto& root : RootObjects())
      if (auto c = root->GetComponentInChildren<T>(include_inactive)) return c;
    return nullptr;
  }

  // Queues a message for the object named (or at the path) target; delivered in the next
  // frame on the main thread to every component that registered method. Safe from any thread.
  // An unknown object or method is logged.
  static void SendMessage(std::string target, std::string method, std::string argument);

  // Routines and delayed calls that belong to no component.
  static RoutineId StartRoutine(Routine routine);
  static void StopRoutine(RoutineId id);
  static InvokeId InvokeAfter(std::function<void()> action, double seconds, bool unscaled = false);
  static void CancelInvoke(InvokeId id);

  // Scenes by name: loading destroys every root object that is not persistent, then builds the
  // scene. An unknown scene is logged and answers false.
  static void RegisterScene(std::string name, std::function<void()> build);
  static bool LoadScene(const std::string& name);
  static std::string ActiveSceneName();
  static Event<const std::string&>& SceneLoaded();

  // Tells every live component that the app gained or lost focus.
  static void SetFocus(bool has_focus);
  // Runs every component's quit step once and saves the stored settings.
  static void Quit();
  static bool QuitRequested();
};

}  // namespace Platform
