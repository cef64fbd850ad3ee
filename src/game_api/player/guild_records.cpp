/*
 * Binds both guild requests; IDs travels as "iDs", with just its first letter lowered.
 */
#include "game_api/player/guild_records.h"

#include "records/record_codec.h"

namespace Korvane::Services::Emberwake {

GAME_RECORD_DEFINE(ApplyGuildCustomizeArg, IDs);
GAME_RECORD_DEFINE(PurchaseGuildCustomizeArg, IDs);

}  // namespace Korvane::Services::Emberwake
