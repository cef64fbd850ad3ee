/*
 * Forwards to the cipher, digest and Base64 routines, adding UTF-8 repair, logging and the layout
 * of the signed text. The AES pair lets failures out as exceptions, while ConvertBase64URL2Base64
 * and DecodeBase64 catch std::exception, log it and return a fallback.
 */
#include "agent_hub/util/crypt_util.h"

#include "agent_hub/util/encrypt_handler.h"
#include "agent_hub/util/text_units.h"
#include "agent_hub/util/xor_crypt.h"
#include "platform/base/errors.h"
#include "platform/base/log.h"
#include "platform/crypto/base64.h"
#include "platform/crypto/cipher.h"
#include "platform/crypto/digest.h"

namespace Halvern {

namespace Crypto = Platform::Crypto;

std::string CryptUtil::EncryptDES(std::optional<std::string_view> cleartext, std::optional<std::string_view> password) {
  return EncryptHandler::Encrypt(cleartext, password);
}

std::string CryptUtil::DecryptDES(std::optional<std::string_view> cyphertext, std::optional<std::string_view> password) {
  return EncryptHandler::Decrypt(cyphertext, password);
}

std::string CryptUtil::EncryptXor(std::string_view text, std::string_view password) {
  return XorCrypt::Encrypt(text, password);
}

std::string CryptUtil::DecryptXor(std::string_view text, std::string_view password) {
  return XorCrypt::Decrypt(text, password);
}

std::string CryptUtil::DecryptAES(std::string_view cyphertext, std::string_view password) {
  auto bytes = Crypto::Base64Decode(cyphertext);
  // Tested before the cipher runs, so bad Base64 is not mistaken for a key or padding failure.
  if (!bytes) throw Platform::FormatException("The input is not a valid Base-64 string.");
  return detail::RepairUtf8(Crypto::AesEcbDecrypt(password, *bytes));
}

std::string CryptUtil::DecryptAESBase64URL(std::string_view cyphertext, std::string_view password) {
  return DecryptAES(Crypto::Base64UrlToStandard(cyphertext), password);
}

std::optional<std::string> CryptUtil::ConvertBase64URL2Base64(std::optional<std::string_view> base64URL) {
  if (!base64URL) return std::nullopt;
  if (base64URL->empty()) return std::string();
  try {
    return Crypto::Base64UrlToStandard(*base64URL);
  } catch (const std::exception& e) {
    Platform::Log::Error(std::string("ConvertBase64URL2Base64 Error: ") + e.what());
    // The caller gets its own text back unconverted, so a non-null result does not prove that the
    // conversion worked.
    return std::string(*base64URL);
  }
}

std::optional<std::string> CryptUtil::DecodeBase64(std::optional<std::string_view> base64String) {
  // Null, empty and undecodable input all give null, so only the log tells them apart.
  // ConvertBase64URL2Base64 differs: there an empty text stays empty.
  if (!base64String || base64String->empty()) {
    Platform::Log::Error("输入字符串为空或null。");
    return std::nullopt;
  }
  try {
    auto bytes = Crypto::Base64Decode(*base64String);
    if (!bytes) {
      Platform::Log::Error("输入的字符串不是有效的Base64格式。");
      return std::nullopt;
    }
    return detail::RepairUtf8(*bytes);
  } catch (const std::exception& e) {
    Platform::Log::Error(std::string("解码过程中发生错误: ") + e.what());
    return std::nullopt;
  }
}

std::string CryptUtil::GetMD5(std::string_view text) { return Crypto::Hex(Crypto::Md5(text)); }

std::string CryptUtil::GetSHA256(std::string_view data) { return Crypto::Hex(Crypto::Sha256(data), true); }

std::string CryptUtil::GetSignDefault(const Platform::OrderedMap<std::string, std::string>& parameters,
                                      std::string_view secretKey) {
  // Every pair ends in '&', the last one too: z=1 then a=2 gives "z=1&a=2&", followed by the 32
  // hex digits of the secret's MD5. With no parameters the text is those digits alone. Inserting
  // the same pairs in another order changes the signature.
  std::string text;
  for (const auto& [key, value] : parameters) {
    text += key;
    text += '=';
    text += value;
    text += '&';
  }
  text += GetMD5(secretKey);
  return GetMD5(text);
}

}  // namespace Halvern
