// What the text ciphers share over the platform's ciphers: Base64 that refuses bad text with an
// error, and the UTF-8 / UTF-16 views of texts. Internal to the account SDK.
#pragma once

#include <string>
#include <string_view>

namespace Korvane::Services::Accounts::Utils::detail {

// Platform::Crypto::Base64Decode, with FormatException for text it refuses (white space
// anywhere is skipped; then the length must be a multiple of 4, with "=" only as one or two
// closing pads).
std::string Base64Decode(std::string_view text);

// text as well-formed UTF-8: every ill-formed sequence becomes U+FFFD.
std::string RepairUtf8(std::string_view text);
// The UTF-16 code units of text (ill-formed sequences as U+FFFD).
std::u16string Utf16Units(std::string_view text);

}  // namespace Korvane::Services::Accounts::Utils::detail
