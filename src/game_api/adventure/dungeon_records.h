// The records of the "Dungeon" area: starting and ending a dungeon run, a dungeon event's
// reward, chests, blessings, extra skills, relics, the weekly reward and the stamina supply.
// Several operations share one request and reply pair (dungeon_client.h says which).
#pragma once

#include "records/explore_map.h"

namespace Korvane::Services::Emberwake {

struct StartDungeonArg {
  int32_t DungeonLevelIndex = 0;
  int32_t DungeonDifficulty = 0;
  int32_t CurrentTeam = 0;
  bool GenerateNewDungeon = false;
  bool ResetDungeon = false;
};
JSON_RECORD_DECLARE(StartDungeonArg);

struct StartDungeonReply {
  std::optional<Emberwake::ExploreMap> ExploreMap{};
};
JSON_RECORD_DECLARE(StartDungeonReply);

// The reply of EndDungeonAsync.
struct DungeonEndReply {
  std::optional<Emberwake::DungeonActionRecord> DungeonActionRecord{};
  std::optional<Emberwake::DungeonWeeklyReward> DungeonWeeklyReward{};
  int32_t DungeonHighScore = 0;
  int32_t MaxDungeonIndex = 0;
  std::optional<Emberwake::RewardBundle> RewardBundle{};
};
JSON_RECORD_DECLARE(DungeonEndReply);

struct DungeonRewardChoiceArg {
  int32_t DungeonEventIdx = 0;
  int32_t RewardType = 0;
  int32_t Choice = 0;
  int32_t SelectingRole = 0;
};
JSON_RECORD_DECLARE(DungeonRewardChoiceArg);

// DungeonEvent is one event, not a list.
struct DungeonRewardChoiceReply {
  std::optional<DungeonEvents> DungeonEvent{};
  List<Map<int32_t>> DungeonBless{};
  List<List<StringStringKeyValuePair>> DungeonExtraSkill{};
};
JSON_RECORD_DECLARE(DungeonRewardChoiceReply);

struct DungeonRewardRejectArg {
  int32_t DungeonEventIdx = 0;
  int32_t RewardType = 0;
};
JSON_RECORD_DECLARE(DungeonRewardRejectArg);

struct DungeonRewardRejectReply {
  std::optional<DungeonEvents> DungeonEvent{};
  int32_t AstralStoneNum = 0;
};
JSON_RECORD_DECLARE(DungeonRewardRejectReply);

// The request of both chest generations, the blessing one and the relic one.
struct DungeonChestBlessGenerateArg {
  int32_t DungeonEventIdx = 0;
};
JSON_RECORD_DECLARE(DungeonChestBlessGenerateArg);

struct DungeonChestBlessGenerateReply {
  std::optional<DungeonEvents> DungeonEvent{};
};
JSON_RECORD_DECLARE(DungeonChestBlessGenerateReply);

// The request of a blessing's upgrade and of its removal.
struct DungeonBlessChangeArg {
  int32_t SelectingRole = 0;
  Text BondIDs{};
};
JSON_RECORD_DECLARE(DungeonBlessChangeArg);

struct DungeonBlessChangeReply {
  List<Map<int32_t>> DungeonBless{};
  int32_t AstralStoneNum = 0;
};
JSON_RECORD_DECLARE(DungeonBlessChangeReply);

// ExtraSkill may be left out, but a JSON null there fails the record.
struct DungeonRemoveExtraSkillArg {
  int32_t SelectingRole = 0;
  std::optional<StringStringKeyValuePair> ExtraSkill{};
};
JSON_RECORD_DECLARE(DungeonRemoveExtraSkillArg);

struct DungeonRemoveExtraSkillReply {
  List<List<StringStringKeyValuePair>> DungeonExtraSkill{};
  int32_t AstralStoneNum = 0;
};
JSON_RECORD_DECLARE(DungeonRemoveExtraSkillReply);

// The request of obtaining a relic, abandoning a chest and abandoning a relic.
struct DungeonRelicChangeArg {
  int32_t DungeonEventIdx = 0;
  List<std::string> RelicIDsList{};
};
JSON_RECORD_DECLARE(DungeonRelicChangeArg);

struct DungeonRelicChangeReply {
  std::optional<DungeonEvents> DungeonEvent{};
  Map<int32_t> DungeonRelic{};
};
JSON_RECORD_DECLARE(DungeonRelicChangeReply);

struct ClaimDungeonWeeklyRewardReply {
  // A count, not a flag.
  int32_t RewardTaken = 0;
  std::optional<Emberwake::RewardBundle> RewardBundle{};
};
JSON_RECORD_DECLARE(ClaimDungeonWeeklyRewardReply);

struct StaminaSupplyReply {
  int32_t Stamina = 0;
  List<int32_t> AdsWatchedTime{};
};
JSON_RECORD_DECLARE(StaminaSupplyReply);

}  // namespace Korvane::Services::Emberwake
