// The process-wide pool that runs background work; blocking calls belong here, never on the
// main thread.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

#include "platform/async/task.h"

namespace Platform {

class ThreadPool {
 public:
  // The shared pool: max(8, hardware threads) workers, made on first use, never torn down.
  static ThreadPool& Shared();

  explicit ThreadPool(size_t threads);
  ~ThreadPool();  // runs what is queued, then joins
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;

  // Queues work; an exception it throws is logged.
  void Post(std::function<void()> work);
  size_t ThreadCount() const { return workers_.size(); }
  // True on one of this pool's workers.
  bool IsWorkerThread() const;

 private:
  void WorkerLoop();

  std::mutex mu_;
  std::condition_variable cv_;
  std::deque<std::function<void()>> queue_;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};

// Sends the continuations of a task that ended on a thread that must not run them to the
// shared pool, as one job (for TaskCompletionSource(runner)); hops of main-thread awaiters to
// the main thread are queued at once.
const TaskContinuationRunner& ThreadPoolContinuations();

// Runs fn on the shared pool. The task ends with fn's value or exception; when fn itself gives
// a Task, the result is that task's outcome.
template <typename F>
auto RunOnThreadPool(F fn) {
  using R = std::invoke_result_t<F>;
  if constexpr (IsTask<R>::value) {
    using T = typename R::ValueType;
    TaskCompletionSource<T> source;
    auto task = source.GetTask();
    ThreadPool::Shared().Post([fn = std::move(fn), source]() mutable {
      R inner;
      try {
        inner = fn();
      } catch (...) {
        source.TrySetException(std::current_exception());
        return;
      }
      inner.OnCompleted([inner, source]() mutable {
        if (inner.IsCanceled())
          source.TrySetCanceled();
        else if (inner.IsFaulted())
          source.TrySetException(inner.Exception());
        else if constexpr (std::is_void_v<T>)
          source.TrySetResult();
        else
          source.TrySetResult(inner.Result());
      });
    });
    return task;
  } else {
    TaskCompletionSource<R> source;
    auto task = source.GetTask();
    ThreadPool::Shared().Post([fn = std::move(fn), source]() mutable {
      try {
        if constexpr (std::is_void_v<R>) {
          fn();
          source.TrySetResult();
        } else {
          source.TrySetResult(fn());
        }
      } catch (const OperationCanceledException&) {
        source.TrySetCanceled();
      } catch (...) {
        source.TrySetException(std::current_exception());
      }
    });
    return task;
  }
}

// co_await SwitchToThreadPool(): goes on on a pool thread.
struct SwitchToThreadPool {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> handle) const {
    ThreadPool::Shared().Post([handle] { handle.resume(); });
  }
  void await_resume() const noexcept {}
};

}  // namespace Platform
