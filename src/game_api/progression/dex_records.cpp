/*
 * Defines the JSON members of the dex reply, Gem before RewardTaken.
 */
#include "game_api/progression/dex_records.h"

#include "records/record_codec.h"

namespace Korvane::Services::Emberwake {

GAME_RECORD_DEFINE(DexClaimRewardReply, Gem, RewardTaken);

}  // namespace Korvane::Services::Emberwake
