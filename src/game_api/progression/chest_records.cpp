/*
 * Defines the JSON members of the chest records, listed in the order they are written: ChestIDs
 * comes out as "chestIDs", ahead of "chestStep".
 */
#include "game_api/progression/chest_records.h"

#include "records/record_codec.h"

namespace Korvane::Services::Emberwake {

GAME_RECORD_DEFINE(OpenChestArg, ChestIDs, ChestStep);
GAME_RECORD_DEFINE(OpenChestReply, Bundle);
GAME_RECORD_DEFINE(OpenAllChestArg, ChestIDs, ChestStep);
GAME_RECORD_DEFINE(OpenAllChestReply, OpenNum, Bundle);
GAME_RECORD_DEFINE(UpgradeChestArg, ChestIDs, ChestStep, AfterChestNum);
GAME_RECORD_DEFINE(UpgradeAllChestArg, ChestIDs, ChestStep);
GAME_RECORD_DEFINE(UpgradeAllChestReply, AfterChestNum);

}  // namespace Korvane::Services::Emberwake
