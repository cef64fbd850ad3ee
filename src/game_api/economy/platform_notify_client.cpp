/*
 * Sends three requests that carry no argument record, only the area, the operation name and the
 * cancellation token, and returns the task for each decoded reply.
 */
#include "game_api/economy/platform_notify_client.h"

namespace Korvane::Services::Emberwake {

namespace {
// Leads the path, giving for example /PlatformNotify/ClaimOrders.
constexpr const char* kArea = "PlatformNotify";
}

Platform::Task<GetStagedPaymentItemsReply> PlatformNotifyClient::GetStagedPaymentItemsAsync(
    Platform::CancellationToken ct) {
  return Post<GetStagedPaymentItemsReply>(kArea, "GetStagedPaymentItems", ct);
}

Platform::Task<GetStagedItemsReply> PlatformNotifyClient::GetStagedItemsAsync(Platform::CancellationToken ct) {
  return Post<GetStagedItemsReply>(kArea, "GetStagedItems", ct);
}

Platform::Task<ClaimOrdersReply> PlatformNotifyClient::ClaimOrdersAsync(Platform::CancellationToken ct) {
  return Post<ClaimOrdersReply>(kArea, "ClaimOrders", ct);
}

}  // namespace Korvane::Services::Emberwake
