// The record of the "Achievement" area: an achievement reward's claim, answered with the
// granted rewards and the achievements' states by key (the save's Achievements).
#pragma once

#include "records/progression.h"
#include "records/reward_bundle.h"

namespace Korvane::Services::Emberwake {

// The reply of AchievementClient::ClaimAlchemyRewardAsync.
struct ClaimAchievementRewardReply {
  std::optional<Emberwake::RewardBundle> RewardBundle{};
  Map<Achievement> Achievements{};
};
JSON_RECORD_DECLARE(ClaimAchievementRewardReply);

}  // namespace Korvane::Services::Emberwake
