// Exploring teams with their portal battles and challenger teams, and the world map entries.
#pragma once

#include "records/reward_bundle.h"

namespace Korvane::Services::Emberwake {

struct ChallengerTeam {
  List<Role> RoleList{};
  Text AreaName{};
  Text Step{};
  int32_t Difficulty = 0;
  int32_t BlockSize = 0;
  int32_t Dice = 0;
  int32_t RerollTime = 0;
  int32_t ChallengeTime = 0;
  std::optional<Emberwake::RewardBundle> RewardBundle{};
  List<std::string> PrevEquipResult{};
  List<std::string> PrevRuneResult{};
};
JSON_RECORD_DECLARE(ChallengerTeam);

struct PortalBattleOption {
  int32_t DifficultyOffset = 0;
  int32_t Difficulty = 0;
  int32_t RewardMultiplier = 0;
  std::optional<ChallengerTeam> BattleTeam{};
};
JSON_RECORD_DECLARE(PortalBattleOption);

struct PortalEvent {
  List<PortalBattleOption> PortalBattleOptions{};
  int32_t BaseDifficulty = 0;
  int32_t SelectedOptionIndex = 0;
  int32_t RefreshCount = 0;
  Text RefreshDate{};
  int32_t DifficultyRecord = 0;
  int32_t RewardTakenDiffi = 0;
};
JSON_RECORD_DECLARE(PortalEvent);

// The team's roles come as records and as identifiers.
struct ExploreTeam {
  int32_t TeamIdx = 0;
  int32_t MapIdx = 0;
  int32_t ExplorePoint = 0;
  Text LastMapIDs{};
  List<Role> RoleList{};
  List<Platform::Guid> RoleGuidList{};
  std::optional<Emberwake::PortalEvent> PortalEvent{};
};
JSON_RECORD_DECLARE(ExploreTeam);

struct WorldMap {
  Text IDs{};
  int32_t MaxDifficulty = 0;
  int32_t LastDifficulty = 0;
  bool NewlyUnlocked = false;
  Text LevelStar{};
  Text LevelReward{};
};
JSON_RECORD_DECLARE(WorldMap);

}  // namespace Korvane::Services::Emberwake
