/*
 * Holds the parts of the task machinery that need no template: building the cancellation error,
 * logging failures and refusing to block the main thread.
 */
#include "platform/async/task.h"

#include "platform/base/log.h"

namespace Platform {

std::exception_ptr MakeTaskCanceledError() {
  return std::make_exception_ptr(TaskCanceledException(kTaskCanceledMessage));
}

namespace detail {

void LogTaskFailure(const std::exception_ptr& error, std::string_view context) {
  Log::Exception(error, context.empty() ? std::string_view("unobserved task failure") : context);
}

void ThrowMainThreadBlock() {
  throw InvalidOperationException(
      "Blocking the main thread on a pending task would stall the frame loop; await it or pump "
      "frames instead.");
}

}  // namespace detail

// Called while the escaped exception is being handled, so current_exception still finds it; the
// coroutine then ends normally.
void FireAndForget::promise_type::unhandled_exception() noexcept {
  detail::LogTaskFailure(std::current_exception(), "fire-and-forget handler failed");
}

}  // namespace Platform
