/*
 * Checks how failures are represented on the way from a REST call to feature code. One part builds
 * ApiException objects, with or without a decoded record, and reads back the error number,
 * details, message and log text they yield. Another sends ErrorResponse and HttpError through the
 * JSON layer, and the rest drives Result, Failure and FromHttpRequest along their success and
 * failure paths. The tests share a fixture that sets a manual clock before each one, because a
 * Retry-After date is turned into seconds relative to the current time.
 */
#include <gtest/gtest.h>

#include "platform/async/thread_pool.h"
#include "platform/base/clock.h"
#include "platform/base/log.h"
#include "platform/json/json.h"
#include "service_core/errors/api_exception.h"
#include "service_core/errors/common_error_codes.h"
#include "service_core/errors/error_response.h"
#include "service_core/errors/http_error.h"
#include "service_core/errors/result.h"
#include "testing/log_capture.h"

namespace Korvane::Services::Core {

// None has to stay the zero value: a success reports a default-built Failure, whose Error is
// FetchKind{}. The JSON_ENUM names are what ErrorText prints, so a renamed member changes the
// expected failure texts below.
enum class FetchKind { None, Timeout, Broken };
JSON_ENUM(FetchKind, None, Timeout, Broken);

namespace {

using namespace std::chrono_literals;
using Errors::ApiException;
using Errors::ErrorResponse;
using Errors::HeaderMap;
using Api = ApiException<ErrorResponse>;

// The parameter keeps the concrete type, so the stored object is not sliced and can later be
// caught or described as what it is.
std::exception_ptr Make(auto exception) { return std::make_exception_ptr(std::move(exception)); }

class ErrorModelTest : public ::testing::Test {
 protected:
  // 2026-01-01T00:00:00Z, so HTTP dates have a known distance.
  void SetUp() override { Platform::SetClock(std::make_shared<Platform::ManualClock>()); }
  void TearDown() override { Platform::SetClock(nullptr); }
};

TEST_F(ErrorModelTest, StatusMappingTable) {
  using Platform::WebException;
  using Platform::WebExceptionStatus;
  struct Case {
    const char* name;
    int32_t status;
    // Kept as a pointer because the checks compare identity: the record and InnerException() must
    // both refer to this very exception object, not to a copy.
    std::exception_ptr inner;
    std::optional<HeaderMap> headers;
    int32_t error;
    // Seconds as text. With the clock at midnight, a date of 00:02:00 gives "120", while 23:00 the
    // day before lies 3600 seconds back and is raised to "0".
    std::optional<std::string> retry_after;
  } cases[] = {
      {"429 with seconds", 429, nullptr, HeaderMap{{"Retry-After", {"30"}}}, 33, "30"},
      {"429 uses the last value", 429, nullptr, HeaderMap{{"Retry-After", {"5", "7"}}}, 33, "7"},
      {"429 without the header", 429, nullptr, std::nullopt, 33, "10"},
      {"429 with a future date", 429, nullptr, HeaderMap{{"Retry-After", {"Thu, 01 Jan 2026 00:02:00 GMT"}}}, 33, "120"},
      {"429 with a past date", 429, nullptr, HeaderMap{{"Retry-After", {"Wed, 31 Dec 2025 23:00:00 GMT"}}}, 33, "0"},
      {"429 with garbage", 429, nullptr, HeaderMap{{"Retry-After", {"soon"}}}, 33, "10"},
      {"429 over HTTP/2", 429, nullptr, HeaderMap{{"retry-after", {"4"}}}, 33, "4"},
      {"-1 web time-out", -1, Make(WebException("t", WebExceptionStatus::Timeout)), std::nullopt, 31, {}},
      {"-1 web trust failure", -1, Make(WebException("t", WebExceptionStatus::TrustFailure)), std::nullopt, 32, {}},
      {"-1 other web failure", -1, Make(WebException("t", WebExceptionStatus::ConnectFailure)), std::nullopt, 30, {}},
      {"-1 cancelled task", -1, Make(Platform::TaskCanceledException("c")), std::nullopt, 31, {}},
      {"-1 cancelled operation", -1, Make(Platform::OperationCanceledException("c")), std::nullopt, 31, {}},
      {"-1 request over TLS failure", -1,
       Make(Platform::HttpRequestException("r", Make(Platform::AuthenticationException("a")))), std::nullopt, 32, {}},
      {"-1 request over web time-out", -1,
       Make(Platform::HttpRequestException("r", Make(WebException("t", WebExceptionStatus::Timeout)))),
       std::nullopt, 31, {}},
      {"-1 request over socket error", -1,
       Make(Platform::HttpRequestException("r", Make(Platform::SocketException("s", 111)))), std::nullopt, 30, {}},
      {"-1 request without inner", -1, Make(Platform::HttpRequestException("r")), std::nullopt, 30, {}},
      {"-1 without inner", -1, nullptr, std::nullopt, 100, {}},
      {"-1 foreign failure", -1, Make(Platform::ArgumentException("a")), std::nullopt, 100, {}},
      {"-100", -100, nullptr, std::nullopt, 30, {}},
      {"503", 503, nullptr, std::nullopt, 100, {}},
  };
  for (const auto& c : cases) {
    // Passing no record selects the constructor that derives one from the status and the inner
    // failure, which is the mapping under test.
    Api e("Error making api request", c.status, std::nullopt, c.headers, c.inner);
    const auto& r = e.Result();
    EXPECT_EQ(r.Error, c.error) << c.name;
    EXPECT_EQ(r.Msg, "Internal server error, status code: " + std::to_string(c.status)) << c.name;
    // Fatal on purpose, since the lines after it dereference Errordetails.
    ASSERT_TRUE(r.Errordetails) << c.name;
    auto retry = r.Errordetails->find("Retry-After");
    // A missing key and a key holding null both become nullopt here, so rows with an empty
    // retry_after accept either.
    EXPECT_EQ(retry == r.Errordetails->end() ? std::nullopt : retry->second, c.retry_after) << c.name;
    EXPECT_EQ(r.Exception, c.inner) << c.name;
    EXPECT_EQ(e.InnerException(), c.inner) << c.name;
    // at() throws for a missing key, so this also proves that the detail is written, as null, when
    // there was no reply text.
    EXPECT_EQ(r.Errordetails->at("Response"), std::nullopt) << c.name;
    EXPECT_EQ(r.Errordetails->at("TraceId"), "") << c.name;
  }
}

TEST_F(ErrorModelTest, DecodedRecordsKeepTheirNumberAndGainTheTraceId) {
  auto record = Platform::Json::Parse<ErrorResponse>(R"({"error":20005,"msg":"bad role","errordetails":{"k":"v"}})");
  // The record argument selects the other constructor, which leaves the number and message alone
  // and merges the trace id into the details already there.
  Api plain("Bad Request", 400, "{...}", HeaderMap{}, record, nullptr);
  EXPECT_EQ(plain.Result().Error, 20005);
  EXPECT_EQ(plain.Result().Msg, "bad role");
  EXPECT_EQ(plain.Result().Errordetails->at("k"), "v");
  EXPECT_EQ(plain.Result().Errordetails->at("TraceId"), "");

  // This record starts without details, so adding the trace id has to create the map. The first of
  // several values wins, unlike Retry-After, where the last one does.
  Api traced("Bad Request", 400, "{}", HeaderMap{{"x-trace-id", {"t-1", "t-2"}}}, ErrorResponse{.Error = 7}, nullptr);
  EXPECT_EQ(traced.Result().Errordetails->at("TraceId"), "t-1");
  Api no_values("x", 429, "{}", HeaderMap{{"x-trace-id", {}}}, ErrorResponse{}, nullptr);
  EXPECT_EQ(no_values.Result().Errordetails->at("TraceId"), std::nullopt);
  EXPECT_EQ(no_values.Result().Error, 0);  // no status mapping for a service's own record
  // The trace header is matched by exact letter case, whereas the table above finds Retry-After in
  // lower case too.
  Api wrong_case("x", 500, "{}", HeaderMap{{"X-Trace-Id", {"t"}}}, ErrorResponse{}, nullptr);
  EXPECT_EQ(wrong_case.Result().Errordetails->at("TraceId"), "");
}

TEST_F(ErrorModelTest, MessageCutsTheResponseAt512Utf16Units) {
  const std::string response(600, 'r');
  Api e("Server Error", 500, response, std::nullopt, nullptr);
  EXPECT_EQ(std::string(e.what()), "Server Error\n\nStatus: 500\nResponse: \n" + std::string(512, 'r'));
  // The cut applies to the message text alone; the property and the "Response" detail keep all 600
  // characters.
  EXPECT_EQ(e.Response(), response);
  EXPECT_EQ(e.Result().Errordetails->at("Response"), response);

  // A pair that would straddle the cut stays out whole.
  const std::string emoji = "\xF0\x9F\x98\x80";  // U+1F600, two UTF-16 units
  // The 511 letters leave room for one more unit, but the emoji needs two, so the text ends after
  // 511. The leading line break in the expected suffix pins that count.
  Api pair("x", 500, std::string(511, 'a') + emoji + "tail", std::nullopt, nullptr);
  EXPECT_TRUE(std::string(pair.what()).ends_with("\n" + std::string(511, 'a')));

  Api none("x", -1, std::nullopt, std::nullopt, nullptr);
  EXPECT_TRUE(std::string(none.what()).ends_with("Response: \n(null)"));
  // An absent reply is empty text here, hence four line breaks in a row, while the message part
  // spells it "(null)".
  EXPECT_TRUE(none.ToString().starts_with("HTTP Response: \n\n\n\nApiException: x\n\nStatus: -1"));
  Api body("m", 500, "body", std::nullopt, Make(Platform::IOException("io")));
  EXPECT_TRUE(body.ToString().starts_with("HTTP Response: \n\nbody\n\nApiException: m"));
  EXPECT_NE(body.ToString().find("IOException: io"), std::string::npos);
}

TEST_F(ErrorModelTest, GenericLoggersPrintTheReplyText) {
  Platform::Testing::LogCapture log;
  auto error = Make(Api("Server Error", 500, "the reply", std::nullopt, nullptr));
  // The reply text appears because the description goes through the overridden ToString, even
  // though the logger receives nothing but an exception_ptr.
  EXPECT_TRUE(Platform::DescribeException(error).starts_with("HTTP Response: \n\nthe reply\n\nApiException: Server Error"));
  Platform::Log::Exception(error);
  EXPECT_EQ(log.Count("HTTP Response: \n\nthe reply"), 1u);
  // Also as the inner exception of another failure.
  auto outer = Make(Platform::InvalidOperationException("wrapped", error));
  EXPECT_NE(Platform::DescribeException(outer).find(" ---> HTTP Response: "), std::string::npos);
}

TEST_F(ErrorModelTest, ErrorResponseJson) {
  auto absent = Platform::Json::Parse<ErrorResponse>(R"({"msg":"m"})");
  // A missing member keeps its initializer, but an explicit null has no int32_t value to become
  // and is refused.
  EXPECT_EQ(absent.Error, 0);
  EXPECT_THROW(Platform::Json::Parse<ErrorResponse>(R"({"error":null})"), Platform::JsonSerializationException);
  ErrorResponse local{.Error = 31, .Exception = Make(Platform::TimeoutException("secret local detail"))};
  // Exception is not listed in the record's JSON members, so the local detail cannot reach the
  // output.
  EXPECT_EQ(Platform::Json::Write(local), R"({"error":31})");
  local.Msg = "m";
  local.Errordetails = Errors::ErrorDetails{{"Response", std::nullopt}};
  // Leaving out absent values applies to the record's own members; a null inside the details map
  // is still written.
  EXPECT_EQ(Platform::Json::Write(local), R"({"error":31,"msg":"m","errordetails":{"Response":null}})");

  auto error = Platform::Json::Parse<HttpError<int32_t>>(R"({"ErrorCode":42,"MESSAGE":"no","ok":false})");
  EXPECT_EQ(error.errorCode, 42);
  EXPECT_EQ(error.message, "no");
  EXPECT_EQ(Platform::Json::Parse<HttpError<int32_t>>("{}").errorCode, 0);
}

TEST_F(ErrorModelTest, ResultsCarryDataOrErrorAndMapOnlySuccesses) {
  using R = Result<int, Failure<FetchKind>>;
  auto ok = R::Ok(21);
  EXPECT_TRUE(ok->IsOk());
  EXPECT_EQ(ok->Unwrap(), 21);
  // No error was stored, so Error() hands out a shared default instance.
  EXPECT_EQ(ok->Error().Error, FetchKind::None);
  EXPECT_EQ((ok->Map<std::string>([](int v) { return std::to_string(v * 2); })->Data()), "42");

  auto err = R::Err(Failure<FetchKind>{.Error = FetchKind::Timeout, .Description = "slow"});
  EXPECT_FALSE(err->IsOk());
  EXPECT_EQ(err->Data(), 0);
  EXPECT_EQ(err->UnwrapOr(5), 5);
  bool called = false;
  // Map copies the error into a result of the new type without running the function, which the
  // flag confirms.
  auto mapped = err->Map<std::string>([&](int) {
    called = true;
    return std::string("x");
  });
  EXPECT_FALSE(called);
  EXPECT_FALSE(mapped->IsOk());
  EXPECT_EQ(mapped->Error().Description, "slow");
  try {
    err->Unwrap();
    ADD_FAILURE() << "no exception";
  } catch (const R::ResultException& e) {
    EXPECT_EQ(e.Error().Error, FetchKind::Timeout);
    // The line break is part of Failure's text even with no exception to follow it, and the
    // description "slow" is left out.
    EXPECT_STREQ(e.what(), "Failure: Timeout\r\n");
  }
  // The extra parentheses keep the comma between the template arguments from splitting the macro's
  // argument.
  EXPECT_THROW((Result<int, std::exception_ptr>::Err(nullptr)), Platform::ArgumentNullException);
  // Made by neither Ok nor Err: nothing to unwrap, and a clear error instead of a bad read.
  R made;
  // A default-built result is not ok and stores no error, so there is nothing to put in a
  // ResultException.
  EXPECT_THROW(made.Unwrap(), Platform::InvalidOperationException);
  EXPECT_EQ(made.UnwrapOr(4), 4);

  Failure<FetchKind> with_exception{.Error = FetchKind::Broken, .Exception = Make(Platform::IOException("disk"))};
  // "disk" appears twice because the exception's message comes first and its full description
  // after it.
  EXPECT_TRUE(with_exception.ToString().starts_with("Failure: Broken\r\ndisk\r\nIOException: disk"));
  Failure<std::shared_ptr<std::string>> no_error;
  EXPECT_EQ(no_error.ToString(), "Failure: unknown error\r\n");
}

TEST_F(ErrorModelTest, FromHttpRequestTurnsOnlyItsErrorTypeIntoFailures) {
  auto ok = FromHttpRequest<int, Api>(Platform::FromResult(3));
  // The bounded wait turns a request that never completes into a test failure instead of a hang.
  ASSERT_TRUE(ok.WaitFor(5s));
  EXPECT_EQ(ok.Result()->Data(), 3);

  // The failure matches the TE handler inside the coroutine, so the task itself succeeds and
  // carries an Err.
  auto api = FromHttpRequest<int, Api>(Platform::Task<int>::FromException(Make(Api("Server Error", 500, "b", std::nullopt, nullptr))));
  ASSERT_TRUE(api.WaitFor(5s));
  EXPECT_FALSE(api.Result()->IsOk());
  EXPECT_EQ(api.Result()->Error().StatusCode(), 500);

  // An IOException is not an Api, so it passes that handler, faults the returned task and surfaces
  // when Result() is called.
  auto other = FromHttpRequest<int, Api>(Platform::RunOnThreadPool([]() -> int { throw Platform::IOException("io"); }));
  ASSERT_TRUE(other.WaitFor(5s));
  EXPECT_THROW(other.Result(), Platform::IOException);
}

}  // namespace
}  // namespace Korvane::Services::Core
