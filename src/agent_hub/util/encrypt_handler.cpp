/*
 * Shapes password and stored IV text with the same function, then runs the cipher and Base64 in
 * opposite orders for the two directions. Encrypt lets exceptions out as they are, while Decrypt
 * folds them into one SystemException.
 */
#include "agent_hub/util/encrypt_handler.h"

#include "agent_hub/util/crypt_settings.h"
#include "agent_hub/util/text_units.h"
#include "agent_hub/util/xor_crypt.h"
#include "platform/base/errors.h"
#include "platform/crypto/base64.h"
#include "platform/crypto/cipher.h"

namespace Halvern {

namespace Crypto = Platform::Crypto;

namespace {

// Recomputed on every call, as the stored text and the mask are settings.
std::string IvBytes() {
  return EncryptHandler::ShapeKey(XorCrypt::Decrypt(CryptSettings::ScrambledIv(), CryptSettings::Mask()));
}

}  // namespace

std::string EncryptHandler::ShapeKey(std::string_view text) {
  std::u16string units = detail::Utf16Units(text);
  std::string key(8, '\0');
  // "é1" gives '?', '1' and six zero bytes; a character outside the basic plane is two units and
  // so gives two '?'.
  for (size_t i = 0; i < 8 && i < units.size(); ++i) key[i] = units[i] > 0x7F ? '?' : static_cast<char>(units[i]);
  return key;
}

std::string EncryptHandler::Encrypt(std::optional<std::string_view> cleartext, std::optional<std::string_view> password) {
  if (!password) throw Platform::ArgumentNullException("Value cannot be null.", "password");
  std::string key = ShapeKey(*password);
  std::string iv = IvBytes();
  // An empty but non-null cleartext still goes through the cipher: the padding makes one 8-byte
  // block, which is 12 Base64 characters.
  if (!cleartext) return {};
  return Crypto::Base64Encode(Crypto::DesCbcEncrypt(key, iv, *cleartext));
}

std::string EncryptHandler::Decrypt(std::optional<std::string_view> ciphertext, std::optional<std::string_view> password) {
  try {
    if (!password) throw Platform::ArgumentNullException("Value cannot be null.", "password");
    std::string key = ShapeKey(*password);
    std::string iv = IvBytes();
    if (!ciphertext) return {};
    auto bytes = Crypto::Base64Decode(*ciphertext);
    if (!bytes) throw Platform::FormatException("The input is not a valid Base-64 string.");
    std::string plain = Crypto::DesCbcDecrypt(key, iv, *bytes);
    if (plain.rfind("\xEF\xBB\xBF", 0) == 0) plain.erase(0, 3);
    return detail::RepairUtf8(plain);
  } catch (const std::exception&) {
    // The caught exception travels along as the cause, so the uniform message does not lose the
    // reason.
    throw Platform::SystemException(std::string(kDecryptFailed), std::current_exception());
  }
}

}  // namespace Halvern
