/*
 * Rounds by editing the digits themselves: it reads the text into sign, whole part and decimals,
 * then carries by hand where rounding up needs it. Text that ReadDecimal does not read gives
 * nullopt.
 */
#include "payment/service/feature/display_price.h"

#include "payment/agents/price_text.h"

namespace Korvane::Services::Accounts::Features {

std::optional<std::string> RoundPrice(std::string_view text, std::string_view separator, std::string_view grouping) {
  auto read = Halvern::Config::ReadDecimal(text, separator, grouping);
  if (!read) return std::nullopt;
  const std::string sign = read->negative ? "-" : "";
  if (read->decimals.empty()) return sign + read->whole;
  if (read->decimals.size() <= 2) return sign + read->whole + std::string(separator) + read->decimals;
  // Halves go to the even neighbour: 4.985 -> 4.98, 4.995 -> 5.00.
  std::string kept = read->whole + read->decimals.substr(0, 2);
  const char next = read->decimals[2];
  bool rest_nonzero = false;
  // At least three decimals are left here, so substr(3) is at worst empty.
  for (char c : std::string_view(read->decimals).substr(3))
    if (c != '0') rest_nonzero = true;
  const bool last_odd = (kept.back() - '0') % 2 == 1;
  if (next > '5' || (next == '5' && (rest_nonzero || last_odd))) {
    // 9.996 is kept as "999"; the carry turns it to "000", i reaches 0, and the inserted 1 makes
    // "1000", printed as "10.00".
    size_t i = kept.size();
    while (i > 0 && kept[i - 1] == '9') kept[--i] = '0';
    if (i == 0)
      kept.insert(kept.begin(), '1');
    else
      ++kept[i - 1];
  }
  return sign + kept.substr(0, kept.size() - 2) + std::string(separator) + kept.substr(kept.size() - 2);
}

}  // namespace Korvane::Services::Accounts::Features
