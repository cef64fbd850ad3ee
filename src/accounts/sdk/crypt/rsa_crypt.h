// RSA with PKCS#1 v1.5 padding (RFC 8017, RSAES-PKCS1-v1_5) over UTF-8 text, Base64 outside,
// with keys in the XML key format:
//
//   <RSAKeyValue><Modulus>...</Modulus><Exponent>AQAB</Exponent></RSAKeyValue>
//
// each member Base64 of a big-endian number; a private key adds P, Q, DP, DQ, InverseQ and D.
// A legacy helper, not for secrets (see i_crypt.h). The second key text is not used.
//
// Failures are CryptographicException: a key text that is not in the XML key format (the text
// itself never goes into a message), a public key given for decryption, content longer than the
// key allows, a ciphertext that does not decipher. A ciphertext that is not Base64 is a
// FormatException, absent content an ArgumentNullException.
#pragma once

#include "accounts/sdk/crypt/i_crypt.h"
#include "service_core/singleton.h"

namespace Korvane::Services::Accounts::Utils {

class RSACrypt : public Core::Libs::Singleton<RSACrypt>, public ICrypt {
 public:
  // Random padding: the same content enciphers differently each time.
  std::string Encrypt(const std::optional<std::string>& content, const std::string& xmlPublicKey,
                      const std::string& password2) override;
  // Bytes that are not UTF-8 become U+FFFD.
  std::string Decrypt(const std::optional<std::string>& content, const std::string& xmlPrivateKey,
                      const std::string& password2) override;

 private:
  friend class Core::Libs::Singleton<RSACrypt>;
  RSACrypt() = default;
};

}  // namespace Korvane::Services::Accounts::Utils
