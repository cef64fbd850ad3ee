#include "game_api/economy/currency_client.h"

namespace Korvane::Services::Emberwake {

namespace {
constexpr const char* kArea = "Currency";
}

Platform::Task<GemPurchasedReply> CurrencyClient::GemPurchasedAsync(const GemPurchasedArg& body,
                                                                    Platform::CancellationToken ct) {
  return Post<GemPurchasedReply>(kArea, "GemPurchased", body, ct);
}

Platform::Task<MonthPassPurchasedReply> CurrencyClient::MonthPassPurchasedAsync(Platform::CancellationToken ct) {
  return Post<MonthPassPurchasedReply>(kArea, "MonthPassPurchased", ct);
}

Platform::Task<GetMonthPassDailyRewardReply> CurrencyClient::GetMonthPassDailyRewardAsync(
    Platform::CancellationToken ct) {
  return Post<GetMonthPassDailyRewardReply>(kArea, "GetMonthPassDailyReward", ct);
}

Platform::Task<CloverPurchaseReply> CurrencyClient::CloverPurchaseAsync(const CloverPurchaseArg& body,
                                                                        Platform::CancellationToken ct) {
  return Post<CloverPurchaseReply>(kArea, "CloverPurchase", body, ct);
}

Platform::Task<WatchCloverSupplyAdsReply> CurrencyClient::WatchCloverSupplyAdsAsync(Platform::CancellationToken ct) {
  return Post<WatchCloverSupplyAdsReply>(kArea, "WatchCloverSupplyAds", ct);
}

Platform::Task<GoldPurchaseReply> CurrencyClient::GoldPurchaseAsync(const GoldPurchaseArg& body,
                                                                    Platform::CancellationToken ct) {
  return Post<GoldPurchaseReply>(kArea, "GoldPurchase", body, ct);
}

Platform::Task<WatchGoldSupplyAdsReply> CurrencyClient::WatchGoldSupplyAdsAsync(Platform::CancellationToken ct) {
  return Post<WatchGoldSupplyAdsReply>(kArea, "WatchGoldSupplyAds", ct);
}

}  // namespace Korvane::Services::Emberwake
