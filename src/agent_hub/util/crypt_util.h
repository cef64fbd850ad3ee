// The kit's crypto entry points: the crypt-file cipher, the scrambler, AES decryption of
// Base64 and Base64URL text, Base64 helpers and hex digests. Stateless; any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/json/ordered_map.h"

namespace Halvern {

class CryptUtil {
 public:
  // EncryptHandler::Encrypt / Decrypt.
  static std::string EncryptDES(std::optional<std::string_view> cleartext, std::optional<std::string_view> password);
  static std::string DecryptDES(std::optional<std::string_view> cyphertext, std::optional<std::string_view> password);
  // XorCrypt.
  static std::string EncryptXor(std::string_view text, std::string_view password);
  static std::string DecryptXor(std::string_view text, std::string_view password);

  // AES-ECB with PKCS#7 over standard Base64 (or Base64URL) text; the key is the UTF-8 bytes of
  // password (16, 24 or 32 of them). Failures reach the caller: FormatException for bad Base64,
  // CryptographicException for a bad key size or padding. Bytes that are not UTF-8 become U+FFFD.
  static std::string DecryptAES(std::string_view cyphertext, std::string_view password);
  static std::string DecryptAESBase64URL(std::string_view cyphertext, std::string_view password);

  // "-" to "+", "_" to "/", "=" appended up to a multiple of 4; null or empty given back as is.
  static std::optional<std::string> ConvertBase64URL2Base64(std::optional<std::string_view> base64URL);
  // The decoded bytes as UTF-8 text, or null with an error log for empty or non-Base64 input.
  static std::optional<std::string> DecodeBase64(std::optional<std::string_view> base64String);

  // MD5 of the UTF-8 bytes, 32 lower-case hex digits.
  static std::string GetMD5(std::string_view text);
  // SHA-256 of the UTF-8 bytes, 64 upper-case hex digits.
  static std::string GetSHA256(std::string_view data);
  // GetMD5 of "k=v&" for every entry in insertion order, followed by GetMD5(secretKey). No
  // sorting and no escaping: the peer checks exactly this text.
  static std::string GetSignDefault(const Platform::OrderedMap<std::string, std::string>& parameters,
                                    std::string_view secretKey);
};

}  // namespace Halvern
