// The game backend's "MailBox" area: the attachments of the named mails or of all mails, and
// the platform-notify claim status. Not the maker's mail service; the facade's
// MailboxClaimEvent starts no call here. Each operation is one POST of the client template
// (game_api_client.h).
//
//   auto claimed = co_await mailBox.ClaimAllAttachmentsAsync();
//   for (const auto& id : claimed.ClaimedMailIdsList.value_or({})) MarkClaimed(id);
#pragma once

#include "game_api/client/game_api_client.h"
#include "game_api/player/mail_box_records.h"

namespace Korvane::Services::Emberwake {

class MailBoxClient : public GameApiClient {
 public:
  using GameApiClient::GameApiClient;

  virtual Platform::Task<ClaimAttachmentsReply> ClaimAttachmentsAsync(const ClaimAttachmentsArg& body,
                                                                      Platform::CancellationToken ct = {});
  virtual Platform::Task<ClaimAllAttachmentsReply> ClaimAllAttachmentsAsync(Platform::CancellationToken ct = {});
  virtual Platform::Task<GetMailPlatformNotifyInfoReply> GetMailPlatformNotifyInfoAsync(
      Platform::CancellationToken ct = {});
};

}  // namespace Korvane::Services::Emberwake
