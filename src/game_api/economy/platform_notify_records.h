// Records of the "PlatformNotify" area: what the server holds ready for the player (paid items,
// and what mail, gift codes and recovery staged) and the claim of paid orders. The claim's
// reply mirrors the save members that the claim changed.
#pragma once

#include "records/reward_bundle.h"

namespace Korvane::Services::Emberwake {

struct GetStagedPaymentItemsReply {
  List<Emberwake::ItemPayload> ItemPayload{};
};
JSON_RECORD_DECLARE(GetStagedPaymentItemsReply);

// Bonus has no members: these lists tell only whether something is staged and how much.
struct GetStagedItemsReply {
  List<Bonus> MailStaged{};
  List<Bonus> GiftCodeStaged{};
  List<Bonus> RecoveryItems{};
};
JSON_RECORD_DECLARE(GetStagedItemsReply);

struct ClaimOrdersReply {
  List<std::string> OrderPropIdsList{};
  // The server's own status numbers.
  int32_t ClaimStatusInt = 0;
  std::optional<Emberwake::RewardBundle> RewardBundle{};
  List<bool> FishFirstPurchase{};
  List<std::string> MonthlyPassEndTime{};
  int32_t BattlePassExp = 0;
  bool BattlePassExtraRewardUnlocked = false;
  bool DexExtraRewardUnlocked = false;
  int32_t DexRewardTaken = 0;
  int32_t DexExtraRewardTaken = 0;
  int32_t Gem = 0;
  int32_t Fish = 0;
  int32_t Energy = 0;
  Text LastEnergyRefreshTime{};
  int32_t RmbPaidNum = 0;
};
JSON_RECORD_DECLARE(ClaimOrdersReply);

}  // namespace Korvane::Services::Emberwake
