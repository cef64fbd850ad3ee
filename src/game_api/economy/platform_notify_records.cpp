/*
 * Lists the members of the three PlatformNotify replies for the JSON codec; the area has no
 * argument records.
 */
#include "game_api/economy/platform_notify_records.h"

#include "records/record_codec.h"

namespace Korvane::Services::Emberwake {

GAME_RECORD_DEFINE(GetStagedPaymentItemsReply, ItemPayload);
GAME_RECORD_DEFINE(GetStagedItemsReply, MailStaged, GiftCodeStaged, RecoveryItems);
// All fifteen members are named in declared order, so a change to the struct has to be repeated
// here.
GAME_RECORD_DEFINE(ClaimOrdersReply, OrderPropIdsList, ClaimStatusInt, RewardBundle, FishFirstPurchase,
                   MonthlyPassEndTime, BattlePassExp, BattlePassExtraRewardUnlocked, DexExtraRewardUnlocked,
                   DexRewardTaken, DexExtraRewardTaken, Gem, Fish, Energy, LastEnergyRefreshTime, RmbPaidNum);

}  // namespace Korvane::Services::Emberwake
