/*
 * Binds each of the six mail operations to its route and reply type and leaves the rest to the
 * base class. A call builds its operation through Post, then hands it to Send with the caller's
 * body and cancellation token. The reply type is the explicit template argument of Send, so a
 * route and its type must be changed together. The client keeps no state of its own here.
 */
#include "mail/mail_client.h"

namespace Korvane::MailService::V1 {

using Services::Core::NoNetworkPolicy;
using Services::Core::PlatformOperation;

namespace {

// Refuse is what makes a call fail offline instead of being sent. The routes are string literals,
// so the view stays valid however long a task runs.
PlatformOperation Post(std::string_view route) { return {"POST", route, NoNetworkPolicy::Refuse}; }

}  // namespace

MailClient::MailClient(std::optional<std::string> baseUrl, std::shared_ptr<Platform::Http::HttpClient> httpClient)
    : PlatformServiceClient(std::move(baseUrl), std::move(httpClient)) {}

Platform::Task<GetMailsResponse> MailClient::GetMailsAsync(std::optional<GetMailsRequest> body,
                                                           Platform::CancellationToken ct) {
  // An absent body is passed on as nullopt, not replaced by an empty request.
  return Send<GetMailsResponse>(Post("/Mail/GetMails"), std::move(body), std::move(ct));
}

Platform::Task<ReadMailsResponse> MailClient::ReadMailsAsync(std::optional<ReadMailsRequest> body,
                                                             Platform::CancellationToken ct) {
  return Send<ReadMailsResponse>(Post("/Mail/ReadMails"), std::move(body), std::move(ct));
}

Platform::Task<AcceptAttachmentsResponse> MailClient::AcceptAttachmentsAsync(
    std::optional<AcceptAttachmentsRequest> body, Platform::CancellationToken ct) {
  return Send<AcceptAttachmentsResponse>(Post("/Mail/AcceptAttachments"), std::move(body), std::move(ct));
}

Platform::Task<DeleteMailsResponse> MailClient::DeleteMailsAsync(std::optional<DeleteMailsRequest> body,
                                                                 Platform::CancellationToken ct) {
  return Send<DeleteMailsResponse>(Post("/Mail/DeleteMails"), std::move(body), std::move(ct));
}

Platform::Task<TagMailsResponse> MailClient::TagMailsAsync(std::optional<TagMailsRequest> body,
                                                           Platform::CancellationToken ct) {
  return Send<TagMailsResponse>(Post("/Mail/TagMails"), std::move(body), std::move(ct));
}

Platform::Task<UnTagMailsResponse> MailClient::UnTagMailsAsync(std::optional<UnTagMailsRequest> body,
                                                               Platform::CancellationToken ct) {
  return Send<UnTagMailsResponse>(Post("/Mail/UnTagMails"), std::move(body), std::move(ct));
}

}  // namespace Korvane::MailService::V1
