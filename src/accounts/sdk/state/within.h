// A task's outcome, or nothing once a time limit on the process clock has passed first.
//
//   std::optional<LoginReply> reply = co_await Within(client->GetUserProfileAsync(input), 10);
//   if (!reply) ... timed out; a later outcome of the task is ignored
//
// The task's failure or cancellation passes through as its own.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <utility>

#include "platform/async/delay.h"
#include "platform/async/task.h"

namespace Korvane::Services::Accounts {

template <typename T>
Platform::Task<std::optional<T>> Within(Platform::Task<T> task, double seconds) {
  return Platform::WithinTimeLimit(std::move(task), std::chrono::milliseconds(static_cast<int64_t>(seconds * 1000)));
}

}  // namespace Korvane::Services::Accounts
