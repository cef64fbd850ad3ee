/*
 * Turns OpenSSL certificates into self-contained values and holds the process-wide validation
 * hook. Both the PEM and the X509 route end in FromDer, which parses the bytes once and copies out
 * the fields, so a finished Certificate refers to no OpenSSL object. The hook lives in one
 * mutex-guarded slot that is replaced whole and handed out as a shared pointer.
 */
#include "platform/http/certificate.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <mutex>

#include "platform/base/errors.h"
#include "platform/base/process_state.h"
#include "platform/base/settings.h"
#include "platform/http/tls_verifier.h"

namespace Platform::Http {
namespace {

constexpr const char* kCaBundleSetting = "platform.http.ca_bundle";

std::string NameText(const X509_NAME* name) {
  BIO* bio = BIO_new(BIO_s_mem());
  if (!bio) return {};
  // Clearing ESC_MSB leaves bytes above 127 as UTF-8, where plain RFC 2253 output would escape
  // each one as a backslash and two hex digits.
  X509_NAME_print_ex(bio, name, 0, XN_FLAG_RFC2253 & ~ASN1_STRFLGS_ESC_MSB);
  char* data = nullptr;
  long size = BIO_get_mem_data(bio, &data);
  std::string text(data, size > 0 ? static_cast<size_t>(size) : 0);
  BIO_free(bio);
  return text;
}

// A missing or unparsable time gives 0, the same value as the epoch itself. timegm reads the
// fields as UTC, so the local time zone does not shift the result.
int64_t TimeOf(const ASN1_TIME* time) {
  struct tm tm {};
  if (!time || ASN1_TIME_to_tm(time, &tm) != 1) return 0;
  return static_cast<int64_t>(timegm(&tm));
}

// The mutex and the slot are never deleted, so threads still running at process exit can use them
// after static destruction has begun.
std::mutex& GlobalMutex() {
  static auto* mu = new std::mutex;
  return *mu;
}
std::shared_ptr<const CertificateValidationCallback>& GlobalSlot() {
  static auto* slot = new std::shared_ptr<const CertificateValidationCallback>;
  return *slot;
}

const bool registered = ProcessState::Register(
    "platform.http_certificate_callback",
    [] { ServerCertificateValidation::SetGlobalCallback(nullptr); }, ProcessState::kPlatform);

}  // namespace

namespace detail {

Certificate CertificateFromX509(X509* cert) {
  unsigned char* der = nullptr;
  // Given a null pointer, i2d_X509 allocates the buffer itself, so it has to go back through
  // OPENSSL_free.
  int length = i2d_X509(cert, &der);
  if (length <= 0) throw CryptographicException("The certificate could not be encoded.");
  std::string bytes(reinterpret_cast<char*>(der), static_cast<size_t>(length));
  OPENSSL_free(der);
  return Certificate::FromDer(std::move(bytes));
}

}  // namespace detail

Certificate Certificate::FromDer(std::string der) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(der.data());
  // d2i_X509 advances the pointer it is given, hence the separate p.
  X509* cert = d2i_X509(nullptr, &p, static_cast<long>(der.size()));
  if (!cert) throw CryptographicException("The certificate data could not be read.");
  Certificate result;
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int digest_length = 0;
  X509_digest(cert, EVP_sha1(), digest, &digest_length);
  static const char* hex = "0123456789ABCDEF";
  for (unsigned int i = 0; i < digest_length; ++i) {
    // High half first: byte 0xA7 appends "A", then "7".
    result.thumbprint_ += hex[digest[i] >> 4];
    result.thumbprint_ += hex[digest[i] & 15];
  }
  result.subject_ = NameText(X509_get_subject_name(cert));
  result.issuer_ = NameText(X509_get_issuer_name(cert));
  result.not_before_ = TimeOf(X509_get0_notBefore(cert));
  result.not_after_ = TimeOf(X509_get0_notAfter(cert));
  X509_free(cert);
  result.der_ = std::move(der);
  return result;
}

Certificate Certificate::FromPem(std::string_view pem) {
  BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
  if (!bio) throw CryptographicException("Out of memory reading a certificate.");
  X509* cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
  BIO_free(bio);
  if (!cert) throw CryptographicException("No certificate could be read from the PEM text.");
  // The X509 is owned here, and the conversion can throw, so both paths free it.
  try {
    Certificate result = detail::CertificateFromX509(cert);
    X509_free(cert);
    return result;
  } catch (...) {
    X509_free(cert);
    throw;
  }
}

const char* ToString(ChainStatus status) noexcept {
  switch (status) {
    case ChainStatus::NoError: return "NoError";
    case ChainStatus::NotTimeValid: return "NotTimeValid";
    case ChainStatus::Revoked: return "Revoked";
    case ChainStatus::NotSignatureValid: return "NotSignatureValid";
    case ChainStatus::NotValidForUsage: return "NotValidForUsage";
    case ChainStatus::UntrustedRoot: return "UntrustedRoot";
    case ChainStatus::InvalidBasicConstraints: return "InvalidBasicConstraints";
    case ChainStatus::PartialChain: return "PartialChain";
    case ChainStatus::OtherError: return "OtherError";
  }
  return "OtherError";
}

void ServerCertificateValidation::SetGlobalCallback(CertificateValidationCallback callback) {
  std::shared_ptr<const CertificateValidationCallback> next;
  // An empty function is stored as a null pointer, so readers need to test only the pointer.
  if (callback) next = std::make_shared<const CertificateValidationCallback>(std::move(callback));
  std::lock_guard lock(GlobalMutex());
  GlobalSlot() = std::move(next);
}

std::shared_ptr<const CertificateValidationCallback> ServerCertificateValidation::GlobalCallback() {
  std::lock_guard lock(GlobalMutex());
  // The returned copy keeps the hook alive while a caller runs it outside the lock, even if
  // another thread replaces it meanwhile.
  return GlobalSlot();
}

std::string TrustedRootsFile() {
  static std::once_flag defined;
  // The setting is defined before its first read, and once only, however many threads arrive
  // together.
  std::call_once(defined, [] { Settings::Define(kCaBundleSetting, ""); });
  return Settings::Get(kCaBundleSetting);
}

}  // namespace Platform::Http
