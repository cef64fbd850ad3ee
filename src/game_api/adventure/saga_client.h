// The game backend's "Saga" area: confirming the choice at a block's saga event, paying gems
// for it, or watching an ad for a guaranteed outcome. Each operation is one POST of the client
// template (game_api_client.h).
//
//   auto outcome = co_await saga.SagaConfirmAsync({.BlockIdx = 3, .SelectingChoice = 1});
//   if (outcome.SagaStatusInt == static_cast<int32_t>(SagaStatus::HugeSuccess)) ...
#pragma once

#include "game_api/client/game_api_client.h"
#include "game_api/adventure/saga_records.h"

namespace Korvane::Services::Emberwake {

class SagaClient : public GameApiClient {
 public:
  using GameApiClient::GameApiClient;

  virtual Platform::Task<SagaConfirmReply> SagaConfirmAsync(const SagaConfirmArg& body,
                                                            Platform::CancellationToken ct = {});
  virtual Platform::Task<OnGemClickedReply> OnGemClickedAsync(const OnGemClickedArg& body,
                                                              Platform::CancellationToken ct = {});
  virtual Platform::Task<WatchSagaGuaranteeAdsReply> WatchSagaGuaranteeAdsAsync(
      const WatchSagaGuaranteeAdsArg& body, Platform::CancellationToken ct = {});
};

}  // namespace Korvane::Services::Emberwake
