/*
 * Runs operations of the platform REST client against a scripted HTTP server and checks both what
 * the server received and what the caller gets back. A tiny record serves as request and reply,
 * and a client subclass turns the inherited send call into a handful of operations with counters
 * on its hooks. The tests script the server's reply before the operation that needs it, run the
 * task to its end, then read the result, the failure or the recorded requests. Replies set to
 * stand stay in force until replaced, and network reachability is static application state, so the
 * order of steps within a test matters.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "platform/engine/application.h"
#include "platform/http/content_decoding.h"
#include "service_core/rest/platform_service_client.h"
#include "service_core/rest/testing/rest_client_fixture.h"
#include "testing/raw_http_server.h"
#include "testing/test_engine.h"

namespace Korvane::Services::Core {

// Text can be absent while Count has a plain default, so the reply "{}" reads as a valid record
// and not as a null reply.
struct Probe {
  std::optional<std::string> Text{};
  int32_t Count = 0;
};
// RequestShapes compares the written body as one string, {"text":"hi","count":2}, so a change to
// the field names or their order shows up there.
SERVICE_RECORD(Probe, Text, Count);

namespace {

using Errors::ApiException;
using Errors::ErrorResponse;
using Platform::Testing::HttpReply;
using Platform::Testing::RawHttpServer;
using Platform::Testing::TestEngine;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Each operation differs in the one thing its tests need: a body, no reply record, a GET, or an
// extra status with an error record. The overridden hooks only count or forward, so the behaviour
// under test stays that of the base class.
class ProbeClient : public PlatformServiceClient {
 public:
  using PlatformServiceClient::PlatformServiceClient;

  // An absent body is still a body: it goes out as the JSON text "null". Refuse is the default, so
  // offline tests must pass a policy to get a request onto the wire.
  Platform::Task<Probe> Echo(std::optional<Probe> body, NoNetworkPolicy policy = NoNetworkPolicy::Refuse,
                             Platform::CancellationToken ct = {}) {
    return Send<Probe>({"POST", "/Probe/Echo", policy}, std::move(body), std::move(ct));
  }
  // The void reply type is what keeps the client from reading the body and from sending an Accept
  // header; the empty second argument means no request body.
  Platform::Task<void> Ping(NoNetworkPolicy policy = NoNetworkPolicy::Refuse) {
    return Send<void>({"POST", "/Probe/Ping", policy}, {});
  }
  Platform::Task<Probe> Fetch() { return Send<Probe>({"GET", "/Probe/Fetch"}, {}); }
  Platform::Task<Probe> Lookup() {
    // The last two values add 404 to the statuses whose error record is read, with "not here" as
    // the failure's text in place of the general one.
    return Send<Probe>({"POST", "/Probe/Lookup", NoNetworkPolicy::Refuse, 404, "not here"}, {});
  }

  // Runs on the finished request just before it is sent; when left empty the hook does nothing.
  // What it throws comes out of the operation's task.
  std::function<void(Platform::Http::HttpRequest&)> prepare;
  // The counters are atomic, so they hold whichever thread a hook runs on.
  std::atomic<int> settings_made{0};
  std::atomic<int> responses_seen{0};

 protected:
  void UpdateJsonSerializerSettings(Platform::Json::Rules&) const override {
    // The hook is const but has to count. Casting const away is defined here because the tests
    // create their clients as non-const objects.
    const_cast<ProbeClient*>(this)->settings_made++;
  }
  void PrepareRequest(Platform::Http::HttpClient&, Platform::Http::HttpRequest& request, const std::string&) override {
    if (prepare) prepare(request);
  }
  void ProcessResponse(Platform::Http::HttpClient&, const Platform::Http::HttpResponse&) override { responses_seen++; }
};

// The second base supplies the server and the HTTP client that the tests share with their helpers.
class PlatformServiceClientTest : public ::testing::Test, protected Testing::RestClientFixture {
 protected:
  // Base classes are constructed before members, so http already exists when this initialiser uses
  // it. The empty base URL leaves routes to be resolved against the address held by http.
  std::shared_ptr<ProbeClient> client = std::make_shared<ProbeClient>(std::string(), http);
};

// Walks the replies that must fail, then the few that succeed or depend on the operation. For the
// "400 record" row the server's record gives error 7 and the message begins "Bad Request", a blank
// line, then "Status: 400".
TEST_F(PlatformServiceClientTest, StatusTable) {
  struct Case {
    const char* name;
    HttpReply reply;
    int status;
    std::string text;
    // Absent and empty differ: an empty 500 body is kept as "", while an empty 204 or 429 body
    // leaves no response text at all.
    std::optional<std::string> response;
    // The code in the failure's record: the server's own where a record was read (7 and 3 below),
    // otherwise one made from the status, such as 33 for 429 and 100 for the other rows.
    int32_t error;
  };
  // Also serves as the marker, further down, for rows whose failure must carry a JSON exception
  // inside.
  const std::string deserialize = "Could not deserialize the response body stream as ";
  const Case cases[] = {
      {"200 null", {.body = "null"}, 200, "Response was null which was not expected.", "", 100},
      {"200 empty", {.body = ""}, 200, "Response was null which was not expected.", "", 100},
      {"200 not JSON", {.body = "<html/>"}, 200, deserialize + "Korvane.Services.Core.Probe.", "", 100},
      {"200 wrong kind", {.body = "[1]"}, 200, deserialize + "Korvane.Services.Core.Probe.", "", 100},
      {"204", {.status = 204}, 204, "The HTTP status code of the response was not expected (204).", std::nullopt, 100},
      {"404 body", {.status = 404, .body = "nope"}, 404, "The HTTP status code of the response was not expected (404).",
       "nope", 100},
      {"400 record", {.status = 400, .body = R"({"error":7,"msg":"used"})"}, 400, "Bad Request", "", 7},
      {"400 HTML", {.status = 400, .body = "<html>bad</html>"}, 400,
       deserialize + "Korvane.Services.Core.Errors.ErrorResponse.", "", 100},
      {"400 empty", {.status = 400}, 400, "Response was null which was not expected.", "", 100},
      {"401 record", {.status = 401, .body = R"({"error":3})"}, 401, "Unauthorized", "", 3},
      {"429", {.status = 429, .headers = {{"Retry-After", "5"}}}, 429,
       "The HTTP status code of the response was not expected (429).", std::nullopt, 33},
      {"500 body", {.status = 500, .body = "boom"}, 500, "Server Error", "boom", 100},
      {"500 empty", {.status = 500}, 500, "Server Error", "", 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.ReplyOnce("POST", "/Probe/Echo", c.reply);
    auto e = FailureOf(client->Echo(Probe{}));
    // Only the start of the message is compared, since more text follows the status line.
    EXPECT_THAT(e.Message(), StartsWith(c.text + "\n\nStatus: " + std::to_string(c.status) + "\n"));
    EXPECT_EQ(e.StatusCode(), c.status);
    EXPECT_EQ(e.Response(), c.response);
    EXPECT_EQ(e.Result().Error, c.error);
    ASSERT_TRUE(e.Headers().has_value()) << "every reply's headers are kept";
    // Limited to these rows because the others carry no inner exception, and rethrowing a null
    // exception pointer is undefined.
    if (c.text.starts_with(deserialize)) {
      EXPECT_THROW(std::rethrow_exception(e.InnerException()), Platform::JsonException);
    }
  }
  // One request per row shows that no failing status makes the client send again.
  ASSERT_TRUE(server.Requests().size() == std::size(cases));

  // 200 is the one success; an operation without a reply record does not read the body.
  server.ReplyOnce("POST", "/Probe/Echo", {.body = R"({"text":"hi","count":2})"});
  auto echo = client->Echo(Probe{});
  Finish(echo);
  EXPECT_EQ(echo.Result().Text, "hi");
  server.ReplyOnce("POST", "/Probe/Ping", {.body = "not JSON at all"});
  auto ping = client->Ping();
  Finish(ping);
  EXPECT_TRUE(ping.IsCompletedSuccessfully());
  // Even for an operation that ignores the body, 201 counts as a failure: success is 200 alone,
  // not the whole 2xx range.
  server.ReplyOnce("POST", "/Probe/Ping", {.status = 201});
  EXPECT_EQ(FailureOf(client->Ping()).StatusCode(), 201);

  // An operation may read an error record from one more status, with its own text.
  server.ReplyOnce("POST", "/Probe/Lookup", {.status = 404, .body = R"({"error":2})"});
  auto lookup = FailureOf(client->Lookup());
  EXPECT_THAT(lookup.Message(), StartsWith("not here\n"));
  EXPECT_EQ(lookup.Result().Error, 2);
  // The response hook runs once per reply, failed or not: 13 rows plus one Echo, two Pings and one
  // Lookup make 17.
  EXPECT_EQ(client->responses_seen, static_cast<int>(std::size(cases)) + 4);
}

// Sends four requests one after another and checks the bytes and headers of each as the server
// recorded them.
TEST_F(PlatformServiceClientTest, RequestShapes) {
  // The first reply waits until the completion handler is in place: a task already complete
  // would run it at once, on this thread.
  std::promise<void> handler_set;
  // Shared, because the handler holds a copy and waits on it for both Echo requests; the second
  // wait returns at once.
  std::shared_future<void> handler_in_place = handler_set.get_future().share();
  server.Handle("*", "/Probe/Echo", [handler_in_place](const Platform::Testing::RecordedRequest&) {
    // The limit keeps the handler from blocking for good if the test stops before it sets the
    // promise.
    handler_in_place.wait_for(std::chrono::seconds(10));
    return Platform::Testing::HttpReply{.body = "{}"};
  });
  server.Reply("*", "/Probe/Ping", {});
  server.Reply("*", "/Probe/Fetch", {.body = "{}"});

  // Starts as true, the failing value, so a completion handler that never ran cannot pass for one
  // that ran off the main thread.
  std::atomic<bool> completed_on_main{true};
  auto echo = client->Echo(Probe{.Text = "hi", .Count = 2});
  echo.OnCompleted([&] { completed_on_main = Platform::MainThread::IsCurrent(); });
  handler_set.set_value();
  Finish(echo);
  Finish(client->Echo(std::nullopt));
  Finish(client->Ping());
  Finish(client->Fetch());
  EXPECT_FALSE(completed_on_main) << "the client does not queue its completion behind the frame loop";

  // Each operation was finished before the next began, so the indexes 0 to 3 follow the order of
  // the calls above.
  auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 4u);
  const auto& record = requests[0];
  EXPECT_EQ(record.method, "POST");
  EXPECT_EQ(record.body, R"({"text":"hi","count":2})");
  EXPECT_EQ(record.Header("Content-Type"), "application/json");
  EXPECT_EQ(record.Header("Accept"), "application/json");
  EXPECT_EQ(record.Header("Accept-Encoding"), "gzip");
  EXPECT_EQ(requests[1].body, "null") << "an absent record";

  const auto& empty = requests[2];
  EXPECT_EQ(empty.Header("Content-Type"), "application/json; charset=utf-8");
  EXPECT_EQ(empty.Header("Content-Length"), "0");
  EXPECT_EQ(empty.body, "");
  EXPECT_FALSE(empty.Header("Accept")) << "no reply record, no Accept";
  EXPECT_EQ(empty.Header("Accept-Encoding"), "gzip");

  const auto& get = requests[3];
  EXPECT_EQ(get.method, "GET");
  EXPECT_FALSE(get.Header("Content-Type"));
  EXPECT_EQ(get.Header("Accept"), "application/json");
  // Four sends went through the same client, yet the settings hook ran a single time, so the
  // settings are kept and reused between requests.
  EXPECT_EQ(client->settings_made, 1) << "the settings are made once";
}

TEST_F(PlatformServiceClientTest, UrlIsTheBaseWithoutTrailingSlashesAndTheRoute) {
  server.Reply("*", "/Probe/Fetch", {.body = "{}"});
  server.Reply("*", "/api/Probe/Fetch", {.body = "{}"});
  // A route that begins with "/" replaces the path of the HTTP client's base address.
  http->SetBaseAddress(server.BaseUrl() + "/base/path/");
  // Without a base, the leading "/" of the route drops "/base/path/" and the target is
  // "/Probe/Fetch". With "/api///" the three slashes go first, giving "/api" + "/Probe/Fetch", the
  // same as for "/api".
  const std::optional<std::string> bases[] = {std::nullopt, "", server.BaseUrl() + "/api///", server.BaseUrl() + "/api"};
  for (const auto& base : bases) {
    // Changing the base on a live client takes effect with the next request.
    client->SetBaseUrl(base);
    Finish(client->Fetch());
  }
  auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_EQ(requests[0].target, "/Probe/Fetch");
  EXPECT_EQ(requests[1].target, "/Probe/Fetch");
  EXPECT_EQ(requests[2].target, "/api/Probe/Fetch");
  EXPECT_EQ(requests[3].target, "/api/Probe/Fetch");
}

// Pins the threshold from both sides: 799 units stay plain and 800 are compressed, but only once
// the switch is on.
TEST_F(PlatformServiceClientTest, CompressionFromEightHundredUtf16UnitsWhenSwitchedOn) {
  server.Reply("*", "/Probe/Echo", {.body = "{}"});
  // CJK characters are one UTF-16 unit and three UTF-8 bytes: a byte count would cross the
  // threshold long before 800 units.
  auto probe_of_units = [](size_t units) {
    // Text has to hold a string before the loop appends to it. The bare record is 21 units, so 778
    // characters reach 799 and 779 reach 800; counted in bytes, 260 characters would already pass
    // 800.
    Probe probe{.Text = std::string()};
    while (Platform::Text::Utf16Length(Platform::Json::Write(probe)) < units) *probe.Text += "汉";
    // The loop stops at the first length that is not below the target; this makes sure it was hit
    // exactly and not stepped over.
    EXPECT_EQ(Platform::Text::Utf16Length(Platform::Json::Write(probe)), units);
    return probe;
  };
  const Probe short_probe = probe_of_units(799);
  const Probe long_probe = probe_of_units(800);

  // Sent before the switch is touched, so it also shows that compression is off by default.
  Finish(client->Echo(long_probe));
  client->SetEnableRequestCompression(true);
  Finish(client->Echo(short_probe));
  Finish(client->Echo(long_probe));

  auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].body, Platform::Json::Write(long_probe)) << "off: never compressed";
  EXPECT_FALSE(requests[0].Header("Content-Encoding"));
  EXPECT_EQ(requests[1].body, Platform::Json::Write(short_probe));
  EXPECT_FALSE(requests[1].Header("Content-Encoding"));
  EXPECT_EQ(requests[2].Header("Content-Encoding"), "gzip");
  // Compared after decompression, so the test does not depend on the exact bytes the compressor
  // writes.
  EXPECT_EQ(Platform::Http::GzipDecompress(requests[2].body), Platform::Json::Write(long_probe));
  for (const auto& request : requests) EXPECT_EQ(request.Header("Content-Type"), "application/json");
  EXPECT_EQ(Platform::Http::GzipDecompress(PlatformServiceClient::Compress("abc")), "abc");
}

// Goes through the policies with the network reported as down, then repeats the last failure with
// it up, so that reachability alone explains the different result.
TEST_F(PlatformServiceClientTest, OfflineRefusalSendsNothingWhileNotingSendsAnyway) {
  Platform::Application::SetInternetReachability(Platform::NetworkReachability::NotReachable);
  auto refused = FailureOf(client->Echo(Probe{}));
  EXPECT_THAT(refused.Message(), StartsWith("Network Unreachable\n"));
  // Status -100 stands for no network and -1 for a failed transport; neither comes from a reply,
  // so there are no headers and no response text.
  EXPECT_EQ(refused.StatusCode(), -100);
  EXPECT_FALSE(refused.Response());
  EXPECT_FALSE(refused.Headers());
  EXPECT_FALSE(refused.InnerException());
  EXPECT_EQ(refused.Result().Error, 30);
  EXPECT_EQ(FailureOf(client->Ping()).StatusCode(), -100);
  // Covers both refused calls above: the refusal comes before anything is written to the server.
  EXPECT_EQ(server.RequestCount(), 0u);

  // Noted: sent anyway, and the answer counts.
  server.ReplyOnce("POST", "/Probe/Echo", {.body = R"({"count":5})"});
  auto noted = client->Echo(Probe{}, NoNetworkPolicy::NoteSend);
  Finish(noted);
  EXPECT_EQ(noted.Result().Count, 5);
  EXPECT_EQ(server.RequestCount(), 1u);

  // A failed send while noted offline is "Network Unreachable", whatever broke. (A standing
  // reply: the HTTP client tries a dropped keep-alive connection once more.)
  server.Reply("POST", "/Probe/Echo", {.action = HttpReply::Action::Close});
  auto broken = FailureOf(client->Echo(Probe{}, NoNetworkPolicy::NoteSend));
  EXPECT_EQ(broken.StatusCode(), -100);
  EXPECT_FALSE(broken.InnerException());

  // Reachable, the same failure is a transport failure with the cause kept.
  Platform::Application::SetInternetReachability(Platform::NetworkReachability::ReachableViaLocalAreaNetwork);
  // The closing reply is still standing and the policy is unchanged; only the reachability differs
  // from the call before.
  auto transport = FailureOf(client->Echo(Probe{}, NoNetworkPolicy::NoteSend));
  EXPECT_THAT(transport.Message(), StartsWith("Error making api request\n"));
  EXPECT_EQ(transport.StatusCode(), -1);
  EXPECT_FALSE(transport.Headers());
  EXPECT_THROW(std::rethrow_exception(transport.InnerException()), Platform::HttpRequestException);
  EXPECT_EQ(transport.Result().Error, 30);
}

// The two noting policies differ in how far they reach: one covers the send alone, the other also
// covers the decoding of the reply.
TEST_F(PlatformServiceClientTest, NotingTheSendOrTheWholeExchange) {
  // A reply that says gzip but is not: the client's own gzip step fails after the reply came.
  auto raw = std::make_shared<Platform::Http::HttpClient>(Platform::Http::HttpClientOptions{.automatic_decompression = false});
  raw->SetBaseAddress(server.BaseUrl() + "/");
  auto plain = std::make_shared<ProbeClient>(std::string(), raw);
  server.Reply("POST", "/Probe/Echo", {.body = "{}", .headers = {{"Content-Encoding", "gzip"}}});
  Platform::Application::SetInternetReachability(Platform::NetworkReachability::NotReachable);

  auto send_only = plain->Echo(Probe{}, NoNetworkPolicy::NoteSend);
  Finish(send_only);
  EXPECT_THROW(send_only.Result(), Platform::IOException) << "a failure after the reply passes unchanged";
  // Same reply and same decoding failure, but under this policy it falls inside the covered part
  // and is reported as no network.
  EXPECT_EQ(FailureOf(plain->Echo(Probe{}, NoNetworkPolicy::NoteExchange)).StatusCode(), -100);

  // So is a body marked gzip that the HTTP layer cannot decode; a body cut short after the head
  // is the send's failure: no network while noted offline, a transport failure otherwise.
  const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 30\r\n";
  // Thirty bytes match the announced length, so the body arrives whole and only the decoding can
  // fail.
  server.Reply("POST", "/Probe/Echo", {.raw = head + "Content-Encoding: gzip\r\n\r\n" + std::string(30, 'z')});
  auto undecodable = client->Echo(Probe{}, NoNetworkPolicy::NoteSend);
  Finish(undecodable);
  EXPECT_THROW(undecodable.Result(), Platform::IOException);
  // The head announces 30 bytes but 4 follow, so the body breaks off while it is being received.
  server.Reply("POST", "/Probe/Echo", {.raw = head + "\r\n{\"te"});
  EXPECT_EQ(FailureOf(client->Echo(Probe{}, NoNetworkPolicy::NoteSend)).StatusCode(), -100);
  Platform::Application::SetInternetReachability(Platform::NetworkReachability::ReachableViaLocalAreaNetwork);
  // Once the network is reachable the policies no longer matter: both report the cut body as a
  // transport failure.
  for (NoNetworkPolicy policy : {NoNetworkPolicy::NoteSend, NoNetworkPolicy::NoteExchange}) {
    auto cut = FailureOf(client->Echo(Probe{}, policy));
    EXPECT_EQ(cut.StatusCode(), -1);
    EXPECT_EQ(cut.Result().Error, 30);
  }
}

TEST_F(PlatformServiceClientTest, CancellationAndTimeOutAreTransportFailures) {
  server.Reply("POST", "/Probe/Echo", {.action = HttpReply::Action::Stall});
  Platform::CancellationTokenSource source;
  auto cancelled = client->Echo(Probe{}, NoNetworkPolicy::Refuse, source.Token());
  // Waits until the server has the request, so the cancellation meets a send in flight and not one
  // that has yet to start.
  ASSERT_TRUE(server.WaitForRequests(1));
  source.Cancel();
  auto e = FailureOf(cancelled);
  EXPECT_EQ(e.StatusCode(), -1);
  EXPECT_THROW(std::rethrow_exception(e.InnerException()), Platform::OperationCanceledException);
  // Cancellation and time-out carry error 31, where a broken connection carries 30; the status is
  // -1 for both kinds.
  EXPECT_EQ(e.Result().Error, 31);

  // Set only now, so the short limit cannot end the first request before its token does. The
  // stalling reply still stands and leaves the time limit to end the next call.
  http->SetTimeout(std::chrono::milliseconds(100));
  auto timed_out = FailureOf(client->Echo(Probe{}));
  EXPECT_EQ(timed_out.StatusCode(), -1);
  EXPECT_EQ(timed_out.Result().Error, 31);

  // Offline and noted, the same cancellation reads as no network.
  Platform::Application::SetInternetReachability(Platform::NetworkReachability::NotReachable);
  EXPECT_EQ(FailureOf(client->Echo(Probe{}, NoNetworkPolicy::NoteSend)).StatusCode(), -100);
}

// Exactly one layer may unpack a reply: the transport when it decompresses by itself, otherwise
// the REST client. Unpacking twice would fail on the plain JSON, and not at all would hand gzip
// bytes to the parser.
TEST_F(PlatformServiceClientTest, GzipRepliesAreDecodedOnce) {
  const std::string json = R"({"text":"zipped"})";
  server.Reply("POST", "/Probe/Echo", {.body = json, .gzip = true});
  auto decoded_by_transport = client->Echo(Probe{});
  Finish(decoded_by_transport);
  EXPECT_EQ(decoded_by_transport.Result().Text, "zipped");

  // A client left with the coding decodes it itself, once.
  auto raw = std::make_shared<Platform::Http::HttpClient>(Platform::Http::HttpClientOptions{.automatic_decompression = false});
  raw->SetBaseAddress(server.BaseUrl() + "/");
  auto plain = std::make_shared<ProbeClient>(std::string(), raw);
  auto decoded_by_client = plain->Echo(Probe{});
  Finish(decoded_by_client);
  EXPECT_EQ(decoded_by_client.Result().Text, "zipped");

  // A header name in another letter case is not looked up: the bytes go to the JSON reader.
  server.Reply("POST", "/Probe/Echo",
               {.body = Platform::Http::GzipCompress(json), .headers = {{"CONTENT-ENCODING", "gzip"}}});
  EXPECT_THAT(FailureOf(plain->Echo(Probe{})).Message(), StartsWith("Could not deserialize"));
}

// Runs each row through both overloads, the one that takes a map and the one that takes the
// received headers, so the two cannot drift apart.
TEST(PlatformServiceClient, ContentIsGzipEncodedLooksAtTheLastCodingOfTwoSpellings) {
  using Map = Platform::Http::HeaderMap;
  struct Case {
    Map headers;
    bool gzip;
  };
  const Case cases[] = {
      {{{"Content-Encoding", {"gzip"}}}, true},
      {{{"content-encoding", {"gzip"}}}, true},
      {{{"CONTENT-ENCODING", {"gzip"}}}, false},
      {{{"Content-Encoding", {"deflate", "gzip"}}}, true},
      {{{"Content-Encoding", {"deflate, gzip"}}}, true},
      {{{"Content-Encoding", {"gzip", "deflate"}}}, false},
      {{{"Content-Encoding", {"gzip", "identity"}}}, false},
      {{{"Content-Encoding", {"GZIP"}}}, false},
      {{{"Content-Encoding", {}}}, false},
      {{}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PlatformServiceClient::ContentIsGzipEncoded(c.headers), c.gzip);
    // The reply's own headers, read where no map was built, answer alike.
    Platform::Http::HttpHeaders received;
    // Values are added one at a time, as repeated header lines would arrive. The row with an empty
    // list adds nothing, so there the header is simply missing, and the answer is still false.
    for (const auto& [name, values] : c.headers)
      for (const auto& value : values) received.AddReceived(name, value);
    EXPECT_EQ(Korvane::Services::Core::Rest::ContentIsGzipEncoded(received), c.gzip);
  }
}

// Only transport failures are translated; an exception from a hook keeps its type.
TEST_F(PlatformServiceClientTest, HooksAndFailuresBeforeTheSendReachTheCallerUnchanged) {
  server.Reply("*", "/Probe/Fetch", {.body = "{}"});
  client->prepare = [](Platform::Http::HttpRequest& request) { request.headers.Set("x-probe", "1"); };
  Finish(client->Fetch());
  EXPECT_EQ(server.Requests().at(0).Header("x-probe"), "1");

  client->prepare = [](Platform::Http::HttpRequest&) { throw Platform::InvalidOperationException("refused here"); };
  auto refused = client->Fetch();
  // The hook's exception is stored in the task: finishing does not throw, reading the result does.
  Finish(refused);
  EXPECT_THROW(refused.Result(), Platform::InvalidOperationException);
  // Still the one request from the first Fetch, so the throwing hook stopped the second before it
  // was sent.
  EXPECT_EQ(server.RequestCount(), 1u);

  // A missing HTTP client is reported by the constructor itself, not by the first operation.
  EXPECT_THROW(ProbeClient(std::string(), nullptr), Platform::ArgumentNullException);
}

}  // namespace
}  // namespace Korvane::Services::Core
