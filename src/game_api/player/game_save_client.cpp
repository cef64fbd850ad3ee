/*
 * Fetches the save with a bodyless POST and resets one with a POST carrying the player id. Neither
 * method keeps a copy of what comes back.
 */
#include "game_api/player/game_save_client.h"

namespace Korvane::Services::Emberwake {

Platform::Task<GameSave> GameSaveClient::FetchAsync(Platform::CancellationToken ct) {
  return Post<GameSave>("GameSave", "Fetch", ct);
}

Platform::Task<bool> GameSaveClient::ResetPlayerSaveAsync(const ResetPlayerSaveArg& body,
                                                          Platform::CancellationToken ct) {
  return Post<bool>("GameSave", "ResetPlayerSave", body, ct);
}

}  // namespace Korvane::Services::Emberwake
