/*
 * Forwards the seven-day operations to Post, which gets the area, the operation name, the request
 * record if there is one, and the cancellation token. The type given to Post decides what the
 * reply is decoded into. The normal and exotic halves run side by side with record types of their
 * own, so the compiler rejects a request or reply of one half used in the other.
 */
#include "game_api/progression/seven_days_client.h"

namespace Korvane::Services::Emberwake {

namespace {
constexpr const char* kArea = "SevenDays";
}  // namespace

Platform::Task<PurchaseSevenDaysItemReply> SevenDaysClient::PurchaseSevenDaysItemAsync(
    const PurchaseSevenDaysItemArg& body, Platform::CancellationToken ct) {
  return Post<PurchaseSevenDaysItemReply>(kArea, "PurchaseSevenDaysItem", body, ct);
}

Platform::Task<PurchaseSevenDaysItemReply> SevenDaysClient::ClaimAllSevenDaysItemAsync(Platform::CancellationToken ct) {
  // Shares the purchase's reply type, so a change to that record reaches both operations.
  return Post<PurchaseSevenDaysItemReply>(kArea, "ClaimAllSevenDaysItem", ct);
}

Platform::Task<ClaimHeaderRewardReply> SevenDaysClient::ClaimHeaderRewardAsync(const ClaimHeaderRewardArg& body,
                                                                               Platform::CancellationToken ct) {
  return Post<ClaimHeaderRewardReply>(kArea, "ClaimHeaderReward", body, ct);
}

Platform::Task<PurchaseSevenDaysExoticItemReply> SevenDaysClient::PurchaseSevenDaysExoticItemAsync(
    const PurchaseSevenDaysExoticItemArg& body, Platform::CancellationToken ct) {
  return Post<PurchaseSevenDaysExoticItemReply>(kArea, "PurchaseSevenDaysExoticItem", body, ct);
}

Platform::Task<PurchaseSevenDaysExoticItemReply> SevenDaysClient::ClaimAllSevenDaysExoticItemAsync(
    Platform::CancellationToken ct) {
  // With no body argument, this takes the form of Post that has only area, operation and token.
  return Post<PurchaseSevenDaysExoticItemReply>(kArea, "ClaimAllSevenDaysExoticItem", ct);
}

Platform::Task<ClaimExoticHeaderRewardReply> SevenDaysClient::ClaimExoticHeaderRewardAsync(
    const ClaimExoticHeaderRewardArg& body, Platform::CancellationToken ct) {
  return Post<ClaimExoticHeaderRewardReply>(kArea, "ClaimExoticHeaderReward", body, ct);
}

}  // namespace Korvane::Services::Emberwake
