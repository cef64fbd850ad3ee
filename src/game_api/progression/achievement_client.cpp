/*
 * Sends the achievement claim as a POST without a body and returns Post's task for the decoded
 * reply unchanged.
 */
#include "game_api/progression/achievement_client.h"

namespace Korvane::Services::Emberwake {

Platform::Task<ClaimAchievementRewardReply> AchievementClient::ClaimAlchemyRewardAsync(
    Platform::CancellationToken ct) {
  return Post<ClaimAchievementRewardReply>("Achievement", "ClaimAlchemyReward", ct);
}

}  // namespace Korvane::Services::Emberwake
