// Routines: coroutines driven by the frame loop on the main thread. A routine runs at once up
// to its first wait, then resumes in the frame where the wait is over. Routines started by a
// component stop when its object is deactivated or destroyed; stopping destroys the coroutine
// frame, so RAII guards in its body run as its on-stop steps.
//
//   Platform::Routine Blink(Text* text) {
//     while (true) {
//       text->visible = !text->visible;
//       co_await Platform::Wait::Seconds{0.5};
//     }
//   }
//   component->StartRoutine(Blink(text));
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "platform/async/task.h"

namespace Platform {

namespace detail {
struct RoutineEntry;
}

using RoutineId = uint64_t;

// What a routine can wait for.
namespace Wait {
struct NextFrame {};
struct Frames {
  int count = 1;
};
// Scaled game time.
struct Seconds {
  double seconds = 0;
};
// Unscaled frame time.
struct UnscaledSeconds {
  double seconds = 0;
};
// Real time since start-up, read live.
struct RealSeconds {
  double seconds = 0;
};
// Resumes after the frame's late steps, at the end of the frame.
struct EndOfFrame {};
struct Until {
  std::function<bool()> predicate;
};
struct While {
  std::function<bool()> predicate;
};
}  // namespace Wait

class [[nodiscard]] Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  // A routine never handed to the engine is destroyed unstarted.
  ~Routine();

  Handle Release() { return std::exchange(handle_, nullptr); }

 private:
  explicit Routine(Handle handle) : handle_(handle) {}
  Handle handle_;
};

// Waits inside a routine: each sets the resume condition and suspends.
struct RoutineWait {
  std::function<bool()> ready;
  bool end_of_frame = false;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> handle) const;
  void await_resume() const noexcept {}
};

template <typename T>
struct RoutineTaskWait {
  Task<T> task;
  bool await_ready() const { return task.IsCompleted(); }
  void await_suspend(std::coroutine_handle<Routine::promise_type> handle) const;
  T await_resume() const { return task.Result(); }
};

// Awaiting a routine runs it as a child at once; the parent goes on when the child ends and
// receives what escaped the child.
struct RoutineChildWait {
  Routine::Handle child;
  Routine::Handle parent;
  bool await_ready() const noexcept { return !child; }
  std::coroutine_handle<> await_suspend(Routine::Handle waiting);
  void await_resume() const;
};

struct Routine::promise_type {
  std::function<bool()> ready;  // resume condition; null: resume at the next chance
  bool end_of_frame = false;
  std::exception_ptr error;        // escaped this routine
  std::exception_ptr child_error;  // escaped the child it awaited
  detail::RoutineEntry* entry = nullptr;

  Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
  std::suspend_always initial_suspend() noexcept { return {}; }
  std::suspend_always final_suspend() noexcept { return {}; }
  void return_void() noexcept {}
  void unhandled_exception() noexcept { error = std::current_exception(); }

  RoutineWait await_transform(Wait::NextFrame);
  RoutineWait await_transform(Wait::Frames wait);
  RoutineWait await_transform(Wait::Seconds wait);
  RoutineWait await_transform(Wait::UnscaledSeconds wait);
  RoutineWait await_transform(Wait::RealSeconds wait);
  RoutineWait await_transform(Wait::EndOfFrame);
  RoutineWait await_transform(Wait::Until wait);
  RoutineWait await_transform(Wait::While wait);
  RoutineChildWait await_transform(Routine child);
  template <typename T>
  RoutineTaskWait<T> await_transform(Task<T> task) {
    return {std::move(task)};
  }
};

template <typename T>
void RoutineTaskWait<T>::await_suspend(std::coroutine_handle<Routine::promise_type> handle) const {
  Task<T> t = task;
  handle.promise().ready = [t] { return t.IsCompleted(); };
  handle.promise().end_of_frame = false;
}

}  // namespace Platform
