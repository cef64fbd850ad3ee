/*
 * Derives eight-byte keys and IVs from texts and runs content through the platform's DES-CBC
 * functions, with Base64 as the outer form. Encryption repairs the text to valid UTF-8 first.
 * Decryption walks the path backwards, and its catch block turns every std::exception from the
 * Base64, cipher and repair steps into one logged error type. No state is kept between calls.
 */
#include "accounts/sdk/crypt/des_crypt.h"

#include "accounts/sdk/crypt/cipher_support.h"
#include "platform/base/errors.h"
#include "platform/crypto/base64.h"
#include "platform/crypto/cipher.h"
#include "service_core/log_helper.h"

namespace Korvane::Services::Accounts::Utils {
namespace {

using Platform::CryptographicException;

std::string KeyBytes(const std::string& text) {
  const std::u16string units = detail::Utf16Units(text);
  std::string bytes(8, '\0');
  // With "ab" the loop stops after two units and six zero bytes remain. Units past the eighth have
  // no effect.
  for (size_t i = 0; i < 8 && i < units.size(); ++i) bytes[i] = units[i] < 0x80 ? static_cast<char>(units[i]) : '?';
  return bytes;
}

}  // namespace

std::string DESCrypt::Encrypt(const std::optional<std::string>& cleartext, const std::string& password,
                              const std::string& password2) {
  if (!cleartext) return {};
  return Platform::Crypto::Base64Encode(
      Platform::Crypto::DesCbcEncrypt(KeyBytes(password), KeyBytes(password2), detail::RepairUtf8(*cleartext)));
}

std::string DESCrypt::Decrypt(const std::optional<std::string>& ciphertext, const std::string& password,
                              const std::string& password2) {
  if (!ciphertext) return {};
  try {
    std::string plain =
        Platform::Crypto::DesCbcDecrypt(KeyBytes(password), KeyBytes(password2), detail::Base64Decode(*ciphertext));
    if (plain.starts_with("\xEF\xBB\xBF")) plain.erase(0, 3);
    return detail::RepairUtf8(plain);
  } catch (const std::exception& e) {
    Core::Libs::LogHelper::Instance().LogError(std::string("Decrypt err ") + e.what());
    throw CryptographicException("密钥错误,数据包解密失败.", std::current_exception());
  }
}

}  // namespace Korvane::Services::Accounts::Utils
