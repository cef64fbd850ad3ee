// The engine log: every layer writes here. Lines go to standard error (unless switched off)
// and to the log-received listeners, which run on the logging thread outside the log's lock.
// A line logged from inside a listener reaches the console but not the listeners again, so a
// listener that logs cannot recurse.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>

#include "platform/base/event.h"

namespace Platform {

enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };
const char* ToString(LogType type) noexcept;

// Prefixes that mark a log line as the service kit's or the agent layer's.
inline constexpr std::string_view kKitLogPrefix = "[MT] ";
inline constexpr std::string_view kAgentLogPrefix = "[中台] ";

class Log {
 public:
  using Listener =
      std::function<void(const std::string& message, const std::string& stack, LogType type)>;

  static void Info(std::string_view message) { Write(LogType::Log, message); }
  static void Warning(std::string_view message) { Write(LogType::Warning, message); }
  static void Error(std::string_view message) { Write(LogType::Error, message); }
  static void Assert(std::string_view message) { Write(LogType::Assert, message); }
  // Logs an exception (type Exception) with its description; context, when given, goes first.
  static void Exception(const std::exception_ptr& error, std::string_view context = {});
  static void Write(LogType type, std::string_view message, std::string_view stack = {});

  // Listener for every line; the subscription removes it.
  [[nodiscard]] static Subscription Subscribe(Listener listener);

  static void SetConsoleOutput(bool enabled);
  static bool ConsoleOutput();
};

}  // namespace Platform
