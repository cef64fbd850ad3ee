// co_await ResumeInline(task): waits for task and goes on on the thread that completed it,
// also when the awaiting coroutine runs on the main thread. For library code whose
// continuations must not queue behind the frame loop (the REST clients); a caller that needs
// the main thread moves there itself.
#pragma once

#include <coroutine>
#include <type_traits>
#include <utility>

#include "platform/async/task.h"

namespace Platform {

template <typename T>
class ResumeInline {
 public:
  explicit ResumeInline(Task<T> task) : task_(std::move(task)) {}

  bool await_ready() const { return task_.IsCompleted(); }
  void await_suspend(std::coroutine_handle<> handle) const {
    task_.OnCompleted([handle] { handle.resume(); });
  }
  // The value, or the task's fault or cancellation rethrown.
  T await_resume() const {
    if constexpr (std::is_void_v<T>) {
      task_.Result();
    } else {
      return task_.Result();
    }
  }

 private:
  Task<T> task_;
};

}  // namespace Platform
