// The game backend's "Chest" area: chests opened one by one or all at once, upgraded one by
// one or all at once, and merged. Each operation is one POST of the client template
// (game_api_client.h); the replies are handed back as decoded.
//
//   auto opened = co_await chest.OpenChestAsync({.ChestIDs = "c1", .ChestStep = "s2"});
//   bool merged = co_await chest.MergeChestAsync();
#pragma once

#include "game_api/client/game_api_client.h"
#include "game_api/progression/chest_records.h"

namespace Korvane::Services::Emberwake {

class ChestClient : public GameApiClient {
 public:
  using GameApiClient::GameApiClient;

  virtual Platform::Task<OpenChestReply> OpenChestAsync(const OpenChestArg& body, Platform::CancellationToken ct = {});
  virtual Platform::Task<OpenAllChestReply> OpenAllChestAsync(const OpenAllChestArg& body,
                                                              Platform::CancellationToken ct = {});
  // Answers with a bare boolean; false is an answer, not a failure.
  virtual Platform::Task<bool> UpgradeChestAsync(const UpgradeChestArg& body, Platform::CancellationToken ct = {});
  virtual Platform::Task<UpgradeAllChestReply> UpgradeAllChestAsync(const UpgradeAllChestArg& body,
                                                                    Platform::CancellationToken ct = {});
  // Without a request record; answers with a bare boolean.
  virtual Platform::Task<bool> MergeChestAsync(Platform::CancellationToken ct = {});
};

}  // namespace Korvane::Services::Emberwake
