// Date-time helpers of the service core: Unix seconds, a day index counted from 2000-01-01,
// the night test, and readable durations with Chinese unit words. Local time is the device's
// zone ($TZ), through Platform::DateTime.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "platform/base/date_time.h"
#include "platform/json/enum_names.h"

namespace Korvane::Services::Core::Libs {

enum class TimeUnit : int32_t {
  Invalid = 0,
  Millsecond = 1,
  Second = 2,
  Minute = 3,
  Hour = 4,
  Day = 5,
  Week = 6,
  Month = 7,
  Year = 8,
};
JSON_ENUM(TimeUnit, Invalid, Millsecond, Second, Minute, Hour, Day, Week, Month, Year);

class TimeUtil {
 public:
  // 2000-01-01 00:00, no zone.
  static Platform::DateTime DayOrigin() { return Platform::DateTime(2000, 1, 1); }
  // 1970-01-01 00:00 UTC.
  static Platform::DateTime Epoch() { return Platform::DateTime(1970, 1, 1); }

  // Whole seconds from the epoch to dateTime read as local wall-clock time (its own offset is
  // not looked at), truncated toward zero.
  static int64_t Unix(const Platform::DateTime& dateTime);
  // The instant unixSeconds after the epoch, as a local date-time.
  static Platform::DateTime ToDateTime(int64_t unixSeconds);
  // 2000-01-01 00:00 plus dayIndex days.
  static Platform::DateTime Add2000_01_01Day(int dayIndex);
  // Whole days from 2000-01-01 00:00 to dateTime, truncated toward zero.
  static int Subtract2000_01_01Day(const Platform::DateTime& dateTime);
  static int Subtract2000_01_01Day(int64_t unixSeconds);
  // 22:00 or later, or before 08:00.
  static bool AtNight(const Platform::DateTime& dateTime);

  // The largest of day, hour and minute that fits: (Invalid, 0) for a span of zero or less;
  // (Day, whole days) from one day; (Minute, whole minutes but at least 1) under one hour;
  // else (Hour, whole hours).
  static std::pair<TimeUnit, int> GetTimeMaxUnitFromDay2Minute(int resetSeconds);
  static std::pair<TimeUnit, int> GetTimeMaxUnitFromDay2Minute(const Platform::TimeSpan& timeSpan);
  // ArgumentOutOfRangeException for more seconds than a span holds.
  static std::string GetTimeMaxUnitFromDay2MinuteStr(int64_t resetSeconds);
  // The number followed by its unit word; "分钟" for Minute and every unit without a word.
  static std::string GetUnitStr(const std::pair<TimeUnit, int>& unit);

  // Whole days / 365.25, rounded half away from zero: 6574 days give "18".
  static std::string ToReadableAgeString(const Platform::TimeSpan& span);
  // "1天2小时4分钟", "45秒": the day, hour and minute parts that are not zero (the minutes
  // rounded up when there are more than 30 seconds, without carrying into the hours), or the
  // seconds when all three are zero.
  static std::string ToReadableString(const Platform::TimeSpan& span);

  // The date at 00:00; the next day's 00:00 less one tick (100 ns).
  static Platform::DateTime StartOfDay(const Platform::DateTime& date);
  static Platform::DateTime EndOfDay(const Platform::DateTime& date);
};

}  // namespace Korvane::Services::Core::Libs
