// A 128-bit identifier in its usual text forms. The service records carry them as text
// ("3f2504e0-4f89-11d3-9a0c-0305e82c3301"); the all-zero value stands for "none given".
//
//   auto id = Guid::Parse(text);          // nullopt for anything that is not a GUID
//   id->ToString();                       // lower-case, hyphenated
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

class Guid {
 public:
  // The all-zero identifier.
  constexpr Guid() = default;
  // The bytes in text order: the first byte is the first two hex digits.
  explicit constexpr Guid(const std::array<uint8_t, 16>& bytes) : bytes_(bytes) {}

  // 32 hex digits, either bare or as 8-4-4-4-12 groups, the grouped form optionally inside
  // braces or parentheses; letters in either case, white space around allowed.
  static std::optional<Guid> Parse(std::string_view text);

  // 8-4-4-4-12 lower-case hex digits.
  std::string ToString() const;
  bool IsEmpty() const { return *this == Guid(); }
  const std::array<uint8_t, 16>& Bytes() const { return bytes_; }

  friend constexpr auto operator<=>(const Guid&, const Guid&) = default;

 private:
  std::array<uint8_t, 16> bytes_{};
};

}  // namespace Platform
