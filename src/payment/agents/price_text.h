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

// The grouping separator of the current culture's number format: "," for en-US, "." for
// de-DE; "," when the culture is unknown.
std::string GroupingSeparator();

// A decimal text taken apart exactly: its sign, its whole digits (without grouping, "0" when
// there are none) and its decimals as written (possibly none).
struct DecimalDigits {
  bool negative = false;
  std::string whole{};
  std::string decimals{};
};

// Reads a decimal in the number format of separator and grouping: an optional sign, digits
// optionally grouped ("1,299": a first group of one to three digits, then groups of three),
// optionally the separator (or "." when the text holds no separator and "." is not the
// grouping) and decimal digits ("4." and ".5" included); white space around is allowed.
// nullopt for anything else: no digits, misplaced grouping ("4,99" with grouping ","), a
// second point, exponents. An empty grouping allows none.
std::optional<DecimalDigits> ReadDecimal(std::string_view text, std::string_view separator,
                                         std::string_view grouping = {});

// The hundredths as a decimal text with exactly two decimals: 599 -> "5.99", 1 -> "0.01",
// -150 -> "-1.50", with separator between the whole units and the decimals.
std::string FormatHundredths(int64_t hundredths, std::string_view separator = ".");

// The hundredths of a decimal text as ReadDecimal reads it without grouping ("5", "5.9", ".99",
// "4,99" with ","). Decimals after the second are cut towards zero, exactly ("0.299" is 29,
// "-0.299" is -29). nullopt for anything else (grouping, exponents, no digits) or a value
// outside int64.
std::optional<int64_t> ParseHundredths(std::string_view text, std::string_view separator = ".");

}  // namespace Halvern::Config
