// The game backend's "Dungeon" area: a dungeon run from start to end, its events' rewards,
// chests, blessings, extra skills and relics, the weekly reward and the stamina supply. Each
// operation is one POST of the client template (game_api_client.h); the replies are handed back
// as decoded.
//
//   auto run = co_await dungeon.StartDungeonAsync({.DungeonLevelIndex = 2, .CurrentTeam = 1});
//   auto end = co_await dungeon.EndDungeonAsync();
#pragma once

#include "game_api/client/game_api_client.h"
#include "game_api/adventure/dungeon_records.h"

namespace Korvane::Services::Emberwake {

class DungeonClient : public GameApiClient {
 public:
  using GameApiClient::GameApiClient;

  virtual Platform::Task<StartDungeonReply> StartDungeonAsync(const StartDungeonArg& body,
                                                              Platform::CancellationToken ct = {});
  // Without a request record.
  virtual Platform::Task<DungeonEndReply> EndDungeonAsync(Platform::CancellationToken ct = {});
  virtual Platform::Task<DungeonRewardChoiceReply> DungeonRewardChoiceAsync(const DungeonRewardChoiceArg& body,
                                                                            Platform::CancellationToken ct = {});
  virtual Platform::Task<DungeonRewardRejectReply> DungeonRewardRejectAsync(const DungeonRewardRejectArg& body,
                                                                            Platform::CancellationToken ct = {});
  virtual Platform::Task<DungeonChestBlessGenerateReply> DungeonChestBlessGenerateAsync(
      const DungeonChestBlessGenerateArg& body, Platform::CancellationToken ct = {});
  // The relic chest answers with the blessing chest's records.
  virtual Platform::Task<DungeonChestBlessGenerateReply> DungeonChestRelicGenerateAsync(
      const DungeonChestBlessGenerateArg& body, Platform::CancellationToken ct = {});
  virtual Platform::Task<DungeonBlessChangeReply> DungeonUpgradeBlessAsync(const DungeonBlessChangeArg& body,
                                                                           Platform::CancellationToken ct = {});
  virtual Platform::Task<DungeonBlessChangeReply> DungeonRemoveBlessAsync(const DungeonBlessChangeArg& body,
                                                                          Platform::CancellationToken ct = {});
  virtual Platform::Task<DungeonRemoveExtraSkillReply> DungeonRemoveExtraSkillAsync(
      const DungeonRemoveExtraSkillArg& body, Platform::CancellationToken ct = {});
  // Without a request record.
  virtual Platform::Task<ClaimDungeonWeeklyRewardReply> ClaimDungeonWeeklyRewardAsync(
      Platform::CancellationToken ct = {});
  // Without a request record.
  virtual Platform::Task<StaminaSupplyReply> StaminaSupplyAsync(Platform::CancellationToken ct = {});
  virtual Platform::Task<DungeonRelicChangeReply> ObtainDungeonRelicAsync(const DungeonRelicChangeArg& body,
                                                                          Platform::CancellationToken ct = {});
  virtual Platform::Task<DungeonRelicChangeReply> AbandonDungeonChestAsync(const DungeonRelicChangeArg& body,
                                                                           Platform::CancellationToken ct = {});
  virtual Platform::Task<DungeonRelicChangeReply> AbandonDungeonRelicAsync(const DungeonRelicChangeArg& body,
                                                                           Platform::CancellationToken ct = {});
};

}  // namespace Korvane::Services::Emberwake
