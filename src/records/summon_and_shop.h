// Summon pools and results, exotic events and shops, discount packages and time-limited gifts.
#pragma once

#include "records/game_enums.h"
#include "records/game_record.h"

namespace Korvane::Services::Emberwake {

// One past summon; the time stamp is text as the backend writes it.
struct SummonRecord {
  Emberwake::SummonType SummonType = Emberwake::SummonType::Public;
  Text RoleIDs{};
  Text TimeStamp{};
};
JSON_RECORD_DECLARE(SummonRecord);

// The state of one summon pool (the name is the wire's own spelling).
struct PoolInfomation {
  int32_t SummonPoint = 0;
  List<std::string> UpRoles{};
  List<Emberwake::SummonRecord> SummonRecord{};
};
JSON_RECORD_DECLARE(PoolInfomation);

struct SummonResultInfo {
  Text RoleIDs{};
  bool IsNew = false;
  int32_t InitialStepInt = 0;
};
JSON_RECORD_DECLARE(SummonResultInfo);

struct ExoticEvent {
  Text OriginMapIDs{};
  Text OriginMapName{};
  Text ExoticMapIDs{};
  Text ExoticMapName{};
  Text UniqueIDs{};
  Text StartTime{};
  Text EndTime{};
  bool IsFirstReveal = false;
  bool TimeLegal = false;
};
JSON_RECORD_DECLARE(ExoticEvent);

struct ExoticShop {
  Text ExoticMapIDs{};
  Text ExoticMapName{};
  Text UniqueIDs{};
  Text StartTime{};
  Text EndTime{};
  bool IsFirstReveal = false;
  bool TimeLegal = false;
};
JSON_RECORD_DECLARE(ExoticShop);

struct ExoticProduct {
  Text IDs{};
  int32_t Remain = 0;
  int32_t Price = 0;
  bool Heritage = false;
};
JSON_RECORD_DECLARE(ExoticProduct);

struct DiscountPkgInfo {
  Text ProductId{};
  int32_t PurchasedNum = 0;
  Text LastRefreshTime{};
};
JSON_RECORD_DECLARE(DiscountPkgInfo);

struct TimeLimitGiftInfo {
  Text IDs{};
  Text EndTime{};
  int32_t Purchased = 0;
};
JSON_RECORD_DECLARE(TimeLimitGiftInfo);

}  // namespace Korvane::Services::Emberwake
