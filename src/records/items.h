// Items that actions grant and the player owns: ingredients, equipment, runes, chests, special
// items, lime entries, staged payment items and the member-less bonus.
#pragma once

#include "records/game_record.h"

namespace Korvane::Services::Emberwake {

struct Ingredient {
  Text IDs{};
  int32_t Num = 0;
};
JSON_RECORD_DECLARE(Ingredient);

struct Equip {
  Text IDs{};
  int32_t Star = 0;
  int32_t Enhance = 0;
  bool Heritage = false;
  int32_t Num = 0;
};
JSON_RECORD_DECLARE(Equip);

struct Rune {
  Text IDs{};
  int32_t Star = 0;
  int32_t Num = 0;
};
JSON_RECORD_DECLARE(Rune);

struct ChestItem {
  Text IDs{};
  Text Step{};
  int32_t Num = 0;
};
JSON_RECORD_DECLARE(ChestItem);

struct SpecialItem {
  Text IDs{};
  int32_t Num = 0;
};
JSON_RECORD_DECLARE(SpecialItem);

struct LimeDataItem {
  Text IDs{};
  Text Name{};
  Text Step{};
  int32_t Weight = 0;
  Text AreaType{};
  Text Block{};
  Text Background{};
  Text Type{};
  Text Description{};
  Text RewardIDs{};
  int32_t RewardNum = 0;
};
JSON_RECORD_DECLARE(LimeDataItem);

// One staged item of a platform payment.
struct ItemPayload {
  Text Id{};
  int32_t Count = 0;
  Text ProductId{};
  Text PropId{};
};
JSON_RECORD_DECLARE(ItemPayload);

// No members: written as {}, read from any object, so a list of them tells only how many.
struct Bonus {};
JSON_RECORD_DECLARE(Bonus);

}  // namespace Korvane::Services::Emberwake
