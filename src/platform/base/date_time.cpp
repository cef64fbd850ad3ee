#include "platform/base/date_time.h"

#include <time.h>

#include <cstdio>
#include <limits>

#include "platform/base/clock.h"
#include "platform/base/errors.h"

namespace Platform {
namespace {

constexpr int kMaxOffsetMinutes = 14 * 60;

// Days since 1970-01-01 of a proleptic Gregorian date.
constexpr int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

struct Civil {
  int64_t year;
  unsigned month;
  unsigned day;
};

constexpr Civil CivilFromDays(int64_t z) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t y = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  return {y + (m <= 2), m, d};
}

bool IsLeap(int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int64_t y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

Civil CivilOf(int64_t ticks) {
  return CivilFromDays(ticks / DateTime::kTicksPerDay - DateTime::kUnixEpochTicks / DateTime::kTicksPerDay);
}

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

void CheckRange(int64_t ticks, int offset_minutes) {
  if (ticks < 0 || ticks > DateTime::kMaxTicks)
    throw ArgumentOutOfRangeException("The date-time is outside years 1-9999.", "ticks");
  if (offset_minutes < -kMaxOffsetMinutes || offset_minutes > kMaxOffsetMinutes)
    throw ArgumentOutOfRangeException("The offset is beyond 14 hours.", "offset");
}

bool Digits(std::string_view text, size_t pos, size_t count, int& out) {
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
  if (ticks_ == std::numeric_limits<int64_t>::min())
    throw ArgumentOutOfRangeException("The duration cannot be returned for the shortest span.");
  return TimeSpan(ticks_ < 0 ? -ticks_ : ticks_);
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   int offset_minutes) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
      day > DaysInMonth(year, month) || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
      second < 0 || second > 59 || millisecond < 0 || millisecond > 999)
    throw ArgumentOutOfRangeException("Year, month, day or time of day is out of range.");
  int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) +
                 kUnixEpochTicks / kTicksPerDay;
  int64_t ticks = days * kTicksPerDay + hour * TimeSpan::kTicksPerHour +
                  minute * TimeSpan::kTicksPerMinute + second * kTicksPerSecond +
                  millisecond * TimeSpan::kTicksPerMillisecond;
  CheckRange(ticks, offset_minutes);
  ticks_ = ticks;
  offset_minutes_ = offset_minutes;
}

DateTime DateTime::FromTicks(int64_t ticks, int offset_minutes) {
  CheckRange(ticks, offset_minutes);
  return DateTime(ticks, offset_minutes, 0);
}

DateTime DateTime::FromUnixSeconds(int64_t seconds) {
  if (seconds > (kMaxTicks - kUnixEpochTicks) / kTicksPerSecond || seconds < -kUnixEpochTicks / kTicksPerSecond)
    throw ArgumentOutOfRangeException("The Unix time is outside years 1-9999.", "seconds");
  return FromTicks(kUnixEpochTicks + seconds * kTicksPerSecond);
}

DateTime DateTime::FromUnixMicros(int64_t micros) {
  int64_t seconds = FloorDiv(micros, 1'000'000);
  DateTime whole = FromUnixSeconds(seconds);
  return FromTicks(whole.ticks_ + (micros - seconds * 1'000'000) * 10);
}

DateTime DateTime::UtcNow() { return FromUnixMicros(GetClock().UtcMicros()); }

DateTime DateTime::Now() { return ToLocal(UtcNow()); }

int64_t DateTime::ToUnixSeconds() const {
  return FloorDiv(UtcTicks() - kUnixEpochTicks, kTicksPerSecond);
}

int DateTime::Year() const { return static_cast<int>(CivilOf(ticks_).year); }
int DateTime::Month() const { return static_cast<int>(CivilOf(ticks_).month); }
int DateTime::Day() const { return static_cast<int>(CivilOf(ticks_).day); }

DayOfWeek DateTime::DayOfWeek() const {
  // 0001-01-01 was a Monday.
  return static_cast<Platform::DayOfWeek>((ticks_ / kTicksPerDay + 1) % 7);
}

DateTime DateTime::Add(TimeSpan span) const {
  __int128 ticks = static_cast<__int128>(ticks_) + span.Ticks();
  if (ticks < 0 || ticks > kMaxTicks)
    throw ArgumentOutOfRangeException("The added or subtracted value results in an un-representable DateTime.");
  return DateTime(static_cast<int64_t>(ticks), offset_minutes_, 0);
}

std::string DateTime::ToIso8601() const {
  Civil c = CivilOf(ticks_);
  char buffer[64];
  int n = std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02d", static_cast<int>(c.year),
                        c.month, c.day, Hour(), Minute(), Second());
  std::string out(buffer, static_cast<size_t>(n));
  int64_t fraction = ticks_ % kTicksPerSecond;
  if (fraction != 0) {
    std::snprintf(buffer, sizeof buffer, ".%07lld", static_cast<long long>(fraction));
    std::string f(buffer);
    while (f.back() == '0') f.pop_back();
    out += f;
  }
  int offset = offset_minutes_ < 0 ? -offset_minutes_ : offset_minutes_;
  std::snprintf(buffer, sizeof buffer, "%c%02d:%02d", offset_minutes_ < 0 ? '-' : '+', offset / 60, offset % 60);
  return out + buffer;
}

std::optional<DateTime> DateTime::ParseIso8601(std::string_view text) {
  int year, month, day, hour, minute, second = 0;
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
        if (digits < 7) fraction = fraction * 10 + (text[pos] - '0');
        ++digits;
        ++pos;
      }
      if (digits == 0) return std::nullopt;
      for (size_t i = digits; i < 7; ++i) fraction *= 10;
    }
  }
  int offset = 0;
  if (pos < text.size()) {
    if (text[pos] == 'Z' || text[pos] == 'z') {
      ++pos;
    } else if (text[pos] == '+' || text[pos] == '-') {
      int oh, om;
      if (!Digits(text, pos + 1, 2, oh) || pos + 3 >= text.size() || text[pos + 3] != ':' ||
          !Digits(text, pos + 4, 2, om) || om > 59)
        return std::nullopt;
      offset = (oh * 60 + om) * (text[pos] == '-' ? -1 : 1);
      pos += 6;
    }
  }
  if (pos != text.size()) return std::nullopt;
  try {
    DateTime whole(year, month, day, hour, minute, second, 0, offset);
    return DateTime(whole.ticks_ + fraction, offset, 0);
  } catch (const ArgumentOutOfRangeException&) {
    return std::nullopt;
  }
}

DateTime ToLocal(const DateTime& value) {
  int64_t utc = value.UtcTicks();
  time_t seconds = static_cast<time_t>(FloorDiv(utc - DateTime::kUnixEpochTicks, DateTime::kTicksPerSecond));
  struct tm local {};
  if (!localtime_r(&seconds, &local)) return DateTime::FromTicks(utc);
  int offset = static_cast<int>(local.tm_gmtoff / 60);
  return DateTime::FromTicks(utc + int64_t{offset} * 60 * DateTime::kTicksPerSecond, offset);
}

int64_t LocalReadingToUtcTicks(const DateTime& value) {
  struct tm fields {};
  fields.tm_year = value.Year() - 1900;
  fields.tm_mon = value.Month() - 1;
  fields.tm_mday = value.Day();
  fields.tm_hour = value.Hour();
  fields.tm_min = value.Minute();
  fields.tm_sec = value.Second();
  fields.tm_isdst = -1;
  time_t seconds = mktime(&fields);
  return DateTime::kUnixEpochTicks + static_cast<int64_t>(seconds) * DateTime::kTicksPerSecond +
         value.Ticks() % DateTime::kTicksPerSecond;
}

}  // namespace Platform
