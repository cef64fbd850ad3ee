#include "game_api/economy/currency_records.h"

#include "records/record_codec.h"

namespace Korvane::Services::Emberwake {

GAME_RECORD_DEFINE(GemPurchasedArg, Idx);
GAME_RECORD_DEFINE(GemPurchasedReply, Cost, GemNum, FirstPurchase);
GAME_RECORD_DEFINE(MonthPassPurchasedReply, NewEndTime, GemNum);
GAME_RECORD_DEFINE(GetMonthPassDailyRewardReply, ReawrdGem, TotalGem);
GAME_RECORD_DEFINE(CloverPurchaseArg, CurrentTime);
GAME_RECORD_DEFINE(CloverPurchaseReply, GemCost, CloverDailyPurchaseTime);
GAME_RECORD_DEFINE(WatchCloverSupplyAdsReply, TotalClover, AdsWatchedTime);
GAME_RECORD_DEFINE(GoldPurchaseArg, CurrentTime);
GAME_RECORD_DEFINE(GoldPurchaseReply, TotalGold, GemCost, GoldDailyPurchaseTime);
GAME_RECORD_DEFINE(WatchGoldSupplyAdsReply, TotalGold, AdsWatchedTime);

}  // namespace Korvane::Services::Emberwake
