#include "platform/http/http_client.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <future>
#include <thread>

#include "platform/async/thread_pool.h"
#include "platform/http/content_decoding.h"
#include "platform/http/plain_http_client.h"
#include "platform/http/uri.h"
#include "testing/gate.h"
#include "testing/http_server.h"
#include "testing/raw_http_server.h"
#include "testing/test_engine.h"

namespace Platform::Http {
namespace {

using namespace std::chrono_literals;
using Testing::HttpReply;
using Testing::Gate;
using Testing::HeldReply;
using Testing::HttpServer;
using Testing::RawHttpServer;

template <typename T>
T Await(const Task<T>& task) {
  EXPECT_TRUE(task.WaitFor(20s)) << "task did not finish";
  return task.Result();
}

// The exception a task ended with, for checks on its kind.
template <typename T>
std::exception_ptr ErrorOf(const Task<T>& task) {
  EXPECT_TRUE(task.WaitFor(20s)) << "task did not finish";
  EXPECT_FALSE(task.IsCompletedSuccessfully());
  return task.Exception();
}

TEST(UriTest, ReferencesResolveAgainstTheBase) {
  struct Case {
    const char* base;
    const char* reference;
    const char* expected;
  } cases[] = {
      {"https://h/", "functions/echo", "https://h/functions/echo"},
      {"https://h/api/", "v1.2/x", "https://h/api/v1.2/x"},
      {"https://h/a/", "./x/../y", "https://h/a/y"},
      {"https://h/api/v1", "x", "https://h/api/x"},
      {"https://h/api/", "/App/Check", "https://h/App/Check"},
      {"https://h:8443", "/App/Check", "https://h:8443/App/Check"},
      {"https://h/api/v1", "/App/./Check", "https://h/App/Check"},
      {"https://h/api/v1", "/", "https://h/"},
      {"https://h/a/b/", "../c?q=1", "https://h/a/c?q=1"},
      {"http://h:8080/", "https://other/x", "https://other/x"},
      {"https://h/a?x=1", "?q=2", "https://h/a?q=2"},
      {"https://h/a", "//other:81/p", "https://other:81/p"},
      // Same-document references keep the base's path and query.
      {"https://h/a?x=1#f", "", "https://h/a?x=1"},
      {"https://h/a?x=1", "#top", "https://h/a?x=1#top"},
  };
  for (const auto& c : cases) EXPECT_EQ(ResolveReference(c.base, c.reference), c.expected) << c.reference;
  auto uri = ParseAbsoluteUri("HTTPS://Api.Example.test:8443/p?q");
  ASSERT_TRUE(uri);
  EXPECT_EQ(uri->host, "api.example.test");
  EXPECT_EQ(uri->port, 8443);
  EXPECT_EQ(uri->path_and_query, "/p?q");
  EXPECT_EQ(ParseAbsoluteUri("http://h/")->port, 80);
  EXPECT_FALSE(ParseAbsoluteUri("no-scheme/path"));
}

TEST(UriTest, LogTextLosesTheQueriesOfItsUrls) {
  const std::pair<const char*, const char*> cases[] = {
      {"https://pay.example/p?session=s#f", "https://pay.example/p"},
      {R"({"redirectUrl":"HTTPS://pay.example/p?session=s","n":1})", R"({"redirectUrl":"HTTPS://pay.example/p","n":1})"},
      {"go http://a/x?t=1 and https://b/y#k now", "go http://a/x and https://b/y now"},
      {"no url? here#", "no url? here#"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(WithoutUrlQueries(text), expected) << text;
}

TEST(HttpHeadersTest, RefusesHeaderInjection) {
  HttpHeaders headers;
  for (const char* value : {"a\r\nX-Evil: 1", "a\nb", "a\rb"})
    EXPECT_THROW(headers.Add("X-Token", value), ArgumentException) << value;
  EXPECT_THROW(headers.Add("X-Token", std::string("a\0b", 3)), ArgumentException);
  for (const char* name : {"", "Bad Name", "Bad:Name", "X\r\n"})
    EXPECT_THROW(headers.Add(name, "v"), ArgumentException) << name;
  HttpClient client;
  EXPECT_THROW(client.DefaultHeaders().Set("Authorization", "Bearer x\r\nHost: evil"), ArgumentException);
  EXPECT_FALSE(client.DefaultHeaders().Contains("Authorization"));
  headers.Add("x-trace-id", "a");
  headers.Add("X-Trace-Id", "b");
  ASSERT_EQ(headers.Size(), 1u);
  EXPECT_EQ(headers.ToMap().at("x-trace-id"), (std::vector<std::string>{"a", "b"}));
}

TEST(HttpClientTest, SendsRelativeRequestsWithDefaultAndOwnHeadersOnly) {
  RawHttpServer server;
  server.Reply("POST", "/functions/echo", HttpReply{.status = 201, .body = "done"});
  HttpClient client;
  client.SetBaseAddress(server.BaseUrl() + "/");
  client.DefaultHeaders().Add("x-game-id", "7");
  client.DefaultHeaders().Add("x-locale", "en-US");
  client.DefaultHeaders().Add("x-distro-id", "");
  HttpRequest request;
  request.method = "POST";
  request.url = "functions/echo";
  request.body = "{}";
  request.headers.Add("x-locale", "ja-JP");
  auto reply = Await(client.SendAsync(std::move(request)));
  EXPECT_EQ(reply.status, 201);
  EXPECT_EQ(reply.reason, "Created");
  EXPECT_EQ(reply.body, "done");
  auto recorded = server.Requests().at(0);
  EXPECT_TRUE(recorded.raw_head.starts_with("POST /functions/echo HTTP/1.1\r\n")) << recorded.raw_head;
  EXPECT_EQ(recorded.Header("x-game-id"), "7");
  EXPECT_EQ(recorded.HeaderCount("x-locale"), 1u);
  EXPECT_EQ(recorded.Header("x-locale"), "ja-JP");
  EXPECT_EQ(recorded.Header("x-distro-id"), "");  // an empty value is still sent
  // None of the headers libcurl would add on its own.
  EXPECT_FALSE(recorded.Header("Expect"));
  EXPECT_FALSE(recorded.Header("Accept"));
  EXPECT_FALSE(recorded.Header("Content-Type"));
  EXPECT_EQ(recorded.Header("Accept-Encoding"), "gzip, deflate");
  EXPECT_EQ(recorded.body, "{}");

  // A request may go without some of the defaults.
  client.DefaultHeaders().Set("Authorization", "Bearer t");
  Await(client.SendAsync(HttpRequest{.method = "POST", .url = "functions/echo",
                                     .without_default_headers = {"authorization", "X-Locale"}}));
  auto bare = server.Requests().at(1);
  EXPECT_FALSE(bare.Header("Authorization"));
  EXPECT_FALSE(bare.Header("x-locale"));
  EXPECT_EQ(bare.Header("x-game-id"), "7");

  // The same relative URL follows a new base address, and fails once there is none.
  RawHttpServer other;
  other.Reply("POST", "/functions/echo", HttpReply{.body = "other"});
  client.SetBaseAddress(other.BaseUrl() + "/");
  EXPECT_EQ(Await(client.PostAsync("functions/echo", "{}", "")).body, "other");
  client.SetBaseAddress("");
  EXPECT_THROW(Await(client.PostAsync("functions/echo", "{}", "")), InvalidOperationException);

  HttpClient no_base;
  EXPECT_THROW(Await(no_base.GetAsync("relative")), InvalidOperationException);
  EXPECT_THROW(Await(no_base.GetAsync("ftp://h/x")), InvalidOperationException);
}

TEST(HttpClientTest, StatusesAreResponsesAndConnectionsAreReused) {
  RawHttpServer server;
  server.Reply("GET", "/missing", HttpReply{.status = 404, .body = "nope"});
  HttpClient client;
  for (int i = 0; i < 3; ++i) {
    auto reply = Await(client.GetAsync(server.BaseUrl() + "/missing"));
    EXPECT_EQ(reply.status, 404);
    EXPECT_EQ(reply.body, "nope");
    EXPECT_FALSE(reply.IsSuccessStatusCode());
  }
  EXPECT_EQ(server.ConnectionCount(), 1u);
}

TEST(HttpClientTest, CompressedRepliesAreDecodedOnceAndTheirHeadersDropped) {
  HttpServer server;
  const std::string body(2000, 'x');
  server.Reply("GET", "/gz", HttpReply{.body = body, .headers = {{"X-Kept", "1"}}, .gzip = true});
  HttpClient client;
  auto reply = Await(client.GetAsync(server.BaseUrl() + "/gz"));
  EXPECT_EQ(reply.body, body);
  EXPECT_FALSE(reply.headers.Contains("Content-Encoding"));
  EXPECT_FALSE(reply.headers.Contains("Content-Length"));
  EXPECT_EQ(reply.headers.First("X-Kept"), "1");

  // Without decompression the bytes and headers arrive as sent.
  HttpClientOptions raw;
  raw.automatic_decompression = false;
  HttpClient plain(raw);
  auto packed = Await(plain.GetAsync(server.BaseUrl() + "/gz"));
  EXPECT_EQ(packed.headers.First("Content-Encoding"), "gzip");
  EXPECT_EQ(GzipDecompress(packed.body), body);

  // A coding the layer does not decode stays with its header.
  server.Reply("GET", "/br", HttpReply{.body = "opaque", .headers = {{"Content-Encoding", "br"}}});
  auto br = Await(client.GetAsync(server.BaseUrl() + "/br"));
  EXPECT_EQ(br.body, "opaque");
  EXPECT_EQ(br.headers.First("Content-Encoding"), "br");

  // A body that claims gzip but is not fails the request instead of passing garbage on.
  server.Reply("GET", "/bad", HttpReply{.body = "not gzip", .headers = {{"Content-Encoding", "gzip"}}});
  EXPECT_THROW(Await(client.GetAsync(server.BaseUrl() + "/bad")), HttpRequestException);
}

TEST(HttpClientTest, ReplySizeLimitCountsDecodedBytes) {
  RawHttpServer server;
  const std::string big(100000, 'x');
  const std::string packed = GzipCompress(big);  // a few hundred bytes
  auto gzip_reply = [](const std::string& bytes) {
    return "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: " + std::to_string(bytes.size()) +
           "\r\n\r\n" + bytes;
  };
  server.Reply("GET", "/bomb", HttpReply{.raw = gzip_reply(packed)});
  server.Reply("GET", "/fits", HttpReply{.raw = gzip_reply(GzipCompress(std::string(1000, 'y')))});
  // Declares far more than the limit and then sends almost nothing: refused on the head alone.
  server.Reply("GET", "/declared", HttpReply{.raw = "HTTP/1.1 200 OK\r\nContent-Length: 50000000\r\n\r\nabc"});
  server.Reply("GET", "/plain", HttpReply{.body = std::string(3000, 'p')});

  HttpClientOptions options;
  options.max_response_body = 2000;
  HttpClient client(options);
  auto too_large = [](const std::exception_ptr& error) {
    auto* e = FindInChain<HttpRequestException>(error);
    return e && std::string(e->what()).find("maximum buffer size: 2000") != std::string::npos;
  };
  EXPECT_TRUE(too_large(ErrorOf(client.GetAsync(server.BaseUrl() + "/bomb"))));
  EXPECT_TRUE(too_large(ErrorOf(client.GetAsync(server.BaseUrl() + "/declared"))));
  EXPECT_TRUE(too_large(ErrorOf(client.GetAsync(server.BaseUrl() + "/plain"))));
  EXPECT_EQ(Await(client.GetAsync(server.BaseUrl() + "/fits")).body, std::string(1000, 'y'));

  // Without decoding, the limit counts the bytes as sent.
  options.automatic_decompression = false;
  HttpClient raw(options);
  EXPECT_EQ(Await(raw.GetAsync(server.BaseUrl() + "/bomb")).body, packed);
}

TEST(HttpClientTest, AnExpectedBodySizeIsHeldToBeforeAndWhileTheBodyArrives) {
  RawHttpServer server;
  const std::string exact(3000, 'e');
  server.Reply("GET", "/exact", HttpReply{.body = exact});
  // Declares far more, then sends almost nothing: refused on the head alone.
  server.Reply("GET", "/declared", HttpReply{.raw = "HTTP/1.1 200 OK\r\nContent-Length: 50000000\r\n\r\nabc"});
  server.Reply("GET", "/shorter", HttpReply{.body = std::string(2999, 's')});
  // No length: the first chunk already passes the size, and the rest never comes.
  server.Reply("GET", "/chunked",
               HttpReply{.raw = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1000\r\n" +
                                std::string(4096, 'c') + "\r\n"});
  server.Reply("GET", "/gzip", HttpReply{.body = std::string(5000, 'g'), .gzip = true});
  server.Reply("GET", "/missing", HttpReply{.status = 404, .body = std::string(5000, 'm')});

  HttpClient client;
  auto get = [&](const char* path) {
    return client.SendAsync(HttpRequest{.url = server.BaseUrl() + path, .expected_body_size = 3000});
  };
  struct Case {
    const char* path;
    const char* refusal;  // null: the reply comes through
  } cases[] = {
      {"/exact", nullptr},
      {"/declared", "The reply declares a body of 50000000 bytes where 3000 were expected."},
      {"/shorter", "The reply declares a body of 2999 bytes where 3000 were expected."},
      {"/chunked", "The reply's body is larger than the 3000 bytes expected."},
      {"/gzip", "The reply's body is larger than the 3000 bytes expected."},
      {"/missing", nullptr},  // an error reply is no file: its body is not held to the size
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    auto reply = get(c.path);
    if (!c.refusal) {
      EXPECT_TRUE(reply.WaitFor(20s));
      EXPECT_TRUE(reply.IsCompletedSuccessfully());
      continue;
    }
    auto* e = FindInChain<HttpRequestException>(ErrorOf(reply));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Message(), c.refusal);
  }
  EXPECT_EQ(Await(get("/exact")).body, exact);
}

TEST(HttpClientTest, ReusedHandlesCarryNothingFromTheRequestBefore) {
  RawHttpServer server;
  server.Reply("*", "/r", HttpReply{.body = "ok"});
  HttpClient client;
  client.SetBaseAddress(server.BaseUrl() + "/");
  struct Case {
    const char* method;
    const char* body;
    const char* header;  // sent with this request only
  } cases[] = {
      {"POST", "{\"a\":1}", "x-first"}, {"GET", "", nullptr},        {"HEAD", "", "x-head"},
      {"PUT", "", nullptr},             {"DELETE", "gone", nullptr}, {"POST", "", nullptr},
      {"GET", "", nullptr},
  };
  for (const auto& c : cases) {
    HttpRequest request{.method = c.method, .url = "r", .body = c.body};
    if (c.header) request.headers.Set(c.header, "1");
    EXPECT_EQ(Await(client.SendAsync(std::move(request))).status, 200) << c.method;
  }
  auto recorded = server.Requests();
  ASSERT_EQ(recorded.size(), std::size(cases));
  for (size_t i = 0; i < recorded.size(); ++i) {
    const auto& c = cases[i];
    EXPECT_EQ(recorded[i].method, c.method) << i;
    EXPECT_EQ(recorded[i].body, c.body) << i;
    EXPECT_EQ(recorded[i].Header("x-first").has_value(), i == 0) << i;
    EXPECT_EQ(recorded[i].Header("x-head").has_value(), i == 2) << i;
    const bool sends_body = std::string(c.method) == "POST" || *c.body;
    EXPECT_EQ(recorded[i].Header("Content-Length").has_value(), sends_body) << i;
  }
  EXPECT_EQ(server.ConnectionCount(), 1u);
}

TEST(HttpClientTest, TimeLimitsAndCancellationEndRequestsDistinguishably) {
  HttpServer server;
  server.Reply("GET", "/hang", HttpReply{.action = HttpReply::Action::Stall});
  HttpClient client;
  client.SetTimeout(150ms);

  auto by_client = client.GetAsync(server.BaseUrl() + "/hang");
  auto error = ErrorOf(by_client);
  EXPECT_TRUE(by_client.IsCanceled());
  EXPECT_TRUE(FindInChain<TaskCanceledException>(error));
  EXPECT_TRUE(FindInChain<TimeoutException>(error));

  HttpRequest own;
  own.url = server.BaseUrl() + "/hang";
  own.timeout = 100ms;
  auto by_call = client.SendAsync(std::move(own));
  EXPECT_THROW(std::rethrow_exception(ErrorOf(by_call)), TimeoutException);
  EXPECT_TRUE(by_call.IsFaulted());

  client.SetTimeout(kInfiniteTimeout);
  CancellationTokenSource source;
  auto by_token = client.GetAsync(server.BaseUrl() + "/hang", source.Token());
  ASSERT_TRUE(server.WaitForRequests(3));
  source.Cancel();
  ErrorOf(by_token);
  EXPECT_TRUE(by_token.IsCanceled());
}

TEST(HttpClientTest, ResultsArriveOnThePoolAndDisposalCancelsPendingRequests) {
  HttpServer server;
  // The delay makes sure the continuation is registered before the reply arrives.
  server.Reply("GET", "/ok", HttpReply{.body = "fine", .delay = 200ms});
  server.Reply("GET", "/hang", HttpReply{.action = HttpReply::Action::Stall});
  auto client = std::make_unique<HttpClient>();
  std::promise<bool> on_pool;
  auto ok = client->GetAsync(server.BaseUrl() + "/ok");
  ok.OnCompleted([&] { on_pool.set_value(ThreadPool::Shared().IsWorkerThread()); });
  EXPECT_TRUE(on_pool.get_future().get());
  auto pending = client->GetAsync(server.BaseUrl() + "/hang");
  ASSERT_TRUE(server.WaitForRequests(2));
  client.reset();
  ErrorOf(pending);
  EXPECT_TRUE(pending.IsCanceled());
}

// Sent as done at the head: what goes wrong with the body afterwards comes with the reply, of
// the kind the send would have failed with when it is the network's, and the token has no say
// any more.
TEST(HttpClientTest, AtTheHeadTheSendIsDoneAndBodyFailuresComeWithTheReply) {
  // The gates outlive the server, whose threads may still wait at one when a check fails.
  Gate stalled, stalled_too, gate;
  RawHttpServer server;
  const std::string head = "HTTP/1.1 200 OK\r\nX-Kept: 1\r\nContent-Length: 40\r\n";
  server.Reply("GET", "/cut", HttpReply{.raw = head + "\r\n{\"te"});
  server.Reply("GET", "/bad-gzip", HttpReply{.raw = head + "Content-Encoding: gzip\r\n\r\nnot gzip at all, forty bytes long......"});
  // Half a gzip stream, where only the close ends the body and where its length does.
  const std::string packed = GzipCompress(std::string(5000, 'z'));
  const std::string half = packed.substr(0, packed.size() / 2);
  const std::string gzip_head = "HTTP/1.1 200 OK\r\nX-Kept: 1\r\nContent-Encoding: gzip\r\n";
  server.Reply("GET", "/gzip-cut", HttpReply{.raw = gzip_head + "\r\n" + half});
  server.Reply("GET", "/gzip-short",
               HttpReply{.raw = gzip_head + "Content-Length: " + std::to_string(half.size()) + "\r\n\r\n" + half});
  HttpClient client;
  client.SetBaseAddress(server.BaseUrl() + "/");
  auto headers_read = [](std::string url, CancellationToken token = {}) {
    return HttpRequest{.url = std::move(url), .cancellation = std::move(token),
                       .completion = HttpCompletion::ResponseHeadersRead};
  };
  auto head_only = [&](const char* path) {
    SCOPED_TRACE(path);
    // Whole-reply completion fails the send, as before.
    EXPECT_TRUE(FindInChain<HttpRequestException>(ErrorOf(client.GetAsync(path))));
    HttpResponse reply = Await(client.SendAsync(headers_read(path)));
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.headers.First("X-Kept"), "1");
    EXPECT_TRUE(reply.body.empty());
    return reply;
  };
  // A lost connection, as a send meets it, with the transfer's own words inside.
  HttpResponse cut = head_only("cut");
  EXPECT_THROW(cut.Body(), HttpRequestException);
  EXPECT_EQ(ExceptionMessage(cut.body_error), "The connection broke before the reply body was complete.");
  auto* lost = FindInChain<IOException>(cut.body_error);
  ASSERT_TRUE(lost);
  EXPECT_NE(std::string(lost->what()).find("remaining to read"), std::string::npos) << lost->what();
  // A coding that does not decode is the reply's own fault, no network failure.
  HttpResponse bad_gzip = head_only("bad-gzip");
  EXPECT_THROW(bad_gzip.Body(), IOException);
  EXPECT_FALSE(FindInChain<HttpRequestException>(bad_gzip.body_error)) << DescribeException(bad_gzip.body_error);
  // A stream that stops where the close ends the body was cut by a lost connection; one that
  // stops at the end of its declared length was sent so.
  HttpResponse gzip_cut = head_only("gzip-cut");
  EXPECT_EQ(ExceptionMessage(gzip_cut.body_error), "The connection broke before the reply body was complete.");
  EXPECT_TRUE(FindInChain<IOException>(gzip_cut.body_error));
  HttpResponse gzip_short = head_only("gzip-short");
  EXPECT_THROW(gzip_short.Body(), IOException);
  EXPECT_FALSE(FindInChain<HttpRequestException>(gzip_short.body_error)) << DescribeException(gzip_short.body_error);

  // A time limit that runs out while the body streams is the body's failure too, as the same
  // limit ends a send: the client's as a cancelled task with a time-out inside, a request's own
  // as a time-out. The limits leave a loaded machine time to send the head before they run out.
  // Once each, so the server hands the held reply over without copying its 24 MB first: a copy
  // under a slow build could itself outlast the limit before the head goes out.
  server.ReplyOnce("GET", "/slow", HeldReply(stalled, 200, "{}"));
  server.ReplyOnce("GET", "/slow", HeldReply(stalled_too, 200, "{}"));
  client.SetTimeout(1500ms);
  HttpResponse slow = Await(client.SendAsync(headers_read("slow")));
  stalled.Open();
  EXPECT_EQ(slow.status, 200);
  EXPECT_THROW(slow.Body(), TaskCanceledException);
  EXPECT_TRUE(FindInChain<TimeoutException>(slow.body_error));
  client.SetTimeout(20s);
  HttpRequest own_limit = headers_read("slow");
  own_limit.timeout = 1500ms;
  HttpResponse limited = Await(client.SendAsync(std::move(own_limit)));
  stalled_too.Open();
  EXPECT_EQ(limited.status, 200);
  EXPECT_THROW(limited.Body(), TimeoutException);

  // Cancelling after the head changes nothing; before it, the send still ends cancelled.
  client.SetTimeout(20s);
  server.Reply("GET", "/late", HeldReply(gate, 200, "late"));
  CancellationTokenSource late;
  auto reading = client.SendAsync(headers_read("late", late.Token()));
  ASSERT_TRUE(gate.WaitReached());
  late.Cancel();
  gate.Open();
  HttpResponse finished = Await(reading);
  EXPECT_FALSE(finished.body_error);
  EXPECT_TRUE(finished.Body().ends_with(" late"));

  server.Reply("GET", "/hang", HttpReply{.action = HttpReply::Action::Stall});
  CancellationTokenSource early;
  auto waiting = client.SendAsync(headers_read("hang", early.Token()));
  ASSERT_TRUE(server.WaitForRequests(server.RequestCount() + 1));
  early.Cancel();
  ErrorOf(waiting);
  EXPECT_TRUE(waiting.IsCanceled());
}

// Received, decoded or not, a body leaves room beyond its end for a reader that reads ahead.
TEST(HttpClientTest, BodiesKeepSpareCapacity) {
  HttpServer server;
  const std::string json = "{\"text\":\"" + std::string(5000, 'j') + "\"}";
  server.Reply("GET", "/sized", HttpReply{.body = json});
  server.Reply("GET", "/zipped", HttpReply{.body = json, .gzip = true});
  RawHttpServer raw;
  raw.Reply("GET", "/chunked", HttpReply{.raw = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                                                "3\r\nabc\r\n1000\r\n" + std::string(4096, 'c') + "\r\n0\r\n\r\n"});
  HttpClient client;
  for (const std::string& url : {server.BaseUrl() + "/sized", server.BaseUrl() + "/zipped", raw.BaseUrl() + "/chunked"}) {
    SCOPED_TRACE(url);
    // Looked at where the reply is handed over: a copy of it would not keep the room.
    auto spare = Await(client.SendAsync<size_t>(HttpRequest{.url = url}, [](HttpOutcome&& outcome) {
      HttpResponse reply = outcome.Take();
      EXPECT_GT(reply.body.size(), 4000u);
      return reply.body.capacity() - reply.body.size();
    }));
    EXPECT_GE(spare, kBodySpare);
  }
}

TEST(HttpClientTest, DefaultHeadersChangeWhileRequestsRun) {
  HttpServer server;
  server.Reply("/ok", 200, "fine");
  HttpClient client;
  std::atomic<bool> stop{false};
  client.DefaultHeaders().Set("x-unique-id", "start");
  std::thread writer([&] {
    for (int i = 0; !stop; ++i) {
      client.DefaultHeaders().Set("x-unique-id", std::to_string(i));
      if (i % 3 == 0) client.DefaultHeaders().Remove("Authorization");
      else client.DefaultHeaders().Set("Authorization", "Bearer t" + std::to_string(i));
      std::this_thread::yield();
    }
  });
  std::vector<Task<HttpResponse>> tasks;
  for (int i = 0; i < 12; ++i) tasks.push_back(client.GetAsync(server.BaseUrl() + "/ok"));
  for (auto& task : tasks) EXPECT_EQ(Await(task).status, 200);
  stop = true;
  writer.join();
  for (const auto& request : server.Requests()) EXPECT_EQ(request.HeaderCount("x-unique-id"), 1u);
}

TEST(HttpClientTest, ConnectHookRoutesToItsAddressAndFailuresKeepTheirKind) {
  HttpServer server({.host = "127.0.0.2"});
  server.Reply("/ok", 200, "via hook");
  std::atomic<int> configured{0};
  std::vector<std::string> asked;
  std::mutex mu;
  HttpClientOptions options;
  options.connect = [&](const ConnectContext& context, CancellationToken) {
    {
      std::lock_guard lock(mu);
      asked.push_back(context.host + ":" + std::to_string(context.port));
    }
    ConnectTarget target;
    target.address = context.host == "refused.example.test" ? "127.0.0.3" : "127.0.0.2";
    target.configure_socket = [&](int fd) {
      int on = 0;
      socklen_t size = sizeof on;
      getsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, &size);
      if (on) ++configured;
    };
    return FromResult(std::move(target));
  };
  HttpClient client(options);
  auto url = "http://svc.example.test:" + std::to_string(server.Port()) + "/ok";
  auto reply = Await(client.GetAsync(url));
  EXPECT_EQ(reply.body, "via hook");
  EXPECT_EQ(server.Requests().at(0).Header("Host"), "svc.example.test:" + std::to_string(server.Port()));
  EXPECT_EQ(configured.load(), 1);
  EXPECT_EQ(asked.at(0), "svc.example.test:" + std::to_string(server.Port()));

  // Nothing listens on 127.0.0.3: a refused connect is a request failure over a socket error.
  auto refused = client.GetAsync("http://refused.example.test:" + std::to_string(server.Port()) + "/");
  auto error = ErrorOf(refused);
  EXPECT_TRUE(FindInChain<HttpRequestException>(error));
  auto* socket = FindInChain<SocketException>(error);
  ASSERT_TRUE(socket);
  EXPECT_EQ(socket->ErrorCode(), ECONNREFUSED);

  HttpClientOptions failing;
  failing.connect = [](const ConnectContext&, CancellationToken) -> Task<ConnectTarget> {
    throw ArgumentException("lookup broke");
  };
  HttpClient broken(failing);
  auto wrapped = ErrorOf(broken.GetAsync(url));
  EXPECT_THROW(std::rethrow_exception(wrapped), HttpRequestException);
  EXPECT_TRUE(FindInChain<ArgumentException>(wrapped));
}

TEST(HttpClientTest, AHostOverrideWithAPortTakesEveryPortOfTheHostThere) {
  Testing::TestEngine engine(Testing::TestEngineOptions::Background());  // clears the overrides after
  HttpServer server;
  server.Reply("/ok", 200, "mapped");
  HostOverrides::Set("backend.test", "127.0.0.1", server.Port());
  HttpClient client;
  auto reply = Await(client.GetAsync("http://backend.test/ok"));
  EXPECT_EQ(HostOverrides::FindPort("BACKEND.test"), server.Port());
  HostOverrides::Set("backend.test", "127.0.0.1");
  EXPECT_EQ(HostOverrides::FindPort("backend.test"), std::nullopt);
  EXPECT_EQ(reply.body, "mapped");
  EXPECT_EQ(server.Requests().at(0).Header("Host"), "backend.test");
}

// A listener that never accepts, with its queue full: the kernel drops further SYNs, so a new
// connection hangs until the client gives up.
class BlackHoleListener {
 public:
  BlackHoleListener() {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    EXPECT_EQ(bind(listener_, reinterpret_cast<sockaddr*>(&address), size), 0);
    EXPECT_EQ(listen(listener_, 0), 0);
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
    for (int i = 0; i < 4; ++i) {
      int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
      connect(fd, reinterpret_cast<sockaddr*>(&address), size);
      fillers_.push_back(fd);
    }
  }
  ~BlackHoleListener() {
    for (int fd : fillers_) close(fd);
    close(listener_);
  }
  int Port() const { return port_; }

 private:
  int listener_ = -1;
  int port_ = 0;
  std::vector<int> fillers_;
};

TEST(HttpClientTest, ConnectTimeoutFailsAsAConnectFailure) {
  BlackHoleListener hole;
  HttpRequest request{.url = "http://127.0.0.1:" + std::to_string(hole.Port()) + "/"};
  request.connect_timeout = 200ms;
  auto started = std::chrono::steady_clock::now();
  auto error = ErrorOf(PlainHttpClient::Send(std::move(request)));
  EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
  EXPECT_NE(FindInChain<HttpRequestException>(error), nullptr) << DescribeException(error);
  EXPECT_NE(FindInChain<SocketException>(error), nullptr) << DescribeException(error);
}

}  // namespace
}  // namespace Platform::Http
