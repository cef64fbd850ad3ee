/*
 * Sends each line first to standard error, when the console is on, then to the subscribed
 * listeners on the calling thread. Console printing is serialised by a mutex that is released
 * before listeners run, so a listener may log in turn. A per-thread depth counter stops such a
 * nested line from reaching listeners again.
 */
#include "platform/base/log.h"

#include <atomic>
#include <cstdio>
#include <mutex>

#include "platform/base/errors.h"
#include "platform/base/process_state.h"

namespace Platform {
namespace {

struct LogState {
  Event<const std::string&, const std::string&, LogType> listeners;
  std::mutex console_mu;
  std::atomic<bool> console{true};
};

LogState& State() {
  // Never destroyed: threads may still log while the process exits.
  static LogState* state = new LogState;
  return *state;
}

// Per thread, so a listener busy on one thread does not silence lines logged by another.
thread_local int listener_depth = 0;

// Listeners belong to their subscribers (LogCapture unsubscribes itself); the console switch is
// the log's own.
const bool registered = ProcessState::Register(
    "platform.log_console", [] { Log::SetConsoleOutput(true); }, ProcessState::kBase);

}  // namespace

const char* ToString(LogType type) noexcept {
  switch (type) {
    case LogType::Error: return "Error";
    case LogType::Assert: return "Assert";
    case LogType::Warning: return "Warning";
    case LogType::Log: return "Log";
    case LogType::Exception: return "Exception";
  }
  return "Log";
}

void Log::Write(LogType type, std::string_view message, std::string_view stack) {
  LogState& state = State();
  std::string text(message);
  std::string trace(stack);
  if (state.console.load(std::memory_order_relaxed)) {
    // Held across both prints so a message and its stack stay together.
    std::lock_guard lock(state.console_mu);
    std::fprintf(stderr, "[%s] %s\n", ToString(type), text.c_str());
    if (!trace.empty()) std::fprintf(stderr, "%s\n", trace.c_str());
  }
  if (listener_depth > 0) return;
  ++listener_depth;
  try {
    state.listeners.Raise(text, trace, type);
  } catch (...) {
    // A failing listener must not take the logging thread down.
  }
  // Reached after a throw too, since the catch swallows it; a count left above zero would cut this
  // thread off from listeners for good.
  --listener_depth;
}

void Log::Exception(const std::exception_ptr& error, std::string_view context) {
  std::string text(context);
  if (!text.empty()) text += ": ";
  text += DescribeException(error);
  Write(LogType::Exception, text);
}

Subscription Log::Subscribe(Listener listener) {
  return State().listeners.Subscribe(std::move(listener));
}

void Log::SetConsoleOutput(bool enabled) { State().console = enabled; }
bool Log::ConsoleOutput() { return State().console; }

}  // namespace Platform
