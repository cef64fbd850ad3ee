// What a server-certificate validation hook is shown during a TLS handshake: the server's
// certificate, the chain the platform built from it to a trusted root (leaf first), the
// statuses that chain building reported, and a summary of the policy errors.
//
// The platform checks every chain against its trust store and the request's host name whether
// or not a hook is installed; a hook decides on top of that (it can accept a chain whose only
// fault it knows to be harmless, or refuse one the platform would accept), and libcurl's own
// host-name check still runs after it. No hook can switch peer or host verification off.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Platform::Http {

// One certificate, copied out of the handshake so a hook may keep it.
class Certificate {
 public:
  Certificate() = default;
  // From DER bytes; CryptographicException when they do not parse.
  static Certificate FromDer(std::string der);
  // From PEM text (the first certificate in it); CryptographicException when none parses.
  static Certificate FromPem(std::string_view pem);

  bool Empty() const { return der_.empty(); }
  // SHA-1 over the DER certificate, 40 upper-case hexadecimal digits.
  const std::string& Thumbprint() const { return thumbprint_; }
  // RFC 2253 distinguished names ("CN=leaf,O=Example").
  const std::string& Subject() const { return subject_; }
  const std::string& Issuer() const { return issuer_; }
  // Validity period in seconds since the Unix epoch.
  int64_t NotBefore() const { return not_before_; }
  int64_t NotAfter() const { return not_after_; }
  const std::string& Der() const { return der_; }

 private:
  std::string der_;
  std::string thumbprint_;
  std::string subject_;
  std::string issuer_;
  int64_t not_before_ = 0;
  int64_t not_after_ = 0;
};

// Chain statuses, as flags; one element can carry several.
enum class ChainStatus : uint32_t {
  NoError = 0,
  NotTimeValid = 1,
  Revoked = 4,
  NotSignatureValid = 8,
  NotValidForUsage = 0x10,
  UntrustedRoot = 0x20,
  InvalidBasicConstraints = 0x400,
  PartialChain = 0x10000,
  OtherError = 0x40000000,
};
const char* ToString(ChainStatus status) noexcept;

struct ChainElement {
  Certificate certificate;
  // Statuses reported for this element, each at most once.
  std::vector<ChainStatus> statuses;
};

struct CertificateChain {
  // Leaf first, root (or the last certificate that could be found) last.
  std::vector<ChainElement> elements;
  // Distinct statuses over all elements, in the order first reported.
  std::vector<ChainStatus> statuses;
  // The time the chain was checked against, seconds since the Unix epoch.
  int64_t verification_time = 0;
};

// Summary of what is wrong with the server's certificate, as flags.
enum class SslPolicyErrors : uint32_t {
  None = 0,
  RemoteCertificateNotAvailable = 1,
  RemoteCertificateNameMismatch = 2,
  RemoteCertificateChainErrors = 4,
};
inline SslPolicyErrors operator|(SslPolicyErrors a, SslPolicyErrors b) {
  return static_cast<SslPolicyErrors>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
inline bool HasFlag(SslPolicyErrors value, SslPolicyErrors flag) {
  return (static_cast<uint32_t>(value) & static_cast<uint32_t>(flag)) != 0;
}

// Who asks for the validation: a web request (the hook is given its URL), a connection that
// knows only the host name, or nobody in particular.
struct ValidationSender {
  enum class Kind { None, HostName, WebRequest };
  Kind kind = Kind::None;
  // The host name (HostName) or the request's absolute URL (WebRequest).
  std::string value;
};

// Accept (true) or refuse (false) the server's certificate. Runs during the handshake on the
// thread that carries the transfer (a transfer thread, or the caller waiting for it): it must be
// quick and must not wait for other requests. An exception refuses.
using CertificateValidationCallback =
    std::function<bool(const ValidationSender& sender, const Certificate& certificate,
                       const CertificateChain& chain, SslPolicyErrors errors)>;

// The process-wide hook of the platform's web-request stack: used by clients that were made
// with TlsValidation::ProcessWide (the platform handler, the plain one-off client). Read at
// each handshake, so setting it affects the connections made after.
class ServerCertificateValidation {
 public:
  static void SetGlobalCallback(CertificateValidationCallback callback);
  // The installed hook, or null.
  static std::shared_ptr<const CertificateValidationCallback> GlobalCallback();
};

// Where a client takes trusted roots from: the platform.http.ca_bundle setting when it names a
// PEM file (tests point it at their own CA), else the system store.
std::string TrustedRootsFile();

}  // namespace Platform::Http
