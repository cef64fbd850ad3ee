// The five enumerations of the game records. They travel as their integer values; a value
// that names no member is kept as it is.
#pragma once

#include <cstdint>

#include "platform/json/enum_names.h"

namespace Korvane::Services::Emberwake {

// The kind of a dungeon event. None is -1, declared last; an event read without a type is
// Start.
enum class DungeonEventsType : int32_t {
  Start = 0,
  End = 1,
  BossFight = 2,
  Chest = 3,
  RareChest = 4,
  Fight = 5,
  RareFight = 6,
  Bless = 7,
  RareBless = 8,
  None = -1,
};
JSON_ENUM(DungeonEventsType, Start, End, BossFight, Chest, RareChest, Fight, RareFight, Bless, RareBless, None);

// What a saga result is.
enum class ResultType : int32_t { Ingredient = 0, Equip = 1, Rune = 2, Chest = 3 };
JSON_ENUM(ResultType, Ingredient, Equip, Rune, Chest);

enum class SagaChoice : int32_t { None = 0, STR = 1, DEX = 2, INT = 3 };
JSON_ENUM(SagaChoice, None, STR, DEX, INT);

enum class SagaStatus : int32_t { Success = 0, Fail = 1, HugeSuccess = 2 };
JSON_ENUM(SagaStatus, Success, Fail, HugeSuccess);

enum class SummonType : int32_t { Public = 0, Role = 1, Skin = 2 };
JSON_ENUM(SummonType, Public, Role, Skin);

}  // namespace Korvane::Services::Emberwake
