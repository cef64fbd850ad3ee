// Helpers shared by the payment feature's sources; not part of its interface.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "platform/async/cancellation.h"
#include "platform/async/delay.h"
#include "platform/async/task.h"
#include "platform/base/log.h"

namespace Korvane::Services::Accounts::Features::detail {

// The task's value, or nullopt when limit passes first; its fault reaches the awaiter.
template <typename T>
Platform::Task<std::optional<T>> WithinTimeLimit(Platform::Task<T> task, std::chrono::milliseconds limit) {
  Platform::TaskCompletionSource<std::optional<T>> source;
  auto timer_cancel = std::make_shared<Platform::CancellationTokenSource>();
  task.OnCompleted([task, source, timer_cancel]() mutable {
    if (task.IsCompletedSuccessfully()) source.TrySetResult(std::optional<T>(task.Result()));
    else if (task.IsCanceled()) source.TrySetException(Platform::MakeTaskCanceledError());
    else source.TrySetException(task.Exception());
    timer_cancel->Cancel();
  });
  Platform::Delay(limit, timer_cancel->Token()).OnCompleted([source]() mutable {
    source.TrySetResult(std::optional<T>());
  });
  auto first = source.GetTask();
  co_return co_await first;
}

// Seconds of a setting, or fallback when it does not read as a positive number.
std::chrono::milliseconds SecondsSetting(const char* key, int64_t fallback);

// "[中台] " + text, the line prefix of the channel side.
inline void AgentLog(const std::string& text) { Platform::Log::Info(std::string(Platform::kAgentLogPrefix) + text); }

}  // namespace Korvane::Services::Accounts::Features::detail
