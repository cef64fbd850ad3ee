// The store price of a SKU as the product list shows it: the decimal text, in the device's number
// format, rounded to two places with halves to even, exactly (no float), keeping its own
// decimals when it has fewer; printed with the device's decimal separator and no grouping.
//
//   RoundPrice("4.985") == "4.98";  RoundPrice("4.995") == "5.00";  RoundPrice("4.5") == "4.5"
//   RoundPrice("1,299.00", ".", ",") == "1299.00";  RoundPrice("4.") == "4"
//   RoundPrice("1.299,005", ",", ".") == "1299,00"
//
// Thread: any.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Korvane::Services::Accounts::Features {

// The text as Halvern::Config::ReadDecimal reads it with separator and grouping, rounded; nullopt
// for text it does not read.
std::optional<std::string> RoundPrice(std::string_view text, std::string_view separator = ".",
                                      std::string_view grouping = {});

}  // namespace Korvane::Services::Accounts::Features
