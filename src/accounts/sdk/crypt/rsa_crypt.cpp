/*
 * Passes text through RSA and Base64 in one direction and back in the other, with the key parsed
 * from its XML text on each call and nothing kept in between.
 */
#include "accounts/sdk/crypt/rsa_crypt.h"

#include "accounts/sdk/crypt/cipher_support.h"
#include "platform/base/errors.h"
#include "platform/crypto/base64.h"
#include "platform/crypto/rsa.h"

namespace Korvane::Services::Accounts::Utils {

std::string RSACrypt::Encrypt(const std::optional<std::string>& content, const std::string& xmlPublicKey,
                              const std::string&) {
  if (!content) throw Platform::ArgumentNullException("Value cannot be null.", "content");
  return Platform::Crypto::Base64Encode(
      Platform::Crypto::RsaPkcs1Encrypt(xmlPublicKey, detail::RepairUtf8(*content)));
}

std::string RSACrypt::Decrypt(const std::optional<std::string>& content, const std::string& xmlPrivateKey,
                              const std::string&) {
  if (!content) throw Platform::ArgumentNullException("Value cannot be null.", "content");
  // Base64 comes off first and the UTF-8 repair runs last, on the deciphered bytes. Nothing is
  // caught here, so each step's exception reaches the caller with its own type.
  return detail::RepairUtf8(Platform::Crypto::RsaPkcs1Decrypt(xmlPrivateKey, detail::Base64Decode(*content)));
}

}  // namespace Korvane::Services::Accounts::Utils
