// The ciphers, digests and Base64 behind the kit's crypto helpers, over OpenSSL 3. Single DES
// lives in OpenSSL's legacy provider, which is loaded explicitly into a private library
// context together with the default one, so nothing here depends on the process's OpenSSL
// configuration.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace Halvern::detail {

// Raw digests of bytes.
std::string Md5(std::string_view bytes);
std::string Sha256(std::string_view bytes);
// The MD5 of everything read from file; IOException when it cannot be read.
std::string Md5OfFile(const std::string& path);

std::string Hex(std::string_view bytes, bool upper_case);

// Standard alphabet with "=" padding.
std::string Base64Encode(std::string_view bytes);
// Standard alphabet; white space is skipped; "=" only as one or two closing pads; the length
// without white space a multiple of 4. nullopt for anything else.
std::optional<std::string> Base64Decode(std::string_view text);

// DES in CBC mode with PKCS#7 padding. key and iv are 8 bytes. A weak or semi-weak key is
// refused; every failure is a CryptographicException.
std::string DesCbcEncrypt(std::string_view key, std::string_view iv, std::string_view plain);
std::string DesCbcDecrypt(std::string_view key, std::string_view iv, std::string_view cipher);

// AES in ECB mode with PKCS#7 padding; the key is 16, 24 or 32 bytes. CryptographicException.
std::string AesEcbDecrypt(std::string_view key, std::string_view cipher);

}  // namespace Halvern::detail
