// The store price of a SKU as the product list shows it: the decimal text rounded to two places
// with halves to even, exactly (no float), keeping its own decimals when it has fewer.
//
//   RoundPrice("4.985") == "4.98";  RoundPrice("4.995") == "5.00";  RoundPrice("4.5") == "4.5"
//
// Thread: any.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Korvane::Services::Accounts::Features {

// An optional sign, digits, and optionally "." (or separator) and digits; surrounding white
// space allowed. The result uses "."; nullopt for any other text.
std::optional<std::string> RoundPrice(std::string_view text, std::string_view separator = ".");

}  // namespace Korvane::Services::Accounts::Features
