/*
 * Connects the alchemy structs to the JSON codec, which names members with a small first letter,
 * so AlchemyIDList travels as "alchemyIDList".
 */
#include "game_api/progression/alchemy_records.h"

#include "records/record_codec.h"

namespace Korvane::Services::Emberwake {

GAME_RECORD_DEFINE(StartAlchemyArg, AlchemyIDList);
GAME_RECORD_DEFINE(StartAlchemyReply, AlchemyResult, AlchemyEndTime, FreshAlchemyTime);
GAME_RECORD_DEFINE(ClaimAlchemyRewardReply, RewardBundle);
GAME_RECORD_DEFINE(SkipAlchemyReply, Cost, AlchemyEndTime);
GAME_RECORD_DEFINE(WatchSkipAlchemyAdsReply, AlchemyEndTime);

}  // namespace Korvane::Services::Emberwake
