// Prices as the pay agents keep them: integer hundredths of the currency unit (599 is 5.99),
// never a float, so a price text and its hundredths always agree ("0.29" is 29, not 28).
//
//   int64_t cents = *ParseHundredths("4,99", ",");       // 499
//   std::string shown = FormatHundredths(499, DecimalSeparator());
//
// Thread: any.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Halvern::Config {

// The decimal separator of the current culture's number format (Application::CultureName):
// "." for en-US, "," for de-DE; "." when the culture is unknown.
std::string DecimalSeparator();

// The hundredths as a decimal text with exactly two decimals: 599 -> "5.99", 1 -> "0.01",
// -150 -> "-1.50", with separator between the whole units and the decimals.
std::string FormatHundredths(int64_t hundredths, std::string_view separator = ".");

// The hundredths of a decimal text: an optional sign, digits, and optionally the separator (or
// ".") followed by digits ("5", "5.9", ".99", "4,99" with ","). Decimals after the second are cut
// towards zero, exactly ("0.299" is 29, "-0.299" is -29). Surrounding white space is allowed.
// nullopt for anything else (grouping, exponents, no digits) or a value outside int64.
std::optional<int64_t> ParseHundredths(std::string_view text, std::string_view separator = ".");

}  // namespace Halvern::Config
