/*
 * Lists the members of each exotic record for the JSON codec in the order of their structs, which
 * is also the order in which requests are written.
 */
#include "game_api/economy/exotic_records.h"

#include "records/record_codec.h"

namespace Korvane::Services::Emberwake {

GAME_RECORD_DEFINE(FreshProductArg, ExoticMapName);
GAME_RECORD_DEFINE(FreshProductReply, ExoticProducts);
// ExoticUniqueIDs goes out as exoticUniqueIDs: only the first letter changes case, and the
// trailing IDs keeps its capitals.
GAME_RECORD_DEFINE(ExoticPurchaseArg, ExoticUniqueIDs, ProductIDs, ProductHeritage, CurrentExoticNum);
GAME_RECORD_DEFINE(ExoticPurchaseReply, RewardBundle, ExoticTokenIDs, TotalPrice);
GAME_RECORD_DEFINE(StartExoticGateArg, CurrentTeam, PortalOptionIndex);
GAME_RECORD_DEFINE(StartExoticGateReply, ExploreMap);
GAME_RECORD_DEFINE(GenerateExoticGateReply, PortalEvent);
GAME_RECORD_DEFINE(DowngradePortalDifficultyArg, CurrentTeam);
GAME_RECORD_DEFINE(DowngradePortalDifficultyReply, PortalEvent);
GAME_RECORD_DEFINE(TakePortalDifficultyRewardReply, RewardBundle, RewardTakenDiffi);

}  // namespace Korvane::Services::Emberwake
