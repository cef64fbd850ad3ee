/*
 * Posts the mailbox operations and returns their tasks unawaited. Claiming named mails sends their
 * ids in the body, while claiming all and reading the notify status send none. The two claim
 * replies differ in shape: the first carries a single claimed-id text, the second a list of ids.
 */
#include "game_api/player/mail_box_client.h"

namespace Korvane::Services::Emberwake {

Platform::Task<ClaimAttachmentsReply> MailBoxClient::ClaimAttachmentsAsync(const ClaimAttachmentsArg& body,
                                                                          Platform::CancellationToken ct) {
  return Post<ClaimAttachmentsReply>("MailBox", "ClaimAttachments", body, ct);
}

Platform::Task<ClaimAllAttachmentsReply> MailBoxClient::ClaimAllAttachmentsAsync(Platform::CancellationToken ct) {
  return Post<ClaimAllAttachmentsReply>("MailBox", "ClaimAllAttachments", ct);
}

Platform::Task<GetMailPlatformNotifyInfoReply> MailBoxClient::GetMailPlatformNotifyInfoAsync(
    Platform::CancellationToken ct) {
  return Post<GetMailPlatformNotifyInfoReply>("MailBox", "GetMailPlatformNotifyInfo", ct);
}

}  // namespace Korvane::Services::Emberwake
