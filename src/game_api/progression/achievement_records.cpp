/*
 * Binds the achievement reply's two members, the reward bundle and achievement map, to JSON.
 */
#include "game_api/progression/achievement_records.h"

#include "records/record_codec.h"

namespace Korvane::Services::Emberwake {

GAME_RECORD_DEFINE(ClaimAchievementRewardReply, RewardBundle, Achievements);

}  // namespace Korvane::Services::Emberwake
