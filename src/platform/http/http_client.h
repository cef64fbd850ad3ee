// The platform HTTP client every service call rides on, over libcurl.
//
//   HttpClient client({.tls = TlsValidation::Hook, .validation = MyHook});
//   client.SetBaseAddress("https://api.example.com/");
//   client.SetTimeout(std::chrono::seconds(10));
//   client.DefaultHeaders().Set("x-game-id", "42");
//   HttpRequest request{.method = "POST", .url = "Role/Upgrade", .body = R"({"level":2})"};
//   request.headers.Set("Content-Type", "application/json");
//   HttpResponse reply = co_await client.SendAsync(std::move(request));
//
// What it guarantees:
// - Requests reuse keep-alive connections (two libcurl multi handles per client, the second
//   taking requests only while the first is busier). Any status is a response, not an error.
// - No thread hand-off where the caller waits: a request sent off the main thread goes out on
//   the caller's thread, and a caller that then blocks on the task (Wait, Result) reads the
//   reply on its own thread. Otherwise the client's transfer threads carry the request, and
//   the task's continuations run on the thread pool, never on a transfer thread; an awaiter on
//   the main thread resumes there in a later frame, queued straight from the transfer thread.
//   A main-thread caller never blocks and never waits for frames to have its request sent.
// - Default headers are read as a snapshot when a request starts; setters may run on any
//   thread at any time. A request's own header of the same name wins over a default one.
// - Two time limits that end a request differently: the client-wide Timeout() ends it as a
//   cancelled task (TaskCanceledException with an inner TimeoutException), a request's own
//   `timeout` ends it with TimeoutException. The request's cancellation token cancels it
//   (TaskCanceledException). Limits run on real time: a transfer waits on a real network, and a
//   test's manual clock racing ahead of it would cut off requests that are still on their way.
// - gzip and deflate replies are decoded here; the decoded coding is then removed from
//   Content-Encoding (the header goes when nothing is left) and Content-Length is dropped, so no
//   caller decodes twice.
// - Failures are the shared exception kinds: HttpRequestException with an inner
//   AuthenticationException (TLS, certificate refused), SocketException (name lookup, connect)
//   or IOException (the connection broke); cancellation and time-outs as above.
// - A request sent with HttpCompletion::ResponseHeadersRead is done as a send once its reply
//   head arrived: the cancellation token no longer ends it, and a failure of the body after
//   that point comes with the reply as its body_error instead of failing the task. A network
//   failure there is the kind it would have failed the send with (the connection broke:
//   HttpRequestException with an inner IOException; the time limits: as above), so it sorts
//   as one wherever failures are sorted; a coding that does not decode is a bare IOException.
//   An encoded HTTP/1 body that only the connection's close ends (no length, no chunks) and
//   that stops inside its stream was cut: the connection broke, under either completion.
// - A body always has at least kBodySpare (content_decoding.h) bytes of capacity beyond its
//   end, so a reader that reads ahead of it (the JSON reader) reads it where it lies.
// - Peer and host-name verification are always on; hooks only add to them (certificate.h).
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/cancellation.h"
#include "platform/async/task.h"
#include "platform/http/certificate.h"
#include "platform/http/content_decoding.h"
#include "platform/http/http_headers.h"

namespace Platform::Http {

inline constexpr std::chrono::milliseconds kInfiniteTimeout = std::chrono::milliseconds::max();
// The platform's default client-wide limit.
inline constexpr std::chrono::milliseconds kDefaultClientTimeout = std::chrono::seconds(100);
// When a request counts as sent: with its whole reply, or with the reply's head (the body
// still arrives whole before the task ends; see above).
enum class HttpCompletion { ResponseContentRead, ResponseHeadersRead };

struct HttpRequest {
  std::string method = "GET";
  // Absolute, or a reference resolved against the client's base address.
  std::string url{};
  // Request headers and content headers (Content-Type, Content-Encoding) alike.
  HttpHeaders headers{};
  // Default headers of the client this request goes without (a token kept from a host that
  // needs none), by name in any letter case.
  std::vector<std::string> without_default_headers{};
  std::string body{};
  // This request's own limit; it ends the request with TimeoutException.
  std::optional<std::chrono::milliseconds> timeout{};
  CancellationToken cancellation{};
  // Longest wait for a new connection; one not made in time fails the request as a connect
  // failure (HttpRequestException with an inner SocketException). Unset: no limit of its own.
  std::optional<std::chrono::milliseconds> connect_timeout{};
  HttpCompletion completion = HttpCompletion::ResponseContentRead;
  // The body a successful reply must have, when it is known beforehand (a file of a signed
  // size): a reply that declares another Content-Length is refused before its body is read, and
  // one whose body grows past it ends as soon as it does (HttpRequestException either way), so
  // no more than this is ever held. Counted after decoding, like max_response_body.
  std::optional<uint64_t> expected_body_size{};
};

struct HttpResponse {
  int status = 0;
  std::string reason{};
  // Reply headers, names as received; after decoding, see above.
  HttpHeaders headers{};
  std::string body{};
  // The URL the request was sent to (after redirects).
  std::string url{};
  // HttpCompletion::ResponseHeadersRead only: the head arrived, then the body failed with this
  // (HttpRequestException for a broken connection, the time limit's own kind, IOException for a
  // coding that does not decode); body is then empty.
  std::exception_ptr body_error{};

  bool IsSuccessStatusCode() const { return status >= 200 && status <= 299; }
  // The body; rethrows body_error.
  const std::string& Body() const {
    if (body_error) std::rethrow_exception(body_error);
    return body;
  }
};

// Where a new connection of a request goes: the host name and port of its URL.
struct ConnectContext {
  std::string host{};
  int port = 0;
};

// How to connect: to address (an IP literal; the URL, the TLS server name and the certificate
// check keep the host name), or, when address is empty, to whatever the system resolver finds.
struct ConnectTarget {
  std::string address{};
  // Runs on each new socket of the request before it connects (buffer sizes, options).
  std::function<void(int socket)> configure_socket{};
};

// Asked once per host and port: the target it gives is kept while requests use it or connections
// made to it stay open (a request over a kept-alive connection asks nothing and goes where the
// connection goes); after the last of them, the next request asks again. Never called on the
// main thread. A fault fails the requests that waited for it: a cancellation as a cancelled task,
// HttpRequestException as it is, anything else wrapped in HttpRequestException.
using ConnectCallback =
    std::function<Task<ConnectTarget>(const ConnectContext& context, CancellationToken cancellation)>;

enum class TlsValidation {
  Platform,     // chain and host name checked against the trust store, nothing more
  Hook,         // the same, then HttpClientOptions::validation decides
  ProcessWide,  // the same, then ServerCertificateValidation's global hook decides, when set
};

// The handler: fixed when the client is made.
struct HttpClientOptions {
  // Ask for and decode gzip and deflate.
  bool automatic_decompression = true;
  // Proxy URL ("http://proxy:3128"); nullopt: the system's (environment) settings.
  std::optional<std::string> proxy{};
  ConnectCallback connect{};
  TlsValidation tls = TlsValidation::Platform;
  CertificateValidationCallback validation{};
  // Largest reply body kept in memory, counted after decoding; a larger one fails the request
  // with HttpRequestException, and a Content-Length above it is refused before the body is
  // read.
  size_t max_response_body = 256u << 20;
};

// The client's default headers. Thread-safe; a request takes the set as it is when it starts.
class DefaultRequestHeaders {
 public:
  DefaultRequestHeaders();
  // ArgumentException for an invalid name or a value with CR, LF or NUL (see http_headers.h).
  void Add(std::string_view name, std::string_view value);
  void Set(std::string_view name, std::string_view value);
  bool Remove(std::string_view name);
  void Clear();
  bool Contains(std::string_view name) const;
  std::vector<std::string> Values(std::string_view name) const;
  std::shared_ptr<const HttpHeaders> Snapshot() const;

 private:
  template <typename F>
  void Update(F&& change);
  mutable std::mutex mu_;
  std::shared_ptr<const HttpHeaders> headers_;
};

// How a request ended: its reply, or the error that ended it (the reply is then empty).
struct HttpOutcome {
  HttpResponse response;
  std::exception_ptr error;

  // The reply (with its body_error, if any); rethrows the error.
  HttpResponse Take() {
    if (error) std::rethrow_exception(error);
    return std::move(response);
  }
};

namespace detail {
class ConnectionRoutes;
class TransferLoop;
// Ends a request's task; runner takes the task's continuations (null: they run on this thread).
using TransferFinish =
    std::function<void(HttpResponse&&, std::exception_ptr, const TaskContinuationRunner* runner)>;
struct ResolvedUrl;
}  // namespace detail

class HttpClient {
 public:
  explicit HttpClient(HttpClientOptions options = {});
  // Requests still running fail as cancelled.
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Base for relative request URLs; empty: requests must be absolute. ArgumentException for a
  // text that is not an absolute http(s) URL.
  void SetBaseAddress(std::string base);
  std::string BaseAddress() const;

  // Client-wide limit (kDefaultClientTimeout until set; kInfiniteTimeout for none).
  // ArgumentOutOfRangeException for a limit of zero or less.
  void SetTimeout(std::chrono::milliseconds timeout);
  std::chrono::milliseconds Timeout() const;

  DefaultRequestHeaders& DefaultHeaders() { return default_headers_; }
  const HttpClientOptions& Options() const { return options_; }

  // Sends the request; see above for what the task ends with. A request that cannot be sent
  // at all (relative URL without a base, not http(s)) fails the task with
  // InvalidOperationException.
  Task<HttpResponse> SendAsync(HttpRequest request);
  // SendAsync whose task ends with complete(outcome), or with what complete throws. complete
  // runs once, on the thread that finished the request (its waiter, or a transfer thread): it
  // must be short and must not block or wait (check a status, decode a body). The task's own
  // continuations still run as above.
  template <typename R, typename F>
  Task<R> SendAsync(HttpRequest request, F complete);
  Task<HttpResponse> GetAsync(std::string url, CancellationToken cancellation = {});
  Task<HttpResponse> PostAsync(std::string url, std::string body, std::string content_type,
                               CancellationToken cancellation = {});

 private:
  // Starts request, which ends with finish. Gives the driver for its task, or null when it
  // ended at once.
  std::shared_ptr<TaskDriver> Send(HttpRequest request, detail::TransferFinish finish);

  HttpClientOptions options_;
  DefaultRequestHeaders default_headers_;
  mutable std::mutex mu_;
  std::string base_address_;
  std::chrono::milliseconds timeout_ = kDefaultClientTimeout;
  // The last request URL as resolved and parsed: a client's requests mostly repeat a few.
  std::shared_ptr<const detail::ResolvedUrl> last_url_;
  std::shared_ptr<detail::ConnectionRoutes> routes_;
  std::vector<std::shared_ptr<detail::TransferLoop>> loops_;
};

template <typename R, typename F>
Task<R> HttpClient::SendAsync(HttpRequest request, F complete) {
  TaskCompletionSource<R> source;
  auto driver = Send(std::move(request), [source, complete = std::move(complete)](
                                             HttpResponse&& response, std::exception_ptr error,
                                             const TaskContinuationRunner* runner) mutable {
    auto ending = source.WithRunner(runner);
    try {
      ending.TrySetResult(complete(HttpOutcome{std::move(response), std::move(error)}));
    } catch (...) {
      ending.TrySetFailure(std::current_exception());
    }
  });
  // Nobody holds the task yet, so it may learn its driver after the request started.
  if (driver) source.SetDriver(std::move(driver));
  return source.GetTask();
}

// Process-wide host-name mappings, like a hosts file: connections to host go to address
// (same port, unless a port is given) while the URL, the TLS server name and the certificate
// check keep the name. Consulted when a connect hook gives no address. Tests and the demo map
// their host names onto loopback.
class HostOverrides {
 public:
  static void Set(std::string host, std::string address);
  // Connections to host, whatever their port, go to address:port.
  static void Set(std::string host, std::string address, int port);
  // The port a mapping of host gives; nullopt when it keeps the URL's port or there is none.
  static std::optional<int> FindPort(const std::string& host);
  static void Remove(const std::string& host);
  static void Clear();
  static std::optional<std::string> Find(const std::string& host);
};

}  // namespace Platform::Http
