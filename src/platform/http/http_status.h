// Names of HTTP status codes, as the platform's status enumeration spells them ("NotFound" for
// 404). Log lines and error messages print these names.
#pragma once

#include <string>

namespace Platform::Http {

// The name of status ("OK", "NotFound", "TooManyRequests"), or empty text when it has none.
const char* StatusName(int status) noexcept;
// The name when there is one, else the number in decimal.
std::string StatusNameOrNumber(int status);

inline bool IsSuccessStatus(int status) noexcept { return status >= 200 && status <= 299; }

}  // namespace Platform::Http
