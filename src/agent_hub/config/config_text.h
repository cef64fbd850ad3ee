// Text helpers of the configuration model: the trimming the build tooling applies, exact
// enumeration parsing for the type texts of grant and pay types, and member names as text.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/json/enum_names.h"
#include "platform/json/number_text.h"

namespace Halvern::Config {

// Removes leading and trailing white space: ASCII and the Unicode white-space characters
// (no-break space, ideographic space, ...), as editors paste them into configuration fields.
std::string TrimWhiteSpace(std::string_view text);
void TrimInPlace(std::string& text);
void TrimInPlace(std::optional<std::string>& text);

// The member of exactly that name (letter case counts) or the value of a decimal number,
// white space around either ignored; nullopt for anything else.
template <Platform::Json::NamedEnum E>
std::optional<E> ParseEnumExact(std::string_view text) {
  std::string trimmed = TrimWhiteSpace(text);
  for (const auto& [value, name] : KorvaneJsonEnum(Platform::Json::Tag<E>{}).Entries())
    if (name == trimmed) return value;
  if (auto number = Platform::Json::ParseInteger<std::underlying_type_t<E>>(trimmed)) return static_cast<E>(*number);
  return std::nullopt;
}

// The member name of value, or its number as decimal text when it names no member.
template <Platform::Json::NamedEnum E>
std::string EnumText(E value) {
  if (auto name = Platform::Json::EnumName(value)) return std::string(*name);
  return std::to_string(static_cast<std::underlying_type_t<E>>(value));
}

}  // namespace Halvern::Config
