// DES in CBC mode with PKCS#7 padding over UTF-8 text, Base64 outside. A legacy helper, not for
// secrets (see i_crypt.h).
//
//   std::string sealed = DESCrypt::Instance().Encrypt(text, key, iv);   // key and IV: 8 characters
//
// Key and IV are the first 8 characters (UTF-16 units) of their texts, filled up to 8 with the
// character 0, one byte each: ASCII as it is, anything else as "?".
#pragma once

#include "accounts/sdk/crypt/i_crypt.h"
#include "service_core/singleton.h"

namespace Korvane::Services::Accounts::Utils {

class DESCrypt : public Core::Libs::Singleton<DESCrypt>, public ICrypt {
 public:
  // No cleartext gives the empty text. CryptographicException for a weak key and when
  // OpenSSL fails.
  std::string Encrypt(const std::optional<std::string>& cleartext, const std::string& password,
                      const std::string& password2) override;
  // No ciphertext gives the empty text. Every failure (not Base64, wrong key or IV, bad
  // padding, weak key) is logged as "Decrypt err ..." and raised as CryptographicException
  // "密钥错误,数据包解密失败.". A leading byte-order mark is dropped; bytes that are not UTF-8
  // become U+FFFD.
  std::string Decrypt(const std::optional<std::string>& ciphertext, const std::string& password,
                      const std::string& password2) override;

 private:
  friend class Core::Libs::Singleton<DESCrypt>;
  DESCrypt() = default;
};

}  // namespace Korvane::Services::Accounts::Utils
