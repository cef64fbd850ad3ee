#include "service_core/rest/rest_exchange.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdlib>
#include <new>

#include "platform/http/content_decoding.h"
#include "service_core/rest/service_record.h"

// What this thread has allocated and not freed while counting, and the most of it at once: the
// reply path is held against the record codec alone by these.
namespace {
thread_local bool t_counting = false;
thread_local long long t_live = 0;
thread_local long long t_peak = 0;
}  // namespace

void* operator new(size_t size) {
  void* p = std::malloc(size ? size : 1);
  if (!p) throw std::bad_alloc();
  if (t_counting) {
    t_live += static_cast<long long>(malloc_usable_size(p));
    if (t_live > t_peak) t_peak = t_live;
  }
  return p;
}
void operator delete(void* p) noexcept {
  if (p && t_counting) t_live -= static_cast<long long>(malloc_usable_size(p));
  std::free(p);
}
void operator delete(void* p, size_t) noexcept { operator delete(p); }
// The library's nothrow forms (a stable sort's buffer) must come here too, or their blocks reach
// the delete above from an allocator that is not malloc.
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  try {
    return operator new(size);
  } catch (...) {
    return nullptr;
  }
}
void operator delete(void* p, const std::nothrow_t&) noexcept { operator delete(p); }

namespace Korvane::Services::Core {

struct ReplyProbe {
  std::optional<std::string> Text{};
  int32_t Count = 0;
  std::optional<std::vector<std::optional<std::string>>> Tags{};
};
SERVICE_RECORD(ReplyProbe, Text, Count, Tags);

namespace {

using Errors::ApiException;
using Errors::ErrorResponse;
using Platform::Http::HeaderMap;
using Platform::Http::HttpResponse;
using std::string_literals::operator""s;

// A reply as the HTTP layer hands it over: the body with spare room beyond its end.
HttpResponse Reply(const std::string& body) {
  HttpResponse response{.status = 200};
  Platform::Http::AppendKeepingSpare(response.body, body);
  return response;
}

// The text with its UTF-16 code units, after a byte-order mark.
std::string Utf16(std::string_view ascii, bool big_endian) {
  std::string out = big_endian ? "\xFE\xFF" : "\xFF\xFE";
  for (char c : ascii) {
    out += big_endian ? '\0' : c;
    out += big_endian ? c : '\0';
  }
  return out;
}

TEST(ReadObject, ReadsTheFirstValueOfTheBodyInAnyUnicodeForm) {
  struct Case {
    const char* name;
    std::string body;
    HeaderMap headers;
    std::optional<std::string> text;  // nullopt: no record
  };
  const std::string json = R"({"text":"hi","count":2})";
  const Case cases[] = {
      {"plain", json, {}, "hi"},
      {"followed by more", json + R"( {"text":"second"})", {}, "hi"},
      {"followed by what is no JSON", json + "\n<!-- served by -->\xff", {}, "hi"},
      {"UTF-8 byte-order mark", "\xEF\xBB\xBF" + json, {}, "hi"},
      {"UTF-16 little-endian", Utf16(json, false), {}, "hi"},
      {"UTF-16 big-endian", Utf16(json, true), {}, "hi"},
      {"gzip the client decodes", Platform::Http::GzipCompress(json), {{"Content-Encoding", {"gzip"}}}, "hi"},
      {"null", "null", {}, std::nullopt},
      {"null and more", "null {}", {}, std::nullopt},
      {"empty", "", {}, std::nullopt},
      {"white space", " \r\n\t", {}, std::nullopt},
      {"a byte-order mark only", "\xEF\xBB\xBF", {}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto reply = Rest::ReadObject<ReplyProbe>(Reply(c.body), c.headers, Platform::Json::kDefaultRules);
    ASSERT_EQ(reply.has_value(), c.text.has_value());
    if (reply) {
      EXPECT_EQ(reply->Text, c.text);
    }
  }
}

TEST(ReadObject, TheValuesFaultsAreTheReplysAndTheBodysFailurePassesAsItIs) {
  for (const std::string& body : {"<html/>"s, R"({"count":"x"} {"count":1})"s, R"({"count":)"s, Utf16("[", false)}) {
    SCOPED_TRACE(body);
    try {
      Rest::ReadObject<ReplyProbe>(Reply(body), {{"x-trace-id", {"t"}}}, Platform::Json::kDefaultRules);
      ADD_FAILURE() << "decoded";
    } catch (const ApiException<ErrorResponse>& e) {
      EXPECT_THAT(e.Message(),
                  ::testing::StartsWith("Could not deserialize the response body stream as "
                                        "Korvane.Services.Core.ReplyProbe.\n"));
      EXPECT_EQ(e.StatusCode(), 200);
      EXPECT_NE(Platform::FindInChain<Platform::JsonException>(e.InnerException()), nullptr);
    }
  }
  HttpResponse cut = Reply("");
  cut.body_error = std::make_exception_ptr(Platform::IOException("the connection broke"));
  EXPECT_THROW(Rest::ReadObject<ReplyProbe>(cut, {}, Platform::Json::kDefaultRules), Platform::IOException);
  EXPECT_THROW(Rest::ReadObject<ReplyProbe>(Reply("not gzip"), {{"Content-Encoding", {"gzip"}}},
                                            Platform::Json::kDefaultRules),
               Platform::IOException);
}

// The reply path needs no more memory than the codec reading the same text where it lies: the
// body is not copied and no document is built on the way.
TEST(ReadObject, NeedsNoMoreThanTheCodecAlone) {
  std::string json = R"({"text":"tagged","count":7,"tags":[)";
  for (int i = 0; i < 20000; ++i) json += (i ? ",\"" : "\"") + std::string("tag number ") + std::to_string(i) + "\"";
  json += "]}";
  const HttpResponse response = Reply(json);
  auto peak_of = [](auto&& decode) {
    t_live = t_peak = 0;
    t_counting = true;
    auto value = decode();
    t_counting = false;
    EXPECT_EQ(value.Tags->size(), 20000u);
    return t_peak;
  };
  auto codec = [&] { return Platform::Json::Parse<ReplyProbe>(response.body); };
  auto reply_path = [&] { return *Rest::ReadObject<ReplyProbe>(response, {}, Platform::Json::kDefaultRules); };
  codec();  // the thread's parser is made once, before either is measured
  const long long alone = peak_of(codec);
  const long long path = peak_of(reply_path);
  EXPECT_LE(path, alone + alone / 20 + 4096) << "the codec alone: " << alone << " bytes";
}

}  // namespace
}  // namespace Korvane::Services::Core
