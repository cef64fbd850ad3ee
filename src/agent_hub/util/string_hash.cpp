#include "agent_hub/util/string_hash.h"

#include <array>

#include "agent_hub/util/text_units.h"

namespace Halvern {
namespace {

constexpr uint32_t _crcPoly = 0x04C11DB7;

const std::array<uint32_t, 256>& Table() {
  static const std::array<uint32_t, 256> _crcTable = [] {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i << 24;
      for (int bit = 0; bit < 8; ++bit) c = (c & 0x80000000u) ? (c << 1) ^ _crcPoly : c << 1;
      table[i] = c;
    }
    return table;
  }();
  return _crcTable;
}

}  // namespace

void StringHash::InitCRCTable() { Table(); }

uint32_t StringHash::Hash(std::string_view str) {
  const auto& table = Table();
  uint32_t h = 0;
  for (char16_t c : detail::Utf16Units(str)) h = table[(c ^ h) & 0xFF] ^ (h >> 8);
  return h;
}

uint32_t StringHash::Hash(std::span<const uint8_t> bytes) {
  const auto& table = Table();
  uint32_t h = 0;
  for (uint8_t b : bytes) h = table[(b ^ h) & 0xFF] ^ (h >> 8);
  return h;
}

}  // namespace Halvern
