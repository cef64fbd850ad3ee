#include "payment/service/feature/display_price.h"

#include <cctype>

namespace Korvane::Services::Accounts::Features {

namespace {

bool AllDigits(std::string_view text) {
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

}  // namespace

std::optional<std::string> RoundPrice(std::string_view text, std::string_view separator) {
  text = Trim(text);
  std::string sign;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    if (text.front() == '-') sign = "-";
    text.remove_prefix(1);
  }
  std::string_view whole = text;
  std::string_view decimals;
  bool has_point = false;
  for (std::string_view point : {std::string_view("."), separator}) {
    if (point.empty()) continue;
    if (auto at = text.find(point); at != std::string_view::npos) {
      whole = text.substr(0, at);
      decimals = text.substr(at + point.size());
      has_point = true;
      break;
    }
  }
  if ((whole.empty() && decimals.empty()) || !AllDigits(whole) || !AllDigits(decimals)) return std::nullopt;
  if (has_point && decimals.empty()) return std::nullopt;
  std::string digits = std::string(whole.empty() ? "0" : whole);
  if (decimals.size() <= 2) {
    return sign + digits + (has_point ? "." + std::string(decimals) : std::string());
  }
  // Halves go to the even neighbour: 4.985 -> 4.98, 4.995 -> 5.00.
  std::string kept = digits + std::string(decimals.substr(0, 2));
  const char next = decimals[2];
  bool rest_nonzero = false;
  for (char c : decimals.substr(3))
    if (c != '0') rest_nonzero = true;
  const bool last_odd = (kept.back() - '0') % 2 == 1;
  const bool up = next > '5' || (next == '5' && (rest_nonzero || last_odd));
  if (up) {
    size_t i = kept.size();
    while (i > 0) {
      --i;
      if (kept[i] == '9') {
        kept[i] = '0';
      } else {
        ++kept[i];
        break;
      }
      if (i == 0) kept.insert(kept.begin(), '1');
    }
  }
  std::string out = kept.substr(0, kept.size() - 2) + "." + kept.substr(kept.size() - 2);
  return sign + out;
}

}  // namespace Korvane::Services::Accounts::Features
