/*
 * Turns identifier text into sixteen bytes and back. Parsing strips the outer wrapping, lets the
 * remaining length decide whether dashes are expected, then reads two digits per byte in text
 * order.
 */
#include "platform/base/guid.h"

#include "platform/base/text.h"

namespace Platform {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<Guid> Guid::Parse(std::string_view text) {
  text = Text::Trim(text);
  // The closing mark must match the opening one. Only 38 characters are unwrapped, so braces
  // around 32 bare digits make 34 and fail the length check.
  if (text.size() == 38 && ((text.front() == '{' && text.back() == '}') || (text.front() == '(' && text.back() == ')')))
    text = text.substr(1, 36);
  const bool dashed = text.size() == 36;
  if (!dashed && text.size() != 32) return std::nullopt;
  if (dashed && (text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-')) return std::nullopt;
  std::array<uint8_t, 16> bytes{};
  size_t at = 0;
  for (size_t i = 0; i < 16; ++i) {
    // Steps over a dash already checked above: after byte 3, at is 8 and moves to 9.
    if (dashed && (at == 8 || at == 13 || at == 18 || at == 23)) ++at;
    int high = HexValue(text[at]);
    int low = HexValue(text[at + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes[i] = static_cast<uint8_t>(high * 16 + low);
    at += 2;
  }
  return Guid(bytes);
}

std::string Guid::ToString() const {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(36);
  for (size_t i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
    out.push_back(kDigits[bytes_[i] >> 4]);
    out.push_back(kDigits[bytes_[i] & 0xF]);
  }
  return out;
}

}  // namespace Platform
