// Requests and replies of the "Role" area: growth, talents and skins, presets and loadout.
// Role, equipment and rune ids are the text ids the save's Role, Equip and Rune records carry
// in IDs; slot, preset and icon numbers go through as the game logic gives them.
#pragma once

#include "records/reward_bundle.h"
#include "records/role.h"

namespace Korvane::Services::Emberwake {

// Growth.

struct RoleUpgradeArg {
  Text RoleIDs{};
  List<int32_t> IngredientSelection{};
};
JSON_RECORD_DECLARE(RoleUpgradeArg);

struct RoleUpgradeReply {
  int32_t RoleLevel = 0;
  int32_t RoleExperience = 0;
  // Amount consumed by ingredient key.
  Map<int32_t> IngredientsCostDict{};
  int32_t GoldCost = 0;
};
JSON_RECORD_DECLARE(RoleUpgradeReply);

struct RoleStarUpgradeArg {
  Text RoleIDs{};
};
JSON_RECORD_DECLARE(RoleStarUpgradeArg);

struct RoleStarUpgradeReply {
  int32_t RoleStar = 0;
  int32_t GenericShardCost = 0;
};
JSON_RECORD_DECLARE(RoleStarUpgradeReply);

struct RoleResetArg {
  Text RoleIDs{};
};
JSON_RECORD_DECLARE(RoleResetArg);

struct RoleResetReply {
  // What the reset gives back.
  std::optional<RewardBundle> Bundle{};
  int32_t Gem = 0;
};
JSON_RECORD_DECLARE(RoleResetReply);

// Presets.

struct RolePresetSaveArg {
  Text RoleIDs{};
  int32_t Index = 0;
};
JSON_RECORD_DECLARE(RolePresetSaveArg);

// One preset's entry of the save's PresetEquip and PresetRune.
struct RolePresetSaveReply {
  List<std::string> PresetEquip{};
  List<std::string> PresetRune{};
};
JSON_RECORD_DECLARE(RolePresetSaveReply);

struct RolePresetLoadArg {
  Text RoleIDs{};
  int32_t Index = 0;
};
JSON_RECORD_DECLARE(RolePresetLoadArg);

struct RolePresetLoadReply {
  List<std::string> EquipIDsList{};
  List<std::string> RuneIDsList{};
};
JSON_RECORD_DECLARE(RolePresetLoadReply);

// A preset is cleared for every role at once.
struct RolePresetClearArg {
  int32_t Index = 0;
};
JSON_RECORD_DECLARE(RolePresetClearArg);

struct SavePresetIconArg {
  int32_t CurrentIdx = 0;
  int32_t PresetIdx = 0;
};
JSON_RECORD_DECLARE(SavePresetIconArg);

// Loadout.

struct LoadRecommendEquipArg {
  Text RoleIDs{};
  List<std::string> EquipIDsList{};
  List<std::string> RuneIDsList{};
};
JSON_RECORD_DECLARE(LoadRecommendEquipArg);

struct LoadRecommendEquipReply {
  List<std::string> EquipIDsList{};
  List<std::string> RuneIDsList{};
};
JSON_RECORD_DECLARE(LoadRecommendEquipReply);

struct ChangeEquipArg {
  Text RoleIDs{};
  Text SelectedEquipIDs{};
};
JSON_RECORD_DECLARE(ChangeEquipArg);

// Equipment comes off by slot position, a rune by its id.
struct RemoveEquipArg {
  Text RoleIDs{};
  int32_t EquipIdx = 0;
};
JSON_RECORD_DECLARE(RemoveEquipArg);

struct RoleRemoveAllEquipArg {
  Text RoleIDs{};
};
JSON_RECORD_DECLARE(RoleRemoveAllEquipArg);

struct ChangeRuneArg {
  Text RoleIDs{};
  Text SelectedRuneIDs{};
  int32_t RuneIndex = 0;
};
JSON_RECORD_DECLARE(ChangeRuneArg);

struct RemoveRuneArg {
  Text RoleIDs{};
  Text RuneIDs{};
};
JSON_RECORD_DECLARE(RemoveRuneArg);

struct RoleRemoveAllRuneArg {
  Text RoleIDs{};
};
JSON_RECORD_DECLARE(RoleRemoveAllRuneArg);

struct RoleRemoveAllEquipAndRuneArg {
  Text RoleIDs{};
};
JSON_RECORD_DECLARE(RoleRemoveAllEquipAndRuneArg);

// Sub-skills and skins.

struct SetExtraSubskillArg {
  Text RoleIDs{};
  // The role placed into the slot.
  Text SelectedRoleIDs{};
  int32_t Idx = 0;
};
JSON_RECORD_DECLARE(SetExtraSubskillArg);

struct RemoveExtraSubskillArg {
  Text RoleIDs{};
  int32_t Idx = 0;
};
JSON_RECORD_DECLARE(RemoveExtraSubskillArg);

struct ChangeSkinArg {
  Text RoleIDs{};
  // The skin to wear.
  Text IDs{};
};
JSON_RECORD_DECLARE(ChangeSkinArg);

struct PurchaseSkinArg {
  Text SkinIDs{};
  Text CurrencyIDs{};
};
JSON_RECORD_DECLARE(PurchaseSkinArg);

struct PurchaseSkinReply {
  Text TokenIDs{};
  int32_t Price = 0;
};
JSON_RECORD_DECLARE(PurchaseSkinReply);

struct GemPurchaseSkinArg {
  Text SkinIDs{};
};
JSON_RECORD_DECLARE(GemPurchaseSkinArg);

struct GemPurchaseSkinReply {
  int32_t Price = 0;
};
JSON_RECORD_DECLARE(GemPurchaseSkinReply);

struct PurchaseSkinNewArg {
  Text SkinIDs{};
  Text CurrencyIDs{};
};
JSON_RECORD_DECLARE(PurchaseSkinNewArg);

struct PurchaseSkinNewReply {
  int32_t Price = 0;
};
JSON_RECORD_DECLARE(PurchaseSkinNewReply);

// Automatic equipping and tracking.

struct AutoEquipArg {
  Text RoleIDs{};
  List<std::string> EquipIDsList{};
  List<std::string> RuneIDsList{};
};
JSON_RECORD_DECLARE(AutoEquipArg);

struct AutoEquipReply {
  List<std::string> EquipIDsList{};
  List<std::string> RuneIDsList{};
};
JSON_RECORD_DECLARE(AutoEquipReply);

// Talents.

struct RerollRoleTalentArg {
  Text RoleIDs{};
  bool IsUnlock = false;
};
JSON_RECORD_DECLARE(RerollRoleTalentArg);

struct RerollRoleTalentReply {
  std::optional<Emberwake::Talent> Talent{};
};
JSON_RECORD_DECLARE(RerollRoleTalentReply);

struct LockRoleTalentArg {
  Text RoleIDs{};
  int32_t Idx = 0;
  // False unlocks.
  bool IsLock = false;
};
JSON_RECORD_DECLARE(LockRoleTalentArg);

struct LockRoleTalentReply {
  std::optional<Emberwake::Talent> Talent{};
};
JSON_RECORD_DECLARE(LockRoleTalentReply);

struct SwapRoleTalentArg {
  Text RoleIDs1{};
  Text RoleIDs2{};
  int32_t Idx1 = 0;
  int32_t Idx2 = 0;
  int32_t BlockIdx = 0;
  bool IsExploreBlock = false;
};
JSON_RECORD_DECLARE(SwapRoleTalentArg);

struct SwapRoleTalentReply {
  std::optional<Emberwake::Talent> Talent1{};
  std::optional<Emberwake::Talent> Talent2{};
};
JSON_RECORD_DECLARE(SwapRoleTalentReply);

// Unlike elsewhere, EquipIDs and RuneIDs are lists here: every listed item is marked (IsTrack)
// or unmarked.
struct TrackEquipArg {
  List<std::string> EquipIDs{};
  List<std::string> RuneIDs{};
  bool IsTrack = false;
};
JSON_RECORD_DECLARE(TrackEquipArg);

struct TrackEquipReply {
  std::optional<EquipTracking> TrackingInfo{};
};
JSON_RECORD_DECLARE(TrackEquipReply);

}  // namespace Korvane::Services::Emberwake
