/*
 * Downloads the configuration tables with a bodyless POST; the full GameConfig is included here
 * because Post decodes into it.
 */
#include "game_api/player/game_data_table_client.h"

#include "records/config/game_config.h"

namespace Korvane::Services::Emberwake {

Platform::Task<GameConfig> GameDataTableClient::FetchDataTableAsync(Platform::CancellationToken ct) {
  return Post<GameConfig>("GameDataTable", "FetchDataTable", ct);
}

}  // namespace Korvane::Services::Emberwake
