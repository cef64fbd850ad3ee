// A 32-bit table-driven string hash of the kit's own. The table is built MSB-first while the
// update runs LSB-first, so it is not the standard CRC-32; its values are what stored data and
// the game logic expect ("abc" hashes to 0xF5D3E796).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace Halvern {

class StringHash {
 public:
  // Over the UTF-16 units of the text (only each unit's low byte reaches the table index).
  static uint32_t Hash(std::string_view str);
  static uint32_t Hash(std::span<const uint8_t> bytes);
  // Fills the table once; safe from several threads.
  static void InitCRCTable();
};

}  // namespace Halvern
