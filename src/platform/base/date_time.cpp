/*
 * Converts between calendar fields, tick counts, Unix time, ISO 8601 text and the local time zone.
 * A DateTime holds the ticks of its own clock reading, counted from the first day of year 1,
 * together with an offset from UTC in minutes. Calendar fields are worked out from the ticks when
 * asked for. Results outside years 1 to 9999 are refused with an exception, which the parser turns
 * into an empty result.
 */
#include "platform/base/date_time.h"

#include <time.h>

#include <chrono>
#include <cstdio>
#include <limits>

#include "platform/base/clock.h"
#include "platform/base/errors.h"

namespace Platform {
namespace {

namespace chrono = std::chrono;

constexpr int kMaxOffsetMinutes = 14 * 60;

// Tick 0 is the first instant of this day.
constexpr chrono::sys_days kFirstDay{chrono::year(1) / 1 / 1};
using TickDuration = chrono::duration<int64_t, std::ratio<1, DateTime::kTicksPerSecond>>;

// The build fails if either constant disagrees with the calendar. The largest tick is the last one
// before the year 10000.
static_assert(DateTime::kUnixEpochTicks ==
              chrono::duration_cast<TickDuration>(chrono::sys_days{chrono::year(1970) / 1 / 1} - kFirstDay).count());
static_assert(DateTime::kMaxTicks + 1 ==
              chrono::duration_cast<TickDuration>(chrono::sys_days{chrono::year(10000) / 1 / 1} - kFirstDay).count());

constexpr chrono::sys_days DayOf(int64_t ticks) { return kFirstDay + chrono::days(ticks / DateTime::kTicksPerDay); }

chrono::year_month_day CivilOf(int64_t ticks) { return chrono::year_month_day(DayOf(ticks)); }

// Whole seconds of a tick count, rounded toward negative infinity.
int64_t FloorSeconds(int64_t ticks) { return chrono::floor<chrono::seconds>(TickDuration(ticks)).count(); }

void CheckRange(int64_t ticks, int offset_minutes) {
  if (ticks < 0 || ticks > DateTime::kMaxTicks)
    throw ArgumentOutOfRangeException("The date-time is outside years 1-9999.", "ticks");
  if (offset_minutes < -kMaxOffsetMinutes || offset_minutes > kMaxOffsetMinutes)
    throw ArgumentOutOfRangeException("The offset is beyond 14 hours.", "offset");
}

bool Digits(std::string_view text, size_t pos, size_t count, int& out) {
  // Checked before any character is read, so callers may ask for digits past the end of the text
  // and simply get false.
  if (pos + count > text.size()) return false;
  out = 0;
  for (size_t i = pos; i < pos + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    out = out * 10 + (text[i] - '0');
  }
  return true;
}

}  // namespace

TimeSpan TimeSpan::FromParts(int64_t days, int64_t hours, int64_t minutes, int64_t seconds,
                             int64_t milliseconds) {
  // Summed in 128 bits, so large parts of opposite sign can cancel out and only the total has to
  // fit into 64 bits.
  __int128 total = static_cast<__int128>(days) * kTicksPerDay +
                   static_cast<__int128>(hours) * kTicksPerHour +
                   static_cast<__int128>(minutes) * kTicksPerMinute +
                   static_cast<__int128>(seconds) * kTicksPerSecond +
                   static_cast<__int128>(milliseconds) * kTicksPerMillisecond;
  if (total > std::numeric_limits<int64_t>::max() || total < std::numeric_limits<int64_t>::min())
    throw ArgumentOutOfRangeException("TimeSpan overflowed because the duration is too long.");
  return TimeSpan(static_cast<int64_t>(total));
}

TimeSpan TimeSpan::Duration() const {
  // The smallest 64-bit value has no positive counterpart, so negating it would overflow.
  if (ticks_ == std::numeric_limits<int64_t>::min())
    throw ArgumentOutOfRangeException("The duration cannot be returned for the shortest span.");
  return TimeSpan(ticks_ < 0 ? -ticks_ : ticks_);
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   int offset_minutes) {
  const chrono::year_month_day date{chrono::year(year), chrono::month(static_cast<unsigned>(month)),
                                    chrono::day(static_cast<unsigned>(day))};
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || !date.ok() || hour < 0 || hour > 23 ||
      minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 || millisecond > 999)
    throw ArgumentOutOfRangeException("Year, month, day or time of day is out of range.");
  int64_t days = (chrono::sys_days(date) - kFirstDay).count();
  int64_t ticks = days * kTicksPerDay + hour * TimeSpan::kTicksPerHour +
                  minute * TimeSpan::kTicksPerMinute + second * kTicksPerSecond +
                  millisecond * TimeSpan::kTicksPerMillisecond;
  CheckRange(ticks, offset_minutes);
  // The fields are stored as read, without taking the offset off. 12:00 at +02:00 keeps the ticks
  // of 12:00.
  ticks_ = ticks;
  offset_minutes_ = offset_minutes;
}

DateTime DateTime::FromTicks(int64_t ticks, int offset_minutes) {
  CheckRange(ticks, offset_minutes);
  return DateTime(ticks, offset_minutes, 0);
}

DateTime DateTime::FromUnixSeconds(int64_t seconds) {
  // Tested by division before the multiplication below, which could otherwise overflow for large
  // inputs.
  if (seconds > (kMaxTicks - kUnixEpochTicks) / kTicksPerSecond || seconds < -kUnixEpochTicks / kTicksPerSecond)
    throw ArgumentOutOfRangeException("The Unix time is outside years 1-9999.", "seconds");
  return FromTicks(kUnixEpochTicks + seconds * kTicksPerSecond);
}

DateTime DateTime::FromUnixMicros(int64_t micros) {
  // Rounds down, so the rest is never negative: -1 µs becomes second -1 plus 999,999 µs.
  const auto seconds = chrono::floor<chrono::seconds>(chrono::microseconds(micros));
  DateTime whole = FromUnixSeconds(seconds.count());
  return FromTicks(whole.ticks_ + chrono::duration_cast<TickDuration>(chrono::microseconds(micros) - seconds).count());
}

DateTime DateTime::UtcNow() { return FromUnixMicros(GetClock().UtcMicros()); }

DateTime DateTime::Now() { return ToLocal(UtcNow()); }

int64_t DateTime::ToUnixSeconds() const {
  // Rounds down as well, so half a second before 1970 gives -1 and not 0.
  return FloorSeconds(UtcTicks() - kUnixEpochTicks);
}

int DateTime::Year() const { return static_cast<int>(CivilOf(ticks_).year()); }
int DateTime::Month() const { return static_cast<int>(static_cast<unsigned>(CivilOf(ticks_).month())); }
int DateTime::Day() const { return static_cast<int>(static_cast<unsigned>(CivilOf(ticks_).day())); }

DayOfWeek DateTime::DayOfWeek() const {
  // c_encoding counts from Sunday = 0 to Saturday = 6, and the enum's values must follow that
  // numbering. The namespace is spelled out because the method hides the type of the same name.
  return static_cast<Platform::DayOfWeek>(chrono::weekday(DayOf(ticks_)).c_encoding());
}

DateTime DateTime::Add(TimeSpan span) const {
  // The 128-bit sum cannot overflow, so the range check sees the true result.
  __int128 ticks = static_cast<__int128>(ticks_) + span.Ticks();
  if (ticks < 0 || ticks > kMaxTicks)
    throw ArgumentOutOfRangeException("The added or subtracted value results in an un-representable DateTime.");
  return DateTime(static_cast<int64_t>(ticks), offset_minutes_, 0);
}

std::string DateTime::ToIso8601() const {
  char buffer[64];
  int n = std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", Year(), Month(), Day(), Hour(),
                        Minute(), Second());
  std::string out(buffer, static_cast<size_t>(n));
  int64_t fraction = ticks_ % kTicksPerSecond;
  if (fraction != 0) {
    // Padded to seven digits, then trimmed: 5,000,000 ticks give ".5000000" and then ".5". The
    // fraction is not zero here, so the trimming stops at a digit.
    std::snprintf(buffer, sizeof buffer, ".%07lld", static_cast<long long>(fraction));
    std::string f(buffer);
    while (f.back() == '0') f.pop_back();
    out += f;
  }
  // The sign is written separately because dividing a negative offset would put one on the minutes
  // too: -330 must give "-05:30". An offset of zero is written as "+00:00".
  int offset = offset_minutes_ < 0 ? -offset_minutes_ : offset_minutes_;
  std::snprintf(buffer, sizeof buffer, "%c%02d:%02d", offset_minutes_ < 0 ? '-' : '+', offset / 60, offset % 60);
  return out + buffer;
}

std::string DateTime::ToSortableText() const {
  char buffer[32];
  int n = std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", Year(), Month(), Day(), Hour(),
                        Minute(), Second());
  return std::string(buffer, static_cast<size_t>(n));
}

std::optional<DateTime> DateTime::ParseIso8601(std::string_view text) {
  int year, month, day, hour, minute, second = 0;
  // The length test stands before the single characters are indexed, and the order of these
  // conditions must keep it there. A date with hours and minutes, 16 characters, is the shortest
  // text accepted.
  if (!Digits(text, 0, 4, year) || text.size() < 16 || text[4] != '-' || !Digits(text, 5, 2, month) ||
      text[7] != '-' || !Digits(text, 8, 2, day) || (text[10] != 'T' && text[10] != 't' && text[10] != ' ') ||
      !Digits(text, 11, 2, hour) || text[13] != ':' || !Digits(text, 14, 2, minute))
    return std::nullopt;
  size_t pos = 16;
  int64_t fraction = 0;
  if (pos < text.size() && text[pos] == ':') {
    if (!Digits(text, pos + 1, 2, second)) return std::nullopt;
    pos += 3;
    if (pos < text.size() && text[pos] == '.') {
      ++pos;
      size_t digits = 0;
      while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        // Digits after the seventh are read but dropped without rounding, so ".123456789" counts
        // as 1,234,567 ticks.
        if (digits < 7) fraction = fraction * 10 + (text[pos] - '0');
        ++digits;
        ++pos;
      }
      if (digits == 0) return std::nullopt;
      // Short fractions are scaled up to seven digits: ".25" is read as 25 and becomes 2,500,000.
      for (size_t i = digits; i < 7; ++i) fraction *= 10;
    }
  }
  // A text without a zone is taken as offset zero.
  int offset = 0;
  if (pos < text.size()) {
    if (text[pos] == 'Z' || text[pos] == 'z') {
      ++pos;
    } else if (text[pos] == '+' || text[pos] == '-') {
      int oh, om;
      if (!Digits(text, pos + 1, 2, oh) || pos + 3 >= text.size() || text[pos + 3] != ':' ||
          !Digits(text, pos + 4, 2, om) || om > 59)
        return std::nullopt;
      // "-05:30" gives (5 * 60 + 30) * -1 = -330. Hours up to 99 get this far; the constructor
      // below refuses offsets beyond 14 hours.
      offset = (oh * 60 + om) * (text[pos] == '-' ? -1 : 1);
      pos += 6;
    }
  }
  // Catches leftover text, including a zone letter other than Z.
  if (pos != text.size()) return std::nullopt;
  try {
    DateTime whole(year, month, day, hour, minute, second, 0, offset);
    // The fraction is less than a second, so added to a valid whole second it cannot pass the last
    // tick of the year 9999.
    return DateTime(whole.ticks_ + fraction, offset, 0);
  } catch (const ArgumentOutOfRangeException&) {
    return std::nullopt;
  }
}

DateTime ToLocal(const DateTime& value) {
  int64_t utc = value.UtcTicks();
  // Rounding down picks the right second for times before 1970 too. The fraction is not lost,
  // since the result is built from the full tick count.
  time_t seconds = static_cast<time_t>(FloorSeconds(utc - DateTime::kUnixEpochTicks));
  struct tm local {};
  // If the system cannot convert the time, the UTC reading is returned.
  if (!localtime_r(&seconds, &local)) return DateTime::FromTicks(utc);
  int offset = static_cast<int>(local.tm_gmtoff / 60);
  // The offset is added to the ticks because a DateTime stores the local reading, and it is passed
  // along so that UTC can be recovered.
  return DateTime::FromTicks(utc + int64_t{offset} * 60 * DateTime::kTicksPerSecond, offset);
}

// Treats the fields as a reading in the process's own time zone. The offset stored in the value
// plays no part.
int64_t LocalReadingToUtcTicks(const DateTime& value) {
  struct tm fields {};
  fields.tm_year = value.Year() - 1900;
  fields.tm_mon = value.Month() - 1;
  fields.tm_mday = value.Day();
  fields.tm_hour = value.Hour();
  fields.tm_min = value.Minute();
  fields.tm_sec = value.Second();
  // A negative value lets mktime decide whether daylight saving time applies on that date.
  fields.tm_isdst = -1;
  time_t seconds = mktime(&fields);
  // struct tm holds whole seconds only, so the fraction is added back from the original ticks.
  return DateTime::kUnixEpochTicks + static_cast<int64_t>(seconds) * DateTime::kTicksPerSecond +
         value.Ticks() % DateTime::kTicksPerSecond;
}

}  // namespace Platform
