#include "real_name/real_name_utils.h"

#include <charconv>

namespace Korvane::RealName::Utils {

using Platform::DateTime;

bool RealNameUtils::IsExpired(const DateTime& now, const DateTime& detectTime, int expireDays) {
  return now.UtcTicks() > detectTime.UtcTicks() + int64_t{expireDays} * Platform::TimeSpan::kTicksPerDay;
}

DateTime RealNameUtils::AtOffset(const DateTime& instant, int offset_minutes) {
  return DateTime::FromTicks(instant.UtcTicks() + int64_t{offset_minutes} * Platform::TimeSpan::kTicksPerMinute,
                             offset_minutes);
}

bool RealNameUtils::IsWeekendInChina(const DateTime& dateTimeOffset) {
  auto day = AtOffset(dateTimeOffset, 8 * 60).DayOfWeek();
  return day == Platform::DayOfWeek::Friday || day == Platform::DayOfWeek::Saturday ||
         day == Platform::DayOfWeek::Sunday;
}

uint32_t RealNameUtils::AgeAt(int64_t birthUnixSeconds, const DateTime& now, int offset_minutes) {
  const DateTime birth = AtOffset(DateTime::FromUnixSeconds(birthUnixSeconds), offset_minutes);
  const DateTime today = AtOffset(now, offset_minutes);
  int age = today.Year() - birth.Year();
  if (today.Month() < birth.Month() || (today.Month() == birth.Month() && today.Day() < birth.Day())) --age;
  return age < 0 ? 0u : static_cast<uint32_t>(age);
}

std::string RealNameUtils::NumberText(double value) {
  char buffer[64];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return error == std::errc() ? std::string(buffer, end) : std::string("NaN");
}

}  // namespace Korvane::RealName::Utils
