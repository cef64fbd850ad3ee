// The one exception hierarchy of the platform layers. Feature code branches on these kinds
// (web failure with its status, HTTP-request failure with an inner one, cancellation, TLS
// authentication, time-out, socket error, JSON reader vs serialisation error, argument,
// invalid operation, disposed object, not supported), so every layer throws them, never a
// bare std::runtime_error.
#pragma once

#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

class Exception : public std::exception {
 public:
  explicit Exception(std::string message = {}, std::exception_ptr inner = nullptr)
      : message_(std::move(message)), inner_(std::move(inner)) {}

  const char* what() const noexcept override { return message_.c_str(); }
  const std::string& Message() const noexcept { return message_; }
  const std::exception_ptr& InnerException() const noexcept { return inner_; }

  // Short type name, as log lines and ToString-like texts print it.
  virtual const char* TypeName() const noexcept { return "Exception"; }

  // "TypeName: message", then " ---> " and the inner exception's text, as a diagnostic. Kinds
  // with more to say (the REST clients' reply text) replace it; every logger prints this.
  virtual std::string ToString() const;

 private:
  std::string message_;
  std::exception_ptr inner_;
};

#define PLATFORM_DECLARE_EXCEPTION(Name, Base)                               \
  class Name : public Base {                                                 \
   public:                                                                   \
    using Base::Base;                                                        \
    const char* TypeName() const noexcept override { return #Name; }         \
  }

PLATFORM_DECLARE_EXCEPTION(SystemException, Exception);
PLATFORM_DECLARE_EXCEPTION(InvalidOperationException, Exception);
PLATFORM_DECLARE_EXCEPTION(ObjectDisposedException, InvalidOperationException);
PLATFORM_DECLARE_EXCEPTION(NotSupportedException, Exception);
PLATFORM_DECLARE_EXCEPTION(NotImplementedException, Exception);
PLATFORM_DECLARE_EXCEPTION(NullReferenceException, Exception);
PLATFORM_DECLARE_EXCEPTION(InvalidCastException, Exception);
PLATFORM_DECLARE_EXCEPTION(FormatException, Exception);
PLATFORM_DECLARE_EXCEPTION(KeyNotFoundException, Exception);
PLATFORM_DECLARE_EXCEPTION(TimeoutException, Exception);
PLATFORM_DECLARE_EXCEPTION(IOException, Exception);
PLATFORM_DECLARE_EXCEPTION(FileNotFoundException, IOException);
PLATFORM_DECLARE_EXCEPTION(CryptographicException, Exception);
PLATFORM_DECLARE_EXCEPTION(AuthenticationException, Exception);
PLATFORM_DECLARE_EXCEPTION(JsonException, Exception);
// Malformed JSON text.
PLATFORM_DECLARE_EXCEPTION(JsonReaderException, JsonException);
// Well-formed JSON that does not fit the target type.
PLATFORM_DECLARE_EXCEPTION(JsonSerializationException, JsonException);

class ArgumentException : public Exception {
 public:
  explicit ArgumentException(std::string message = {}, std::string param_name = {},
                             std::exception_ptr inner = nullptr)
      : Exception(std::move(message), std::move(inner)), param_name_(std::move(param_name)) {}
  const char* TypeName() const noexcept override { return "ArgumentException"; }
  const std::string& ParamName() const noexcept { return param_name_; }

 private:
  std::string param_name_;
};
PLATFORM_DECLARE_EXCEPTION(ArgumentNullException, ArgumentException);
PLATFORM_DECLARE_EXCEPTION(ArgumentOutOfRangeException, ArgumentException);

// A wait or task that was cancelled. Thrown out of a coroutine it marks that task cancelled
// instead of faulted.
PLATFORM_DECLARE_EXCEPTION(OperationCanceledException, Exception);
PLATFORM_DECLARE_EXCEPTION(TaskCanceledException, OperationCanceledException);

// What kind of failure ended a web request.
enum class WebExceptionStatus {
  Success = 0,
  NameResolutionFailure = 1,
  ConnectFailure = 2,
  ReceiveFailure = 3,
  SendFailure = 4,
  PipelineFailure = 5,
  RequestCanceled = 6,
  ProtocolError = 7,
  ConnectionClosed = 8,
  TrustFailure = 9,
  SecureChannelFailure = 10,
  ServerProtocolViolation = 11,
  KeepAliveFailure = 12,
  Pending = 13,
  Timeout = 14,
  ProxyNameResolutionFailure = 15,
  UnknownError = 16,
  MessageLengthLimitExceeded = 17,
};
const char* ToString(WebExceptionStatus status) noexcept;

class WebException : public Exception {
 public:
  explicit WebException(std::string message = {},
                        WebExceptionStatus status = WebExceptionStatus::UnknownError,
                        std::exception_ptr inner = nullptr)
      : Exception(std::move(message), std::move(inner)), status_(status) {}
  const char* TypeName() const noexcept override { return "WebException"; }
  WebExceptionStatus Status() const noexcept { return status_; }

 private:
  WebExceptionStatus status_;
};

// A request that could not be completed; the cause is the inner exception. Carries the HTTP
// status when a reply was received.
class HttpRequestException : public Exception {
 public:
  explicit HttpRequestException(std::string message = {}, std::exception_ptr inner = nullptr,
                                std::optional<int> status_code = std::nullopt)
      : Exception(std::move(message), std::move(inner)), status_code_(status_code) {}
  const char* TypeName() const noexcept override { return "HttpRequestException"; }
  const std::optional<int>& StatusCode() const noexcept { return status_code_; }

 private:
  std::optional<int> status_code_;
};

class SocketException : public Exception {
 public:
  explicit SocketException(std::string message = {}, int error_code = 0,
                           std::exception_ptr inner = nullptr)
      : Exception(std::move(message), std::move(inner)), error_code_(error_code) {}
  const char* TypeName() const noexcept override { return "SocketException"; }
  // The operating system's errno value.
  int ErrorCode() const noexcept { return error_code_; }

 private:
  int error_code_;
};

// Short description of any exception: our own as ToString(), others by what().
std::string DescribeException(const std::exception_ptr& error);
// The exception's own message (what()), without its type or inner exceptions; empty for none,
// fallback for an exception that is not a std::exception.
std::string ExceptionMessage(const std::exception_ptr& error, std::string_view fallback = "unknown error");

// True when error is a cancellation (an OperationCanceledException or a kind of it).
bool IsCancellation(const std::exception_ptr& error);

// The first exception of type E in the chain error, inner, inner's inner, ...; null when none.
template <typename E>
const E* FindInChain(const std::exception_ptr& error);

// The exception object behind error (alive as long as error is), or null when it is not a
// std::exception.
const std::exception* UnwrapException(const std::exception_ptr& error) noexcept;

template <typename E>
const E* FindInChain(const std::exception_ptr& error) {
  // Each inner exception_ptr is owned by its outer exception, so every object on the chain
  // lives as long as `error` does.
  const std::exception_ptr* current = &error;
  while (*current) {
    const std::exception* e = UnwrapException(*current);
    if (!e) return nullptr;
    if (auto* hit = dynamic_cast<const E*>(e)) return hit;
    auto* ours = dynamic_cast<const Exception*>(e);
    if (!ours) return nullptr;
    current = &ours->InnerException();
  }
  return nullptr;
}

}  // namespace Platform
