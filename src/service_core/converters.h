// The JSON rules that the clients' settings install, as codec rules (platform/json):
//
//   LongToStringConverter / ValueToStringConverter  int64 written as decimal text (a nullable
//       int64 stays a number); read from a number or from decimal text, as every int64 is.
//   NumericDictionaryConverter  maps keyed by an integer (any of the eight kinds, 8-bit
//       included) or an enumeration are text-keyed objects: keys written as decimal text or
//       member name, read back by decimal parse (sign and surrounding white space allowed,
//       within range) or member name in any letter case; a bad key fails the document with
//       "failed to parse json property {0} into {1}" (integers) or "failed to parse json
//       property <key>" (enumerations, and keys that repeat after parsing, "1" and "01").
//       The codec does this for every such map; the converter below names the rule for a
//       member that wants to say so.
//
// A record family whose settings carry both uses kConvertedRules, or a member takes the int64
// rule on its own with (Member, With<LongToStringConverter>).
#pragma once

#include <cstdint>
#include <optional>

#include "platform/json/json.h"

namespace Korvane::Services::Core {

struct LongToStringConverter {
  static void WriteJson(int64_t value, Platform::Json::Document& out, const Platform::Json::Rules& rules) {
    Platform::Json::Rules text_rules = rules;
    text_rules.int64 = Platform::Json::Int64Form::String;
    Platform::Json::WriteValue(value, out, text_rules);
  }
  static void ReadJson(const Platform::Json::Document& in, int64_t& out, const Platform::Json::Rules& rules) {
    Platform::Json::ReadValue(in, out, rules);
  }
};

using ValueToStringConverter = LongToStringConverter;

struct NumericDictionaryConverter {
  template <typename M>
  static void WriteJson(const M& value, Platform::Json::Document& out, const Platform::Json::Rules& rules) {
    CheckKey<M>();
    Platform::Json::WriteValue(value, out, rules);
  }
  template <typename M>
  static void ReadJson(const Platform::Json::Document& in, M& out, const Platform::Json::Rules& rules) {
    CheckKey<M>();
    Platform::Json::ReadValue(in, out, rules);
  }

 private:
  template <typename M>
  static constexpr void CheckKey() {
    using Map = std::remove_cvref_t<decltype(Unwrap(std::declval<M>()))>;
    using Key = typename Map::key_type;
    static_assert(Platform::Json::IntegerType<Key> || std::is_enum_v<Key>,
                  "NumericDictionaryConverter takes maps keyed by integers or enumerations");
  }
  template <typename M>
  static const M& Unwrap(const M& map);
  template <typename M>
  static const M& Unwrap(const std::optional<M>& map);
};

// The rules of a settings object with both converters on the writer's defaults.
inline constexpr Platform::Json::Rules kConvertedRules{Platform::Json::NameStyle::AsDeclared,
                                                       Platform::Json::AbsentMembers::WriteNull,
                                                       Platform::Json::Int64Form::String,
                                                       Platform::Json::EnumForm::Number};

}  // namespace Korvane::Services::Core
