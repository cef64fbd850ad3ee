// What an action grants. Each kind of grant but roles and lime entries comes twice, in a plain
// list and in its "Extra" twin; currencies are lists of amounts.
#pragma once

#include "records/role.h"

namespace Korvane::Services::Emberwake {

struct RewardBundle {
  List<Ingredient> IngreList{};
  List<Ingredient> ExtraIngreList{};
  List<Equip> EquipList{};
  List<Equip> ExtraEquipList{};
  List<Rune> RuneList{};
  List<Rune> ExtraRuneList{};
  List<ChestItem> ChestList{};
  List<ChestItem> ExtraChestList{};
  List<SpecialItem> SpecialItemList{};
  List<SpecialItem> ExtraSpecialItemList{};
  List<Role> RoleList{};
  List<LimeDataItem> LimeList{};
  List<int32_t> GoldList{};
  List<int32_t> ExtraGoldList{};
  List<int32_t> GemList{};
  List<int32_t> ExtraGemList{};
  List<int32_t> CloverList{};
  List<int32_t> ExtraCloverList{};
  List<int32_t> FishList{};
  List<int32_t> ExtraFishList{};
  List<int32_t> EnergyList{};
  List<int32_t> ExtraEnergyList{};
};
JSON_RECORD_DECLARE(RewardBundle);

}  // namespace Korvane::Services::Emberwake
