#include "payment/agents/price_text.h"

#include <unicode/dcfmtsym.h>
#include <unicode/locid.h>

#include <limits>

#include "platform/base/text.h"
#include "platform/engine/application.h"

namespace Halvern::Config {

namespace {

// A symbol of the current culture's number format; fallback when the culture is unknown.
std::string NumberSymbol(icu::DecimalFormatSymbols::ENumberFormatSymbol symbol, const char* fallback) {
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale locale = icu::Locale::forLanguageTag(Platform::Application::CultureName(), status);
  if (U_FAILURE(status)) return fallback;
  icu::DecimalFormatSymbols symbols(locale, status);
  if (U_FAILURE(status)) return fallback;
  std::string text;
  symbols.getSymbol(symbol).toUTF8String(text);
  return text.empty() ? fallback : text;
}

bool AllDigits(std::string_view part) {
  for (char c : part)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

std::string DecimalSeparator() { return NumberSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol, "."); }

std::string GroupingSeparator() { return NumberSymbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol, ","); }

std::optional<DecimalDigits> ReadDecimal(std::string_view text, std::string_view separator,
                                         std::string_view grouping) {
  text = Platform::Text::Trim(text);
  DecimalDigits read;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    read.negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (grouping == separator) grouping = {};
  std::string_view point = separator;
  size_t at = separator.empty() ? std::string_view::npos : text.find(separator);
  if (at == std::string_view::npos && grouping != ".") {
    point = ".";
    at = text.find('.');
  }
  std::string_view whole = text;
  if (at != std::string_view::npos) {
    whole = text.substr(0, at);
    read.decimals = std::string(text.substr(at + point.size()));
  }
  if (!AllDigits(read.decimals)) return std::nullopt;
  // Groups: one to three digits first, three after each separator.
  for (size_t start = 0, group = 0;; ++group) {
    const size_t next = grouping.empty() ? std::string_view::npos : whole.find(grouping, start);
    const std::string_view part = whole.substr(start, next == std::string_view::npos ? std::string_view::npos : next - start);
    const bool grouped = next != std::string_view::npos || group > 0;
    if (!AllDigits(part) || (grouped && (part.empty() || (group == 0 ? part.size() > 3 : part.size() != 3))))
      return std::nullopt;
    read.whole += part;
    if (next == std::string_view::npos) break;
    start = next + grouping.size();
  }
  if (read.whole.empty() && read.decimals.empty()) return std::nullopt;
  if (read.whole.empty()) read.whole.push_back('0');
  return read;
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
  auto read = ReadDecimal(text, separator);
  if (!read) return std::nullopt;
  // Accumulated as a negative magnitude, which reaches int64's minimum too.
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  int64_t value = 0;
  auto push = [&](char digit) {
    if (value < (kMin + (digit - '0')) / 10) return false;
    value = value * 10 - (digit - '0');
    return true;
  };
  for (char c : read->whole)
    if (!push(c)) return std::nullopt;
  for (size_t i = 0; i < 2; ++i)
    if (!push(i < read->decimals.size() ? read->decimals[i] : '0')) return std::nullopt;
  if (read->negative) return value;
  if (value == kMin) return std::nullopt;
  return -value;
}

}  // namespace Halvern::Config
