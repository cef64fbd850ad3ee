/*
 * Drives the save, data-table and gift-code clients against an OperationTable and checks the JSON
 * on both sides. Row ties a client method to its area, its operation, an optional request text and
 * the reply text; Check takes the rows that must succeed, ExpectUndecodable those whose reply must
 * be refused, each with the name of the type that refuses it. The record tests below skip the
 * clients and call Write and Parse directly.
 */
#include <gtest/gtest.h>

#include "game_api/testing/record_checks.h"
#include "game_api/player/game_data_table_client.h"
#include "game_api/player/game_save_client.h"
#include "game_api/player/gift_code_client.h"
#include "platform/json/json.h"
#include "records/config/game_config.h"

namespace Korvane::Services::Emberwake::Testing {
namespace {

using Platform::Json::Parse;
using Platform::Json::Write;

// The save's own members are checked with the save; here it only has to arrive whole, with
// every value member written back.
std::string FilledSave() {
  // The literal names only a few members; passing it through GameSave adds the value members it
  // leaves out, so the result has the form that Write gives.
  return Write(Parse<GameSave>(
      R"({"achievements":{"ach_1":{"progress":3,"rewardTaken":1}},"alchemyResult":)" + kRewardBundle +
      R"(,"guildCustomize":{"unlockedGuildSkins":["skin_a"],"currentGuildSkin":"skin_a"},"gem":40,)"
      R"("firstTimeIntro":1,"canGetLoginReward":true})"));
}

// The chest entry goes through Write instead of being spelled out, so members that are not set
// here still appear as ChestEntry writes them.
const std::string kTables =
    R"({"GuildCustomize":{"gc_1":{"Id":"1","IDs":"gc_1","Name":"Lantern","Step":"1","Type":"Skin",)"
    R"("Description":"A hall lantern","Fish":30}},"Chest":{"chest_1":)" +
    Write(ChestEntry{.Id = "2", .IDs = "chest_1", .Step = "3", .Weight = 7}) + "}}";

// ResetPlayerSave has two rows because its reply is a bare boolean: false has to arrive as a value
// just as true does.
TEST(SaveAndTablesClientTest, EveryOperationCarriesItsRecords) {
  OperationTable table;
  table.Check({
      Row(&GameSaveClient::FetchAsync, "GameSave", "Fetch", FilledSave()),
      Row(&GameSaveClient::ResetPlayerSaveAsync, "GameSave", "ResetPlayerSave", R"({"playerId":1024})", "true"),
      Row(&GameSaveClient::ResetPlayerSaveAsync, "GameSave", "ResetPlayerSave", R"({"playerId":1024})", "false"),
      Row(&GameDataTableClient::FetchDataTableAsync, "GameDataTable", "FetchDataTable", kTables),
      Row(&GiftCodeClient::ClaimGiftCodeAsync, "GiftCode", "ClaimGiftCode", R"({"giftCodeId":"SPRING-2024"})",
          R"({"rewardBundle":)" + kRewardBundle + "}"),
  });
}

TEST(SaveAndTablesRecordsTest, RequestsAreWrittenWithTheirValueMembersAndWithoutNullTexts) {
  // The player id is a plain integer, so 0 is still written, while an unset gift code text drops
  // out and leaves "{}". The lowest int32 is spelled as a subtraction because 2147483648 does not
  // fit a 32-bit int.
  ExpectWritten({
      {Write(ResetPlayerSaveArg{}), R"({"playerId":0})"},
      {Write(ResetPlayerSaveArg{.PlayerId = -2147483647 - 1}), R"({"playerId":-2147483648})"},
      {Write(ClaimGiftCodeArg{}), "{}"},
  });
  // Null is accepted for the optional bundle and leaves it empty; an array in the same place is
  // refused, as the next test shows.
  EXPECT_FALSE(Parse<ClaimGiftCodeReply>(R"({"rewardBundle":null})").RewardBundle);
}

// The error names the outermost reply type: "many" sits in Fish, two maps deep, yet GameConfig is
// reported. The number 1 does not pass for a boolean.
TEST(SaveAndTablesRecordsTest, ADocumentThatDoesNotFitIsUndecodable) {
  OperationTable table;
  ExpectUndecodable(table, {
      {Row(&GameSaveClient::FetchAsync, "GameSave", "Fetch", R"({"gem":null})"), kRecords + "GameSave"},
      {Row(&GameDataTableClient::FetchDataTableAsync, "GameDataTable", "FetchDataTable",
           R"({"GuildCustomize":{"gc_1":{"Fish":"many"}}})"),
       kRecords + "GameConfig"},
      {Row(&GameSaveClient::ResetPlayerSaveAsync, "GameSave", "ResetPlayerSave", "{}", "1"), "bool"},
      {Row(&GiftCodeClient::ClaimGiftCodeAsync, "GiftCode", "ClaimGiftCode", "{}", R"({"rewardBundle":[]})"),
       kRecords + "ClaimGiftCodeReply"},
  });
}

}  // namespace
}  // namespace Korvane::Services::Emberwake::Testing
