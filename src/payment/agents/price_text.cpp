#include "payment/agents/price_text.h"

#include <unicode/dcfmtsym.h>
#include <unicode/locid.h>

#include <limits>

#include "platform/base/text.h"
#include "platform/engine/application.h"

namespace Halvern::Config {

std::string DecimalSeparator() {
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale locale = icu::Locale::forLanguageTag(Platform::Application::CultureName(), status);
  if (U_FAILURE(status)) return ".";
  icu::DecimalFormatSymbols symbols(locale, status);
  if (U_FAILURE(status)) return ".";
  std::string separator;
  symbols.getSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol).toUTF8String(separator);
  return separator.empty() ? "." : separator;
}

std::string FormatHundredths(int64_t hundredths, std::string_view separator) {
  // Unsigned, so the most negative value has a magnitude too.
  const bool negative = hundredths < 0;
  const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(hundredths) : static_cast<uint64_t>(hundredths);
  const uint64_t cents = magnitude % 100;
  std::string text = negative ? "-" : "";
  text += std::to_string(magnitude / 100);
  text += separator;
  text += static_cast<char>('0' + cents / 10);
  text += static_cast<char>('0' + cents % 10);
  return text;
}

std::optional<int64_t> ParseHundredths(std::string_view text, std::string_view separator) {
  text = Platform::Text::Trim(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  std::string_view whole = text;
  std::string_view decimals;
  size_t point = std::string_view::npos;
  size_t point_length = 0;
  if (!separator.empty() && (point = text.find(separator)) != std::string_view::npos) {
    point_length = separator.size();
  } else if ((point = text.find('.')) != std::string_view::npos) {
    point_length = 1;
  }
  if (point != std::string_view::npos) {
    whole = text.substr(0, point);
    decimals = text.substr(point + point_length);
  }
  auto digits = [](std::string_view part) {
    for (char c : part)
      if (c < '0' || c > '9') return false;
    return true;
  };
  if ((whole.empty() && decimals.empty()) || !digits(whole) || !digits(decimals)) return std::nullopt;

  // Accumulated as a negative magnitude, which reaches int64's minimum too.
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  int64_t value = 0;
  auto push = [&](char digit) {
    if (value < (kMin + (digit - '0')) / 10) return false;
    value = value * 10 - (digit - '0');
    return true;
  };
  for (char c : whole)
    if (!push(c)) return std::nullopt;
  for (size_t i = 0; i < 2; ++i)
    if (!push(i < decimals.size() ? decimals[i] : '0')) return std::nullopt;
  if (negative) return value;
  if (value == kMin) return std::nullopt;
  return -value;
}

}  // namespace Halvern::Config
