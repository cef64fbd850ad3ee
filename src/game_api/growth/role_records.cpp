/*
 * Gives the record codec the member list of each role request and reply. Requests are written in
 * the order listed, and the client tests compare that text exactly, so a new member belongs at the
 * same place in the struct, in this list and in the test's fixture. In JSON a name has its first
 * letter in lower case and is otherwise unchanged: RoleIDs becomes "roleIDs".
 */
#include "game_api/growth/role_records.h"

#include "records/record_codec.h"

namespace Korvane::Services::Emberwake {

GAME_RECORD_DEFINE(RoleUpgradeArg, RoleIDs, IngredientSelection);
GAME_RECORD_DEFINE(RoleUpgradeReply, RoleLevel, RoleExperience, IngredientsCostDict, GoldCost);
GAME_RECORD_DEFINE(RoleStarUpgradeArg, RoleIDs);
GAME_RECORD_DEFINE(RoleStarUpgradeReply, RoleStar, GenericShardCost);
GAME_RECORD_DEFINE(RoleResetArg, RoleIDs);
GAME_RECORD_DEFINE(RoleResetReply, Bundle, Gem);

GAME_RECORD_DEFINE(RolePresetSaveArg, RoleIDs, Index);
GAME_RECORD_DEFINE(RolePresetSaveReply, PresetEquip, PresetRune);
GAME_RECORD_DEFINE(RolePresetLoadArg, RoleIDs, Index);
// These names differ from those of the save reply above, although both replies hold equipment and
// rune ids.
GAME_RECORD_DEFINE(RolePresetLoadReply, EquipIDsList, RuneIDsList);
GAME_RECORD_DEFINE(RolePresetClearArg, Index);
GAME_RECORD_DEFINE(SavePresetIconArg, CurrentIdx, PresetIdx);

GAME_RECORD_DEFINE(LoadRecommendEquipArg, RoleIDs, EquipIDsList, RuneIDsList);
GAME_RECORD_DEFINE(LoadRecommendEquipReply, EquipIDsList, RuneIDsList);
GAME_RECORD_DEFINE(ChangeEquipArg, RoleIDs, SelectedEquipIDs);
GAME_RECORD_DEFINE(RemoveEquipArg, RoleIDs, EquipIdx);
GAME_RECORD_DEFINE(RoleRemoveAllEquipArg, RoleIDs);
GAME_RECORD_DEFINE(ChangeRuneArg, RoleIDs, SelectedRuneIDs, RuneIndex);
GAME_RECORD_DEFINE(RemoveRuneArg, RoleIDs, RuneIDs);
GAME_RECORD_DEFINE(RoleRemoveAllRuneArg, RoleIDs);
GAME_RECORD_DEFINE(RoleRemoveAllEquipAndRuneArg, RoleIDs);

GAME_RECORD_DEFINE(SetExtraSubskillArg, RoleIDs, SelectedRoleIDs, Idx);
GAME_RECORD_DEFINE(RemoveExtraSubskillArg, RoleIDs, Idx);
// Lowering just the first letter turns IDs into "iDs", not "ids".
GAME_RECORD_DEFINE(ChangeSkinArg, RoleIDs, IDs);
GAME_RECORD_DEFINE(PurchaseSkinArg, SkinIDs, CurrencyIDs);
GAME_RECORD_DEFINE(PurchaseSkinReply, TokenIDs, Price);
GAME_RECORD_DEFINE(GemPurchaseSkinArg, SkinIDs);
GAME_RECORD_DEFINE(GemPurchaseSkinReply, Price);
GAME_RECORD_DEFINE(PurchaseSkinNewArg, SkinIDs, CurrencyIDs);
GAME_RECORD_DEFINE(PurchaseSkinNewReply, Price);

GAME_RECORD_DEFINE(AutoEquipArg, RoleIDs, EquipIDsList, RuneIDsList);
GAME_RECORD_DEFINE(AutoEquipReply, EquipIDsList, RuneIDsList);

GAME_RECORD_DEFINE(RerollRoleTalentArg, RoleIDs, IsUnlock);
GAME_RECORD_DEFINE(RerollRoleTalentReply, Talent);
GAME_RECORD_DEFINE(LockRoleTalentArg, RoleIDs, Idx, IsLock);
GAME_RECORD_DEFINE(LockRoleTalentReply, Talent);
// The members are grouped by kind, not by role: both role ids come first, then both indexes.
GAME_RECORD_DEFINE(SwapRoleTalentArg, RoleIDs1, RoleIDs2, Idx1, Idx2, BlockIdx, IsExploreBlock);
GAME_RECORD_DEFINE(SwapRoleTalentReply, Talent1, Talent2);

// EquipIDs and RuneIDs are written as JSON lists here, while RemoveRuneArg writes its RuneIDs as a
// single text.
GAME_RECORD_DEFINE(TrackEquipArg, EquipIDs, RuneIDs, IsTrack);
GAME_RECORD_DEFINE(TrackEquipReply, TrackingInfo);

}  // namespace Korvane::Services::Emberwake
