#include "game_api/adventure/explore_client.h"

namespace Korvane::Services::Emberwake {

namespace {
constexpr const char* kArea = "Explore";
}  // namespace

Platform::Task<StartExploreReply> ExploreClient::StartExploreAsync(const StartExploreArg& body,
                                                                   Platform::CancellationToken ct) {
  return Post<StartExploreReply>(kArea, "StartExplore", body, ct);
}

Platform::Task<EndExploreMapReply> ExploreClient::EndExploreMapAsync(const EndExploreMapArg& body,
                                                                     Platform::CancellationToken ct) {
  return Post<EndExploreMapReply>(kArea, "EndExploreMap", body, ct);
}

Platform::Task<StartMapSkipReply> ExploreClient::StartMapSkipAsync(const StartMapSkipArg& body,
                                                                   Platform::CancellationToken ct) {
  return Post<StartMapSkipReply>(kArea, "StartMapSkip", body, ct);
}

Platform::Task<MapStarClaimRewardReply> ExploreClient::MapStarClaimRewardAsync(const MapStarClaimRewardArg& body,
                                                                               Platform::CancellationToken ct) {
  return Post<MapStarClaimRewardReply>(kArea, "MapStarClaimReward", body, ct);
}

Platform::Task<DiceRerollReply> ExploreClient::DiceRerollAsync(const DiceRerollArg& body,
                                                               Platform::CancellationToken ct) {
  return Post<DiceRerollReply>(kArea, "DiceReroll", body, ct);
}

Platform::Task<HandleExploreBlocksReply> ExploreClient::HandleExploreBlocksAsync(const HandleExploreBlocksArg& body,
                                                                                 Platform::CancellationToken ct) {
  return Post<HandleExploreBlocksReply>(kArea, "HandleExploreBlocks", body, ct);
}

Platform::Task<bool> ExploreClient::ResolveMapSkipInfoAsync(Platform::CancellationToken ct) {
  return Post<bool>(kArea, "ResolveMapSkipInfo", ct);
}

Platform::Task<ExploreTeamSetReply> ExploreClient::ExploreTeamSetAsync(const ExploreTeamSetArg& body,
                                                                       Platform::CancellationToken ct) {
  return Post<ExploreTeamSetReply>(kArea, "ExploreTeamSet", body, ct);
}

Platform::Task<WatchSkipExploreAdsReply> ExploreClient::WatchSkipExploreAdsAsync(const WatchSkipExploreAdsArg& body,
                                                                                 Platform::CancellationToken ct) {
  return Post<WatchSkipExploreAdsReply>(kArea, "WatchSkipExploreAds", body, ct);
}

Platform::Task<HandleExploreArgReply> ExploreClient::HandleExploreAsync(const HandleExploreArg& body,
                                                                        Platform::CancellationToken ct) {
  return Post<HandleExploreArgReply>(kArea, "HandleExplore", body, ct);
}

}  // namespace Korvane::Services::Emberwake
