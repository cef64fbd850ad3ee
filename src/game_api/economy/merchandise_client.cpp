/*
 * Turns the four shop calls into POST requests under one area and returns the tasks that Post
 * makes for them. The methods store nothing themselves, so none of them prepares anything here for
 * another.
 */
#include "game_api/economy/merchandise_client.h"

namespace Korvane::Services::Emberwake {

namespace {
// Local to this source file, so the other clients can each define their own kArea.
constexpr const char* kArea = "Merchandise";
}

Platform::Task<InitMerchandiseReply> MerchandiseClient::InitMerchandiseAsync(const InitMerchandiseArg& body,
                                                                             Platform::CancellationToken ct) {
  // None of the arguments mentions the reply type, so it is given as the template argument and has
  // to match the type of the returned task.
  return Post<InitMerchandiseReply>(kArea, "InitMerchandise", body, ct);
}

Platform::Task<FreshMerchandiseReply> MerchandiseClient::FreshMerchandiseAsync(const FreshMerchandiseArg& body,
                                                                               Platform::CancellationToken ct) {
  return Post<FreshMerchandiseReply>(kArea, "FreshMerchandise", body, ct);
}

Platform::Task<PurchaseMerchandiseReply> MerchandiseClient::PurchaseMerchandiseAsync(
    const PurchaseMerchandiseArg& body, Platform::CancellationToken ct) {
  return Post<PurchaseMerchandiseReply>(kArea, "PurchaseMerchandise", body, ct);
}

Platform::Task<GambleShopPurchaseReply> MerchandiseClient::GambleShopPurchaseAsync(const GambleShopPurchaseArg& body,
                                                                                   Platform::CancellationToken ct) {
  return Post<GambleShopPurchaseReply>(kArea, "GambleShopPurchase", body, ct);
}

}  // namespace Korvane::Services::Emberwake
