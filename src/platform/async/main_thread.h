// The main thread's action queue: work that must run on the thread that runs the frame loop.
// Any thread posts; the frame loop drains it once per frame. Actions posted while a drain runs
// wait for the next drain, so a continuation never runs inside the frame that scheduled it.
//
// Thread rule: code that belongs to the main thread checks it at the door with Require, which
// refuses any other thread with InvalidOperationException (one thread-id comparison), as
// Task::Wait refuses to block the main thread.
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

  // InvalidOperationException ("<what> may only be used on the main thread.") unless the
  // calling thread is the main thread.
  static void Require(const char* what);
  // As Require, but any thread passes while no thread is the main thread yet (set-up before
  // the engine boots).
  static void RequireUnlessUnset(const char* what);

  // Queues an action for the main thread; safe from any thread. One short lock; a pump waiting
  // in WaitForWork is woken, nobody else is notified.
  static void Post(std::function<void()> action);
  // Main thread (checked): runs the actions queued before this call, in order. An action that
  // throws is logged and the rest still run. Returns how many ran.
  static size_t RunPending();
  static bool HasPending();
  // Drops every queued action (engine reset between tests).
  static void ClearPending();

  // Wake-up for a pump that waits for work from other threads. Post and engine messages
  // notify; a queue that must not take a second lock (the agent hub's dispatcher) does not, and
  // a waiting pump then sees its work at the end of its bounded wait.
  static void Notify();
  // A counter that Post and Notify increase.
  static uint64_t Generation();
  // Waits until Generation() differs from since, or the timeout passes. True when it differs.
  static bool WaitForWork(uint64_t since, std::chrono::nanoseconds timeout);
};

}  // namespace Platform
