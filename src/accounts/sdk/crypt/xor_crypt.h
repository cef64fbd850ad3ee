// A repeating-key XOR over the UTF-8 bytes of a text, the same transformation both ways. A
// legacy helper, not for secrets (see i_crypt.h); the second key text is not used.
//
// Byte i is combined with the low 8 bits of the password's UTF-16 unit i mod its length and
// with a mask of the position alone. The result is read back as UTF-8, so bytes that do not
// form UTF-8 become U+FFFD and Decrypt(Encrypt(s)) gives s back only when the enciphered
// bytes happened to be UTF-8 (for ASCII under an ASCII password they always are).
#pragma once

#include "accounts/sdk/crypt/i_crypt.h"
#include "service_core/singleton.h"

namespace Korvane::Services::Accounts::Utils {

class XORCrypt : public Core::Libs::Singleton<XORCrypt>, public ICrypt {
 public:
  // ArgumentNullException for absent text, ArgumentException for an empty password.
  std::string Encrypt(const std::optional<std::string>& clearText, const std::string& password,
                      const std::string& password2) override;
  std::string Decrypt(const std::optional<std::string>& cypherText, const std::string& password,
                      const std::string& password2) override;

 private:
  friend class Core::Libs::Singleton<XORCrypt>;
  XORCrypt() = default;
};

}  // namespace Korvane::Services::Accounts::Utils
