// Symmetric ciphers over OpenSSL 3. Stateless; any thread. Keys, IVs and texts are byte strings.
//
//   std::string sealed = Platform::Crypto::AesGcmSeal(key, secret, "entry-name");
//   std::optional<std::string> plain = Platform::Crypto::AesGcmOpen(key, sealed, "entry-name");
//
// Every failure is a CryptographicException (a bad key or IV size, bad padding, OpenSSL
// itself), except that AesGcmOpen answers nullopt for sealed text that does not authenticate.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Platform::Crypto {

// Single DES in CBC mode with PKCS#7 padding: a legacy cipher, kept for formats that are in it.
// key and iv are 8 bytes; a weak or semi-weak key is refused.
std::string DesCbcEncrypt(std::string_view key, std::string_view iv, std::string_view plain);
std::string DesCbcDecrypt(std::string_view key, std::string_view iv, std::string_view cipher);

// AES in ECB mode with PKCS#7 padding; the key is 16, 24 or 32 bytes.
std::string AesEcbDecrypt(std::string_view key, std::string_view cipher);

// AES-256-GCM under a 32-byte key, with a fresh random 12-byte nonce. The result is nonce,
// ciphertext and the 16-byte tag, in that order. associated is authenticated, not encrypted:
// sealed text opens only with the same associated text.
inline constexpr size_t kAesGcmNonceSize = 12;
inline constexpr size_t kAesGcmTagSize = 16;
std::string AesGcmSeal(std::string_view key, std::string_view plain, std::string_view associated = {});
// The plain text; nullopt when sealed is too short or does not authenticate under key and
// associated (another key, other associated text, changed bytes).
std::optional<std::string> AesGcmOpen(std::string_view key, std::string_view sealed,
                                      std::string_view associated = {});

}  // namespace Platform::Crypto
