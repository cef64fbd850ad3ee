// The error body of every maker service: {"error": 20005, "msg": "...", "errordetails": {...}}.
// Exception is filled locally with the failure behind the record and never written to JSON
// (it could carry local details out with the record).
#pragma once

#include <cstdint>
#include <exception>
#include <map>
#include <optional>
#include <string>

#include "platform/json/record.h"

namespace Korvane::Services::Core::Errors {

// Detail keys this model writes; services send others too.
inline constexpr const char* kResponseDetail = "Response";
inline constexpr const char* kTraceIdDetail = "TraceId";
inline constexpr const char* kRetryAfterDetail = "Retry-After";

using ErrorDetails = std::map<std::string, std::optional<std::string>>;

struct ErrorResponse {
  // May be absent (0); a JSON null is refused.
  int32_t Error = 0;
  std::optional<std::string> Msg{};
  std::optional<ErrorDetails> Errordetails{};
  std::exception_ptr Exception{};
};
JSON_RECORD(ErrorResponse, (Error, Name("error")), (Msg, Name("msg"), OmitWhenAbsent),
            (Errordetails, Name("errordetails"), OmitWhenAbsent));

}  // namespace Korvane::Services::Core::Errors
