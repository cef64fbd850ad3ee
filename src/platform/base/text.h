// Text helpers shared by the layers. Lengths that the system counts "in characters" are UTF-16
// code units of the UTF-8 text.
#pragma once

#include <charconv>
#include <concepts>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace Platform::Text {

// UTF-16 code units of a UTF-8 text: 1 per code point below U+10000, 2 above. A byte that is
// not part of a well-formed sequence counts as one unit (it would decode to U+FFFD).
size_t Utf16Length(std::string_view utf8);

// The longest prefix of utf8 that is at most max_units UTF-16 units long; never splits a code
// point, so never a surrogate pair.
std::string_view Utf16Prefix(std::string_view utf8, size_t max_units);

// The text's code points, each as its own bytes; a byte that is not part of a well-formed
// sequence stands alone.
std::vector<std::string_view> CodePoints(std::string_view utf8);
// The code point of one well-formed sequence; U+FFFD for anything else.
char32_t CodePointOf(std::string_view sequence);
// bytes as UTF-8 text: well-formed sequences kept, every other byte replaced by U+FFFD, as a
// text decoder does with bytes from outside.
std::string ToValidUtf8(std::string_view bytes);
// UTF-16 bytes (little- or big-endian, no byte-order mark) as UTF-8 text; an unpaired
// surrogate, and an odd byte at the end, become U+FFFD.
std::string Utf16ToUtf8(std::string_view bytes, bool big_endian);

std::string ToLowerAscii(std::string_view text);
std::string ToUpperAscii(std::string_view text);
bool EqualsIgnoreCaseAscii(std::string_view a, std::string_view b);
inline char ToLowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether a sign may lead the digits of ParseInteger.
enum class Sign { Allowed, None };

// The decimal integer text spells, when it fits T: ASCII digits only, led by "+" or (for
// signed T) "-" when sign allows it. No white space, no other characters, no overflow.
template <std::integral T>
std::optional<T> ParseInteger(std::string_view text, Sign sign = Sign::Allowed) {
  if (sign == Sign::Allowed && text.size() > 1 && text.front() == '+' && text[1] != '-')
    text.remove_prefix(1);
  else if (sign == Sign::None && !text.empty() && text.front() == '-')
    return std::nullopt;
  T value{};
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

// Removes leading and trailing ASCII white space (space, tab, CR, LF, VT, FF).
std::string_view Trim(std::string_view text);

// Splits on every occurrence of separator; empty parts are kept.
std::vector<std::string> Split(std::string_view text, std::string_view separator);
std::string Join(const std::vector<std::string>& parts, std::string_view separator);

// Replaces every {0}, {1}, ... with the argument of that index, as composite log lines are
// formed.
std::string FormatIndexed(std::string_view pattern, const std::vector<std::string>& args);

// text as one URI component (RFC 3986): the unreserved ASCII characters (letters, digits,
// "-", ".", "_", "~") as they are, every other byte as "%XX" in upper-case hex.
std::string PercentEncode(std::string_view text);
// Undoes every "%XX" (either case); a "%" not followed by two hex digits stays as it is, and "+"
// stays "+". The bytes that come out are made valid UTF-8 (U+FFFD in place of bad sequences).
std::string PercentDecode(std::string_view text);

}  // namespace Platform::Text
