// The game backend's "BattlePass" area: a battle-pass reward reported for one quest data type,
// all quest rewards or all pass rewards taken at once, and the pass bought. Each operation is
// one POST of the client template (game_api_client.h); the replies are handed back as decoded.
//
//   auto taken = co_await battlePass.OnRewardTakenAsync({.QuestDataType = "daily_login"});
//   auto all = co_await battlePass.TakeAllRewardAsync();
#pragma once

#include "game_api/client/game_api_client.h"
#include "game_api/progression/battle_pass_records.h"

namespace Korvane::Services::Emberwake {

class BattlePassClient : public GameApiClient {
 public:
  using GameApiClient::GameApiClient;

  virtual Platform::Task<OnRewardTakenReply> OnRewardTakenAsync(const OnRewardTakenArg& body,
                                                                Platform::CancellationToken ct = {});
  // Without a request record. Deprecated, yet still served and behaving like the others.
  [[deprecated]] virtual Platform::Task<TakeAllQuestReply> TakeAllQuestAsync(Platform::CancellationToken ct = {});
  // Without a request record.
  virtual Platform::Task<TakeAllRewardReply> TakeAllRewardAsync(Platform::CancellationToken ct = {});
  // Without a request record.
  virtual Platform::Task<BattlePassPurchaseReply> BattlePassPurchaseAsync(Platform::CancellationToken ct = {});
};

}  // namespace Korvane::Services::Emberwake
