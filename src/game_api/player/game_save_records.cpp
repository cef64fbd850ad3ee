/*
 * Lets the reset request travel as JSON, with PlayerId written even when it is 0.
 */
#include "game_api/player/game_save_records.h"

#include "records/record_codec.h"

namespace Korvane::Services::Emberwake {

GAME_RECORD_DEFINE(ResetPlayerSaveArg, PlayerId);

}  // namespace Korvane::Services::Emberwake
