// Dates and durations. g++ 12 has no std::chrono time zones, so this is the one date-time type
// of the system: a clock reading (100 ns ticks since 0001-01-01T00:00) plus the offset from
// UTC at which it was read. Local-zone conversions go through localtime_r/mktime and follow
// $TZ, so tests set TZ (and call tzset) to pin the zone.
//
//   DateTime::Now()                       local reading of the process clock, with its offset
//   DateTime(2000, 1, 1)                  a zone-less calendar value (offset 0)
//   DateTime::FromUnixSeconds(s)          the UTC reading of an instant
//   ToLocal(DateTime::FromUnixSeconds(s)) the same instant read in the local zone
//
// Arithmetic works on the clock reading and keeps the offset; UtcTicks() gives the instant.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

class TimeSpan {
 public:
  static constexpr int64_t kTicksPerMillisecond = 10'000;
  static constexpr int64_t kTicksPerSecond = 10'000'000;
  static constexpr int64_t kTicksPerMinute = 60 * kTicksPerSecond;
  static constexpr int64_t kTicksPerHour = 60 * kTicksPerMinute;
  static constexpr int64_t kTicksPerDay = 24 * kTicksPerHour;

  constexpr TimeSpan() = default;
  constexpr explicit TimeSpan(int64_t ticks) : ticks_(ticks) {}
  // days, hours, minutes, seconds, milliseconds added up; ArgumentOutOfRangeException when the
  // total does not fit.
  static TimeSpan FromParts(int64_t days, int64_t hours, int64_t minutes, int64_t seconds,
                            int64_t milliseconds = 0);
  static TimeSpan FromDays(int64_t days) { return FromParts(days, 0, 0, 0); }
  static TimeSpan FromHours(int64_t hours) { return FromParts(0, hours, 0, 0); }
  static TimeSpan FromMinutes(int64_t minutes) { return FromParts(0, 0, minutes, 0); }
  static TimeSpan FromSeconds(int64_t seconds) { return FromParts(0, 0, 0, seconds); }
  static TimeSpan FromMilliseconds(int64_t ms) { return FromParts(0, 0, 0, 0, ms); }

  constexpr int64_t Ticks() const { return ticks_; }
  // Components, truncated toward zero; all negative (or zero) for a negative span.
  constexpr int64_t Days() const { return ticks_ / kTicksPerDay; }
  constexpr int Hours() const { return static_cast<int>(ticks_ / kTicksPerHour % 24); }
  constexpr int Minutes() const { return static_cast<int>(ticks_ / kTicksPerMinute % 60); }
  constexpr int Seconds() const { return static_cast<int>(ticks_ / kTicksPerSecond % 60); }
  constexpr int Milliseconds() const { return static_cast<int>(ticks_ / kTicksPerMillisecond % 1000); }
  constexpr double TotalDays() const { return static_cast<double>(ticks_) / kTicksPerDay; }
  constexpr double TotalHours() const { return static_cast<double>(ticks_) / kTicksPerHour; }
  constexpr double TotalMinutes() const { return static_cast<double>(ticks_) / kTicksPerMinute; }
  constexpr double TotalSeconds() const { return static_cast<double>(ticks_) / kTicksPerSecond; }
  constexpr int64_t TotalMillisecondsWhole() const { return ticks_ / kTicksPerMillisecond; }
  // The absolute value (the shortest negative span has none: ArgumentOutOfRangeException).
  TimeSpan Duration() const;

  constexpr TimeSpan operator-() const { return TimeSpan(-ticks_); }
  friend constexpr TimeSpan operator+(TimeSpan a, TimeSpan b) { return TimeSpan(a.ticks_ + b.ticks_); }
  friend constexpr TimeSpan operator-(TimeSpan a, TimeSpan b) { return TimeSpan(a.ticks_ - b.ticks_); }
  friend constexpr auto operator<=>(TimeSpan, TimeSpan) = default;

 private:
  int64_t ticks_ = 0;
};

enum class DayOfWeek { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

class DateTime {
 public:
  static constexpr int64_t kTicksPerSecond = TimeSpan::kTicksPerSecond;
  static constexpr int64_t kTicksPerDay = TimeSpan::kTicksPerDay;
  // 0001-01-01 to 1970-01-01.
  static constexpr int64_t kUnixEpochTicks = 719162LL * kTicksPerDay;
  // 9999-12-31T23:59:59.9999999.
  static constexpr int64_t kMaxTicks = 3652059LL * kTicksPerDay - 1;

  // 0001-01-01T00:00, offset 0.
  constexpr DateTime() = default;
  // A calendar value; ArgumentOutOfRangeException for a date or time that does not exist, an
  // offset beyond ±14 h, or a reading outside years 1-9999.
  DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
           int millisecond = 0, int offset_minutes = 0);
  static DateTime FromTicks(int64_t ticks, int offset_minutes = 0);

  // The instant as read in UTC (offset 0).
  static DateTime FromUnixSeconds(int64_t seconds);
  static DateTime FromUnixMicros(int64_t micros);
  // The process clock (GetClock()) read in UTC, and in the local zone with its offset.
  static DateTime UtcNow();
  static DateTime Now();

  // The clock reading and its offset.
  constexpr int64_t Ticks() const { return ticks_; }
  constexpr int OffsetMinutes() const { return offset_minutes_; }
  // The instant, as ticks of the UTC reading.
  constexpr int64_t UtcTicks() const { return ticks_ - int64_t{offset_minutes_} * 60 * kTicksPerSecond; }
  // Whole seconds of the instant since the Unix epoch, rounded toward negative infinity.
  int64_t ToUnixSeconds() const;

  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const { return static_cast<int>(ticks_ / TimeSpan::kTicksPerHour % 24); }
  int Minute() const { return static_cast<int>(ticks_ / TimeSpan::kTicksPerMinute % 60); }
  int Second() const { return static_cast<int>(ticks_ / kTicksPerSecond % 60); }
  int Millisecond() const { return static_cast<int>(ticks_ / TimeSpan::kTicksPerMillisecond % 1000); }
  Platform::DayOfWeek DayOfWeek() const;
  // Midnight of the same day, same offset.
  DateTime Date() const { return FromTicks(ticks_ - ticks_ % kTicksPerDay, offset_minutes_); }
  TimeSpan TimeOfDay() const { return TimeSpan(ticks_ % kTicksPerDay); }

  // ArgumentOutOfRangeException when the result leaves years 1-9999.
  DateTime Add(TimeSpan span) const;
  DateTime AddDays(int64_t days) const { return Add(TimeSpan::FromDays(days)); }
  DateTime AddSeconds(int64_t seconds) const { return Add(TimeSpan::FromSeconds(seconds)); }
  // The difference of the clock readings (offsets are not looked at).
  friend TimeSpan operator-(const DateTime& a, const DateTime& b) { return TimeSpan(a.ticks_ - b.ticks_); }
  friend DateTime operator+(const DateTime& a, TimeSpan b) { return a.Add(b); }
  friend DateTime operator-(const DateTime& a, TimeSpan b) { return a.Add(-b); }
  // Compares clock readings, then offsets; compare UtcTicks() for instants of different offsets.
  friend constexpr auto operator<=>(const DateTime&, const DateTime&) = default;

  // "2024-03-05T07:08:09+08:00", with ".fffffff" (trailing zeros dropped) when there are
  // sub-second ticks; "Z" is never written.
  std::string ToIso8601() const;
  // The clock reading as "2024-03-05 07:08:09" (no fraction, no offset), as lists show times.
  std::string ToSortableText() const;
  // Reads "YYYY-MM-DDTHH:MM[:SS[.f...]]" with an optional "Z" or "±HH:MM" (none: offset 0);
  // fractions beyond 7 digits are cut. nullopt for anything else.
  static std::optional<DateTime> ParseIso8601(std::string_view text);

 private:
  constexpr DateTime(int64_t ticks, int offset_minutes, int) : ticks_(ticks), offset_minutes_(offset_minutes) {}

  int64_t ticks_ = 0;
  int offset_minutes_ = 0;
};

// The instant of value read in the device's local zone (its offset at that instant).
DateTime ToLocal(const DateTime& value);
// Takes the clock reading of value as local wall-clock time (its offset is not looked at) and
// gives the instant as UTC ticks; a reading that falls into a DST gap or overlap resolves as
// mktime does.
int64_t LocalReadingToUtcTicks(const DateTime& value);

}  // namespace Platform
