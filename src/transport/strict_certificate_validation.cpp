// The strict certificate hook of the RPC client: the platform's chain check with one
// allowance (an expired root from the expired-root pins), then, for the maker's hosts only, a
// pinned root or intermediate somewhere in the chain.
#include <algorithm>

#include "platform/base/log.h"
#include "platform/base/text.h"
#include "platform/http/uri.h"
#include "transport/rpc_client.h"
#include "transport/transport_settings.h"

namespace Korvane::RPC {
namespace {

using Platform::Http::CertificateChain;
using Platform::Http::ChainStatus;
using Platform::Http::SslPolicyErrors;
using Platform::Http::ValidationSender;

bool Contains(const std::vector<std::string>& set, const std::string& thumbprint) {
  return std::find(set.begin(), set.end(), thumbprint) != set.end();
}

// Only a web request carries a full URI that needs parsing; a host-name sender is used as it
// stands. An unparsable URI or a sender of kind None gives an empty host.
std::string HostOf(const ValidationSender& sender) {
  switch (sender.kind) {
    case ValidationSender::Kind::WebRequest: {
      auto uri = Platform::Http::ParseAbsoluteUri(sender.value);
      return uri ? uri->host : std::string();
    }
    case ValidationSender::Kind::HostName:
      return sender.value;
    case ValidationSender::Kind::None:
      break;
  }
  return {};
}

// True for the domain itself and for names below it. The added dot keeps label boundaries: for
// korvane.com, api.korvane.com matches and notkorvane.com doesn't.
bool IsUnder(const std::string& host, const std::string& domain) {
  if (domain.empty()) return false;
  return host == domain || (host.size() > domain.size() && host.ends_with("." + domain));
}

void LogNoRoot(size_t count, const std::string& host) {
  Platform::Log::Info(Platform::Text::FormatIndexed("Root Cert:false, ChainElements.Count:{0} host: {1}",
                                                    {std::to_string(count), host}));
}

bool ValidateStrict(const ValidationSender& sender, const Platform::Http::Certificate&,
                    const CertificateChain& chain, SslPolicyErrors errors) {
  const std::string host = HostOf(sender);
  const auto expired = RPCClient::ExpiredTrustedRootCertX3Hashes();

  if (errors != SslPolicyErrors::None) {
    // The comparison is for equality, so a name mismatch, alone or combined with chain errors, is
    // refused before any dates are looked at.
    if (errors != SslPolicyErrors::RemoteCertificateChainErrors) return false;
    if (chain.statuses.size() != 1 || chain.statuses[0] != ChainStatus::NotTimeValid || chain.elements.empty())
      return false;
    const int64_t now = chain.verification_time;
    for (const auto& element : chain.elements) {
      const auto& cert = element.certificate;
      // Both bounds are exclusive and measured against the chain's own verification time. An
      // element outside its dates passes only if its thumbprint is an expired-root pin, so one
      // expired leaf that isn't pinned fails the whole chain.
      bool current = cert.NotBefore() < now && now < cert.NotAfter();
      if (!current && !Contains(expired, cert.Thumbprint())) return false;
    }
  }

  const std::string production = TransportSettings::Get(TransportSettings::kProductionDomain);
  const std::string test_host = TransportSettings::Get(TransportSettings::kPinnedTestHost);
  if (!IsUnder(host, production) && !IsUnder(host, test_host)) return true;

  const size_t count = chain.elements.size();
  // With fewer than two elements nothing lies below the last one, and the unsigned count - 2
  // further down would wrap around.
  if (count < 2) {
    LogNoRoot(count, host);
    return false;
  }
  const auto roots = RPCClient::TrustedRootCertHashes();
  const std::string& below_last = chain.elements[count - 2].certificate.Thumbprint();
  for (size_t i = count; i-- > 0;) {
    const std::string& thumbprint = chain.elements[i].certificate.Thumbprint();
    if (Contains(roots, thumbprint)) return true;
    if (Contains(expired, thumbprint) && Contains(roots, below_last)) return true;
  }
  // In a chain of leaf, intermediate and root, count is 3 and below_last is element 1, the
  // intermediate. With two elements below_last is the leaf, so the intermediate pins aren't
  // consulted and the chain is refused.
  if (count >= 3) return Contains(RPCClient::TrustedIntermediateCertCertHashes(), below_last);
  const auto& last = chain.elements[count - 1].certificate;
  Platform::Log::Info("Root Cert(" + last.Subject() + "): " + last.Thumbprint() + ", host: " + host);
  LogNoRoot(count, host);
  return false;
}

}  // namespace

const Platform::Http::CertificateValidationCallback& RPCClient::GetStrictKorvaneCertificateValidationCallback() {
  // Allocated once and never deleted, so the returned reference stays valid even while other
  // statics are destroyed at exit.
  static const auto* hook = new Platform::Http::CertificateValidationCallback(ValidateStrict);
  return *hook;
}

}  // namespace Korvane::RPC
