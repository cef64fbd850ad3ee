/*
 * Sends the battle-pass operations as POSTs and lets the template argument of Post choose the
 * reply record. Reporting a reward needs a body; the other three depend on nothing but the token.
 */
#include "game_api/progression/battle_pass_client.h"

namespace Korvane::Services::Emberwake {

namespace {
constexpr const char* kArea = "BattlePass";
}  // namespace

Platform::Task<OnRewardTakenReply> BattlePassClient::OnRewardTakenAsync(const OnRewardTakenArg& body,
                                                                        Platform::CancellationToken ct) {
  return Post<OnRewardTakenReply>(kArea, "OnRewardTaken", body, ct);
}

// Deprecated in the header, but it takes the same path as its neighbours, so existing callers get
// a normal reply.
Platform::Task<TakeAllQuestReply> BattlePassClient::TakeAllQuestAsync(Platform::CancellationToken ct) {
  return Post<TakeAllQuestReply>(kArea, "TakeAllQuest", ct);
}

Platform::Task<TakeAllRewardReply> BattlePassClient::TakeAllRewardAsync(Platform::CancellationToken ct) {
  return Post<TakeAllRewardReply>(kArea, "TakeAllReward", ct);
}

Platform::Task<BattlePassPurchaseReply> BattlePassClient::BattlePassPurchaseAsync(Platform::CancellationToken ct) {
  return Post<BattlePassPurchaseReply>(kArea, "BattlePassPurchase", ct);
}

}  // namespace Korvane::Services::Emberwake
