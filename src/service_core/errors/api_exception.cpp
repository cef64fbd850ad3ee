#include "service_core/errors/api_exception.h"

#include <ctime>

#include "platform/base/clock.h"
#include "platform/base/text.h"
#include "service_core/errors/common_error_codes.h"

namespace Korvane::Services::Core::Errors::detail {
namespace {

constexpr size_t kResponseCut = 512;
constexpr int32_t kDefaultRetryAfter = 10;

const std::vector<std::string>* Find(const std::optional<HeaderMap>& headers, const std::string& name) {
  if (!headers) return nullptr;
  auto it = headers->find(name);
  return it == headers->end() ? nullptr : &it->second;
}

// An HTTP date (IMF-fixdate, RFC 850 or asctime form) as Unix seconds.
std::optional<int64_t> ParseHttpDate(std::string_view text) {
  std::string value(Platform::Text::Trim(text));
  for (const char* format : {"%a, %d %b %Y %H:%M:%S GMT", "%A, %d-%b-%y %H:%M:%S GMT", "%a %b %e %H:%M:%S %Y"}) {
    struct tm tm {};
    const char* end = strptime(value.c_str(), format, &tm);
    if (end && *end == '\0') return static_cast<int64_t>(timegm(&tm));
  }
  return std::nullopt;
}

}  // namespace

std::string ApiMessage(const std::string& message, int32_t statusCode, const std::optional<std::string>& response) {
  return message + "\n\nStatus: " + std::to_string(statusCode) + "\nResponse: \n" +
         (response ? std::string(Platform::Text::Utf16Prefix(*response, kResponseCut)) : std::string("(null)"));
}

std::optional<std::string> TraceIdOf(const std::optional<HeaderMap>& headers) {
  if (!headers) return std::string();
  const auto* values = Find(headers, "x-trace-id");
  if (!values) return std::string();
  if (values->empty()) return std::nullopt;
  return values->front();
}

int32_t RetryAfterSeconds(const std::optional<HeaderMap>& headers) {
  // Any letter case: HTTP/2 replies carry their header names in lower case.
  const std::vector<std::string>* values = Find(headers, "Retry-After");
  if (!values && headers) {
    for (const auto& [name, list] : *headers)
      if (Platform::Text::EqualsIgnoreCaseAscii(name, "Retry-After")) values = &list;
  }
  if (!values || values->empty()) return kDefaultRetryAfter;
  const std::string& last = values->back();
  if (auto seconds = Platform::Text::ParseInteger<int32_t>(Platform::Text::Trim(last), Platform::Text::Sign::None))
    return *seconds;
  if (auto date = ParseHttpDate(last)) {
    int64_t now = Platform::GetClock().UtcMicros() / 1000000;
    int64_t wait = *date - now;
    return static_cast<int32_t>(std::clamp<int64_t>(wait, 0, INT32_MAX));
  }
  return kDefaultRetryAfter;
}

std::optional<int32_t> LocalFailureCode(const std::exception_ptr& error) {
  const std::exception* e = Platform::UnwrapException(error);
  if (!e) return std::nullopt;
  auto of_web = [](const Platform::WebException& web) {
    switch (web.Status()) {
      case Platform::WebExceptionStatus::TrustFailure: return ToInt(CommonErrorCodes::NETWORK_UNTRUSTED);
      case Platform::WebExceptionStatus::Timeout: return ToInt(CommonErrorCodes::NETWORK_TIMEOUT);
      default: return ToInt(CommonErrorCodes::NETWORK_UNREACHABLE);
    }
  };
  if (auto* web = dynamic_cast<const Platform::WebException*>(e)) return of_web(*web);
  if (Platform::IsCancellation(error)) return ToInt(CommonErrorCodes::NETWORK_TIMEOUT);
  if (auto* request = dynamic_cast<const Platform::HttpRequestException*>(e)) {
    const std::exception* inner = Platform::UnwrapException(request->InnerException());
    if (auto* web = dynamic_cast<const Platform::WebException*>(inner)) return of_web(*web);
    if (dynamic_cast<const Platform::AuthenticationException*>(inner)) return ToInt(CommonErrorCodes::NETWORK_UNTRUSTED);
    return ToInt(CommonErrorCodes::NETWORK_UNREACHABLE);
  }
  return std::nullopt;
}

void AddTraceId(ErrorResponse& record, const std::optional<HeaderMap>& headers) {
  if (!record.Errordetails) record.Errordetails.emplace();
  (*record.Errordetails)[kTraceIdDetail] = TraceIdOf(headers);
}

ErrorResponse MakeErrorResponse(int32_t statusCode, const std::optional<std::string>& response,
                                const std::optional<HeaderMap>& headers, const std::exception_ptr& inner) {
  ErrorResponse record;
  record.Error = ToInt(CommonErrorCodes::INTERNAL_ERROR);
  record.Msg = "Internal server error, status code: " + std::to_string(statusCode);
  record.Errordetails.emplace();
  record.Exception = inner;
  (*record.Errordetails)[kResponseDetail] = response;
  (*record.Errordetails)[kTraceIdDetail] = TraceIdOf(headers);
  if (statusCode == 429) {
    record.Error = ToInt(CommonErrorCodes::RATE_LIMITED);
    (*record.Errordetails)[kRetryAfterDetail] = std::to_string(RetryAfterSeconds(headers));
  } else if (statusCode == -100) {
    record.Error = ToInt(CommonErrorCodes::NETWORK_UNREACHABLE);
  } else if (statusCode == -1) {
    if (auto code = LocalFailureCode(inner)) record.Error = *code;
  }
  return record;
}

}  // namespace Korvane::Services::Core::Errors::detail

namespace Korvane::Services::Core::Errors {

bool IsCertificateFailure(const ApiException<ErrorResponse>& e) {
  auto* inner = dynamic_cast<const Platform::Exception*>(Platform::UnwrapException(e.InnerException()));
  return inner && dynamic_cast<const Platform::AuthenticationException*>(Platform::UnwrapException(inner->InnerException()));
}

}  // namespace Korvane::Services::Core::Errors
