/*
 * Makes Ed25519 keys, signs and verifies with them, and converts them between raw bytes and PEM
 * text. Raw strings become OpenSSL key handles for the length of one call and RawOf turns handles
 * back into strings, so callers hold no OpenSSL objects. Failures throw, except in Ed25519Verify,
 * where they count as a signature that does not match.
 */
#include "platform/crypto/signature.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

#include "platform/base/errors.h"
#include "platform/crypto/openssl_context.h"

namespace Platform::Crypto {
namespace {

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using MdContext = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;
using Bio = std::unique_ptr<BIO, decltype(&BIO_free)>;

const unsigned char* Bytes(std::string_view text) { return reinterpret_cast<const unsigned char*>(text.data()); }

Key PrivateKey(std::string_view raw) {
  // Checked before OpenSSL is called, so a wrong length gets a message of its own.
  if (raw.size() != kEd25519KeySize) throw CryptographicException("An Ed25519 private key is 32 bytes.");
  Key key(EVP_PKEY_new_raw_private_key_ex(detail::Get().context, "ED25519", nullptr, Bytes(raw), raw.size()),
          &EVP_PKEY_free);
  if (!key) throw CryptographicException(detail::OpenSslError("The Ed25519 private key is not usable"));
  return key;
}

std::string RawOf(EVP_PKEY* key, bool private_part) {
  std::string raw(kEd25519KeySize, '\0');
  // Goes in as the room in the buffer and comes back as the bytes written; anything but 32 is
  // refused.
  size_t size = raw.size();
  auto* out = reinterpret_cast<unsigned char*>(raw.data());
  int ok = private_part ? EVP_PKEY_get_raw_private_key(key, out, &size) : EVP_PKEY_get_raw_public_key(key, out, &size);
  if (ok != 1 || size != kEd25519KeySize) throw CryptographicException(detail::OpenSslError("No raw Ed25519 key"));
  return raw;
}

Key ReadPem(std::string_view pem, bool private_part) {
  // The BIO reads the caller's memory in place, so pem must stay alive while bio does. The
  // explicit length means the text needs no terminating null.
  Bio bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), &BIO_free);
  if (!bio) throw CryptographicException(detail::OpenSslError("No memory for the PEM text"));
  EVP_PKEY* key = private_part
                      ? PEM_read_bio_PrivateKey_ex(bio.get(), nullptr, nullptr, nullptr, detail::Get().context, nullptr)
                      : PEM_read_bio_PUBKEY_ex(bio.get(), nullptr, nullptr, nullptr, detail::Get().context, nullptr);
  // Takes ownership before the type test, so a key of another algorithm, such as RSA, is freed
  // when the test throws.
  Key held(key, &EVP_PKEY_free);
  if (!held || !EVP_PKEY_is_a(held.get(), "ED25519"))
    throw CryptographicException(detail::OpenSslError("The PEM text holds no Ed25519 key"));
  return held;
}

}  // namespace

Ed25519KeyPair Ed25519Generate() {
  EVP_PKEY* raw = EVP_PKEY_Q_keygen(detail::Get().context, nullptr, "ED25519");
  if (!raw) throw CryptographicException(detail::OpenSslError("No Ed25519 key was made"));
  Key key(raw, &EVP_PKEY_free);
  // The order follows the fields of Ed25519KeyPair. Both are strings, so a swap would still
  // compile.
  return {RawOf(key.get(), true), RawOf(key.get(), false)};
}

// The temporary key lives until the whole expression is done, so the pointer passed to RawOf stays
// valid.
std::string Ed25519PublicKey(std::string_view private_key) { return RawOf(PrivateKey(private_key).get(), false); }

std::string Ed25519Sign(std::string_view private_key, std::string_view message) {
  Key key = PrivateKey(private_key);
  MdContext ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  std::string signature(kEd25519SignatureSize, '\0');
  size_t size = signature.size();
  // No digest is named because Ed25519 does its own hashing; it also needs the whole message in
  // one EVP_DigestSign call rather than in pieces.
  if (!ctx || EVP_DigestSignInit_ex(ctx.get(), nullptr, nullptr, detail::Get().context, nullptr, key.get(), nullptr) != 1 ||
      EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(signature.data()), &size, Bytes(message),
                     message.size()) != 1)
    throw CryptographicException(detail::OpenSslError("Ed25519 signing failed"));
  return signature;
}

bool Ed25519Verify(std::string_view public_key, std::string_view message, std::string_view signature) {
  if (public_key.size() != kEd25519KeySize || signature.size() != kEd25519SignatureSize) return false;
  Key key(EVP_PKEY_new_raw_public_key_ex(detail::Get().context, "ED25519", nullptr, Bytes(public_key),
                                         public_key.size()),
          &EVP_PKEY_free);
  MdContext ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  // The chain stops at the first null or failure. Results are compared with 1 because OpenSSL may
  // also report errors as negative numbers, which would count as true.
  bool ok = key && ctx &&
            EVP_DigestVerifyInit_ex(ctx.get(), nullptr, nullptr, detail::Get().context, nullptr, key.get(), nullptr) == 1 &&
            EVP_DigestVerify(ctx.get(), Bytes(signature), signature.size(), Bytes(message), message.size()) == 1;
  // A failed check can leave entries in the thread's error queue; clearing them keeps a later
  // OpenSslError from reporting them.
  ERR_clear_error();
  return ok;
}

std::string Ed25519PrivateKeyFromPem(std::string_view pem) { return RawOf(ReadPem(pem, true).get(), true); }
std::string Ed25519PublicKeyFromPem(std::string_view pem) { return RawOf(ReadPem(pem, false).get(), false); }

std::string Ed25519PrivateKeyToPem(std::string_view private_key) {
  Key key = PrivateKey(private_key);
  Bio bio(BIO_new(BIO_s_mem()), &BIO_free);
  // With no cipher and no password given, the PEM holds the key unencrypted.
  if (!bio || PEM_write_bio_PrivateKey(bio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1)
    throw CryptographicException(detail::OpenSslError("The Ed25519 key could not be written"));
  char* data = nullptr;
  // data points into memory owned by bio, so the text is copied into the returned string before
  // bio is freed.
  long size = BIO_get_mem_data(bio.get(), &data);
  return std::string(data, static_cast<size_t>(size));
}

}  // namespace Platform::Crypto
