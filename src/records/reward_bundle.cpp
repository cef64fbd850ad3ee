#include "records/reward_bundle.h"

#include "records/record_codec.h"

namespace Korvane::Services::Emberwake {

GAME_RECORD_DEFINE(RewardBundle, IngreList, ExtraIngreList, EquipList, ExtraEquipList, RuneList, ExtraRuneList,
                   ChestList, ExtraChestList, SpecialItemList, ExtraSpecialItemList, RoleList, LimeList, GoldList,
                   ExtraGoldList, GemList, ExtraGemList, CloverList, ExtraCloverList, FishList, ExtraFishList,
                   EnergyList, ExtraEnergyList);

}  // namespace Korvane::Services::Emberwake

JSON_MEMBER_TYPE_DEFINE(std::optional<KorvaneRecords::RewardBundle>);
