/*
 * Sends the one dex operation without a request record and returns the task of its decoded reply.
 */
#include "game_api/progression/dex_client.h"

namespace Korvane::Services::Emberwake {

Platform::Task<DexClaimRewardReply> DexClient::DexClaimRewardAsync(Platform::CancellationToken ct) {
  return Post<DexClaimRewardReply>("Dex", "DexClaimReward", ct);
}

}  // namespace Korvane::Services::Emberwake
