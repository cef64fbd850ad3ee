// The HTTP transport of the RPC client: it owns the one shared HTTP client of the system (base
// address = the server URL) and its handler, and has a request path of its own, Call, a POST of
// a JSON body whose reply body is handed back whole.
//
// The handler depends on the device: where the public-DNS path is supported (Android above
// API 25) the client gets the transport's own certificate check (the strict pins for
// ValidateKorvaneHosts, the platform's chain check otherwise) and, with useCustomDNS, the
// connect hook that routes connections through the public-DNS lookup. Elsewhere it logs
// "Turning off custom resolver due to compatibility issues" and uses the platform handler,
// whose certificates go through the process-wide hook; public DNS is not used.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/async/cancellation.h"
#include "platform/http/certificate.h"
#include "platform/http/http_client.h"
#include "transport/rpc_transport.h"
#include "transport/rpc_types.h"

namespace Korvane::RPC {

class HttpRPCTransport : public RPCTransport {
 public:
  // ArgumentException when url is not an absolute http(s) URL.
  HttpRPCTransport(std::string url, Proxy proxy, bool useCustomDNS, CertificateValidationPolicy certPolicy);

  const std::string& serverURL() const { return server_url_; }
  // The shared HTTP client; it lives as long as its last holder.
  const std::shared_ptr<Platform::Http::HttpClient>& InternalClient() const { return client_; }

  // When not blank, the Host header of every request sent by realCall.
  std::string OverrideHost() const;
  void SetOverrideHost(std::string host);
  // Kept with the transport; no handler is given them.
  void SetClientCertificates(std::vector<Platform::Http::Certificate> certificates);
  // Replaces the client's default headers with these, in order. ArgumentException for a header
  // the HTTP layer refuses.
  void SetCustomHeaders(const HeaderPairs& headers);

  Platform::Task<std::string> Call(std::string path, std::string payload, int32_t timeoutMS) override;
  // FormatException, at once, for a malformed content type. A call cut off by its limit fails
  // with TimeoutException "RPC timeout"; a reply outside 200-299 with RPCHttpRequestException.
  Platform::Task<std::string> Call(std::string path, std::string contentType, std::string payload,
                                   int32_t timeout);
  // Call, with the reply body turned into the task's value by decode on the thread that
  // finishes the request (its waiter, or a transfer thread): decode must be short and must not
  // block. What decode throws fails the task.
  template <typename R, typename Decode>
  Platform::Task<R> CallAndDecode(std::string path, std::string contentType, std::string payload,
                                  int32_t timeout, Decode decode);
  // One POST. Null when it was cut off by limit (or failed after cancelToken fired); every
  // other failure, a cancellation included, reaches the caller.
  Platform::Task<std::optional<std::string>> realCall(std::string path, std::string contentType,
                                                      std::string payload,
                                                      Platform::CancellationToken cancelToken,
                                                      std::optional<std::chrono::milliseconds> limit = {});

  // The connect hook: looks the host up through public DNS (not for IP hosts), picks one of
  // the addresses at random, and sets up each new socket (no-delay, large buffers).
  static Platform::Task<Platform::Http::ConnectTarget> SocketConnectCallback(
      Platform::Http::ConnectContext ctx, Platform::CancellationToken cancellationToken);

  // The generator of the address pick, made once per process. Thread-safe.
  static uint32_t NextPick();

 private:
  Platform::Http::HttpRequest MakeRequest(std::string path, const std::string& contentType, std::string payload,
                                          Platform::CancellationToken cancelToken,
                                          std::optional<std::chrono::milliseconds> limit) const;
  // The body of a 2xx reply; null when the request was cut off by its limit (or failed after
  // cancelToken fired); RPCHttpRequestException for other statuses; other failures rethrown.
  static std::optional<std::string> TakeBody(Platform::Http::HttpOutcome&& outcome, bool limited,
                                             const Platform::CancellationToken& cancelToken);

  std::string server_url_;
  std::shared_ptr<Platform::Http::HttpClient> client_;
  mutable std::mutex mu_;
  std::string override_host_;
  std::vector<Platform::Http::Certificate> client_certificates_;
};

template <typename R, typename Decode>
Platform::Task<R> HttpRPCTransport::CallAndDecode(std::string path, std::string contentType, std::string payload,
                                                  int32_t timeout, Decode decode) {
  std::optional<std::chrono::milliseconds> limit;
  if (timeout >= 1) limit = std::chrono::milliseconds(timeout);
  Platform::Http::HttpRequest request;
  try {
    request = MakeRequest(std::move(path), contentType, std::move(payload), {}, limit);
  } catch (...) {
    return Platform::Task<R>::FromException(std::current_exception());
  }
  return client_->SendAsync<R>(std::move(request),
                               [limited = limit.has_value(), decode = std::move(decode)](Platform::Http::HttpOutcome&& outcome) {
                                 auto body = TakeBody(std::move(outcome), limited, {});
                                 if (!body) throw Platform::TimeoutException("RPC timeout");
                                 return decode(std::move(*body));
                               });
}

// The connect hook's helpers for turning a failure into the right kind.
class CancellationHelper {
 public:
  // False when error already is a cancellation; otherwise whether the token was cancelled.
  static bool ShouldWrapInOperationCanceledException(const std::exception_ptr& exception,
                                                     const Platform::CancellationToken& cancellationToken);
  // A task-cancelled error with the platform's cancellation message and innerException.
  static std::exception_ptr CreateOperationCanceledException(std::exception_ptr innerException,
                                                             const Platform::CancellationToken& cancellationToken);
};

}  // namespace Korvane::RPC
