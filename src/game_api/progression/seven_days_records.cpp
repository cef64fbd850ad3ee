/*
 * Defines the JSON members of the seven-day records. The bundle's key is "rewardBundle" in these
 * replies, not "bundle" as in the chest replies, and the two halves differ in the keys of their
 * achievements and counters.
 */
#include "game_api/progression/seven_days_records.h"

#include "records/record_codec.h"

namespace Korvane::Services::Emberwake {

GAME_RECORD_DEFINE(PurchaseSevenDaysItemArg, ItemIDs);
GAME_RECORD_DEFINE(PurchaseSevenDaysItemReply, RewardBundle, SevenDaysAchievements);
GAME_RECORD_DEFINE(ClaimHeaderRewardArg, ItemIDs);
GAME_RECORD_DEFINE(ClaimHeaderRewardReply, RewardBundle, SevenDaysRewardTaken);
GAME_RECORD_DEFINE(PurchaseSevenDaysExoticItemArg, ItemIDs);
GAME_RECORD_DEFINE(PurchaseSevenDaysExoticItemReply, RewardBundle, SevenDaysExoticAchievements);
GAME_RECORD_DEFINE(ClaimExoticHeaderRewardArg, ItemIDs);
GAME_RECORD_DEFINE(ClaimExoticHeaderRewardReply, RewardBundle, SevenDaysExoticRewardTaken);

}  // namespace Korvane::Services::Emberwake
