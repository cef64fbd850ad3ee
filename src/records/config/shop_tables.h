// The shop, summon and payment tables: payments, time-limited gifts, the gamble and exotic
// shops, exotic events, summons and skin summons. Start and end times are text, never parsed.
// One row record per table; columns in the backend's order, which is also the written order.
#pragma once

#include "records/game_record.h"

namespace Korvane::Services::Emberwake {

struct PaymentEntry {
  Text Id{};
  Text ProductId{};
  Text IOS_Id{};
  Text Type{};
  Text Name{};
  Text Currency{};
  int32_t Cost = 0;
  Text RefreshPeriod{};
  int32_t PurchaseLimit = 0;
  float DiscountRate = 0;
  Text Reward1Type{};
  Text Reward1{};
  int32_t Reward1Num = 0;
  Text Reward2Type{};
  Text Reward2{};
  int32_t Reward2Num = 0;
  Text Reward3Type{};
  Text Reward3{};
  int32_t Reward3Num = 0;
  Text Reward4Type{};
  Text Reward4{};
  int32_t Reward4Num = 0;
  Text ResetTime{};
};
JSON_RECORD_DECLARE(PaymentEntry);

struct TimeLimitGiftEntry {
  Text Id{};
  Text IDs{};
  int32_t Level = 0;
  int32_t Price = 0;
  Text Free1Content{};
  int32_t Free1Value = 0;
  Text Pay1Content{};
  int32_t Pay1Value = 0;
  Text Pay2Content{};
  int32_t Pay2Value = 0;
  Text Pay3Content{};
  int32_t Pay3Value = 0;
  Text Free2Content{};
  int32_t Free2Value = 0;
  int32_t Duration = 0;
};
JSON_RECORD_DECLARE(TimeLimitGiftEntry);

struct GambleshopEntry {
  Text Id{};
  Text IDs{};
  Text Level{};
  int32_t Weight = 0;
  Text Type{};
  Text Content{};
  int32_t Num = 0;
};
JSON_RECORD_DECLARE(GambleshopEntry);

// "ActicityIDs" is the backend's spelling.
struct ExoticShopEntry {
  Text Id{};
  Text ActicityIDs{};
  Text ExoticMapIDs{};
  Text UniqueIDs{};
  Text StartTime{};
  Text EndTime{};
  int32_t IsFirstReveal = 0;
};
JSON_RECORD_DECLARE(ExoticShopEntry);

// "ActicityIDs" is the backend's spelling.
struct ExoticEventEntry {
  Text Id{};
  Text ActicityIDs{};
  Text OriginMapIDs{};
  Text UniqueIDs{};
  Text ExoticMapIDs{};
  Text StartTime{};
  Text EndTime{};
  int32_t IsFirstReveal = 0;
};
JSON_RECORD_DECLARE(ExoticEventEntry);

struct SummonEntry {
  Text Id{};
  Text IDs{};
  Text Name{};
  Text Step{};
  int32_t IsUsual = 0;
  Text StartTime{};
  Text EndTime{};
};
JSON_RECORD_DECLARE(SummonEntry);

struct SkinSummonEntry {
  Text Id{};
  Text IDs{};
  Text Name{};
  Text Step{};
  int32_t IsUsual = 0;
  Text UpStartTime{};
  Text UpEndTime{};
  Text ShopStartTime{};
  Text ShopEndTime{};
};
JSON_RECORD_DECLARE(SkinSummonEntry);

}  // namespace Korvane::Services::Emberwake
