/*
 * Replaces OpenSSL's certificate verification for an SSL_CTX with a check that gathers all faults
 * before deciding. InstallVerifier ties a copy of the config to the context; during the handshake
 * Verify builds the chain, turns the collected faults into chain statuses and policy errors, and
 * asks the hook if there is one. The verdict goes to the shared TlsOutcome for the request to
 * read, and back to OpenSSL as 1 or 0.
 */
#include "platform/http/tls_verifier.h"

#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <ctime>
#include <vector>

#include "platform/base/errors.h"
#include "platform/http/uri.h"

namespace Platform::Http::detail {
namespace {

// Depth counts from the leaf, which is 0, towards the root.
struct Fault {
  int depth;
  int error;
};

// Faults reported while X509_verify_cert runs on this thread.
thread_local std::vector<Fault>* t_faults = nullptr;

int CollectFault(int ok, X509_STORE_CTX* store) {
  // OpenSSL also calls this with ok set for certificates that pass; those are not faults.
  if (!ok && t_faults) {
    t_faults->push_back({X509_STORE_CTX_get_error_depth(store), X509_STORE_CTX_get_error(store)});
  }
  return 1;  // go on: every fault is collected and the decision is made afterwards
}

bool IsNameError(int error) {
  return error == X509_V_ERR_HOSTNAME_MISMATCH || error == X509_V_ERR_IP_ADDRESS_MISMATCH ||
         error == X509_V_ERR_EMAIL_MISMATCH;
}

// Several codes share one status, so two faults on one certificate can map to the same value;
// Verify drops such repeats.
ChainStatus StatusOf(int error) {
  switch (error) {
    case X509_V_ERR_CERT_NOT_YET_VALID:
    case X509_V_ERR_CERT_HAS_EXPIRED:
    case X509_V_ERR_ERROR_IN_CERT_NOT_BEFORE_FIELD:
    case X509_V_ERR_ERROR_IN_CERT_NOT_AFTER_FIELD:
      return ChainStatus::NotTimeValid;
    case X509_V_ERR_CERT_SIGNATURE_FAILURE:
    case X509_V_ERR_UNABLE_TO_DECRYPT_CERT_SIGNATURE:
    case X509_V_ERR_UNABLE_TO_DECODE_ISSUER_PUBLIC_KEY:
      return ChainStatus::NotSignatureValid;
    case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
    case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
    case X509_V_ERR_CERT_UNTRUSTED:
    case X509_V_ERR_CERT_REJECTED:
      return ChainStatus::UntrustedRoot;
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
    case X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE:
      return ChainStatus::PartialChain;
    case X509_V_ERR_INVALID_PURPOSE:
      return ChainStatus::NotValidForUsage;
    case X509_V_ERR_INVALID_CA:
    case X509_V_ERR_PATH_LENGTH_EXCEEDED:
      return ChainStatus::InvalidBasicConstraints;
    case X509_V_ERR_CERT_REVOKED:
      return ChainStatus::Revoked;
    // An unlisted code still yields a status, so the chain does not count as valid.
    default:
      return ChainStatus::OtherError;
  }
}

struct ConnectionCheck {
  TlsCheckConfig config;
};

// The index is allocated once per process. Its free callback deletes the ConnectionCheck when
// OpenSSL frees the SSL_CTX, which is what ends the copy's life.
int ExIndex() {
  static int index = SSL_CTX_get_ex_new_index(
      0, nullptr, nullptr, nullptr,
      [](void*, void* ptr, CRYPTO_EX_DATA*, int, long, void*) {
        delete static_cast<ConnectionCheck*>(ptr);
      });
  return index;
}

// All fields change under one lock, so a reader holding it never sees a verdict paired with
// another check's reason.
void Record(TlsOutcome& outcome, bool accepted, bool hook_refused, std::exception_ptr error,
            std::string reason) {
  std::lock_guard lock(outcome.mu);
  outcome.checked = true;
  outcome.accepted = accepted;
  outcome.hook_refused = hook_refused;
  outcome.hook_error = std::move(error);
  outcome.reason = std::move(reason);
}

int Verify(X509_STORE_CTX* store, void* arg) {
  auto* check = static_cast<ConnectionCheck*>(arg);
  const TlsCheckConfig& config = check->config;

  // With the name set on the parameters, X509_verify_cert matches the leaf itself and reports a
  // mismatch as one more fault. IP literals need their own setter because they are matched against
  // address entries, not DNS names.
  X509_VERIFY_PARAM* param = X509_STORE_CTX_get0_param(store);
  if (IsIpAddress(config.host))
    X509_VERIFY_PARAM_set1_ip_asc(param, config.host.c_str());
  else
    X509_VERIFY_PARAM_set1_host(param, config.host.c_str(), config.host.size());
  const int64_t now = static_cast<int64_t>(std::time(nullptr));

  std::vector<Fault> faults;
  t_faults = &faults;
  X509_STORE_CTX_set_verify_cb(store, CollectFault);
  int built = X509_verify_cert(store);
  t_faults = nullptr;
  // Verification can fail without calling the callback. Recording the store's error at depth 0
  // keeps such a failure from passing as a chain without faults.
  if (built <= 0 && faults.empty()) faults.push_back({0, X509_STORE_CTX_get_error(store)});

  CertificateChain chain;
  chain.verification_time = now;
  bool name_mismatch = false;
  int first_error = X509_V_OK;
  try {
    STACK_OF(X509)* built_chain = X509_STORE_CTX_get0_chain(store);
    int count = built_chain ? sk_X509_num(built_chain) : 0;
    if (count == 0) {
      // When no chain was built, the presented leaf alone is used, so a hook still has a
      // certificate to judge.
      if (X509* leaf = X509_STORE_CTX_get0_cert(store)) {
        chain.elements.push_back({CertificateFromX509(leaf), {}});
      }
    }
    for (int i = 0; i < count; ++i)
      chain.elements.push_back({CertificateFromX509(sk_X509_value(built_chain, i)), {}});
    for (const Fault& fault : faults) {
      // Name errors count here too, since this code is what OpenSSL is given on refusal.
      if (first_error == X509_V_OK) first_error = fault.error;
      if (IsNameError(fault.error)) {
        name_mismatch = true;
        continue;
      }
      ChainStatus status = StatusOf(fault.error);
      if (!chain.elements.empty()) {
        // Clamps the depth to the elements at hand: depth 3 in a chain of two goes to index 1, and
        // a negative depth to 0.
        size_t at = std::min<size_t>(static_cast<size_t>(std::max(fault.depth, 0)),
                                     chain.elements.size() - 1);
        auto& statuses = chain.elements[at].statuses;
        if (std::find(statuses.begin(), statuses.end(), status) == statuses.end())
          statuses.push_back(status);
      }
      if (std::find(chain.statuses.begin(), chain.statuses.end(), status) == chain.statuses.end())
        chain.statuses.push_back(status);
    }
  } catch (...) {
    // The exception is stored rather than rethrown, because it must not unwind through OpenSSL's C
    // frames.
    Record(*config.outcome, false, false, std::current_exception(),
           "the server's certificate could not be read");
    X509_STORE_CTX_set_error(store, X509_V_ERR_APPLICATION_VERIFICATION);
    return 0;
  }

  SslPolicyErrors errors = SslPolicyErrors::None;
  if (chain.elements.empty()) errors = errors | SslPolicyErrors::RemoteCertificateNotAvailable;
  if (name_mismatch) errors = errors | SslPolicyErrors::RemoteCertificateNameMismatch;
  if (!chain.statuses.empty()) errors = errors | SslPolicyErrors::RemoteCertificateChainErrors;

  // This local share keeps the callback alive while it runs, even if the process-wide one is
  // replaced meanwhile.
  std::shared_ptr<const CertificateValidationCallback> callback;
  if (config.source == HookSource::Fixed) callback = config.callback;
  if (config.source == HookSource::ProcessWide) callback = ServerCertificateValidation::GlobalCallback();

  bool accepted = errors == SslPolicyErrors::None;
  bool hook_refused = false;
  std::exception_ptr hook_error;
  // Without any certificate the hook is skipped, and the RemoteCertificateNotAvailable flag has
  // already made the verdict a refusal.
  if (callback && *callback && !chain.elements.empty()) {
    ValidationSender sender{config.source == HookSource::ProcessWide ? ValidationSender::Kind::WebRequest
                                                                    : ValidationSender::Kind::HostName,
                            config.source == HookSource::ProcessWide ? config.url : config.host};
    try {
      // The answer replaces the platform's verdict both ways: true admits an untrusted root, false
      // refuses a chain with no errors.
      accepted = (*callback)(sender, chain.elements.front().certificate, chain, errors);
    } catch (...) {
      accepted = false;
      hook_error = std::current_exception();
    }
    hook_refused = !accepted;
  }
  // The host name is checked whatever a hook decided.
  if (name_mismatch) accepted = false;

  // The mismatch comes first because it refuses even when the hook agreed; a hook that threw also
  // sets hook_refused, so hook_error is tested before it.
  std::string reason;
  if (!accepted) {
    if (name_mismatch)
      reason = "the certificate does not match the host name '" + config.host + "'";
    else if (hook_error)
      reason = "the certificate validation hook failed";
    else if (hook_refused)
      reason = "the certificate was rejected by the validation hook";
    else
      reason = std::string("the certificate chain is not valid: ") +
               X509_verify_cert_error_string(first_error);
  }
  Record(*config.outcome, accepted, hook_refused, hook_error, reason);
  if (accepted) {
    // A hook may accept a chain with faults, so the code left by verification is reset to agree
    // with the return value.
    X509_STORE_CTX_set_error(store, X509_V_OK);
    return 1;
  }
  // A hook can refuse a faultless chain, where first_error is still X509_V_OK; a refusal needs a
  // real error code.
  X509_STORE_CTX_set_error(store, first_error != X509_V_OK ? first_error
                                                           : X509_V_ERR_APPLICATION_VERIFICATION);
  return 0;
}

}  // namespace

void InstallVerifier(SSL_CTX* ctx, const TlsCheckConfig& config) {
  auto* check = new ConnectionCheck{config};
  // From success on, the context owns check; on failure it is deleted here. The callback is set
  // only afterwards, so Verify never receives a pointer the context does not own.
  if (SSL_CTX_set_ex_data(ctx, ExIndex(), check) != 1) {
    delete check;
    throw CryptographicException("The certificate check could not be attached to the connection.");
  }
  SSL_CTX_set_cert_verify_callback(ctx, Verify, check);
}

}  // namespace Platform::Http::detail
