// The records of the game backend's "MailBox" area: claiming the attachments of the named
// mails or of all mails, and the platform-notify claim status. Not the maker's mail service,
// whose records are its own. MailBoxIds is one text however many mails it names.
#pragma once

#include "records/reward_bundle.h"

namespace Korvane::Services::Emberwake {

struct ClaimAttachmentsArg {
  Text MailBoxIds{};
};
JSON_RECORD_DECLARE(ClaimAttachmentsArg);

struct ClaimAttachmentsReply {
  std::optional<Emberwake::RewardBundle> RewardBundle{};
  Text ClaimedMailId{};
};
JSON_RECORD_DECLARE(ClaimAttachmentsReply);

struct ClaimAllAttachmentsReply {
  std::optional<Emberwake::RewardBundle> RewardBundle{};
  List<std::string> ClaimedMailIdsList{};
};
JSON_RECORD_DECLARE(ClaimAllAttachmentsReply);

struct GetMailPlatformNotifyInfoReply {
  Map<int32_t> ClaimStatus{};
};
JSON_RECORD_DECLARE(GetMailPlatformNotifyInfoReply);

}  // namespace Korvane::Services::Emberwake
