// Records of the "Energy" area: buying energy, the refresh of its timer and the advertisement
// supply. The refresh time is text in the server's format, passed on unread.
#pragma once

#include "records/game_record.h"

namespace Korvane::Services::Emberwake {

struct PurchaseEnergyArg {
  int32_t CurrentTime = 0;
};
JSON_RECORD_DECLARE(PurchaseEnergyArg);

struct PurchaseEnergyReply {
  int32_t Energy = 0;
  int32_t GemCost = 0;
  int32_t EnergyDailyPurchaseTime = 0;
  Text LastEnergyRefreshTime{};
};
JSON_RECORD_DECLARE(PurchaseEnergyReply);

struct FreshEnergyTimerReply {
  int32_t Energy = 0;
  Text LastEnergyRefreshTime{};
};
JSON_RECORD_DECLARE(FreshEnergyTimerReply);

struct WatchEnergySupplyAdsReply {
  int32_t Energy = 0;
  Text LastEnergyRefreshTime{};
  List<int32_t> AdsWatchedTime{};
};
JSON_RECORD_DECLARE(WatchEnergySupplyAdsReply);

}  // namespace Korvane::Services::Emberwake
