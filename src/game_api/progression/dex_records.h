// The record of the "Dex" area: the dex reward's claim, answered with the gems and the reward
// counter (the save's Gem and DexRewardTaken).
#pragma once

#include "records/game_record.h"

namespace Korvane::Services::Emberwake {

struct DexClaimRewardReply {
  int32_t Gem = 0;
  int32_t RewardTaken = 0;
};
JSON_RECORD_DECLARE(DexClaimRewardReply);

}  // namespace Korvane::Services::Emberwake
