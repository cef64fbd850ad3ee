// The game backend's "Summon" area ("/Summon/..."): the pools' up-role change and exchanges,
// skin exchanges and exchange-point purchases, the special and public summon refreshes, and
// the public, role and skin summons. Costs and results are the server's.
//
//   SummonClient summon("", shared_http_client);
//   SummonReply reply = co_await summon.SummonRoleAsync({.SummonCount = 10});
#pragma once

#include "game_api/client/game_api_client.h"
#include "game_api/economy/summon_records.h"

namespace Korvane::Services::Emberwake {

class SummonClient : public GameApiClient {
 public:
  using GameApiClient::GameApiClient;

  virtual Platform::Task<ChangeUpRoleReply> ChangeUpRoleConfirmAsync(const ChangeUpRoleArg& body,
                                                                     Platform::CancellationToken ct = {});
  virtual Platform::Task<SummonExchangeReply> SummonExchangeAsync(const SummonExchangeArg& body,
                                                                  Platform::CancellationToken ct = {});
  virtual Platform::Task<SkinSummonExchangeReply> SkinSummonExchangeAsync(const SkinSummonExchangeArg& body,
                                                                          Platform::CancellationToken ct = {});
  virtual Platform::Task<SkinExchangePointPurchaseReply> SkinExchangePointPurchaseAsync(
      const SkinExchangePointPurchaseArg& body, Platform::CancellationToken ct = {});
  virtual Platform::Task<FreshSpecialSummonReply> FreshSpecialSummonAsync(const FreshSpecialSummonArg& body,
                                                                          Platform::CancellationToken ct = {});
  virtual Platform::Task<FreshPublicSummonReply> FreshPublicSummonAsync(Platform::CancellationToken ct = {});
  virtual Platform::Task<PublicSummonReply> PublicSummonAsync(const PublicSummonArg& body,
                                                              Platform::CancellationToken ct = {});
  virtual Platform::Task<SummonReply> SummonRoleAsync(const SummonArg& body, Platform::CancellationToken ct = {});
  virtual Platform::Task<SummonSkinReply> SummonSkinAsync(const SummonArg& body, Platform::CancellationToken ct = {});
};

}  // namespace Korvane::Services::Emberwake
