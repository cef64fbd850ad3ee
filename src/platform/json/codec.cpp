#include <charconv>
#include <cstring>

#include "platform/base/text.h"
#include "platform/json/json.h"
#include "platform/json/record.h"

namespace Platform::Json {

std::string DecodeError::Path() const {
  std::string path;
  for (auto it = segments_.rbegin(); it != segments_.rend(); ++it) {
    if (!path.empty() && (*it)[0] != '[') path += '.';
    path += *it;
  }
  return path;
}

void Fail(std::string message) { throw DecodeError(std::move(message)); }

void FailExact(std::string message, std::exception_ptr inner) {
  throw DecodeError(std::move(message), true, std::move(inner));
}

std::string_view KindOf(const Document& value) {
  switch (value.type()) {
    case Document::value_t::null: return "null";
    case Document::value_t::boolean: return "a boolean";
    case Document::value_t::number_integer:
    case Document::value_t::number_unsigned:
    case Document::value_t::number_float: return "a number";
    case Document::value_t::string: return "a string";
    case Document::value_t::array: return "an array";
    case Document::value_t::object: return "an object";
    default: return "an unsupported value";
  }
}

void FailKind(std::string_view expected, const Document& value, std::string_view type_name) {
  Fail("Expected " + std::string(expected) + " for " + std::string(type_name) + ", got " +
       std::string(KindOf(value)) + ".");
}

void FailNull(std::string_view type_name) {
  Fail("Null is not a value of " + std::string(type_name) + ".");
}

namespace detail {

void FailIntegerKey(const std::string& text, std::string_view type_name) {
  FailExact(Text::FormatIndexed("failed to parse json property {0} into {1}", {text, std::string(type_name)}));
}

void FailEnumKey(const std::string& text) {
  FailExact("failed to parse json property " + text,
            std::make_exception_ptr(ArgumentException("Requested value '" + text + "' was not found.")));
}

void FailDuplicateKey(const std::string& text) {
  FailExact("failed to parse json property " + text,
            std::make_exception_ptr(ArgumentException("An item with the same key has already been added. Key: " + text)));
}

void FailRequired(std::string_view json_name, std::string_view type_name) {
  Fail("Required property '" + std::string(json_name) + "' of " + std::string(type_name) +
       " not found in JSON.");
}

std::optional<ParsedInteger> ParseIntegerText(std::string_view text) {
  auto is_space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  size_t i = 0, end = text.size();
  while (i < end && is_space(text[i])) ++i;
  while (end > i && is_space(text[end - 1])) --end;
  ParsedInteger out;
  if (i < end && (text[i] == '-' || text[i] == '+')) out.negative = text[i++] == '-';
  if (i == end) return std::nullopt;
  for (; i < end; ++i) {
    char c = text[i];
    if (c < '0' || c > '9') return std::nullopt;
    uint64_t digit = static_cast<uint64_t>(c - '0');
    if (out.magnitude > (UINT64_MAX - digit) / 10) return std::nullopt;
    out.magnitude = out.magnitude * 10 + digit;
  }
  return out;
}

std::string JsonName(std::string_view member, NameStyle style) {
  std::string name(member);
  if (style == NameStyle::LowerFirst && !name.empty() && name[0] >= 'A' && name[0] <= 'Z')
    name[0] = static_cast<char>(name[0] - 'A' + 'a');
  return name;
}

size_t NameIndex::FoldedHash::operator()(std::string_view s) const noexcept {
  size_t h = 1469598103934665603ULL;
  for (char c : s) h = (h ^ static_cast<unsigned char>(Text::ToLowerAscii(c))) * 1099511628211ULL;
  return h;
}

bool NameIndex::FoldedEqual::operator()(std::string_view a, std::string_view b) const noexcept {
  return Text::EqualsIgnoreCaseAscii(a, b);
}

void NameIndex::Build(const std::vector<std::string_view>& names) {
  exact_.reserve(names.size());
  folded_.reserve(names.size());
  for (size_t i = 0; i < names.size(); ++i) {
    // The first declared member wins a clash in either table.
    exact_.try_emplace(names[i], i);
    folded_.try_emplace(names[i], i);
  }
}

size_t NameIndex::Find(std::string_view key) const {
  if (auto it = exact_.find(key); it != exact_.end()) return it->second;
  if (auto it = folded_.find(key); it != folded_.end()) return it->second;
  return kNone;
}

void ThrowDecodeError(const DecodeError& error) {
  if (error.Exact()) throw JsonSerializationException(error.Message(), error.Inner());
  std::string path = error.Path();
  std::string message = error.Message();
  if (!path.empty()) message += " Path '" + path + "'.";
  throw JsonSerializationException(std::move(message), error.Inner());
}

void ThrowForeignError(const std::exception& error) {
  throw JsonSerializationException(error.what());
}

}  // namespace detail

std::string ShortestFloatText(float value) {
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

namespace {

// Depth of the deepest array or object in text, looking past strings; stops early once the
// limit is passed.
int NestingDepth(std::string_view text, int limit) {
  int depth = 0, deepest = 0;
  bool in_string = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (in_string) {
      if (c == '\\') ++i;
      else if (c == '"') in_string = false;
      continue;
    }
    if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > deepest) deepest = depth;
      if (deepest > limit) return deepest;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

}  // namespace

Document ParseDocument(std::string_view text) {
  if (NestingDepth(text, kMaxDepth) > kMaxDepth)
    throw JsonReaderException("The JSON text nests deeper than " + std::to_string(kMaxDepth) + " levels.");
  try {
    return Document::parse(text.begin(), text.end());
  } catch (const nlohmann::json::exception& e) {
    // nlohmann prefixes its texts with "[json.exception.parse_error.101] ".
    std::string message = e.what();
    if (auto close = message.find("] "); message.rfind("[json.exception.", 0) == 0 && close != std::string::npos)
      message.erase(0, close + 2);
    throw JsonReaderException(message);
  }
}

std::string Dump(const Document& document, bool indent) {
  return document.dump(indent ? 2 : -1, ' ', false, Document::error_handler_t::replace);
}

}  // namespace Platform::Json

namespace Platform::detail {

std::string DottedTypeName(std::string_view pretty) {
  // g++: "... [with T = A::B; ...]"; clang: "... [T = A::B]".
  size_t start = pretty.find("T = ");
  if (start == std::string_view::npos) return std::string(pretty);
  start += 4;
  size_t end = pretty.find(';', start);
  if (end == std::string_view::npos) end = pretty.rfind(']');
  if (end == std::string_view::npos || end < start) end = pretty.size();
  std::string_view raw = pretty.substr(start, end - start);
  std::string out;
  out.reserve(raw.size());
  for (size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == ':' && i + 1 < raw.size() && raw[i + 1] == ':') {
      out += '.';
      ++i;
    } else {
      out += raw[i];
    }
  }
  return out;
}

std::string ShortTypeName(std::string_view full_name) {
  std::string_view name = full_name.substr(0, full_name.find('<'));
  size_t dot = name.rfind('.');
  return std::string(dot == std::string_view::npos ? name : name.substr(dot + 1));
}

}  // namespace Platform::detail
