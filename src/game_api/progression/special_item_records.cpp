/*
 * Defines the JSON members of the special-item records, in the order they are written.
 */
#include "game_api/progression/special_item_records.h"

#include "records/record_codec.h"

namespace Korvane::Services::Emberwake {

GAME_RECORD_DEFINE(UseEnergySupplyArg, SpecialItemIDs, UseNum);
GAME_RECORD_DEFINE(UseEnergySupplyReply, Energy, LastEnergyRefreshTime);
GAME_RECORD_DEFINE(EquipStoneClickedArg, SpecialItemIDs, SelectedEquipIDs);
// ItemConsumeNum leads here as it does in the struct. The request test expects "itemConsumeNum" as
// the first key, so moving it to the end would break that text.
GAME_RECORD_DEFINE(RoleUpgradeClickedArg, ItemConsumeNum, SpecialItemIDs, SelectedRoleIDs);
GAME_RECORD_DEFINE(RoleUpgradeClickedReply, RoleLevel, RoleExp, Bundle);
GAME_RECORD_DEFINE(WishStoneArg, SpecialItemIDs, SelectedRoleIDs);
GAME_RECORD_DEFINE(WishStoneReply, Bundle);
GAME_RECORD_DEFINE(UpgradeItemArg, ItemIDs, AfterItemNum);
GAME_RECORD_DEFINE(UpgradeItemReply, AfterItemIDs);
GAME_RECORD_DEFINE(UpgradeAllItemArg, ItemIDs);
GAME_RECORD_DEFINE(UpgradeAllItemReply, AfterItemIDs, AfterItemNum);

}  // namespace Korvane::Services::Emberwake
