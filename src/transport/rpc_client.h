// The RPC client: made by its builder from an endpoint description, it owns the transport and
// with it the one shared HTTP client of the system.
//
//   auto client = RPCClient::Builder()
//                     .WithServerOverride("api.korvane.com")
//                     .WithHttpsTransport()
//                     .WithCertificateValidationPolicy(CertificateValidationPolicy::ValidateKorvaneHosts)
//                     .Build();
//   auto http = client.AsHttpClient();                        // the shared client
//   auto reply = co_await client.CallRpc<Args, Reply>("functions/echo", args, 15s);
//
// Without a server override the builder asks the address resolver
// (DefaultResolveURL + "/addr?game=" + game); a resolver that answers nothing leaves the client
// without a transport, and AsHttpClient and CallRpc then fail with InvalidOperationException.
#pragma once

#include <chrono>
#include <climits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/async/main_thread.h"
#include "platform/async/task.h"
#include "platform/async/thread_pool.h"
#include "platform/base/errors.h"
#include "platform/base/text.h"
#include "platform/http/certificate.h"
#include "platform/http/http_client.h"
#include "platform/json/json.h"
#include "transport/http_rpc_transport.h"
#include "transport/rpc_transport.h"
#include "transport/rpc_types.h"

namespace Korvane::RPC {

class RPCClient {
 public:
  using CertificateValidationPolicy = ::Korvane::RPC::CertificateValidationPolicy;
  using TransportType = ::Korvane::RPC::TransportType;

  class Builder {
   public:
    Builder();

    // The default address resolver (a setting): an HTTPS URL of the maker's game host.
    static std::string DefaultResolveURL();

    // A host name, optionally ":port", without scheme or path.
    Builder& WithServerOverride(std::string url);
    Builder& WithHttpsTransport();
    Builder& WithCertificateValidationPolicy(CertificateValidationPolicy policy);
    Builder& WithSafeDNSResolver(bool safeDns);

    // Starts making the transport and returns the client at once.
    RPCClient Build() const;

    Platform::Task<std::shared_ptr<RPCTransport>> MakeTransport() const;
    // GET resolver + "/addr?game=" + game; for Https "host:port" becomes host:(port + 10000)
    // mod 65536. Null for any failure.
    Platform::Task<std::optional<std::string>> ResolveServerAddress() const;
    // An IPv4 address, optionally followed by ":" and a 16-bit port.
    static bool IsValidIPv4Endpoint(std::string_view ipString);

    // The builder's state. Nothing in the system sets these beyond the With... calls; the
    // resolver fields are here for an embedding app (and tests) that needs another resolver.
    std::optional<std::string> resolveURL;
    std::string game;
    std::optional<std::string> serverOverride;
    TransportType transportType = TransportType::Http;
    HeaderPairs customHeaders;
    std::optional<std::vector<Platform::Http::Certificate>> clientCertificates;
    Proxy proxy;
    CertificateValidationPolicy certificateValidationPolicy = CertificateValidationPolicy::Loose;
    bool useSafeDNS = false;
  };

  explicit RPCClient(Platform::Task<std::shared_ptr<RPCTransport>> transport);

  const Platform::Task<std::shared_ptr<RPCTransport>>& transport() const { return transport_; }

  // Blocks until the transport is made and gives its HTTP client. InvalidOperationException
  // when there is no transport (inner: the error that stopped it, if any); on the main thread
  // while the transport is still being made, the refusal of Task::Wait.
  std::shared_ptr<Platform::Http::HttpClient> AsHttpClient() const;

  // POST of requestObject as compact JSON to api (relative to the server); the reply body
  // decoded as TReply, an empty body giving TReply's default. The call is limited to the whole
  // milliseconds of timeout minus one (14 999 ms for 15 s; none for 1 ms or less). The reply is
  // decoded on the thread that finishes the request: a caller that waits for the task gets it
  // on its own thread; an awaiter on the main thread resumes there with one hop.
  template <typename TRequest, typename TReply>
  Platform::Task<TReply> CallRpc(std::string api, TRequest requestObject, std::chrono::nanoseconds timeout) const;

  // The proxy every transport uses when its builder gives none.
  static Proxy GlobalProxy();
  static void SetGlobalProxy(Proxy proxy);

  // The pin sets, as the settings hold them now.
  static std::vector<std::string> TrustedRootCertHashes();
  static std::vector<std::string> TrustedIntermediateCertCertHashes();
  static std::vector<std::string> ExpiredTrustedRootCertX3Hashes();

  // Makes the strict hook the process-wide hook of the platform's web-request stack.
  static void InstallGlobalStrictKorvaneCertificateValidation();
  // The strict hook: the platform chain check (with the expired-root allowance), then, for the
  // maker's hosts, the pins. Made on first use; the same instance afterwards.
  static const Platform::Http::CertificateValidationCallback& GetStrictKorvaneCertificateValidationCallback();

 private:
  // The transport when it is made already and is the HTTP one; null otherwise.
  std::shared_ptr<HttpRPCTransport> ReadyHttpTransport() const;
  static int32_t LimitOf(std::chrono::nanoseconds timeout);
  template <typename TReply>
  static TReply DecodeReply(const std::string& body);
  template <typename TRequest, typename TReply>
  static Platform::Task<TReply> CallRpcOn(Platform::Task<std::shared_ptr<RPCTransport>> transport,
                                          std::string api, TRequest requestObject,
                                          std::chrono::nanoseconds timeout);
  static Platform::Task<std::string> CallTransport(Platform::Task<std::shared_ptr<RPCTransport>> transport,
                                                   std::string api, std::string payload, int32_t limit);
  Platform::Task<std::shared_ptr<RPCTransport>> transport_;
};

template <typename TReply>
TReply RPCClient::DecodeReply(const std::string& body) {
  if (Platform::Text::Trim(body).empty()) return TReply{};
  return Platform::Json::Parse<TReply>(body);
}

template <typename TRequest, typename TReply>
Platform::Task<TReply> RPCClient::CallRpc(std::string api, TRequest requestObject,
                                          std::chrono::nanoseconds timeout) const {
  // The usual case (the server was given, so the transport is made at once): the request goes
  // straight to the HTTP client, with the reply decoded where the request finishes.
  if (auto http = ReadyHttpTransport()) {
    std::string payload;
    try {
      payload = Platform::Json::Write(requestObject);
    } catch (...) {
      return Platform::Task<TReply>::FromException(std::current_exception());
    }
    return http->CallAndDecode<TReply>(std::move(api), "application/json", std::move(payload), LimitOf(timeout),
                                       [](std::string body) { return DecodeReply<TReply>(body); });
  }
  return CallRpcOn<TRequest, TReply>(transport_, std::move(api), std::move(requestObject), timeout);
}

template <typename TRequest, typename TReply>
Platform::Task<TReply> RPCClient::CallRpcOn(Platform::Task<std::shared_ptr<RPCTransport>> transport,
                                            std::string api, TRequest requestObject,
                                            std::chrono::nanoseconds timeout) {
  // Continuations are not bound to the caller's context.
  if (Platform::MainThread::IsCurrent()) co_await Platform::SwitchToThreadPool{};
  std::string payload = Platform::Json::Write(requestObject);
  std::string body = co_await CallTransport(transport, std::move(api), std::move(payload), LimitOf(timeout));
  co_return DecodeReply<TReply>(body);
}

}  // namespace Korvane::RPC
