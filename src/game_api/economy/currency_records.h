// Records of the "Currency" area: gem, clover and gold purchases, the monthly pass's currency
// side and the advertisement supplies. The "...Time" integers are counters the server defines.
#pragma once

#include "records/game_record.h"

namespace Korvane::Services::Emberwake {

struct GemPurchasedArg {
  int32_t Idx = 0;
};
JSON_RECORD_DECLARE(GemPurchasedArg);

struct GemPurchasedReply {
  int32_t Cost = 0;
  int32_t GemNum = 0;
  bool FirstPurchase = false;
};
JSON_RECORD_DECLARE(GemPurchasedReply);

struct MonthPassPurchasedReply {
  // ISO 8601 with its offset, which the value keeps; absent, it is year 1 at offset 0.
  Platform::DateTime NewEndTime{};
  int32_t GemNum = 0;
};
JSON_RECORD_DECLARE(MonthPassPurchasedReply);

struct GetMonthPassDailyRewardReply {
  int32_t ReawrdGem = 0;
  int32_t TotalGem = 0;
};
JSON_RECORD_DECLARE(GetMonthPassDailyRewardReply);

struct CloverPurchaseArg {
  int32_t CurrentTime = 0;
};
JSON_RECORD_DECLARE(CloverPurchaseArg);

struct CloverPurchaseReply {
  int32_t GemCost = 0;
  int32_t CloverDailyPurchaseTime = 0;
};
JSON_RECORD_DECLARE(CloverPurchaseReply);

struct WatchCloverSupplyAdsReply {
  int32_t TotalClover = 0;
  List<int32_t> AdsWatchedTime{};
};
JSON_RECORD_DECLARE(WatchCloverSupplyAdsReply);

struct GoldPurchaseArg {
  int32_t CurrentTime = 0;
};
JSON_RECORD_DECLARE(GoldPurchaseArg);

struct GoldPurchaseReply {
  int32_t TotalGold = 0;
  int32_t GemCost = 0;
  int32_t GoldDailyPurchaseTime = 0;
};
JSON_RECORD_DECLARE(GoldPurchaseReply);

struct WatchGoldSupplyAdsReply {
  int32_t TotalGold = 0;
  List<int32_t> AdsWatchedTime{};
};
JSON_RECORD_DECLARE(WatchGoldSupplyAdsReply);

}  // namespace Korvane::Services::Emberwake
