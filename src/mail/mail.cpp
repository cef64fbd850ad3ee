/*
 * Sends the mail requests and claims notified attachments through a poll function set from
 * outside. The plain calls take the current client and let failures reach the caller as
 * exceptions, while the two streams turn failed calls into Err values. A poll first passes the
 * refusal checks, then holds the single polling slot through its retries until its ticket gives it
 * back; a claim topic event runs that same poll. The working state is a separate shared object, so
 * a stream still running can outlive the Mail that started it.
 */
#include "mail/mail.h"

#include <atomic>
#include <chrono>
#include <mutex>

#include "accounts/sdk/state/observable_result_extension.h"
#include "accounts/sdk/state/sdk_events.h"
#include "accounts/sdk/ui_hubs/handler_list.h"
#include "agent_hub/util/json_extensions.h"
#include "agent_hub/util/leaky_bucket_throttle.h"
#include "platform/async/main_thread.h"
#include "platform/base/date_time.h"
#include "platform/base/log.h"
#include "platform/json/enum_names.h"
#include "platform/json/json.h"
#include "platform/rx/rx.h"
#include "service_core/errors/api_exception.h"
#include "service_core/errors/common_error_codes.h"

namespace Korvane::Services::Accounts::Features {

namespace Rx = Platform::Rx;
using Core::Errors::ApiException;
using Core::Errors::CommonErrorCodes;
using Core::Errors::ErrorResponse;
using Core::Errors::ToInt;
using MailService::V1::AcceptAttachmentsRequest;
using MailService::V1::AcceptAttachmentsResponse;
using MailService::V1::MailClient;
using Platform::DateTime;
using Platform::Guid;
using Platform::Log;
using Sdk::SdkEvents;
using Utils::ObservableResultExtension;

struct MailState {
  std::mutex mu;  // guards the members below but the throttle, which is safe by itself
  std::shared_ptr<MailClient> client;
  Mail::PollFunction poll;
  bool polling = false;
  DateTime last_success{};  // the smallest value: no success yet
  // Used by both the poll and the accept stream, each under its own key.
  Halvern::LeakyBucketThrottle throttle{2};
  Utils::Handler<void()> topic_handler;
};

namespace {

constexpr const char* kPollKey = "GetNotifyAttachmentsPolling";
constexpr const char* kAcceptKey = "AcceptMailAttachments";
constexpr const char* kPollName = "GetNotifyAttachmentsObservable";
constexpr const char* kAcceptName = "AcceptAttachmentsObserverable";
constexpr const char* kTooOften = "Request too often, Please try again later.";
// Reported for a certificate failure in place of the status the exception carries.
constexpr int32_t kCertificateRefused = 501;
constexpr uint16_t kTopicPollAttempts = 3;
// Only the starting value; it is handed to the exponential retry.
constexpr auto kFirstRetryPause = std::chrono::seconds(1);
const Platform::TimeSpan kPollSpacing = Platform::TimeSpan::FromSeconds(1);

using NotifyOutcome = Core::Result<ClaimedItemsList, GetNotifyAttachmentsError>;
using AcceptOutcome = Core::Result<AcceptAttachmentsResponse, AcceptMailAttachmentsError>;

struct MappedError {
  int32_t status;
  std::string text;
};

// The text of a JSON value as the error texts carry it: a string as it is, null as nothing.
std::string TextOf(const Platform::Json::Document& value) {
  // Taken as it is, because dumping a string would put quotes around it.
  if (value.is_string()) return value.get<std::string>();
  if (value.is_null()) return {};
  return Platform::Json::Dump(value);
}

// A failed service call as a status and a text; `where` names the stream in the warnings.
// JsonReaderException when the reply the service core kept is JSON but not an object.
MappedError MapApiError(const ApiException<ErrorResponse>& e, std::string_view where) {
  const std::string fail = "[MT] " + std::string(where) + " Fail ";
  // A later check overrides an earlier one: first the reply's own status and message, then the
  // special statuses, then a kept body, and last a certificate failure.
  MappedError out{e.StatusCode(), e.Result().Msg.value_or("")};
  if (e.StatusCode() == -100) {
    out = {ToInt(CommonErrorCodes::NETWORK_UNREACHABLE), "NETWORK_UNREACHABLE"};
    Log::Warning(fail + "NETWORK_UNREACHABLE！");
  }
  // An exception with status 200 is still a failure, so it must not be passed on with a status
  // that reads as success.
  if (e.StatusCode() == 200) {
    out = {ToInt(CommonErrorCodes::INTERNAL_ERROR), e.Message()};
    Log::Warning(fail + "InternalError！");
  } else if (e.StatusCode() == -1) {
    // The status stays -1; only the text changes, to the exception's message.
    out = {-1, e.Message()};
    Log::Warning(fail + "NetworkException");
  }
  // Replies the service core made the record of itself keep their body under "Response".
  if (const auto& details = e.Result().Errordetails) {
    auto response = details->find(Core::Errors::kResponseDetail);
    // Checked before parsing, so a missing, empty or non-JSON body leaves the mapping made above
    // in place.
    if (response != details->end() && response->second && !response->second->empty() &&
        Mail::IsValidJson(*response->second)) {
      const Platform::Json::Document body = Platform::Json::ParseDocument(*response->second);
      if (!body.is_object()) throw Platform::JsonReaderException("The error reply is JSON but not an object.");
      auto msg = body.find("msg");
      // The status is the exception's own again. With status 400, {"msg":"full"} gives 400 and
      // "full", {"msg":5} gives "5", and a missing or null msg gives an empty text.
      out = {e.StatusCode(), msg == body.end() ? std::string() : TextOf(*msg)};
      Log::Warning(fail + out.text);
    }
  }
  // Comes last so that a certificate failure wins over whatever the reply said.
  if (Core::Errors::IsCertificateFailure(e)) {
    out = {kCertificateRefused, "Certificate AuthenticationException"};
    Log::Warning(fail + "Certificate AuthenticationException！");
  }
  return out;
}

// Any failure of a service call or of the poll function as the error value of a stream.
template <typename Error>
Error ErrorOf(const std::exception_ptr& failure, std::string_view where) {
  const int32_t internal = ToInt(CommonErrorCodes::INTERNAL_ERROR);
  try {
    // Thrown again only to sort the failure by its type in the handlers below.
    std::rethrow_exception(failure);
  } catch (const ApiException<ErrorResponse>& e) {
    // Needs a try of its own: an exception thrown inside a handler is not caught by the handlers
    // beside it, and MapApiError can throw.
    try {
      MappedError mapped = MapApiError(e, where);
      return Error{mapped.status, std::move(mapped.text)};
    } catch (const std::exception& mapping) {
      return Error{internal, mapping.what()};
    }
  } catch (const std::exception& other) {
    return Error{internal, other.what()};
  } catch (...) {
    // Catches what does not derive from std::exception, so such a failure becomes an error value
    // as well.
    return Error{internal, "An unknown failure."};
  }
}

// Subscribes source on the main thread: at once from there, else in a later frame.
template <typename T>
Rx::Observable<T> OnMainThread(Rx::Observable<T> source) {
  // The thread is looked at when someone subscribes, not when the stream is built.
  return Rx::Observable<T>([source](Rx::Observer<T> down) {
    if (Platform::MainThread::IsCurrent()) return source.Subscribe(std::move(down));
    return (source | Rx::SubscribeOn(Rx::MainThreadScheduler())).Subscribe(std::move(down));
  });
}

std::shared_ptr<MailClient> ClientOf(MailState& state) {
  std::lock_guard lock(state.mu);
  if (!state.client) throw Platform::InvalidOperationException("The mail feature has no mail client.");
  // A copy of the pointer, so the caller's client stays alive even if SetClient replaces it in the
  // middle of a request.
  return state.client;
}

// Ends a poll once: when its stream ends, or when the stream goes unsubscribed, so a stream the
// caller drops never keeps the feature answering "AlreadyPolling".
class PollTicket {
 public:
  explicit PollTicket(std::shared_ptr<MailState> state) : state_(std::move(state)) {}
  ~PollTicket() { Release(); }
  PollTicket(const PollTicket&) = delete;
  PollTicket& operator=(const PollTicket&) = delete;

  void Release() {
    // Only the first release counts. Without this, the destructor of a finished poll could clear
    // the flag after a newer poll had set it.
    if (released_.exchange(true)) return;
    std::lock_guard lock(state_->mu);
    state_->polling = false;
  }

 private:
  std::shared_ptr<MailState> state_;
  std::atomic<bool> released_{false};
};

// One attempt: the poll function's first result, every failure turned into an Err; an Err then
// fails the attempt for the retry, an Ok is announced.
Rx::Observable<Mail::NotifyResult> PollAttempt(std::shared_ptr<MailState> state) {
  // Deferred, so each retry reads the poll function again and calls it anew; a function replaced
  // between two attempts is used from the next one on.
  auto call = Rx::Defer([state] {
                Mail::PollFunction poll;
                {
                  // Only the copy is made under the lock. The function runs outside it, since it
                  // may call back into the feature and the mutex is not recursive.
                  std::lock_guard lock(state->mu);
                  poll = state->poll;
                }
                if (!poll) throw Platform::InvalidOperationException("No attachment poll function is set.");
                return poll();
              }) |
              Rx::First() | Rx::Select([](const Mail::NotifyResult& result) {
                // Later steps dereference the result without a check, so a null one is turned into
                // a failure here.
                if (!result) throw Platform::NullReferenceException("The attachment poll gave no result.");
                return result;
              }) |
              Rx::Catch([](std::exception_ptr failure) {
                return Rx::Return(NotifyOutcome::Err(ErrorOf<GetNotifyAttachmentsError>(failure, kPollName)));
              });
  // An Err is thrown as RetryCountExhaustedException, the type the retry in Poll handles. Thrown
  // failures and an Err returned by the poll function are therefore retried alike.
  return OnMainThread(std::move(call)) | Rx::Select([state](const Mail::NotifyResult& result) {
           if (!result->IsOk())
             throw RetryCountExhaustedException(result->Error().RawMessage, result->Error().StatusCode);
           Log::Info("[MT] GetNotifyAttachmentsObservable Finish！ result:" + std::to_string(result->Data().size()));
           {
             std::lock_guard lock(state->mu);
             // Set on success only, so a failed poll does not hold back the next one through the
             // spacing rule.
             state->last_success = DateTime::UtcNow();
           }
           // Outside the lock, so that a handler can call the feature without a deadlock.
           SdkEvents::OnMialClaim(result->Data());
           return result;
         });
}

// The checks run and the slot is taken during this call, not when the returned stream is
// subscribed.
Rx::Observable<Mail::NotifyResult> Poll(const std::shared_ptr<MailState>& state, uint16_t maxRetryCount) {
  // The decision is made under the lock; logging and answering wait until it is released.
  enum class Refusal { None, RateLimited, AlreadyPolling, TooSoon } refusal = Refusal::None;
  {
    std::lock_guard lock(state->mu);
    // Asked first, so a call refused further down as too soon has spent its token too.
    if (!state->throttle.TryAcquire(kPollKey)) {
      refusal = Refusal::RateLimited;
    } else if (state->polling) {
      refusal = Refusal::AlreadyPolling;  // the token stays spent
    } else {
      const DateTime now = DateTime::UtcNow();
      // Otherwise the difference would be negative and every poll refused until the clock caught
      // up: set back an hour, it would block polls for about an hour.
      if (now < state->last_success) state->last_success = DateTime();  // the clock moved back
      // After a success at 10.0 s, a poll at 10.4 s is refused and one at 11.0 s runs. With no
      // success yet the difference is huge, so the first poll passes.
      if (now - state->last_success < kPollSpacing) refusal = Refusal::TooSoon;
      else state->polling = true;
    }
  }
  // A refusal is an ordinary Err value in the stream, not a stream error.
  auto refuse = [](const char* text) { return Rx::Return(NotifyOutcome::Err({ToInt(CommonErrorCodes::RATE_LIMITED), text})); };
  switch (refusal) {
    case Refusal::RateLimited:
      Log::Warning("[MT] GetNotifyAttachmentsObservable Fail RATE_LIMITED！");
      return refuse(kTooOften);
    case Refusal::AlreadyPolling:
      Log::Info("[MT] GetNotifyAttachmentsObservable  AlreadyPolling！");
      return refuse("AlreadyPolling");
    case Refusal::TooSoon:
      Log::Info("[MT] GetNotifyAttachmentsObservable Fail Too soon after last success！");
      return refuse(kTooOften);
    case Refusal::None: break;
  }
  // Made only once this call has taken the slot. The refusals above return without a ticket and so
  // cannot free a slot that another poll holds.
  auto ticket = std::make_shared<PollTicket>(state);
  Log::Info("[MT] GetNotifyAttachmentsObservable Start！");
  auto retried = ObservableResultExtension::OnErrorExponentialRetry<RetryCountExhaustedException>(
      PollAttempt(state),
      [](const RetryCountExhaustedException& e) {
        Log::Info("[MT] GetNotifyAttachmentsObservable Retry！ err:" + e.Message() +
                  " statusCode:" + std::to_string(e.StatusCode()));
      },
      maxRetryCount, kFirstRetryPause, Rx::TimeScheduler());
  // When the retries are used up, the exception becomes an Err with its status and text, so the
  // subscriber gets a value. Exceptions of other types stay stream errors.
  return retried | Rx::Catch<RetryCountExhaustedException>([](const RetryCountExhaustedException& e) {
           Log::Info("[MT] GetNotifyAttachmentsObservable RetryCountExhausted！ err:" + e.Message());
           return Rx::Return(NotifyOutcome::Err({e.StatusCode(), e.Message()}));
         }) |
         Rx::Finally([ticket] { ticket->Release(); });
}

// The outcome is only logged here; the claimed items go out through the event raised in
// PollAttempt. A refusal arrives as an Err and so ends up as a warning.
void RunTopicPoll(const std::shared_ptr<MailState>& state) {
  Log::Info("[MT] OnMailClaimTopic Start GetNotifyAttachmentsObservable");
  Poll(state, kTopicPollAttempts)
      .Subscribe(
          [](const Mail::NotifyResult& result) {
            if (result->IsOk())
              Log::Info("[MT]GetNotifyAttachmentsObservable By MailClaimTopic Success " +
                        std::to_string(result->Data().size()));
            else
              Log::Warning("[MT]GetNotifyAttachmentsObservable By MailClaimTopic Fail " + result->Error().RawMessage);
          },
          [](std::exception_ptr failure) {
            Log::Exception(failure, "[MT]GetNotifyAttachmentsObservable By MailClaimTopic Fail");
          });
}

}  // namespace

Mail::Mail(std::shared_ptr<Platform::Http::HttpClient> httpClient) : state_(std::make_shared<MailState>()) {
  // Thrown before the topic handler is added. A constructor that throws runs no destructor, so
  // nothing would remove the handler again.
  if (!httpClient) throw Platform::ArgumentNullException("The mail feature needs an HTTP client.", "httpClient");
  state_->client = std::make_shared<MailClient>(httpClient->BaseAddress(), httpClient);
  // The handler is stored in the state itself; a strong pointer in it would form a cycle and the
  // state would never be freed.
  std::weak_ptr<MailState> weak = state_;
  state_->topic_handler = Utils::Handler<void()>([weak] {
    if (auto state = weak.lock()) RunTopicPoll(state);
  });
  SdkEvents::OnMailClaimTopic.Add(state_->topic_handler);
}

// Ends the reaction to new topic events. A poll already running keeps the state alive by itself
// and goes on.
Mail::~Mail() { SdkEvents::OnMailClaimTopic.Remove(state_->topic_handler); }

std::shared_ptr<MailClient> Mail::Client() const {
  std::lock_guard lock(state_->mu);
  // Null if SetClient was last given null; the request methods throw in that case.
  return state_->client;
}

void Mail::SetClient(std::shared_ptr<MailClient> client) {
  std::lock_guard lock(state_->mu);
  // Requests already under way go on with the client they copied.
  state_->client = std::move(client);
}

// Like the other plain calls below, this one is not throttled, and its failures are not mapped to
// error values.
Platform::Task<MailService::V1::GetMailsResponse> Mail::GetMailsAsync(
    std::optional<std::map<std::string, std::string>> customArgs) {
  // Kept as a local of the coroutine, whose frame holds the client alive across the await.
  auto client = ClientOf(*state_);
  // Requests are named, not braced in the co_await: g++ 12 mishandles such temporaries.
  const MailService::V1::GetMailsRequest request{.CustomArgs = std::move(customArgs)};
  co_return co_await client->GetMailsAsync(request);
}

Platform::Task<MailService::V1::ReadMailsResponse> Mail::ReadMailsAsync(std::optional<std::vector<Guid>> mailBoxIds) {
  auto client = ClientOf(*state_);
  const MailService::V1::ReadMailsRequest request{.MailBoxIds = std::move(mailBoxIds)};
  co_return co_await client->ReadMailsAsync(request);
}

// AcceptAttachmentsObserverable sends the same request with the throttle and the error mapping
// added.
Platform::Task<AcceptAttachmentsResponse> Mail::AcceptAttachmentsAsync(std::optional<std::vector<Guid>> mailBoxIds) {
  auto client = ClientOf(*state_);
  const AcceptAttachmentsRequest request{.MailBoxIds = std::move(mailBoxIds)};
  co_return co_await client->AcceptAttachmentsAsync(request);
}

Platform::Task<MailService::V1::DeleteMailsResponse> Mail::DeleteMailsAsync(std::optional<std::vector<Guid>> mailBoxIds) {
  auto client = ClientOf(*state_);
  const MailService::V1::DeleteMailsRequest request{.MailBoxIds = std::move(mailBoxIds)};
  co_return co_await client->DeleteMailsAsync(request);
}

Platform::Task<MailService::V1::TagMailsResponse> Mail::TagMailsAsync(std::optional<std::vector<Guid>> mailBoxIds,
                                                                      MailService::V1::MailTag tag) {
  auto client = ClientOf(*state_);
  const MailService::V1::TagMailsRequest request{.MailBoxIds = std::move(mailBoxIds), .Tag = tag};
  co_return co_await client->TagMailsAsync(request);
}

Platform::Task<MailService::V1::UnTagMailsResponse> Mail::UnTagMailsAsync(std::optional<std::vector<Guid>> mailBoxIds) {
  auto client = ClientOf(*state_);
  const MailService::V1::UnTagMailsRequest request{.MailBoxIds = std::move(mailBoxIds)};
  co_return co_await client->UnTagMailsAsync(request);
}

// An empty function is accepted; each later attempt then fails with "No attachment poll function
// is set." until the retries run out.
void Mail::SetNotificationAttachmentPollingObserver(PollFunction observer) {
  {
    std::lock_guard lock(state_->mu);
    std::swap(state_->poll, observer);
  }
  // The function replaced goes outside the lock: what it holds may reach back into the feature.
}

Rx::Observable<Mail::NotifyResult> Mail::GetNotifyAttachmentsObservable(uint16_t maxRetryCount) {
  return Poll(state_, maxRetryCount);
}

Rx::Observable<Mail::AcceptResult> Mail::AcceptAttachmentsObserverable(std::optional<std::vector<Guid>> mailBoxIds) {
  auto state = state_;
  // Unlike a poll, this does nothing until subscribed. Each subscription spends a token and sends
  // a request of its own, so subscribing twice sends two.
  auto accept = Rx::Defer([state, mailBoxIds]() -> Rx::Observable<AcceptResult> {
    if (!state->throttle.TryAcquire(kAcceptKey)) {
      Log::Info("[MT] AcceptAttachmentsObserverable Fail RATE_LIMITED！");
      return Rx::Return(AcceptOutcome::Err({ToInt(CommonErrorCodes::RATE_LIMITED), kTooOften}));
    }
    Log::Info("[MT] AcceptAttachmentsObserverable Start！");
    // Throws when there is no client; the Catch below turns that into an Err.
    auto client = ClientOf(*state);
    auto request = client->AcceptAttachmentsAsync(AcceptAttachmentsRequest{.MailBoxIds = mailBoxIds});
    // The callback holds the client so that it lives until the reply has come.
    return Rx::FromTask(std::move(request)) | Rx::Select([client](const AcceptAttachmentsResponse& reply) {
             auto name = Platform::Json::EnumName(reply.ErrCode);
             Log::Info("[MT] AcceptAttachmentsObserverable Finish！ ErrCode:" +
                       (name ? std::string(*name) : std::to_string(static_cast<int32_t>(reply.ErrCode))));
             // Ok means only that a reply came. Its ErrCode may still report a failure, so the
             // subscriber has to look at it.
             return AcceptOutcome::Ok(reply);
           });
  });
  // The Catch sits inside the main-thread wrapper and covers the whole deferred call, from finding
  // the client to reading the reply.
  return OnMainThread(accept | Rx::Catch([](std::exception_ptr failure) {
                        return Rx::Return(AcceptOutcome::Err(ErrorOf<AcceptMailAttachmentsError>(failure, kAcceptName)));
                      }));
}

bool Mail::IsValidJson(std::optional<std::string_view> jsonString) {
  return Halvern::JsonExtensions::IsValidJson(jsonString);
}

// Starts the same poll as the topic event, without going through the event.
void Mail::OnMailClaimTopic() { RunTopicPoll(state_); }

}  // namespace Korvane::Services::Accounts::Features
