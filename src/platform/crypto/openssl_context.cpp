/*
 * Sets up one library context of its own on the first Get call and keeps the algorithms fetched
 * into it. Load notes a failure as text instead of throwing, so a missing algorithm surfaces only
 * when Require is handed its null pointer.
 */
#include "platform/crypto/openssl_context.h"

#include <openssl/err.h>
#include <openssl/provider.h>

#include "platform/base/errors.h"

namespace Platform::Crypto::detail {
namespace {

OpenSsl* Load() {
  auto* ssl = new OpenSsl;
  ssl->context = OSSL_LIB_CTX_new();
  if (!ssl->context || !OSSL_PROVIDER_load(ssl->context, "default")) {
    ssl->failure = OpenSslError("Cannot load the OpenSSL default provider");
    return ssl;
  }
  // Fetch results go unchecked here: a null pointer stays in its field until Require turns it into
  // an exception.
  ssl->md5 = EVP_MD_fetch(ssl->context, "MD5", nullptr);
  ssl->sha256 = EVP_MD_fetch(ssl->context, "SHA256", nullptr);
  ssl->aes_ecb[0] = EVP_CIPHER_fetch(ssl->context, "AES-128-ECB", nullptr);
  ssl->aes_ecb[1] = EVP_CIPHER_fetch(ssl->context, "AES-192-ECB", nullptr);
  ssl->aes_ecb[2] = EVP_CIPHER_fetch(ssl->context, "AES-256-ECB", nullptr);
  ssl->aes_256_gcm = EVP_CIPHER_fetch(ssl->context, "AES-256-GCM", nullptr);
  // Loaded after the digests and AES are fetched, so a failure here leaves those usable and only
  // des_cbc null.
  if (!OSSL_PROVIDER_load(ssl->context, "legacy")) {
    ssl->failure = OpenSslError("Cannot load the OpenSSL legacy provider (single DES)");
    return ssl;
  }
  ssl->des_cbc = EVP_CIPHER_fetch(ssl->context, "DES-CBC", nullptr);
  if (!ssl->des_cbc) ssl->failure = OpenSslError("Cannot fetch DES-CBC");
  return ssl;
}

template <typename T>
const T* RequireAny(const T* algorithm) {
  if (!algorithm) {
    const std::string& failure = Get().failure;
    throw CryptographicException(failure.empty() ? "The algorithm is not available." : failure);
  }
  return algorithm;
}

}  // namespace

const OpenSsl& Get() {
  // Never freed: digests may run while static objects are destroyed at exit.
  static const OpenSsl* ssl = Load();
  return *ssl;
}

// Reports the oldest queued error and drops the rest, so a later failure is not explained by a
// stale entry. With an empty queue the text is what alone.
std::string OpenSslError(const char* what) {
  unsigned long code = ERR_get_error();
  ERR_clear_error();
  std::string text = what;
  if (code != 0) {
    char buffer[256];
    ERR_error_string_n(code, buffer, sizeof buffer);
    text += ": ";
    text += buffer;
  }
  return text;
}

const EVP_CIPHER* Require(const EVP_CIPHER* cipher) { return RequireAny(cipher); }
const EVP_MD* Require(const EVP_MD* digest) { return RequireAny(digest); }

}  // namespace Platform::Crypto::detail
