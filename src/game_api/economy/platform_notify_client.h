// The game backend's "PlatformNotify" area ("/PlatformNotify/..."): how goods the server holds
// for the player reach the game. The game logic calls it after KorvaneService::PaymentEvent;
// no call names an order or a receipt, the server finds them by the signed-in player.
//
//   PlatformNotifyClient notify("", shared_http_client);
//   ClaimOrdersReply claimed = co_await notify.ClaimOrdersAsync();
//
// Nothing is retried: after a transport failure of ClaimOrdersAsync the claim may or may not
// have happened, and asking again is the caller's choice.
#pragma once

#include "game_api/client/game_api_client.h"
#include "game_api/economy/platform_notify_records.h"

namespace Korvane::Services::Emberwake {

class PlatformNotifyClient : public GameApiClient {
 public:
  using GameApiClient::GameApiClient;

  virtual Platform::Task<GetStagedPaymentItemsReply> GetStagedPaymentItemsAsync(Platform::CancellationToken ct = {});
  virtual Platform::Task<GetStagedItemsReply> GetStagedItemsAsync(Platform::CancellationToken ct = {});
  virtual Platform::Task<ClaimOrdersReply> ClaimOrdersAsync(Platform::CancellationToken ct = {});
};

}  // namespace Korvane::Services::Emberwake
