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

}  // namespace Platform
