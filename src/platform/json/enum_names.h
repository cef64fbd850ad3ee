// Member names of enumerations, declared once next to the enumeration:
//
//   enum class SagaChoice : int32_t { None = 0, STR = 1, DEX = 2, INT = 3 };
//   JSON_ENUM(SagaChoice, None, STR, DEX, INT);
//
// The codec writes them under EnumForm::Name and reads them (in any letter case) under every
// form; EnumName and ParseEnum give the same lookups to other code.
#pragma once

#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/base/text.h"
#include "platform/json/macro_list.h"
#include "platform/json/record_fwd.h"

namespace Platform::Json {

template <typename E>
class EnumInfo {
 public:
  EnumInfo(std::initializer_list<std::pair<E, std::string_view>> entries) : entries_(entries) {}

  // The first declared name of value; nullopt for a value that names no member.
  std::optional<std::string_view> NameOf(E value) const {
    for (const auto& [v, name] : entries_)
      if (v == value) return name;
    return std::nullopt;
  }
  // The member of that name: an exact match first, then one that differs only in ASCII case.
  std::optional<E> FromName(std::string_view name) const {
    for (const auto& [v, n] : entries_)
      if (n == name) return v;
    for (const auto& [v, n] : entries_)
      if (Text::EqualsIgnoreCaseAscii(n, name)) return v;
    return std::nullopt;
  }
  const std::vector<std::pair<E, std::string_view>>& Entries() const { return entries_; }

 private:
  std::vector<std::pair<E, std::string_view>> entries_;
};

template <typename E>
concept NamedEnum = std::is_enum_v<E> && requires { KorvaneJsonEnum(Tag<E>{}); };

template <NamedEnum E>
std::optional<std::string_view> EnumName(E value) {
  return KorvaneJsonEnum(Tag<E>{}).NameOf(value);
}

// A member name (any letter case) or the decimal number of a value; nullopt otherwise.
template <NamedEnum E>
std::optional<E> ParseEnum(std::string_view text);

}  // namespace Platform::Json

#define KJ_ENUM_ENTRY(E, member) std::pair<E, std::string_view>{E::member, #member}

#define JSON_ENUM(E, ...)                                                                 \
  [[maybe_unused]] inline const ::Platform::Json::EnumInfo<E>& KorvaneJsonEnum(           \
      ::Platform::Json::Tag<E>) {                                                         \
    static const ::Platform::Json::EnumInfo<E> info{KJ_FOR_EACH(KJ_ENUM_ENTRY, E, __VA_ARGS__)}; \
    return info;                                                                          \
  }                                                                                       \
  const ::Platform::Json::EnumInfo<E>& KorvaneJsonEnum(::Platform::Json::Tag<E>)
