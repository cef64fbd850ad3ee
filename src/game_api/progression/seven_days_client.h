// The game backend's "SevenDays" area: the seven-day event's purchases, claims of all items
// and header rewards, for its normal and its exotic half. Each operation is one POST of the
// client template (game_api_client.h); the replies are handed back as decoded.
//
//   auto bought = co_await sevenDays.PurchaseSevenDaysItemAsync({.ItemIDs = "day3"});
//   auto all = co_await sevenDays.ClaimAllSevenDaysItemAsync();
#pragma once

#include "game_api/client/game_api_client.h"
#include "game_api/progression/seven_days_records.h"

namespace Korvane::Services::Emberwake {

class SevenDaysClient : public GameApiClient {
 public:
  using GameApiClient::GameApiClient;

  virtual Platform::Task<PurchaseSevenDaysItemReply> PurchaseSevenDaysItemAsync(const PurchaseSevenDaysItemArg& body,
                                                                                Platform::CancellationToken ct = {});
  // Without a request record; answers with the purchase's reply.
  virtual Platform::Task<PurchaseSevenDaysItemReply> ClaimAllSevenDaysItemAsync(Platform::CancellationToken ct = {});
  virtual Platform::Task<ClaimHeaderRewardReply> ClaimHeaderRewardAsync(const ClaimHeaderRewardArg& body,
                                                                        Platform::CancellationToken ct = {});
  virtual Platform::Task<PurchaseSevenDaysExoticItemReply> PurchaseSevenDaysExoticItemAsync(
      const PurchaseSevenDaysExoticItemArg& body, Platform::CancellationToken ct = {});
  // Without a request record; answers with the exotic purchase's reply.
  virtual Platform::Task<PurchaseSevenDaysExoticItemReply> ClaimAllSevenDaysExoticItemAsync(
      Platform::CancellationToken ct = {});
  virtual Platform::Task<ClaimExoticHeaderRewardReply> ClaimExoticHeaderRewardAsync(
      const ClaimExoticHeaderRewardArg& body, Platform::CancellationToken ct = {});
};

}  // namespace Korvane::Services::Emberwake
