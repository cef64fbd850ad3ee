// Reading and writing JSON text with the record codec (record.h).
//
//   std::string body = Platform::Json::Write(arg);                  // compact
//   auto reply = Platform::Json::Parse<RoleUpgradeReply>(text);     // or throws
//   auto first = Platform::Json::ParseFirst<RoleUpgradeReply>(body); // what follows is not read
//
// Text is read on demand, without building a document, and written straight out; a member
// with a converter, or of a document type, gets a document of its own value only. The
// document forms (ToDocument, FromDocument) follow the same rules, for callers that hold a
// document; Write gives byte for byte what Dump(ToDocument(...)) gives.
//
// Two failure kinds, as callers branch on them:
//   JsonReaderException         the text is not JSON (or nests deeper than kMaxDepth); this
//                               wins over a value that does not fit, wherever in the text
//   JsonSerializationException  the JSON does not fit the type: a wrong kind, null for a value
//                               member, an integer out of range, a bad map key, a missing
//                               required member. The text ends with " Path '...'." naming the
//                               place, except for the map-key texts, which are fixed.
// A value is handed out only when the whole document decoded; writing never fails (text that
// is not UTF-8 is written with U+FFFD in its place; U+0085, U+2028 and U+2029 go escaped).
// Error texts are valid UTF-8.
// Objects with many members read in time linear in their size.
#pragma once

#include <string>
#include <string_view>

#include "platform/base/errors.h"
#include "platform/json/codec_impl.h"
#include "platform/json/text_reader.h"

namespace Platform::Json {

struct WriteOptions {
  bool indent = false;
  Rules rules = kDefaultRules;
};

namespace detail {
using ReadFunction = void (*)(ValueReader& in, void* out, const Rules& rules);
using WriteFunction = void (*)(const void* value, ValueWriter& out, const Rules& rules);
template <typename T>
void ReadInto(ValueReader& in, void* out, const Rules& rules) {
  ReadFrom(in, *static_cast<T*>(out), rules);
}
template <typename T>
void WriteFrom(const void* value, ValueWriter& out, const Rules& rules) {
  WriteTo(*static_cast<const T*>(value), out, rules);
}
using ResetFunction = void (*)(void* out);
template <typename T>
void ResetValue(void* out) {
  *static_cast<T*>(out) = T{};
}
// capacity: the bytes that may be read from text.data(), for reading a padded text in place.
void ParseText(std::string_view text, size_t capacity, ReadFunction read, void* out, const Rules& rules);
// The first value of text only; reset gives out its start state again when it must be re-read.
void ParseFirstText(std::string_view text, size_t capacity, ReadFunction read, ResetFunction reset, void* out,
                    const Rules& rules);
void ReadDocument(const Document& document, ReadFunction read, void* out, const Rules& rules);
std::string WriteText(WriteFunction write, const void* value, const WriteOptions& options);
Document WriteDocument(WriteFunction write, const void* value, const Rules& rules);
}  // namespace detail

namespace detail {
Document ParseDocument(std::string_view text, size_t capacity);
}  // namespace detail

// Parses text into a document; JsonReaderException when it is not one JSON value. A string with
// spare capacity for the parser's padding is read where it is.
inline Document ParseDocument(std::string_view text) { return detail::ParseDocument(text, 0); }
template <typename Text>
  requires std::is_same_v<Text, std::string>
Document ParseDocument(const Text& text) {
  return detail::ParseDocument(text, text.capacity());
}
// Compact, or indented by two spaces per level.
std::string Dump(const Document& document, bool indent = false);

// A member of an object as text, as loosely typed peers hand values on: a string's value, any
// other value's compact JSON text; empty when the member is absent or null, or document is no
// object.
std::string MemberText(const Document& document, std::string_view name);

// rules apply to values that are not records (a record always uses its family's rules).
template <JsonType T>
Document ToDocument(const T& value, const Rules& rules = kDefaultRules) {
  return detail::WriteDocument(&detail::WriteFrom<T>, &value, rules);
}

template <JsonType T>
std::string Write(const T& value, const WriteOptions& options = {}) {
  return detail::WriteText(&detail::WriteFrom<T>, &value, options);
}

// JsonSerializationException when the document does not fit T.
template <JsonType T>
T FromDocument(const Document& document, const Rules& rules = kDefaultRules) {
  T result{};
  detail::ReadDocument(document, &detail::ReadInto<T>, &result, rules);
  return result;
}

template <JsonType T>
T Parse(std::string_view text, const Rules& rules = kDefaultRules) {
  T result{};
  detail::ParseText(text, 0, &detail::ReadInto<T>, &result, rules);
  return result;
}
// A string with spare capacity for the parser's padding is read where it is, without a copy.
template <JsonType T, typename Text>
  requires std::is_same_v<Text, std::string>
T Parse(const Text& text, const Rules& rules = kDefaultRules) {
  T result{};
  detail::ParseText(text, text.capacity(), &detail::ReadInto<T>, &result, rules);
  return result;
}

// The first JSON value of text as T; whatever follows it is not read (a body may carry more
// than its value). Failures as Parse gives them, for that value.
template <JsonType T>
T ParseFirst(std::string_view text, const Rules& rules = kDefaultRules) {
  T result{};
  detail::ParseFirstText(text, 0, &detail::ReadInto<T>, &detail::ResetValue<T>, &result, rules);
  return result;
}
template <JsonType T, typename Text>
  requires std::is_same_v<Text, std::string>
T ParseFirst(const Text& text, const Rules& rules = kDefaultRules) {
  T result{};
  detail::ParseFirstText(text, text.capacity(), &detail::ReadInto<T>, &detail::ResetValue<T>, &result, rules);
  return result;
}

}  // namespace Platform::Json
