// The game backend's "Relics" area: the relics a map block offers and buying a relic or an item
// there. Each operation is one POST of the client template (game_api_client.h); a purchase is
// never retried, so after a transport failure its outcome is the backend's to tell.
//
//   auto offer = co_await relics.GenerateRelicsAsync({.BlockIdx = 5});
//   auto paid = co_await relics.PruchaseRelicAsync({.RelicDataIDs = offer.GeneratedRelics->at(0), .BlockIdx = 5});
#pragma once

#include "game_api/client/game_api_client.h"
#include "game_api/adventure/relics_records.h"

namespace Korvane::Services::Emberwake {

class RelicsClient : public GameApiClient {
 public:
  using GameApiClient::GameApiClient;

  virtual Platform::Task<GenerateRelicsReply> GenerateRelicsAsync(const GenerateRelicsArg& body,
                                                                  Platform::CancellationToken ct = {});
  virtual Platform::Task<PruchaseRelicReply> PruchaseRelicAsync(const PruchaseRelicsArg& body,
                                                                Platform::CancellationToken ct = {});
  virtual Platform::Task<PruchaseItemReply> PruchaseItemAsync(const PruchaseItemArg& body,
                                                              Platform::CancellationToken ct = {});
};

}  // namespace Korvane::Services::Emberwake
