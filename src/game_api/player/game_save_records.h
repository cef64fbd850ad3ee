// The request record of the "GameSave" area's reset. The backend must hold PlayerId to the
// signed-in player; the client sends whichever id the game logic names.
#pragma once

#include "records/game_record.h"

namespace Korvane::Services::Emberwake {

struct ResetPlayerSaveArg {
  int32_t PlayerId = 0;
};
JSON_RECORD_DECLARE(ResetPlayerSaveArg);

}  // namespace Korvane::Services::Emberwake
