// The game backend's "GiftCode" area: claiming a game gift code for its rewards. Not the
// platform gift-code service's client (Korvane::GiftCode::V1::GiftCodeClient); the two never
// call each other. One POST of the client template (game_api_client.h).
//
//   auto claimed = co_await giftCode.ClaimGiftCodeAsync({.GiftCodeId = code});
//   if (claimed.RewardBundle) Grant(*claimed.RewardBundle);
#pragma once

#include "game_api/client/game_api_client.h"
#include "game_api/player/gift_code_records.h"

namespace Korvane::Services::Emberwake {

class GiftCodeClient : public GameApiClient {
 public:
  using GameApiClient::GameApiClient;

  virtual Platform::Task<ClaimGiftCodeReply> ClaimGiftCodeAsync(const ClaimGiftCodeArg& body,
                                                                Platform::CancellationToken ct = {});
};

}  // namespace Korvane::Services::Emberwake
