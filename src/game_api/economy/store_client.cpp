/*
 * Sends the store's purchase, claim and timed gift operations as POST requests and returns a task
 * for each typed reply. Five methods pass an argument record on as the body; the other four pass
 * only the cancellation token. None of them inspects its argument or the reply, so whatever Post's
 * task yields goes straight to the caller.
 */
#include "game_api/economy/store_client.h"

namespace Korvane::Services::Emberwake {

namespace {
// Joined with the operation name into the path, for example /Store/PurchaseDiscountProduct.
constexpr const char* kArea = "Store";
}

Platform::Task<PruchaseMonthlyPassReply> StoreClient::PruchaseMonthlyPassAsync(const PruchaseMonthlyPassArg& body,
                                                                               Platform::CancellationToken ct) {
  // The operation text is part of the path the server receives, so its spelling has to stay even
  // if the C++ method is renamed.
  return Post<PruchaseMonthlyPassReply>(kArea, "PruchaseMonthlyPass", body, ct);
}

Platform::Task<PruchaseGrowthFundReply> StoreClient::PruchaseGrowthFundAsync(Platform::CancellationToken ct) {
  return Post<PruchaseGrowthFundReply>(kArea, "PruchaseGrowthFund", ct);
}

Platform::Task<ClaimAllGrowthFundReply> StoreClient::ClaimAllGrowthFundAsync(Platform::CancellationToken ct) {
  return Post<ClaimAllGrowthFundReply>(kArea, "ClaimAllGrowthFund", ct);
}

Platform::Task<PurchaseTopupProductReply> StoreClient::PurchaseTopupProductAsync(const PurchaseTopupProductArg& body,
                                                                                 Platform::CancellationToken ct) {
  return Post<PurchaseTopupProductReply>(kArea, "PurchaseTopupProduct", body, ct);
}

Platform::Task<PurchaseDiscountProductReply> StoreClient::PurchaseDiscountProductAsync(
    const PurchaseDiscountProductArg& body, Platform::CancellationToken ct) {
  // Bodies from 800 UTF-16 units on go out gzipped: with num 0, a productId of 775 plain letters
  // is the longest still sent uncompressed.
  return Post<PurchaseDiscountProductReply>(kArea, "PurchaseDiscountProduct", body, ct);
}

Platform::Task<ClaimFirstTimePurchaseRewardReply> StoreClient::ClaimFirstTimePurchaseRewardAsync(
    Platform::CancellationToken ct) {
  return Post<ClaimFirstTimePurchaseRewardReply>(kArea, "ClaimFirstTimePurchaseReward", ct);
}

Platform::Task<PurchaseTimeLimitGiftReply> StoreClient::PurchaseTimeLimitGiftAsync(
    const PurchaseTimeLimitGiftArg& body, Platform::CancellationToken ct) {
  return Post<PurchaseTimeLimitGiftReply>(kArea, "PurchaseTimeLimitGift", body, ct);
}

Platform::Task<OpenTimeLimitGiftBlockReply> StoreClient::OpenTimeLimitGiftBlockAsync(
    const OpenTimeLimitGiftBlockArg& body, Platform::CancellationToken ct) {
  return Post<OpenTimeLimitGiftBlockReply>(kArea, "OpenTimeLimitGiftBlock", body, ct);
}

Platform::Task<CleanExpiredTimeLimitGiftReply> StoreClient::CleanExpiredTimeLimitGiftAsync(
    Platform::CancellationToken ct) {
  // The request carries no gift identifier and no time, so the caller can't choose what is
  // cleaned.
  return Post<CleanExpiredTimeLimitGiftReply>(kArea, "CleanExpiredTimeLimitGift", ct);
}

}  // namespace Korvane::Services::Emberwake
