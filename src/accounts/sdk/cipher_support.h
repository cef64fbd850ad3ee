// What the text ciphers share: the OpenSSL library context they run in (single DES lives in the
// legacy provider, loaded explicitly here so the process's OpenSSL configuration does not
// matter), Base64, and the UTF-8 / UTF-16 views of texts. Internal to the account SDK.
#pragma once

#include <openssl/types.h>

#include <string>
#include <string_view>

namespace Korvane::Services::Accounts::Utils::detail {

// The private library context with the default and legacy providers. CryptographicException
// when OpenSSL cannot provide them.
OSSL_LIB_CTX* CipherContext();
const EVP_CIPHER* DesCbc();

// Standard alphabet with "=" padding.
std::string Base64Encode(std::string_view bytes);
// White space anywhere is skipped; then the length must be a multiple of 4, with "=" only as
// one or two closing pads. FormatException otherwise.
std::string Base64Decode(std::string_view text);

// text as well-formed UTF-8: every ill-formed sequence becomes U+FFFD.
std::string RepairUtf8(std::string_view text);
// The UTF-16 code units of text (ill-formed sequences as U+FFFD).
std::u16string Utf16Units(std::string_view text);

// The text of the newest OpenSSL error, after what, and clears the error queue.
std::string OpenSslError(const char* what);

}  // namespace Korvane::Services::Accounts::Utils::detail
