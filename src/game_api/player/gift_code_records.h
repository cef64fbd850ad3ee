// The records of the game backend's "GiftCode" area: the code claimed and what it grants.
#pragma once

#include "records/reward_bundle.h"

namespace Korvane::Services::Emberwake {

struct ClaimGiftCodeArg {
  Text GiftCodeId{};
};
JSON_RECORD_DECLARE(ClaimGiftCodeArg);

struct ClaimGiftCodeReply {
  std::optional<Emberwake::RewardBundle> RewardBundle{};
};
JSON_RECORD_DECLARE(ClaimGiftCodeReply);

}  // namespace Korvane::Services::Emberwake
