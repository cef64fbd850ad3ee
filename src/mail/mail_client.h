// The mail service: a player's mails, marking them read, accepting their attachments, deleting
// them and setting or clearing how long they are kept. The mail feature builds the one instance
// on the shared HTTP client, with its base address as base URL, and keeps it for the life of
// the app; the game logic reaches it through the feature. It is not the game backend's mailbox
// (MailBoxClient).
//
//   auto mail = std::make_shared<MailClient>(http->BaseAddress(), http);
//   GetMailsResponse mine = co_await mail->GetMailsAsync(GetMailsRequest{});
//   co_await mail->AcceptAttachmentsAsync(AcceptAttachmentsRequest{.MailBoxIds = ids});
//
// Every operation is a POST to BaseUrl + "/Mail/<Operation>" in the shape of
// service_core/rest/platform_service_client.h, with the records of mail_records.h (64-bit
// integers as JSON numbers). While the engine reports no network every operation fails at once
// with "Network Unreachable" (-100) and sends nothing. Nothing is retried or logged. Any thread;
// see the base for where replies complete.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "mail/mail_records.h"
#include "service_core/rest/platform_service_client.h"

namespace Korvane::MailService::V1 {

class MailClient : public Services::Core::PlatformServiceClient {
 public:
  MailClient(std::optional<std::string> baseUrl, std::shared_ptr<Platform::Http::HttpClient> httpClient);

  // Every operation is virtual: a derived client may stand in for any of them (an override keeps
  // the default token).
  virtual Platform::Task<GetMailsResponse> GetMailsAsync(std::optional<GetMailsRequest> body,
                                                         Platform::CancellationToken ct = {});
  virtual Platform::Task<ReadMailsResponse> ReadMailsAsync(std::optional<ReadMailsRequest> body,
                                                           Platform::CancellationToken ct = {});
  virtual Platform::Task<AcceptAttachmentsResponse> AcceptAttachmentsAsync(
      std::optional<AcceptAttachmentsRequest> body, Platform::CancellationToken ct = {});
  virtual Platform::Task<DeleteMailsResponse> DeleteMailsAsync(std::optional<DeleteMailsRequest> body,
                                                               Platform::CancellationToken ct = {});
  virtual Platform::Task<TagMailsResponse> TagMailsAsync(std::optional<TagMailsRequest> body,
                                                         Platform::CancellationToken ct = {});
  virtual Platform::Task<UnTagMailsResponse> UnTagMailsAsync(std::optional<UnTagMailsRequest> body,
                                                             Platform::CancellationToken ct = {});
};

}  // namespace Korvane::MailService::V1
