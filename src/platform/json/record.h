// Records: plain structs that list their members once, after the struct, in the namespace
// that holds it. One generic codec (json.h) writes and reads every record with the rules of
// the record's family; no record has JSON code of its own.
//
//   struct ChestItem {                            // a game record: "iDs", "num"
//     std::optional<std::vector<int32_t>> IDs{};  // reference member: left out when absent, null reads as absent
//     int32_t Num = 0;                            // value member: always written, null refused
//   };
//   GAME_RECORD(ChestItem, IDs, Num);
//
// Families (rules.h):
//   JSON_RECORD(T, ...)         the writer's defaults: names as declared, absent written as null
//   GAME_RECORD(T, ...)         game records: first letter lower-cased, absent left out,
//                               int64 as decimal text, enumerations as numbers
//   GAME_CONFIG_RECORD(T, ...)  the configuration document and its rows: as game records,
//                               names as declared
//   JSON_RECORD_WITH(T, rules, ...)  any other family, rules a Platform::Json::Rules
//
// Records declared in a header, with their field list in one .cpp file: the codec's code for
// their members is compiled there only, however many files include the header.
//   header:  struct ChestItem {...};  JSON_RECORD_DECLARE(ChestItem);   (record_fwd.h)
//   .cpp:    GAME_RECORD_DEFINE(ChestItem, IDs, Num);
// with JSON_RECORD_DEFINE, GAME_CONFIG_RECORD_DEFINE and JSON_RECORD_DEFINE_WITH alike.
//
// Class templates: JSON_TEMPLATE_RECORD((typename T), HttpError<T>, errorCode, message, ok);
// (JSON_TEMPLATE_RECORD_WITH(params, type, rules, ...) for another family). A type name with
// a comma in it goes in parentheses: (Pair<A, B>).
//
// A member can carry options, written as a parenthesised item; they override the family:
//   GAME_RECORD(BasicAttrEntry, Id, (Hp, Name("hp")), (OrderId, AsString), (Channel, ByName),
//               (Token, Required), (When, With<MyTimeConverter>));
//   Name("x")        the JSON name x instead of the family's rule
//   AsString / AsNumber      int64 as decimal text / as a number
//   ByName / AsInteger       enumerations by member name (JSON_ENUM) / as numbers
//   OmitWhenAbsent / NullWhenAbsent  how an absent member is written
//   Required         decoding fails when the object does not carry the member
//   With<C>          converter C writes and reads the member (C::Write(const M&, Document&,
//                    const Rules&), C::Read(const Document&, M&, const Rules&), or the same as
//                    WriteJson / ReadJson; optionally C::IsAbsent(const M&)). Reading JSON
//                    text, the converter gets a document of that member's value only.
//
// What a C++ member type means in JSON:
//   bool, integers, float, double, enumerations, DateTime   value kinds: JSON null is an error
//       (enumerations need a fixed underlying type, as every enum class has: any number of
//       that type is kept, named or not)
//   std::string, std::vector, maps, records held by value   reference kinds that cannot be absent:
//                                                           null leaves them at their start (a
//                                                           list element of a family with
//                                                           NullElements::Drop is left out)
//   std::optional<X>, std::shared_ptr<X>                    absent when empty; null reads as absent
//   std::map / std::unordered_map / OrderedMap with text, integer or enumeration keys
//                                                           an object keyed by the key's text;
//                                                           OrderedMap keeps the document's order
//   Document, nlohmann::json                                any JSON, kept as it is
// A type outside this list needs a converter: an overload KorvaneJsonConverter(Tag<T>) in T's
// namespace returning the converter type. A member declared as a pointer to a polymorphic base
// decodes only through such a converter over its known concrete types (Polymorphic<...>):
// the data never picks a C++ type by name.
//
// Reading: a JSON member fills the record member whose JSON name is identical, else the one
// whose JSON name differs only in ASCII letter case; unknown members are skipped; members the
// object does not carry keep their start values. A member that appears twice takes its later
// value. The lookup tables are built once per record. JSON names must be unique within a
// record. Give every member an initialiser ({} for the reference members) so designated
// initialisers may leave members out under -Wextra.
#pragma once

#include "platform/json/codec_impl.h"
#include "platform/json/macro_list.h"
#include "platform/json/record_fwd.h"

#define KJ_FIELD(T, item) KJ_CAT(KJ_FIELD_, KJ_IS_PAREN(item))(T, item)
#define KJ_FIELD_0(T, member) ::Platform::Json::detail::MakeField<T, &T::member>(#member)
#define KJ_FIELD_1(T, item) KJ_APPLY(KJ_FIELD_WITH, (T, KJ_UNPAREN item))
#define KJ_FIELD_WITH(T, member, ...)                                                        \
  [] {                                                                                       \
    using namespace ::Platform::Json::options;                                               \
    return ::Platform::Json::detail::MakeField<T, &T::member>(#member __VA_OPT__(, ) __VA_ARGS__); \
  }()

// The member table's definition; specifiers is "inline" for a header, empty for a .cpp file.
#define KJ_DESCRIBE(specifiers, T, rules, ...)                                                    \
  specifiers const ::Platform::Json::RecordInfo<T>& KorvaneJsonDescribe(::Platform::Json::Tag<T>) { \
    static const ::Platform::Json::RecordInfo<T> info(rules, {KJ_FOR_EACH(KJ_FIELD, T, __VA_ARGS__)}); \
    return info;                                                                                  \
  }                                                                                               \
  const ::Platform::Json::RecordInfo<T>& KorvaneJsonDescribe(::Platform::Json::Tag<T>)

#define JSON_RECORD_WITH(T, rules, ...) KJ_DESCRIBE([[maybe_unused]] inline, T, rules, __VA_ARGS__)
#define JSON_RECORD(T, ...) JSON_RECORD_WITH(T, ::Platform::Json::kDefaultRules, __VA_ARGS__)
#define GAME_RECORD(T, ...) JSON_RECORD_WITH(T, ::Platform::Json::kGameRecordRules, __VA_ARGS__)
#define GAME_CONFIG_RECORD(T, ...) JSON_RECORD_WITH(T, ::Platform::Json::kGameConfigRules, __VA_ARGS__)

#define JSON_RECORD_DEFINE_WITH(T, rules, ...) KJ_DESCRIBE(, T, rules, __VA_ARGS__)
#define JSON_RECORD_DEFINE(T, ...) JSON_RECORD_DEFINE_WITH(T, ::Platform::Json::kDefaultRules, __VA_ARGS__)
#define GAME_RECORD_DEFINE(T, ...) JSON_RECORD_DEFINE_WITH(T, ::Platform::Json::kGameRecordRules, __VA_ARGS__)
#define GAME_CONFIG_RECORD_DEFINE(T, ...) \
  JSON_RECORD_DEFINE_WITH(T, ::Platform::Json::kGameConfigRules, __VA_ARGS__)

// The codec's functions for members of one C++ type that the records of many files hold, made
// in one .cpp file and only declared to the others, so each file need not compile its own:
//   shared header:  JSON_MEMBER_TYPE_DECLARE(std::vector<Item>);
//   one .cpp file:  JSON_MEMBER_TYPE_DEFINE(std::vector<Item>);
#define JSON_MEMBER_TYPE_DECLARE(...) extern template struct ::Platform::Json::detail::MemberOps<__VA_ARGS__, void>
#define JSON_MEMBER_TYPE_DEFINE(...) template struct ::Platform::Json::detail::MemberOps<__VA_ARGS__, void>

// (X) -> X; X -> X.
#define KJ_TYPE(x) KJ_CAT(KJ_TYPE_, KJ_IS_PAREN(x))(x)
#define KJ_TYPE_0(x) x
#define KJ_TYPE_1(x) KJ_UNPAREN x

#define JSON_TEMPLATE_RECORD_WITH(params, type, rules, ...)                                         \
  template <KJ_UNPAREN params>                                                                      \
  const ::Platform::Json::RecordInfo<KJ_TYPE(type)>& KorvaneJsonDescribe(                           \
      ::Platform::Json::Tag<KJ_TYPE(type)>) {                                                       \
    using KjRecord = KJ_TYPE(type);                                                                 \
    static const ::Platform::Json::RecordInfo<KjRecord> info(rules, {KJ_FOR_EACH(KJ_FIELD, KjRecord, __VA_ARGS__)}); \
    return info;                                                                                    \
  }                                                                                                 \
  static_assert(true)
#define JSON_TEMPLATE_RECORD(params, type, ...) \
  JSON_TEMPLATE_RECORD_WITH(params, type, ::Platform::Json::kDefaultRules, __VA_ARGS__)
