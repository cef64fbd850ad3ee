// Delays and task combinators.
#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/async/cancellation.h"
#include "platform/async/task.h"

namespace Platform {

// Ends after delay on the process clock (unscaled time), or cancelled when ct is. A delay of
// zero or less ends at once. The task completes on a pool thread; a main-thread awaiter
// resumes on the main thread as usual.
Task<void> Delay(std::chrono::milliseconds delay, CancellationToken ct = {});

// Ends when every task has ended: faulted with the first fault in list order, else cancelled
// when any was cancelled, else with the values in list order.
template <typename T>
Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks);
Task<void> WhenAll(std::vector<Task<void>> tasks);

// Ends with the first task to end, whatever its outcome. ArgumentException when empty.
template <typename T>
Task<Task<T>> WhenAny(std::vector<Task<T>> tasks);

// The task's value, or nullopt once limit has passed first on the process clock; the task's
// fault or cancellation reaches the awaiter as its own, and a later outcome is ignored.
//
//   std::optional<Reply> reply = co_await WithinTimeLimit(client->AskAsync(), 10s);
template <typename T>
Task<std::optional<T>> WithinTimeLimit(Task<T> task, std::chrono::milliseconds limit);

namespace detail {
template <typename Source, typename T>
void CompleteAll(Source& source, const std::vector<Task<T>>& tasks) {
  for (const auto& task : tasks) {
    if (task.IsFaulted()) {
      source.TrySetException(task.Exception());
      return;
    }
  }
  for (const auto& task : tasks) {
    if (task.IsCanceled()) {
      source.TrySetCanceled();
      return;
    }
  }
  if constexpr (std::is_void_v<T>) {
    source.TrySetResult();
  } else {
    std::vector<T> values;
    values.reserve(tasks.size());
    for (const auto& task : tasks) values.push_back(task.Result());
    source.TrySetResult(std::move(values));
  }
}

template <typename T, typename R>
Task<R> WhenAllImpl(std::vector<Task<T>> tasks) {
  TaskCompletionSource<R> source;
  auto result = source.GetTask();
  if (tasks.empty()) {
    CompleteAll(source, tasks);
    return result;
  }
  auto shared = std::make_shared<std::vector<Task<T>>>(std::move(tasks));
  auto remaining = std::make_shared<std::atomic<size_t>>(shared->size());
  for (const auto& task : *shared) {
    task.OnCompleted([shared, remaining, source]() mutable {
      if (remaining->fetch_sub(1) == 1) CompleteAll(source, *shared);
    });
  }
  return result;
}
}  // namespace detail

template <typename T>
Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
  return detail::WhenAllImpl<T, std::vector<T>>(std::move(tasks));
}

inline Task<void> WhenAll(std::vector<Task<void>> tasks) {
  return detail::WhenAllImpl<void, void>(std::move(tasks));
}

template <typename T>
Task<Task<T>> WhenAny(std::vector<Task<T>> tasks) {
  if (tasks.empty()) throw ArgumentException("The tasks argument contains no tasks.", "tasks");
  TaskCompletionSource<Task<T>> source;
  for (const auto& task : tasks) {
    task.OnCompleted([task, source]() mutable { source.TrySetResult(task); });
  }
  return source.GetTask();
}

template <typename T>
Task<std::optional<T>> WithinTimeLimit(Task<T> task, std::chrono::milliseconds limit) {
  // Only the timer holds the watched task: a task that never ends then goes with its producer
  // instead of keeping itself alive through its own continuation. Whoever takes the task out of
  // the slot first decides the outcome.
  struct Watched {
    std::mutex mu;
    std::optional<Task<T>> task;
  };
  TaskCompletionSource<std::optional<T>> first;
  auto timer = std::make_shared<CancellationTokenSource>();
  auto watched = std::make_shared<Watched>();
  watched->task = task;
  task.OnCompleted([first, timer, weak = std::weak_ptr<Watched>(watched)]() mutable {
    std::optional<Task<T>> ended;
    if (auto slot = weak.lock()) {
      std::lock_guard lock(slot->mu);
      ended.swap(slot->task);
    }
    if (!ended) return;
    if (ended->IsCompletedSuccessfully()) first.TrySetResult(std::optional<T>(ended->Result()));
    else if (ended->IsCanceled()) first.TrySetCanceled();
    else first.TrySetFailure(ended->Exception());
    timer->Cancel();
  });
  Delay(limit, timer->Token()).OnCompleted([first, watched]() mutable {
    {
      std::lock_guard lock(watched->mu);
      if (!watched->task) return;
      watched->task.reset();
    }
    first.TrySetResult(std::optional<T>());
  });
  return first.GetTask();
}

}  // namespace Platform
