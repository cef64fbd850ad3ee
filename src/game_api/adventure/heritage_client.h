// The game backend's "Heritage" area: buying a heritage for a selected equipment at a map
// block. One POST of the client template (game_api_client.h), never retried.
//
//   auto paid = co_await heritage.PruchaseHeritageAsync({.SelectedEquipIDs = "e2", .BlockIdx = 9});
#pragma once

#include "game_api/client/game_api_client.h"
#include "game_api/adventure/heritage_records.h"

namespace Korvane::Services::Emberwake {

class HeritageClient : public GameApiClient {
 public:
  using GameApiClient::GameApiClient;

  virtual Platform::Task<PruchaseHeritageReply> PruchaseHeritageAsync(const PruchaseHeritageArg& body,
                                                                      Platform::CancellationToken ct = {});
};

}  // namespace Korvane::Services::Emberwake
