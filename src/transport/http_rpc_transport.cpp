#include "transport/http_rpc_transport.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <climits>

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

constexpr int kReceiveBuffer = 0x200000;
constexpr int kSendBuffer = 0x80000;

// "type/subtype" with optional parameters; FormatException otherwise.
std::string ParseContentType(const std::string& text) {
  auto trimmed = std::string(Platform::Text::Trim(text));
  auto media = trimmed.substr(0, trimmed.find(';'));
  auto slash = media.find('/');
  bool ok = slash != std::string::npos && slash > 0 && slash + 1 < Platform::Text::Trim(media).size();
  if (ok) {
    try {
      Platform::Http::ValidateHeaderName(media.substr(0, slash));
      Platform::Http::ValidateHeaderName(std::string(Platform::Text::Trim(media.substr(slash + 1))));
      Platform::Http::ValidateHeaderValue("Content-Type", trimmed);
    } catch (const Platform::ArgumentException&) {
      ok = false;
    }
  }
  if (!ok) throw Platform::FormatException("The format of value '" + text + "' is invalid.");
  return trimmed;
}

int SocketOption(int fd, int name) {
  int value = 0;
  socklen_t size = sizeof value;
  getsockopt(fd, SOL_SOCKET, name, &value, &size);
  return value;
}

void ConfigureSocket(int fd) {
  int on = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  int receive = SocketOption(fd, SO_RCVBUF);
  int send = SocketOption(fd, SO_SNDBUF);
  Platform::Log::Info(Platform::Text::FormatIndexed("socket.ReceiveBufferSize: {0}", {std::to_string(receive)}));
  Platform::Log::Info(Platform::Text::FormatIndexed("socket.SendBufferSize: {0}", {std::to_string(send)}));
  if (receive < kReceiveBuffer) setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &kReceiveBuffer, sizeof kReceiveBuffer);
  if (send < kSendBuffer) setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &kSendBuffer, sizeof kSendBuffer);
}

}  // namespace

bool CancellationHelper::ShouldWrapInOperationCanceledException(
    const std::exception_ptr& exception, const Platform::CancellationToken& cancellationToken) {
  if (dynamic_cast<const Platform::OperationCanceledException*>(Platform::detail::Unwrap(exception)))
    return false;
  return cancellationToken.IsCancellationRequested();
}

std::exception_ptr CancellationHelper::CreateOperationCanceledException(
    std::exception_ptr innerException, const Platform::CancellationToken&) {
  // The platform's default cancellation message, as a cancelled token raises it.
  static const std::string message = [] {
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
  options.proxy = proxy ? proxy : RPCClient::GlobalProxy();
  if (SafeDNSResolver::IsOSSupported()) {
    if (certPolicy == CertificateValidationPolicy::ValidateKorvaneHosts) {
      options.tls = TlsValidation::Hook;
      options.validation = RPCClient::GetStrictKorvaneCertificateValidationCallback();
    } else {
      options.tls = TlsValidation::Platform;
    }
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
  defaults.Clear();
  for (const auto& [name, value] : headers) defaults.Add(name, value);
}

Platform::Task<std::string> HttpRPCTransport::Call(std::string path, std::string payload, int32_t timeoutMS) {
  return Call(std::move(path), "application/json", std::move(payload), timeoutMS);
}

Platform::Task<std::string> HttpRPCTransport::Call(std::string path, std::string contentType,
                                                   std::string payload, int32_t timeout) {
  if (timeout >= 1) {
    auto result = co_await realCall(std::move(path), std::move(contentType), std::move(payload), {},
                                    std::chrono::milliseconds(timeout));
    if (!result) throw Platform::TimeoutException("RPC timeout");
    co_return std::move(*result);
  }
  auto result = co_await realCall(std::move(path), std::move(contentType), std::move(payload), {});
  co_return result.value_or(std::string());
}

Platform::Task<std::optional<std::string>> HttpRPCTransport::realCall(
    std::string path, std::string contentType, std::string payload,
    Platform::CancellationToken cancelToken, std::optional<std::chrono::milliseconds> limit) {
  Platform::Http::HttpRequest request;
  request.method = "POST";
  request.url = std::move(path);
  request.headers.Set("Content-Type", ParseContentType(contentType));
  std::string host = OverrideHost();
  if (!Platform::Text::Trim(host).empty()) request.headers.Set("Host", host);
  request.body = std::move(payload);
  request.cancellation = cancelToken;
  request.timeout = limit;

  auto client = client_;
  std::optional<Platform::Http::HttpResponse> response;
  bool cut_off = false;
  try {
    response = co_await client->SendAsync(std::move(request));
  } catch (const Platform::TimeoutException&) {
    if (!limit) throw;
    cut_off = true;
  } catch (const Platform::HttpRequestException&) {
    if (!cancelToken.IsCancellationRequested()) throw;
    cut_off = true;
  }
  if (cut_off) co_return std::nullopt;
  if (!response->IsSuccessStatusCode()) throw RPCHttpRequestException(response->status, std::move(response->body));
  co_return std::move(response->body);
}

Platform::Task<ConnectTarget> HttpRPCTransport::SocketConnectCallback(ConnectContext ctx,
                                                                      Platform::CancellationToken cancellationToken) {
  ConnectTarget target;
  std::exception_ptr failure;
  try {
    if (!ctx.host.empty() && !Platform::Http::IsIpAddress(ctx.host)) {
      auto addresses = co_await SafeDNSResolver::Resolve(ctx.host);
      if (addresses && !addresses->empty()) target.address = (*addresses)[NextPick() % addresses->size()];
    }
    cancellationToken.ThrowIfCancellationRequested();
    target.configure_socket = ConfigureSocket;
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    if (CancellationHelper::ShouldWrapInOperationCanceledException(failure, cancellationToken))
      std::rethrow_exception(CancellationHelper::CreateOperationCanceledException(failure, cancellationToken));
    // A cancellation goes on as one; the HTTP layer ends the request as cancelled.
    if (dynamic_cast<const Platform::OperationCanceledException*>(Platform::detail::Unwrap(failure)))
      std::rethrow_exception(failure);
    throw Platform::HttpRequestException(Platform::detail::Unwrap(failure)
                                             ? Platform::detail::Unwrap(failure)->what()
                                             : "The connection could not be made.",
                                         failure);
  }
  co_return target;
}

}  // namespace Korvane::RPC
