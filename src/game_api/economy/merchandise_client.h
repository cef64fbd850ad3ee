// The game backend's "Merchandise" area ("/Merchandise/..."): the shops that map blocks offer.
// Stock, prices, refreshes and gamble outcomes are the server's.
//
//   MerchandiseClient shops("", shared_http_client);
//   auto stock = co_await shops.InitMerchandiseAsync({.BlockIdx = 4, .IsExploreBlock = true});
#pragma once

#include "game_api/client/game_api_client.h"
#include "game_api/economy/merchandise_records.h"

namespace Korvane::Services::Emberwake {

class MerchandiseClient : public GameApiClient {
 public:
  using GameApiClient::GameApiClient;

  virtual Platform::Task<InitMerchandiseReply> InitMerchandiseAsync(const InitMerchandiseArg& body,
                                                                    Platform::CancellationToken ct = {});
  virtual Platform::Task<FreshMerchandiseReply> FreshMerchandiseAsync(const FreshMerchandiseArg& body,
                                                                      Platform::CancellationToken ct = {});
  virtual Platform::Task<PurchaseMerchandiseReply> PurchaseMerchandiseAsync(const PurchaseMerchandiseArg& body,
                                                                            Platform::CancellationToken ct = {});
  virtual Platform::Task<GambleShopPurchaseReply> GambleShopPurchaseAsync(const GambleShopPurchaseArg& body,
                                                                          Platform::CancellationToken ct = {});
};

}  // namespace Korvane::Services::Emberwake
