#include "accounts/sdk/crypt/cipher_support.h"

#include <unicode/unistr.h>

#include "platform/base/errors.h"
#include "platform/crypto/base64.h"

namespace Korvane::Services::Accounts::Utils::detail {

std::string Base64Decode(std::string_view text) {
  std::optional<std::string> bytes = Platform::Crypto::Base64Decode(text);
  if (!bytes)
    throw Platform::FormatException(
        "The input is not a valid Base-64 string as it contains a non-base 64 character, more than two padding "
        "characters, or an illegal character among the padding characters.");
  return *std::move(bytes);
}

std::string RepairUtf8(std::string_view text) {
  std::string out;
  icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size()))).toUTF8String(out);
  return out;
}

std::u16string Utf16Units(std::string_view text) {
  const auto units = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  return std::u16string(units.getBuffer(), static_cast<size_t>(units.length()));
}

}  // namespace Korvane::Services::Accounts::Utils::detail
