// Numbers as the wire carries them.
//
// Integer text: optional white space, an optional sign, decimal digits, optional white space; no
// grouping, no hexadecimal, within range. JSON number tokens are classified the way the
// document layer holds them (negative integer, non-negative integer, floating point), and
// floating-point values are written in the document layer's shortest form, so text written
// straight from records reads the same as a written document.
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

// The double a float is written as: the one nearest its shortest text, so that it prints as
// that text again.
double FloatAsWritten(float value);

// A JSON number: a negative integer (Integer), a non-negative one (Unsigned) or a
// floating-point value, which integers beyond 64 bits become.
struct NumberValue {
  enum class Type : uint8_t { Integer, Unsigned, Float };
  Type type = Type::Unsigned;
  int64_t integer = 0;
  uint64_t unsigned_integer = 0;
  double floating = 0;

  static NumberValue OfInteger(int64_t v) { return {Type::Integer, v, 0, 0}; }
  static NumberValue OfUnsigned(uint64_t v) { return {Type::Unsigned, 0, v, 0}; }
  static NumberValue OfFloat(double v) { return {Type::Float, 0, 0, v}; }
};

enum class NumberTokenError : uint8_t { None, Malformed, Overflow };

// Reads one JSON number token (no surrounding white space). A magnitude too large for a double
// is an Overflow; one too small reads as zero of its sign.
NumberTokenError ParseNumberToken(std::string_view token, NumberValue& out);

// Room for any number FormatDouble writes.
inline constexpr size_t kNumberBufferSize = 64;
// Writes a finite double in the document layer's shortest round-trip form ("0.1", "1.0",
// "1e+39"); returns the end of the text.
char* FormatDouble(double value, char* buffer);
std::string DoubleText(double value);

}  // namespace Platform::Json
