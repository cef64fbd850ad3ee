// The rule sets of the record codec: how a family of records names its members and writes
// absent members, 64-bit integers and enumerations, and the per-member options that override
// them. See record.h for how records declare their members.
#pragma once

#include <cstdint>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "platform/json/record_fwd.h"

namespace Platform::Json {

// The document layer: an object keeps its members in the order they were read or written.
using Document = nlohmann::ordered_json;

// How a member's JSON name follows from its C++ name.
enum class NameStyle : uint8_t {
  AsDeclared,  // "Area_Spot" -> "Area_Spot"
  LowerFirst,  // "OriginMapIDs" -> "originMapIDs" (only the first letter changes)
};

// What the writer does with an absent member (empty optional, null pointer).
enum class AbsentMembers : uint8_t { WriteNull, Omit };

// How an int64 is written. Reading always takes a number or a string of decimal digits.
// The String form applies to plain int64 values (members, list elements, map values), not to
// nullable ones (std::optional<int64_t>), which stay numbers.
enum class Int64Form : uint8_t { Number, String };

// How an enumeration is written. Reading takes the number and, unless EnumText::Refused, the
// member name in any letter case or the number as text.
enum class EnumForm : uint8_t { Number, Name };

// Whether reading takes an enumeration given as text. Refused: only its number is its value,
// and a text is a value of the wrong kind.
enum class EnumText : uint8_t { Accepted, Refused };

// Whose rules the writer applies to a record. Family: the record's own family's. Given: the
// rules handed to the writer, in place of the family's, with only the record's per-member
// options on top; nested records follow. Reading always goes by the family, which takes both
// forms (names match exactly, then in any letter case; int64 read either way, enumerations
// too unless the family refuses their text).
enum class RecordRules : uint8_t { Family, Given };

// What reading makes of a null element in a list of a family's records (held by value): a
// record at its start state, or no element at all, with a warning naming the list and index.
// The element's own family decides, whoever holds the list.
enum class NullElements : uint8_t { Start, Drop };

struct Rules {
  NameStyle names = NameStyle::AsDeclared;
  AbsentMembers absent = AbsentMembers::WriteNull;
  Int64Form int64 = Int64Form::Number;
  EnumForm enums = EnumForm::Number;
  RecordRules records = RecordRules::Family;
  EnumText enum_text = EnumText::Accepted;
  NullElements null_elements = NullElements::Start;
};

// The writer's defaults: names as declared, absent members written as null, numbers for
// int64 and enumerations.
inline constexpr Rules kDefaultRules{};

// The writer's defaults for every value, records of any family included: what a JSON writer
// with default settings and no converters makes of them.
inline constexpr Rules kDefaultRulesEverywhere{NameStyle::AsDeclared, AbsentMembers::WriteNull, Int64Form::Number,
                                               EnumForm::Number, RecordRules::Given};

// Game records (requests, replies, shared records, the player save): first letter
// lower-cased, absent members left out, int64 as decimal text, enumerations as numbers both
// ways (a member name is no enumeration value here).
inline constexpr Rules kGameRecordRules{NameStyle::LowerFirst, AbsentMembers::Omit, Int64Form::String,
                                        EnumForm::Number,     RecordRules::Family, EnumText::Refused};

// The game's configuration document and its table rows: as game records, but names as declared.
inline constexpr Rules kGameConfigRules{NameStyle::AsDeclared, AbsentMembers::Omit, Int64Form::String,
                                        EnumForm::Number,      RecordRules::Family, EnumText::Refused};

// Per-member options, written inside the field list as (Member, Option, ...).
namespace options {

// A JSON name of the member's own, instead of the family's naming rule.
struct Name {
  constexpr explicit Name(std::string_view v) : value(v) {}
  std::string_view value;
};

struct Int64Option {
  Int64Form form;
};
// int64 written as decimal text / as a number, whatever the family says.
inline constexpr Int64Option AsString{Int64Form::String};
inline constexpr Int64Option AsNumber{Int64Form::Number};

struct EnumOption {
  EnumForm form;
};
// Enumerations written by member name (a value without a name as its number) / as numbers.
inline constexpr EnumOption ByName{EnumForm::Name};
inline constexpr EnumOption AsInteger{EnumForm::Number};

struct AbsentOption {
  AbsentMembers absent;
};
inline constexpr AbsentOption OmitWhenAbsent{AbsentMembers::Omit};
inline constexpr AbsentOption NullWhenAbsent{AbsentMembers::WriteNull};

// Decoding fails when the JSON object does not carry the member.
struct RequiredOption {};
inline constexpr RequiredOption Required{};

// The member is written and read by converter C instead of by its type's rules (see record.h).
template <typename C>
struct WithConverter {};
template <typename C>
inline constexpr WithConverter<C> With{};

}  // namespace options

// The integer types the codec reads and writes as JSON integers: every built-in integer type
// but bool and the character types.
template <typename T>
concept IntegerType = std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char> &&
                      !std::is_same_v<T, wchar_t> && !std::is_same_v<T, char8_t> &&
                      !std::is_same_v<T, char16_t> && !std::is_same_v<T, char32_t>;


}  // namespace Platform::Json
