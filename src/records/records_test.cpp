#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/base/files.h"
#include "platform/json/json.h"
#include "platform/json/record.h"
#include "records/explore_map.h"
#include "records/explore_team.h"
#include "records/game_save.h"

namespace Korvane::Services::Emberwake {
namespace {

using Platform::JsonReaderException;
using Platform::JsonSerializationException;
using Platform::Json::Parse;
using Platform::Json::Write;
using ::testing::HasSubstr;

// The text a record reads and writes back as.
template <typename T>
std::string RoundTrip(std::string_view text) {
  return Write(Parse<T>(text));
}

TEST(GameRecords, AFreshRecordWritesItsValueMembersOnly) {
  EXPECT_EQ(Write(ChestItem{}), R"({"num":0})");
  EXPECT_EQ(Write(Equip{}), R"({"star":0,"enhance":0,"heritage":false,"num":0})");
  EXPECT_EQ(Write(DungeonEvents{}), R"({"type":0})");
  EXPECT_EQ(Write(MapBlock{}), R"({"teamIdx":0,"isFightingBlock":false,"attrPercent":0.0,"animationIndex":0})");
  EXPECT_EQ(Write(SummonRecord{}), R"({"summonType":0})");
  EXPECT_EQ(Write(RewardBundle{}), "{}");
  EXPECT_EQ(Write(Bonus{}), "{}");
  // The save: its 51 ints and 8 bools, in declared order.
  auto save = Platform::Json::ToDocument(GameSave{});
  EXPECT_EQ(save.size(), 59u);
  EXPECT_EQ(save.begin().key(), "summonNoSRole");
  EXPECT_EQ((--save.end()).key(), "timeLimitGiftNum");
  for (const auto& [key, value] : save.items()) EXPECT_TRUE(value.is_number() || value.is_boolean()) << key;
}

TEST(GameRecords, AbsentAndPresentEmptyReferenceMembersStayApart) {
  auto bundle = Parse<RewardBundle>(R"({"goldList":[]})");
  ASSERT_TRUE(bundle.GoldList);
  EXPECT_TRUE(bundle.GoldList->empty());
  EXPECT_FALSE(bundle.IngreList || bundle.RoleList || bundle.ExtraGoldList || bundle.EnergyList);
  EXPECT_EQ(Write(bundle), R"({"goldList":[]})");
  EXPECT_EQ(RoundTrip<RewardBundle>("{}"), "{}");
  EXPECT_EQ(RoundTrip<ChestItem>(R"({"iDs":"","num":0})"), R"({"iDs":"","num":0})");
  // A talent key holding an empty list keeps it.
  EXPECT_EQ(RoundTrip<Talent>(R"({"talentIDs":{"t1":[]},"talentLock":{}})"), R"({"talentIDs":{"t1":[]},"talentLock":{}})");
}

// What a body decodes to: the record written back, or "fails: " and the error text.
template <typename T>
std::string Outcome(std::string_view text) {
  try {
    return Write(Parse<T>(text));
  } catch (const JsonSerializationException& e) {
    return "fails: " + e.Message();
  }
}

struct OutcomeCase {
  std::string (*outcome)(std::string_view);
  std::string text;
  std::string expected;
};

void ExpectOutcomes(const std::vector<OutcomeCase>& cases) {
  for (const auto& c : cases) EXPECT_EQ(c.outcome(c.text), c.expected) << c.text;
}

// ExploreMap's value members around the member under test.
std::string ExploreMapWith(std::string_view member) {
  return R"({"difficulty":0,"isPortalMap":false,"maxDungeonIndex":0,"dungeonIndex":0,"stamina":0,)"
         R"("staminaSupplyTimes":0,"astralStone":0,"dungeonDifficulty":0,)" +
         std::string(member) + R"(,"dungeonHighScore":0})";
}

TEST(GameRecords, NullRules) {
  ExpectOutcomes({
      // Members: null for a value member fails the body, for a reference member it is absence.
      {Outcome<ChestItem>, R"({"num":null})", "fails: Null is not a value of int32. Path 'num'."},
      {Outcome<ChestItem>, R"({"iDs":null,"num":3})", R"({"num":3})"},
      {Outcome<MapBlock>, R"({"attrPercent":null})", "fails: Null is not a value of float. Path 'attrPercent'."},
      {Outcome<DungeonEvents>, R"({"type":null})",
       "fails: Null is not a value of Korvane.Services.Emberwake.DungeonEventsType. Path 'type'."},
      {Outcome<Role>, R"({"talent":null,"team":2})",
       R"({"level":0,"experience":0,"star":0,"isPlayer":false,"isBoss":false,"team":2})"},
      // Elements: absent for texts, records, lists and maps, written back as null; fatal for
      // value kinds.
      {Outcome<EquipTracking>, R"({"trackingEquips":["a",null]})", R"({"trackingEquips":["a",null]})"},
      {Outcome<RewardBundle>, R"({"roleList":[null,{"team":1}]})",
       R"({"roleList":[null,{"level":0,"experience":0,"star":0,"isPlayer":false,"isBoss":false,"team":1}]})"},
      {Outcome<ExploreMap>, R"({"dungeonExtraSkill":[null,[null]]})", ExploreMapWith(R"("dungeonExtraSkill":[null,[null]])")},
      {Outcome<ExploreMap>, R"({"dungeonBless":[null,{"b":1}]})", ExploreMapWith(R"("dungeonBless":[null,{"b":1}])")},
      {Outcome<UpgradeRecord>, R"({"ingredients":[1,null]})", "fails: Null is not a value of int32. Path 'ingredients[1]'."},
      {Outcome<ForetellInfo>, R"({"refreshed":[true,null]})", "fails: Null is not a value of bool. Path 'refreshed[1]'."},
      {Outcome<Saga>, R"({"resultTypeList":[null]})",
       "fails: Null is not a value of Korvane.Services.Emberwake.ResultType. Path 'resultTypeList[0]'."},
      {Outcome<Role>, R"({"equipGuidList":[null]})", "fails: Null is not a value of Guid. Path 'equipGuidList[0]'."},
      {Outcome<Talent>, R"({"talentLock":{"t":[null]}})", "fails: Null is not a value of bool. Path 'talentLock.t[0]'."},
      {Outcome<Talent>, R"({"talentIDs":{"t":null,"u":[null]}})", R"({"talentIDs":{"t":null,"u":[null]}})"},
  });
  // Map values of the save: a null record is absent, a null int fails.
  auto save = Parse<GameSave>(R"({"achievements":{"a":null,"b":{"progress":2}}})");
  ASSERT_TRUE(save.Achievements);
  EXPECT_FALSE(save.Achievements->at("a"));
  EXPECT_EQ(save.Achievements->at("b")->Progress, 2);
  EXPECT_THAT(Write(save), HasSubstr(R"("achievements":{"a":null,"b":{"progress":2,"rewardTaken":0}})"));
  EXPECT_EQ(Outcome<GameSave>(R"({"ownEquipDic":{"a":null}})"), "fails: Null is not a value of int32. Path 'ownEquipDic.a'.");
}

TEST(GameRecords, NamesKindsAndNumbers) {
  ExpectOutcomes({
      // "iDs" both ways; exact names first, then any letter case; unknown members skipped.
      {Outcome<ChestItem>, R"({"iDs":"c1","num":3})", R"({"iDs":"c1","num":3})"},
      {Outcome<ChestItem>, R"({"IDS":"c1","Num":3,"STEP":"s"})", R"({"iDs":"c1","step":"s","num":3})"},
      {Outcome<ChestItem>, R"({"extra":{"deep":[1,{"x":null}]},"num":1,"more":"x"})", R"({"num":1})"},
      {Outcome<ExoticEvent>, R"({"originMapIDs":"m","uniqueIDs":"u"})",
       R"({"originMapIDs":"m","uniqueIDs":"u","isFirstReveal":false,"timeLegal":false})"},
      // Ints read numbers and decimal strings within 32 bits; every other kind mismatch fails.
      {Outcome<ChestItem>, R"({"num":"7"})", R"({"num":7})"},
      {Outcome<ChestItem>, R"({"num":-2147483648})", R"({"num":-2147483648})"},
      {Outcome<ChestItem>, R"({"num":2147483648})", "fails: Value 2147483648 is out of range for int32. Path 'num'."},
      {Outcome<ChestItem>, R"({"num":"2147483648"})",
       "fails: Could not convert the string to int32: not a decimal integer in range. Path 'num'."},
      {Outcome<ChestItem>, R"({"num":true})", "fails: Expected a number for int32, got a boolean. Path 'num'."},
      {Outcome<ChestItem>, R"({"iDs":5})", "fails: Expected a string for string, got a number. Path 'iDs'."},
      {Outcome<RewardBundle>, R"({"equipList":{}})", "fails: Expected an array for a list, got an object. Path 'equipList'."},
      {Outcome<Equip>, R"({"heritage":1})", "fails: Expected true or false for bool, got a number. Path 'heritage'."},
      {Outcome<Role>, R"({"talent":[]})",
       "fails: Expected an object for Korvane.Services.Emberwake.Talent, got an array. Path 'talent'."},
      // Enumerations travel as integers and keep those that name no member.
      {Outcome<DungeonEvents>, R"({"type":-1})", R"({"type":-1})"},
      {Outcome<DungeonEvents>, R"({"type":12})", R"({"type":12})"},
      {Outcome<Saga>, R"({"choice":2,"resultTypeList":[3,0]})", R"({"choice":2,"status":0,"resultTypeList":[3,0]})"},
      // Floats read back to the same 32-bit value.
      {Outcome<MapBlock>, R"({"attrPercent":0.25})", R"({"teamIdx":0,"isFightingBlock":false,"attrPercent":0.25,"animationIndex":0})"},
      {Outcome<MapBlock>, R"({"attrPercent":0.1})", R"({"teamIdx":0,"isFightingBlock":false,"attrPercent":0.1,"animationIndex":0})"},
      // Guids: 36 characters, written in lower case.
      {Outcome<ExploreTeam>, R"({"roleGuidList":["7C9E6679-7425-40DE-944B-E07FC1F90AE7"]})",
       R"({"teamIdx":0,"mapIdx":0,"explorePoint":0,"roleGuidList":["7c9e6679-7425-40de-944b-e07fc1f90ae7"]})"},
      {Outcome<ExploreTeam>, R"({"roleGuidList":["7c9e6679"]})",
       "fails: Could not convert the string to Guid: not a GUID. Path 'roleGuidList[0]'."},
  });
  EXPECT_EQ(Parse<DungeonEvents>(R"({"type":-1})").Type, DungeonEventsType::None);
  EXPECT_EQ(Parse<DungeonEvents>("{}").Type, DungeonEventsType::Start);
  auto saga = Parse<Saga>(R"({"choice":2,"resultTypeList":[3,0]})");
  EXPECT_EQ(saga.Choice, SagaChoice::DEX);
  EXPECT_EQ(*saga.ResultTypeList, (std::vector<ResultType>{ResultType::Chest, ResultType::Ingredient}));
  EXPECT_EQ(Parse<MapBlock>(R"({"attrPercent":0.25})").AttrPercent, 0.25f);
  // Bonus has no members: any object is one, and it writes as {}.
  EXPECT_EQ(Parse<std::vector<Bonus>>(R"([{"a":1},{},{"b":[{"c":null}]}])").size(), 3u);
  EXPECT_EQ(Platform::TypeFullName<GameSave>(), "Korvane.Services.Emberwake.GameSave");
}

TEST(GameRecords, SpecialBlockExtraWeightIsKeyedByIntegers) {
  auto save = Parse<GameSave>(R"({"specialBlockExtraWeight":{"5":1,"-1":2,"3":10}})");
  ASSERT_TRUE(save.SpecialBlockExtraWeight);
  std::vector<std::pair<int32_t, int32_t>> entries(save.SpecialBlockExtraWeight->begin(),
                                                   save.SpecialBlockExtraWeight->end());
  EXPECT_EQ(entries, (std::vector<std::pair<int32_t, int32_t>>{{5, 1}, {-1, 2}, {3, 10}}));
  EXPECT_THAT(Write(save), HasSubstr(R"("specialBlockExtraWeight":{"5":1,"-1":2,"3":10})"));
  EXPECT_EQ(Outcome<GameSave>(R"({"gold":1,"specialBlockExtraWeight":{"x":1}})"),
            "fails: failed to parse json property x into int32");
  EXPECT_EQ(Outcome<GameSave>(R"({"specialBlockExtraWeight":{"1":1,"01":2}})"),
            "fails: failed to parse json property 01");
  EXPECT_FALSE(Parse<GameSave>(R"({"specialBlockExtraWeight":null})").SpecialBlockExtraWeight);
}

// The configuration document's shape: the same rules with names unchanged, tables as maps of
// rows by text key.
struct RowEntry {
  Text Id{};
  int32_t Hp = 0;
  float Speed = 0;
};
GAME_CONFIG_RECORD(RowEntry, Id, (Hp, Name("hp")), Speed);

struct TableDocument {
  Map<RowEntry> Area_Spot{};
  Map<RowEntry> Role{};
};
GAME_CONFIG_RECORD(TableDocument, Area_Spot, Role);

TEST(GameRecords, ConfigurationTablesAreMapsOfRowsWithNamesUnchanged) {
  auto document = Parse<TableDocument>(
      R"({"area_spot":{"a1":{"Id":"a1","hp":5,"Speed":1.5},"a2":null},"Role":{},"Unknown":{"x":{}}})");
  ASSERT_TRUE(document.Area_Spot && document.Role);
  EXPECT_TRUE(document.Role->empty());
  EXPECT_EQ(document.Area_Spot->find(std::string_view("a1"))->second->Hp, 5);
  EXPECT_FALSE(document.Area_Spot->at("a2"));
  EXPECT_EQ(Write(document), R"({"Area_Spot":{"a1":{"Id":"a1","hp":5,"Speed":1.5},"a2":null},"Role":{}})");
  EXPECT_EQ(Outcome<TableDocument>(R"({"Role":{"r":{"hp":null}}})"), "fails: Null is not a value of int32. Path 'Role.r.hp'.");
}

// The text a record writes back after reading text.
template <typename T>
std::string Again(const std::string& text) {
  return Write(Parse<T>(text));
}

// Each shared record with every member set, nested records too, under the names and in the
// order the backend writes them: a member named wrongly, typed wrongly or left out changes what
// comes back.
TEST(GameRecords, EveryMemberOfEverySharedRecordComesBackUnderItsName) {
  const auto fixture =
      Platform::Json::ParseDocument(Platform::Files::ReadAll(RECORDS_FIXTURES "/every_member.json"));
  const std::pair<const char*, std::string (*)(const std::string&)> records[] = {
      {"RewardBundle", &Again<RewardBundle>}, {"Ingredient", &Again<Ingredient>}, {"Equip", &Again<Equip>},
      {"Rune", &Again<Rune>}, {"ChestItem", &Again<ChestItem>}, {"SpecialItem", &Again<SpecialItem>},
      {"LimeDataItem", &Again<LimeDataItem>}, {"ItemPayload", &Again<ItemPayload>}, {"Bonus", &Again<Bonus>},
      {"Role", &Again<Role>}, {"UpgradeRecord", &Again<UpgradeRecord>}, {"Talent", &Again<Talent>},
      {"EquipTracking", &Again<EquipTracking>}, {"DexItem", &Again<DexItem>},
      {"StringInt32Tuple", &Again<StringInt32Tuple>}, {"StringStringKeyValuePair", &Again<StringStringKeyValuePair>},
      {"PoolInfomation", &Again<PoolInfomation>}, {"SummonRecord", &Again<SummonRecord>},
      {"SummonResultInfo", &Again<SummonResultInfo>}, {"ExoticEvent", &Again<ExoticEvent>},
      {"ExoticShop", &Again<ExoticShop>}, {"ExoticProduct", &Again<ExoticProduct>},
      {"DiscountPkgInfo", &Again<DiscountPkgInfo>}, {"TimeLimitGiftInfo", &Again<TimeLimitGiftInfo>},
      {"Achievement", &Again<Achievement>}, {"SevenDaysAchievement", &Again<SevenDaysAchievement>},
      {"SevenDaysExoticAchievement", &Again<SevenDaysExoticAchievement>}, {"Task", &Again<Task>},
      {"GuildCustomize", &Again<GuildCustomize>}, {"ExploreMap", &Again<ExploreMap>},
      {"Connection", &Again<Connection>}, {"EventItem", &Again<EventItem>}, {"MapBlock", &Again<MapBlock>},
      {"MapSkipInfo", &Again<MapSkipInfo>}, {"MapSkipBlock", &Again<MapSkipBlock>},
      {"DungeonEvents", &Again<DungeonEvents>}, {"DungeonActionRecord", &Again<DungeonActionRecord>},
      {"DungeonWeeklyReward", &Again<DungeonWeeklyReward>}, {"Saga", &Again<Saga>},
      {"ForetellInfo", &Again<ForetellInfo>}, {"GambleResult", &Again<GambleResult>},
      {"Merchandise", &Again<Merchandise>}, {"ExploreTeam", &Again<ExploreTeam>},
      {"PortalEvent", &Again<PortalEvent>}, {"PortalBattleOption", &Again<PortalBattleOption>},
      {"ChallengerTeam", &Again<ChallengerTeam>}, {"WorldMap", &Again<WorldMap>}
  };
  EXPECT_EQ(fixture.size(), std::size(records));
  for (const auto& [name, again] : records) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(fixture.contains(name));
    const std::string text = Platform::Json::Dump(fixture[name]);
    EXPECT_EQ(again(text), text);
  }
}

TEST(GameRecords, MalformedTextIsAReaderErrorWhereverTheBodyFailsToFit) {
  // The value failure comes first in the text; the text is still not JSON.
  EXPECT_THROW(Parse<ChestItem>(R"({"num":null,"rest":[1 2]})"), JsonReaderException);
  EXPECT_THROW(Parse<GameSave>(R"({"gold":1,)"), JsonReaderException);
  EXPECT_THROW(Parse<GameSave>(R"({"gold":1} {})"), JsonReaderException);
}

}  // namespace
}  // namespace Korvane::Services::Emberwake
