// Ed25519 signatures (RFC 8032) over OpenSSL 3. Keys are the raw 32-byte forms; a signature is
// 64 bytes. Stateless; any thread.
//
//   Ed25519KeyPair keys = Ed25519Generate();
//   std::string signature = Ed25519Sign(keys.private_key, manifest);
//   bool genuine = Ed25519Verify(keys.public_key, manifest, signature);
//
// Verify answers false for anything that does not verify, a key or signature of the wrong size
// included; it never throws for bad input. Sign and Generate raise CryptographicException for a
// key of the wrong size or a failure of OpenSSL itself.
#pragma once

#include <string>
#include <string_view>

namespace Platform::Crypto {

inline constexpr size_t kEd25519KeySize = 32;
inline constexpr size_t kEd25519SignatureSize = 64;

struct Ed25519KeyPair {
  std::string private_key;  // the 32-byte seed
  std::string public_key;
};

Ed25519KeyPair Ed25519Generate();
// The public key that belongs to a private key.
std::string Ed25519PublicKey(std::string_view private_key);
std::string Ed25519Sign(std::string_view private_key, std::string_view message);
bool Ed25519Verify(std::string_view public_key, std::string_view message, std::string_view signature);

// The raw key inside PEM text (a PKCS#8 private key or an SPKI public key), for keys made with
// "openssl genpkey -algorithm ed25519". CryptographicException when the text holds no Ed25519
// key of that kind.
std::string Ed25519PrivateKeyFromPem(std::string_view pem);
std::string Ed25519PublicKeyFromPem(std::string_view pem);
// PKCS#8 PEM of a raw private key, as openssl writes it.
std::string Ed25519PrivateKeyToPem(std::string_view private_key);

}  // namespace Platform::Crypto
