// The game backend's "IntroProgress" area: the player's way through the game's intro. Each
// operation is one POST of the client template (game_api_client.h).
//
//   auto reward = co_await introProgress.FinishIntroAsync();
//   bool stored = co_await introProgress.UpdateFirstTimeIntroAsync({.FirstTimeIntro = 2});
#pragma once

#include "game_api/client/game_api_client.h"
#include "game_api/progression/intro_progress_records.h"

namespace Korvane::Services::Emberwake {

class IntroProgressClient : public GameApiClient {
 public:
  using GameApiClient::GameApiClient;

  // Without a request record.
  virtual Platform::Task<FinishIntroReply> FinishIntroAsync(Platform::CancellationToken ct = {});
  // Answers with a bare boolean; false is an answer, not a failure.
  virtual Platform::Task<bool> UpdateFirstTimeIntroAsync(const UpdateFirstTimeIntroArg& body,
                                                         Platform::CancellationToken ct = {});
};

}  // namespace Korvane::Services::Emberwake
