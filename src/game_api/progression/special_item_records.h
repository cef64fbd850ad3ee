// The records of the "SpecialItem" area: using an energy supply, the equipment stones, a role's
// upgrade item and the wish stone, and upgrading items. The key texts (SpecialItemIDs,
// SelectedEquipIDs, SelectedRoleIDs, ItemIDs) are the IDs of the save's items, equipment and
// roles, passed through as given.
#pragma once

#include "records/reward_bundle.h"

namespace Korvane::Services::Emberwake {

struct UseEnergySupplyArg {
  Text SpecialItemIDs{};
  int32_t UseNum = 0;
};
JSON_RECORD_DECLARE(UseEnergySupplyArg);

// The energy and its refresh time, as the save keeps them.
struct UseEnergySupplyReply {
  int32_t Energy = 0;
  Text LastEnergyRefreshTime{};
};
JSON_RECORD_DECLARE(UseEnergySupplyReply);

// The request of both equipment stones, enhancement and heritage.
struct EquipStoneClickedArg {
  Text SpecialItemIDs{};
  Text SelectedEquipIDs{};
};
JSON_RECORD_DECLARE(EquipStoneClickedArg);

struct RoleUpgradeClickedArg {
  int32_t ItemConsumeNum = 0;
  Text SpecialItemIDs{};
  Text SelectedRoleIDs{};
};
JSON_RECORD_DECLARE(RoleUpgradeClickedArg);

struct RoleUpgradeClickedReply {
  int32_t RoleLevel = 0;
  int32_t RoleExp = 0;
  std::optional<RewardBundle> Bundle{};
};
JSON_RECORD_DECLARE(RoleUpgradeClickedReply);

struct WishStoneArg {
  Text SpecialItemIDs{};
  Text SelectedRoleIDs{};
};
JSON_RECORD_DECLARE(WishStoneArg);

struct WishStoneReply {
  std::optional<RewardBundle> Bundle{};
};
JSON_RECORD_DECLARE(WishStoneReply);

struct UpgradeItemArg {
  Text ItemIDs{};
  int32_t AfterItemNum = 0;
};
JSON_RECORD_DECLARE(UpgradeItemArg);

struct UpgradeItemReply {
  Text AfterItemIDs{};
};
JSON_RECORD_DECLARE(UpgradeItemReply);

struct UpgradeAllItemArg {
  Text ItemIDs{};
};
JSON_RECORD_DECLARE(UpgradeAllItemArg);

struct UpgradeAllItemReply {
  Text AfterItemIDs{};
  int32_t AfterItemNum = 0;
};
JSON_RECORD_DECLARE(UpgradeAllItemReply);

}  // namespace Korvane::Services::Emberwake
