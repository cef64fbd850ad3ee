// Test helpers for the stream tests: an observer that records what it gets (and whether two
// deliveries ever overlapped), and a way to move the manual clock and let every timer that fell
// due deliver on the main thread.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/async/main_thread.h"
#include "platform/async/timer_queue.h"
#include "platform/base/clock.h"
#include "platform/rx/observer.h"
#include "testing/test_engine.h"

namespace Platform::Rx::Testing {

template <typename T>
class Recorder {
 public:
  Observer<T> Observe() const {
    auto s = state_;
    return Observer<T>(
        [s](const T& v) {
          Enter(*s);
          std::lock_guard lock(s->mu);
          s->values.push_back(v);
          s->threads.push_back(std::this_thread::get_id());
          s->inside--;
        },
        [s](std::exception_ptr e) {
          Enter(*s);
          std::lock_guard lock(s->mu);
          s->error = e;
          s->ends++;
          s->inside--;
          s->cv.notify_all();
        },
        [s] {
          Enter(*s);
          std::lock_guard lock(s->mu);
          s->completed = true;
          s->ends++;
          s->inside--;
          s->cv.notify_all();
        });
  }

  std::vector<T> Values() const {
    std::lock_guard lock(state_->mu);
    return state_->values;
  }
  std::vector<std::thread::id> Threads() const {
    std::lock_guard lock(state_->mu);
    return state_->threads;
  }
  bool Completed() const {
    std::lock_guard lock(state_->mu);
    return state_->completed;
  }
  std::exception_ptr Error() const {
    std::lock_guard lock(state_->mu);
    return state_->error;
  }
  bool Ended() const {
    std::lock_guard lock(state_->mu);
    return state_->ends > 0;
  }
  // How many terminal notifications arrived (the contract allows at most one).
  int Ends() const {
    std::lock_guard lock(state_->mu);
    return state_->ends;
  }
  bool Overlapped() const { return state_->overlapped.load(); }
  // The error's type is E (or derived from it).
  template <typename E>
  bool ErrorIs() const {
    auto e = Error();
    if (!e) return false;
    try {
      std::rethrow_exception(e);
    } catch (const E&) {
      return true;
    } catch (...) {
      return false;
    }
  }
  // For streams that end on other threads, off the main thread's frames.
  bool WaitEnded(std::chrono::milliseconds timeout = std::chrono::seconds(10)) const {
    std::unique_lock lock(state_->mu);
    return state_->cv.wait_for(lock, timeout, [&] { return state_->ends > 0; });
  }

 private:
  struct State {
    std::mutex mu;
    std::condition_variable cv;
    std::vector<T> values;
    std::vector<std::thread::id> threads;
    std::exception_ptr error;
    bool completed = false;
    int ends = 0;
    std::atomic<int> inside{0};
    std::atomic<bool> overlapped{false};
  };
  static void Enter(State& s) {
    if (s.inside++ > 0) s.overlapped = true;
    // Widen the window in which a second delivery would overlap.
    std::this_thread::yield();
  }
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

// A test engine whose frames do not move time, so only Step does and times are exact.
inline Platform::Testing::TestEngineOptions StillFrames() { return {.frame_seconds = 0}; }

// Moves the manual clock by seconds, waits until the timer thread has handed on everything that
// fell due, and runs frames until the main thread has worked off what was posted (and what that
// posted in turn).
inline void Step(Platform::Testing::TestEngine& engine, double seconds) {
  engine.Advance(seconds);
  // Timers fire in deadline order, so once this probe (due now) has run, every earlier one has.
  auto probed = std::make_shared<std::atomic<bool>>(false);
  TimerQueue::Shared().Schedule(std::chrono::nanoseconds(0), [probed] {
    MainThread::Post([probed] { *probed = true; });
  });
  engine.RunUntil([&] { return probed->load(); });
  for (int i = 0; i < 3 && MainThread::HasPending(); ++i) engine.RunFrames(1);
}

// The process clock's time in seconds.
inline double Now() { return static_cast<double>(GetClock().MonotonicNanos()) / 1e9; }

}  // namespace Platform::Rx::Testing
