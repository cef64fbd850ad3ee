// The records of the "CommonData" area: the header avatar, the login reward, map unlocks, the
// periodic refreshes and the questionnaire reward. Several reply members bear the names of
// save members (LoginRewardIndex, PublicSummonTags, ...); the game logic applies them.
#pragma once

#include "records/explore_map.h"
#include "records/explore_team.h"

namespace Korvane::Services::Emberwake {

struct ChangeHeaderAvatarArg {
  Text RoleID{};
};
JSON_RECORD_DECLARE(ChangeHeaderAvatarArg);

struct ChangeHeaderAvatarReply {
  Text CurrentRoleIDs{};
};
JSON_RECORD_DECLARE(ChangeHeaderAvatarReply);

struct UnlockMapArg {
  Text BlockName{};
};
JSON_RECORD_DECLARE(UnlockMapArg);

struct UnlockMapPromptArg {
  int32_t Idx = 0;
};
JSON_RECORD_DECLARE(UnlockMapPromptArg);

struct GetLoginRewardReply {
  std::optional<RewardBundle> MonthlyPassBundle{};
  std::optional<RewardBundle> LoginBundle{};
  bool CanGetLoginReward = false;
  int32_t LoginRewardIndex = 0;
  int32_t LoginRotationCount = 0;
};
JSON_RECORD_DECLARE(GetLoginRewardReply);

struct DailyRefreshActionsReply {
  List<std::string> PublicSummonTags{};
  int32_t LoginRewardIndex = 0;
  int32_t LoginRotationCount = 0;
};
JSON_RECORD_DECLARE(DailyRefreshActionsReply);

struct WeeklyRefreshActionsReply {
  List<ChallengerTeam> ChallengerTeams{};
  std::optional<ExploreMap> Dungeon{};
};
JSON_RECORD_DECLARE(WeeklyRefreshActionsReply);

struct FinishQuestionnaireReply {
  std::optional<RewardBundle> Bundle{};
};
JSON_RECORD_DECLARE(FinishQuestionnaireReply);

}  // namespace Korvane::Services::Emberwake
