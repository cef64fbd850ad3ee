// The record codec against the document layer's own DOM, on the same text in the same run:
//   BM_DomParse_Rows/<MB>, BM_Decode_Rows/<MB>    a list of 21-member rows (CJK texts, int64 as
//                                                 text, lists, number-keyed maps)
//   BM_DomParse_Table/<MB>, BM_Decode_Table/<MB>  the same rows as one text-keyed map, the shape
//                                                 of the configuration tables
//   BM_DomDump_Rows/<MB>, BM_Write_Rows/<MB>      writing the rows
//   BM_DomParse_Save, BM_Decode_Save              a synthetic player save of a few MB
//   BM_DomParse_Config/<MB>, BM_Decode_Config/<MB>
//                                                 a synthetic configuration document: all 48
//                                                 tables, thousands of rows, every kind of column
//   BM_DomDump_Config/<MB>, BM_Write_Config/<MB>  writing it
//   BM_ReadObject_Config/<MB>, BM_ReadObject_Save the REST reply path on an HTTP response that
//                                                 holds the text, as the HTTP layer hands it over
//   BM_Lookup_Config                              finding rows by key in the decoded document
// Sizes are 1, 4, 16 and 28 MB of text (the configuration document: 1, 4, 16 and 40 MB). Decode and DOM-parse cases report, over the text size:
// peak_x_text, the growth of the resident set while one decode runs (freed memory is handed
// back to the system first, so the figure is the decode's own); result_x_text, what the
// decoded value keeps of it; work_x_text, the difference: what decoding needs beyond its value.
// Each iteration destroys its value, as a caller's would be in time; the DOM's destruction is
// a large part of its cost.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/json/json.h"
#include "platform/json/record.h"
#include "platform/http/content_decoding.h"
#include "service_core/rest/rest_exchange.h"
#include "records/config/game_config.h"
#include "records/game_save.h"

namespace {

namespace Json = Platform::Json;
namespace Game = Korvane::Services::Emberwake;

struct Reward {
  std::optional<std::string> IDs{};
  int32_t Num = 0;
};
// The macro's list repeats the struct's members, so a member added to the struct has to be added
// here as well.
GAME_RECORD(Reward, IDs, Num);

// MakeRow fills each member except IsPlayer, which stays false. The optional members start out
// unset, and containers among them have to be created before entries can be added.
struct Row {
  std::optional<std::string> IDs{};
  std::optional<std::string> Name{};
  std::optional<std::string> Description{};
  int32_t Level = 0;
  int32_t Star = 0;
  int32_t Experience = 0;
  int64_t Uid = 0;
  int64_t Score = 0;
  std::optional<std::vector<std::optional<std::string>>> Tags{};
  std::optional<std::vector<int32_t>> Ids{};
  std::optional<Platform::OrderedMap<int32_t, int32_t>> Weights{};
  bool IsBoss = false;
  bool IsPlayer = false;
  int32_t Team = 0;
  float Attr = 0;
  std::optional<std::string> Prefix{};
  std::optional<std::string> Step{};
  int32_t Gold = 0;
  int32_t Gem = 0;
  std::optional<std::vector<std::optional<Reward>>> Rewards{};
  std::optional<Platform::OrderedMap<std::string, int32_t>> Extra{};
};
GAME_RECORD(Row, IDs, Name, Description, Level, Star, Experience, Uid, Score, Tags, Ids, Weights, IsBoss, IsPlayer,
            Team, Attr, Prefix, Step, Gold, Gem, Rewards, Extra);

using Rows = std::vector<std::optional<Row>>;
using Table = Platform::OrderedMap<std::string, std::optional<Row>>;

// Each word is two characters of three UTF-8 bytes, so Words with a count of 3 yields 18 bytes of
// text that is entirely multi-byte.
const char* const kWords[] = {"勇者", "之剑", "森林", "守护", "火焰", "寒冰", "雷霆", "龙鳞", "暗影", "圣光"};

std::string Words(std::mt19937& random, int count) {
  std::string out;
  // The 10 has to match the length of kWords: a larger number would read past the array, a smaller
  // one would leave words unused.
  for (int i = 0; i < count; ++i) out += kWords[random() % 10];
  return out;
}

// Draws from the generator in a fixed order, so a fixed seed gives the same rows again. Adding,
// removing or moving a draw changes the values that follow and with them the benchmark's text.
Row MakeRow(std::mt19937& random, int index) {
  Row row;
  row.IDs = "row_" + std::to_string(index);
  row.Name = Words(random, 3);
  row.Description = Words(random, 12) + "，用于测试。";
  row.Level = static_cast<int32_t>(random() % 90);
  row.Star = static_cast<int32_t>(random() % 6);
  row.Experience = static_cast<int32_t>(random() % 100000);
  row.Uid = 1'234'567'890'123LL + index;
  // The cast comes before the multiplication, so the product, at most about 4.3e12, is computed in
  // 64 bits.
  row.Score = static_cast<int64_t>(random()) * 1000;
  // The last element is null, so decoding and writing also meet a null inside a list.
  row.Tags = std::vector<std::optional<std::string>>{Words(random, 1), Words(random, 2), std::nullopt};
  row.Ids = std::vector<int32_t>{1, static_cast<int32_t>(random() % 500), 3, 4};
  // The map has to exist before the loop writes through the optional; dereferencing an empty
  // optional is undefined behaviour.
  row.Weights.emplace();
  for (int32_t k = 1; k <= 3; ++k) (*row.Weights)[k] = static_cast<int32_t>(random() % 100);
  row.IsBoss = random() % 7 == 0;
  row.Team = index % 4;
  // Eighths are exact in binary, such as 7 / 8 = 0.875, so the float gains no rounding digits when
  // written.
  row.Attr = static_cast<float>(random() % 1000) / 8.0f;
  row.Prefix = Words(random, 1);
  row.Step = "s" + std::to_string(random() % 5);
  row.Gold = static_cast<int32_t>(random() % 10000);
  row.Gem = static_cast<int32_t>(random() % 500);
  row.Rewards = std::vector<std::optional<Reward>>{Reward{.IDs = "ing_" + std::to_string(random() % 50), .Num = 2}};
  row.Extra = Platform::OrderedMap<std::string, int32_t>{{"bonus", 1}, {"rank", index % 100}};
  return row;
}

struct Texts {
  std::string rows;
  std::string table;
};

// Builds the texts once per size and returns a reference into the cache. std::map does not move
// its elements, so a reference held by one benchmark stays valid when another size is added. The
// fixed seed makes the texts comparable from run to run.
const Texts& TextsOf(int megabytes) {
  static std::map<int, Texts> cache;
  auto it = cache.find(megabytes);
  if (it != cache.end()) return it->second;
  size_t target = static_cast<size_t>(megabytes) << 20;
  std::mt19937 random(7);
  Rows rows;
  // Starts with the two brackets and adds each row's length plus one for its comma, so the loop
  // ends once the list text has reached the target, about 1,048,576 bytes for 1 MB.
  size_t size = 2;
  while (size < target) {
    rows.push_back(MakeRow(random, static_cast<int>(rows.size())));
    size += Json::Write(*rows.back()).size() + 1;
  }
  Table table;
  table.reserve(rows.size());
  // The key equals the row's own IDs. It makes the table text longer than the list text for the
  // same rows: "row_0": alone adds eight characters.
  for (size_t i = 0; i < rows.size(); ++i) table.try_emplace("row_" + std::to_string(i), rows[i]);
  return cache.emplace(megabytes, Texts{Json::Write(rows), Json::Write(table)}).first->second;
}

Game::Role MakeRole(std::mt19937& random, int index) {
  Game::Role role;
  role.IDs = "role_" + std::to_string(index);
  role.Level = static_cast<int32_t>(random() % 80);
  role.Experience = static_cast<int32_t>(random() % 5000);
  role.Star = static_cast<int32_t>(random() % 6);
  role.Prefix = Words(random, 1);
  role.EquipList.emplace();
  for (int i = 0; i < 3; ++i)
    role.EquipList->push_back(Game::Equip{.IDs = "eq_" + std::to_string(random() % 300), .Star = 2, .Enhance = 1, .Num = 1});
  role.RuneList = std::vector<std::optional<Game::Rune>>{Game::Rune{.IDs = "rune_1", .Star = 1, .Num = 1}};
  // The result of Parse is dereferenced without a check, so the literal must stay a valid GUID.
  // The parentheses make a vector of two equal elements.
  role.EquipGuidList = std::vector<Platform::Guid>(2, *Platform::Guid::Parse("3f2504e0-4f89-11d3-9a0c-0305e82c3301"));
  role.UpgradeRecord = Game::UpgradeRecord{.Ingredients = std::vector<int32_t>{1, 2, 3}, .Gold = 100, .RoleHeart = 1};
  role.Talent.emplace();
  role.Talent->TalentIDs.emplace();
  role.Talent->TalentLock.emplace();
  // TalentIDs and TalentLock get the same keys, with two entries under each key in both.
  for (const char* key : {"t1", "t2", "t3"}) {
    role.Talent->TalentIDs->try_emplace(key, std::vector<std::optional<std::string>>{Words(random, 1), "talent_9"});
    role.Talent->TalentLock->try_emplace(key, std::vector<bool>{true, false});
  }
  role.Team = index % 4;
  return role;
}

// Contains a whole role, which is what makes the save large. SaveText asks for one bundle per
// block and per dungeon event, 60 * (25 + 10) = 2100 in all, so these nested roles outnumber the
// 500 in RoleList.
Game::RewardBundle MakeBundle(std::mt19937& random) {
  Game::RewardBundle bundle;
  bundle.IngreList = std::vector<std::optional<Game::Ingredient>>{Game::Ingredient{.IDs = "ing_3", .Num = 2}};
  bundle.GoldList = std::vector<int32_t>{static_cast<int32_t>(random() % 1000)};
  bundle.RoleList = std::vector<std::optional<Game::Role>>{MakeRole(random, 9000)};
  return bundle;
}

// Hundreds of roles, maps and events.
std::string SaveText() {
  // A fixed seed, so the save is built from the same sequence of draws in each run.
  std::mt19937 random(11);
  Game::GameSave save;
  save.Gold = 123456;
  save.AccountCreateTime = "2024-05-01T08:00:00+08:00";
  save.RoleList.emplace();
  for (int i = 0; i < 500; ++i) save.RoleList->push_back(MakeRole(random, i));
  save.ExploreMaps.emplace();
  for (int m = 0; m < 60; ++m) {
    Game::ExploreMap map;
    map.AreaName = Words(random, 2);
    map.BlockList.emplace();
    for (int b = 0; b < 25; ++b) {
      Game::MapBlock block;
      block.IDs = "block_" + std::to_string(b);
      block.AttrPercent = 0.25f;
      block.BattleEvent = Game::EventItem{.IDs = "ev_" + std::to_string(b), .Type = "fight", .RewardBundle = MakeBundle(random)};
      block.Saga = Game::Saga{.IDs = "saga", .Choice = Game::SagaChoice::DEX,
                              .ResultTypeList = std::vector<Game::ResultType>{Game::ResultType::Chest}};
      // Parentheses with a count: three copies of one item, not a list of two elements.
      block.Shop = std::vector<std::optional<Game::Merchandise>>(3, Game::Merchandise{.IDs = "m", .Purchased = false});
      map.BlockList->push_back(std::move(block));
    }
    map.DungeonEvents.emplace();
    for (int e = 0; e < 10; ++e)
      map.DungeonEvents->push_back(Game::DungeonEvents{.Type = Game::DungeonEventsType::Fight, .RewardBundle = MakeBundle(random)});
    map.DungeonBless = std::vector<std::optional<Platform::OrderedMap<std::string, int32_t>>>{
        Platform::OrderedMap<std::string, int32_t>{{"bless_1", 1}, {"bless_2", 2}}};
    save.ExploreMaps->push_back(std::move(map));
  }
  save.Achievements.emplace();
  for (int i = 0; i < 200; ++i) save.Achievements->try_emplace("ach_" + std::to_string(i), Game::Achievement{.Progress = i});
  // JSON object keys are strings, so the codec has to turn both keys into text and back, the
  // negative one included.
  save.SpecialBlockExtraWeight = Platform::OrderedMap<int32_t, int32_t>{{3, 10}, {-1, 2}};
  return Json::Write(save);
}

// Built on first use and kept for the rest of the run, so the save benchmarks all work on the same
// string object.
const std::string& Save() {
  static const std::string text = SaveText();
  return text;
}

// The configuration document, as the backend might send it: every table, with more rows in the
// big ones, rows filled column by column from their row record's member table (the columns a
// fresh row writes are its numbers, the floats among them with a fraction; the rest are text, a
// fifth of them left out as designers leave cells empty).
std::string CellText(const std::string& column, const std::string& key, std::mt19937& random) {
  // The first matching rule wins, so a column whose name holds both "Desc" and "Name" gets the
  // long text.
  if (column == "IDs") return "ids_" + key;
  if (column.find("Desc") != std::string::npos || column.find("Content") != std::string::npos)
    return Words(random, 6 + static_cast<int>(random() % 12)) + "。";
  if (column.find("Name") != std::string::npos || column.find("Title") != std::string::npos) return Words(random, 2);
  // Only a name longer than the suffix counts as a timestamp; a column called just "Time" falls
  // through to the tag text.
  if (column.size() > 4 && column.ends_with("Time")) return "2025-03-01T10:00:00+08:00";
  return "tag_" + std::to_string(random() % 60) + "|tag_" + std::to_string(random() % 60);
}

// Appends one table as a "name":{...} member, built directly as text with the columns in the order
// of the record's description. ConfigOf demands that the codec write exactly the same bytes, so
// extra blanks, another column order or another number format would stop the program.
template <typename Row>
void AddRows(std::string& out, const std::string& table, int count, std::mt19937& random) {
  const auto& columns = Json::DescribeRecord<Row>().Fields();
  const Json::Document numbers = Json::ToDocument(Row{});
  out += '"' + table + "\":{";
  for (int i = 0; i < count; ++i) {
    std::string key = table + "_" + std::to_string(i);
    out += (i ? ",\"" : "\"") + key + "\":{";
    // Columns can be skipped, so the position in the list cannot tell whether a comma is due; this
    // flag follows the members actually written.
    bool first = true;
    for (const Json::FieldInfo& column : columns) {
      const std::string& name = column.name.text;
      auto number = numbers.find(name);
      std::string value;
      if (number != numbers.end()) {
        // Floats are eighths up to 99.875, which a float member holds exactly, so 5 / 8 comes back
        // as 0.625 and the round trip keeps its digits. Integers run from -100 to 1899; the cast
        // precedes the subtraction, so a small draw becomes negative instead of wrapping in an
        // unsigned type.
        value = number->is_number_float() ? Json::Dump(static_cast<double>(random() % 800) / 8.0)
                                          : std::to_string(static_cast<int32_t>(random() % 2000) - 100);
      } else if (name == "Id") {
        // Handled before the random skip below, so a row whose record has a text Id always carries
        // it, equal to its key in the table.
        value = '"' + key + '"';
      } else if (random() % 5 == 0) {
        continue;
      } else {
        // The text is placed between the quotes without escaping, so CellText must not return
        // quotes, backslashes or control characters.
        value = '"' + CellText(name, key, random) + '"';
      }
      out += (first ? "\"" : ",\"") + name + "\":" + value;
      first = false;
    }
    out += '}';
  }
  out += '}';
}

// Ties a table's name to the AddRows instantiation for its row record. The weight is multiplied by
// a common row count: at 100 rows per weight, "Equip" gets 300 rows and "Dice" gets 25.
struct ConfigTable {
  const char* name;
  double weight;  // rows, relative to the other tables
  void (*add)(std::string& out, const std::string& table, int count, std::mt19937& random);
};
// Tables are written in this order, and ConfigOf compares whole texts. Names and order therefore
// have to agree with what the codec writes for GameConfig, and each row type with its table.
const ConfigTable kConfigTables[] = {
    {"Achievement", 2, &AddRows<Game::AchievementEntry>},
    {"Activity", 0.25, &AddRows<Game::ActivityEntry>},
    {"Area_Spot", 2, &AddRows<Game::AreaSpotEntry>},
    {"Basic_Attr", 0.25, &AddRows<Game::BasicAttrEntry>},
    {"Battle_Event", 2, &AddRows<Game::BattleEventEntry>},
    {"Battle_Pass_Quest", 1, &AddRows<Game::BattlePassQuestEntry>},
    {"Battle_Pass_Reward", 0.25, &AddRows<Game::BattlePassRewardEntry>},
    {"Battle_Weight_Correction", 0.25, &AddRows<Game::BattleWeightCorrectionEntry>},
    {"Bond", 1, &AddRows<Game::BondEntry>},
    {"Challenge", 1, &AddRows<Game::ChallengeEntry>},
    {"Chest", 1, &AddRows<Game::ChestEntry>},
    {"Dice", 0.25, &AddRows<Game::DiceEntry>},
    {"Difficulty_Spec", 0.25, &AddRows<Game::DifficultySpecEntry>},
    {"Dungeon_Relic", 1, &AddRows<Game::DungeonRelicEntry>},
    {"Equip", 3, &AddRows<Game::EquipEntry>},
    {"Exotic_Event", 0.25, &AddRows<Game::ExoticEventEntry>},
    {"Exotic_Shop", 0.25, &AddRows<Game::ExoticShopEntry>},
    {"Foretell", 1, &AddRows<Game::ForetellEntry>},
    {"FunctionUnlock", 0.25, &AddRows<Game::FunctionunlockEntry>},
    {"GambleShop", 1, &AddRows<Game::GambleshopEntry>},
    {"GuildCustomize", 0.25, &AddRows<Game::GuildcustomizeEntry>},
    {"Ingredient", 2, &AddRows<Game::IngredientEntry>},
    {"Introduction", 0.25, &AddRows<Game::IntroductionEntry>},
    {"Keyword", 2, &AddRows<Game::KeywordEntry>},
    {"Lime", 1, &AddRows<Game::LimeEntry>},
    {"LivelihoodRole", 0.25, &AddRows<Game::LivelihoodroleEntry>},
    {"Map_Effect", 0.25, &AddRows<Game::MapEffectEntry>},
    {"Monster", 2, &AddRows<Game::MonsterEntry>},
    {"Payment", 0.25, &AddRows<Game::PaymentEntry>},
    {"Prefix", 2, &AddRows<Game::PrefixEntry>},
    {"Relics", 1, &AddRows<Game::RelicsEntry>},
    {"Role", 2, &AddRows<Game::RoleEntry>},
    {"Rune", 2, &AddRows<Game::RuneEntry>},
    {"Rune_Material", 0.25, &AddRows<Game::RuneMaterialEntry>},
    {"Saga", 2, &AddRows<Game::SagaEntry>},
    {"Seven_Days", 1, &AddRows<Game::SevenDaysEntry>},
    {"Seven_Days_Exotic", 1, &AddRows<Game::SevenDaysExoticEntry>},
    {"Skin_Summon", 0.25, &AddRows<Game::SkinSummonEntry>},
    {"Special_Item", 1, &AddRows<Game::SpecialItemEntry>},
    {"Status", 1, &AddRows<Game::StatusEntry>},
    {"Sub_Skill", 1, &AddRows<Game::SubSkillEntry>},
    {"Summon", 0.25, &AddRows<Game::SummonEntry>},
    {"Talent", 2, &AddRows<Game::TalentEntry>},
    {"Task", 2, &AddRows<Game::TaskEntry>},
    {"Theater", 3, &AddRows<Game::TheaterEntry>},
    {"Time_Limit_Gift", 0.25, &AddRows<Game::TimeLimitGiftEntry>},
    {"Unique", 2, &AddRows<Game::UniqueEntry>},
    {"World_Map", 0.25, &AddRows<Game::WorldMapEntry>},
};

std::string ConfigText(int rows_per_weight) {
  std::mt19937 random(13);
  std::string out = "{";
  for (const ConfigTable& table : kConfigTables) {
    // The text starts with the opening brace, so a size above 1 means that a table has been
    // written and a comma is due.
    if (out.size() > 1) out += ',';
    // Keeps at least one row in each table at small scales: a weight of 0.25 at 3 rows per weight
    // truncates to 0 and is raised to 1.
    table.add(out, table.name, std::max(1, static_cast<int>(table.weight * rows_per_weight)), random);
  }
  out += '}';
  return out;
}

// rows is the total over all tables, which the configuration benchmarks report as a counter.
struct ConfigDocument {
  std::string text;
  size_t rows = 0;
};

// Like TextsOf, builds a document once per size and hands out a reference that stays valid as the
// cache grows. The first request for a size also pays for a full decode and rewrite of the text.
const ConfigDocument& ConfigOf(int megabytes) {
  static std::map<int, ConfigDocument> cache;
  auto it = cache.find(megabytes);
  if (it != cache.end()) return it->second;
  size_t target = static_cast<size_t>(megabytes) << 20;
  constexpr int kTrial = 100;
  // The text grows roughly in line with the row count, so one small document gives the scale. If
  // the trial came to 2 MB, a 16 MB target would ask for 100 * 16 / 2 = 800 rows per weight. The
  // result lands near the target, not exactly on it.
  size_t trial = ConfigText(kTrial).size();
  ConfigDocument document;
  document.text = ConfigText(static_cast<int>(static_cast<double>(kTrial) * static_cast<double>(target) /
                                               static_cast<double>(trial)));
  // Run's in_place counter tests for the same 64 bytes. Moving the document into the cache keeps
  // the string's buffer, and so its spare room.
  document.text.reserve(document.text.size() + 64);  // read in place, as a received body is
  // The text is what the codec itself writes of the document, so decoding reads all of it.
  Game::GameConfig config = Json::Parse<Game::GameConfig>(document.text);
  // A column that the decoder ignored would be missing from the rewritten text. A mismatch ends
  // the whole program, so no figures appear for a document that was read only in part.
  if (Json::Write(config) != document.text) {
    fprintf(stderr, "the synthetic configuration document does not round-trip\n");
    abort();
  }
  // Each top-level member is a table keyed by row, so its size is its number of rows.
  for (const auto& table : Json::ToDocument(config)) document.rows += table.size();
  return cache.emplace(megabytes, std::move(document)).first->second;
}

// Finds the line that starts with field and reads the number behind it: "VmRSS:   1234 kB" gives
// 1234, as stoul skips leading blanks and stops at the unit. The result is in kB, which is why
// MemoryOf multiplies by 1024, and it is 0 when no line matches.
size_t StatusKb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field, 0) == 0) return std::stoul(line.substr(std::string(field).size()));
  return 0;
}

// Resident-set growth during decode() and what stays once it returned with its value alive,
// in bytes.
template <typename Decode>
std::pair<double, double> MemoryOf(Decode&& decode) {
  malloc_trim(0);
  // The temporary stream closes at the end of the statement, so the write has reached the kernel
  // before the first reading is taken.
  std::ofstream("/proc/self/clear_refs") << "5";  // the high-water mark starts at the current size
  size_t before = StatusKb("VmRSS:");
  auto value = decode();
  size_t peak = StatusKb("VmHWM:");
  malloc_trim(0);  // what the decode freed goes back, so the rest is the value
  size_t after = StatusKb("VmRSS:");
  // The value is still in scope at the last reading, so its memory counts as kept; it is destroyed
  // only when the function returns.
  benchmark::DoNotOptimize(value);
  return {static_cast<double>(peak - before) * 1024, static_cast<double>(after - before) * 1024};
}

// Measures memory on one separate decode before the timed loop, so the trimming and the reads from
// /proc stay out of the timings. The callable must return its value, since both the memory figures
// and the timed destruction depend on it.
template <typename Decode>
void Run(benchmark::State& state, const std::string& text, Decode&& decode) {
  auto [peak, kept] = MemoryOf(decode);
  for (auto _ : state) {
    auto value = decode();
    benchmark::DoNotOptimize(value);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
  state.counters["text_MB"] = static_cast<double>(text.size()) / (1 << 20);
  // For a 16 MB text whose decode grows the process by 40 MB and keeps 24 MB, the three ratios are
  // 2.5, 1.5 and 1.0.
  state.counters["peak_x_text"] = peak / static_cast<double>(text.size());
  state.counters["result_x_text"] = kept / static_cast<double>(text.size());
  state.counters["work_x_text"] = (peak - kept) / static_cast<double>(text.size());
  // The decoder reads a string with room for its padding where it is, else from a copy.
  state.counters["in_place"] = text.capacity() - text.size() >= 64 ? 1 : 0;
}

// The text is fetched before Run is called, so building it on first use is not part of the timing.
// The other benchmarks that use Run prepare their input in the same way.
void BM_DomParse_Rows(benchmark::State& state) {
  const std::string& text = TextsOf(static_cast<int>(state.range(0))).rows;
  Run(state, text, [&] { return nlohmann::json::parse(text); });
}
void BM_Decode_Rows(benchmark::State& state) {
  const std::string& text = TextsOf(static_cast<int>(state.range(0))).rows;
  Run(state, text, [&] { return Json::Parse<Rows>(text); });
}
void BM_DomParse_Table(benchmark::State& state) {
  const std::string& text = TextsOf(static_cast<int>(state.range(0))).table;
  Run(state, text, [&] { return nlohmann::json::parse(text); });
}
void BM_Decode_Table(benchmark::State& state) {
  const std::string& text = TextsOf(static_cast<int>(state.range(0))).table;
  Run(state, text, [&] { return Json::Parse<Table>(text); });
}

// Parses once outside the loop, so only the dump is timed. The throughput is worked out from the
// size of the source text.
void BM_DomDump_Rows(benchmark::State& state) {
  const std::string& text = TextsOf(static_cast<int>(state.range(0))).rows;
  nlohmann::json document = nlohmann::json::parse(text);
  for (auto _ : state) benchmark::DoNotOptimize(document.dump());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
// Decodes once and then times the writing alone, over the same byte count as BM_DomDump_Rows, so
// the two rates can be compared directly.
void BM_Write_Rows(benchmark::State& state) {
  const std::string& text = TextsOf(static_cast<int>(state.range(0))).rows;
  Rows rows = Json::Parse<Rows>(text);
  for (auto _ : state) benchmark::DoNotOptimize(Json::Write(rows));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// Passing Save() as an argument builds the text before any measurement; the calls inside the
// lambda only return the finished string.
void BM_DomParse_Save(benchmark::State& state) {
  Run(state, Save(), [&] { return nlohmann::json::parse(Save()); });
}
void BM_Decode_Save(benchmark::State& state) {
  Run(state, Save(), [&] { return Json::Parse<Game::GameSave>(Save()); });
}

// The row count is added after Run and describes the document, so it is the same for each
// benchmark of one size.
void BM_DomParse_Config(benchmark::State& state) {
  const ConfigDocument& document = ConfigOf(static_cast<int>(state.range(0)));
  Run(state, document.text, [&] { return nlohmann::json::parse(document.text); });
  state.counters["rows"] = static_cast<double>(document.rows);
}
void BM_Decode_Config(benchmark::State& state) {
  const ConfigDocument& document = ConfigOf(static_cast<int>(state.range(0)));
  Run(state, document.text, [&] { return Json::Parse<Game::GameConfig>(document.text); });
  state.counters["rows"] = static_cast<double>(document.rows);
}
void BM_DomDump_Config(benchmark::State& state) {
  const std::string& text = ConfigOf(static_cast<int>(state.range(0))).text;
  nlohmann::json document = nlohmann::json::parse(text);
  for (auto _ : state) benchmark::DoNotOptimize(document.dump());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
// ConfigOf has already established that writing this document reproduces the text, so the bytes
// processed are also the bytes produced.
void BM_Write_Config(benchmark::State& state) {
  const std::string& text = ConfigOf(static_cast<int>(state.range(0))).text;
  Game::GameConfig config = Json::Parse<Game::GameConfig>(text);
  for (auto _ : state) benchmark::DoNotOptimize(Json::Write(config));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// A 200 reply holding text, with the spare room the HTTP layer leaves beyond a body.
Platform::Http::HttpResponse ReplyHolding(const std::string& text) {
  // The text is copied into the body, so the reply benchmarks read a buffer of their own and not
  // the cached string.
  Platform::Http::HttpResponse response{.status = 200};
  Platform::Http::AppendKeepingSpare(response.body, text);
  return response;
}

// The game-backend clients' rules for values that are not records.
Json::Rules ReplyRules() {
  // Starts from the defaults and changes a single rule: 64-bit integers take the form of strings.
  Json::Rules rules = Json::kDefaultRules;
  rules.int64 = Json::Int64Form::String;
  return rules;
}

// The headers are converted once, ahead of the loop, so that cost stays out of the figures. Run
// receives the response body itself, which makes in_place report on the buffer that is decoded.
void BM_ReadObject_Config(benchmark::State& state) {
  const ConfigDocument& document = ConfigOf(static_cast<int>(state.range(0)));
  const auto response = ReplyHolding(document.text);
  const Platform::Http::HeaderMap headers = response.headers.ToMap();
  Run(state, response.body, [&] {
    return Korvane::Services::Core::Rest::ReadObject<Game::GameConfig>(response, headers, ReplyRules());
  });
  state.counters["rows"] = static_cast<double>(document.rows);
}
// The response is const and outlives the loop, so each iteration decodes the same body.
void BM_ReadObject_Save(benchmark::State& state) {
  const auto response = ReplyHolding(Save());
  const Platform::Http::HeaderMap headers = response.headers.ToMap();
  Run(state, response.body, [&] {
    return Korvane::Services::Core::Rest::ReadObject<Game::GameSave>(response, headers, ReplyRules());
  });
}

// Rows found by key in the decoded 16 MB document: the game logic's one use of it.
void BM_Lookup_Config(benchmark::State& state) {
  Game::GameConfig config = Json::Parse<Game::GameConfig>(ConfigOf(16).text);
  std::vector<std::string> keys;
  std::mt19937 random(5);
  // The keys follow the pattern AddRows uses, with a number below the table's size, so each lookup
  // finds a row. The loop below relies on that, as it dereferences the result without comparing it
  // with end(). Building the keys here keeps string construction out of the timing.
  for (int i = 0; i < 4096; ++i) keys.push_back("Equip_" + std::to_string(random() % config.Equip->size()));
  size_t i = 0;
  for (auto _ : state) {
    // 4095 is 4096 - 1, so the mask wraps the index: 4095 is followed by 0 again. This works only
    // while the number of keys is a power of two and the mask is one less.
    auto row = config.Equip->find(std::string_view(keys[i++ & 4095]));
    benchmark::DoNotOptimize(row->second->Weight);
  }
  // One lookup per iteration, so the reported item rate is lookups per second.
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
  state.counters["table_rows"] = static_cast<double>(config.Equip->size());
}

// Registers one run per size, and the benchmark reads the size back through state.range(0). Rates
// are based on wall-clock time.
void ConfigSizes(benchmark::internal::Benchmark* b) {
  for (int megabytes : {1, 4, 16, 40}) b->Arg(megabytes);
  b->Unit(benchmark::kMillisecond)->UseRealTime();
}

// A benchmark that calls state.range(0) has to be registered with a function like this one, since
// otherwise it has no argument to read.
void Sizes(benchmark::internal::Benchmark* b) {
  for (int megabytes : {1, 4, 16, 28}) b->Arg(megabytes);
  b->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BM_DomParse_Rows)->Apply(Sizes);
BENCHMARK(BM_Decode_Rows)->Apply(Sizes);
BENCHMARK(BM_DomParse_Table)->Apply(Sizes);
BENCHMARK(BM_Decode_Table)->Apply(Sizes);
BENCHMARK(BM_DomDump_Rows)->Apply(Sizes);
BENCHMARK(BM_Write_Rows)->Apply(Sizes);
// The save has one fixed size, so these registrations pass no argument and set the unit and the
// clock directly.
BENCHMARK(BM_DomParse_Save)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Decode_Save)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadObject_Save)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DomParse_Config)->Apply(ConfigSizes);
BENCHMARK(BM_Decode_Config)->Apply(ConfigSizes);
BENCHMARK(BM_ReadObject_Config)->Apply(ConfigSizes);
BENCHMARK(BM_DomDump_Config)->Apply(ConfigSizes);
BENCHMARK(BM_Write_Config)->Apply(ConfigSizes);
// Keeps the library's default unit of nanoseconds, which suits a single lookup better than
// milliseconds.
BENCHMARK(BM_Lookup_Config);

}  // namespace

// Stands outside the unnamed namespace because it defines main, which has to be a global function.
BENCHMARK_MAIN();
