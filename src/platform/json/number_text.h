// Decimal integer text as the wire has always carried it: optional white space, an optional
// sign, decimal digits, optional white space; no grouping, no hexadecimal, within range.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace Platform::Json {

namespace detail {
// Sign and magnitude of the text; nullopt for a malformed text or a magnitude beyond uint64.
struct ParsedInteger {
  bool negative = false;
  uint64_t magnitude = 0;
};
std::optional<ParsedInteger> ParseIntegerText(std::string_view text);
}  // namespace detail

template <typename T>
std::optional<T> ParseInteger(std::string_view text) {
  static_assert(std::numeric_limits<T>::is_integer);
  auto parsed = detail::ParseIntegerText(text);
  if (!parsed) return std::nullopt;
  if (parsed->negative) {
    if (parsed->magnitude == 0) return T{0};
    if constexpr (!std::numeric_limits<T>::is_signed) {
      return std::nullopt;
    } else {
      // -magnitude >= min  <=>  magnitude <= -(min) as unsigned
      if (parsed->magnitude > static_cast<uint64_t>(-(std::numeric_limits<T>::min() + 1)) + 1) return std::nullopt;
      return static_cast<T>(-static_cast<int64_t>(parsed->magnitude - 1) - 1);
    }
  }
  if (parsed->magnitude > static_cast<uint64_t>(std::numeric_limits<T>::max())) return std::nullopt;
  return static_cast<T>(parsed->magnitude);
}

// The shortest decimal text that reads back as the same float ("0.1", not "0.100000001").
std::string ShortestFloatText(float value);

}  // namespace Platform::Json
