// RSA encryption with PKCS#1 v1.5 padding (RFC 8017, RSAES-PKCS1-v1_5) over OpenSSL 3, with
// keys in the XML key format:
//
//   <RSAKeyValue><Modulus>...</Modulus><Exponent>AQAB</Exponent></RSAKeyValue>
//
// each member Base64 of a big-endian number, white space around it allowed; a private key adds
// P, Q, DP, DQ, InverseQ and D. A key is read for one call and released after it. Stateless;
// any thread. Texts are byte strings.
//
//   std::string sealed = Platform::Crypto::RsaPkcs1Encrypt(xml_public_key, bytes);
//
// Every failure is a CryptographicException: a key text that is not in the XML key format (the
// text itself never goes into a message), a public key given for decryption, input longer than
// the key allows, a ciphertext that does not decipher.
#pragma once

#include <string>
#include <string_view>

namespace Platform::Crypto {

// Random padding: the same input enciphers differently each time.
std::string RsaPkcs1Encrypt(std::string_view xml_public_key, std::string_view plain);
std::string RsaPkcs1Decrypt(std::string_view xml_private_key, std::string_view cipher);

}  // namespace Platform::Crypto
