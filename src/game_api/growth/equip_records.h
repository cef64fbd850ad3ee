// Requests and replies of the "Equip" area. Equipment ids are the text ids the save's Equip
// records carry in IDs.
#pragma once

#include "records/game_record.h"

namespace Korvane::Services::Emberwake {

struct EquipUpgradeArg {
  Text EquipIDs{};
};
JSON_RECORD_DECLARE(EquipUpgradeArg);

// Unlike a rune upgrade, an equipment upgrade also tells what it cost.
struct EquipUpgradeReply {
  int32_t Star = 0;
  int32_t GoldCost = 0;
  int32_t EquipNumCost = 0;
};
JSON_RECORD_DECLARE(EquipUpgradeReply);

struct EquipUpgradeAllReply {
  int32_t GoldCost = 0;
};
JSON_RECORD_DECLARE(EquipUpgradeAllReply);

struct ExchangeEquipArg {
  Text EquipIDs{};
};
JSON_RECORD_DECLARE(ExchangeEquipArg);

// The bag crystal the exchange asks for, and how many.
struct ExchangeEquipReply {
  Text RequireBagCrystalIDs{};
  int32_t RequireNum = 0;
};
JSON_RECORD_DECLARE(ExchangeEquipReply);

}  // namespace Korvane::Services::Emberwake
