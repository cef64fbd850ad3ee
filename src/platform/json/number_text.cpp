#include "platform/json/number_text.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include <nlohmann/json.hpp>

namespace Platform::Json {

namespace detail {

std::optional<ParsedInteger> ParseIntegerText(std::string_view text) {
  auto is_space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  size_t i = 0, end = text.size();
  while (i < end && is_space(text[i])) ++i;
  while (end > i && is_space(text[end - 1])) --end;
  ParsedInteger out;
  if (i < end && (text[i] == '-' || text[i] == '+')) out.negative = text[i++] == '-';
  if (i == end) return std::nullopt;
  for (; i < end; ++i) {
    char c = text[i];
    if (c < '0' || c > '9') return std::nullopt;
    uint64_t digit = static_cast<uint64_t>(c - '0');
    if (out.magnitude > (UINT64_MAX - digit) / 10) return std::nullopt;
    out.magnitude = out.magnitude * 10 + digit;
  }
  return out;
}

}  // namespace detail

std::string ShortestFloatText(float value) {
  char buffer[kNumberBufferSize];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

double FloatAsWritten(float value) {
  char buffer[kNumberBufferSize];
  auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
  double out = value;
  std::from_chars(buffer, written.ptr, out);
  return out;
}

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Decimal exponent of the first significant digit of a valid token with a non-zero digit:
// tells an overflow from an underflow when the double conversion is out of range.
int64_t LeadingExponent(std::string_view token) {
  size_t i = token[0] == '-' ? 1 : 0;
  int64_t integer_digits = 0;
  int64_t leading_fraction_zeros = 0;
  bool significant_in_integer = false;
  for (; i < token.size() && IsDigit(token[i]); ++i) {
    if (token[i] != '0') significant_in_integer = true;
    if (significant_in_integer) ++integer_digits;
  }
  if (i < token.size() && token[i] == '.') {
    for (++i; i < token.size() && IsDigit(token[i]); ++i) {
      if (!significant_in_integer && token[i] == '0') ++leading_fraction_zeros;
      else break;
    }
    while (i < token.size() && IsDigit(token[i])) ++i;
  }
  int64_t exponent = 0;
  if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
    ++i;
    bool negative = false;
    if (token[i] == '+' || token[i] == '-') negative = token[i++] == '-';
    for (; i < token.size(); ++i) {
      exponent = exponent * 10 + (token[i] - '0');
      if (exponent > 1'000'000'000) break;  // far beyond either end of the range
    }
    if (negative) exponent = -exponent;
  }
  return significant_in_integer ? exponent + integer_digits - 1 : exponent - leading_fraction_zeros - 1;
}

}  // namespace

NumberTokenError ParseNumberToken(std::string_view token, NumberValue& out) {
  size_t n = token.size(), i = 0;
  bool negative = i < n && token[i] == '-';
  if (negative) ++i;
  if (i >= n) return NumberTokenError::Malformed;
  // The integer part, added up as it is checked.
  uint64_t magnitude = 0;
  bool fits = true;
  if (token[i] == '0') {
    ++i;
  } else if (token[i] >= '1' && token[i] <= '9') {
    // Nineteen digits always fit 64 bits; only longer runs are checked, digit by digit.
    const size_t start = i;
    for (; i < n && IsDigit(token[i]); ++i) {
      uint64_t digit = static_cast<uint64_t>(token[i] - '0');
      if (i - start < 19) {
        magnitude = magnitude * 10 + digit;
      } else if (fits && (__builtin_mul_overflow(magnitude, 10, &magnitude) ||
                          __builtin_add_overflow(magnitude, digit, &magnitude))) {
        fits = false;
      }
    }
  } else {
    return NumberTokenError::Malformed;
  }
  bool integral = true;
  if (i < n && token[i] == '.') {
    integral = false;
    size_t start = ++i;
    while (i < n && IsDigit(token[i])) ++i;
    if (i == start) return NumberTokenError::Malformed;
  }
  if (i < n && (token[i] == 'e' || token[i] == 'E')) {
    integral = false;
    ++i;
    if (i < n && (token[i] == '+' || token[i] == '-')) ++i;
    size_t start = i;
    while (i < n && IsDigit(token[i])) ++i;
    if (i == start) return NumberTokenError::Malformed;
  }
  if (i != n) return NumberTokenError::Malformed;

  // Integers that do not fit 64 bits are held as floating point, as the document layer does.
  if (integral && fits) {
    if (!negative) {
      out = NumberValue::OfUnsigned(magnitude);
      return NumberTokenError::None;
    }
    if (magnitude <= static_cast<uint64_t>(INT64_MAX) + 1) {
      out = NumberValue::OfInteger(magnitude == 0 ? 0 : -static_cast<int64_t>(magnitude - 1) - 1);
      return NumberTokenError::None;
    }
  }
  double value = 0;
  auto result = std::from_chars(token.data(), token.data() + n, value);
  if (result.ec == std::errc::result_out_of_range) {
    if (LeadingExponent(token) >= 0) return NumberTokenError::Overflow;
    value = negative ? -0.0 : 0.0;
  } else if (result.ec != std::errc() || result.ptr != token.data() + n) {
    return NumberTokenError::Malformed;
  }
  out = NumberValue::OfFloat(value);
  return NumberTokenError::None;
}

char* FormatDouble(double value, char* buffer) {
  return nlohmann::detail::to_chars(buffer, buffer + kNumberBufferSize, value);
}

std::string DoubleText(double value) {
  if (!std::isfinite(value)) return "null";
  char buffer[kNumberBufferSize];
  return std::string(buffer, FormatDouble(value, buffer));
}

}  // namespace Platform::Json
