/*
 * Lists, for the record codec, the members of each equipment request and reply, in the order their
 * structs declare them.
 */
#include "game_api/growth/equip_records.h"

#include "records/record_codec.h"

namespace Korvane::Services::Emberwake {

GAME_RECORD_DEFINE(EquipUpgradeArg, EquipIDs);
GAME_RECORD_DEFINE(EquipUpgradeReply, Star, GoldCost, EquipNumCost);
GAME_RECORD_DEFINE(EquipUpgradeAllReply, GoldCost);
GAME_RECORD_DEFINE(ExchangeEquipArg, EquipIDs);
GAME_RECORD_DEFINE(ExchangeEquipReply, RequireBagCrystalIDs, RequireNum);

}  // namespace Korvane::Services::Emberwake
