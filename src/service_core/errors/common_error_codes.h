// The well-known values of ErrorResponse::Error. Services also answer numbers of their own
// (101006, 20005), so Error stays a plain integer.
#pragma once

#include <cstdint>

#include "platform/json/enum_names.h"

namespace Korvane::Services::Core::Errors {

enum class CommonErrorCodes : int32_t {
  SUCCESS = 0,
  INVALID_INPUT = 1,
  NOT_FOUND = 2,
  ALREADY_EXISTS = 3,
  TEMPORARY_UNAVAILABLE = 4,
  CLOSED = 5,
  NETWORK_UNREACHABLE = 30,
  NETWORK_TIMEOUT = 31,
  NETWORK_UNTRUSTED = 32,
  RATE_LIMITED = 33,
  OVERLOAD = 34,
  INTERNAL_ERROR = 100,
};
JSON_ENUM(CommonErrorCodes, SUCCESS, INVALID_INPUT, NOT_FOUND, ALREADY_EXISTS, TEMPORARY_UNAVAILABLE, CLOSED,
          NETWORK_UNREACHABLE, NETWORK_TIMEOUT, NETWORK_UNTRUSTED, RATE_LIMITED, OVERLOAD, INTERNAL_ERROR);

constexpr int32_t ToInt(CommonErrorCodes code) { return static_cast<int32_t>(code); }

}  // namespace Korvane::Services::Core::Errors
