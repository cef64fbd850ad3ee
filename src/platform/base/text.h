// Text helpers shared by the layers. Lengths that the system counts "in characters" are UTF-16
// code units of the UTF-8 text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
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

std::string ToLowerAscii(std::string_view text);
std::string ToUpperAscii(std::string_view text);
bool EqualsIgnoreCaseAscii(std::string_view a, std::string_view b);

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

}  // namespace Platform::Text
