// The records of the "SevenDays" area: the seven-day event's normal and exotic halves, each
// with a purchase, a claim of all items (answered with the purchase's reply) and a header
// reward. The four requests have one shape and stay four types, as the backend names them.
#pragma once

#include "records/progression.h"
#include "records/reward_bundle.h"

namespace Korvane::Services::Emberwake {

struct PurchaseSevenDaysItemArg {
  Text ItemIDs{};
};
JSON_RECORD_DECLARE(PurchaseSevenDaysItemArg);

// The reply of the normal purchase and of the normal claim of all items.
struct PurchaseSevenDaysItemReply {
  std::optional<Emberwake::RewardBundle> RewardBundle{};
  Map<SevenDaysAchievement> SevenDaysAchievements{};
};
JSON_RECORD_DECLARE(PurchaseSevenDaysItemReply);

struct ClaimHeaderRewardArg {
  Text ItemIDs{};
};
JSON_RECORD_DECLARE(ClaimHeaderRewardArg);

struct ClaimHeaderRewardReply {
  std::optional<Emberwake::RewardBundle> RewardBundle{};
  int32_t SevenDaysRewardTaken = 0;
};
JSON_RECORD_DECLARE(ClaimHeaderRewardReply);

struct PurchaseSevenDaysExoticItemArg {
  Text ItemIDs{};
};
JSON_RECORD_DECLARE(PurchaseSevenDaysExoticItemArg);

// The reply of the exotic purchase and of the exotic claim of all items.
struct PurchaseSevenDaysExoticItemReply {
  std::optional<Emberwake::RewardBundle> RewardBundle{};
  Map<SevenDaysExoticAchievement> SevenDaysExoticAchievements{};
};
JSON_RECORD_DECLARE(PurchaseSevenDaysExoticItemReply);

struct ClaimExoticHeaderRewardArg {
  Text ItemIDs{};
};
JSON_RECORD_DECLARE(ClaimExoticHeaderRewardArg);

struct ClaimExoticHeaderRewardReply {
  std::optional<Emberwake::RewardBundle> RewardBundle{};
  int32_t SevenDaysExoticRewardTaken = 0;
};
JSON_RECORD_DECLARE(ClaimExoticHeaderRewardReply);

}  // namespace Korvane::Services::Emberwake
