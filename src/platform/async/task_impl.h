// The machinery behind task.h: the shared state of a task, its promise and its awaiter.
// Include task.h instead of this file.
#pragma once

#include <chrono>
#include <condition_variable>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/async/main_thread.h"
#include "platform/async/task.h"
#include "platform/base/errors.h"

namespace Platform {

namespace detail {

void ThrowMainThreadBlock();

class TaskStateBase {
 public:
  using ContinuationRunner = TaskContinuationRunner;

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
    std::shared_ptr<TaskDriver> driver;
    {
      std::lock_guard lock(mu_);
      if (status_ != TaskStatus::Running) return false;
      continuations_.push_back(std::move(fn));
      // Read now: once the lock is gone the continuation may run elsewhere and free this state.
      driver = driver_.lock();
    }
    if (driver) driver->Awaited();
    return true;
  }
  // Runs fn when the task ends; now, on this thread, when it has ended already.
  void OnDone(std::function<void()> fn) {
    if (!TryAddContinuation(fn)) RunGuarded(fn);
  }

  // Before the task is handed out.
  void SetDriver(std::weak_ptr<TaskDriver> driver) {
    std::lock_guard lock(mu_);
    driver_ = std::move(driver);
  }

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
    return Finish(TaskStatus::Canceled, error ? std::move(error) : MakeTaskCanceledError(), [] {},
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
    std::shared_ptr<TaskDriver> driver;
    {
      std::lock_guard lock(mu_);
      driver = driver_.lock();
    }
    if (driver) driver->DriveUntilDone(deadline);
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
  std::weak_ptr<TaskDriver> driver_;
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
Task<T> detail::TaskPromiseBase<T>::get_return_object() noexcept {
  return Task<T>(state);
}

inline Task<void> CompletedTask() {
  auto state = std::make_shared<detail::TaskState<void>>();
  state->TrySetValue();
  return Task<void>(std::move(state));
}

}  // namespace Platform
