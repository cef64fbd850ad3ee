// The game backend's "Store" area ("/Store/..."): the monthly pass and the growth fund, the
// first-purchase reward, top-up and discount products and time-limited gifts. The server
// decides what each call costs and grants; the client carries the records.
//
//   StoreClient store("", shared_http_client);
//   auto reply = co_await store.PurchaseDiscountProductAsync({.ProductId = "pkg_7", .Num = 1});
#pragma once

#include "game_api/client/game_api_client.h"
#include "game_api/economy/store_records.h"

namespace Korvane::Services::Emberwake {

class StoreClient : public GameApiClient {
 public:
  using GameApiClient::GameApiClient;

  virtual Platform::Task<PruchaseMonthlyPassReply> PruchaseMonthlyPassAsync(const PruchaseMonthlyPassArg& body,
                                                                            Platform::CancellationToken ct = {});
  virtual Platform::Task<PruchaseGrowthFundReply> PruchaseGrowthFundAsync(Platform::CancellationToken ct = {});
  virtual Platform::Task<ClaimAllGrowthFundReply> ClaimAllGrowthFundAsync(Platform::CancellationToken ct = {});
  virtual Platform::Task<PurchaseTopupProductReply> PurchaseTopupProductAsync(const PurchaseTopupProductArg& body,
                                                                              Platform::CancellationToken ct = {});
  virtual Platform::Task<PurchaseDiscountProductReply> PurchaseDiscountProductAsync(
      const PurchaseDiscountProductArg& body, Platform::CancellationToken ct = {});
  virtual Platform::Task<ClaimFirstTimePurchaseRewardReply> ClaimFirstTimePurchaseRewardAsync(
      Platform::CancellationToken ct = {});
  virtual Platform::Task<PurchaseTimeLimitGiftReply> PurchaseTimeLimitGiftAsync(const PurchaseTimeLimitGiftArg& body,
                                                                                Platform::CancellationToken ct = {});
  virtual Platform::Task<OpenTimeLimitGiftBlockReply> OpenTimeLimitGiftBlockAsync(
      const OpenTimeLimitGiftBlockArg& body, Platform::CancellationToken ct = {});
  virtual Platform::Task<CleanExpiredTimeLimitGiftReply> CleanExpiredTimeLimitGiftAsync(
      Platform::CancellationToken ct = {});
};

}  // namespace Korvane::Services::Emberwake
