// DES text encryption of the crypt files: Base64 of DES-CBC with PKCS#7 over the UTF-8 text,
// with a key of the first 8 characters of the password and the kit's fixed IV (see
// CryptSettings for why this is obfuscation, not protection).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Halvern {

class EncryptHandler {
 public:
  // The text of every decryption failure.
  static constexpr std::string_view kDecryptFailed = "密钥错误,数据包解密失败.";

  // A null cleartext gives the empty text. A null password is an ArgumentNullException; a key
  // the cipher refuses (a weak DES key, as an empty password gives) a CryptographicException.
  static std::string Encrypt(std::optional<std::string_view> cleartext, std::optional<std::string_view> password);
  // A null ciphertext gives the empty text. Any failure (bad Base64, wrong key, bad padding)
  // is a SystemException "密钥错误,数据包解密失败.". A leading byte-order mark is dropped;
  // bytes that are not UTF-8 become U+FFFD.
  static std::string Decrypt(std::optional<std::string_view> ciphertext, std::optional<std::string_view> password);

  // 8 bytes: the first 8 UTF-16 units of text, each as one ASCII byte (above 0x7F: '?'),
  // zero bytes after a shorter text.
  static std::string ShapeKey(std::string_view text);
};

}  // namespace Halvern
