// The records of the "IntroProgress" area: the intro finished for its reward, and the save's
// first-time intro value set.
#pragma once

#include "records/reward_bundle.h"

namespace Korvane::Services::Emberwake {

struct FinishIntroReply {
  std::optional<Emberwake::RewardBundle> RewardBundle{};
};
JSON_RECORD_DECLARE(FinishIntroReply);

struct UpdateFirstTimeIntroArg {
  int32_t FirstTimeIntro = 0;
};
JSON_RECORD_DECLARE(UpdateFirstTimeIntroArg);

}  // namespace Korvane::Services::Emberwake
