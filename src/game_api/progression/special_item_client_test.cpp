/*
 * Checks the special-item client against written-out JSON: the request and reply of each
 * operation, the exact text of requests with members set and unset, and replies that must be
 * refused. The expected request texts fix both key names and key order, so renaming or moving a
 * record member means changing the rows here as well.
 */
#include "game_api/progression/special_item_client.h"

#include <gtest/gtest.h>

#include "game_api/testing/record_checks.h"
#include "platform/json/json.h"

namespace Korvane::Services::Emberwake::Testing {
namespace {

using C = SpecialItemClient;

TEST(SpecialItemClientTest, EveryOperationCarriesItsRecords) {
  // One text serves both stones, as they share EquipStoneClickedArg.
  const std::string stone = R"({"specialItemIDs":"stone2","selectedEquipIDs":"sword7"})";
  OperationTable table;
  // EnhanceClicked is answered with true and HeritageClicked with false, so both values are
  // covered as answers. RoleUpgradeClicked is the one request here with its number ahead of its
  // texts, following its record.
  table.Check({
      Row(&C::UseEnergySupplyAsync, "SpecialItem", "UseEnergySupply", R"({"specialItemIDs":"supply1","useNum":3})",
          R"({"energy":118,"lastEnergyRefreshTime":"2026-12-28 08:00:00"})"),
      Row(&C::EnhanceClickedAsync, "SpecialItem", "EnhanceClicked", stone, "true"),
      Row(&C::HeritageClickedAsync, "SpecialItem", "HeritageClicked", stone, "false"),
      Row(&C::RoleUpgradeClickedAsync, "SpecialItem", "RoleUpgradeClicked",
          R"({"itemConsumeNum":4,"specialItemIDs":"book1","selectedRoleIDs":"hero3"})",
          R"({"roleLevel":31,"roleExp":250,"bundle":)" + kRewardBundle + "}"),
      Row(&C::WishStoneAsync, "SpecialItem", "WishStone", R"({"specialItemIDs":"wish1","selectedRoleIDs":"hero3"})",
          R"({"bundle":)" + kRewardBundle + "}"),
      Row(&C::UpgradeItemAsync, "SpecialItem", "UpgradeItem", R"({"itemIDs":"ore1","afterItemNum":5})",
          R"({"afterItemIDs":"ore2"})"),
      Row(&C::UpgradeAllItemAsync, "SpecialItem", "UpgradeAllItem", R"({"itemIDs":"ore1"})",
          R"({"afterItemIDs":"ore3","afterItemNum":2})"),
  });
}

// Members go out in declaration order; value members always, reference members only when set.
TEST(SpecialItemClientTest, RequestsAreWrittenInOrderWithTheirValueMembers) {
  // Values must come out unchanged: -1 stays -1, with no lower limit applied, and the non-ASCII
  // role text is written as itself, not as escapes.
  ExpectWritten({
      {Platform::Json::Write(UseEnergySupplyArg{.UseNum = 3}), R"({"useNum":3})"},
      {Platform::Json::Write(UseEnergySupplyArg{}), R"({"useNum":0})"},
      {Platform::Json::Write(EquipStoneClickedArg{}), "{}"},
      {Platform::Json::Write(EquipStoneClickedArg{.SpecialItemIDs = "s", .SelectedEquipIDs = "e"}),
       R"({"specialItemIDs":"s","selectedEquipIDs":"e"})"},
      {Platform::Json::Write(RoleUpgradeClickedArg{}), R"({"itemConsumeNum":0})"},
      {Platform::Json::Write(
           RoleUpgradeClickedArg{.ItemConsumeNum = -1, .SpecialItemIDs = "s", .SelectedRoleIDs = "r"}),
       R"({"itemConsumeNum":-1,"specialItemIDs":"s","selectedRoleIDs":"r"})"},
      {Platform::Json::Write(WishStoneArg{.SelectedRoleIDs = "英雄"}), R"({"selectedRoleIDs":"英雄"})"},
      {Platform::Json::Write(UpgradeItemArg{}), R"({"afterItemNum":0})"},
      {Platform::Json::Write(UpgradeAllItemArg{}), "{}"},
  });
}

TEST(SpecialItemClientTest, NullNumbersAndNonBooleansMakeTheReplyUndecodable) {
  OperationTable table;
  // 2147483648 is one more than the largest int32_t, 2147483647, so AfterItemNum cannot hold it,
  // and the reply must fail to decode rather than wrap round to a negative number. The two rows
  // before it put null where Energy and RoleExp are plain numbers.
  ExpectUndecodable(table, {
      {Row(&C::UseEnergySupplyAsync, "SpecialItem", "UseEnergySupply", "{}", R"({"energy":null})"),
       kRecords + "UseEnergySupplyReply"},
      {Row(&C::RoleUpgradeClickedAsync, "SpecialItem", "RoleUpgradeClicked", "{}", R"({"roleExp":null})"),
       kRecords + "RoleUpgradeClickedReply"},
      {Row(&C::UpgradeAllItemAsync, "SpecialItem", "UpgradeAllItem", "{}", R"({"afterItemNum":2147483648})"),
       kRecords + "UpgradeAllItemReply"},
      // A boolean operation has no missing-record check: null and an empty body are no answer.
      {Row(&C::HeritageClickedAsync, "SpecialItem", "HeritageClicked", "{}", "null"), "bool"},
      {Row(&C::EnhanceClickedAsync, "SpecialItem", "EnhanceClicked", "{}", ""), "bool"},
  });
}

}  // namespace
}  // namespace Korvane::Services::Emberwake::Testing
