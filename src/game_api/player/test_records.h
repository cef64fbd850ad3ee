// The request records of the developer ("Test") area. The backend decides what the values do;
// they pass through unchecked.
#pragma once

#include "records/game_record.h"

namespace Korvane::Services::Emberwake {

// The changed input fields of the developer panel: a role's level and star grade and the star
// grades of equipment and runes.
struct InputFieldChangeArg {
  int32_t RoleLevel = 0;
  int32_t RoleStar = 0;
  int32_t EquipStar = 0;
  int32_t RuneStar = 0;
};
JSON_RECORD_DECLARE(InputFieldChangeArg);

// The item named by Input, Num times.
struct AddItemArg {
  Text Input{};
  int32_t Num = 0;
};
JSON_RECORD_DECLARE(AddItemArg);

}  // namespace Korvane::Services::Emberwake
