/*
 * Walks UTF-8 input one sequence at a time and either re-encodes it as UTF-16 units or copies it
 * through. Both public functions share one decoder and one rule: a length of 0 yields U+FFFD and
 * moves on by a single byte, any other length moves past the whole sequence. They therefore put
 * their replacements at the same places.
 */
#include "agent_hub/util/text_units.h"

#include <cstdint>

namespace Halvern::detail {
namespace {

// The code point of the well-formed sequence at s[i] and its length; length 0 when malformed.
char32_t Decode(std::string_view s, size_t i, size_t& length) {
  auto b = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
  auto cont = [&](size_t k) { return k < s.size() && (b(k) & 0xC0) == 0x80; };
  uint8_t lead = b(i);
  length = 0;
  if (lead < 0x80) {
    length = 1;
    return lead;
  }
  // 0xC0 and 0xC1 are left out as leads because they could only begin overlong forms of ASCII.
  if (lead >= 0xC2 && lead <= 0xDF && cont(i + 1)) {
    length = 2;
    return (char32_t{lead} & 0x1F) << 6 | (b(i + 1) & 0x3F);
  }
  if (lead >= 0xE0 && lead <= 0xEF && cont(i + 1) && cont(i + 2)) {
    // E0 80 80 would be an overlong form and ED A0 80 the surrogate D800; length is still 0 here,
    // so both count as malformed.
    if ((lead == 0xE0 && b(i + 1) < 0xA0) || (lead == 0xED && b(i + 1) >= 0xA0)) return 0;
    length = 3;
    return (char32_t{lead} & 0x0F) << 12 | char32_t(b(i + 1) & 0x3F) << 6 | (b(i + 2) & 0x3F);
  }
  if (lead >= 0xF0 && lead <= 0xF4 && cont(i + 1) && cont(i + 2) && cont(i + 3)) {
    // Holds the result between U+10000 and U+10FFFF: F0 8F would be overlong, F4 90 too large.
    if ((lead == 0xF0 && b(i + 1) < 0x90) || (lead == 0xF4 && b(i + 1) >= 0x90)) return 0;
    length = 4;
    return (char32_t{lead} & 0x07) << 18 | char32_t(b(i + 1) & 0x3F) << 12 | char32_t(b(i + 2) & 0x3F) << 6 |
           (b(i + 3) & 0x3F);
  }
  return 0;
}

}  // namespace

std::u16string Utf16Units(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    size_t length;
    char32_t c = Decode(utf8, i, length);
    if (length == 0) {
      out.push_back(u'\uFFFD');
      ++i;
      continue;
    }
    // Surrogate pair: U+1F600 less 0x10000 is 0xF600, whose top bits 0x3D give D83D and whose low
    // ten bits 0x200 give DE00.
    if (c >= 0x10000) {
      c -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(c));
    }
    i += length;
  }
  return out;
}

std::string RepairUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size();) {
    size_t length;
    Decode(bytes, i, length);
    if (length == 0) {
      out += "\xEF\xBF\xBD";
      ++i;
    } else {
      out.append(bytes.substr(i, length));
      i += length;
    }
  }
  return out;
}

}  // namespace Halvern::detail
