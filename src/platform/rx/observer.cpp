/*
 * Writes stream errors to the engine log; CallbackObserver lands here when it has no error
 * callback to call.
 */
#include "platform/rx/observer.h"

#include "platform/base/log.h"

namespace Platform::Rx::detail {

void LogUnhandledError(const std::exception_ptr& error) {
  Log::Exception(error, "Unhandled error in a stream");
}

void LogObserverFailure(const std::exception_ptr& error) {
  Log::Exception(error, "A stream observer failed");
}

}  // namespace Platform::Rx::detail
