// The game backend's "Equip" area: upgrade one equipment item or all of them, and exchange an
// item. Each operation is one POST to "/Equip/" + its name without "Async", so the single
// upgrade goes to "/Equip/OnEquipUpgrade"; the upgrade of all items has no request record and
// sends an empty body.
//
//   EquipClient equip("", shared_http_client);
//   EquipUpgradeReply up = co_await equip.OnEquipUpgradeAsync({.EquipIDs = "sword1"});
//
// Failures, threads and hooks are GameApiClient's.
#pragma once

#include "game_api/client/game_api_client.h"
#include "game_api/growth/equip_records.h"

namespace Korvane::Services::Emberwake {

class EquipClient : public GameApiClient {
 public:
  using GameApiClient::GameApiClient;

  virtual Platform::Task<EquipUpgradeReply> OnEquipUpgradeAsync(const EquipUpgradeArg& body,
                                                                Platform::CancellationToken ct = {});
  virtual Platform::Task<EquipUpgradeAllReply> EquipUpgradeAllAsync(Platform::CancellationToken ct = {});
  virtual Platform::Task<ExchangeEquipReply> ExchangeEquipAsync(const ExchangeEquipArg& body,
                                                                Platform::CancellationToken ct = {});
};

}  // namespace Korvane::Services::Emberwake
