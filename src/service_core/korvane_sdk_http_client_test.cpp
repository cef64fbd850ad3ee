/*
 * Drives the SDK client through whole calls and checks the result value, the request that was sent
 * and the log lines for each kind of outcome. A test scripts the server's answer for an absolute
 * URL, starts a call and runs the engine until the task completes. Because failures come back as
 * codes, the log counts are what tell an expected failure from an unexpected one.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/android/default_android_side.h"
#include "platform/base/errors.h"
#include "platform/engine/application.h"
#include "platform/json/record.h"
#include "service_core/korvane_sdk_http_client.h"
#include "testing/log_capture.h"
#include "testing/raw_http_server.h"
#include "testing/test_engine.h"

namespace Korvane::Services::Core {

struct EchoArgs {
  std::string text{};
};
JSON_RECORD(EchoArgs, text);

struct EchoReply {
  std::string text{};
  int32_t count = 0;
};
JSON_RECORD(EchoReply, text, count);

// SdkErrorCode accepts an enumeration only over int32_t. With that type fixed, a code without an
// enumerator, such as 10007, can still be held and cast back.
enum class AccountError : int32_t { None = 0, WrongPassword = 42 };

namespace {

using Platform::Testing::HttpReply;
using Platform::Testing::LogCapture;
using Platform::Testing::RawHttpServer;
using Platform::Testing::TestEngine;
using CertificateValidationPolicy = RPC::RPCClient::CertificateValidationPolicy;

// The endpoint names a host with a port; only the host is used, so requests go to port 80 of
// game.test. The loopback server stands in as the HTTP proxy every transport uses, which lets
// the test see the absolute URL each request is sent to.
constexpr const char* kEndpoint = "http://game.test:8443/ignored/path?q=1";
// The path carries CallFunction's "/functions/" prefix, and neither the port nor the path of
// kEndpoint appears in it.
constexpr const char* kEcho = "http://game.test/functions/echo";

// Every transport made from then on goes through the proxy (until the engine's reset).
struct ProxyScope {
  explicit ProxyScope(const std::string& url) { RPC::RPCClient::SetGlobalProxy(url); }
};

class SdkHttpClientTest : public ::testing::Test {
 protected:
  SdkHttpClientTest() { Platform::Android::InstallDefaultAndroidSide({.announce_agents = false}); }

  template <typename T>
  T Await(Platform::Task<T> task) {
    // Runs the engine until the task has completed, and only then reads the result.
    EXPECT_TRUE(engine.RunUntil([&] { return task.IsCompleted(); }));
    return task.Result();
  }

  // The order of these members matters. The server must exist before its address becomes the
  // global proxy, and the proxy must be set before sdk starts making its transport. Destruction
  // goes the other way, so the client is gone before the server is.
  TestEngine engine;
  RawHttpServer proxy;
  ProxyScope proxy_scope{proxy.BaseUrl()};
  LogCapture logs;
  KorvaneSdkHttpClient sdk{kEndpoint, false, CertificateValidationPolicy::Loose};
};

TEST_F(SdkHttpClientTest, CallFunctionPostsJsonToTheFunctionPathOnTheEndpointHost) {
  // The handler decodes the body and echoes its text, so the reply is right only if the arguments
  // arrived as JSON.
  proxy.Handle("POST", kEcho, [](const Platform::Testing::RecordedRequest& r) {
    auto args = Platform::Json::Parse<EchoArgs>(r.body);
    return HttpReply{.body = Platform::Json::Write(EchoReply{args.text, 3})};
  });
  auto result = Await(sdk.CallFunction<EchoReply, int32_t>("echo", EchoArgs{"hi"}));
  EXPECT_TRUE(result.Ok);
  EXPECT_EQ(result.ErrorCode, 0);
  EXPECT_EQ(result.Data.text, "hi");
  EXPECT_EQ(result.Data.count, 3);

  auto request = proxy.Requests().at(0);
  // A client sends the absolute URL in the request line when it talks to an HTTP proxy, so this
  // one line proves scheme, host and path.
  EXPECT_THAT(request.raw_head, ::testing::StartsWith("POST http://game.test/functions/echo HTTP/1.1\r\n"));
  EXPECT_EQ(request.Header("Content-Type"), "application/json");
  EXPECT_EQ(request.body, R"({"text":"hi"})");

  // Post takes the path as given, less its leading "/".
  proxy.Reply("POST", "http://game.test/v1/x", {.body = R"({"text":"x"})"});
  EXPECT_TRUE(Await(sdk.Post<EchoReply, int32_t>("/v1/x", EchoArgs{})).Ok);
  EXPECT_TRUE(Await(sdk.Post<EchoReply, int32_t>("v1/x", EchoArgs{})).Ok);
  // One request from CallFunction and two from Post: both spellings of the path reached the same
  // URL.
  EXPECT_EQ(proxy.RequestCount(), 3u);
}

TEST_F(SdkHttpClientTest, OfflineAnswers10005AndSendsNothing) {
  Platform::Application::SetInternetReachability(Platform::NetworkReachability::NotReachable);
  auto task = sdk.CallFunction<EchoReply, int32_t>("echo", EchoArgs{"hi"});
  // PostOn checks reachability before its first co_await, so the task is complete without the
  // engine having run.
  ASSERT_TRUE(task.IsCompleted()) << "answered at once, without touching the transport";
  auto result = task.Result();
  EXPECT_FALSE(result.Ok);
  EXPECT_EQ(result.ErrorCode, 10005);
  EXPECT_EQ(result.Data.text, "");
  // Gives a request that was wrongly queued some frames in which to show up before the count is
  // read.
  engine.RunFrames(3);
  EXPECT_EQ(proxy.RequestCount(), 0u);
}

TEST_F(SdkHttpClientTest, FailedCallsBecomeErrorCodes) {
  struct Case {
    const char* name;
    HttpReply reply;
    int32_t code;
    size_t exceptions_logged;
  };
  // The 503 is decided before the body is read, so its 42 is ignored. A body without errorCode
  // keeps the field's 0, which means a failed call can carry code 0: callers have to test Ok, not
  // the code. 99999999999 is above the int32 limit of 2147483647, so decoding fails and 10003 is
  // answered with one logged exception.
  const Case cases[] = {
      {"503 whatever the body", {.status = 503, .body = R"({"errorCode":42})"}, 10007, 0},
      {"error body", {.status = 400, .body = R"({"errorCode":42,"message":"bad","ok":false})"}, 42, 0},
      {"names in another case", {.status = 401, .body = R"({"ErrorCode":7})"}, 7, 0},
      {"no code in the body", {.status = 409, .body = R"({"message":"x"})"}, 0, 0},
      {"not JSON", {.status = 500, .body = "<html>oops</html>"}, 10003, 1},
      {"JSON null", {.status = 500, .body = "null"}, 10003, 1},
      {"code out of range", {.status = 500, .body = R"({"errorCode":99999999999})"}, 10003, 1},
  };
  for (const auto& c : cases) {
    logs.Clear();
    proxy.ReplyOnce("POST", kEcho, c.reply);
    auto result = Await(sdk.CallFunction<EchoReply, int32_t>("echo", EchoArgs{}));
    EXPECT_FALSE(result.Ok) << c.name;
    EXPECT_EQ(result.ErrorCode, c.code) << c.name;
    EXPECT_EQ(logs.Count(Platform::LogType::Exception, ""), c.exceptions_logged) << c.name;
    // Failures with an HTTP status are handled in their own catch and do not reach CodeOfFailure,
    // which writes this line.
    EXPECT_EQ(logs.Count("SdkClient.Post(): "), 0u) << c.name;
  }

  // An enumeration as the error-code type.
  proxy.ReplyOnce("POST", kEcho, {.status = 400, .body = R"({"errorCode":42})"});
  auto typed = Await(sdk.CallFunction<EchoReply, AccountError>("echo", EchoArgs{}));
  EXPECT_EQ(typed.ErrorCode, AccountError::WrongPassword);
  proxy.ReplyOnce("POST", kEcho, {.status = 503});
  EXPECT_EQ(static_cast<int32_t>(Await(sdk.CallFunction<EchoReply, AccountError>("echo", EchoArgs{})).ErrorCode), 10007);
}

TEST_F(SdkHttpClientTest, UnexpectedFailuresAnswer10003WithOneLogLine) {
  // A reply that does not decode as the reply type.
  proxy.ReplyOnce("POST", kEcho, {.body = R"({"text":5})"});
  auto result = Await(sdk.CallFunction<EchoReply, int32_t>("echo", EchoArgs{}));
  // The request itself succeeded; it is the decoding of 5 as a string that fails, and this ends in
  // the general catch.
  EXPECT_EQ(result.ErrorCode, 10003);
  EXPECT_EQ(logs.Count(Platform::LogType::Error, "SdkClient.Post(): JsonSerializationException"), 1u);

  // The connection breaks (every time: a client may retry once on a fresh connection).
  logs.Clear();
  proxy.Reply("POST", kEcho, {.action = HttpReply::Action::Close});
  result = Await(sdk.CallFunction<EchoReply, int32_t>("echo", EchoArgs{}));
  EXPECT_EQ(result.ErrorCode, 10003);
  EXPECT_EQ(logs.Count(Platform::LogType::Error, "SdkClient.Post(): "), 1u);
}

TEST_F(SdkHttpClientTest, TheTwoTimeLimitsStayDistinguishable) {
  // The server takes the request and never answers, so only a time limit can end the calls below.
  proxy.Reply("POST", kEcho, {.action = HttpReply::Action::Stall});

  // The call's own time-to-live cuts it off: the transport's "RPC timeout", unexpected here.
  auto cut = Await(sdk.Post<EchoReply, int32_t>("/functions/echo", EchoArgs{}, std::chrono::milliseconds(300)));
  EXPECT_EQ(cut.ErrorCode, 10003);
  EXPECT_EQ(logs.Count(Platform::LogType::Error, "SdkClient.Post(): "), 1u);
  EXPECT_TRUE(logs.Contains("RPC timeout"));

  // The shared client's own limit ends the call as cancelled.
  logs.Clear();
  // The transport is made in the background, so the test waits for it before reaching for the
  // shared client inside.
  ASSERT_TRUE(engine.RunUntil([&] { return sdk.Client().transport().IsCompleted(); }));
  sdk.Client().AsHttpClient()->SetTimeout(std::chrono::milliseconds(300));
  // The time-to-live of 5 s is well above the client's 300 ms, so the client's limit is the one
  // that ends the call.
  auto cancelled = Await(sdk.Post<EchoReply, int32_t>("/functions/echo", EchoArgs{}, std::chrono::seconds(5)));
  EXPECT_EQ(cancelled.ErrorCode, 10006);
  EXPECT_EQ(logs.Count("SdkClient.Post(): "), 0u);
}

TEST_F(SdkHttpClientTest, TheEndpointGivesSchemeAndHostOnly) {
  struct Case {
    const char* endpoint;
    const char* base;
  };
  const Case cases[] = {
      {"http://game.test:8443/x", "http://game.test/"},
      {"https://secure.game.test:8443/x?y=1", "https://secure.game.test/"},
      {"HTTPS://game.test", "https://game.test/"},
  };
  for (const auto& c : cases) {
    KorvaneSdkHttpClient client(c.endpoint, false, CertificateValidationPolicy::Loose);
    ASSERT_TRUE(engine.RunUntil([&] { return client.Client().transport().IsCompleted(); }));
    // The port and path are gone, a lone "/" ends the address, and the upper-case scheme comes out
    // in lower case.
    EXPECT_EQ(client.Client().AsHttpClient()->BaseAddress(), c.base) << c.endpoint;
  }
  // The ftp address is a valid absolute URL and fails on its scheme; the others are not absolute
  // URLs at all.
  for (const char* bad : {"", "game.test", "ftp://game.test/", "not a url"})
    EXPECT_THROW(KorvaneSdkHttpClient(bad, false, CertificateValidationPolicy::Loose), Platform::FormatException) << bad;
}

TEST_F(SdkHttpClientTest, HandleWebExceptionReadsTheErrorBody) {
  auto body = KorvaneSdkHttpClient::HandleWebException<int32_t>(
      RPC::RPCHttpRequestException(400, R"({"errorCode":42,"message":"bad","ok":false})"));
  EXPECT_EQ(body.errorCode, 42);
  EXPECT_EQ(body.message, "bad");
  EXPECT_FALSE(body.ok);
  // "[1,2]" is valid JSON but no object, so the check inside HandleWebException raises and its own
  // catch logs the exception and supplies the fallback. That is the single exception counted
  // below, as the first body decoded without one.
  auto unreadable = KorvaneSdkHttpClient::HandleWebException<int32_t>(RPC::RPCHttpRequestException(500, "[1,2]"));
  EXPECT_EQ(unreadable.errorCode, 10003);
  EXPECT_EQ(unreadable.message, "unexpected error");
  EXPECT_EQ(logs.Count(Platform::LogType::Exception, ""), 1u);
}

}  // namespace
}  // namespace Korvane::Services::Core
