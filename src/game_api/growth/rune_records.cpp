/*
 * Lists the members the record codec carries for each rune record, so a new field has to be added
 * to its list too.
 */
#include "game_api/growth/rune_records.h"

#include "records/record_codec.h"

namespace Korvane::Services::Emberwake {

GAME_RECORD_DEFINE(RuneUpgradeArg, RuneIDs);
GAME_RECORD_DEFINE(RuneUpgradeReply, Star);
GAME_RECORD_DEFINE(RuneUpgradeAllReply, GoldCost);
GAME_RECORD_DEFINE(ExchangeRuneArg, RuneIDs);
GAME_RECORD_DEFINE(ExchangeRuneReply, RequireBagCrystalIDs, RequireNum);

}  // namespace Korvane::Services::Emberwake
