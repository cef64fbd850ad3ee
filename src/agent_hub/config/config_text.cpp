#include "agent_hub/config/config_text.h"

#include <cstdint>

namespace Halvern::Config {
namespace {

bool IsWhiteSpace(uint32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// The code point of the well-formed UTF-8 sequence of length len at p; 0xFFFFFFFF otherwise.
uint32_t Decode(std::string_view text, size_t pos, size_t len) {
  if (pos + len > text.size()) return 0xFFFFFFFF;
  auto byte = [&](size_t i) { return static_cast<unsigned char>(text[pos + i]); };
  uint32_t c = 0;
  switch (len) {
    case 1: return byte(0) < 0x80 ? byte(0) : 0xFFFFFFFF;
    case 2: c = byte(0) & 0x1F; break;
    case 3: c = byte(0) & 0x0F; break;
    default: return 0xFFFFFFFF;  // no white space lies beyond U+FFFF
  }
  for (size_t i = 1; i < len; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0xFFFFFFFF;
    c = (c << 6) | (byte(i) & 0x3F);
  }
  return c;
}

size_t LengthOfLead(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  return 0;
}

}  // namespace

std::string TrimWhiteSpace(std::string_view text) {
  size_t begin = 0;
  while (begin < text.size()) {
    size_t len = LengthOfLead(static_cast<unsigned char>(text[begin]));
    if (len == 0 || !IsWhiteSpace(Decode(text, begin, len))) break;
    begin += len;
  }
  size_t end = text.size();
  while (end > begin) {
    // Step back to the lead byte of the last sequence (at most 3 bytes for white space).
    size_t start = end - 1;
    while (start > begin && end - start < 3 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    size_t len = LengthOfLead(static_cast<unsigned char>(text[start]));
    if (len != end - start || !IsWhiteSpace(Decode(text, start, len))) break;
    end = start;
  }
  return std::string(text.substr(begin, end - begin));
}

void TrimInPlace(std::string& text) { text = TrimWhiteSpace(text); }

void TrimInPlace(std::optional<std::string>& text) {
  if (text) TrimInPlace(*text);
}

}  // namespace Halvern::Config
