/*
 * Sends the six exotic merchant and portal gate operations as POST requests and decodes each
 * answer into its reply record. The methods store nothing and don't wait: each hands the area, the
 * operation name, a body if it has one and the cancellation token to the inherited Post, and
 * returns its task.
 */
#include "game_api/economy/exotic_client.h"

namespace Korvane::Services::Emberwake {

namespace {
// First part of every path here: with the operation FreshProduct it gives /Exotic/FreshProduct.
constexpr const char* kArea = "Exotic";
}

Platform::Task<FreshProductReply> ExoticClient::FreshProductAsync(const FreshProductArg& body,
                                                                  Platform::CancellationToken ct) {
  return Post<FreshProductReply>(kArea, "FreshProduct", body, ct);
}

Platform::Task<ExoticPurchaseReply> ExoticClient::ExoticPurchaseAsync(const ExoticPurchaseArg& body,
                                                                      Platform::CancellationToken ct) {
  return Post<ExoticPurchaseReply>(kArea, "ExoticPurchase", body, ct);
}

Platform::Task<StartExoticGateReply> ExoticClient::StartExoticGateAsync(const StartExoticGateArg& body,
                                                                        Platform::CancellationToken ct) {
  return Post<StartExoticGateReply>(kArea, "StartExoticGate", body, ct);
}

Platform::Task<GenerateExoticGateReply> ExoticClient::GenerateExoticGateAsync(Platform::CancellationToken ct) {
  // No argument record exists for this call, so it uses the form of Post that takes no body.
  return Post<GenerateExoticGateReply>(kArea, "GenerateExoticGate", ct);
}

Platform::Task<DowngradePortalDifficultyReply> ExoticClient::DowngradePortalDifficultyAsync(
    const DowngradePortalDifficultyArg& body, Platform::CancellationToken ct) {
  return Post<DowngradePortalDifficultyReply>(kArea, "DowngradePortalDifficulty", body, ct);
}

Platform::Task<TakePortalDifficultyRewardReply> ExoticClient::TakePortalDifficultyRewardAsync(
    Platform::CancellationToken ct) {
  return Post<TakePortalDifficultyRewardReply>(kArea, "TakePortalDifficultyReward", ct);
}

}  // namespace Korvane::Services::Emberwake
