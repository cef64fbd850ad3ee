/*
 * Does calendar arithmetic on ticks, reads whole numbers out of loosely written text and formats
 * doubles, all without shared state. Seconds from outside go through a range-checked conversion,
 * on which the age calculation builds; instants already held as a DateTime are shifted directly,
 * as the weekend rule does.
 */
#include "real_name/real_name_utils.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "platform/base/text.h"

namespace Korvane::RealName::Utils {

using Platform::DateTime;

bool RealNameUtils::IsExpired(const DateTime& now, const DateTime& detectTime, int expireDays) {
  // In 128 bits the deadline cannot overflow: int32 days of ticks need about 71 bits.
  const __int128 deadline = static_cast<__int128>(detectTime.UtcTicks()) +
                            static_cast<__int128>(expireDays) * Platform::TimeSpan::kTicksPerDay;
  // Strict comparison: at exactly detectTime plus expireDays the answer is still false, one tick
  // later it is true.
  return static_cast<__int128>(now.UtcTicks()) > deadline;
}

DateTime RealNameUtils::AtOffset(const DateTime& instant, int offset_minutes) {
  // Starts from the UTC ticks, so a value that already carries another offset is not shifted
  // twice.
  return DateTime::FromTicks(instant.UtcTicks() + int64_t{offset_minutes} * Platform::TimeSpan::kTicksPerMinute,
                             offset_minutes);
}

std::optional<DateTime> RealNameUtils::TryAtOffset(int64_t unixSeconds, int offset_minutes) {
  // Checked before any multiplication: the tick count of the local time must lie in 1-9999.
  const __int128 ticks = DateTime::kUnixEpochTicks + static_cast<__int128>(unixSeconds) * DateTime::kTicksPerSecond +
                         static_cast<__int128>(offset_minutes) * Platform::TimeSpan::kTicksPerMinute;
  // Has to come before the cast to int64_t below: INT64_MAX seconds turned into ticks fit in 128
  // bits but not in 64.
  if (ticks < 0 || ticks > DateTime::kMaxTicks) return std::nullopt;
  if (offset_minutes < -14 * 60 || offset_minutes > 14 * 60) return std::nullopt;
  return DateTime::FromTicks(static_cast<int64_t>(ticks), offset_minutes);
}

bool RealNameUtils::IsWeekendInChina(const DateTime& dateTimeOffset) {
  // Thursday 16:00 UTC is Friday 00:00 at UTC+8 and counts; Sunday 16:00 UTC is already Monday
  // there and does not.
  auto day = AtOffset(dateTimeOffset, 8 * 60).DayOfWeek();
  return day == Platform::DayOfWeek::Friday || day == Platform::DayOfWeek::Saturday ||
         day == Platform::DayOfWeek::Sunday;
}

std::optional<uint32_t> RealNameUtils::TryAgeAt(int64_t birthUnixSeconds, const DateTime& now, int offset_minutes) {
  const auto birth = TryAtOffset(birthUnixSeconds, offset_minutes);
  const auto today = TryAtOffset(now.ToUnixSeconds(), offset_minutes);
  if (!birth || !today) return std::nullopt;
  int age = today->Year() - birth->Year();
  // Born on 15 June 2012, a player is 18 - 1 = 17 on 14 June 2030 and 18 the day after. A birthday
  // on 29 February counts from 1 March in a common year.
  if (today->Month() < birth->Month() || (today->Month() == birth->Month() && today->Day() < birth->Day())) --age;
  return age < 0 ? 0u : static_cast<uint32_t>(age);
}

std::optional<int32_t> RealNameUtils::ParseWholeNumber(std::string_view text) {
  text = Platform::Text::Trim(text);
  auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  size_t at = 0;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  // The digits of the integer and the fractional part, and the power of ten they stand at.
  std::string digits;
  // The point itself is not stored: each fractional digit lowers scale by one and the exponent is
  // added to it. "1.7e9" becomes digits "17" with scale -1 + 9 = 8.
  int64_t scale = 0;
  bool any = false;
  for (; at < text.size() && isDigit(text[at]); ++at, any = true) digits += text[at];
  if (at < text.size() && text[at] == '.') {
    for (++at; at < text.size() && isDigit(text[at]); ++at, any = true, --scale) digits += text[at];
  }
  if (!any) return std::nullopt;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    bool negativeExponent = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negativeExponent = text[at++] == '-';
    if (at == text.size() || !isDigit(text[at])) return std::nullopt;
    // Capped: any exponent this large already leaves int32 (or, below zero, every digit).
    int64_t exponent = 0;
    for (; at < text.size() && isDigit(text[at]); ++at) exponent = std::min<int64_t>(exponent * 10 + (text[at] - '0'), 1'000'000);
    scale += negativeExponent ? -exponent : exponent;
  }
  if (at != text.size()) return std::nullopt;

  // For "0.00" no other digit is found, the erase clears the whole string and the result is 0.
  // Otherwise the first digit is now non-zero, which stops the loop below before digits can run
  // empty.
  digits.erase(0, digits.find_first_not_of('0'));
  if (digits.empty()) return 0;
  // Digits below the units must be zeros: the number is whole or it is no answer.
  for (; scale < 0; ++scale) {
    if (digits.back() != '0') return std::nullopt;
    digits.pop_back();
  }
  // Allows ten digits at most, so the int64_t arithmetic below cannot overflow. 9999999999 gets
  // past this line and is refused by the int32 comparison.
  if (static_cast<int64_t>(digits.size()) + scale > std::numeric_limits<int32_t>::digits10 + 1) return std::nullopt;
  int64_t value = 0;
  for (char c : digits) value = value * 10 + (c - '0');
  for (int64_t i = 0; i < scale; ++i) value *= 10;
  if (negative) value = -value;
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) return std::nullopt;
  return static_cast<int32_t>(value);
}

std::string RealNameUtils::NumberText(double value) {
  char buffer[64];
  // Without a format argument to_chars picks the shortest text that reads back as the same double,
  // whatever the locale.
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return error == std::errc() ? std::string(buffer, end) : std::string("NaN");
}

}  // namespace Korvane::RealName::Utils
