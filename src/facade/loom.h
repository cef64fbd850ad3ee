// The facade's main-thread action queue: code on any thread hands an action to the engine's main
// thread, for the next frame or for a later game time, and runs background actions on the thread
// pool, at most maxThreads at once. One of the system's three main-thread queues; the agent
// hub's dispatcher and the reactive scheduler are the others, each drained on its own.
//
//   Loom::QueueOnMainThread([] { RaiseEvent(); });               // any thread: next frame
//   Loom::QueueOnMainThread([] { ShowHint(); }, 2.0f);           // main thread: 2 s of game time
//   Loom::RunAsync([] { CompressLogs(); });                      // any thread: on the pool
//
// What it guarantees:
// - Immediate actions run on the main thread in the frame after they were queued, in the order
//   their appends took the lock; one queued while the queue drains (also by an action) waits
//   for the next frame. Delayed actions run in the first frame whose game time has reached their
//   due time (never in the frame that queued them), so they wait while the time scale is 0.
// - The queue object is a scene component on a persistent object "Loom". It is made on the main
//   thread by the first use there; a first use on another thread asks the main thread to make
//   it, and the queued actions wait for it rather than being lost. The actions belong to the
//   process, not to the object: should the object go, the next use makes another and nothing
//   queued is dropped.
// - An action that throws is logged; the rest of the frame's actions still run. A background
//   action that throws is logged and frees its slot.
// - RunAsync never blocks its caller: an action beyond maxThreads waits, in order, for a running
//   one to finish.
//
// Threads: QueueOnMainThread without a delay and RunAsync from any thread. The delayed form
// reads the game time, which is the main thread's: elsewhere it is refused with
// InvalidOperationException.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/engine/scene_object.h"

class Loom : public Platform::Component {
 public:
  using Action = std::function<void()>;

  // An action waiting for its time: the game time in seconds at which it is due.
  struct DelayedQueueItem {
    double time = 0;
    Action action;
  };

  // Most background actions running at once.
  static std::atomic<int32_t> maxThreads;
  static constexpr int32_t kDefaultMaxThreads = 8;

  // The queue object in use, made if needed (main thread); null elsewhere while there is none.
  static Loom* Current();
  // Makes the queue object on the main thread when there is none; elsewhere asks the main
  // thread to.
  static void Initialize();

  static void QueueOnMainThread(Action action);
  // time: seconds of game time from now; 0 is the next frame.
  static void QueueOnMainThread(Action action, float time);
  // Runs action on the pool. Returns nothing: no thread object is handed out.
  static void RunAsync(Action action);

  // Background actions running now.
  static int32_t RunningCount();
  // True once every background action has ended; for an orderly shutdown, from a thread that
  // is not one of them.
  static bool WaitForBackground(std::chrono::milliseconds timeout);

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnUpdate() override;
  void OnDisable() override;

 private:
  // The frame step: immediate actions, then the delayed ones that are due.
  static void Drain();
  static void RunAction(const Action& action);
  static void StartAdmitted(Action action);
  static void Finished();
};
