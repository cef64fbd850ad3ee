// The game backend's "Currency" area ("/Currency/..."): gem purchases, the monthly pass's
// purchase and daily reward, clover and gold purchases and their advertisement supplies. No
// request carries a receipt or a proof of viewing: the server decides.
//
//   CurrencyClient currency("", shared_http_client);
//   GoldPurchaseReply reply = co_await currency.GoldPurchaseAsync({.CurrentTime = 2});
#pragma once

#include "game_api/client/game_api_client.h"
#include "game_api/economy/currency_records.h"

namespace Korvane::Services::Emberwake {

class CurrencyClient : public GameApiClient {
 public:
  using GameApiClient::GameApiClient;

  virtual Platform::Task<GemPurchasedReply> GemPurchasedAsync(const GemPurchasedArg& body,
                                                              Platform::CancellationToken ct = {});
  virtual Platform::Task<MonthPassPurchasedReply> MonthPassPurchasedAsync(Platform::CancellationToken ct = {});
  virtual Platform::Task<GetMonthPassDailyRewardReply> GetMonthPassDailyRewardAsync(
      Platform::CancellationToken ct = {});
  virtual Platform::Task<CloverPurchaseReply> CloverPurchaseAsync(const CloverPurchaseArg& body,
                                                                  Platform::CancellationToken ct = {});
  virtual Platform::Task<WatchCloverSupplyAdsReply> WatchCloverSupplyAdsAsync(Platform::CancellationToken ct = {});
  virtual Platform::Task<GoldPurchaseReply> GoldPurchaseAsync(const GoldPurchaseArg& body,
                                                              Platform::CancellationToken ct = {});
  virtual Platform::Task<WatchGoldSupplyAdsReply> WatchGoldSupplyAdsAsync(Platform::CancellationToken ct = {});
};

}  // namespace Korvane::Services::Emberwake
