// Two time rules that several real-name and anti-addiction steps share.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/date_time.h"

namespace Korvane::RealName::Utils {

class RealNameUtils {
 public:
  // now lies strictly after detectTime plus expireDays days (instants, offsets aside). Any
  // expireDays is fine: a day count beyond the calendar ("forever") never expires.
  static bool IsExpired(const Platform::DateTime& now, const Platform::DateTime& detectTime, int expireDays);
  // The instant falls on a Friday, Saturday or Sunday at UTC+8.
  static bool IsWeekendInChina(const Platform::DateTime& dateTimeOffset);
  // The instant read at offset_minutes from UTC.
  static Platform::DateTime AtOffset(const Platform::DateTime& instant, int offset_minutes);
  // Unix seconds from outside (a server, a file) read at offset_minutes, when they name a time
  // of years 1-9999 there; none for anything else (INT64_MAX, a time in milliseconds).
  static std::optional<Platform::DateTime> TryAtOffset(int64_t unixSeconds, int offset_minutes);
  // Whole years from birth to now, both read at offset_minutes: the age rises at 00:00 of the
  // birthday there. A birth after now gives 0, never a wrapped huge age; a birth time that
  // names no date (TryAtOffset) gives none.
  static std::optional<uint32_t> TryAgeAt(int64_t birthUnixSeconds, const Platform::DateTime& now, int offset_minutes);
  // TryAgeAt, with 0 for a birth time that names no date.
  static uint32_t AgeAt(int64_t birthUnixSeconds, const Platform::DateTime& now, int offset_minutes) {
    return TryAgeAt(birthUnixSeconds, now, offset_minutes).value_or(0);
  }
  // The whole number text spells in any number style: white space around, a sign, digits with
  // a fractional part of zeros and an exponent ("+123", " 123 ", "1.7e9", "2.0E3"). None for
  // anything else, for a value with a fraction ("1.5") and for one beyond int32.
  static std::optional<int32_t> ParseWholeNumber(std::string_view text);
  // A number in its shortest general form, as the user texts and log lines write it ("50",
  // "0.5", never "50.0").
  static std::string NumberText(double value);
};

}  // namespace Korvane::RealName::Utils
