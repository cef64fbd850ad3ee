/*
 * Checks the date type against hand-worked values, by round trips over years 1-9999, and against
 * gmtime_r as an independent calendar. Only the zone test depends on TZ, which belongs to the
 * whole process, so it pins a zone before each group of conversions and ends on UTC.
 */
#include <time.h>

#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/base/date_time.h"
#include "platform/base/errors.h"

namespace Platform {
namespace {

// POSIX zone texts need no zone files: UTC+8 all year, and a zone with summer time.
void SetZone(const char* tz) {
  // The 1 replaces a TZ already in the environment. tzset must follow, since localtime_r need not
  // reread TZ by itself.
  setenv("TZ", tz, 1);
  tzset();
}

TEST(DateTime, CalendarFieldsAndArithmetic) {
  DateTime d(2024, 2, 29, 23, 59, 58, 250);
  EXPECT_EQ(d.Year(), 2024);
  EXPECT_EQ(d.Month(), 2);
  EXPECT_EQ(d.Day(), 29);
  EXPECT_EQ(d.Millisecond(), 250);
  EXPECT_EQ(d.DayOfWeek(), DayOfWeek::Thursday);
  // 23:59:58.250 plus 2 s crosses midnight on a leap day, so day, month and time of day all carry
  // over.
  DateTime next = d.AddSeconds(2);
  EXPECT_EQ(next.Month(), 3);
  EXPECT_EQ(next.Day(), 1);
  EXPECT_EQ((next - d).TotalMillisecondsWhole(), 2000);
  EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), DateTime::kUnixEpochTicks);
  EXPECT_EQ(DateTime::FromUnixSeconds(-1).Year(), 1969);
  EXPECT_EQ(DateTime::FromUnixSeconds(-1).ToUnixSeconds(), -1);
  EXPECT_THROW(DateTime(2023, 2, 29), ArgumentOutOfRangeException);
  // Midnight of the last day plus 24 h is one tick past kMaxTicks.
  EXPECT_THROW(DateTime(9999, 12, 31).AddDays(1), ArgumentOutOfRangeException);
  // Components of a negative span are negative, truncated toward zero.
  TimeSpan minus = -TimeSpan::FromParts(1, 2, 3, 4);
  EXPECT_EQ(minus.Days(), -1);
  // The span is -26 whole hours and a rest; -26 % 24 gives -2, as C++ remainders take the sign of
  // the dividend.
  EXPECT_EQ(minus.Hours(), -2);
  EXPECT_EQ(minus.Seconds(), -4);
  EXPECT_EQ(minus.Duration(), TimeSpan::FromParts(1, 2, 3, 4));
}

TEST(DateTime, CalendarAgreesWithTheCLibraryAndRoundTrips) {
  // Every 13th day of years 1-9999: the fields make the same day again.
  for (int64_t day = 0; day * DateTime::kTicksPerDay <= DateTime::kMaxTicks; day += 13) {
    // The extra 12345 ticks (1.2345 ms) show that the date fields ignore the time of day.
    DateTime d = DateTime::FromTicks(day * DateTime::kTicksPerDay + 12345);
    ASSERT_EQ(DateTime(d.Year(), d.Month(), d.Day()).Ticks(), day * DateTime::kTicksPerDay) << day;
  }
  // Every 7th day from 1900 to 2200 against gmtime_r.
  const int64_t end = DateTime(2200, 1, 1).ToUnixSeconds();
  // The additional 3601 s shifts the hour at each step; without it every sample would have the
  // same hour and weekday.
  for (int64_t s = DateTime(1900, 1, 1).ToUnixSeconds(); s < end; s += 7 * 86400 + 3601) {
    time_t t = static_cast<time_t>(s);
    struct tm utc {};
    ASSERT_TRUE(gmtime_r(&t, &utc));
    DateTime d = DateTime::FromUnixSeconds(s);
    ASSERT_EQ(d.Year(), utc.tm_year + 1900) << s;
    ASSERT_EQ(d.Month(), utc.tm_mon + 1) << s;
    ASSERT_EQ(d.Day(), utc.tm_mday) << s;
    ASSERT_EQ(d.Hour(), utc.tm_hour) << s;
    ASSERT_EQ(static_cast<int>(d.DayOfWeek()), utc.tm_wday) << s;
  }
  EXPECT_EQ(DateTime(1, 1, 1).DayOfWeek(), DayOfWeek::Monday);
  EXPECT_EQ(DateTime(9999, 12, 31).DayOfWeek(), DayOfWeek::Friday);
  // One microsecond is 10 ticks, so the fraction is .9999990 and loses its last zero.
  EXPECT_EQ(DateTime::FromUnixMicros(-1).ToIso8601(), "1969-12-31T23:59:59.999999+00:00");
  EXPECT_EQ(DateTime::FromUnixMicros(-1).ToSortableText(), "1969-12-31 23:59:59");
  EXPECT_EQ(DateTime(2024, 3, 5, 7, 8, 9, 0, 8 * 60).ToSortableText(), "2024-03-05 07:08:09");
  // 1900 is divisible by 100 but not by 400, so it has no leap day; 2000 has one.
  EXPECT_THROW(DateTime(1900, 2, 29), ArgumentOutOfRangeException);
  EXPECT_NO_THROW(DateTime(2000, 2, 29));
  EXPECT_THROW(DateTime(2024, 13, 1), ArgumentOutOfRangeException);
  EXPECT_THROW(DateTime(0, 1, 1), ArgumentOutOfRangeException);
}

TEST(DateTime, LocalZoneConversions) {
  // POSIX zone texts count the offset west of UTC, so -8 means eight hours ahead.
  SetZone("CST-8");
  DateTime local = ToLocal(DateTime::FromUnixSeconds(0));
  EXPECT_EQ(local.Hour(), 8);
  EXPECT_EQ(local.OffsetMinutes(), 480);
  EXPECT_EQ(local.ToUnixSeconds(), 0);
  EXPECT_EQ(LocalReadingToUtcTicks(DateTime(1970, 1, 1, 8)), DateTime::kUnixEpochTicks);
  // Summer time: the offset is the one in force at that instant.
  SetZone("CET-1CEST,M3.5.0,M10.5.0/3");
  EXPECT_EQ(ToLocal(DateTime(2024, 7, 1, 12)).OffsetMinutes(), 120);
  EXPECT_EQ(ToLocal(DateTime(2024, 1, 1, 12)).OffsetMinutes(), 60);
  // 14:00 in summer is 12:00 UTC; FromTicks defaults to offset 0, so Hour() shows the UTC hour.
  EXPECT_EQ(DateTime::FromTicks(LocalReadingToUtcTicks(DateTime(2024, 7, 1, 14))).Hour(), 12);
  SetZone("UTC0");
}

TEST(DateTime, Iso8601) {
  struct Case {
    const char* text;
    const char* written;  // null: not a date-time
  };
  const Case cases[] = {
      {"2024-03-05T07:08:09+08:00", "2024-03-05T07:08:09+08:00"},
      {"2024-03-05T07:08:09.1234567891-05:30", "2024-03-05T07:08:09.1234567-05:30"},
      {"2024-03-05T07:08Z", "2024-03-05T07:08:00+00:00"},
      {"2024-03-05T07:08:09", "2024-03-05T07:08:09+00:00"},
      {"2024-02-30T00:00:00Z", nullptr},
      {"2024-03-05", nullptr},
      {"2024-03-05T07:08:09+8", nullptr},
      {"2024-03-05T07:08:09.Z", nullptr},
      {"2024-03-05T07:08:09+08:00 ", nullptr},
  };
  for (const auto& c : cases) {
    auto parsed = DateTime::ParseIso8601(c.text);
    if (!c.written) {
      EXPECT_FALSE(parsed) << c.text;
    } else {
      // ASSERT rather than EXPECT: it leaves the test before an empty optional is dereferenced
      // below.
      ASSERT_TRUE(parsed) << c.text;
      EXPECT_EQ(parsed->ToIso8601(), c.written);
    }
  }
  // The offset is subtracted: the instant is 2024-03-04T23:08:09 UTC.
  EXPECT_EQ(DateTime::ParseIso8601("2024-03-05T07:08:09+08:00")->ToUnixSeconds(), 1709593689);
}

}  // namespace
}  // namespace Platform
