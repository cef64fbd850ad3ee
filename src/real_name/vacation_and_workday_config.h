// The holiday and adjusted-workday file of the content host ("VacationAndWorkdayConfig.data"),
// as downloaded and as cached: runs of days off and single adjusted work days, each day the
// calendar date at UTC+8 of a Unix time.
//
//   {"VacationDays": [{"Item1": <start, Unix seconds>, "Item2": <days>}], "WorkingDays": [<Unix seconds>]}
//
// A missing member leaves its list empty; other members are ignored; a value out of range for
// its field (days above 65535, a number that is no integer) makes the file unreadable.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/json/record.h"
#include "real_name/real_name_errors.h"

namespace Korvane::RealName::Wrapper {

// A run of consecutive days off.
struct VacationDay {
  // Its first day: the calendar date at UTC+8 of this Unix time.
  int64_t Item1 = 0;
  // Its length in days; 0 names no day.
  uint16_t Item2 = 0;
};
JSON_RECORD(VacationDay, Item1, Item2);

struct VacationAndWorkdayConfig {
  std::vector<VacationDay> VacationDays{};
  std::vector<int64_t> WorkingDays{};
};
JSON_RECORD(VacationAndWorkdayConfig, VacationDays, WorkingDays);

// The outcome of a download: Ok, or why the calendar stayed as it was.
struct SyncNetHolidayConfigResult {};
struct SyncNetHolidayConfigError : Model::RealNameError {};

}  // namespace Korvane::RealName::Wrapper
