// The OpenSSL library context of this module and the algorithms fetched from it once. Single
// DES lives in OpenSSL's legacy provider, which is loaded explicitly next to the default one,
// so nothing here depends on the process's OpenSSL configuration. Used only inside
// platform/crypto.
#pragma once

#include <openssl/evp.h>

#include <string>

namespace Platform::Crypto::detail {

struct OpenSsl {
  OSSL_LIB_CTX* context = nullptr;
  EVP_CIPHER* des_cbc = nullptr;
  EVP_CIPHER* aes_ecb[3] = {};  // 128, 192, 256-bit keys
  EVP_CIPHER* aes_256_gcm = nullptr;
  EVP_MD* md5 = nullptr;
  EVP_MD* sha256 = nullptr;
  // Why an algorithm is missing; empty when everything loaded.
  std::string failure;
};

// Made on first use and kept for the life of the process.
const OpenSsl& Get();

// what, followed by OpenSSL's first queued error (the queue is cleared).
std::string OpenSslError(const char* what);

// The algorithm, or CryptographicException with why it is missing.
const EVP_CIPHER* Require(const EVP_CIPHER* cipher);
const EVP_MD* Require(const EVP_MD* digest);

}  // namespace Platform::Crypto::detail
