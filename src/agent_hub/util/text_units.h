// UTF-8 text as the UTF-16 code units the kit's ciphers and hashes were defined over, and the
// repair of decrypted bytes into valid UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace Halvern::detail {

// The UTF-16 code units of utf8; a byte that starts no well-formed sequence is one U+FFFD.
std::u16string Utf16Units(std::string_view utf8);

// bytes read as UTF-8 text: every byte that starts no well-formed sequence becomes U+FFFD.
std::string RepairUtf8(std::string_view bytes);

}  // namespace Halvern::detail
