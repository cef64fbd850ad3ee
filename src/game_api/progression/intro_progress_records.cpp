/*
 * Defines the JSON members of the intro records; RewardBundle here is the field, not the type of
 * that name.
 */
#include "game_api/progression/intro_progress_records.h"

#include "records/record_codec.h"

namespace Korvane::Services::Emberwake {

GAME_RECORD_DEFINE(FinishIntroReply, RewardBundle);
GAME_RECORD_DEFINE(UpdateFirstTimeIntroArg, FirstTimeIntro);

}  // namespace Korvane::Services::Emberwake
