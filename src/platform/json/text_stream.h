// The text reader's scanner for large texts. Machinery of text_reader.cpp.
#pragma once

#include <array>
#include <cstring>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include <simdjson.h>

#include "platform/json/text_reader.h"
#include "platform/json/text_scan.h"

namespace Platform::Json {

// Large texts are read by a scanner of our own, straight from the text: the indexing parser writes
// down every structural character first (four bytes each, more than the text itself for dense
// records), which is more than such a text's reader may add to its decoded value.
struct TextReader::Stream : detail::TextBase {
  struct Frame {
    bool object = false;
    bool started = false;
  };

  explicit Stream(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) {
      text.remove_prefix(3);
      skipped = 3;
    }
    start = p = text.data();
    limit = text.data() + text.size();
    if (!simdjson::validate_utf8(text)) Fail("the text is not valid UTF-8", nullptr);
    SkipSpace();
    if (p == limit) Fail("no value", nullptr);
  }

  // What each byte is to the scanner: tokens (numbers, literals) run until a byte that is not
  // kToken; counting passes over everything but the kCounted bytes.
  enum : uint8_t { kToken = 1, kSpace = 2, kQuote = 4, kOpen = 8, kClose = 16, kComma = 32 };
  static constexpr uint8_t kCounted = kQuote | kOpen | kClose | kComma;
  static constexpr std::array<uint8_t, 256> kClasses = [] {
    std::array<uint8_t, 256> classes{};
    for (int c = 0; c < 256; ++c) classes[c] = kToken;
    for (unsigned char c : std::string_view(" \t\n\r")) classes[c] = kSpace;
    classes['"'] = kQuote;
    classes['['] = classes['{'] = kOpen;
    classes[']'] = classes['}'] = kClose;
    classes[','] = kComma;
    classes[':'] = 0;
    return classes;
  }();
  static uint8_t ClassOf(char c) { return kClasses[static_cast<unsigned char>(c)]; }

  void SkipSpace() {
    while (p < limit && ClassOf(*p) == kSpace) ++p;
  }
  // The end of the token at p: a number or a literal.
  const char* TokenEnd() const {
    const char* q = p;
    while (q < limit && ClassOf(*q) == kToken) ++q;
    return q;
  }

  ValueKind KindAt() {
    switch (*p) {
      case '{': return ValueKind::Object;
      case '[': return ValueKind::Array;
      case '"': return ValueKind::String;
      case 't': return LiteralKind("true", ValueKind::Boolean, true);
      case 'f': return LiteralKind("false", ValueKind::Boolean, false);
      case 'n': return LiteralKind("null", ValueKind::Null, false);
      default:
        if (*p == '-' || (*p >= '0' && *p <= '9')) return ValueKind::Number;
        Fail("invalid value", p);
    }
  }
  ValueKind LiteralKind(std::string_view literal, ValueKind kind, bool value) {
    const char* end = p + literal.size();
    if (static_cast<size_t>(limit - p) < literal.size() || std::memcmp(p, literal.data(), literal.size()) != 0 ||
        (end < limit && ClassOf(*end) == kToken))
      Fail("invalid literal", p);
    literal_end = end;
    boolean = value;
    return kind;
  }
  // Passes over the current value when the codec went on without reading it (a null, mostly).
  void Settle(TextReader& reader) {
    if (!consumed) reader.Skip();
  }
  void Literal() {
    p = literal_end;
    consumed = true;
  }

  void CheckDepth() {
    if (frames.size() >= static_cast<size_t>(kMaxDepth)) Fail("nests deeper than 256 levels", p);
  }
  // The elements or members of the container opening at p, counted by its commas (and brackets
  // and quotes) alone, for reserving room: the text is checked as it is read.
  size_t CountAhead() const {
    const char* q = p + 1;
    while (q < limit && ClassOf(*q) == kSpace) ++q;
    if (q == limit || ClassOf(*q) == kClose) return 0;
    size_t commas = 0, depth = 0;
    for (; q < limit; ++q) {
      uint8_t c = ClassOf(*q);
      if (!(c & kCounted)) continue;
      if (c == kQuote) {
        for (q = detail::FindStringStop(q + 1, limit); q < limit && *q != '"'; q = detail::FindStringStop(q, limit))
          q += *q == '\\' ? 2 : 1;
        if (q >= limit) break;
      } else if (c == kOpen) {
        ++depth;
      } else if (c == kClose) {
        if (depth-- == 0) break;
      } else if (depth == 0) {
        ++commas;
      }
    }
    return commas + 1;
  }
  size_t Enter(bool object, Count count, bool outermost_allowed) {
    CheckDepth();
    bool outermost = count == Count::Outermost && counted_at == kNoCount && outermost_allowed;
    size_t size = count == Count::Always || outermost ? CountAhead() : 0;
    frames.push_back({object, false});
    if (outermost) counted_at = frames.size() - 1;
    ++p;
    consumed = true;
    return size;
  }
  void Pop() {
    ++p;
    frames.pop_back();
    if (counted_at == frames.size()) counted_at = kNoCount;
    consumed = true;
  }
  // Moves to the container's next value; false at its end.
  bool Next(TextReader& reader, char close) {
    Settle(reader);
    kind_known = false;
    Frame& frame = frames.back();
    SkipSpace();
    if (p == limit) Fail(close == ']' ? "unclosed array" : "unclosed object", nullptr);
    if (*p == close) {
      Pop();
      return false;
    }
    if (frame.started) {
      if (*p != ',') Fail(close == ']' ? "expected ',' or ']'" : "expected ',' or '}'", p);
      ++p;
      SkipSpace();
      if (p == limit) Fail(close == ']' ? "unclosed array" : "unclosed object", nullptr);
    }
    frame.started = true;
    consumed = false;
    return true;
  }
  std::string& KeyScratch() {
    while (keys.size() < frames.size()) keys.emplace_back();
    return keys[frames.size() - 1];
  }

  const char* p = nullptr;  // the current value, or where reading goes on
  const char* literal_end = nullptr;
  bool consumed = false;
  std::vector<Frame> frames;
  static constexpr size_t kNoCount = static_cast<size_t>(-1);
  size_t counted_at = kNoCount;
  std::deque<std::string> keys;  // unescaped keys, one per depth
  bool kind_known = false;
  ValueKind kind = ValueKind::Null;
  bool boolean = false;
  std::string scratch;
  Document built;
};

}  // namespace Platform::Json
