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

using Platform::WithinTimeLimit;

// Seconds of a setting, or fallback when it does not read as a positive number.
std::chrono::milliseconds SecondsSetting(const char* key, int64_t fallback);

// "[中台] " + text, the line prefix of the channel side.
inline void AgentLog(const std::string& text) { Platform::Log::Info(std::string(Platform::kAgentLogPrefix) + text); }

}  // namespace Korvane::Services::Accounts::Features::detail
