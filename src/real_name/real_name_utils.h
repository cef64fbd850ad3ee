// Two time rules that several real-name and anti-addiction steps share.
#pragma once

#include <cstdint>
#include <string>

#include "platform/base/date_time.h"

namespace Korvane::RealName::Utils {

class RealNameUtils {
 public:
  // now lies strictly after detectTime plus expireDays days (instants, offsets aside).
  static bool IsExpired(const Platform::DateTime& now, const Platform::DateTime& detectTime, int expireDays);
  // The instant falls on a Friday, Saturday or Sunday at UTC+8.
  static bool IsWeekendInChina(const Platform::DateTime& dateTimeOffset);
  // The instant read at offset_minutes from UTC.
  static Platform::DateTime AtOffset(const Platform::DateTime& instant, int offset_minutes);
  // Whole years from birth to now, both read at offset_minutes: the age rises at 00:00 of the
  // birthday there. A birth after now gives 0, never a wrapped huge age.
  static uint32_t AgeAt(int64_t birthUnixSeconds, const Platform::DateTime& now, int offset_minutes);
  // A number in its shortest general form, as the user texts and log lines write it ("50",
  // "0.5", never "50.0").
  static std::string NumberText(double value);
};

}  // namespace Korvane::RealName::Utils
