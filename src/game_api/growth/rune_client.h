// The game backend's "Rune" area: upgrade one rune or all of them, and exchange a rune. Each
// operation is one POST to "/Rune/" + its name without "Async"; the upgrade of all runes has
// no request record and sends an empty body.
//
//   RuneClient rune("", shared_http_client);
//   RuneUpgradeReply up = co_await rune.RuneUpgradeAsync({.RuneIDs = "rune3"});
//   RuneUpgradeAllReply all = co_await rune.RuneUpgradeAllAsync();
//
// Failures, threads and hooks are GameApiClient's.
#pragma once

#include "game_api/client/game_api_client.h"
#include "game_api/growth/rune_records.h"

namespace Korvane::Services::Emberwake {

class RuneClient : public GameApiClient {
 public:
  using GameApiClient::GameApiClient;

  virtual Platform::Task<RuneUpgradeReply> RuneUpgradeAsync(const RuneUpgradeArg& body,
                                                            Platform::CancellationToken ct = {});
  virtual Platform::Task<RuneUpgradeAllReply> RuneUpgradeAllAsync(Platform::CancellationToken ct = {});
  virtual Platform::Task<ExchangeRuneReply> ExchangeRuneAsync(const ExchangeRuneArg& body,
                                                              Platform::CancellationToken ct = {});
};

}  // namespace Korvane::Services::Emberwake
