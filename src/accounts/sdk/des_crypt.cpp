/*
 * Runs DES-CBC directly on OpenSSL's cipher interface, with Base64 as the outer form. Both
 * directions derive an eight-byte key and IV from the texts and go through Run, which refuses weak
 * keys before it sets up a cipher context. Failures leave Run as exceptions; encryption lets them
 * pass, while decryption logs them and raises one common error.
 */
#include "accounts/sdk/des_crypt.h"

// The weak-key test is only in OpenSSL's low-level DES interface.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/des.h>
#include <openssl/evp.h>

#include <algorithm>
#include <memory>

#include "accounts/sdk/cipher_support.h"
#include "platform/base/errors.h"
#include "service_core/log_helper.h"

namespace Korvane::Services::Accounts::Utils {
namespace {

using Platform::CryptographicException;

// The result has eight bytes whatever the length of the text, which RefuseWeakKey and the cipher
// rely on: both read the key without being given its length.
std::string KeyBytes(const std::string& text) {
  const std::u16string units = detail::Utf16Units(text);
  std::string bytes(8, '\0');
  for (size_t i = 0; i < 8 && i < units.size(); ++i) bytes[i] = units[i] < 0x80 ? static_cast<char>(units[i]) : '?';
  return bytes;
}

// Compared without the parity bits, as DES ignores them.
void RefuseWeakKey(const std::string& key) {
  DES_cblock block;
  std::copy(key.begin(), key.end(), block);
  // The weak-key table holds keys with odd parity, so the copy is brought to that form first. "c"
  // (0x63) becomes 0x62, the same byte as "b", and the caller's key stays as it was.
  DES_set_odd_parity(&block);
  if (DES_is_weak_key(&block)) throw CryptographicException("Specified key is a known weak key for 'DES' and cannot be used.");
}

// Lets unique_ptr free the context on every way out of Run, including the throws.
struct CipherContextDeleter {
  void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

std::string Run(bool encrypt, const std::string& key, const std::string& iv, const std::string& input) {
  RefuseWeakKey(key);
  const EVP_CIPHER* cipher = detail::DesCbc();
  std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter> ctx(EVP_CIPHER_CTX_new());
  if (!ctx) throw CryptographicException(detail::OpenSslError("Cannot make a cipher context"));
  if (!EVP_CipherInit_ex2(ctx.get(), cipher, reinterpret_cast<const unsigned char*>(key.data()),
                          reinterpret_cast<const unsigned char*>(iv.data()), encrypt ? 1 : 0, nullptr))
    throw CryptographicException(detail::OpenSslError("Cannot start the cipher"));
  // Padding adds 1 to 8 bytes, so one block of room would do for encryption; two blocks leave a
  // margin in both directions.
  std::string out(input.size() + 16, '\0');
  int written = 0, last = 0;
  auto* o = reinterpret_cast<unsigned char*>(out.data());
  if (!EVP_CipherUpdate(ctx.get(), o, &written, reinterpret_cast<const unsigned char*>(input.data()),
                        static_cast<int>(input.size())))
    throw CryptographicException(detail::OpenSslError("Cipher update failed"));
  // The last block is written behind what the update produced. On decryption the padding is
  // checked here, which is where a wrong key usually shows.
  if (!EVP_CipherFinal_ex(ctx.get(), o + written, &last))
    throw CryptographicException(
        detail::OpenSslError(encrypt ? "Encryption failed" : "Padding is invalid and cannot be removed"));
  // Cuts off the unused room: five bytes of text give 0 bytes from the update and 8 from the final
  // step, so 21 shrinks to 8.
  out.resize(static_cast<size_t>(written + last));
  return out;
}

}  // namespace

std::string DESCrypt::Encrypt(const std::optional<std::string>& cleartext, const std::string& password,
                              const std::string& password2) {
  if (!cleartext) return {};
  return detail::Base64Encode(Run(true, KeyBytes(password), KeyBytes(password2), detail::RepairUtf8(*cleartext)));
}

std::string DESCrypt::Decrypt(const std::optional<std::string>& ciphertext, const std::string& password,
                              const std::string& password2) {
  if (!ciphertext) return {};
  try {
    std::string plain = Run(false, KeyBytes(password), KeyBytes(password2), detail::Base64Decode(*ciphertext));
    if (plain.starts_with("\xEF\xBB\xBF")) plain.erase(0, 3);
    return detail::RepairUtf8(plain);
  } catch (const std::exception& e) {
    Core::Libs::LogHelper::Instance().LogError(std::string("Decrypt err ") + e.what());
    // The original exception travels along as the cause, since the message is the same for every
    // failure.
    throw CryptographicException("密钥错误,数据包解密失败.", std::current_exception());
  }
}

}  // namespace Korvane::Services::Accounts::Utils
