// Base64 in the standard alphabet ("A-Za-z0-9+/") with "=" padding. Stateless; any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Platform::Crypto {

std::string Base64Encode(std::string_view bytes);

// ASCII white space (space, tab, CR, LF) is skipped; "=" may only be the one or two closing
// pads; the length without white space is a multiple of 4. nullopt for anything else.
std::optional<std::string> Base64Decode(std::string_view text);

// Base64URL text (RFC 4648 URL alphabet, padding optional) in the standard alphabet: "-" to
// "+", "_" to "/", then "=" up to a multiple of 4.
std::string Base64UrlToStandard(std::string_view text);

}  // namespace Platform::Crypto
