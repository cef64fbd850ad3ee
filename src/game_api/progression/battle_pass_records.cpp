/*
 * Ties the battle-pass structs to their JSON members.
 */
#include "game_api/progression/battle_pass_records.h"

#include "records/record_codec.h"

namespace Korvane::Services::Emberwake {

GAME_RECORD_DEFINE(OnRewardTakenArg, QuestDataType);
// The member is Bundle here and RewardBundle in the take-all replies; since the JSON name follows
// the member's, renaming it would lose the reward silently.
GAME_RECORD_DEFINE(OnRewardTakenReply, QuestRewarded, Bundle, BattlePassExp, WeeklyBattlePassExp);
GAME_RECORD_DEFINE(TakeAllQuestReply, QuestReward, QuestRewarded, RewardBundle, BattlePassExp, WeeklyBattlePassExp);
GAME_RECORD_DEFINE(TakeAllRewardReply, RewardTaken, RewardBundle, BattlePassBaseRewardTaken,
                   BattlePassExtraRewardTaken);
GAME_RECORD_DEFINE(BattlePassPurchaseReply, BattlePassExp);

}  // namespace Korvane::Services::Emberwake
