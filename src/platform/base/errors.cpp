/*
 * Turns exceptions and web statuses into text and looks behind an exception_ptr. UnwrapException
 * is the base of the other helpers, and ToString and DescribeException call each other to walk
 * down the inner exceptions.
 */
#include "platform/base/errors.h"

namespace Platform {

std::string Exception::ToString() const {
  std::string text = TypeName();
  if (!message_.empty()) {
    text += ": ";
    text += message_;
  }
  // Each level adds its own inner text, for example "WebException: a ---> TimeoutException: b".
  if (inner_) {
    text += " ---> ";
    text += DescribeException(inner_);
  }
  return text;
}

const char* ToString(WebExceptionStatus status) noexcept {
  switch (status) {
    case WebExceptionStatus::Success: return "Success";
    case WebExceptionStatus::NameResolutionFailure: return "NameResolutionFailure";
    case WebExceptionStatus::ConnectFailure: return "ConnectFailure";
    case WebExceptionStatus::ReceiveFailure: return "ReceiveFailure";
    case WebExceptionStatus::SendFailure: return "SendFailure";
    case WebExceptionStatus::PipelineFailure: return "PipelineFailure";
    case WebExceptionStatus::RequestCanceled: return "RequestCanceled";
    case WebExceptionStatus::ProtocolError: return "ProtocolError";
    case WebExceptionStatus::ConnectionClosed: return "ConnectionClosed";
    case WebExceptionStatus::TrustFailure: return "TrustFailure";
    case WebExceptionStatus::SecureChannelFailure: return "SecureChannelFailure";
    case WebExceptionStatus::ServerProtocolViolation: return "ServerProtocolViolation";
    case WebExceptionStatus::KeepAliveFailure: return "KeepAliveFailure";
    case WebExceptionStatus::Pending: return "Pending";
    case WebExceptionStatus::Timeout: return "Timeout";
    case WebExceptionStatus::ProxyNameResolutionFailure: return "ProxyNameResolutionFailure";
    case WebExceptionStatus::UnknownError: return "UnknownError";
    case WebExceptionStatus::MessageLengthLimitExceeded: return "MessageLengthLimitExceeded";
  }
  // Reached only by a value outside the enumerators, such as a cast integer.
  return "UnknownError";
}

// Rethrowing is the standard way to reach the object behind an exception_ptr. The catch must bind
// by reference: a copy would lose the derived type and die with the handler. The caller has to
// keep error alive while it uses the pointer.
const std::exception* UnwrapException(const std::exception_ptr& error) noexcept {
  if (!error) return nullptr;
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return &e;
  } catch (...) {
    return nullptr;
  }
}

std::string DescribeException(const std::exception_ptr& error) {
  const std::exception* e = UnwrapException(error);
  // A null e means either no exception or a foreign type, so error itself decides between the two.
  if (!error) return {};
  if (!e) return "unknown exception";
  if (auto* ours = dynamic_cast<const Exception*>(e)) return ours->ToString();
  return e->what();
}

std::string ExceptionMessage(const std::exception_ptr& error, std::string_view fallback) {
  if (!error) return {};
  const std::exception* e = UnwrapException(error);
  return e ? e->what() : std::string(fallback);
}

bool IsCancellation(const std::exception_ptr& error) {
  // Looks at the outermost exception only; a cancellation wrapped in another exception gives
  // false. A null pointer passes through dynamic_cast as null, so empty and foreign errors are
  // false too.
  return dynamic_cast<const OperationCanceledException*>(UnwrapException(error)) != nullptr;
}

}  // namespace Platform
