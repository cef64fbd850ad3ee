/*
 * Builds HTTP or HTTPS transports for RPC calls and sends the calls through them. The builder's
 * settings are copied into a task that takes the server address from the override, or else asks
 * the resolver, and then makes the transport. The client holds that task and each call awaits it,
 * so an address that cannot be resolved shows up as an exception at the call and not at Build. The
 * global proxy is process-wide state behind a mutex.
 */
#include "transport/rpc_client.h"

#include <mutex>

#include "platform/base/process_state.h"
#include "platform/http/plain_http_client.h"
#include "platform/http/uri.h"
#include "transport/http_rpc_transport.h"
#include "transport/transport_settings.h"

namespace Korvane::RPC {
namespace {

// Created on first use and never deleted, so it can be used during static initialization and at
// process exit. The same holds for the proxy slot below.
std::mutex& ProxyMutex() {
  static auto* mu = new std::mutex;
  return *mu;
}
// Hands out a bare reference, so callers hold ProxyMutex for as long as they use it.
Proxy& GlobalProxySlot() {
  static auto* proxy = new Proxy;
  return *proxy;
}

// A namespace-scope constant, so the reset is registered during static initialization without a
// call from elsewhere. The reset goes through SetGlobalProxy and so takes the lock.
const bool registered = Platform::ProcessState::Register(
    "transport.global_proxy", [] { RPCClient::SetGlobalProxy(std::nullopt); },
    Platform::ProcessState::kServices);

// Host part of an absolute URL; empty when it is not one.
std::string HostOf(const std::string& url) {
  auto uri = Platform::Http::ParseAbsoluteUri(url);
  return uri ? uri->host : std::string();
}

// Takes the builder by value: the coroutine's frame owns the copy, so the builder may be a
// temporary that is gone before the address arrives.
Platform::Task<std::shared_ptr<RPCTransport>> MakeTransportFrom(RPCClient::Builder b) {
  std::optional<std::string> server = b.serverOverride;
  if (!server) server = co_await b.ResolveServerAddress();
  // No address or a blank one gives a null transport, not an exception; CallTransport and
  // AsHttpClient turn the null into one.
  if (!server || Platform::Text::Trim(*server).empty()) co_return nullptr;
  // Worked out even with a server override, since the HTTPS branch may need its host name.
  std::string resolver = b.resolveURL.value_or(RPCClient::Builder::DefaultResolveURL());
  switch (b.transportType) {
    case TransportType::Http: {
      auto t = std::make_shared<HttpRPCTransport>("http://" + *server + "/", b.proxy, b.useSafeDNS,
                                                  b.certificateValidationPolicy);
      t->SetCustomHeaders(b.customHeaders);
      co_return t;
    }
    case TransportType::Https: {
      auto t = std::make_shared<HttpRPCTransport>("https://" + *server + "/", b.proxy, b.useSafeDNS,
                                                  b.certificateValidationPolicy);
      t->SetCustomHeaders(b.customHeaders);
      if (b.clientCertificates) t->SetClientCertificates(*b.clientCertificates);
      // A bare IPv4 server carries the resolver's host name in its Host header.
      if (RPCClient::Builder::IsValidIPv4Endpoint(*server)) t->SetOverrideHost(HostOf(resolver));
      co_return t;
    }
  }
  co_return nullptr;
}

}  // namespace

const char* ToString(CertificateValidationPolicy policy) noexcept {
  switch (policy) {
    case CertificateValidationPolicy::TrustAll: return "TrustAll";
    case CertificateValidationPolicy::Loose: return "Loose";
    case CertificateValidationPolicy::ValidateKorvaneHosts: return "ValidateKorvaneHosts";
  }
  return "";
}

// ---- Builder ----

RPCClient::Builder::Builder() { TransportSettings::Define(); }

std::string RPCClient::Builder::DefaultResolveURL() {
  return TransportSettings::Get(TransportSettings::kDefaultResolveUrl);
}

RPCClient::Builder& RPCClient::Builder::WithServerOverride(std::string url) {
  serverOverride = std::move(url);
  return *this;
}

RPCClient::Builder& RPCClient::Builder::WithHttpsTransport() {
  transportType = TransportType::Https;
  return *this;
}

RPCClient::Builder& RPCClient::Builder::WithCertificateValidationPolicy(CertificateValidationPolicy policy) {
  certificateValidationPolicy = policy;
  return *this;
}

RPCClient::Builder& RPCClient::Builder::WithSafeDNSResolver(bool safeDns) {
  useSafeDNS = safeDns;
  return *this;
}

RPCClient RPCClient::Builder::Build() const { return RPCClient(MakeTransport()); }

Platform::Task<std::shared_ptr<RPCTransport>> RPCClient::Builder::MakeTransport() const {
  return MakeTransportFrom(*this);
}

// Every failure, be it a refused request, an error status or an unusable body, comes back as an
// empty optional.
Platform::Task<std::optional<std::string>> RPCClient::Builder::ResolveServerAddress() const {
  std::string url = resolveURL.value_or(DefaultResolveURL()) + "/addr?game=" + game;
  // Read before the first suspension, like the URL; after it the coroutine uses only its locals
  // and no builder member.
  const bool https = transportType == TransportType::Https;
  if (Platform::MainThread::IsCurrent()) co_await Platform::SwitchToThreadPool{};
  std::optional<std::string> result;
  try {
    auto reply = co_await Platform::Http::PlainHttpClient::Get(url);
    if (reply.IsSuccessStatusCode()) {
      const std::string& text = reply.body;
      if (!https) {
        // Plain HTTP takes the body as it stands; a blank one is caught later, in
        // MakeTransportFrom.
        result = text;
      } else if (!Platform::Text::Trim(text).empty() && text.find(':') != std::string::npos) {
        auto parts = Platform::Text::Split(text, ":");
        auto port = Platform::Text::ParseInteger<uint16_t>(Platform::Text::Trim(parts.at(1)), Platform::Text::Sign::None);
        if (port) result = parts[0] + ":" + std::to_string((*port + 10000) % 65536);
      }
    }
  } catch (...) {
    result.reset();
  }
  co_return result;
}

bool RPCClient::Builder::IsValidIPv4Endpoint(std::string_view ipString) {
  if (Platform::Text::Trim(ipString).empty()) return false;
  auto parts = Platform::Text::Split(ipString, ":");
  if (parts.size() > 2) return false;
  if (parts.size() == 2 && !Platform::Text::ParseInteger<uint16_t>(parts[1], Platform::Text::Sign::None))
    return false;
  return Platform::Http::IsIpv4Address(parts[0]);
}

// ---- RPCClient ----

RPCClient::RPCClient(Platform::Task<std::shared_ptr<RPCTransport>> transport) : transport_(std::move(transport)) {}

std::shared_ptr<Platform::Http::HttpClient> RPCClient::AsHttpClient() const {
  // Blocks the calling thread until the transport is made or has failed, which can take as long as
  // the address lookup.
  transport_.Wait();
  if (!transport_.IsCompletedSuccessfully())
    throw Platform::InvalidOperationException("The RPC transport could not be made.", transport_.Exception());
  // The cast also gives null for a null transport, so the one check below covers an unresolved
  // address.
  auto http = std::dynamic_pointer_cast<HttpRPCTransport>(transport_.Result());
  if (!http)
    throw Platform::InvalidOperationException(
        "The RPC client has no transport: the server address could not be resolved.");
  return http->InternalClient();
}

// The counterpart that does not wait: null while the transport is still being made, when making it
// failed, and when no address was found.
std::shared_ptr<HttpRPCTransport> RPCClient::ReadyHttpTransport() const {
  if (!transport_.Valid() || !transport_.IsCompletedSuccessfully()) return nullptr;
  return std::dynamic_pointer_cast<HttpRPCTransport>(transport_.Result());
}

// Cuts to whole milliseconds, takes one off and clamps to 32 bits: 5 s gives 4999, 1 ms gives 0,
// and anything shorter, such as 999 microseconds, gives -1.
int32_t RPCClient::LimitOf(std::chrono::nanoseconds timeout) {
  int64_t whole = std::chrono::duration_cast<std::chrono::milliseconds>(timeout).count();
  return static_cast<int32_t>(std::clamp<int64_t>(whole - 1, INT32_MIN, INT32_MAX));
}

// Everything the call needs comes by value, so no client member is read once it is suspended. If
// making the transport failed, the await rethrows that exception to the caller.
Platform::Task<std::string> RPCClient::CallTransport(Platform::Task<std::shared_ptr<RPCTransport>> transport,
                                                     std::string api, std::string payload, int32_t limit) {
  std::shared_ptr<RPCTransport> t = co_await transport;
  if (!t)
    throw Platform::InvalidOperationException(
        "The RPC client has no transport: the server address could not be resolved.");
  co_return co_await t->Call(std::move(api), std::move(payload), limit);
}

// Returns a copy made under the lock, so the caller can use it without locking while another
// thread sets a new proxy.
Proxy RPCClient::GlobalProxy() {
  std::lock_guard lock(ProxyMutex());
  return GlobalProxySlot();
}

void RPCClient::SetGlobalProxy(Proxy proxy) {
  std::lock_guard lock(ProxyMutex());
  GlobalProxySlot() = std::move(proxy);
}

// Nothing is kept here: this list and the two below are asked of the settings anew on each call.
std::vector<std::string> RPCClient::TrustedRootCertHashes() {
  return TransportSettings::GetList(TransportSettings::kTrustedRoots);
}
std::vector<std::string> RPCClient::TrustedIntermediateCertCertHashes() {
  return TransportSettings::GetList(TransportSettings::kTrustedIntermediates);
}
std::vector<std::string> RPCClient::ExpiredTrustedRootCertX3Hashes() {
  return TransportSettings::GetList(TransportSettings::kExpiredTrustedRoots);
}

void RPCClient::InstallGlobalStrictKorvaneCertificateValidation() {
  Platform::Http::ServerCertificateValidation::SetGlobalCallback(GetStrictKorvaneCertificateValidationCallback());
}

}  // namespace Korvane::RPC
