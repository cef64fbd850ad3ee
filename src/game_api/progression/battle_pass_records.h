// The records of the "BattlePass" area: a reward reported for one quest data type, all quest
// rewards and all pass rewards taken, and the pass bought; each reply carries the pass's
// figures as the save keeps them. The reported reward comes back under "bundle", the take-all
// replies' under "rewardBundle".
#pragma once

#include "records/reward_bundle.h"

namespace Korvane::Services::Emberwake {

struct OnRewardTakenArg {
  Text QuestDataType{};
};
JSON_RECORD_DECLARE(OnRewardTakenArg);

struct OnRewardTakenReply {
  List<std::string> QuestRewarded{};
  std::optional<RewardBundle> Bundle{};
  int32_t BattlePassExp = 0;
  int32_t WeeklyBattlePassExp = 0;
};
JSON_RECORD_DECLARE(OnRewardTakenReply);

// QuestReward is a flag, QuestRewarded the list.
struct TakeAllQuestReply {
  bool QuestReward = false;
  List<std::string> QuestRewarded{};
  std::optional<Emberwake::RewardBundle> RewardBundle{};
  int32_t BattlePassExp = 0;
  int32_t WeeklyBattlePassExp = 0;
};
JSON_RECORD_DECLARE(TakeAllQuestReply);

struct TakeAllRewardReply {
  bool RewardTaken = false;
  std::optional<Emberwake::RewardBundle> RewardBundle{};
  int32_t BattlePassBaseRewardTaken = 0;
  int32_t BattlePassExtraRewardTaken = 0;
};
JSON_RECORD_DECLARE(TakeAllRewardReply);

struct BattlePassPurchaseReply {
  int32_t BattlePassExp = 0;
};
JSON_RECORD_DECLARE(BattlePassPurchaseReply);

}  // namespace Korvane::Services::Emberwake
