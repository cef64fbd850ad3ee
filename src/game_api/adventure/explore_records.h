// The records of the "Explore" area: playing an explore map (start, end, dice reroll, block
// handling), map skips, map-star rewards and exploration teams. Several replies repeat members
// of the player save under the same names (Energy, LastEnergyRefreshTime, Foretell, ...).
#pragma once

#include "records/explore_map.h"

namespace Korvane::Services::Emberwake {

struct StartExploreArg {
  int32_t CurrentTeam = 0;
  int32_t Difficulty = 0;
  Text CurrentMapIDs{};
  List<List<int32_t>> RoleAttrs{};
};
JSON_RECORD_DECLARE(StartExploreArg);

struct StartExploreReply {
  std::optional<Emberwake::ExploreMap> ExploreMap{};
  int32_t Energy = 0;
  Text LastEnergyRefreshTime{};
  List<std::string> PlayedTheater{};
  Map<int32_t> Foretell{};
};
JSON_RECORD_DECLARE(StartExploreReply);

struct EndExploreMapArg {
  int32_t CurrentTeam = 0;
  int32_t CurrentMap = 0;
  bool FoundTreasure = false;
};
JSON_RECORD_DECLARE(EndExploreMapArg);

struct EndExploreMapReply {
  int32_t ExoticRadarDifficulty = 0;
  Map<int32_t> Foretell{};
};
JSON_RECORD_DECLARE(EndExploreMapReply);

struct DiceRerollArg {
  int32_t CurrentTeamIdx = 0;
  int32_t FightType = 0;
  int32_t EventItemIdx = 0;
  int32_t Luck = 0;
  int32_t ExtraGold = 0;
};
JSON_RECORD_DECLARE(DiceRerollArg);

struct DiceRerollReply {
  int32_t EventDice = 0;
  int32_t EventRerollTime = 0;
  std::optional<RewardBundle> DropBundle{};
};
JSON_RECORD_DECLARE(DiceRerollReply);

struct HandleExploreBlocksArg {
  List<std::string> ModifiedTypes{};
  List<int32_t> BlockIdxList{};
  List<int32_t> BagEventIdxList{};
  List<int32_t> MistsIdxList{};
};
JSON_RECORD_DECLARE(HandleExploreBlocksArg);

// "stamnia" is the wire's spelling.
struct HandleExploreBlocksReply {
  std::optional<Emberwake::RewardBundle> RewardBundle{};
  int32_t Energy = 0;
  int32_t Stamnia = 0;
  Text LastEnergyRefreshTime{};
};
JSON_RECORD_DECLARE(HandleExploreBlocksReply);

struct StartMapSkipArg {
  int32_t Difficulty = 0;
  Text CurrentMapName{};
  int32_t CurrentTime = 0;
};
JSON_RECORD_DECLARE(StartMapSkipArg);

struct StartMapSkipReply {
  std::optional<Emberwake::RewardBundle> RewardBundle{};
  int32_t Energy = 0;
  Text LastEnergyRefreshTime{};
  Map<int32_t> EnhanceEquip{};
  std::optional<Emberwake::MapSkipInfo> MapSkipInfo{};
  Map<int32_t> Foretell{};
};
JSON_RECORD_DECLARE(StartMapSkipReply);

struct MapStarClaimRewardArg {
  Text MapIDs{};
};
JSON_RECORD_DECLARE(MapStarClaimRewardArg);

struct MapStarClaimRewardReply {
  int32_t TotalGemAward = 0;
  Text MapLevelReward{};
};
JSON_RECORD_DECLARE(MapStarClaimRewardReply);

struct ExploreTeamSetArg {
  List<std::string> SelectedRoleIDsList{};
  int32_t BlockIdx = 0;
  int32_t CurrentTeam = 0;
  Text BlockEndTime{};
  Text ExploreTimeSpan{};
  int32_t RoleTotalValue = 0;
};
JSON_RECORD_DECLARE(ExploreTeamSetArg);

struct ExploreTeamSetReply {
  int32_t Energy = 0;
  Text LastEnergyRefreshTime{};
};
JSON_RECORD_DECLARE(ExploreTeamSetReply);

struct HandleExploreArg {
  int32_t ReceiveType = 0;
  int32_t TeamIdx = 0;
};
JSON_RECORD_DECLARE(HandleExploreArg);

// The reply of HandleExploreAsync; LimeBundle is a second bundle beside RewardBundle.
struct HandleExploreArgReply {
  int32_t Cost = 0;
  int32_t RewardNum = 0;
  std::optional<Emberwake::RewardBundle> RewardBundle{};
  std::optional<Emberwake::RewardBundle> LimeBundle{};
  bool DismissTeam = false;
  Text CurrentTimeString{};
  Text LastReceiveTime{};
  int32_t Energy = 0;
  Text LastEnergyRefreshTime{};
};
JSON_RECORD_DECLARE(HandleExploreArgReply);

struct WatchSkipExploreAdsArg {
  int32_t TeamIdx = 0;
};
JSON_RECORD_DECLARE(WatchSkipExploreAdsArg);

struct WatchSkipExploreAdsReply {
  std::optional<Emberwake::RewardBundle> RewardBundle{};
  std::optional<Emberwake::RewardBundle> LimeBundle{};
  Text CurrentTimeString{};
  List<int32_t> AdsWatchedTime{};
};
JSON_RECORD_DECLARE(WatchSkipExploreAdsReply);

}  // namespace Korvane::Services::Emberwake
