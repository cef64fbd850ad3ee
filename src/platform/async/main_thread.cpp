/*
 * Keeps a process-wide queue of actions that any thread may fill and only the main thread runs.
 * Post appends under a spin lock and raises a generation counter; RunPending swaps the whole queue
 * out and runs it unlocked. A pump reads the generation, looks for work, then passes that number
 * to WaitForWork.
 */
#include "platform/async/main_thread.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "platform/async/spin_lock.h"
#include "platform/base/errors.h"
#include "platform/base/log.h"
#include "platform/base/process_state.h"

namespace Platform {
namespace {

struct MainThreadState {
  std::atomic<std::thread::id> id{};
  // One lock for the queue and the wake-up, only ever held for an append, a swap or a check;
  // producers notify only while a pump waits.
  SpinLock mu;
  std::condition_variable_any wake;
  std::vector<std::function<void()>> queue;
  std::vector<std::function<void()>> spare;  // main thread only: a drained list, for its capacity
  int waiters = 0;
  std::atomic<uint64_t> generation{0};
  std::atomic<bool> pending{false};
};

MainThreadState& State() {
  // Allocated once and never deleted, so it stays usable while static destructors run.
  static MainThreadState* state = new MainThreadState;
  return *state;
}

[[noreturn]] void Refuse(const char* what) {
  throw InvalidOperationException(std::string(what) + " may only be used on the main thread.");
}

const bool registered = ProcessState::Register(
    "platform.main_thread_queue", [] { MainThread::ClearPending(); }, ProcessState::kEngine);

}  // namespace

void MainThread::SetCurrent() { State().id = std::this_thread::get_id(); }

void MainThread::ClearCurrent() { State().id = std::thread::id(); }

bool MainThread::IsCurrent() {
  return State().id.load(std::memory_order_relaxed) == std::this_thread::get_id();
}

std::thread::id MainThread::Id() { return State().id.load(); }

void MainThread::Require(const char* what) {
  if (!IsCurrent()) Refuse(what);
}

void MainThread::RequireUnlessUnset(const char* what) {
  std::thread::id id = State().id.load(std::memory_order_relaxed);
  if (id != std::thread::id() && id != std::this_thread::get_id()) Refuse(what);
}

void MainThread::Post(std::function<void()> action) {
  if (!action) return;
  MainThreadState& s = State();
  bool wake;
  {
    std::lock_guard lock(s.mu);
    s.queue.push_back(std::move(action));
    // Raised under the lock that WaitForWork holds for its check, so a post can't slip in between
    // that check and the sleep.
    s.generation.fetch_add(1, std::memory_order_relaxed);
    if (!s.pending.load(std::memory_order_relaxed)) s.pending.store(true, std::memory_order_relaxed);
    wake = s.waiters > 0;
  }
  if (wake) s.wake.notify_all();
}

size_t MainThread::RunPending() {
  Require("MainThread.RunPending");
  MainThreadState& s = State();
  // An idle frame costs one atomic load and no lock. A post that is missed here stays queued for
  // the next drain.
  if (!s.pending.load(std::memory_order_relaxed)) return 0;
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(s.mu);
    batch.swap(s.queue);
    // The queue takes over the spare list's storage, and the drained batch becomes the new spare
    // below, so two buffers alternate and steady traffic needs few allocations.
    s.queue.swap(s.spare);
    s.pending.store(false, std::memory_order_relaxed);
  }
  for (auto& action : batch) {
    try {
      action();
    } catch (...) {
      Log::Exception(std::current_exception(), "main-thread action failed");
    }
  }
  const size_t ran = batch.size();
  // Destroys the actions and their captures but keeps the capacity.
  batch.clear();
  // Only the main thread touches the spare list.
  if (s.spare.capacity() < batch.capacity()) s.spare.swap(batch);
  return ran;
}

bool MainThread::HasPending() { return State().pending.load(std::memory_order_relaxed); }

void MainThread::ClearPending() {
  MainThreadState& s = State();
  // Declared outside the locked block, so the actions are destroyed after the lock is released; a
  // capture's destructor may itself post, which takes the lock.
  std::vector<std::function<void()>> dropped;
  {
    std::lock_guard lock(s.mu);
    dropped.swap(s.queue);
    s.pending.store(false, std::memory_order_relaxed);
  }
}

void MainThread::Notify() {
  MainThreadState& s = State();
  bool wake;
  {
    std::lock_guard lock(s.mu);
    // Nothing is queued here, so a woken pump may find that RunPending returns 0.
    s.generation.fetch_add(1, std::memory_order_relaxed);
    wake = s.waiters > 0;
  }
  if (wake) s.wake.notify_all();
}

uint64_t MainThread::Generation() { return State().generation.load(std::memory_order_relaxed); }

bool MainThread::WaitForWork(uint64_t since, std::chrono::nanoseconds timeout) {
  MainThreadState& s = State();
  std::unique_lock lock(s.mu);
  ++s.waiters;
  // The condition is tested before sleeping: if since is 4 and a post has already made the
  // generation 5, this returns true without waiting.
  bool changed = s.wake.wait_for(lock, timeout, [&] {
    return s.generation.load(std::memory_order_relaxed) != since;
  });
  --s.waiters;
  return changed;
}

}  // namespace Platform
