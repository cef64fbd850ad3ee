// Reading and writing JSON text with the record codec (record.h).
//
//   std::string body = Platform::Json::Write(arg);                  // compact
//   auto reply = Platform::Json::Parse<RoleUpgradeReply>(text);     // or throws
//
// Two failure kinds, as callers branch on them:
//   JsonReaderException         the text is not JSON (or nests deeper than kMaxDepth)
//   JsonSerializationException  the JSON does not fit the type: a wrong kind, null for a value
//                               member, an integer out of range, a bad map key, a missing
//                               required member. The text ends with " Path '...'." naming the
//                               place, except for the map-key texts, which are fixed.
// A value is handed out only when the whole document decoded; writing never fails (text that
// is not UTF-8 is written with U+FFFD in its place).
#pragma once

#include <string>
#include <string_view>

#include "platform/base/errors.h"
#include "platform/json/codec_impl.h"

namespace Platform::Json {

// Deeper documents are refused before they are built, so nothing recurses without bound.
inline constexpr int kMaxDepth = 256;

// Parses text into a document; JsonReaderException when it is not one JSON value.
Document ParseDocument(std::string_view text);
// Compact, or indented by two spaces per level.
std::string Dump(const Document& document, bool indent = false);

// rules apply to values that are not records; a record uses its family's rules unless rules say
// RecordRules::Given (kDefaultRulesEverywhere).
template <JsonType T>
Document ToDocument(const T& value, const Rules& rules = kDefaultRules) {
  Document document;
  WriteValue(value, document, rules);
  return document;
}

struct WriteOptions {
  bool indent = false;
  Rules rules = kDefaultRules;
};

template <JsonType T>
std::string Write(const T& value, const WriteOptions& options = {}) {
  return Dump(ToDocument(value, options.rules), options.indent);
}

namespace detail {
[[noreturn]] void ThrowDecodeError(const DecodeError& error);
[[noreturn]] void ThrowForeignError(const std::exception& error);
}  // namespace detail

// JsonSerializationException when the document does not fit T.
template <JsonType T>
T FromDocument(const Document& document, const Rules& rules = kDefaultRules) {
  T result{};
  try {
    ReadValue(document, result, rules);
  } catch (const DecodeError& e) {
    detail::ThrowDecodeError(e);
  } catch (const Platform::Exception&) {
    throw;
  } catch (const nlohmann::json::exception& e) {
    detail::ThrowForeignError(e);
  }
  return result;
}

template <JsonType T>
T Parse(std::string_view text, const Rules& rules = kDefaultRules) {
  return FromDocument<T>(ParseDocument(text), rules);
}

}  // namespace Platform::Json
