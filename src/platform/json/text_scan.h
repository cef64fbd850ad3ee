// What the text reader's two ways of reading share: where a string stops, error positions in
// the caller's text, and strings read (and unescaped) where they are. Machinery of
// text_reader.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/base/errors.h"
#include "platform/base/utf8.h"

namespace Platform::Json::detail {

inline bool IsSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

// The first '"', '\' or control character at or after p, or limit when there is none before it.
inline const char* FindStringStop(const char* p, const char* limit) {
#if defined(__SSE2__)
  const __m128i quote = _mm_set1_epi8('"'), backslash = _mm_set1_epi8('\\'), control = _mm_set1_epi8(0x1F);
  for (; limit - p >= 16; p += 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    __m128i stops = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, backslash)),
                                 _mm_cmpeq_epi8(_mm_max_epu8(v, control), control));
    int mask = _mm_movemask_epi8(stops);
    if (mask != 0) return p + __builtin_ctz(static_cast<unsigned>(mask));
  }
#endif
  while (p < limit && *p != '"' && *p != '\\' && static_cast<unsigned char>(*p) >= 0x20) ++p;
  return p;
}

inline int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// What both ways of reading share: error positions in the caller's text, and strings read
// where they are.
struct TextBase {
  const char* start = nullptr;  // where the caller's text begins in what is read
  const char* limit = nullptr;  // where what is read ends
  size_t skipped = 0;

  size_t Offset(const char* at) const {
    return (at < start ? 0 : static_cast<size_t>(at - start)) + skipped;
  }
  [[noreturn]] void Fail(std::string_view what, const char* at) const {
    std::string message = "The JSON text is malformed: " + std::string(what);
    if (at) message += " at byte " + std::to_string(Offset(at));
    throw JsonReaderException(message + ".");
  }

  // The body of a string whose opening quote is at quote; end gets the closing quote. A body
  // with escapes is unescaped into the scratch text that scratch() gives.
  template <typename Scratch>
  std::string_view StringBody(const char* quote, const char*& end, Scratch&& scratch) {
    const char* body = quote + 1;
    const char* p = FindStringStop(body, limit);
    if (p < limit && *p == '"') {
      end = p;
      return std::string_view(body, static_cast<size_t>(p - body));
    }
    return Unescape(quote, p, end, scratch());
  }
  [[gnu::noinline]] std::string_view Unescape(const char* quote, const char* p, const char*& end,
                                              std::string& scratch) {
    const char* body = quote + 1;
    scratch.assign(body, static_cast<size_t>(p - body));
    for (;;) {
      if (p == limit) Fail("unclosed string", quote);
      if (*p == '"') break;
      if (*p != '\\') {
        if (static_cast<unsigned char>(*p) < 0x20) Fail("unescaped control character in a string", p);
        const char* next = FindStringStop(p, limit);
        scratch.append(p, static_cast<size_t>(next - p));
        p = next;
        continue;
      }
      const char* escape = p;
      if (limit - p < 2) Fail("unclosed string", quote);
      switch (p[1]) {
        case '"': scratch += '"'; break;
        case '\\': scratch += '\\'; break;
        case '/': scratch += '/'; break;
        case 'b': scratch += '\b'; break;
        case 'f': scratch += '\f'; break;
        case 'n': scratch += '\n'; break;
        case 'r': scratch += '\r'; break;
        case 't': scratch += '\t'; break;
        case 'u': {
          uint32_t cp = Hex4(p + 2, escape);
          p += 4;
          if (cp >= 0xD800 && cp <= 0xDBFF) {
            if (limit - p < 4 || p[2] != '\\' || p[3] != 'u')
              Fail("a high surrogate escape must be followed by a low one", escape);
            uint32_t low = Hex4(p + 4, escape);
            if (low < 0xDC00 || low > 0xDFFF) Fail("a high surrogate escape must be followed by a low one", escape);
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
            p += 6;
          } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
            Fail("a low surrogate escape must follow a high one", escape);
          }
          Text::AppendUtf8(scratch, cp);
          break;
        }
        default: Fail("invalid escape in a string", escape);
      }
      p += 2;
    }
    end = p;
    return scratch;
  }
  uint32_t Hex4(const char* p, const char* escape) const {
    if (limit - p < 4) Fail("\\u must be followed by four hexadecimal digits", escape);
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
      int digit = HexDigit(p[i]);
      if (digit < 0) Fail("\\u must be followed by four hexadecimal digits", escape);
      value = value * 16 + static_cast<uint32_t>(digit);
    }
    return value;
  }
};

}  // namespace Platform::Json::detail
