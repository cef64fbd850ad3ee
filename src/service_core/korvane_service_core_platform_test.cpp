/*
 * Checks the core's platform helpers against a test HTTP server that plays scripted replies and
 * records what it was asked. Most tests script a reply, call a helper, run the engine until the
 * stream ends, and compare the value or error; request counts then show whether a stream sends per
 * subscription or once per call. The fixture holds the engine, server, log capture and core that
 * those tests share within one run. The refused-certificate test builds its own TLS server, and
 * the date tests need no server at all.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/engine/application.h"
#include "platform/engine/stored_settings.h"
#include "platform/rx/testing/test_recorder.h"
#include "service_core/testing/core_environment.h"
#include "testing/http_server.h"
#include "testing/log_capture.h"
#include "testing/raw_http_server.h"
#include "testing/test_pki.h"

namespace Korvane::Services::Core {

// Stands in for a caller's own configuration type. A single integer is enough to tell text that
// fits from text that doesn't.
struct DynamicConfig {
  int32_t a = 0;
};
JSON_RECORD(DynamicConfig, a);

namespace {

using Platform::DateTime;
using Platform::LogType;
using Platform::Rx::Testing::Recorder;
using Platform::Testing::HttpReply;
using Platform::Testing::LogCapture;
using Platform::Testing::RawHttpServer;
using Platform::Testing::TestEngine;
using Testing::CoreEnvironment;
using ApiError = Errors::ApiException<Errors::ErrorResponse>;

// GoogleTest makes a new fixture object for each test, so scripted replies, request counts and
// captured logs don't carry over between tests.
class CorePlatformTest : public ::testing::Test {
 protected:
  // The constructor body runs after all members exist, so the server already has its address when
  // the core is pointed at it.
  CorePlatformTest() { env.Connect(backend.BaseUrl()); }

  KorvaneServiceCore& core() { return env.Core(); }

  // Subscribes, then runs the engine until the stream ends by value or by error. Use it directly
  // when an error is expected, and Only when one value is.
  template <typename T>
  Recorder<T> Record(const Platform::Rx::Observable<T>& stream) {
    Recorder<T> recorder;
    // Kept in the fixture rather than in a local, so the subscription outlasts this function.
    subscriptions.push_back(stream.Subscribe(recorder.Observe()));
    // EXPECT is used because GoogleTest's ASSERT macros need a function returning void, and this
    // one returns the recorder.
    EXPECT_TRUE(engine.RunUntil([&] { return recorder.Ended(); }));
    return recorder;
  }
  // The one value of a stream that must end with one.
  template <typename T>
  T Only(const Platform::Rx::Observable<T>& stream) {
    auto recorder = Record(stream);
    EXPECT_TRUE(recorder.Completed());
    auto values = recorder.Values();
    EXPECT_EQ(values.size(), 1u);
    // With no value, the default is returned instead of calling front on an empty vector. For
    // result pointers that is null, which is why callers test the pointer before using it.
    return values.empty() ? T{} : values.front();
  }

  // Order matters here: env is built from engine, so engine comes first. Members are destroyed in
  // reverse, so subscriptions go before the core and the server they listen to.
  TestEngine engine;
  RawHttpServer backend;
  LogCapture logs;
  CoreEnvironment env{engine};
  std::vector<Platform::Rx::ScopedDisposable> subscriptions;
};

// The plain getters just look, while the Get forms create: Time() is null at first and afterwards
// returns the very object GetTimeClient made.
TEST_F(CorePlatformTest, PlatformClientsAreMadeOnceOnFirstUse) {
  EXPECT_FALSE(core().Time());
  auto time = core().GetTimeClient();
  EXPECT_EQ(core().GetTimeClient(), time);
  EXPECT_EQ(core().Time(), time);
  EXPECT_EQ(time->BaseUrl(), "");
  EXPECT_EQ(time->HttpClient(), core().Client().Client().AsHttpClient());
  // Making the time client must not make the others as a side effect.
  EXPECT_FALSE(core().Announcement());
  EXPECT_TRUE(core().GetAnnouncementClient() && core().GetConfiguratorClient() && core().GetGiftCodeClient() &&
              core().GetQuestionnaireClient());
  EXPECT_TRUE(core().Announcement() && core().Configurator() && core().GiftCode() && core().Questionnaire());
}

TEST_F(CorePlatformTest, AnnouncementsInTheirWindowBothEndsIncluded) {
  // Server time 2024-03-05T00:00:00Z, written in other offsets where it matters.
  backend.Reply("GET", "/Announcement/Announcements",
                {.body = R"([{"title":"at both ends","availableSince":"2024-03-05T08:00:00+08:00",)"
                         R"("availableUntil":"2024-03-04T19:00:00-05:00"},)"
                         R"({"title":"a second early","availableSince":"2024-03-05T00:00:01Z"},)"
                         R"({"title":"open ended","availableSince":"2024-01-01T00:00:00Z"},)"
                         R"({"title":"a second late","availableUntil":"2024-03-04T23:59:59Z"},)"
                         R"({"title":"no window"},null,)"
                         R"({"title":"null end","availableSince":"2024-03-04T00:00:00Z","availableUntil":null}])"});
  // The second time is 08:00 at an offset of 480 minutes, the same instant as midnight UTC, so
  // both rounds must show the same list.
  for (const auto& now : {DateTime(2024, 3, 5), DateTime(2024, 3, 5, 8, 0, 0, 0, 480)}) {
    SCOPED_TRACE(now.ToIso8601());
    auto result = Only(core().FetchAnnouncements(now));
    ASSERT_TRUE(result && result->IsOk());
    std::vector<std::string> titles;
    for (const auto& a : result->Data()) titles.push_back(a.Title.value_or(""));
    // Seven entries leave four, in the order received: one starts a second too late, one ended a
    // second too soon, and the null entry is dropped.
    EXPECT_THAT(titles, ::testing::ElementsAre("at both ends", "open ended", "no window", "null end"));
  }

  backend.Reply("GET", "/Announcement/Announcements", {.status = 500});
  auto failed = Only(core().FetchAnnouncements(DateTime(2024, 3, 5)));
  ASSERT_TRUE(failed && !failed->IsOk());
  EXPECT_EQ(failed->Error().Error, FetchAnnouncementsErrorKind::InternalError);
  // The original exception travels inside the result, so a caller can still reach the details of
  // the failed request.
  EXPECT_THROW(std::rethrow_exception(failed->Error().Exception), ApiError);

  // Cold: one request per subscription.
  const size_t before = backend.RequestCount();
  auto stream = core().FetchAnnouncements(DateTime(2024, 3, 5));
  engine.RunFrames(2);
  // Two frames have passed with no subscriber, so the count must not have moved. The two
  // subscriptions that follow each add one.
  EXPECT_EQ(backend.RequestCount(), before);
  Only(stream);
  Only(stream);
  EXPECT_EQ(backend.RequestCount(), before + 2);
}

TEST_F(CorePlatformTest, DynamicConfigurationDecodedAsTheCallersType) {
  struct Case {
    const char* name;
    HttpReply reply;
    // nullopt marks the case that is expected to succeed.
    std::optional<FetchConfigurationsErrorKind> error;
  };
  // The configurations arrive as JSON inside a JSON string, so they are decoded in two steps. "not
  // json" fails as text, while "[1]" is valid JSON of the wrong shape and gets its own kind. The
  // 500 reads as UnknownError because the request had already started when it failed.
  const Case cases[] = {
      {"fits", {.body = R"({"configurations":"{\"a\":1}"})"}, std::nullopt},
      {"not JSON", {.body = R"({"configurations":"not json"})"}, FetchConfigurationsErrorKind::UnknownError},
      {"an array for a record", {.body = R"({"configurations":"[1]"})"}, FetchConfigurationsErrorKind::JsonSerializationError},
      {"no configurations", {.body = R"({"gameVersion":"1"})"}, FetchConfigurationsErrorKind::UnknownError},
      {"a failed request", {.status = 500}, FetchConfigurationsErrorKind::UnknownError},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Scripted for one request, so a case can't pick up the reply meant for another.
    backend.ReplyOnce("GET", "/Configurator/Configurations", c.reply);
    auto result = Only(core().FetchServerDynamicConfig<DynamicConfig>());
    ASSERT_TRUE(result);
    if (!c.error) {
      ASSERT_TRUE(result->IsOk());
      EXPECT_EQ(result->Data().a, 1);
    } else {
      ASSERT_FALSE(result->IsOk());
      EXPECT_EQ(result->Error().Error, *c.error);
      // Even the reply without configurations carries an exception, the one thrown while reading
      // it.
      EXPECT_TRUE(result->Error().Exception);
    }
  }
}

TEST_F(CorePlatformTest, GiftCodeExchangeAnswersOneResultToEverySubscriber) {
  struct Case {
    const char* name;
    HttpReply reply;
    int32_t status;
    std::string message;
  };
  // 300 comes from the helper when a reply has no content, and 7 is the server's own number. The
  // last two replies hold no readable error record, so the message is made from the HTTP status; a
  // 200 with a body that isn't JSON is still a failure.
  const Case cases[] = {
      {"empty content", {.body = R"({"id":"00000000-0000-0000-0000-000000000009","content":""})"}, 300, "Unknown Error"},
      {"no content", {.body = "{}"}, 300, "Unknown Error"},
      {"error record", {.status = 400, .body = R"({"error":7,"msg":"used"})"}, 7, "used"},
      {"server error", {.status = 500}, 100, "Internal server error, status code: 500"},
      {"not JSON", {.body = "<html/>"}, 100, "Internal server error, status code: 200"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    backend.ReplyOnce("POST", "/v1/GiftCode/Exchange", c.reply);
    auto result = Only(core().ExchangeAsync("CODE-1"));
    ASSERT_TRUE(result && !result->IsOk());
    EXPECT_EQ(result->Error().StatusCode, c.status);
    EXPECT_EQ(result->Error().Message, c.message);
  }

  // Hot: sent when called, one answer for every subscriber.
  backend.ClearRequests();
  backend.ReplyOnce("POST", "/v1/GiftCode/Exchange",
                    {.body = R"({"id":"3f2504e0-4f89-11d3-9a0c-0305e82c3301","content":"gems:10"})"});
  auto exchange = core().ExchangeAsync("CODE-2");
  // The request arrives before anyone has subscribed, which proves that the call itself sends it.
  ASSERT_TRUE(backend.WaitForRequests(1));
  auto first = Only(exchange);
  auto second = Only(exchange);
  // These are shared pointers, so equality means both subscribers got the same object, not just
  // equal contents.
  EXPECT_EQ(first, second);
  ASSERT_TRUE(first->IsOk());
  EXPECT_EQ(first->Data().Guid.ToString(), "3f2504e0-4f89-11d3-9a0c-0305e82c3301");
  EXPECT_EQ(first->Data().PayLoad, "gems:10");
  // Requests were cleared before this exchange, so the count covers this call and its two
  // subscribers alone.
  EXPECT_EQ(backend.RequestCount(), 1u);
  EXPECT_EQ(backend.Requests()[0].body, R"({"code":"CODE-2"})");
}

TEST_F(CorePlatformTest, GiftCodeOfflineIsSentAndAFailedSendReadsAsNoNetwork) {
  // The exchange must not consult reachability before sending: with the network reported as
  // absent, the request still goes out and its answer is used.
  Platform::Application::SetInternetReachability(Platform::NetworkReachability::NotReachable);
  backend.Reply("POST", "/v1/GiftCode/Exchange", {.body = R"({"content":"x"})"});
  auto sent = Only(core().ExchangeAsync("CODE"));
  ASSERT_TRUE(sent && sent->IsOk()) << "the exchange is sent without network";

  // The server now closes the connection without a reply, so the number and message checked below
  // can't come from a response body.
  backend.Reply("POST", "/v1/GiftCode/Exchange", {.action = HttpReply::Action::Close});
  auto offline = Only(core().ExchangeAsync("CODE"));
  ASSERT_TRUE(offline && !offline->IsOk());
  EXPECT_EQ(offline->Error().StatusCode, 30);
  EXPECT_EQ(offline->Error().Message, "Internal server error, status code: -100");
}

// Uses its own environment because the fixture's server isn't the TLS server this case needs.
TEST(CorePlatform, GiftCodeRefusedCertificateIs510) {
  TestEngine engine;
  Platform::Testing::TestPki pki;
  Platform::Testing::HttpServer secure({.cert_chain_path = pki.Leaf().chain_path, .key_path = pki.Leaf().key_path});
  // A good reply is scripted on purpose: if the handshake were accepted, the exchange would
  // succeed and the test would fail.
  secure.Reply("POST", "/v1/GiftCode/Exchange", {.body = R"({"content":"x"})"});
  CoreEnvironment env(engine, {.endpoint = "https://game.test"});
  env.Connect(secure.BaseUrl());
  Recorder<KorvaneServiceCore::GiftCodeResult> recorder;
  auto subscription = env.Core().ExchangeAsync("CODE").Subscribe(recorder.Observe());
  ASSERT_TRUE(engine.RunUntil([&] { return recorder.Ended(); }));
  ASSERT_EQ(recorder.Values().size(), 1u);
  auto result = recorder.Values()[0];
  ASSERT_FALSE(result->IsOk());
  EXPECT_EQ(result->Error().StatusCode, 510);
  EXPECT_EQ(result->Error().Message, "Certificate AuthenticationException");
  // A count of zero shows that the connection was refused before the gift code was sent.
  EXPECT_EQ(secure.RequestCount(), 0u) << "the handshake failed";
}

TEST_F(CorePlatformTest, IsAnsweredIsRememberedPerQuestionnaireAndSession) {
  const std::string url = "https://q.example/1";
  const std::string token = "tok-secret-123";
  // The token is set before any call because it goes into the cache tag.
  core().Context()->SetToken(token);
  EXPECT_EQ(Only(core().IsAnswered("")), false);
  EXPECT_EQ(backend.RequestCount(), 0u) << "an empty address is not asked";

  backend.Reply("POST", "/Questionnaire/AnswerStatus", {.body = R"({"answered":true})"});
  auto answered = Record(core().IsAnswered(url));
  EXPECT_EQ(answered.Values(), std::vector<bool>{true});
  // The recorder also notes the thread each value came on.
  EXPECT_EQ(answered.Threads().at(0), Platform::MainThread::Id()) << "the server's answer arrives on the main thread";
  EXPECT_EQ(backend.Requests().at(0).body, R"({"url":"https://q.example/1"})");

  // Remembered for this address and session: no second request.
  EXPECT_EQ(Only(core().IsAnswered(url)), true);
  // Still one request after two calls with the same address and token, so the second answer came
  // from the cache.
  EXPECT_EQ(backend.RequestCount(), 1u);
  const std::string tag = KorvaneServiceCore::QuestionnaireTag(url, token);
  EXPECT_EQ(core().Cache().GetString(tag), "1");
  // "abc" is a well-known SHA-256 sample input, so this pins both the digest and its lower-case
  // spelling.
  EXPECT_EQ(KorvaneServiceCore::QuestionnaireTag(url, "abc"),
            "questionnaire_" + url + "_ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(KorvaneServiceCore::QuestionnaireTag(url, ""), "questionnaire_" + url + "_");
  // Writes the settings to disk so that the test can search the raw file, not just what the cache
  // returns.
  Platform::StoredSettings::Save();
  std::stringstream stored;
  stored << std::ifstream(Platform::StoredSettings::FilePath()).rdbuf();
  // This positive check gives the next one its meaning: an empty or unreadable file would also
  // lack the token.
  EXPECT_THAT(stored.str(), ::testing::HasSubstr("questionnaire_"));
  EXPECT_THAT(stored.str(), ::testing::Not(::testing::HasSubstr(token))) << "the session token is never stored";

  // Another session asks again; a "no" is not remembered.
  core().Context()->SetToken("tok-other");
  backend.Reply("POST", "/Questionnaire/AnswerStatus", {.body = R"({"answered":false})"});
  EXPECT_EQ(Only(core().IsAnswered(url)), false);
  EXPECT_EQ(Only(core().IsAnswered(url)), false);
  // One request from the first session plus one for each of the two calls here, which shows that
  // the no was asked for again.
  EXPECT_EQ(backend.RequestCount(), 3u);

  backend.Reply("POST", "/Questionnaire/AnswerStatus", {.status = 500});
  EXPECT_EQ(Only(core().IsAnswered(url)), false);
  // The same false comes back for a no and for a failure, so the log entry is what tells them
  // apart.
  EXPECT_EQ(logs.Count(LogType::Error, "Server Error"), 1u) << "a failure is logged and read as not answered";
}

TEST_F(CorePlatformTest, Questionnaires) {
  // The reply's address differs from the one asked for, so an echo of the argument would not pass.
  backend.Reply("POST", "/Questionnaire/GetByUrl", {.body = R"({"url":"https://q.example/real"})"});
  EXPECT_EQ(Only(core().GetQuestionnaire("https://q.example/short")), "https://q.example/real");
  auto task = core().GetQuestionnaireAsync("https://q.example/short");
  ASSERT_TRUE(engine.RunUntil([&] { return task.IsCompleted(); }));
  EXPECT_EQ(task.Result().Url, "https://q.example/real");

  backend.Reply("POST", "/Questionnaire/GetByUrl", {.status = 401, .body = R"({"error":3})"});
  // Recorded with Record because this stream must end in an error without giving a value, which
  // Only would report as a failure.
  auto failed = Record(core().GetQuestionnaire("https://q.example/short"));
  EXPECT_TRUE(failed.Values().empty());
  EXPECT_TRUE(failed.ErrorIs<ApiError>());
}

TEST_F(CorePlatformTest, ServerTime) {
  backend.ReplyOnce("GET", "/Time/UtcNow", {.body = R"({"time":"0"})"});
  EXPECT_EQ(Only(core().GetUtcDateTimeFromRemoteServer()).ToIso8601(), "1970-01-01T00:00:00+00:00");
  // 1700000000123 milliseconds are 1700000000 seconds and 123 milliseconds, so the fraction .123
  // must survive the conversion.
  backend.ReplyOnce("GET", "/Time/UtcNow", {.body = R"({"time":"1700000000123"})"});
  auto v2 = Only(core().GetUtcDateTimeFromRemoteServerV2());
  ASSERT_TRUE(v2 && v2->IsOk());
  EXPECT_EQ(v2->Data().ToIso8601(), "2023-11-14T22:13:20.123+00:00");

  struct Case {
    const char* name;
    HttpReply reply;
    GetUtcDateTimeErrorKind kind;
  };
  // The first three replies arrive but hold no usable time, hence UnknownError; the 503 is a
  // failed request, hence InternalError. The largest 64-bit value parses as a number and is then
  // refused by the range check.
  const Case cases[] = {
      {"not a number", {.body = R"({"time":"soon"})"}, GetUtcDateTimeErrorKind::UnknownError},
      {"no time", {.body = "{}"}, GetUtcDateTimeErrorKind::UnknownError},
      {"beyond year 9999", {.body = R"({"time":"9223372036854775807"})"}, GetUtcDateTimeErrorKind::UnknownError},
      {"failed request", {.status = 503}, GetUtcDateTimeErrorKind::InternalError},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    backend.ReplyOnce("GET", "/Time/UtcNow", c.reply);
    auto error = Record(core().GetUtcDateTimeFromRemoteServer());
    EXPECT_TRUE(error.Values().empty());
    EXPECT_TRUE(error.Error()) << "the first form signals its failures";
    // Scripted again because each of the two forms sends its own request and the earlier reply has
    // been used up.
    backend.ReplyOnce("GET", "/Time/UtcNow", c.reply);
    auto result = Only(core().GetUtcDateTimeFromRemoteServerV2());
    ASSERT_TRUE(result && !result->IsOk());
    EXPECT_EQ(result->Error().Error, c.kind);
    EXPECT_TRUE(result->Error().Exception);
  }
}

TEST(CorePlatform, DateTestsOnClockReadings) {
  using Core = KorvaneServiceCore;
  // 4 March 2024 is a Monday, which the week checks at the end rely on too.
  const DateTime monday(2024, 3, 4, 10, 0, 0);
  // One minute short of a day is not enough, while exactly 24 hours on the next line is.
  EXPECT_FALSE(Core::HasPassedOneDay(monday, monday + Platform::TimeSpan::FromParts(0, 23, 59, 0)));
  EXPECT_TRUE(Core::HasPassedOneDay(monday, monday + Platform::TimeSpan::FromHours(24)));
  // With the arguments reversed the difference is minus 48 hours, so the order of the times
  // matters.
  EXPECT_FALSE(Core::HasPassedOneDay(monday + Platform::TimeSpan::FromHours(48), monday));

  EXPECT_TRUE(Core::IsAfterAndSameDay(DateTime(2024, 3, 4, 10, 0, 0), DateTime(2024, 3, 4, 9, 0, 0)));
  EXPECT_FALSE(Core::IsAfterAndSameDay(DateTime(2024, 3, 4, 9, 0, 0), DateTime(2024, 3, 4, 10, 0, 0)));
  EXPECT_FALSE(Core::IsAfterAndSameDay(monday, monday));
  // Later by just one hour, but midnight lies between the two, so the dates differ.
  EXPECT_FALSE(Core::IsAfterAndSameDay(DateTime(2024, 3, 5, 0, 0, 0), DateTime(2024, 3, 4, 23, 0, 0)));
  // Offsets are not looked at: both read 4 March.
  EXPECT_TRUE(Core::IsAfterAndSameDay(DateTime(2024, 3, 4, 23, 0, 0, 0, 480), DateTime(2024, 3, 4, 1, 0, 0, 0, -300)));

  // Two hours apart and yet in different weeks, since the week turns at midnight before Monday.
  EXPECT_FALSE(Core::IsInSameWeek(DateTime(2024, 3, 10, 23, 0, 0), DateTime(2024, 3, 11, 1, 0, 0))) << "Sunday, Monday";
  // The first and last seconds of one week, almost seven days apart, still belong together.
  EXPECT_TRUE(Core::IsInSameWeek(DateTime(2024, 3, 4, 0, 0, 0), DateTime(2024, 3, 10, 23, 59, 59))) << "Monday, Sunday";
  // Exactly seven days apart: the same weekday must not be taken for the same week.
  EXPECT_FALSE(Core::IsInSameWeek(DateTime(2024, 3, 4), DateTime(2024, 3, 11)));
}

}  // namespace
}  // namespace Korvane::Services::Core
