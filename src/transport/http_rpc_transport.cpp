/*
 * Sends payloads as HTTP POST requests through one client, whose proxy, TLS and connect choices
 * are fixed in the constructor. For a request, realCall builds it with MakeRequest and has
 * TakeBody turn the outcome into a body, an exception, or null for a call ended by its time limit
 * or by cancellation. With custom DNS on, SocketConnectCallback picks one of the resolved
 * addresses and hands over ConfigureSocket to tune the socket. The override host and the client
 * certificates are guarded by mu_.
 */
#include "transport/http_rpc_transport.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "platform/async/thread_pool.h"
#include "platform/base/log.h"
#include "platform/base/text.h"
#include "platform/http/uri.h"
#include "transport/dns/safe_dns_resolver.h"
#include "transport/rpc_client.h"
#include "transport/rpc_http_request_exception.h"

namespace Korvane::RPC {
namespace {

using Platform::Http::ConnectContext;
using Platform::Http::ConnectTarget;
using Platform::Http::HttpClient;
using Platform::Http::HttpClientOptions;
using Platform::Http::TlsValidation;

// These are 2097152 and 524288 bytes. Both are lower bounds: ConfigureSocket raises a smaller
// buffer and leaves a larger one alone.
constexpr int kReceiveBuffer = 0x200000;
constexpr int kSendBuffer = 0x80000;

// "type/subtype" with optional parameters; FormatException otherwise.
std::string ParseContentType(const std::string& text) {
  auto trimmed = std::string(Platform::Text::Trim(text));
  auto media = trimmed.substr(0, trimmed.find(';'));
  auto slash = media.find('/');
  // For "application/json; charset=utf-8" the media part is "application/json" with its slash at
  // 11, and 12 < 16 passes. "application/" fails, as 12 < 12 is false.
  bool ok = slash != std::string::npos && slash > 0 && slash + 1 < Platform::Text::Trim(media).size();
  if (ok) {
    try {
      // The type and the subtype are tokens like a header name, so the same check serves. Its
      // ArgumentException becomes the FormatException below, and callers see one kind of error for
      // a bad content type.
      Platform::Http::ValidateHeaderName(media.substr(0, slash));
      Platform::Http::ValidateHeaderName(std::string(Platform::Text::Trim(media.substr(slash + 1))));
      Platform::Http::ValidateHeaderValue("Content-Type", trimmed);
    } catch (const Platform::ArgumentException&) {
      ok = false;
    }
  }
  if (!ok) throw Platform::FormatException("The format of value '" + text + "' is invalid.");
  // The parameters stay in the returned text; only the blanks around it are gone.
  return trimmed;
}

// Null means that the option could not be read; errno then still tells why.
std::optional<int> SocketOption(int fd, int name) {
  int value = 0;
  socklen_t size = sizeof value;
  if (getsockopt(fd, SOL_SOCKET, name, &value, &size) != 0) return std::nullopt;
  return value;
}

// Reads the thread's current errno, so it has to be called before another system call can change
// it.
std::string Errno() { return std::strerror(errno); }

// Raises a buffer to wanted bytes, saying so when the system keeps less: Linux caps it at
// net.core.rmem_max / wmem_max (and reports twice what it keeps, for its own bookkeeping).
void RaiseBuffer(int fd, int name, int wanted, const std::string& what) {
  if (setsockopt(fd, SOL_SOCKET, name, &wanted, sizeof wanted) != 0) {
    Platform::Log::Warning(what + " could not be set to " + std::to_string(wanted) + ": " + Errno());
    return;
  }
  // Linux reports success even when it caps the size, so only reading it back shows the cap. With
  // a limit of 212992, asking for 2097152 reads back as 425984, which is below the wanted size and
  // gives the warning.
  auto kept = SocketOption(fd, name);
  if (kept && *kept < wanted)
    Platform::Log::Warning(what + " is capped by the system at " + std::to_string(*kept) + " (asked " +
                           std::to_string(wanted) + ")");
}

void ConfigureSocket(int fd) {
  int on = 1;
  // Turns off Nagle's algorithm, so a small write does not wait for earlier data to be
  // acknowledged. A failure here is only logged, and the connection goes on.
  if (setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on) != 0)
    Platform::Log::Warning("socket.NoDelay could not be set: " + Errno());
  auto receive = SocketOption(fd, SO_RCVBUF);
  auto send = SocketOption(fd, SO_SNDBUF);
  if (!receive || !send) {
    Platform::Log::Warning("The socket's buffer sizes could not be read: " + Errno());
    return;
  }
  Platform::Log::Info(Platform::Text::FormatIndexed("socket.ReceiveBufferSize: {0}", {std::to_string(*receive)}));
  Platform::Log::Info(Platform::Text::FormatIndexed("socket.SendBufferSize: {0}", {std::to_string(*send)}));
  // On Linux, setting SO_RCVBUF ends the automatic tuning of that buffer. A socket that already
  // has enough keeps it.
  if (*receive < kReceiveBuffer) RaiseBuffer(fd, SO_RCVBUF, kReceiveBuffer, "socket.ReceiveBufferSize");
  if (*send < kSendBuffer) RaiseBuffer(fd, SO_SNDBUF, kSendBuffer, "socket.SendBufferSize");
}

}  // namespace

// True for another kind of error, such as a failed connection, once the token is cancelled. An
// error that is already a cancellation gives false, so it is not wrapped a second time.
bool CancellationHelper::ShouldWrapInOperationCanceledException(
    const std::exception_ptr& exception, const Platform::CancellationToken& cancellationToken) {
  return !Platform::IsCancellation(exception) && cancellationToken.IsCancellationRequested();
}

std::exception_ptr CancellationHelper::CreateOperationCanceledException(
    std::exception_ptr innerException, const Platform::CancellationToken&) {
  // The platform's default cancellation message, as a cancelled token raises it.
  static const std::string message = [] {
    // Runs once, on the first call: a cancelled token is made to throw so that its text can be
    // read. The text after the catch serves if nothing is thrown.
    try {
      Platform::CancellationTokenSource source;
      source.Cancel();
      source.Token().ThrowIfCancellationRequested();
    } catch (const Platform::OperationCanceledException& e) {
      return std::string(e.what());
    }
    return std::string("The operation was canceled.");
  }();
  return std::make_exception_ptr(Platform::TaskCanceledException(message, std::move(innerException)));
}

// All callers share one generator, and std::mt19937 must not be used by two threads at once, hence
// the lock. The result lies between 0 and 2147483646.
uint32_t HttpRPCTransport::NextPick() {
  static std::mutex mu;
  static std::mt19937 rand{std::random_device{}()};
  std::lock_guard lock(mu);
  return std::uniform_int_distribution<uint32_t>(0, INT_MAX - 1)(rand);
}

HttpRPCTransport::HttpRPCTransport(std::string url, Proxy proxy, bool useCustomDNS,
                                   CertificateValidationPolicy certPolicy)
    : server_url_(std::move(url)) {
  HttpClientOptions options;
  options.automatic_decompression = true;
  // A proxy given by the caller wins; the global one is asked for once, here.
  options.proxy = proxy ? proxy : RPCClient::GlobalProxy();
  // The OS check decides more than DNS: where it fails, certPolicy and useCustomDNS are both
  // ignored and the process-wide TLS validation applies.
  if (SafeDNSResolver::IsOSSupported()) {
    if (certPolicy == CertificateValidationPolicy::ValidateKorvaneHosts) {
      options.tls = TlsValidation::Hook;
      options.validation = RPCClient::GetStrictKorvaneCertificateValidationCallback();
    } else {
      options.tls = TlsValidation::Platform;
    }
    // Without this hook the client connects in its own way, and the socket tuning of
    // ConfigureSocket is not asked for either.
    if (useCustomDNS) options.connect = &HttpRPCTransport::SocketConnectCallback;
  } else {
    Platform::Log::Info("Turning off custom resolver due to compatibility issues");
    options.tls = TlsValidation::ProcessWide;
  }
  client_ = std::make_shared<HttpClient>(std::move(options));
  client_->SetBaseAddress(server_url_);
}

std::string HttpRPCTransport::OverrideHost() const {
  std::lock_guard lock(mu_);
  return override_host_;
}

void HttpRPCTransport::SetOverrideHost(std::string host) {
  // An empty host is allowed and removes the override. A refused one throws before the lock is
  // taken, so the old value stays.
  if (!host.empty()) Platform::Http::ValidateHeaderValue("Host", host);
  std::lock_guard lock(mu_);
  override_host_ = std::move(host);
}

void HttpRPCTransport::SetClientCertificates(std::vector<Platform::Http::Certificate> certificates) {
  std::lock_guard lock(mu_);
  client_certificates_ = std::move(certificates);
}

void HttpRPCTransport::SetCustomHeaders(const HeaderPairs& headers) {
  // Checked as a whole first, so a refused header leaves the old set in place.
  for (const auto& [name, value] : headers) {
    Platform::Http::ValidateHeaderName(name);
    Platform::Http::ValidateHeaderValue(name, value);
  }
  auto& defaults = client_->DefaultHeaders();
  // The new headers replace the whole set; they are not merged with the old ones.
  defaults.Clear();
  for (const auto& [name, value] : headers) defaults.Add(name, value);
}

Platform::Task<std::string> HttpRPCTransport::Call(std::string path, std::string payload, int32_t timeoutMS) {
  return Call(std::move(path), "application/json", std::move(payload), timeoutMS);
}

Platform::Task<std::string> HttpRPCTransport::Call(std::string path, std::string contentType,
                                                   std::string payload, int32_t timeout) {
  return CallAndDecode<std::string>(std::move(path), std::move(contentType), std::move(payload), timeout,
                                    [](std::string body) { return body; });
}

Platform::Http::HttpRequest HttpRPCTransport::MakeRequest(std::string path, const std::string& contentType,
                                                          std::string payload, Platform::CancellationToken cancelToken,
                                                          std::optional<std::chrono::milliseconds> limit) const {
  Platform::Http::HttpRequest request;
  request.method = "POST";
  request.url = std::move(path);
  // Throws for a malformed content type; realCall turns that into a failed task.
  request.headers.Set("Content-Type", ParseContentType(contentType));
  std::string host = OverrideHost();
  // An override made of blanks counts as none, and no Host header is set here.
  if (!Platform::Text::Trim(host).empty()) request.headers.Set("Host", host);
  request.body = std::move(payload);
  request.cancellation = std::move(cancelToken);
  request.timeout = limit;
  return request;
}

// Null stands for a call that its own limit or its token ended, so it differs from an empty body,
// which is a successful answer. It takes the outcome by move and leaves the response without its
// body.
std::optional<std::string> HttpRPCTransport::TakeBody(Platform::Http::HttpOutcome&& outcome, bool limited,
                                                      const Platform::CancellationToken& cancelToken) {
  if (outcome.error) {
    try {
      std::rethrow_exception(outcome.error);
    } catch (const Platform::TimeoutException&) {
      // With a limit, running out of time is an expected end and gives null. Without one, the
      // timeout came from elsewhere and goes on as an error.
      if (!limited) throw;
      return std::nullopt;
    } catch (const Platform::HttpRequestException&) {
      // A request error after cancellation is taken as its consequence, whatever the error says.
      if (!cancelToken.IsCancellationRequested()) throw;
      return std::nullopt;
    }
  }
  auto& response = outcome.response;
  // A status such as 404 becomes an exception that carries the status and the body, so the
  // server's explanation is kept.
  if (!response.IsSuccessStatusCode()) throw RPCHttpRequestException(response.status, std::move(response.body));
  return std::move(response.body);
}

Platform::Task<std::optional<std::string>> HttpRPCTransport::realCall(
    std::string path, std::string contentType, std::string payload,
    Platform::CancellationToken cancelToken, std::optional<std::chrono::milliseconds> limit) {
  Platform::Http::HttpRequest request;
  // An error while building the request comes back as a failed task, so it reaches the caller at
  // the await like an error from sending.
  try {
    request = MakeRequest(std::move(path), contentType, std::move(payload), cancelToken, limit);
  } catch (...) {
    return Platform::Task<std::optional<std::string>>::FromException(std::current_exception());
  }
  // The handler keeps its own copy of the token and of whether a limit was set, as the request has
  // been moved away.
  return client_->SendAsync<std::optional<std::string>>(
      std::move(request), [limited = limit.has_value(), cancelToken](Platform::Http::HttpOutcome&& outcome) {
        return TakeBody(std::move(outcome), limited, cancelToken);
      });
}

Platform::Task<ConnectTarget> HttpRPCTransport::SocketConnectCallback(ConnectContext ctx,
                                                                      Platform::CancellationToken cancellationToken) {
  ConnectTarget target;
  // Holds an error of the lookup until after the try block, where the token's state decides how it
  // is reported.
  std::exception_ptr failure;
  try {
    // A host that is already an IP address needs no lookup. As with a null answer, target.address
    // is then left unset.
    if (!ctx.host.empty() && !Platform::Http::IsIpAddress(ctx.host)) {
      auto addresses = co_await SafeDNSResolver::Resolve(ctx.host);
      // A random pick spreads connections over the addresses: 7 with three addresses gives index
      // 1. The test for an empty list also prevents a remainder by zero.
      if (addresses && !addresses->empty()) target.address = (*addresses)[NextPick() % addresses->size()];
    }
    // Set with or without a resolved address, so the socket is tuned in both cases.
    target.configure_socket = ConfigureSocket;
  } catch (...) {
    failure = std::current_exception();
  }
  // Cancelled while it looked up: a cancelled task, whatever the lookup gave.
  if (!failure && cancellationToken.IsCancellationRequested())
    std::rethrow_exception(CancellationHelper::CreateOperationCanceledException(nullptr, cancellationToken));
  // The order matters: an error under a cancelled token is wrapped as a cancellation, one that is
  // already a cancellation passes unchanged, and what is left becomes an HttpRequestException.
  if (failure) {
    if (CancellationHelper::ShouldWrapInOperationCanceledException(failure, cancellationToken))
      std::rethrow_exception(CancellationHelper::CreateOperationCanceledException(failure, cancellationToken));
    // A cancellation goes on as one; the HTTP layer ends the request as cancelled.
    if (Platform::IsCancellation(failure)) std::rethrow_exception(failure);
    // The pointer can be null, and the fixed text then stands in for the message. The first error
    // goes along as the cause.
    const std::exception* e = Platform::UnwrapException(failure);
    throw Platform::HttpRequestException(e ? e->what() : "The connection could not be made.", failure);
  }
  co_return target;
}

}  // namespace Korvane::RPC
