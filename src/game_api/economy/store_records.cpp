/*
 * Lists, for each Store record, the members that take part in its JSON form, in the order the
 * structs declare them. The tests show the keys with a small first letter, so DexLevel travels as
 * dexLevel. A member added to a struct must be named here as well, because the macro knows only
 * the names it is given.
 */
#include "game_api/economy/store_records.h"

#include "records/record_codec.h"

namespace Korvane::Services::Emberwake {

GAME_RECORD_DEFINE(PruchaseMonthlyPassArg, Index);
GAME_RECORD_DEFINE(PruchaseMonthlyPassReply, RewardBundle, MonthlyPassEndTime);
GAME_RECORD_DEFINE(PruchaseGrowthFundReply, Bundle, DexExperience);
GAME_RECORD_DEFINE(ClaimAllGrowthFundReply, Bundle, DexLevel, DexExtraRewardUnlocked);
GAME_RECORD_DEFINE(ClaimFirstTimePurchaseRewardReply, RewardBundle, RewardRoleIDs, FirstTimePaymentClaimed);
GAME_RECORD_DEFINE(PurchaseTopupProductArg, ItemType, Index);
GAME_RECORD_DEFINE(PurchaseTopupProductReply, CostNum, RewardNum);
GAME_RECORD_DEFINE(PurchaseDiscountProductArg, ProductId, Num);
GAME_RECORD_DEFINE(PurchaseDiscountProductReply, RewardBundle, PurchasedNum);
GAME_RECORD_DEFINE(PurchaseTimeLimitGiftArg, CurrentGift, Index);
GAME_RECORD_DEFINE(PurchaseTimeLimitGiftReply, RewardBundle);
GAME_RECORD_DEFINE(OpenTimeLimitGiftBlockArg, BlockIdx, IsExploreBlock);
GAME_RECORD_DEFINE(OpenTimeLimitGiftBlockReply, TimeLimitGifts, TimeLimitGiftPossi, TimeLimitGiftNum);
GAME_RECORD_DEFINE(CleanExpiredTimeLimitGiftReply, TimeLimitGifts);

}  // namespace Korvane::Services::Emberwake
