/*
 * Lists the members carried by the gift code claim and its reply.
 */
#include "game_api/player/gift_code_records.h"

#include "records/record_codec.h"

namespace Korvane::Services::Emberwake {

GAME_RECORD_DEFINE(ClaimGiftCodeArg, GiftCodeId);
// RewardBundle is the member here, not the type of the same name.
GAME_RECORD_DEFINE(ClaimGiftCodeReply, RewardBundle);

}  // namespace Korvane::Services::Emberwake
