// Mail: the mail feature the facade offers the game logic. It owns the one MailClient and adds
// task forms of its operations, an attachment acceptance that is rate-limited and answers
// result values, and the attachment poll: a function of the game logic, run one at a time,
// retried with doubling pauses, whose claimed items reach the game through SdkEvents::OnMailClaim.
//
//   auto mail = std::make_shared<Mail>(sdk->HttpClient);        // AddMailIntegration does this
//   GetMailsResponse mine = co_await mail->GetMailsAsync({});
//   mail->SetNotificationAttachmentPollingObserver([] { return ClaimMailedItems(); });
//   mail->GetNotifyAttachmentsObservable(3).Subscribe([](const Mail::NotifyResult& r) { ... });
//   mail->AcceptAttachmentsObserverable(ids).Subscribe([](const Mail::AcceptResult& r) { ... });
//
// What it guarantees:
// - The task forms send the operation as it is: no rate limit, and the client's
//   ApiException<ErrorResponse> reaches the caller unchanged.
// - The two streams never fail for a service or network failure: each emits one Ok or Err
//   (mail_results.h) and completes. Acceptances are limited to 2 per second (a token bucket of
//   2, key "AcceptMailAttachments") and never retried; an Ok carries the reply whatever its
//   ErrCode says (the caller reads FailedMailBoxIds).
// - The poll: at most one runs at a time ("AlreadyPolling"), at most 2 are started per second
//   (key "GetNotifyAttachmentsPolling"), none within 1 s of the last success. The guard runs
//   when the stream is made; the stream is to be subscribed once. A poll ends, and the next one
//   may start, when its stream completes, fails or is disposed, or when it is destroyed without
//   ever being subscribed. Each attempt calls the poll function anew; a failed attempt is tried
//   again after 1 s, 2 s, 4 s ... up to maxRetryCount attempts in all, and only the last failure
//   is answered. A handler of SdkEvents::OnMailClaim that throws fails the poll's stream.
// - SdkEvents::MailClaimTopic() (raised by the game logic) runs a poll of 3 attempts.
//
// Threads: any. The poll function is called on the main thread and an acceptance request is
// started there (a stream subscribed elsewhere starts in a later frame). Results are not moved:
// a poll's result arrives where the poll function's stream emitted it or on the main thread
// after a pause, an acceptance's where its request completed.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mail/mail_client.h"
#include "mail/mail_results.h"
#include "platform/async/task.h"
#include "platform/http/http_client.h"
#include "platform/rx/observable.h"

namespace Korvane::Services::Accounts::Features {

// What the streams and the topic handler share with the feature, so they may outlive it.
struct MailState;

class Mail {
 public:
  using NotifyResult = std::shared_ptr<Core::IResult<ClaimedItemsList, GetNotifyAttachmentsError>>;
  using AcceptResult =
      std::shared_ptr<Core::IResult<MailService::V1::AcceptAttachmentsResponse, AcceptMailAttachmentsError>>;
  // The game logic's claim of its mailed items: a stream of one result. An Err, a failure of
  // the stream or a stream that ends without a result counts as a failed attempt.
  using PollFunction = std::function<Platform::Rx::Observable<NotifyResult>()>;

  // The client on httpClient with its base address; subscribes the poll to the mail-claim topic.
  explicit Mail(std::shared_ptr<Platform::Http::HttpClient> httpClient);
  ~Mail();
  Mail(const Mail&) = delete;
  Mail& operator=(const Mail&) = delete;

  std::shared_ptr<MailService::V1::MailClient> Client() const;
  void SetClient(std::shared_ptr<MailService::V1::MailClient> client);

  Platform::Task<MailService::V1::GetMailsResponse> GetMailsAsync(
      std::optional<std::map<std::string, std::string>> customArgs);
  Platform::Task<MailService::V1::ReadMailsResponse> ReadMailsAsync(std::optional<std::vector<Platform::Guid>> mailBoxIds);
  Platform::Task<MailService::V1::AcceptAttachmentsResponse> AcceptAttachmentsAsync(
      std::optional<std::vector<Platform::Guid>> mailBoxIds);
  Platform::Task<MailService::V1::DeleteMailsResponse> DeleteMailsAsync(
      std::optional<std::vector<Platform::Guid>> mailBoxIds);
  Platform::Task<MailService::V1::TagMailsResponse> TagMailsAsync(std::optional<std::vector<Platform::Guid>> mailBoxIds,
                                                                  MailService::V1::MailTag tag);
  Platform::Task<MailService::V1::UnTagMailsResponse> UnTagMailsAsync(
      std::optional<std::vector<Platform::Guid>> mailBoxIds);

  // Sets or replaces the poll function.
  void SetNotificationAttachmentPollingObserver(PollFunction observer);
  // The attachment poll (see above): a stream of one result.
  Platform::Rx::Observable<NotifyResult> GetNotifyAttachmentsObservable(uint16_t maxRetryCount);
  // Accepts the attachments of the given mails when subscribed: a stream of one result.
  Platform::Rx::Observable<AcceptResult> AcceptAttachmentsObserverable(
      std::optional<std::vector<Platform::Guid>> mailBoxIds);

  // The trimmed text is "{...}" or "[...]" and parses as JSON.
  static bool IsValidJson(std::optional<std::string_view> jsonString);

  // The mail-claim topic's handler: a poll of 3 attempts, its outcome logged.
  void OnMailClaimTopic();

 private:
  std::shared_ptr<MailState> state_;
};

}  // namespace Korvane::Services::Accounts::Features
