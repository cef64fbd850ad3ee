#include "game_api/adventure/battle_client.h"

namespace Korvane::Services::Emberwake {

Platform::Task<FreshWinPanelReply> BattleClient::FreshWinPanelAsync(const FreshWinPanelArg& body,
                                                                    Platform::CancellationToken ct) {
  return Post<FreshWinPanelReply>("Battle", "FreshWinPanel", body, ct);
}

Platform::Task<CloseBattleReply> BattleClient::CloseBattleAsync(const CloseBattleArg& body,
                                                                Platform::CancellationToken ct) {
  return Post<CloseBattleReply>("Battle", "CloseBattle", body, ct);
}

}  // namespace Korvane::Services::Emberwake
