/*
 * Gives the mail-box records their JSON form: a struct member that is not listed here has no place
 * in the text.
 */
#include "game_api/player/mail_box_records.h"

#include "records/record_codec.h"

namespace Korvane::Services::Emberwake {

GAME_RECORD_DEFINE(ClaimAttachmentsArg, MailBoxIds);
GAME_RECORD_DEFINE(ClaimAttachmentsReply, RewardBundle, ClaimedMailId);
GAME_RECORD_DEFINE(ClaimAllAttachmentsReply, RewardBundle, ClaimedMailIdsList);
GAME_RECORD_DEFINE(GetMailPlatformNotifyInfoReply, ClaimStatus);

}  // namespace Korvane::Services::Emberwake
