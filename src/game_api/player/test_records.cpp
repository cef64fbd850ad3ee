/*
 * Lists the members of the developer requests for the codec, in the order they are written to
 * JSON.
 */
#include "game_api/player/test_records.h"

#include "records/record_codec.h"

namespace Korvane::Services::Emberwake {

GAME_RECORD_DEFINE(InputFieldChangeArg, RoleLevel, RoleStar, EquipStar, RuneStar);
GAME_RECORD_DEFINE(AddItemArg, Input, Num);

}  // namespace Korvane::Services::Emberwake
