// Waiting on tasks from a test, which owns the engine's main thread and so may not block on a
// pending task without a bound:
//
//   auto reply = Await(client.ConnectAsync(options));          // value, or the task's error
//   EXPECT_TRUE(IsError<TimeoutException>(ErrorOf(task)));
#pragma once

#include <chrono>
#include <exception>

#include <gtest/gtest.h>

#include "platform/async/task.h"
#include "platform/base/errors.h"

namespace Platform::Testing {

inline constexpr std::chrono::seconds kTaskWaitLimit{20};

// Waits (bounded) and gives the value; rethrows the task's error.
template <typename T>
typename Task<T>::ResultType Await(const Task<T>& task) {
  EXPECT_TRUE(task.WaitFor(kTaskWaitLimit)) << "task did not finish";
  return task.Result();
}

// Waits (bounded) and gives the error the task ended with; null after success.
template <typename T>
std::exception_ptr ErrorOf(const Task<T>& task) {
  EXPECT_TRUE(task.WaitFor(kTaskWaitLimit)) << "task did not finish";
  EXPECT_FALSE(task.IsCompletedSuccessfully()) << "task succeeded";
  return task.Exception();
}

// The exception behind error as E, or null when it is something else.
template <typename E>
const E* ErrorAs(const std::exception_ptr& error) {
  return dynamic_cast<const E*>(detail::Unwrap(error));
}

}  // namespace Platform::Testing
