/*
 * Maps the four alchemy operations onto POSTs, with the reply type given to Post deciding how the
 * answer is decoded. Only starting an alchemy sends a record.
 */
#include "game_api/progression/alchemy_client.h"

namespace Korvane::Services::Emberwake {

namespace {
// Part of the route of all four operations, so a change here moves them together.
constexpr const char* kArea = "Alchemy";
}  // namespace

Platform::Task<StartAlchemyReply> AlchemyClient::StartAlchemyAsync(const StartAlchemyArg& body,
                                                                   Platform::CancellationToken ct) {
  return Post<StartAlchemyReply>(kArea, "StartAlchemy", body, ct);
}

// AchievementClient posts an operation of the same name; only the area and the reply type keep the
// two apart.
Platform::Task<ClaimAlchemyRewardReply> AlchemyClient::ClaimAlchemyRewardAsync(Platform::CancellationToken ct) {
  return Post<ClaimAlchemyRewardReply>(kArea, "ClaimAlchemyReward", ct);
}

Platform::Task<SkipAlchemyReply> AlchemyClient::SkipAlchemyAsync(Platform::CancellationToken ct) {
  return Post<SkipAlchemyReply>(kArea, "SkipAlchemy", ct);
}

Platform::Task<WatchSkipAlchemyAdsReply> AlchemyClient::WatchSkipAlchemyAdsAsync(Platform::CancellationToken ct) {
  return Post<WatchSkipAlchemyAdsReply>(kArea, "WatchSkipAlchemyAds", ct);
}

}  // namespace Korvane::Services::Emberwake
