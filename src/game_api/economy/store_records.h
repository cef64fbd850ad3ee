// Records of the "Store" area: the monthly pass, the growth fund, the first-purchase reward,
// top-up and discount products and time-limited gifts. Requests name what is bought by index or
// identifier only; prices and grants are the server's.
#pragma once

#include "records/reward_bundle.h"
#include "records/summon_and_shop.h"

namespace Korvane::Services::Emberwake {

struct PruchaseMonthlyPassArg {
  int32_t Index = 0;
};
JSON_RECORD_DECLARE(PruchaseMonthlyPassArg);

struct PruchaseMonthlyPassReply {
  std::optional<Emberwake::RewardBundle> RewardBundle{};
  List<std::string> MonthlyPassEndTime{};
};
JSON_RECORD_DECLARE(PruchaseMonthlyPassReply);

struct PruchaseGrowthFundReply {
  std::optional<RewardBundle> Bundle{};
  int32_t DexExperience = 0;
};
JSON_RECORD_DECLARE(PruchaseGrowthFundReply);

struct ClaimAllGrowthFundReply {
  std::optional<RewardBundle> Bundle{};
  int32_t DexLevel = 0;
  bool DexExtraRewardUnlocked = false;
};
JSON_RECORD_DECLARE(ClaimAllGrowthFundReply);

struct ClaimFirstTimePurchaseRewardReply {
  std::optional<Emberwake::RewardBundle> RewardBundle{};
  // One text, not a list.
  Text RewardRoleIDs{};
  List<bool> FirstTimePaymentClaimed{};
};
JSON_RECORD_DECLARE(ClaimFirstTimePurchaseRewardReply);

struct PurchaseTopupProductArg {
  int32_t ItemType = 0;
  int32_t Index = 0;
};
JSON_RECORD_DECLARE(PurchaseTopupProductArg);

struct PurchaseTopupProductReply {
  int32_t CostNum = 0;
  int32_t RewardNum = 0;
};
JSON_RECORD_DECLARE(PurchaseTopupProductReply);

struct PurchaseDiscountProductArg {
  Text ProductId{};
  int32_t Num = 0;
};
JSON_RECORD_DECLARE(PurchaseDiscountProductArg);

struct PurchaseDiscountProductReply {
  std::optional<Emberwake::RewardBundle> RewardBundle{};
  int32_t PurchasedNum = 0;
};
JSON_RECORD_DECLARE(PurchaseDiscountProductReply);

struct PurchaseTimeLimitGiftArg {
  int32_t CurrentGift = 0;
  int32_t Index = 0;
};
JSON_RECORD_DECLARE(PurchaseTimeLimitGiftArg);

struct PurchaseTimeLimitGiftReply {
  std::optional<Emberwake::RewardBundle> RewardBundle{};
};
JSON_RECORD_DECLARE(PurchaseTimeLimitGiftReply);

struct OpenTimeLimitGiftBlockArg {
  int32_t BlockIdx = 0;
  // The block is one of the explore map's.
  bool IsExploreBlock = false;
};
JSON_RECORD_DECLARE(OpenTimeLimitGiftBlockArg);

struct OpenTimeLimitGiftBlockReply {
  List<TimeLimitGiftInfo> TimeLimitGifts{};
  List<int32_t> TimeLimitGiftPossi{};
  int32_t TimeLimitGiftNum = 0;
};
JSON_RECORD_DECLARE(OpenTimeLimitGiftBlockReply);

struct CleanExpiredTimeLimitGiftReply {
  List<TimeLimitGiftInfo> TimeLimitGifts{};
};
JSON_RECORD_DECLARE(CleanExpiredTimeLimitGiftReply);

}  // namespace Korvane::Services::Emberwake
