// The failure of every REST client operation: the HTTP status (or -1 for a local transport
// failure, -100 for an unreachable network), the reply text and headers, and an ErrorResponse
// that always holds an error number, so callers branch on one field.
//
//   throw ApiException<ErrorResponse>("Server Error", 500, body, headers, nullptr);
//   catch (const ApiException<ErrorResponse>& e) { if (e.Result().Error == 33) ... }
//
// Made without a record, the exception builds its own: error 100 ("Internal server error,
// status code: N"), then 33 for 429 (with "Retry-After"), 30 for -100, and for -1 the kind
// of the local failure: 31 for a time-out or cancellation, 32 for a refused certificate, 30 for
// anything else the network did.
#pragma once

#include <concepts>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>

#include "platform/base/errors.h"
#include "platform/http/http_headers.h"
#include "service_core/errors/error_response.h"

namespace Korvane::Services::Core::Errors {

using Platform::Http::HeaderMap;

namespace detail {
// message + "\n\nStatus: " + status + "\nResponse: \n" + the response's first 512 UTF-16 units
// (never splitting a surrogate pair), or "(null)".
std::string ApiMessage(const std::string& message, int32_t statusCode, const std::optional<std::string>& response);
// The first "x-trace-id" value: empty without headers or header, null when it has no values.
std::optional<std::string> TraceIdOf(const std::optional<HeaderMap>& headers);
// The seconds a 429 asks to wait: a number as it is, an HTTP date as the seconds until it (at
// least 0), 10 when absent or unreadable.
int32_t RetryAfterSeconds(const std::optional<HeaderMap>& headers);
// The error number of a local failure (status -1); nullopt keeps 100.
std::optional<int32_t> LocalFailureCode(const std::exception_ptr& error);
ErrorResponse MakeErrorResponse(int32_t statusCode, const std::optional<std::string>& response,
                                const std::optional<HeaderMap>& headers, const std::exception_ptr& inner);
void AddTraceId(ErrorResponse& record, const std::optional<HeaderMap>& headers);
}  // namespace detail

template <typename TResult>
class ApiException : public Platform::Exception {
 public:
  // For a service error record decoded from a reply: kept as sent, plus "TraceId".
  ApiException(std::string message, int32_t statusCode, std::optional<std::string> response,
               std::optional<HeaderMap> headers, TResult result, std::exception_ptr innerException)
      : ApiException(Base{}, std::move(message), statusCode, std::move(response), std::move(headers),
                     std::move(innerException)) {
    result_ = std::move(result);
    if constexpr (std::same_as<TResult, ErrorResponse>) detail::AddTraceId(result_, headers_);
  }

  // For every other failure: the record is made from the status and the inner failure.
  ApiException(std::string message, int32_t statusCode, std::optional<std::string> response,
               std::optional<HeaderMap> headers, std::exception_ptr innerException)
    requires std::same_as<TResult, ErrorResponse>
      : ApiException(Base{}, std::move(message), statusCode, std::move(response), std::move(headers),
                     std::move(innerException)) {
    result_ = detail::MakeErrorResponse(status_code_, response_, headers_, InnerException());
  }

  const char* TypeName() const noexcept override { return "ApiException"; }

  int32_t StatusCode() const noexcept { return status_code_; }
  const std::optional<std::string>& Response() const noexcept { return response_; }
  // Null for local failures.
  const std::optional<HeaderMap>& Headers() const noexcept { return headers_; }
  const TResult& Result() const noexcept { return result_; }

  // "HTTP Response: \n\n" + Response + "\n\n" + the exception's own text.
  std::string ToString() const override {
    return "HTTP Response: \n\n" + response_.value_or("") + "\n\n" + Exception::ToString();
  }

 private:
  struct Base {};
  ApiException(Base, std::string message, int32_t statusCode, std::optional<std::string> response,
               std::optional<HeaderMap> headers, std::exception_ptr innerException)
      : Platform::Exception(detail::ApiMessage(message, statusCode, response), std::move(innerException)),
        status_code_(statusCode),
        response_(std::move(response)),
        headers_(std::move(headers)) {}

  int32_t status_code_;
  std::optional<std::string> response_;
  std::optional<HeaderMap> headers_;
  TResult result_{};
};

// The failure behind e's inner exception is a refused TLS handshake (AuthenticationException),
// as the HTTP layer reports a server certificate it did not accept.
bool IsCertificateFailure(const ApiException<ErrorResponse>& e);

}  // namespace Korvane::Services::Core::Errors
