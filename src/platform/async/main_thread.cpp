#include "platform/async/main_thread.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "platform/base/log.h"

namespace Platform {
namespace {

struct MainThreadState {
  std::atomic<std::thread::id> id{};
  std::mutex mu;
  std::vector<std::function<void()>> queue;
  std::mutex wake_mu;
  std::condition_variable wake_cv;
  std::atomic<uint64_t> generation{0};
};

MainThreadState& State() {
  static MainThreadState* state = new MainThreadState;
  return *state;
}

}  // namespace

void MainThread::SetCurrent() { State().id = std::this_thread::get_id(); }

void MainThread::ClearCurrent() { State().id = std::thread::id(); }

bool MainThread::IsCurrent() { return State().id.load() == std::this_thread::get_id(); }

std::thread::id MainThread::Id() { return State().id.load(); }

void MainThread::Post(std::function<void()> action) {
  if (!action) return;
  MainThreadState& s = State();
  {
    std::lock_guard lock(s.mu);
    s.queue.push_back(std::move(action));
  }
  Notify();
}

size_t MainThread::RunPending() {
  MainThreadState& s = State();
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(s.mu);
    batch.swap(s.queue);
  }
  for (auto& action : batch) {
    try {
      action();
    } catch (...) {
      Log::Exception(std::current_exception(), "main-thread action failed");
    }
  }
  return batch.size();
}

bool MainThread::HasPending() {
  MainThreadState& s = State();
  std::lock_guard lock(s.mu);
  return !s.queue.empty();
}

void MainThread::ClearPending() {
  MainThreadState& s = State();
  std::vector<std::function<void()>> dropped;
  {
    std::lock_guard lock(s.mu);
    dropped.swap(s.queue);
  }
}

void MainThread::Notify() {
  MainThreadState& s = State();
  {
    std::lock_guard lock(s.wake_mu);
    s.generation.fetch_add(1, std::memory_order_relaxed);
  }
  s.wake_cv.notify_all();
}

uint64_t MainThread::Generation() { return State().generation.load(std::memory_order_relaxed); }

bool MainThread::WaitForWork(uint64_t since, std::chrono::nanoseconds timeout) {
  MainThreadState& s = State();
  std::unique_lock lock(s.wake_mu);
  return s.wake_cv.wait_for(lock, timeout, [&] { return s.generation.load() != since; });
}

}  // namespace Platform
