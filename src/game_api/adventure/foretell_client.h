// The game backend's "Foretell" area: setting up a block's foretell event, refreshing one of
// its options and choosing options. Each operation is one POST of the client template
// (game_api_client.h).
//
//   auto info = co_await foretell.InitForetellAsync({.BlockIdx = 7, .IsExploreBlock = true});
#pragma once

#include "game_api/client/game_api_client.h"
#include "game_api/adventure/foretell_records.h"

namespace Korvane::Services::Emberwake {

class ForetellClient : public GameApiClient {
 public:
  using GameApiClient::GameApiClient;

  virtual Platform::Task<InitForetellReply> InitForetellAsync(const InitForetellArg& body,
                                                              Platform::CancellationToken ct = {});
  virtual Platform::Task<RefreshForetellOptionReply> RefreshForetellOptionAsync(
      const RefreshForetellOptionArg& body, Platform::CancellationToken ct = {});
  virtual Platform::Task<ChooseForetellReply> ChooseForetellAsync(const ChooseForetellArg& body,
                                                                  Platform::CancellationToken ct = {});
};

}  // namespace Korvane::Services::Emberwake
