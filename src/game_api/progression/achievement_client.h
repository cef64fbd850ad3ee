// The game backend's "Achievement" area: an achievement reward claimed. Its one operation is
// named like the alchemy claim and shares nothing else with it: it posts to
// "/Achievement/ClaimAlchemyReward" and decodes a ClaimAchievementRewardReply. One POST of the
// client template (game_api_client.h).
//
//   auto claimed = co_await achievement.ClaimAlchemyRewardAsync();
#pragma once

#include "game_api/client/game_api_client.h"
#include "game_api/progression/achievement_records.h"

namespace Korvane::Services::Emberwake {

class AchievementClient : public GameApiClient {
 public:
  using GameApiClient::GameApiClient;

  // Without a request record.
  virtual Platform::Task<ClaimAchievementRewardReply> ClaimAlchemyRewardAsync(Platform::CancellationToken ct = {});
};

}  // namespace Korvane::Services::Emberwake
