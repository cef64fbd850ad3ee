/*
 * Runs a small client, with one method for each request and reply shape, against local servers and
 * compares what went over the wire and what the caller gets back. The fixture's HTTPS backend
 * serves most tests; raw servers step in where the exact bytes or a broken body matter. Tests
 * start a call, drive it to its end with Finish or FailureOf, and then read the result or the
 * requests the server recorded. Gates and waits fix the order of events wherever a test depends on
 * what has already arrived.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>

#include "game_api/client/app_client.h"
#include "platform/base/settings.h"
#include "platform/http/content_decoding.h"
#include "service_core/rest/testing/api_failure.h"
#include "testing/busy_pool.h"
#include "testing/gate.h"
#include "testing/http_server.h"
#include "testing/raw_http_server.h"
#include "testing/test_engine.h"
#include "testing/test_pki.h"

namespace Korvane::Services::Emberwake {

// Covers the cases the codec treats differently: optional members, which are left out when empty,
// a plain number, a 64-bit number sent as text, and a map with number keys. A default Probe is
// written as {"count":0,"id":"0"}.
struct Probe {
  std::optional<std::string> Text{};
  int32_t Count = 0;
  int64_t Id = 0;
  std::optional<std::map<int32_t, int32_t>> ByLevel{};
};
GAME_RECORD(Probe, Text, Count, Id, ByLevel);

namespace {

using Core::Errors::ApiException;
using Core::Errors::ErrorResponse;
using Platform::Testing::HttpReply;
using Platform::Testing::HttpServer;
using Platform::Testing::RawHttpServer;
using Platform::Testing::TestEngine;
using Platform::Testing::TestPki;
using ::testing::StartsWith;

// The four shapes an operation can have.
class ProbeClient : public GameApiClient {
 public:
  using GameApiClient::GameApiClient;
  // Takes an optional so that a test can send an absent record, which goes out as null.
  Platform::Task<Probe> Echo(const std::optional<Probe>& body, Platform::CancellationToken ct = {}) {
    return Post<Probe>("Probe", "Echo", body, ct);
  }
  // The trailing {} is the cancellation token. With the body before it, this picks the overload
  // that sends a record.
  Platform::Task<bool> Check(const Probe& body) { return Post<bool>("Probe", "Check", body, {}); }
  // With three arguments the {} is still the token, not an empty record, so the request has no
  // body.
  Platform::Task<Probe> Fetch() { return Post<Probe>("Probe", "Fetch", {}); }
  Platform::Task<bool> IsOpen() { return Post<bool>("Probe", "IsOpen", {}); }
};

// The game backend: HTTPS on loopback, certificates from a test PKI the HTTP layer trusts.
class GameApiClientTest : public ::testing::Test {
 protected:
  // The members are built before this body runs, so the override comes after http exists but
  // before any request is sent. The client's own base URL is empty, which leaves the backend's
  // address to the HTTP client.
  GameApiClientTest() {
    Platform::Settings::Override("platform.http.ca_bundle", pki.CaBundlePath());
    http->SetBaseAddress(backend.BaseUrl() + "/");
  }

  // Works on a reference, so a temporary task lives only to the end of the statement. Name the
  // task when its Result is read afterwards.
  template <typename T>
  const Platform::Task<T>& Finish(const Platform::Task<T>& task) {
    return Core::Testing::Finish(engine, task);
  }
  template <typename T>
  ApiException<ErrorResponse> FailureOf(const Platform::Task<T>& task) {
    return Core::Testing::ApiFailureOf(engine, task);
  }

  TestEngine engine;
  TestPki pki;
  // Needs pki declared above it, since members are initialised in declaration order.
  HttpServer backend{{.cert_chain_path = pki.Leaf().chain_path, .key_path = pki.Leaf().key_path}};
  std::shared_ptr<Platform::Http::HttpClient> http = std::make_shared<Platform::Http::HttpClient>();
  // Built from http, so it has to stay below it.
  std::shared_ptr<ProbeClient> client = std::make_shared<ProbeClient>(std::string(), http);
};

// Sends a filled record, an absent record and no record at all, in that order; the indexes into
// the recorded requests rely on it.
TEST_F(GameApiClientTest, RequestShapes) {
  backend.Reply("*", "/Probe/Echo", {.body = "{}"});
  backend.Reply("*", "/Probe/Fetch", {.body = "{}"});

  // Starts as true so that a callback that never ran fails the check too. It is atomic because the
  // callback may run on another thread.
  std::atomic<bool> completed_on_main{true};
  // The id is 2^53 + 1, the first whole number a double cannot hold, so a detour through floating
  // point would change its last digit.
  auto echo = client->Echo(Probe{.Text = "hi", .Count = 2, .Id = 9007199254740993, .ByLevel = {{{3, 4}}}});
  echo.OnCompleted([&] { completed_on_main = Platform::MainThread::IsCurrent(); });
  Finish(echo);
  Finish(client->Echo(std::nullopt));
  Finish(client->Fetch());
  EXPECT_FALSE(completed_on_main) << "the client does not queue its completion behind the frame loop";

  auto requests = backend.Requests();
  // An assertion rather than an expectation, because the indexing below would otherwise run past
  // the end.
  ASSERT_EQ(requests.size(), 3u);
  const auto& record = requests[0];
  EXPECT_EQ(record.method, "POST");
  EXPECT_EQ(record.path, "/Probe/Echo");
  EXPECT_EQ(record.body, R"({"text":"hi","count":2,"id":"9007199254740993","byLevel":{"3":4}})");
  EXPECT_EQ(record.Header("Content-Type"), "application/json");
  EXPECT_EQ(record.Header("Accept"), "application/json");
  EXPECT_EQ(record.Header("Accept-Encoding"), "gzip");
  // No token hook is set, so the header has to be missing, not merely empty.
  EXPECT_FALSE(record.Header("x-request-token"));
  EXPECT_EQ(requests[1].body, "null") << "an absent record";

  const auto& empty = requests[2];
  EXPECT_EQ(empty.method, "POST");
  EXPECT_EQ(empty.Header("Content-Type"), "application/json; charset=utf-8");
  // An empty body still states its length.
  EXPECT_EQ(empty.Header("Content-Length"), "0");
  EXPECT_EQ(empty.body, "");
  EXPECT_EQ(empty.Header("Accept"), "application/json");
  EXPECT_EQ(empty.Header("Accept-Encoding"), "gzip");
}

TEST_F(GameApiClientTest, BodiesFromEightHundredUtf16UnitsAreGzipped) {
  backend.Reply("*", "/Probe/Echo", {.body = "{}"});
  // A CJK character is one UTF-16 unit and three UTF-8 bytes, so the multi-byte case crosses
  // 800 bytes long before 800 units.
  auto probe_of = [](size_t units, const char* fill) {
    // Starts with an empty string instead of no value, because the loop appends through
    // *probe.Text. The JSON around the text takes 30 units, so 799 units need 769 fill characters.
    Probe probe{.Text = std::string()};
    while (Platform::Text::Utf16Length(Platform::Json::Write(probe)) < units) *probe.Text += fill;
    // Catches a fill that is more than one unit wide and steps over the target.
    EXPECT_EQ(Platform::Text::Utf16Length(Platform::Json::Write(probe)), units);
    return probe;
  };
  struct Case {
    const char* name;
    Probe probe;
    bool gzipped;
  };
  // The rows sit on both sides of the limit. The third has 799 units but 30 + 769 * 3 = 2337
  // bytes, so a limit counted in bytes would wrongly compress it.
  const Case cases[] = {
      {"799 ASCII units", probe_of(799, "a"), false},
      {"800 ASCII units", probe_of(800, "a"), true},
      {"799 units, over 800 bytes", probe_of(799, "汉"), false},
      {"800 units of CJK", probe_of(800, "汉"), true},
  };
  // Finishing each call before the next starts keeps requests[i] in step with cases[i].
  for (const auto& c : cases) Finish(client->Echo(c.probe));
  auto requests = backend.Requests();
  ASSERT_EQ(requests.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    // The server hands gzipped bodies on decoded, so the body is the JSON either way.
    EXPECT_EQ(requests[i].body, Platform::Json::Write(cases[i].probe));
    // An uncompressed request must carry no Content-Encoding at all.
    EXPECT_EQ(requests[i].Header("Content-Encoding"), cases[i].gzipped ? std::optional<std::string>("gzip") : std::nullopt);
    EXPECT_EQ(requests[i].Header("Content-Type"), "application/json");
  }
}

// The fixture's backend hands bodies on decoded, so this test uses a raw server to see the
// compressed bytes themselves.
TEST_F(GameApiClientTest, GzippedBodyIsOneGzipMemberOnTheWire) {
  RawHttpServer raw;
  raw.Reply("*", "/Probe/Echo", {.body = "{}"});
  auto plain = std::make_shared<Platform::Http::HttpClient>();
  plain->SetBaseAddress(raw.BaseUrl() + "/");
  ProbeClient wire(std::string(), plain);
  // The text alone has 800 units, so the JSON around it takes the body past the limit.
  const Probe probe{.Text = std::string(800, 'z')};
  Finish(wire.Echo(probe));
  const std::string bytes = raw.Requests().at(0).body;
  ASSERT_GE(bytes.size(), 2u);
  // These two bytes open every gzip member.
  EXPECT_EQ(bytes.substr(0, 2), "\x1f\x8b");
  EXPECT_EQ(Platform::Http::GzipDecompress(bytes), Platform::Json::Write(probe));
}

TEST_F(GameApiClientTest, StatusTable) {
  struct Case {
    const char* name;
    HttpReply reply;
    int status;
    std::string text;
    // Empty means the failure carries no response text, which differs from an empty one: a 500
    // without a body gives "", a 204 gives none.
    std::optional<std::string> response;
    // The server's own numbers, 3 and 7 here, must come through; 100 marks a record the client
    // built, and 33 the one for a 429.
    int32_t error;
  };
  // Also serves as a marker: the loop expects a JSON exception inside every failure whose text
  // starts with it.
  const std::string deserialize = "Could not deserialize the response body stream as ";
  const Case cases[] = {
      {"200 null", {.body = "null", .headers = {{"X-Trace", "a"}}}, 200, "Response was null which was not expected.", "",
       100},
      {"200 not JSON", {.body = "<html/>", .headers = {{"X-Trace", "b"}}}, 200,
       deserialize + "Korvane.Services.Emberwake.Probe.", "", 100},
      {"401 record", {.status = 401, .body = R"({"error":3,"msg":"signed out"})"}, 401, "Unauthorized", "", 3},
      {"401 null", {.status = 401, .body = "null"}, 401, "Response was null which was not expected.", "", 100},
      {"400 record", {.status = 400, .body = R"({"error":7})"}, 400, "Bad Request", "", 7},
      {"400 empty", {.status = 400}, 400, "Response was null which was not expected.", "", 100},
      {"400 HTML", {.status = 400, .body = "<html>bad</html>"}, 400,
       deserialize + "Korvane.Services.Core.Errors.ErrorResponse.", "", 100},
      {"500 body", {.status = 500, .body = "boom"}, 500, "Server Error", "boom", 100},
      {"500 empty", {.status = 500}, 500, "Server Error", "", 100},
      {"204", {.status = 204}, 204, "The HTTP status code of the response was not expected (204).", std::nullopt, 100},
      {"404 body", {.status = 404, .body = "nope"}, 404, "The HTTP status code of the response was not expected (404).",
       "nope", 100},
      {"429", {.status = 429, .headers = {{"Retry-After", "5"}}}, 429,
       "The HTTP status code of the response was not expected (429).", std::nullopt, 33},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Registered for one use, so each row's reply answers exactly its own call.
    backend.ReplyOnce("POST", "/Probe/Echo", c.reply);
    auto e = FailureOf(client->Echo(Probe{}));
    // Including the blank line and the status pins where the text ends; a bare prefix would also
    // accept a longer message.
    EXPECT_THAT(e.Message(), StartsWith(c.text + "\n\nStatus: " + std::to_string(c.status) + "\n"));
    EXPECT_EQ(e.StatusCode(), c.status);
    EXPECT_EQ(e.Response(), c.response);
    EXPECT_EQ(e.Result().Error, c.error);
    ASSERT_TRUE(e.Headers().has_value()) << "every reply's headers are kept";
    // A header name maps to a list of values, hence the search within it.
    for (const auto& [name, value] : c.reply.headers) EXPECT_THAT(e.Headers()->at(name), ::testing::Contains(value));
    if (c.text.starts_with(deserialize)) {
      EXPECT_THROW(std::rethrow_exception(e.InnerException()), Platform::JsonException);
    }
    // The Retry-After header has to reach the caller inside the error record as well as among the
    // headers.
    if (c.status == 429) {
      EXPECT_EQ(e.Result().Errordetails->at(Core::Errors::kRetryAfterDetail), "5");
    }
  }

  // 200 with a record, and the bool replies: false is an answer, no value is not.
  backend.ReplyOnce("POST", "/Probe/Echo", {.body = R"({"text":"hi","count":2,"id":"5"})"});
  auto echo = client->Echo(Probe{});
  Finish(echo);
  EXPECT_EQ(echo.Result().Text, "hi");
  EXPECT_EQ(echo.Result().Id, 5);
  // The decoded reply is an optional bool, and the client tests whether it holds a value, not the
  // value itself. A false must therefore complete normally.
  backend.ReplyOnce("POST", "/Probe/Check", {.body = "false"});
  auto check = client->Check(Probe{});
  Finish(check);
  EXPECT_FALSE(check.Result());
  backend.ReplyOnce("POST", "/Probe/IsOpen", {.body = "true"});
  auto open = client->IsOpen();
  Finish(open);
  EXPECT_TRUE(open.Result());
  // The first two bodies hold no value and the third is valid JSON of the wrong type. They fail at
  // different points in the client but must read the same to the caller.
  for (const char* body : {"", "null", "\"yes\""}) {
    SCOPED_TRACE(body);
    backend.ReplyOnce("POST", "/Probe/IsOpen", {.body = body});
    auto e = FailureOf(client->IsOpen());
    EXPECT_THAT(e.Message(), StartsWith(deserialize + "bool.\n"));
    EXPECT_EQ(e.StatusCode(), 200);
  }
  // A bool operation still reports a 401 through the server's error record.
  backend.ReplyOnce("POST", "/Probe/IsOpen", {.status = 401, .body = R"({"error":3})"});
  EXPECT_EQ(FailureOf(client->IsOpen()).Result().Error, 3);
}

TEST_F(GameApiClientTest, ReplyCodingsAreDecodedOnceAndOnlyWhenTheLastIsGzip) {
  const std::string json = R"({"text":"zipped"})";
  // The HTTP layer unpacks this reply. Unpacking it again in the client would fail on plain JSON.
  backend.Reply("POST", "/Probe/Fetch", {.body = json, .gzip = true});
  auto by_layer = client->Fetch();
  Finish(by_layer);
  EXPECT_EQ(by_layer.Result().Text, "zipped") << "decoded by the HTTP layer, not a second time";

  // A client whose HTTP layer leaves codings alone decodes by the last one it lists.
  auto raw = std::make_shared<Platform::Http::HttpClient>(Platform::Http::HttpClientOptions{.automatic_decompression = false});
  raw->SetBaseAddress(backend.BaseUrl() + "/");
  auto plain = std::make_shared<ProbeClient>(std::string(), raw);
  auto by_client = plain->Fetch();
  Finish(by_client);
  EXPECT_EQ(by_client.Result().Text, "zipped");

  // The body is plain although gzip is listed first. A client that went by the first coding would
  // try to unpack it and fail.
  backend.Reply("POST", "/Probe/Fetch",
                {.body = json, .headers = {{"Content-Encoding", "gzip"}, {"Content-Encoding", "identity"}}});
  auto identity_last = plain->Fetch();
  Finish(identity_last);
  EXPECT_EQ(identity_last.Result().Text, "zipped") << "gzip then identity reads as not gzipped";
}

TEST_F(GameApiClientTest, TransportFailuresAreMinusOneWithTheirKind) {
  // A stall past the call's limit.
  backend.Reply("POST", "/Probe/Echo", {.action = HttpReply::Action::Stall});
  // Has to be set before the call starts, so that the stall runs into it.
  http->SetTimeout(std::chrono::milliseconds(100));
  auto stalled = FailureOf(client->Echo(Probe{}));
  EXPECT_THAT(stalled.Message(), StartsWith("Error making api request\n"));
  EXPECT_EQ(stalled.StatusCode(), -1);
  EXPECT_FALSE(stalled.Response());
  EXPECT_FALSE(stalled.Headers());
  EXPECT_EQ(stalled.Result().Error, 31);

  // The caller's own cancellation.
  http->SetTimeout(std::chrono::seconds(10));
  // The limit is raised first because a time-out and a cancellation both give 31; with the short
  // limit the wrong one could end this call.
  Platform::CancellationTokenSource source;
  auto cancelled = client->Echo(Probe{}, source.Token());
  // The stalled call was the first request, so a count of two means this one has reached the
  // server and the cancellation hits it in flight.
  ASSERT_TRUE(backend.WaitForRequests(2));
  source.Cancel();
  auto e = FailureOf(cancelled);
  EXPECT_EQ(e.StatusCode(), -1);
  EXPECT_THROW(std::rethrow_exception(e.InnerException()), Platform::OperationCanceledException);
  EXPECT_EQ(e.Result().Error, 31);

  // Nobody listening.
  RawHttpServer gone;
  // The address is read while the server still runs; after Stop nothing listens there.
  const std::string gone_url = gone.BaseUrl();
  gone.Stop();
  // An absolute base URL takes the place of the HTTP client's base address for the calls that
  // follow.
  client->SetBaseUrl(gone_url);
  auto refused = FailureOf(client->Fetch());
  EXPECT_EQ(refused.StatusCode(), -1);
  EXPECT_THROW(std::rethrow_exception(refused.InnerException()), Platform::HttpRequestException);
  EXPECT_EQ(refused.Result().Error, 30);

  // A server certificate nobody vouches for.
  HttpServer impostor({.cert_chain_path = pki.SelfSignedLeaf().chain_path, .key_path = pki.SelfSignedLeaf().key_path});
  // With a reply ready, a client that accepted the certificate would succeed, and the test would
  // notice.
  impostor.Reply("*", "/Probe/Fetch", {.body = "{}"});
  client->SetBaseUrl(impostor.BaseUrl());
  auto untrusted = FailureOf(client->Fetch());
  EXPECT_EQ(untrusted.StatusCode(), -1);
  EXPECT_EQ(untrusted.Result().Error, 32);
  // The handshake failed before any HTTP request was sent.
  EXPECT_EQ(impostor.RequestCount(), 0u);
}

// Once the head is in, the send is done: a body that then breaks or stalls is a failed exchange
// like one before the head, whatever the status, a body that does not decode passes as the HTTP
// layer's own failure, and the token has no say any more.
TEST_F(GameApiClientTest, AfterTheHeadBodyFailuresAreTransportFailuresAndCancellingDoesNothing) {
  // The gates outlive the server, whose threads may still wait at one.
  Platform::Testing::Gate gate, never;
  RawHttpServer raw;
  auto plain = std::make_shared<Platform::Http::HttpClient>();
  plain->SetBaseAddress(raw.BaseUrl() + "/");
  ProbeClient wire(std::string(), plain);
  // Atomic because the hook runs on whichever thread finishes the request.
  std::atomic<int> resets{0};
  wire.SetResetRequestToken([&](const Platform::Http::HttpResponse&) { resets++; });
  // Promises a body of 30 bytes and stops before the blank line, so a case can still add headers
  // of its own.
  auto head = [](int status) {
    return "HTTP/1.1 " + std::to_string(status) + " Any\r\nContent-Type: application/json\r\nContent-Length: 30\r\n";
  };
  // The cut variant ends the head and delivers 4 of the 30 bytes. The gzip variant delivers all
  // 30, so its length is right and only the decoding can fail.
  const std::string cut = "\r\n{\"te", bad_gzip = "Content-Encoding: gzip\r\n\r\n" + std::string(30, 'z');
  struct Case {
    const char* name;
    std::string raw;
    int32_t error;  // 0: the HTTP layer's IOException
  };
  const Case cases[] = {
      {"200 cut short", head(200) + cut, 30},
      {"200 gzip that is not", head(200) + bad_gzip, 0},
      {"400 cut short", head(400) + cut, 30},
      {"500 cut short", head(500) + cut, 30},
      {"404 gzip that is not", head(404) + bad_gzip, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    raw.ReplyOnce("POST", "/Probe/Echo", {.raw = c.raw});
    auto echo = wire.Echo(Probe{});
    Finish(echo);
    // This failure reaches the caller as it is, not wrapped in an ApiException, so it is read from
    // the task directly.
    if (c.error == 0) {
      EXPECT_THROW(echo.Result(), Platform::IOException);
      continue;
    }
    auto e = FailureOf(echo);
    EXPECT_THAT(e.Message(), StartsWith("Error making api request\n"));
    EXPECT_EQ(e.StatusCode(), -1);
    EXPECT_EQ(e.Result().Error, c.error);
    EXPECT_THROW(std::rethrow_exception(e.InnerException()), Platform::HttpRequestException);
  }
  // Two of the five rows have status 200, and the hook ran for both although neither body could be
  // decoded.
  EXPECT_EQ(resets, 2) << "a 200 is told before its body is read";

  // A body that stalls past the client's limit once the head came is a time-out.
  raw.ReplyOnce("POST", "/Probe/Echo", {.raw = head(200) + "\r\n{\"te", .raw_hold_at = head(200).size() + 5,
                                        .hold = [&never] { never.Pass(); }});
  // Ends the call while the body is held. The hold sits five bytes past the head text: the blank
  // line and three characters of JSON.
  plain->SetTimeout(std::chrono::milliseconds(1000));
  auto stalled = wire.Echo(Probe{});
  // Makes sure the server has got past the head, so the time-out falls into the body and not
  // before it.
  ASSERT_TRUE(never.WaitReached());
  auto late_body = FailureOf(stalled);
  // Opened only once the failure is in, to let the server's waiting thread go.
  never.Open();
  EXPECT_EQ(late_body.StatusCode(), -1);
  EXPECT_EQ(late_body.Result().Error, 31);
  EXPECT_EQ(resets, 3) << "the head was in";
  plain->SetTimeout(std::chrono::seconds(10));

  raw.Reply("POST", "/Probe/Echo", Platform::Testing::HeldReply(gate, 200, R"({"text":"late"})"));
  Platform::CancellationTokenSource source;
  auto late = wire.Echo(Probe{}, source.Token());
  // The order is the point: the reply is under way, then the token is cancelled, then the rest is
  // let through. Opening the gate first could let the call finish before the cancellation and
  // prove nothing.
  ASSERT_TRUE(gate.WaitReached());
  source.Cancel();
  gate.Open();
  Finish(late);
  EXPECT_EQ(late.Result().Text, "late");
}

// Request text escapes the line separators; a reply is its first JSON value, in UTF-8 or in
// the UTF-16 a byte-order mark names.
TEST_F(GameApiClientTest, SeparatorsAreEscapedAndRepliesAreTheirFirstValue) {
  // The second object must be ignored; it is neither an error nor the result.
  backend.ReplyOnce("POST", "/Probe/Echo", {.body = R"({"text":"one"} {"text":"two"})"});
  // FF FE is the byte-order mark of little-endian UTF-16.
  std::string utf16 = "\xFF\xFE";
  // Adds a zero high byte after each character, so "{" becomes 7B 00. This works because the text
  // is plain ASCII.
  for (char c : std::string(R"({"text":"wide"})")) utf16 += std::string{c, '\0'};
  backend.ReplyOnce("POST", "/Probe/Echo", {.body = utf16});
  auto first = client->Echo(Probe{.Text = "a\u2028b\u0085c\u2029"});
  Finish(first);
  EXPECT_EQ(first.Result().Text, "one");
  auto wide = client->Echo(Probe{});
  Finish(wide);
  EXPECT_EQ(wide.Result().Text, "wide");
  // In a raw string the backslashes are literal, so each separator is expected as a six-character
  // escape.
  EXPECT_EQ(backend.Requests().at(0).body, R"({"text":"a\u2028b\u0085c\u2029","count":0,"id":"0"})");
}

// Holds references across its suspension, so the client and both outputs have to live until the
// reply is set.
Platform::FireAndForget AwaitEcho(ProbeClient& client, std::optional<Probe>& reply, bool& on_main) {
  Probe body{.Text = "hi"};  // named: g++ 12 mishandles a braced temporary inside co_await
  auto got = co_await client.Echo(body);
  on_main = Platform::MainThread::IsCurrent();
  // Set last, because the test waits for it; on_main is already filled in by then.
  reply = std::move(got);
}

// The reply is judged and decoded where the request finishes, with no hop between: on the
// thread that waits for it, and for a main-thread awaiter straight from the transfer.
TEST_F(GameApiClientTest, RepliesAreDecodedWhereTheRequestFinishes) {
  // The delay gives the caller time to be waiting before the reply arrives.
  backend.Reply("*", "/Probe/Echo", {.body = R"({"text":"back","count":3})", .delay = std::chrono::milliseconds(100)});
  std::thread::id reset_on;
  client->SetResetRequestToken([&](const Platform::Http::HttpResponse&) { reset_on = std::this_thread::get_id(); });
  // A thread of its own stands for a caller that blocks on the result. The hook must have run on
  // that same thread, which the matching ids show.
  std::thread caller([&] {
    EXPECT_EQ(client->Echo(Probe{}).Result().Count, 3);
    EXPECT_EQ(reset_on, std::this_thread::get_id()) << "the waiting caller's own thread";
  });
  caller.join();

  // With the whole pool busy, a step that went through it would never arrive.
  Platform::Testing::BusyPool busy_pool;
  std::optional<Probe> reply;
  bool on_main = false;
  // Started on the main thread, so that is where the coroutine has to resume.
  AwaitEcho(*client, reply, on_main);
  // Keeps the engine running while it waits, which the resumption on the main thread depends on.
  // It gives up after 10 seconds instead of hanging.
  ASSERT_TRUE(engine.RunUntil([&] { return reply.has_value(); }, {.real_seconds = 10}));
  EXPECT_EQ(reply->Text, "back");
  EXPECT_TRUE(on_main);
}

TEST_F(GameApiClientTest, RequestTokenHooks) {
  backend.Reply("*", "/Probe/Fetch", {.body = "{}"});
  // Used up by the first of the four calls, which leaves three replies with status 200 for the
  // count of resets.
  backend.ReplyOnce("POST", "/Probe/Fetch", {.status = 500});
  std::atomic<int> resets{0};
  client->SetResetRequestToken([&](const Platform::Http::HttpResponse& reply) {
    EXPECT_EQ(reply.status, 200);
    resets++;
  });
  std::string seen_url;
  // Values below 1 mean no token, so 0 and -1 leave the header out. The closing 5 shows that it
  // comes back afterwards.
  for (int32_t token : {5, 0, -1, 5}) {
    // Copies token because the hook outlives the loop variable; the rest is captured by reference.
    client->SetGetRequestToken([&, token](const Platform::Http::HttpRequest& request) {
      seen_url = request.url;
      EXPECT_EQ(request.headers.First("Accept"), "application/json") << "the hook sees the finished request";
      return token;
    });
    Finish(client->Fetch());
  }
  auto requests = backend.Requests();
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_EQ(requests[0].Header("x-request-token"), "5");
  EXPECT_FALSE(requests[1].Header("x-request-token"));
  EXPECT_FALSE(requests[2].Header("x-request-token"));
  EXPECT_EQ(requests[3].Header("x-request-token"), "5");
  EXPECT_EQ(resets, 3) << "every 200, not the 500";
  // The base URL is empty here, so the hook sees the relative route, before the HTTP client adds
  // its own address.
  EXPECT_EQ(seen_url, "/Probe/Fetch");

  // Trailing slashes of the base URL collapse into the route's one; a hook that throws stops
  // the operation before anything is sent, with its own exception.
  client->SetBaseUrl("http://x//");
  client->SetGetRequestToken([&](const Platform::Http::HttpRequest& request) -> int32_t {
    seen_url = request.url;
    throw Platform::InvalidOperationException("no token today");
  });
  auto refused = client->Fetch();
  Finish(refused);
  // Fetch itself returns normally and the hook's exception waits in the task, unwrapped.
  EXPECT_THROW(refused.Result(), Platform::InvalidOperationException);
  EXPECT_EQ(seen_url, "http://x/Probe/Fetch");
  EXPECT_EQ(backend.RequestCount(), 4u);

  EXPECT_THROW(ProbeClient(std::string(), nullptr), Platform::ArgumentNullException);
}

// Takes one real operation through the three states of its optional member: filled, absent and of
// the wrong type.
TEST_F(GameApiClientTest, CheckAppVersionEndToEnd) {
  backend.Reply("POST", "/App/CheckAppVersion",
                {.body = R"({"netPath":{"AndroidBundlePath":"https://cdn.test/bundles","appVersion":"1.4.2"}})"});
  AppClient app("", http);
  auto reply = app.CheckAppVersionAsync();
  Finish(reply);
  ASSERT_TRUE(reply.Result().NetPath);
  EXPECT_EQ(reply.Result().NetPath->at("AndroidBundlePath"), "https://cdn.test/bundles");
  EXPECT_EQ(reply.Result().NetPath->at("appVersion"), "1.4.2");
  const auto request = backend.Requests().at(0);
  EXPECT_EQ(request.path, "/App/CheckAppVersion");
  EXPECT_EQ(request.body, "");
  EXPECT_EQ(request.Header("Content-Type"), "application/json; charset=utf-8");

  // A reply without netPath is still a valid record, so the member stays empty and nothing fails.
  backend.Reply("POST", "/App/CheckAppVersion", {.body = "{}"});
  auto bare = app.CheckAppVersionAsync();
  Finish(bare);
  EXPECT_FALSE(bare.Result().NetPath);
  // A number where an object belongs fails the whole reply, and the message names the reply type,
  // not the member.
  backend.Reply("POST", "/App/CheckAppVersion", {.body = R"({"netPath":7})"});
  EXPECT_THAT(FailureOf(app.CheckAppVersionAsync()).Message(),
              StartsWith("Could not deserialize the response body stream as "
                         "Korvane.Services.Emberwake.CheckAppVersionReply.\n"));
}

}  // namespace
}  // namespace Korvane::Services::Emberwake
