#include "platform/json/text_writer.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include <nlohmann/json.hpp>

namespace Platform::Json {
namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";

// The well-formed UTF-8 sequence at p (true, its length in len), or the ill-formed part to
// replace by one U+FFFD (false): the longest prefix of a sequence that could still have been
// well formed, at least one byte.
bool Utf8Sequence(const unsigned char* p, size_t n, size_t& len) {
  unsigned char lead = p[0];
  size_t need;
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    need = 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    need = 2;
    if (lead == 0xE0) low = 0xA0;        // overlong
    else if (lead == 0xED) high = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    need = 3;
    if (lead == 0xF0) low = 0x90;        // overlong
    else if (lead == 0xF4) high = 0x8F;  // beyond U+10FFFF
  } else {
    len = 1;
    return false;
  }
  for (size_t k = 1; k <= need; ++k) {
    if (k >= n || p[k] < low || p[k] > high) {
      len = k;
      return false;
    }
    low = 0x80;
    high = 0xBF;
  }
  len = need + 1;
  return true;
}

// The escape of the well-formed sequence at p when it is U+0085, U+2028 or U+2029: line
// separators that some JavaScript readers take for line ends inside a string.
const char* SeparatorEscape(const unsigned char* p, size_t len) {
  if (len == 2 && p[0] == 0xC2 && p[1] == 0x85) return "\\u0085";
  if (len == 3 && p[0] == 0xE2 && p[1] == 0x80) {
    if (p[2] == 0xA8) return "\\u2028";
    if (p[2] == 0xA9) return "\\u2029";
  }
  return nullptr;
}

// Eight bytes none of which needs a second look: printable ASCII other than '"' and '\'.
bool PlainAscii8(const unsigned char* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  constexpr uint64_t kOnes = 0x0101010101010101ULL, kHigh = 0x8080808080808080ULL;
  auto has_byte = [&](unsigned char b) {
    uint64_t x = v ^ (kOnes * b);
    return (x - kOnes) & ~x & kHigh;
  };
  uint64_t control = (v - kOnes * 0x20) & ~v & kHigh;
  return ((v & kHigh) | control | has_byte('"') | has_byte('\\')) == 0;
}

}  // namespace

void AppendEscaped(std::string& out, std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  size_t n = text.size(), i = 0, run = 0;
  while (i < n) {
    if (i + 8 <= n && PlainAscii8(p + i)) {
      i += 8;
      continue;
    }
    unsigned char c = p[i];
    if (c >= 0x20 && c < 0x80 && c != '"' && c != '\\') {
      ++i;
      continue;
    }
    if (c >= 0x80) {
      size_t len;
      if (Utf8Sequence(p + i, n - i, len)) {
        if (const char* escape = SeparatorEscape(p + i, len)) {
          out.append(text.data() + run, i - run);
          out.append(escape, 6);
          run = i + len;
        }
        i += len;
        continue;
      }
      out.append(text.data() + run, i - run);
      out.append(kReplacement, 3);
      i += len;
      run = i;
      continue;
    }
    out.append(text.data() + run, i - run);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\f': out += "\\f"; break;
      case '\r': out += "\\r"; break;
      default: {
        static constexpr char kHex[] = "0123456789abcdef";
        char escape[6] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
        out.append(escape, 6);
      }
    }
    run = ++i;
  }
  out.append(text.data() + run, n - run);
}

void EscapeSeparators(std::string& json) {
  // Both lead bytes are rare in most texts; a text without them is left as it is.
  size_t at = json.find_first_of("\xC2\xE2");
  if (at == std::string::npos) return;
  std::string out;
  out.reserve(json.size() + 16);
  size_t run = 0;
  const auto* p = reinterpret_cast<const unsigned char*>(json.data());
  for (; at != std::string::npos; at = json.find_first_of("\xC2\xE2", at + 1)) {
    const size_t len = p[at] == 0xC2 ? 2 : 3;
    if (at + len > json.size()) break;
    if (const char* escape = SeparatorEscape(p + at, len)) {
      out.append(json, run, at - run);
      out.append(escape, 6);
      run = at + len;
    }
  }
  if (run == 0) return;
  out.append(json, run, std::string::npos);
  json = std::move(out);
}

std::string ValidUtf8(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    if (p[i] < 0x80) {
      out += static_cast<char>(p[i++]);
      continue;
    }
    size_t len;
    if (Utf8Sequence(p + i, text.size() - i, len)) out.append(text.data() + i, len);
    else out.append(kReplacement, 3);
    i += len;
  }
  return out;
}

void TextWriter::NewLine() {
  out_ += '\n';
  out_.append(frames_.size() * 2, ' ');
}

void TextWriter::BeforeValue() {
  if (frames_.empty() || frames_.back().object) return;  // the root, or after a key
  Frame& array = frames_.back();
  if (!array.empty) out_ += ',';
  array.empty = false;
  if (indent_) NewLine();
}

void TextWriter::BeforeKey() {
  Frame& object = frames_.back();
  if (!object.empty) out_ += ',';
  object.empty = false;
  if (indent_) NewLine();
}

void TextWriter::End(char close) {
  bool empty = frames_.back().empty;
  frames_.pop_back();
  if (indent_ && !empty) NewLine();
  out_ += close;
}

void TextWriter::Null() {
  BeforeValue();
  out_.append("null", 4);
}

void TextWriter::Boolean(bool value) {
  BeforeValue();
  if (value) out_.append("true", 4);
  else out_.append("false", 5);
}

void TextWriter::Integer(int64_t value) {
  BeforeValue();
  char buffer[24];
  out_.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

void TextWriter::Unsigned(uint64_t value) {
  BeforeValue();
  char buffer[24];
  out_.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

void TextWriter::Float(double value) {
  BeforeValue();
  if (!std::isfinite(value)) {
    out_.append("null", 4);
    return;
  }
  char buffer[kNumberBufferSize];
  out_.append(buffer, FormatDouble(value, buffer));
}

void TextWriter::String(std::string_view value) {
  BeforeValue();
  out_ += '"';
  AppendEscaped(out_, value);
  out_ += '"';
}

void TextWriter::BeginArray(size_t) {
  BeforeValue();
  out_ += '[';
  frames_.push_back({false, true});
}

void TextWriter::EndArray() { End(']'); }

void TextWriter::BeginObject(size_t) {
  BeforeValue();
  out_ += '{';
  frames_.push_back({true, true});
}

void TextWriter::Key(std::string_view name) {
  BeforeKey();
  out_ += '"';
  AppendEscaped(out_, name);
  out_.append(indent_ ? "\": " : "\":");
}

void TextWriter::Key(const MemberName& name) {
  BeforeKey();
  out_.append(name.quoted);
  if (indent_) out_ += ' ';
}

void TextWriter::EndObject() { End('}'); }

void TextWriter::Value(const Document& value) {
  switch (value.type()) {
    case Document::value_t::null: Null(); return;
    case Document::value_t::boolean: Boolean(*value.get_ptr<const Document::boolean_t*>()); return;
    case Document::value_t::number_integer: Integer(*value.get_ptr<const Document::number_integer_t*>()); return;
    case Document::value_t::number_unsigned: Unsigned(*value.get_ptr<const Document::number_unsigned_t*>()); return;
    case Document::value_t::number_float: Float(*value.get_ptr<const Document::number_float_t*>()); return;
    case Document::value_t::string: String(*value.get_ptr<const Document::string_t*>()); return;
    case Document::value_t::array: {
      const auto& array = *value.get_ptr<const Document::array_t*>();
      BeginArray(array.size());
      for (const auto& element : array) Value(element);
      EndArray();
      return;
    }
    case Document::value_t::object: {
      const auto& object = *value.get_ptr<const Document::object_t*>();
      BeginObject(object.size());
      for (const auto& [key, member] : object) {
        Key(key);
        Value(member);
      }
      EndObject();
      return;
    }
    default:
      // Binary values and the parser's discarded marker never come out of JSON text.
      BeforeValue();
      out_ += value.dump(-1, ' ', false, Document::error_handler_t::replace);
      return;
  }
}

MemberName::MemberName(std::string name) : text(std::move(name)) {
  quoted.reserve(text.size() + 3);
  quoted += '"';
  AppendEscaped(quoted, text);
  quoted += "\":";
}

std::string_view KindName(ValueKind kind) {
  switch (kind) {
    case ValueKind::Null: return "null";
    case ValueKind::Boolean: return "a boolean";
    case ValueKind::Number: return "a number";
    case ValueKind::String: return "a string";
    case ValueKind::Array: return "an array";
    case ValueKind::Object: return "an object";
    default: return "an unsupported value";
  }
}

}  // namespace Platform::Json
