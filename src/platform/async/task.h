// Platform::Task<T>: the system's awaitable.
//
// - Eager: a coroutine returning Task<T> runs at once, up to its first suspension.
// - Ends with a value, an exception (faulted) or cancellation (an OperationCanceledException
//   escaping the coroutine, or TaskCompletionSource::SetCanceled).
// - co_await resumes where the awaiter was: an awaiter on the main thread resumes on the main
//   thread in a later frame (through MainThread::Post); any other awaiter resumes inline on the
//   thread that completed the task. Awaiting a task that is already complete goes on at once.
// - Off the main thread a task can be waited on (Wait, Result). Blocking the main thread on a
//   pending task would stall the frames it may need, so that is refused. A waiter lends its
//   thread to the task's driver, when its producer gave one (TaskDriver), before it sleeps.
// - Dropping a Task neither cancels nor waits for it; see Forget for fire-and-forget.
//
// Thread: a Task, its source and its awaiter may be used from any thread.
#pragma once

#include <chrono>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/async/main_thread.h"
#include "platform/base/errors.h"

namespace Platform {

enum class TaskStatus { Running, RanToCompletion, Faulted, Canceled };

template <typename T = void>
class Task;
template <typename T = void>
class TaskCompletionSource;

namespace detail {  // task_impl.h
template <typename T>
class TaskState;
template <typename T>
struct TaskPromise;
template <typename T>
struct TaskAwaiter;
void LogTaskFailure(const std::exception_ptr& error, std::string_view context);
}  // namespace detail

template <typename T>
class [[nodiscard]] Task {
 public:
  using promise_type = detail::TaskPromise<T>;
  using ValueType = T;
  using ResultType = typename std::conditional_t<std::is_void_v<T>, std::type_identity<void>,
                                                  std::add_lvalue_reference<const T>>::type;

  Task() = default;
  explicit Task(std::shared_ptr<detail::TaskState<T>> state) : state_(std::move(state)) {}

  // False for a default-made Task that stands for no operation.
  bool Valid() const { return state_ != nullptr; }

  TaskStatus Status() const { return state().Status(); }
  bool IsCompleted() const { return state().IsDone(); }
  bool IsCompletedSuccessfully() const { return Status() == TaskStatus::RanToCompletion; }
  bool IsFaulted() const { return Status() == TaskStatus::Faulted; }
  bool IsCanceled() const { return Status() == TaskStatus::Canceled; }
  // The fault, or the cancellation error; null while running or after success.
  std::exception_ptr Exception() const { return state().Error(); }

  // Blocks until the task ends. InvalidOperationException on the main thread while pending.
  void Wait() const { state().Wait(); }
  bool WaitFor(std::chrono::nanoseconds timeout) const { return state().WaitFor(timeout); }

  // Waits, then gives the value; rethrows the fault, or TaskCanceledException.
  ResultType Result() const {
    Wait();
    state().RethrowIfFailed();
    if constexpr (!std::is_void_v<T>) return state_->Value();
  }

  // Runs fn once the task has ended: inline on the completing thread, or now when it already
  // has. An exception from fn is logged.
  void OnCompleted(std::function<void()> fn) const { state().OnDone(std::move(fn)); }

  detail::TaskAwaiter<T> operator co_await() const { return {state_}; }

  static Task FromException(std::exception_ptr error) {
    auto state = std::make_shared<detail::TaskState<T>>();
    state->TryFault(std::move(error));
    return Task(std::move(state));
  }
  static Task FromCanceled() {
    auto state = std::make_shared<detail::TaskState<T>>();
    state->TryCancel();
    return Task(std::move(state));
  }

 private:
  detail::TaskState<T>& state() const {
    if (!state_) throw InvalidOperationException("The task is not valid.");
    return *state_;
  }
  std::shared_ptr<detail::TaskState<T>> state_;
};

template <typename T>
Task<std::decay_t<T>> FromResult(T&& value) {
  auto state = std::make_shared<detail::TaskState<std::decay_t<T>>>();
  state->TrySetValue(std::forward<T>(value));
  return Task<std::decay_t<T>>(std::move(state));
}

// True for the Task types.
template <typename X>
struct IsTask : std::false_type {};
template <typename T>
struct IsTask<Task<T>> : std::true_type {};

// A task that has run to completion.
inline Task<void> CompletedTask();

// The text of the error a cancelled task raises.
inline constexpr const char* kTaskCanceledMessage = "A task was canceled.";
// A TaskCanceledException with that text.
std::exception_ptr MakeTaskCanceledError();

// Runs the continuations of a task that just ended, for a producer whose own thread must not
// run them (a transfer loop); see TaskCompletionSource and ThreadPoolContinuations.
using TaskContinuationRunner = std::function<void(std::vector<std::function<void()>>&&)>;

// Work that ends a task and that a thread about to block on it may do itself (a transfer loop
// its waiter drives); see TaskCompletionSource::SetDriver. Wait and WaitFor off the main thread
// hand the waiting thread to the driver first, and sleep only when it gives the thread back
// early.
class TaskDriver {
 public:
  virtual ~TaskDriver() = default;
  // Returns once the task has ended or deadline has passed, or at once when this thread cannot
  // drive now.
  virtual void DriveUntilDone(std::chrono::steady_clock::time_point deadline) = 0;
  // A continuation now waits for the task: no waiter may come to drive it, so the driver must.
  // Called on the thread that registered the continuation.
  virtual void Awaited() = 0;
};

// The producer side of a Task. Each Set fails with InvalidOperationException when the task
// has ended already; the TrySet forms answer false instead.
//
// By default the continuations of the task run on the thread that completes it. A producer
// whose thread must not run them gives a runner: waiters blocked on the task still wake at
// once, and the continuations go wherever the runner sends them.
template <typename T>
class TaskCompletionSource {
 public:
  TaskCompletionSource() : state_(std::make_shared<detail::TaskState<T>>()) {}
  // runner must outlive the source (ThreadPoolContinuations() does).
  explicit TaskCompletionSource(const TaskContinuationRunner& runner)
      : state_(std::make_shared<detail::TaskState<T>>()), runner_(&runner) {}

  Task<T> GetTask() const { return Task<T>(state_); }

  // Gives the task a driver, held weakly: once it is gone, waiters only sleep. Before the task
  // is handed out.
  void SetDriver(std::weak_ptr<TaskDriver> driver) { state_->SetDriver(std::move(driver)); }
  // A source of the same task whose Set calls send the continuations to runner instead (null:
  // they run on the completing thread), for a producer that ends tasks on threads with
  // different rules.
  TaskCompletionSource WithRunner(const TaskContinuationRunner* runner) const {
    TaskCompletionSource other = *this;
    other.runner_ = runner;
    return other;
  }

  template <typename... U>
  bool TrySetResult(U&&... value) {
    return state_->TrySetValue(std::forward<U>(value)..., runner_);
  }
  template <typename... U>
  void SetResult(U&&... value) {
    if (!TrySetResult(std::forward<U>(value)...)) ThrowEnded();
  }
  bool TrySetException(std::exception_ptr error) {
    return state_->TryFault(std::move(error), runner_);
  }
  void SetException(std::exception_ptr error) {
    if (!TrySetException(std::move(error))) ThrowEnded();
  }
  bool TrySetCanceled() { return state_->TryCancel(nullptr, runner_); }
  // Ends the task cancelled when error is a cancellation (IsCancellation), faulted otherwise.
  bool TrySetFailure(std::exception_ptr error) { return state_->TryFail(std::move(error), runner_); }
  void SetCanceled() {
    if (!TrySetCanceled()) ThrowEnded();
  }

 private:
  [[noreturn]] static void ThrowEnded() {
    throw InvalidOperationException(
        "An attempt was made to transition a task to a final state when it had already "
        "completed.");
  }
  std::shared_ptr<detail::TaskState<T>> state_;
  const TaskContinuationRunner* runner_ = nullptr;
};

// Fire-and-forget: an exception that escapes the task is logged instead of being lost.
// Cancellation is not an error and is not logged.
template <typename T>
void Forget(const Task<T>& task, std::string context = {}) {
  if (!task.Valid()) return;
  task.OnCompleted([task, context = std::move(context)] {
    if (task.IsFaulted()) detail::LogTaskFailure(task.Exception(), context);
  });
}

// Return type for fire-and-forget coroutines (event handlers): starts at once, and an
// exception escaping the body is logged instead of terminating the process.
struct FireAndForget {
  struct promise_type {
    FireAndForget get_return_object() noexcept { return {}; }
    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_never final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;
  };
};

// co_await SwitchToMainThread(): goes on on the main thread (at once when already there).
struct SwitchToMainThread {
  bool await_ready() const noexcept { return MainThread::IsCurrent(); }
  void await_suspend(std::coroutine_handle<> handle) const {
    MainThread::Post([handle] { handle.resume(); });
  }
  void await_resume() const noexcept {}
};

}  // namespace Platform

#include "platform/async/task_impl.h"
