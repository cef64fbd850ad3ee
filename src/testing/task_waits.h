// Waiting on tasks from a test, which owns the engine's main thread: the wait runs the actions
// posted to the main thread meanwhile (coroutines started there go on there), and is bounded.
//
//   auto reply = Await(client.ConnectAsync(options));          // value, or the task's error
//   EXPECT_TRUE(IsError<TimeoutException>(ErrorOf(task)));
#pragma once

#include <chrono>
#include <exception>

#include <gtest/gtest.h>

#include "platform/async/main_thread.h"
#include "platform/async/task.h"
#include "platform/base/errors.h"

namespace Platform::Testing {

inline constexpr std::chrono::seconds kTaskWaitLimit{20};

// True once the task has ended; false after the limit.
template <typename T>
bool WaitForTask(const Task<T>& task, std::chrono::milliseconds limit = kTaskWaitLimit) {
  if (!MainThread::IsCurrent()) return task.WaitFor(limit);
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!task.IsCompleted()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    const uint64_t generation = MainThread::Generation();
    MainThread::RunPending();
    if (!task.IsCompleted()) MainThread::WaitForWork(generation, std::chrono::milliseconds(2));
  }
  return true;
}

// Waits (bounded) and gives the value; rethrows the task's error.
template <typename T>
typename Task<T>::ResultType Await(const Task<T>& task) {
  EXPECT_TRUE(WaitForTask(task)) << "task did not finish";
  return task.Result();
}

// Waits (bounded) and gives the error the task ended with; null after success.
template <typename T>
std::exception_ptr ErrorOf(const Task<T>& task) {
  EXPECT_TRUE(WaitForTask(task)) << "task did not finish";
  EXPECT_FALSE(task.IsCompletedSuccessfully()) << "task succeeded";
  return task.Exception();
}

// The exception behind error as E, or null when it is something else.
template <typename E>
const E* ErrorAs(const std::exception_ptr& error) {
  return dynamic_cast<const E*>(UnwrapException(error));
}

}  // namespace Platform::Testing
