// What the loopback test servers (HttpServer, RawHttpServer) record of each request and how a
// test scripts their replies. Both servers share this: a test writes
//
//   server.Reply("/Role/RoleUpgrade", 200, R"({"role":{"level":2}})");   // any method
//   server.ReplyOnce("POST", "/Pay/Order", {.status = 503});                // first call only
//   server.Reply("GET", "/slow", {.body = "late", .delay = 200ms});
//   server.Reply("GET", "/hang", {.action = HttpReply::Action::Stall});
//   server.Handle("POST", "/echo",
//                 [](const RecordedRequest& r) { return HttpReply{.body = r.body}; });
//   ASSERT_TRUE(server.WaitForRequests(1));
//   EXPECT_EQ(server.Requests()[0].Header("Content-Type"), "application/json");
//
// Routes match the path exactly (without the query, not percent-decoded); a route for method
// "*" serves every method that has no route of its own. One-shot replies of a route are used in
// the order they were added, before its standing reply or handler. A request that matches no
// route gets 404 with a body starting with kUnscriptedReplyBody.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform::Testing {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

inline constexpr std::string_view kUnscriptedReplyBody = "test server: no reply scripted for ";

struct RecordedRequest {
  std::string method{};
  // Request target as sent: path and query.
  std::string target{};
  // Target up to the "?", as sent (not percent-decoded).
  std::string path{};
  std::string version{};
  // Names in the case they arrived. RawHttpServer keeps the arrival order; HttpServer's parser
  // groups them by name (use RawHttpServer to check order).
  HeaderList headers{};
  // HttpServer hands on a gzip/deflate-encoded body decoded (its Content-Encoding header stays
  // in headers); RawHttpServer keeps the bytes as sent, with chunked framing removed.
  std::string body{};
  std::string remote_address{};
  int remote_port = 0;
  // HTTPS: the server name the client sent (empty when none), and the client certificate's
  // subject (RFC 2253) when one was presented.
  std::string sni{};
  std::string client_certificate_subject{};
  // RawHttpServer: request line and header lines byte for byte, through the blank line.
  std::string raw_head{};

  // First value of the header, name compared case-insensitively.
  std::optional<std::string> Header(std::string_view name) const;
  size_t HeaderCount(std::string_view name) const;
};

struct HttpReply {
  enum class Action {
    Answer,  // send the reply below
    Stall,   // never answer; the connection is closed when the server stops
    Close,   // close the connection without sending anything
  };

  int status = 200;
  std::string body{};
  // Sent as Content-Type unless empty or given in headers.
  std::string content_type = "application/json";
  // Extra headers, sent in this order.
  HeaderList headers{};
  // Send the body gzip-compressed, with "Content-Encoding: gzip".
  bool gzip = false;
  // Wait this long before acting (cut short when the server stops, which then closes).
  std::chrono::milliseconds delay{0};
  Action action = Action::Answer;
  // RawHttpServer only: these bytes are the whole reply, sent verbatim instead of the fields
  // above, and the connection is closed after them.
  std::optional<std::string> raw{};
  // RawHttpServer only, with raw: when hold is set, the first raw_hold_at bytes go out (each
  // handed to the connection in full), then hold() runs on the server's thread, then the rest.
  size_t raw_hold_at = 0;
  std::function<void()> hold{};

  // The body as it goes on the wire.
  std::string EncodedBody() const;
};

using ReplyHandler = std::function<HttpReply(const RecordedRequest&)>;

class ScriptedServer {
 public:
  ScriptedServer(const ScriptedServer&) = delete;
  ScriptedServer& operator=(const ScriptedServer&) = delete;

  // Standing reply for path, any method.
  void Reply(const std::string& path, int status, std::string body);
  // Standing reply for method ("*" for any) and path; replaces the route's handler.
  void Reply(const std::string& method, const std::string& path, HttpReply reply);
  // Queues a reply used once, before the route's standing reply.
  void ReplyOnce(const std::string& method, const std::string& path, HttpReply reply);
  // Computes each reply; runs on a server thread. An exception thrown here answers 500.
  void Handle(const std::string& method, const std::string& path, ReplyHandler handler);

  // Requests so far, in the order they arrived; recorded before their reply is decided, so a
  // stalled or delayed request is already here.
  std::vector<RecordedRequest> Requests() const;
  size_t RequestCount() const;
  // True once at least n requests have arrived; false after timeout.
  bool WaitForRequests(size_t n,
                       std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
  void ClearRequests();

 protected:
  ScriptedServer() = default;
  ~ScriptedServer() = default;

  // Records the request and decides its reply.
  HttpReply Serve(const RecordedRequest& request);
  // Waits for duration; false when the server began stopping first.
  bool WaitUnlessStopping(std::chrono::milliseconds duration);
  void WaitUntilStopping();
  // Wakes every delayed or stalled reply; they then close their connections.
  void BeginStopping();

 private:
  struct Route {
    std::deque<HttpReply> once;
    ReplyHandler standing;
  };
  Route& RouteFor(const std::string& method, const std::string& path);
  std::optional<HttpReply> Lookup(const std::string& method, const RecordedRequest& request,
                                  ReplyHandler& handler);

  mutable std::mutex mu_;
  mutable std::condition_variable cv_;
  std::map<std::pair<std::string, std::string>, Route> routes_;
  std::vector<RecordedRequest> requests_;
  bool stopping_ = false;
};

}  // namespace Platform::Testing
