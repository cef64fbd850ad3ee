// Message digests and their text forms, over OpenSSL. Stateless; any thread. Digests are the
// raw bytes; Hex gives their text.
//
//   std::string hex = Platform::Crypto::Hex(Platform::Crypto::Sha256(body), /*upper_case=*/true);
//
// Failures of OpenSSL itself are CryptographicException.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Platform::Crypto {

// The 16 bytes of the MD5 of bytes (RFC 1321).
std::string Md5(std::string_view bytes);
// The 32 bytes of the SHA-256 of bytes.
std::string Sha256(std::string_view bytes);
// The MD5 of the file's bytes, read as a stream; IOException when it cannot be opened or read.
std::string Md5OfFile(const std::string& path);

// Two hex digits per byte, no separators.
std::string Hex(std::string_view bytes, bool upper_case = false);
// The bytes of hex digits in either case; nullopt for an odd length or a character that is no
// hex digit.
std::optional<std::string> FromHex(std::string_view hex);

// MD5 applied rounds times in a row, each round over the 16 bytes of the one before (not over
// their hex text); rounds 0 or less leaves bytes as they are.
std::string Md5Rounds(std::string_view bytes, int rounds);
// Lower-case hex of Md5Rounds, padded on the left with "0" to at least 32 characters (which
// only shows when nothing was hashed and the input was shorter than 16 bytes).
std::string Md5RoundsHex(std::string_view bytes, int rounds);
// Base64 of Md5Rounds less its last drop_last characters (2 drops the "==" of a digest);
// ArgumentOutOfRangeException when drop_last is negative or longer than the text.
std::string Md5RoundsBase64(std::string_view bytes, int rounds, int drop_last);

}  // namespace Platform::Crypto
