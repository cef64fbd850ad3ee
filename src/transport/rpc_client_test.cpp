/*
 * Drives the RPC client against local HTTP servers and a recording transport, checking address
 * resolution, request encoding, time limits, error mapping, header validation and the TLS and
 * proxy options. Most tests start a call and block in Await, which the fixture's background-mode
 * engine permits. ClientOf yields a client whose HTTP transport is ready at once, so CallRpc
 * decodes where the request finishes; ClientOver wraps a transport that isn't the HTTP one and so
 * sends CallRpc through CallRpcOn. The main-thread test has its own engine and pumps it while the
 * AwaitEcho coroutine runs, since blocking there would stop the resumption it checks.
 */
#include "transport/rpc_client.h"

#include <gtest/gtest.h>

#include <mutex>

#include "platform/android/default_android_side.h"
#include "platform/base/settings.h"
#include "platform/json/record.h"
#include "testing/busy_pool.h"
#include "testing/gate.h"
#include "testing/http_server.h"
#include "testing/log_capture.h"
#include "testing/raw_http_server.h"
#include "testing/test_engine.h"
#include "transport/http_rpc_transport.h"
#include "transport/rpc_http_request_exception.h"
#include "transport/transport_settings.h"

namespace Korvane::RPC {

struct EchoArgs {
  std::string Text{};
  int32_t Count = 0;
};
JSON_RECORD(EchoArgs, Text, Count);

// Count defaults to -1 so that a default-made reply, as an empty body gives, differs from one that
// carried a count of 0.
struct EchoReply {
  std::string Echo{};
  int32_t Count = -1;
};
JSON_RECORD(EchoReply, Echo, Count);

namespace {

using namespace std::chrono_literals;
using Platform::Testing::HttpReply;
using Platform::Testing::HttpServer;

template <typename T>
T Await(const Platform::Task<T>& task) {
  // Non-fatal, because gtest's ASSERT macros can't be used in a function that returns a value.
  // Result then hands over the value or rethrows the task's failure, which is what the
  // EXPECT_THROW checks rely on.
  EXPECT_TRUE(task.WaitFor(20s)) << "task did not finish";
  return task.Result();
}

// Records what CallRpc hands its transport and answers a scripted body.
class RecordingTransport : public RPCTransport {
 public:
  explicit RecordingTransport(std::string answer) : answer_(std::move(answer)) {}
  // Answers with a finished task and keeps timeoutMS exactly as received, so the tests see the
  // limit after CallRpc's own arithmetic.
  Platform::Task<std::string> Call(std::string path, std::string payload, int32_t timeoutMS) override {
    std::lock_guard lock(mu);
    paths.push_back(std::move(path));
    payloads.push_back(std::move(payload));
    limits.push_back(timeoutMS);
    return Platform::FromResult(answer_);
  }
  std::mutex mu;
  std::vector<std::string> paths, payloads;
  std::vector<int32_t> limits;

 private:
  std::string answer_;
};

// Taking the base pointer type makes FromResult deduce a task of shared_ptr<RPCTransport>, the
// type the constructor takes; a task of the derived pointer would be another type.
RPCClient ClientOver(std::shared_ptr<RPCTransport> transport) {
  return RPCClient(Platform::FromResult(std::move(transport)));
}

void UseAndroid(int sdk) {
  Platform::Android::DefaultAndroidSideOptions options;
  options.announce_agents = false;
  options.sdk_int = sdk;
  Platform::Android::InstallDefaultAndroidSide(options);
}

// The test calls and waits as a background thread would.
class RPCClientTest : public ::testing::Test {
 protected:
  // As a member it is built before each test body and outlives the body's locals, so servers and
  // clients are gone before the engine is.
  Platform::Testing::TestEngine engine_{Platform::Testing::TestEngineOptions::Background()};
};

// The port part may be left out, but a colon must be followed by a number that fits 16 bits: 65535
// passes, while 70000 and an empty port fail.
TEST_F(RPCClientTest, IsValidIPv4EndpointTable) {
  struct Case {
    const char* text;
    bool valid;
  } cases[] = {{"10.0.0.5", true},       {"10.0.0.5:443", true},   {"10.0.0.5:65535", true},
               {"10.0.0.5:70000", false}, {"10.0.0.5:", false},     {"10.0.0.5:x", false},
               {"api.korvane.com", false}, {"1:2:3", false},        {"", false},
               {"  ", false},             {"::1", false},           {"10.0.0", false}};
  for (const auto& c : cases) EXPECT_EQ(RPCClient::Builder::IsValidIPv4Endpoint(c.text), c.valid) << c.text;
}

TEST_F(RPCClientTest, ResolverAnswersBecomeServersByThePortRule) {
  HttpServer resolver;
  struct Case {
    const char* answer;
    bool https;
    std::optional<std::string> server_url;
    std::string override_host;
  } cases[] = {
      {"10.0.0.5:7000", true, "https://10.0.0.5:17000/", "127.0.0.1"},
      {"10.0.0.5:60000", true, "https://10.0.0.5:4464/", "127.0.0.1"},
      {"api.korvane.test:443", true, "https://api.korvane.test:10443/", ""},
      {"10.0.0.5", true, std::nullopt, ""},
      {"10.0.0.5:port", true, std::nullopt, ""},
      {"  ", true, std::nullopt, ""},
      {"plain.korvane.test:7000", false, "http://plain.korvane.test:7000/", ""},
  };
  for (const auto& c : cases) {
    resolver.Reply("GET", "/addr", HttpReply{.body = c.answer});
    RPCClient::Builder builder;
    builder.resolveURL = resolver.BaseUrl();
    builder.game = "g7";
    // Without this call the builder keeps its Http default, which is why the last row's port 7000
    // comes through unchanged.
    if (c.https) builder.WithHttpsTransport();
    auto transport = Await(builder.MakeTransport());
    auto http = std::dynamic_pointer_cast<HttpRPCTransport>(transport);
    if (!c.server_url) {
      // Checks the base pointer, not the cast one: the cast would also be null for a transport of
      // another kind and hide it.
      EXPECT_FALSE(transport) << c.answer;
      continue;
    }
    ASSERT_TRUE(http) << c.answer;
    EXPECT_EQ(http->serverURL(), *c.server_url);
    EXPECT_EQ(http->InternalClient()->BaseAddress(), *c.server_url);
    EXPECT_EQ(http->OverrideHost(), c.override_host) << c.answer;
  }
  EXPECT_EQ(resolver.Requests().at(0).target, "/addr?game=g7");

  // A resolver that fails gives no transport, and the client says so instead of crashing.
  resolver.Reply("GET", "/addr", HttpReply{.status = 500, .body = "10.0.0.5:7000"});
  RPCClient::Builder failing;
  failing.resolveURL = resolver.BaseUrl();
  failing.WithHttpsTransport();
  auto client = failing.Build();
  EXPECT_THROW(client.AsHttpClient(), Platform::InvalidOperationException);
  // The null transport isn't an HTTP one, so this call takes the CallRpcOn path and its failure
  // arrives through the task.
  EXPECT_THROW(Await(client.CallRpc<EchoArgs, EchoReply>("functions/echo", {}, 15s)),
               Platform::InvalidOperationException);
}

TEST_F(RPCClientTest, RequestsToAnIpv4ServerCarryTheResolverHost) {
  HttpServer server;
  server.Reply("POST", "/functions/echo", HttpReply{.body = R"({"Echo":"hi"})"});
  HttpServer resolver;
  // The port rule adds 10000, so the resolver names the server's port minus that.
  resolver.Reply("GET", "/addr", HttpReply{.body = "127.0.0.1:" + std::to_string((server.Port() + 65536 - 10000) % 65536)});
  RPCClient::Builder builder;
  builder.resolveURL = "http://resolver.korvane.test:" + std::to_string(resolver.Port());
  builder.transportType = TransportType::Https;
  // Points the made-up name at loopback, and must do so before MakeTransport looks it up. The name
  // is needed because the override host is taken from the resolver URL; an address there couldn't
  // be told apart from the server's own.
  Platform::Http::HostOverrides::Set("resolver.korvane.test", "127.0.0.1");
  auto transport = std::dynamic_pointer_cast<HttpRPCTransport>(Await(builder.MakeTransport()));
  ASSERT_TRUE(transport);
  EXPECT_EQ(transport->OverrideHost(), "resolver.korvane.test");
  // Same transport settings over plain HTTP, to see the header on the wire.
  HttpRPCTransport plain("http://127.0.0.1:" + std::to_string(server.Port()) + "/", std::nullopt, false,
                         CertificateValidationPolicy::Loose);
  plain.SetOverrideHost(transport->OverrideHost());
  EXPECT_EQ(Await(plain.Call("functions/echo", "{}", 0)), R"({"Echo":"hi"})");
  EXPECT_EQ(server.Requests().at(0).Header("Host"), "resolver.korvane.test");
}

// The limit is the whole milliseconds minus one: 15 s gives 15000 - 1 = 14999, and 1500 us is cut
// to 1 ms and gives 0. By the transport's contract values under 1 mean no limit, so 2 ms is the
// shortest timeout in the table that limits the call.
TEST_F(RPCClientTest, CallRpcSendsCompactJsonWithTheLimitRule) {
  struct Case {
    std::chrono::nanoseconds timeout;
    int32_t limit;
  } cases[] = {{15s, 14999}, {1ms, 0}, {0ms, -1}, {1500us, 0}, {2ms, 1}};
  for (const auto& c : cases) {
    auto transport = std::make_shared<RecordingTransport>(R"({"Echo":"back","Count":3})");
    auto reply = Await(ClientOver(transport).CallRpc<EchoArgs, EchoReply>("functions/echo",
                                                                          {.Text = "hi", .Count = 2}, c.timeout));
    EXPECT_EQ(reply.Echo, "back");
    EXPECT_EQ(reply.Count, 3);
    EXPECT_EQ(transport->limits.at(0), c.limit);
    EXPECT_EQ(transport->paths.at(0), "functions/echo");
    // Fields appear in the order JSON_RECORD lists them, with no spaces, and the comparison is on
    // exact text.
    EXPECT_EQ(transport->payloads.at(0), R"({"Text":"hi","Count":2})");
  }
  // An empty body is the reply type's default.
  auto empty = std::make_shared<RecordingTransport>("");
  EXPECT_EQ(Await(ClientOver(empty).CallRpc<EchoArgs, EchoReply>("x", {}, 15s)).Count, -1);
  auto garbage = std::make_shared<RecordingTransport>("{not json");
  EXPECT_THROW(Await(ClientOver(garbage).CallRpc<EchoArgs, EchoReply>("x", {}, 15s)), Platform::JsonException);
}

// The coroutine holds references to all three arguments beyond its first suspension, so the caller
// must keep them alive until reply is set.
Platform::FireAndForget AwaitEcho(const RPCClient& client, std::optional<EchoReply>& reply, bool& on_main) {
  EchoArgs args{.Text = "hi"};  // named: g++ 12 mishandles a braced temporary inside co_await
  auto got = co_await client.CallRpc<EchoArgs, EchoReply>("functions/echo", args, 15s);
  // Written before reply, because the waiting test stops pumping as soon as reply has a value and
  // then reads on_main.
  on_main = Platform::MainThread::IsCurrent();
  reply = std::move(got);
}

// Builds the reply from the parsed request, so a field lost or altered on the way out shows up in
// the reply.
void ServeEcho(HttpServer& server) {
  server.Handle("POST", "/functions/echo", [](const Platform::Testing::RecordedRequest& r) {
    auto args = Platform::Json::Parse<EchoArgs>(r.body);
    return HttpReply{.body = Platform::Json::Write(EchoReply{.Echo = args.Text, .Count = args.Count})};
  });
}

// The server override skips the resolver and the Http default keeps the connection plain, which
// suits the test server.
RPCClient ClientOf(const HttpServer& server) {
  return RPCClient::Builder().WithServerOverride("127.0.0.1:" + std::to_string(server.Port())).Build();
}

TEST_F(RPCClientTest, CallRpcOverHttpDecodesWhereTheRequestEnds) {
  HttpServer server;
  ServeEcho(server);
  server.Reply("POST", "/functions/empty", HttpReply{.body = ""});
  server.Reply("POST", "/functions/garbage", HttpReply{.body = "{not json"});
  server.Reply("POST", "/functions/missing", HttpReply{.status = 404, .body = "none"});
  // The server never answers this path, so only a time limit can end the call; 200 ms becomes a
  // limit of 199 ms.
  server.Reply("POST", "/functions/hang", HttpReply{.action = HttpReply::Action::Stall});
  auto client = ClientOf(server);

  auto echo = Await(client.CallRpc<EchoArgs, EchoReply>("functions/echo", {.Text = "hi", .Count = 2}, 15s));
  EXPECT_EQ(echo.Echo, "hi");
  EXPECT_EQ(echo.Count, 2);
  EXPECT_EQ(server.Requests().at(0).body, R"({"Text":"hi","Count":2})");
  EXPECT_EQ(server.Requests().at(0).Header("Content-Type"), "application/json");
  EXPECT_EQ(Await(client.CallRpc<EchoArgs, EchoReply>("functions/empty", {}, 15s)).Count, -1);
  EXPECT_THROW(Await(client.CallRpc<EchoArgs, EchoReply>("functions/garbage", {}, 15s)), Platform::JsonException);
  // The body "none" isn't JSON, so a JsonException here would mean that the reply was decoded
  // before its status was checked.
  EXPECT_THROW(Await(client.CallRpc<EchoArgs, EchoReply>("functions/missing", {}, 15s)), RPCHttpRequestException);
  try {
    Await(client.CallRpc<EchoArgs, EchoReply>("functions/hang", {}, 200ms));
    ADD_FAILURE() << "no time-out";
  } catch (const Platform::TimeoutException& e) {
    EXPECT_STREQ(e.what(), "RPC timeout");
  }
}

// From the main thread: nothing waits on the pool (all of it is busy here), and the caller
// resumes on the main thread.
TEST(RPCClientMainThreadTest, CallRpcResumesOnTheMainThreadWithThePoolBusy) {
  Platform::Testing::TestEngine engine;
  HttpServer server;
  ServeEcho(server);
  auto client = ClientOf(server);
  // Taken after the client is built, so from here on any step of the call that needed a pool
  // thread would stay queued and RunUntil would give up after 10 seconds.
  Platform::Testing::BusyPool busy_pool;
  std::optional<EchoReply> reply;
  bool on_main = false;
  AwaitEcho(client, reply, on_main);
  // Runs main-thread work until the coroutine has resumed. It is fatal on failure because the next
  // line dereferences reply.
  ASSERT_TRUE(engine.RunUntil([&] { return reply.has_value(); }, {.real_seconds = 10}));
  EXPECT_EQ(reply->Echo, "hi");
  EXPECT_TRUE(on_main);
}

TEST_F(RPCClientTest, TransportCallsPostJsonAndTurnStatusesAndLimitsIntoErrors) {
  HttpServer server;
  server.Reply("POST", "/functions/missing", HttpReply{.status = 404, .body = "no such function"});
  // 499 has no status name here, so the exception's message falls back to the number, whereas 404
  // reads "NotFound".
  server.Reply("POST", "/functions/odd", HttpReply{.status = 499, .body = "odd"});
  server.Reply("POST", "/functions/echo", HttpReply{.body = R"({"Echo":"hi"})"});
  server.Reply("POST", "/functions/hang", HttpReply{.action = HttpReply::Action::Stall});
  auto client = RPCClient::Builder().WithServerOverride("127.0.0.1:" + std::to_string(server.Port())).Build();
  ASSERT_TRUE(client.transport().IsCompleted());  // a server override makes the transport at once

  try {
    Await(client.CallRpc<EchoArgs, EchoReply>("functions/missing", {}, 15s));
    ADD_FAILURE() << "no exception";
  } catch (const RPCHttpRequestException& e) {
    EXPECT_EQ(e.StatusCode(), 404);
    EXPECT_EQ(e.Data(), "no such function");
    EXPECT_STREQ(e.what(), "NotFound");
  }
  try {
    Await(client.CallRpc<EchoArgs, EchoReply>("functions/odd", {}, 15s));
    ADD_FAILURE() << "no exception";
  } catch (const RPCHttpRequestException& e) {
    EXPECT_STREQ(e.what(), "499");
  }
  EXPECT_EQ(Await(client.CallRpc<EchoArgs, EchoReply>("functions/echo", {}, 15s)).Echo, "hi");
  // Index 2 counts on the two failing calls above having been sent first; another request before
  // this one would shift it.
  auto echo = server.Requests().at(2);
  EXPECT_EQ(echo.method, "POST");
  EXPECT_EQ(echo.Header("Content-Type"), "application/json");
  EXPECT_EQ(echo.body, R"({"Text":"","Count":0})");

  // The call's own limit is "RPC timeout"; the shared client's limit is a cancellation.
  try {
    Await(client.CallRpc<EchoArgs, EchoReply>("functions/hang", {}, 200ms));
    ADD_FAILURE() << "no exception";
  } catch (const Platform::TimeoutException& e) {
    EXPECT_STREQ(e.what(), "RPC timeout");
  }
  // Changes the client that later calls share. At 150 ms it runs out well before the call's own
  // 14999 ms, so the task ends as canceled and not with a TimeoutException.
  client.AsHttpClient()->SetTimeout(150ms);
  auto cut = client.CallRpc<EchoArgs, EchoReply>("functions/hang", {}, 15s);
  // Waits on the task directly because Await would go on to Result, and here the task's state is
  // what matters.
  ASSERT_TRUE(cut.WaitFor(20s));
  EXPECT_TRUE(cut.IsCanceled());

  // The raw pointer stays usable because client keeps the finished task, and with it the
  // transport. This overload takes the content type as an argument, so a malformed one can be
  // passed.
  auto* transport = dynamic_cast<HttpRPCTransport*>(client.transport().Result().get());
  EXPECT_THROW(Await(transport->Call("functions/echo", "not a type", "{}", 0)), Platform::FormatException);
}

// The transport reads a whole reply: a body that breaks or stalls after its head fails the call
// as the same fault before the head does.
TEST_F(RPCClientTest, ABodyThatBreaksOrStallsAfterItsHeadIsANetworkFailure) {
  Platform::Testing::Gate held;  // outlives the server's threads
  Platform::Testing::RawHttpServer server;
  // Promises 2007 body bytes while both replies send only the 8 of {"Echo": at first, so the
  // client must go on reading after a good head.
  const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 2007\r\n\r\n";
  server.Reply("POST", "/functions/cut", HttpReply{.raw = head + R"({"Echo":)"});
  // The hold falls right after those 8 body bytes, at head.size() + 8, and lasts until the gate is
  // opened.
  server.Reply("POST", "/functions/held", HttpReply{.raw = head + R"({"Echo":)", .raw_hold_at = head.size() + 8,
                                                    .hold = [&held] { held.Pass(); }});
  auto client = RPCClient::Builder().WithServerOverride("127.0.0.1:" + std::to_string(server.Port())).Build();

  try {
    Await(client.CallRpc<EchoArgs, EchoReply>("functions/cut", {}, 15s));
    ADD_FAILURE() << "no exception";
  } catch (const Platform::HttpRequestException& e) {
    // The broken connection is looked for anywhere in the chain of inner exceptions, so extra
    // wrapping layers don't fail the test.
    EXPECT_NE(Platform::FindInChain<Platform::IOException>(e.InnerException()), nullptr);
  }
  try {
    Await(client.CallRpc<EchoArgs, EchoReply>("functions/held", {}, 500ms));
    ADD_FAILURE() << "no exception";
  } catch (const Platform::TimeoutException& e) {
    EXPECT_STREQ(e.what(), "RPC timeout");
  }
  // A zero wait only asks whether the gate was already reached. It shows that the time-out struck
  // during the body and not before the head.
  EXPECT_TRUE(held.WaitReached(0ms)) << "the head went out";
  // Releases the server thread held in the gate, so that the server can shut down at the end of
  // the test.
  held.Open();
}

TEST_F(RPCClientTest, CustomHeadersReplaceTheDefaultsAndAreValidated) {
  RPCClient::Builder builder;
  // No request is sent in this test, so nothing needs to listen on port 1.
  builder.WithServerOverride("127.0.0.1:1");
  builder.customHeaders = {{"x-b", "2"}, {"x-a", "1"}};
  auto http = builder.Build().AsHttpClient();
  auto snapshot = http->DefaultHeaders().Snapshot();
  // Two entries mean that no default header was added, and x-b coming first shows the given order
  // is kept instead of being sorted.
  ASSERT_EQ(snapshot->Size(), 2u);
  EXPECT_EQ(snapshot->Entries()[0].name, "x-b");
  builder.customHeaders = {{"x-token", "a\r\nHost: evil"}};
  // A line break in a header value would start a new header on the wire. Build still returns
  // normally; the refusal sits in the transport task and AsHttpClient turns it into
  // InvalidOperationException.
  auto refused = builder.Build();
  ASSERT_TRUE(refused.transport().WaitFor(5s));
  EXPECT_TRUE(refused.transport().IsFaulted());
  EXPECT_THROW(refused.AsHttpClient(), Platform::InvalidOperationException);
}

// On SDK 30 ValidateKorvaneHosts installs the hook on the client itself, the other two policies
// keep the platform's check, and the connect hook follows safe_dns alone. On SDK 25 validation is
// left to the process-wide hook, and the connect hook is dropped with a log line although safe DNS
// was asked for.
TEST_F(RPCClientTest, HandlerFollowsTheOsCheckAndThePolicy) {
  using Platform::Http::TlsValidation;
  struct Case {
    int sdk;
    CertificateValidationPolicy policy;
    bool safe_dns;
    TlsValidation tls;
    bool connect_hook;
    bool turned_off;
  } cases[] = {
      {30, CertificateValidationPolicy::ValidateKorvaneHosts, true, TlsValidation::Hook, true, false},
      {30, CertificateValidationPolicy::Loose, false, TlsValidation::Platform, false, false},
      {30, CertificateValidationPolicy::TrustAll, true, TlsValidation::Platform, true, false},
      {25, CertificateValidationPolicy::ValidateKorvaneHosts, true, TlsValidation::ProcessWide, false, true},
  };
  for (const auto& c : cases) {
    // The OS check is kept for the process: each case starts from a fresh one.
    Platform::Testing::TestEngine engine(Platform::Testing::TestEngineOptions::Background());
    // The SDK level and the log capture must both be in place before the transport is constructed,
    // since that is when the check is made and the line logged.
    UseAndroid(c.sdk);
    Platform::Testing::LogCapture log;
    HttpRPCTransport transport("https://api.korvane.test/", std::nullopt, c.safe_dns, c.policy);
    const auto& options = transport.InternalClient()->Options();
    EXPECT_EQ(options.tls, c.tls) << c.sdk << " " << ToString(c.policy);
    EXPECT_EQ(static_cast<bool>(options.connect), c.connect_hook);
    EXPECT_TRUE(options.automatic_decompression);
    EXPECT_EQ(log.Contains("Turning off custom resolver due to compatibility issues"), c.turned_off);
  }
  RPCClient::SetGlobalProxy("http://127.0.0.1:3128");
  // With no proxy of its own this transport falls back to the global one; the next passes its own,
  // which wins.
  HttpRPCTransport proxied("http://api.korvane.test/", std::nullopt, false, CertificateValidationPolicy::Loose);
  HttpRPCTransport own("http://api.korvane.test/", std::string("http://127.0.0.1:8080"), false,
                       CertificateValidationPolicy::Loose);
  EXPECT_EQ(proxied.InternalClient()->Options().proxy, "http://127.0.0.1:3128");
  EXPECT_EQ(own.InternalClient()->Options().proxy, "http://127.0.0.1:8080");
}

}  // namespace
}  // namespace Korvane::RPC
