// Platform::Task<T>: the system's awaitable.
//
// - Eager: a coroutine returning Task<T> runs at once, up to its first suspension.
// - Ends with a value, an exception (faulted) or cancellation (an OperationCanceledException
//   escaping the coroutine, or TaskCompletionSource::SetCanceled).
// - co_await resumes where the awaiter was: an awaiter on the main thread resumes on the main
//   thread in a later frame (through MainThread::Post); any other awaiter resumes inline on the
//   thread that completed the task. Awaiting a task that is already complete goes on at once.
// - Off the main thread a task can be waited on (Wait, Result). Blocking the main thread on a
//   pending task would stall the frames it may need, so that is refused.
// - Dropping a Task neither cancels nor waits for it; see Forget for fire-and-forget.
#pragma once

#include <chrono>
#include <condition_variable>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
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

namespace detail {

// The text of the cancellation error a cancelled task raises.
inline constexpr const char* kTaskCanceledMessage = "A task was canceled.";

std::exception_ptr MakeTaskCanceled();
void LogTaskFailure(const std::exception_ptr& error, std::string_view context);
void ThrowMainThreadBlock();

class TaskStateBase {
 public:
  // Runs the continuations of a task that just ended. Given to the Try... calls by a producer
  // whose own thread must not run them (a transfer loop): waiters blocked on the task wake at
  // once, and the continuations go wherever the runner sends them.
  using ContinuationRunner = std::function<void(std::vector<std::function<void()>>&&)>;

  TaskStatus Status() const {
    std::lock_guard lock(mu_);
    return status_;
  }
  bool IsDone() const { return Status() != TaskStatus::Running; }
  std::exception_ptr Error() const {
    std::lock_guard lock(mu_);
    return error_;
  }

  // Registers fn to run once when the task ends, on the completing thread. Returns false and
  // registers nothing when the task has already ended.
  bool TryAddContinuation(std::function<void()> fn) {
    {
      std::lock_guard lock(mu_);
      if (status_ != TaskStatus::Running) return false;
      continuations_.push_back(std::move(fn));
    }
    if (auto driver = driver_.lock()) driver->Awaited(*this);
    return true;
  }
  // Runs fn when the task ends; now, on this thread, when it has ended already.
  void OnDone(std::function<void()> fn) {
    if (!TryAddContinuation(fn)) RunGuarded(fn);
  }

  // Work that ends a task and that a thread about to block on it may do itself (a transfer
  // loop its waiter drives). Wait and WaitFor off the main thread hand the waiting thread to
  // the task's driver first, and sleep only when it gives the thread back early.
  class Driver {
   public:
    virtual ~Driver() = default;
    // Returns once task has ended or deadline has passed, or at once when this thread cannot
    // drive now.
    virtual void DriveUntilDone(const TaskStateBase& task, std::chrono::steady_clock::time_point deadline) = 0;
    // A continuation now waits for task: no waiter may come to drive it, so the driver must.
    virtual void Awaited(const TaskStateBase& task) = 0;
  };
  // Before the task is handed out.
  void SetDriver(std::weak_ptr<Driver> driver) { driver_ = std::move(driver); }

  void Wait() const {
    if (IsDone()) return;
    if (MainThread::IsCurrent()) ThrowMainThreadBlock();
    Drive(std::chrono::steady_clock::time_point::max());
    std::unique_lock lock(mu_);
    cv_.wait(lock, [&] { return status_ != TaskStatus::Running; });
  }
  bool WaitFor(std::chrono::nanoseconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    if (!IsDone() && !MainThread::IsCurrent()) Drive(deadline);
    std::unique_lock lock(mu_);
    return cv_.wait_until(lock, deadline, [&] { return status_ != TaskStatus::Running; });
  }

  // Rethrows the fault or the cancellation of an ended task.
  void RethrowIfFailed() const {
    std::exception_ptr error;
    {
      std::lock_guard lock(mu_);
      if (status_ == TaskStatus::Faulted || status_ == TaskStatus::Canceled) error = error_;
    }
    if (error) std::rethrow_exception(error);
  }

  bool TryFault(std::exception_ptr error, const ContinuationRunner* runner = nullptr) {
    return Finish(TaskStatus::Faulted, std::move(error), [] {}, runner);
  }
  bool TryCancel(std::exception_ptr error = nullptr, const ContinuationRunner* runner = nullptr) {
    return Finish(TaskStatus::Canceled, error ? std::move(error) : MakeTaskCanceled(), [] {},
                  runner);
  }
  // Ends the task cancelled when error is a cancellation, faulted otherwise.
  bool TryFail(std::exception_ptr error, const ContinuationRunner* runner = nullptr) {
    return IsCancellation(error) ? TryCancel(std::move(error), runner)
                                 : TryFault(std::move(error), runner);
  }

  // A coroutine records its outcome first and publishes it only after its frame is gone.
  void StoreFault(std::exception_ptr error, bool canceled) {
    std::lock_guard lock(mu_);
    stored_status_ = canceled ? TaskStatus::Canceled : TaskStatus::Faulted;
    stored_error_ = std::move(error);
  }
  void StoreSuccess() {
    std::lock_guard lock(mu_);
    stored_status_ = TaskStatus::RanToCompletion;
  }
  void PublishStored() {
    TaskStatus status;
    std::exception_ptr error;
    {
      std::lock_guard lock(mu_);
      status = stored_status_;
      error = std::move(stored_error_);
    }
    if (status == TaskStatus::Running) status = TaskStatus::RanToCompletion;
    Finish(status, std::move(error), [] {});
  }

 protected:
  template <typename Store>
  bool Finish(TaskStatus status, std::exception_ptr error, Store&& store,
              const ContinuationRunner* runner = nullptr) {
    std::vector<std::function<void()>> continuations;
    {
      std::lock_guard lock(mu_);
      if (status_ != TaskStatus::Running) return false;
      store();
      error_ = std::move(error);
      status_ = status;
      continuations.swap(continuations_);
    }
    cv_.notify_all();
    if (continuations.empty()) return true;
    if (runner && *runner) {
      (*runner)(std::move(continuations));
      return true;
    }
    for (auto& fn : continuations) RunGuarded(fn);
    return true;
  }

 public:
  // Runs continuations in order, logging what they throw.
  static void RunAll(std::vector<std::function<void()>>& continuations) {
    for (auto& fn : continuations) RunGuarded(fn);
  }

 protected:

  void Drive(std::chrono::steady_clock::time_point deadline) const {
    if (auto driver = driver_.lock()) driver->DriveUntilDone(*this, deadline);
  }

  static void RunGuarded(const std::function<void()>& fn) {
    try {
      fn();
    } catch (...) {
      LogTaskFailure(std::current_exception(), "task continuation failed");
    }
  }

  mutable std::mutex mu_;
  mutable std::condition_variable cv_;
  TaskStatus status_ = TaskStatus::Running;
  std::exception_ptr error_;
  std::vector<std::function<void()>> continuations_;
  TaskStatus stored_status_ = TaskStatus::Running;
  std::exception_ptr stored_error_;
  std::weak_ptr<Driver> driver_;
};

template <typename T>
class TaskState : public TaskStateBase {
 public:
  bool TrySetValue(T value, const ContinuationRunner* runner = nullptr) {
    return Finish(TaskStatus::RanToCompletion, nullptr, [&] { value_.emplace(std::move(value)); },
                  runner);
  }
  template <typename U>
  void StoreValue(U&& value) {
    std::lock_guard lock(mu_);
    value_.emplace(std::forward<U>(value));
    stored_status_ = TaskStatus::RanToCompletion;
  }
  // Only after the task ran to completion.
  const T& Value() const { return *value_; }

 private:
  std::optional<T> value_;
};

template <>
class TaskState<void> : public TaskStateBase {
 public:
  bool TrySetValue(const ContinuationRunner* runner = nullptr) {
    return Finish(TaskStatus::RanToCompletion, nullptr, [] {}, runner);
  }
};

// The continuation of an awaiter on the main thread. It only queues the resumption there, so a
// producer whose own thread must not run continuations may still run this one at once (one
// hop to the main thread instead of two).
struct MainThreadResume {
  std::coroutine_handle<> handle;
  void operator()() const {
    MainThread::Post([handle = handle] { handle.resume(); });
  }
};

template <typename T>
struct TaskAwaiter {
  std::shared_ptr<TaskState<T>> state;

  bool await_ready() const { return state->IsDone(); }
  bool await_suspend(std::coroutine_handle<> handle) {
    if (MainThread::IsCurrent()) return state->TryAddContinuation(MainThreadResume{handle});
    return state->TryAddContinuation([handle] { handle.resume(); });
  }
  T await_resume() const {
    state->RethrowIfFailed();
    if constexpr (!std::is_void_v<T>) return state->Value();
  }
};

template <typename T>
struct TaskPromiseBase {
  std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();

  Task<T> get_return_object() noexcept;
  std::suspend_never initial_suspend() noexcept { return {}; }

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    template <typename Promise>
    void await_suspend(std::coroutine_handle<Promise> handle) noexcept {
      // Destroy the frame before the result is published, so a continuation that runs inline
      // never overlaps the coroutine's own teardown.
      auto state = std::move(handle.promise().state);
      handle.destroy();
      state->PublishStored();
    }
    void await_resume() noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }

  void unhandled_exception() noexcept {
    std::exception_ptr error = std::current_exception();
    state->StoreFault(error, IsCancellation(error));
  }
};

template <typename T>
struct TaskPromise : TaskPromiseBase<T> {
  template <typename U>
  void return_value(U&& value) {
    this->state->StoreValue(std::forward<U>(value));
  }
};

template <>
struct TaskPromise<void> : TaskPromiseBase<void> {
  void return_void() { state->StoreSuccess(); }
};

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

inline Task<void> CompletedTask() {
  auto state = std::make_shared<detail::TaskState<void>>();
  state->TrySetValue();
  return Task<void>(std::move(state));
}

template <typename T>
Task<T> detail::TaskPromiseBase<T>::get_return_object() noexcept {
  return Task<T>(state);
}

// The producer side of a Task. Each Set fails with InvalidOperationException when the task
// has ended already; the TrySet forms answer false instead.
template <typename T>
class TaskCompletionSource {
 public:
  TaskCompletionSource() : state_(std::make_shared<detail::TaskState<T>>()) {}

  Task<T> GetTask() const { return Task<T>(state_); }

  template <typename... U>
  bool TrySetResult(U&&... value) {
    return state_->TrySetValue(std::forward<U>(value)...);
  }
  template <typename... U>
  void SetResult(U&&... value) {
    if (!TrySetResult(std::forward<U>(value)...)) ThrowEnded();
  }
  bool TrySetException(std::exception_ptr error) { return state_->TryFault(std::move(error)); }
  void SetException(std::exception_ptr error) {
    if (!TrySetException(std::move(error))) ThrowEnded();
  }
  bool TrySetCanceled() { return state_->TryCancel(); }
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
