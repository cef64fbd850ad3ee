/*
 * Both directions run the same Transform, because XOR with the same key and mask undoes itself. It
 * repairs the input to UTF-8, changes each byte in place and repairs the result again.
 */
#include "accounts/sdk/crypt/xor_crypt.h"

#include <cstdint>

#include "accounts/sdk/crypt/cipher_support.h"
#include "platform/base/errors.h"

namespace Korvane::Services::Accounts::Utils {
namespace {

// Below 0x80, so that ASCII under an ASCII password stays ASCII.
uint8_t PositionMask(size_t i) { return static_cast<uint8_t>((i % 13) * (i % 11) % 97); }

std::string Transform(const std::optional<std::string>& text, const std::string& password) {
  if (!text) throw Platform::ArgumentNullException("Value cannot be null.", "text");
  const std::u16string key = detail::Utf16Units(password);
  // The check also protects the loop, where an empty key would mean a modulus of zero.
  if (key.empty()) throw Platform::ArgumentException("The password must not be empty.", "password");
  std::string bytes = detail::RepairUtf8(*text);
  // With the password "k" (0x6B), an "a" (0x61) at position 1 has the mask 1 and becomes 0x0B; a
  // second pass gives 0x61 again.
  for (size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = static_cast<char>(static_cast<uint8_t>(bytes[i]) ^ static_cast<uint8_t>(key[i % key.size()] & 0xFF) ^
                                 PositionMask(i));
  return detail::RepairUtf8(bytes);
}

}  // namespace

std::string XORCrypt::Encrypt(const std::optional<std::string>& clearText, const std::string& password,
                              const std::string&) {
  return Transform(clearText, password);
}

std::string XORCrypt::Decrypt(const std::optional<std::string>& cypherText, const std::string& password,
                              const std::string&) {
  return Transform(cypherText, password);
}

}  // namespace Korvane::Services::Accounts::Utils
