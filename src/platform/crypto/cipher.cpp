#include "platform/crypto/cipher.h"

#include <openssl/err.h>

#include <array>
#include <cstdint>
#include <memory>

#include "platform/base/errors.h"
#include "platform/crypto/openssl_context.h"
#include "platform/crypto/random.h"

namespace Platform::Crypto {
namespace {

using detail::OpenSslError;

constexpr size_t kAesGcmKeySize = 32;

struct CipherContextDeleter {
  void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter>;

CipherContext NewContext() {
  CipherContext ctx(EVP_CIPHER_CTX_new());
  if (!ctx) throw CryptographicException(OpenSslError("Cannot make a cipher context"));
  return ctx;
}

const unsigned char* Bytes(std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data()); }
unsigned char* Bytes(std::string& s) { return reinterpret_cast<unsigned char*>(s.data()); }

// A padded block cipher over the whole input.
std::string RunBlockCipher(const EVP_CIPHER* cipher, bool encrypt, std::string_view key, std::string_view iv,
                           std::string_view input) {
  CipherContext ctx = NewContext();
  if (!EVP_CipherInit_ex2(ctx.get(), cipher, Bytes(key), iv.empty() ? nullptr : Bytes(iv), encrypt ? 1 : 0, nullptr))
    throw CryptographicException(OpenSslError("Cannot start the cipher"));
  std::string out(input.size() + static_cast<size_t>(EVP_CIPHER_get_block_size(cipher)) + 1, '\0');
  int written = 0, final_written = 0;
  if (!EVP_CipherUpdate(ctx.get(), Bytes(out), &written, Bytes(input), static_cast<int>(input.size())))
    throw CryptographicException(OpenSslError("Cipher update failed"));
  if (!EVP_CipherFinal_ex(ctx.get(), Bytes(out) + written, &final_written))
    throw CryptographicException(
        OpenSslError(encrypt ? "Encryption failed" : "Padding is invalid and cannot be removed"));
  out.resize(static_cast<size_t>(written + final_written));
  return out;
}

// The weak and semi-weak DES keys, compared without their parity bits.
bool IsWeakDesKey(std::string_view key) {
  static constexpr std::array<std::array<uint8_t, 8>, 16> kWeak = {{
      {0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01}, {0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE},
      {0x1F, 0x1F, 0x1F, 0x1F, 0x0E, 0x0E, 0x0E, 0x0E}, {0xE0, 0xE0, 0xE0, 0xE0, 0xF1, 0xF1, 0xF1, 0xF1},
      {0x01, 0xFE, 0x01, 0xFE, 0x01, 0xFE, 0x01, 0xFE}, {0xFE, 0x01, 0xFE, 0x01, 0xFE, 0x01, 0xFE, 0x01},
      {0x1F, 0xE0, 0x1F, 0xE0, 0x0E, 0xF1, 0x0E, 0xF1}, {0xE0, 0x1F, 0xE0, 0x1F, 0xF1, 0x0E, 0xF1, 0x0E},
      {0x01, 0xE0, 0x01, 0xE0, 0x01, 0xF1, 0x01, 0xF1}, {0xE0, 0x01, 0xE0, 0x01, 0xF1, 0x01, 0xF1, 0x01},
      {0x1F, 0xFE, 0x1F, 0xFE, 0x0E, 0xFE, 0x0E, 0xFE}, {0xFE, 0x1F, 0xFE, 0x1F, 0xFE, 0x0E, 0xFE, 0x0E},
      {0x01, 0x1F, 0x01, 0x1F, 0x01, 0x0E, 0x01, 0x0E}, {0x1F, 0x01, 0x1F, 0x01, 0x0E, 0x01, 0x0E, 0x01},
      {0xE0, 0xFE, 0xE0, 0xFE, 0xF1, 0xFE, 0xF1, 0xFE}, {0xFE, 0xE0, 0xFE, 0xE0, 0xFE, 0xF1, 0xFE, 0xF1},
  }};
  for (const auto& weak : kWeak) {
    bool same = true;
    for (size_t i = 0; i < 8 && same; ++i) same = (static_cast<uint8_t>(key[i]) & 0xFE) == (weak[i] & 0xFE);
    if (same) return true;
  }
  return false;
}

const EVP_CIPHER* DesCipher(std::string_view key, std::string_view iv) {
  if (key.size() != 8 || iv.size() != 8)
    throw CryptographicException("Specified key is not a valid size for this algorithm.");
  if (IsWeakDesKey(key))
    throw CryptographicException("Specified key is a known weak key for 'DES' and cannot be used.");
  return detail::Require(detail::Get().des_cbc);
}

const EVP_CIPHER* GcmCipher(std::string_view key) {
  if (key.size() != kAesGcmKeySize)
    throw CryptographicException("Specified key is not a valid size for this algorithm.");
  return detail::Require(detail::Get().aes_256_gcm);
}

// A GCM context under key and nonce that has taken the associated text.
CipherContext StartGcm(bool encrypt, std::string_view key, std::string_view nonce, std::string_view associated) {
  const EVP_CIPHER* gcm = GcmCipher(key);
  CipherContext ctx = NewContext();
  if (!EVP_CipherInit_ex2(ctx.get(), gcm, Bytes(key), Bytes(nonce), encrypt ? 1 : 0, nullptr))
    throw CryptographicException(OpenSslError("AES-GCM: init"));
  int n = 0;
  if (!associated.empty() &&
      !EVP_CipherUpdate(ctx.get(), nullptr, &n, Bytes(associated), static_cast<int>(associated.size())))
    throw CryptographicException(OpenSslError("AES-GCM: associated data"));
  return ctx;
}

}  // namespace

std::string DesCbcEncrypt(std::string_view key, std::string_view iv, std::string_view plain) {
  return RunBlockCipher(DesCipher(key, iv), true, key, iv, plain);
}

std::string DesCbcDecrypt(std::string_view key, std::string_view iv, std::string_view cipher) {
  return RunBlockCipher(DesCipher(key, iv), false, key, iv, cipher);
}

std::string AesEcbDecrypt(std::string_view key, std::string_view cipher) {
  int index = key.size() == 16 ? 0 : key.size() == 24 ? 1 : key.size() == 32 ? 2 : -1;
  if (index < 0) throw CryptographicException("Specified key is not a valid size for this algorithm.");
  return RunBlockCipher(detail::Require(detail::Get().aes_ecb[index]), false, key, {}, cipher);
}

std::string AesGcmSeal(std::string_view key, std::string_view plain, std::string_view associated) {
  std::string sealed = RandomBytes(kAesGcmNonceSize);
  CipherContext ctx = StartGcm(true, key, sealed, associated);
  sealed.resize(kAesGcmNonceSize + plain.size() + kAesGcmTagSize);
  unsigned char* out = Bytes(sealed) + kAesGcmNonceSize;
  int written = 0;
  if (!plain.empty() && !EVP_EncryptUpdate(ctx.get(), out, &written, Bytes(plain), static_cast<int>(plain.size())))
    throw CryptographicException(OpenSslError("AES-GCM: encrypt"));
  int tail = 0;
  if (!EVP_EncryptFinal_ex(ctx.get(), out + written, &tail))
    throw CryptographicException(OpenSslError("AES-GCM: final"));
  if (!EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kAesGcmTagSize), out + written + tail))
    throw CryptographicException(OpenSslError("AES-GCM: tag"));
  return sealed;
}

std::optional<std::string> AesGcmOpen(std::string_view key, std::string_view sealed, std::string_view associated) {
  GcmCipher(key);  // a bad key fails before anything is looked at
  if (sealed.size() < kAesGcmNonceSize + kAesGcmTagSize) return std::nullopt;
  const size_t cipher_size = sealed.size() - kAesGcmNonceSize - kAesGcmTagSize;
  std::string_view cipher = sealed.substr(kAesGcmNonceSize, cipher_size);
  std::string tag(sealed.substr(kAesGcmNonceSize + cipher_size));
  CipherContext ctx = StartGcm(false, key, sealed.substr(0, kAesGcmNonceSize), associated);
  std::string plain(cipher_size, '\0');
  int written = 0;
  if (cipher_size > 0 &&
      !EVP_DecryptUpdate(ctx.get(), Bytes(plain), &written, Bytes(cipher), static_cast<int>(cipher_size)))
    return std::nullopt;
  if (!EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kAesGcmTagSize), Bytes(tag)))
    throw CryptographicException(OpenSslError("AES-GCM: tag"));
  int tail = 0;
  if (EVP_DecryptFinal_ex(ctx.get(), Bytes(plain) + written, &tail) != 1) {
    ERR_clear_error();
    return std::nullopt;
  }
  plain.resize(static_cast<size_t>(written + tail));
  return plain;
}

}  // namespace Platform::Crypto
