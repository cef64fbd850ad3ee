// The main thread's action queue: work that must run on the thread that runs the frame loop.
// Any thread posts; the frame loop drains it once per frame. Actions posted while a drain runs
// wait for the next drain, so a continuation never runs inside the frame that scheduled it.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>

namespace Platform {

class MainThread {
 public:
  // Makes the calling thread the main thread.
  static void SetCurrent();
  // No thread is the main thread any more (end of a test's engine).
  static void ClearCurrent();
  static bool IsCurrent();
  // The main thread's id; a default id until SetCurrent ran.
  static std::thread::id Id();

  // Queues an action for the main thread; safe from any thread.
  static void Post(std::function<void()> action);
  // Main thread: runs the actions queued before this call, in order. An action that throws is
  // logged and the rest still run. Returns how many ran.
  static size_t RunPending();
  static bool HasPending();
  // Drops every queued action (engine reset between tests).
  static void ClearPending();

  // Wake-up for a pump that waits for work from other threads. Post and engine messages
  // notify; a queue that must not take a second lock (the agent hub's dispatcher) does not, and
  // a waiting pump then sees its work at the end of its bounded wait.
  static void Notify();
  // A counter that Notify increases.
  static uint64_t Generation();
  // Waits until Generation() differs from since, or the timeout passes. True when it differs.
  static bool WaitForWork(uint64_t since, std::chrono::nanoseconds timeout);
};

}  // namespace Platform
