/*
 * Converts between Unix seconds, local date-times and day indexes, and turns durations into short
 * Chinese texts. The functions hold no state and build on each other: the overloads taking seconds
 * convert them and pass them on, and the countdown text first picks a unit and then words it.
 */
#include "service_core/time_util.h"

#include <cmath>

#include "platform/base/errors.h"

namespace Korvane::Services::Core::Libs {

using Platform::DateTime;
using Platform::TimeSpan;

int64_t TimeUtil::Unix(const DateTime& dateTime) {
  return (Platform::LocalReadingToUtcTicks(dateTime) - DateTime::kUnixEpochTicks) / DateTime::kTicksPerSecond;
}

DateTime TimeUtil::ToDateTime(int64_t unixSeconds) { return Platform::ToLocal(DateTime::FromUnixSeconds(unixSeconds)); }

DateTime TimeUtil::Add2000_01_01Day(int dayIndex) { return DayOrigin().AddDays(dayIndex); }

// Truncation makes day 0 two days wide: noon on 1999-12-31 gives 0, as does noon on 2000-01-01.
int TimeUtil::Subtract2000_01_01Day(const DateTime& dateTime) {
  return static_cast<int>((dateTime - DayOrigin()).Days());
}

// Goes through local time, so the index changes at local midnight, not at midnight UTC.
int TimeUtil::Subtract2000_01_01Day(int64_t unixSeconds) { return Subtract2000_01_01Day(ToDateTime(unixSeconds)); }

// The night spans midnight, so the two hour tests are joined with "or".
bool TimeUtil::AtNight(const DateTime& dateTime) { return dateTime.Hour() >= 22 || dateTime.Hour() < 8; }

std::pair<TimeUnit, int> TimeUtil::GetTimeMaxUnitFromDay2Minute(int resetSeconds) {
  return GetTimeMaxUnitFromDay2Minute(TimeSpan::FromSeconds(resetSeconds));
}

std::pair<TimeUnit, int> TimeUtil::GetTimeMaxUnitFromDay2Minute(const TimeSpan& timeSpan) {
  if (timeSpan.Ticks() <= 0) return {TimeUnit::Invalid, 0};
  if (timeSpan.Ticks() >= TimeSpan::kTicksPerDay) return {TimeUnit::Day, static_cast<int>(timeSpan.Days())};
  if (timeSpan.Ticks() < TimeSpan::kTicksPerHour) {
    int minutes = static_cast<int>(timeSpan.Ticks() / TimeSpan::kTicksPerMinute);
    // Under a minute still counts as one: 30 seconds give (Minute, 1), so a running countdown does
    // not show zero.
    return {TimeUnit::Minute, minutes < 1 ? 1 : minutes};
  }
  // From one hour up to just under a day: 7199 seconds give (Hour, 1).
  return {TimeUnit::Hour, static_cast<int>(timeSpan.Ticks() / TimeSpan::kTicksPerHour)};
}

std::string TimeUtil::GetTimeMaxUnitFromDay2MinuteStr(int64_t resetSeconds) {
  return GetUnitStr(GetTimeMaxUnitFromDay2Minute(TimeSpan::FromSeconds(resetSeconds)));
}

// (Invalid, 0), the result for a span that has run out, reads "0分钟".
std::string TimeUtil::GetUnitStr(const std::pair<TimeUnit, int>& unit) {
  const char* word;
  switch (unit.first) {
    case TimeUnit::Millsecond: word = "毫秒"; break;
    case TimeUnit::Second: word = "秒"; break;
    case TimeUnit::Hour: word = "小时"; break;
    case TimeUnit::Day: word = "日"; break;
    case TimeUnit::Month: word = "月"; break;
    case TimeUnit::Year: word = "年"; break;
    default: word = "分钟"; break;
  }
  return std::to_string(unit.second) + word;
}

std::string TimeUtil::ToReadableAgeString(const TimeSpan& span) {
  return std::to_string(static_cast<int64_t>(std::round(static_cast<double>(span.Days()) / 365.25)));
}

std::string TimeUtil::ToReadableString(const TimeSpan& span) {
  // Needs a whole minute already: 3 min 31 s reads "4分钟", but 1 h 0 min 45 s stays "1小时".
  bool round_up = span.Minutes() >= 1 && span.Seconds() > 30;
  TimeSpan magnitude = span.Duration();
  std::string text;
  // The tests use the magnitude, so the parts of a negative span are not skipped; the numbers
  // printed come from the span itself.
  if (magnitude.Days() >= 1) text += std::to_string(span.Days()) + "天";
  if (magnitude.Hours() >= 1) text += std::to_string(span.Hours()) + "小时";
  if (magnitude.Minutes() >= 1) text += std::to_string(span.Minutes() + (round_up ? 1 : 0)) + "分钟";
  if (text.empty()) text = std::to_string(span.Seconds()) + "秒";
  return text;
}

DateTime TimeUtil::StartOfDay(const DateTime& date) { return date.Date(); }

DateTime TimeUtil::EndOfDay(const DateTime& date) { return date.Date().AddDays(1) - TimeSpan(1); }

}  // namespace Korvane::Services::Core::Libs
