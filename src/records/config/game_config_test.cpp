#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <type_traits>

#include "platform/base/files.h"
#include "platform/json/json.h"
#include "records/config/game_config.h"
#include "records/game_save.h"

namespace Korvane::Services::Emberwake {
namespace {

using Platform::JsonSerializationException;
using Platform::Json::Parse;
using Platform::Json::Write;

// What a body decodes to: the document written back, or "fails: " and the error text.
std::string Outcome(std::string_view text) {
  try {
    return Write(Parse<GameConfig>(text));
  } catch (const JsonSerializationException& e) {
    return "fails: " + e.Message();
  }
}

// Rows in several tables, in the written form: tables and columns in their declared order,
// rows in the order the backend sent them. The five small-"i" columns of Basic_Attr, floats,
// a null row (Chest "c1"), a column named like the Map alias and IDs under its own name.
constexpr std::string_view kFixture =
    R"({"Basic_Attr":{"hero":{"Id":"hero","Name":"勇者","Type":"warrior","InitialCONS":12,"InitialSTR":9,)"
    R"("InitialINT":4,"InitialDEX":6,"initialSPD":7,"initialAttack":30,"initialDefence":15,"initialWeak":-2,)"
    R"("initialTough":5,"GrowthType1":"STR","GrowthType10":"CONS"}},)"
    R"("Battle_Weight_Correction":{"fight":{"Id":"fight","C_Correction":1.0,"B_Correction":0.9,)"
    R"("A_Correction":0.75,"S_Correction":-0.5,"SS_Correction":0.1}},)"
    R"("Chest":{"c2":{"Id":"c2","Weight":10,"Num":"1-3","ExtraPossi":0.25},"c1":null},)"
    R"("Payment":{"gem_60":{"Id":"gem_60","ProductId":"com.game.gem60","Type":"gem","Cost":6,"PurchaseLimit":0,)"
    R"("DiscountRate":0.5,"Reward1Type":"Gem","Reward1":"gem","Reward1Num":60,"Reward2Num":0,"Reward3Num":0,)"
    R"("Reward4Num":0,"ResetTime":"2025-01-01T00:00:00+08:00"}},)"
    R"("Role":{"r2":{"Id":"r2","IDs":"role_2","Weight":3,"Map":"forest"},"r1":{"Id":"r1","Weight":0}},)"
    R"("World_Map":{"w1":{"Id":"w1","InitialDiffi":1,"UnlockReqirement":3,"Desc":""}}})";

TEST(GameConfig, AFixtureOfSeveralTablesRoundTrips) {
  auto config = Parse<GameConfig>(kFixture);
  EXPECT_EQ(Write(config), kFixture);

  const BasicAttrEntry& hero = *config.Basic_Attr->at("hero");
  EXPECT_EQ(hero.InitialCONS, 12);
  EXPECT_EQ(hero.InitialSPD, 7);
  EXPECT_EQ(hero.InitialWeak, -2);
  EXPECT_EQ(hero.InitialTough, 5);
  EXPECT_EQ(hero.Name, "勇者");
  EXPECT_FALSE(hero.GrowthType2);
  EXPECT_EQ(config.Battle_Weight_Correction->at("fight")->SS_Correction, 0.1f);
  EXPECT_EQ(config.Payment->at("gem_60")->DiscountRate, 0.5f);
  EXPECT_FALSE(config.Payment->at("gem_60")->IOS_Id);

  // A null row is an absent row under its key; a key the table lacks finds nothing.
  ASSERT_TRUE(config.Chest);
  EXPECT_EQ(config.Chest->size(), 2u);
  EXPECT_TRUE(config.Chest->contains("c1"));
  EXPECT_FALSE(config.Chest->at("c1"));
  EXPECT_EQ(config.Chest->find(std::string_view("c3")), config.Chest->end());
  EXPECT_EQ(config.Chest->find(std::string_view("c2"))->second->ExtraPossi, 0.25f);

  EXPECT_EQ(config.Role->begin()->first, "r2");
  EXPECT_EQ(config.Role->at("r2")->Map, "forest");
  EXPECT_EQ(config.World_Map->at("w1")->UnlockReqirement, 3);
  EXPECT_EQ(config.World_Map->at("w1")->Desc, "");
  // The other 42 tables stay absent, and are not written.
  EXPECT_FALSE(config.Achievement || config.Task || config.Difficulty_Spec || config.Equip);
  EXPECT_EQ(Platform::Json::ToDocument(config).size(), 6u);
}

TEST(GameConfig, TablesNamedLikeSharedRecordsHoldTheirOwnRows) {
  GameConfig config;
  config.Role.emplace().try_emplace("r", RoleEntry{.Id = "r", .Weight = 2});
  config.Task.emplace().try_emplace("t", TaskEntry{.Id = "t", .Time = 60});
  Emberwake::Role role{.IDs = "r", .Level = 3};
  static_assert(
      std::is_same_v<decltype(config.Achievement)::value_type::mapped_type, std::optional<AchievementEntry>>);
  EXPECT_EQ(Write(config), R"({"Role":{"r":{"Id":"r","Weight":2}},"Task":{"t":{"Id":"t","Weight":0,"Time":60}}})");
  EXPECT_THAT(Write(role), ::testing::StartsWith(R"({"iDs":"r","level":3,)"));
  EXPECT_EQ(Platform::TypeFullName<GameConfig>(), "Korvane.Services.Emberwake.GameConfig");
}

TEST(GameConfig, DocumentRules) {
  struct Case {
    std::string_view body;
    std::string_view written;
  };
  const Case cases[] = {
      // A table given as an empty object is present and empty; the others stay absent.
      {R"({"Task":{}})", R"({"Task":{}})"},
      // A key given twice keeps its first place and the row given last.
      {R"({"Keyword":{"a":{"Id":"1"},"b":{},"a":{"Name":"2"}}})", R"({"Keyword":{"a":{"Name":"2"},"b":{}}})"},
      // Tables and columns the document does not declare are dropped.
      {R"({"Nope":{"x":{}},"Keyword":{"k":{"Colour":"red","Id":"k"}}})", R"({"Keyword":{"k":{"Id":"k"}}})"},
      // Names match in other letter case when none matches exactly.
      {R"({"area_spot":{"s":{"weight":4}}})", R"({"Area_Spot":{"s":{"Weight":4,"SpotSize":0,"SpecialSpot":0,)"
                                              R"("MaxNum":0,"IngredientWeight":0,"RoleWeight":0,"ChestWeight":0,)"
                                              R"("EquipWeight":0,"LimeWeight":0,"ItemWeight":0,"PrefixNum":0.0,)"
                                              R"("MinDiffi":0}}})"},
      {R"({"BASIC_ATTR":{"b":{"InitialSPD":8,"initialcons":2,"ids":"x"}}})",
       R"({"Basic_Attr":{"b":{"InitialCONS":2,"InitialSTR":0,"InitialINT":0,"InitialDEX":0,"initialSPD":8,)"
       R"("initialAttack":0,"initialDefence":0,"initialWeak":0,"initialTough":0}}})"},
      // A null text column is absent and not written back.
      {R"({"Exotic_Shop":{"e":{"Id":null,"ActicityIDs":"a1","IsFirstReveal":1}}})",
       R"({"Exotic_Shop":{"e":{"ActicityIDs":"a1","IsFirstReveal":1}}})"},
      // Floats keep their 32-bit value and are written in the shortest form that reads back.
      {R"({"Dice":{"d":{"DropPossi":0.30000001192092896,"Point":6}}})",
       R"({"Dice":{"d":{"Point":6,"Weight":0,"IngreNum":0,"Gold":0,"DropPossi":0.3}}})"},
      // Columns of one name keep their own table's type: Value1 is text in Bond (int in Talent).
      {R"({"Bond":{"b":{"Value1":"high"}}})", R"({"Bond":{"b":{"Value1":"high","Score":0}}})"},
      {"{}", "{}"},
  };
  for (const Case& c : cases) EXPECT_EQ(Outcome(c.body), c.written) << c.body;
}

TEST(GameConfig, OneCellThatDoesNotFitFailsTheWholeDocument) {
  struct Case {
    std::string_view body;
    std::string_view error;
  };
  // Good tables come first each time: nothing of them is handed out.
  constexpr std::string_view kGood = R"({"Achievement":{"a":{"Id":"a","Hidden":1}},)";
  const Case cases[] = {
      {R"("Role":{"r":{"Weight":null}}})", "Null is not a value of int32. Path 'Role.r.Weight'."},
      {R"("Chest":{"c":{"ExtraPossi":null}}})", "Null is not a value of float. Path 'Chest.c.ExtraPossi'."},
      {R"("Talent":{"t":{"Value1":"high"}}})",
       "Could not convert the string to int32: not a decimal integer in range. Path 'Talent.t.Value1'."},
      {R"("Role":{"r":{"Name":5}}})", "Expected a string for string, got a number. Path 'Role.r.Name'."},
      {R"("Equip":{"e":{"STR":3000000000}}})", "Value 3000000000 is out of range for int32. Path 'Equip.e.STR'."},
      {R"("Basic_Attr":{"b":{"initialSPD":2.5}}})",
       "Input 2.5 is not a valid integer for int32. Path 'Basic_Attr.b.initialSPD'."},
      {R"("Role":[]})", "Expected an object for a map, got an array. Path 'Role'."},
      {R"("Role":{"r":"warrior"}})",
       "Expected an object for Korvane.Services.Emberwake.RoleEntry, got a string. Path 'Role.r'."},
      // A null table is an absent one; the failure is further on.
      {R"("Role":null,"Payment":{"p":{"IOS_Id":"ios","Cost":null}}})",
       "Null is not a value of int32. Path 'Payment.p.Cost'."},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Outcome(std::string(kGood) + std::string(c.body)), "fails: " + std::string(c.error)) << c.body;
}

// One row in each of the 48 tables with every column set, under the column names and in the
// order the backend writes them: a column named wrongly (in any letter case), typed wrongly or
// left out changes what comes back.
TEST(GameConfig, EveryColumnOfEveryTableComesBackUnderItsName) {
  const std::string text = Platform::Files::ReadAll(RECORDS_CONFIG_FIXTURES "/every_column.json");
  const auto fixture = Platform::Json::ParseDocument(text);
  const auto written = Platform::Json::ParseDocument(Write(Parse<GameConfig>(text)));
  ASSERT_EQ(fixture.size(), 48u);
  EXPECT_EQ(written.size(), 48u);
  for (const auto& [table, rows] : fixture.items()) {
    SCOPED_TRACE(table);
    ASSERT_TRUE(written.contains(table));
    EXPECT_EQ(Platform::Json::Dump(written[table]), Platform::Json::Dump(rows));
  }
  EXPECT_EQ(Platform::Json::Dump(written), Platform::Json::Dump(fixture)) << "tables in their declared order";
}

// A row given as {} in each table: only its int and float columns are written, each at 0, under
// their names and in their order.
TEST(GameConfig, EveryTableWritesAnEmptyRowAsItsNumberColumns) {
  struct Case {
    std::string_view table;
    std::string_view row;
  };
  const Case cases[] = {
      {"Achievement", R"({"Hidden":0})"},
      {"Activity", R"({"Duration":0})"},
      {"Area_Spot",
       R"({"Weight":0,"SpotSize":0,"SpecialSpot":0,"MaxNum":0,"IngredientWeight":0,"RoleWeight":0,"ChestWeight":0,)"
       R"("EquipWeight":0,"LimeWeight":0,"ItemWeight":0,"PrefixNum":0.0,"MinDiffi":0})"},
      {"Basic_Attr",
       R"({"InitialCONS":0,"InitialSTR":0,"InitialINT":0,"InitialDEX":0,"initialSPD":0,"initialAttack":0,)"
       R"("initialDefence":0,"initialWeak":0,"initialTough":0})"},
      {"Battle_Event", R"({"Weight":0})"},
      {"Battle_Pass_Quest", R"({"RequireNum":0,"Exp":0,"SkinInvitation":0,"Energy":0})"},
      {"Battle_Pass_Reward", R"({"Level":0,"BaseRewardNum":0,"ExtraReward1Num":0,"ExtraReward2Num":0})"},
      {"Battle_Weight_Correction",
       R"({"C_Correction":0.0,"B_Correction":0.0,"A_Correction":0.0,"S_Correction":0.0,"SS_Correction":0.0})"},
      {"Bond", R"({"Score":0})"},
      {"Challenge", R"({"RoleNum":0})"},
      {"Chest", R"({"Weight":0,"ExtraPossi":0.0})"},
      {"Dice", R"({"Point":0,"Weight":0,"IngreNum":0,"Gold":0,"DropPossi":0.0})"},
      {"Difficulty_Spec",
       R"({"Difficulty":0,"TimeScale":0,"ExtraPrefix":0.0,"LuckyPossi":0.0,"MapEventStar":0,"SagaRequire":0.0,)"
       R"("SagaDrop":0.0,"MidBlockNum":0.0,"BigBlockNum":0.0,"HugeBlockNum":0.0,"ExploreRequire":0.0,)"
       R"("GoldScale":0,"WeaponPossi":0,"ArmorPossi":0,"PartPossi":0,"TrinketPossi":0,"BossEquipMinNum":0,)"
       R"("BossConsBuff":0.0,"FixC":0.0,"FixB":0.0,"FixA":0.0,"FixS":0.0,"SkipMaxDice":0,"ChallengeEnhance":0,)"
       R"("ChallengeHeritage":0,"ExtraAttr":0,"ExtraCONS":0})"},
      {"Dungeon_Relic", R"({"Weight":0,"MinLevel":0,"Value":0,"ExtraValue":0})"},
      {"Equip",
       R"({"Weight":0,"STR":0,"INT":0,"DEX":0,"CONS":0,"SPD":0,"Luck":0,"Tough":0,"InitialMagic":0,)"
       R"("AttributeSlot":0,"ExtraSlot":0})"},
      {"Exotic_Event", R"({"IsFirstReveal":0})"},
      {"Exotic_Shop", R"({"IsFirstReveal":0})"},
      {"Foretell", R"({"Weight":0,"Value":0,"MinDiffi":0})"},
      {"FunctionUnlock", R"({"Difficulty":0})"},
      {"GambleShop", R"({"Weight":0,"Num":0})"},
      {"GuildCustomize", R"({"Fish":0})"},
      {"Ingredient", R"({"Weight":0})"},
      {"Introduction", R"({})"},
      {"Keyword", R"({})"},
      {"Lime", R"({"Weight":0,"RewardNum":0})"},
      {"LivelihoodRole", R"({})"},
      {"Map_Effect", R"({})"},
      {"Monster", R"({"Weight":0,"EmptyWeight":0,"CoinWeight":0,"IngredientWeight":0,"CloverWeight":0})"},
      {"Payment",
       R"({"Cost":0,"PurchaseLimit":0,"DiscountRate":0.0,"Reward1Num":0,"Reward2Num":0,"Reward3Num":0,)"
       R"("Reward4Num":0})"},
      {"Prefix", R"({"Weight":0,"Value0":0,"Value1":0,"Value2":0,"Value3":0,"Value4":0})"},
      {"Relics", R"({"Weight":0,"MaxLevel":0})"},
      {"Role", R"({"Weight":0})"},
      {"Rune", R"({"Weight":0,"Score":0})"},
      {"Rune_Material", R"({})"},
      {"Saga", R"({"Weight":0,"Require":0})"},
      {"Seven_Days",
       R"({"Num":0,"CreditRequirement":0,"Cost":0,"OriginalPrice":0,"Reward1Num":0,"Reward2Num":0,)"
       R"("DiscountRate":0.0})"},
      {"Seven_Days_Exotic",
       R"({"Num":0,"CreditRequirement":0,"Cost":0,"OriginalPrice":0,"Reward1Num":0,"Reward2Num":0,)"
       R"("DiscountRate":0.0})"},
      {"Skin_Summon", R"({"IsUsual":0})"},
      {"Special_Item", R"({"Weight":0})"},
      {"Status", R"({"Priority":0})"},
      {"Sub_Skill", R"({"UnlockStar":0,"Value0":0,"Value1":0,"Value2":0})"},
      {"Summon", R"({"IsUsual":0})"},
      {"Talent", R"({"Value0":0,"Value1":0,"Value2":0})"},
      {"Task", R"({"Weight":0,"Time":0})"},
      {"Theater", R"({"Difficulty":0})"},
      {"Time_Limit_Gift",
       R"({"Level":0,"Price":0,"Free1Value":0,"Pay1Value":0,"Pay2Value":0,"Pay3Value":0,"Free2Value":0,)"
       R"("Duration":0})"},
      {"Unique",
       R"({"FullScreen":0,"Move":0,"TargetMove":0,"VFX":0,"MaxTarget":0,"Times":0,"Value":0,"StatusLayer":0,)"
       R"("ExtraValue1":0,"ExtraValue2":0,"ExtraValue3":0})"},
      {"World_Map", R"({"InitialDiffi":0,"UnlockReqirement":0})"},
  };
  for (const Case& c : cases) {
    std::string table = "{\"" + std::string(c.table) + "\":{\"k\":";
    EXPECT_EQ(Outcome(table + "{}}}"), table + std::string(c.row) + "}}");
  }
}

}  // namespace
}  // namespace Korvane::Services::Emberwake
