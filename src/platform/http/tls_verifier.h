// Internal: the certificate check the HTTP layer installs on each TLS connection. It builds the
// chain with OpenSSL against the trust store and the request's host name, records every fault
// per element instead of stopping at the first, and then lets the connection's hook (when it
// has one) decide. A name mismatch is refused whatever the hook says.
#pragma once

#include <openssl/ssl.h>

#include <exception>
#include <memory>
#include <mutex>
#include <string>

#include "platform/http/certificate.h"

namespace Platform::Http::detail {

enum class HookSource { None, Fixed, ProcessWide };

// What the check found, shared between the connection (which may outlive the request that
// opened it) and that request.
struct TlsOutcome {
  std::mutex mu;
  bool checked = false;
  bool accepted = false;
  bool hook_refused = false;
  std::exception_ptr hook_error;
  std::string reason;
};

struct TlsCheckConfig {
  std::string host;
  std::string url;
  HookSource source = HookSource::None;
  std::shared_ptr<const CertificateValidationCallback> callback;  // for Fixed
  std::shared_ptr<TlsOutcome> outcome;
};

// Called from CURLOPT_SSL_CTX_FUNCTION: the SSL_CTX (one per connection) takes a copy of config.
void InstallVerifier(SSL_CTX* ctx, const TlsCheckConfig& config);

Certificate CertificateFromX509(X509* cert);

}  // namespace Platform::Http::detail
