// The platform helpers of the service core: announcements, gift codes, questionnaires and
// server time as streams of results.
#include <limits>

#include "agent_hub/util/crypt_util.h"
#include "platform/async/main_thread.h"
#include "platform/base/errors.h"
#include "platform/base/log.h"
#include "platform/base/text.h"
#include "platform/json/number_text.h"
#include "service_core/korvane_service_core.h"

namespace Korvane::Services::Core {

namespace Rx = Platform::Rx;
using Platform::DateTime;
using Platform::Task;
using Platform::TaskStatus;
using ::Korvane::GiftCode::V1::ExchangeReply;
using ::Korvane::GiftCode::V1::ExchangeRequest;
using ::Korvane::Questionnaire::V1::AnswerStatusReply;
using ::Korvane::Questionnaire::V1::QuestionnaireRequest;
using ::Korvane::ServerTime::V1::UtcNowResponse;

namespace {

// These two share a field with the server's own error numbers, so callers tell them apart by value
// alone.
constexpr int32_t kUnknownGiftError = 300;
constexpr int32_t kCertificateGiftError = 510;

const char* StatusName(TaskStatus status) {
  switch (status) {
    case TaskStatus::Running: return "Running";
    case TaskStatus::RanToCompletion: return "RanToCompletion";
    case TaskStatus::Faulted: return "Faulted";
    case TaskStatus::Canceled: return "Canceled";
  }
  // Reached only for a value outside the enumerators above, so the function returns a string in
  // every case.
  return "";
}

// The request's failure as an error kind: a fault with its exception is an internal error,
// anything else (a fault without one, a cancellation) unknown, so no subscriber waits on a
// request that ended without an answer.
template <typename Kind, typename T, typename R>
std::shared_ptr<IResult<R, Failure<Kind>>> FailureOf(const Task<T>& request) {
  // T is the type the request answers with and R the type the result would have carried; they
  // differ for server time, where UtcNowResponse becomes DateTime.
  Failure<Kind> failure;
  if (request.IsFaulted() && request.Exception()) {
    failure.Error = Kind::InternalError;
    failure.Exception = request.Exception();
  } else {
    failure.Error = Kind::UnknownError;
    // A cancelled request carries no exception into the result, so its status name is logged here.
    if (!request.IsFaulted()) Platform::Log::Error(StatusName(request.Status()));
  }
  return Result<R, Failure<Kind>>::Err(std::move(failure));
}

// Starts a request, or gives the failure to start it as a faulted task.
template <typename F>
auto Start(F&& start) -> decltype(start()) {
  // Callers then have one failure path: a throw before any task exists reaches the same completion
  // handler as a failed request. The callable runs before Start returns, so it may capture by
  // reference.
  try {
    return start();
  } catch (...) {
    return decltype(start())::FromException(std::current_exception());
  }
}

// The server's "time": milliseconds since 1970-01-01 UTC as decimal text.
DateTime ServerTimeOf(const UtcNowResponse& reply) {
  if (!reply.Time) throw Platform::FormatException("The server time is missing.");
  auto ms = Platform::Json::ParseInteger<int64_t>(*reply.Time);
  if (!ms) throw Platform::FormatException("The server time is not a 64-bit decimal integer.");
  constexpr int64_t kTicksPerMs = Platform::TimeSpan::kTicksPerMillisecond;
  // The limits are in milliseconds and checked before the multiplication, which therefore can't
  // overflow: 9223372036854775807 parses as a 64-bit integer but is refused here.
  if (*ms < -DateTime::kUnixEpochTicks / kTicksPerMs || *ms > (DateTime::kMaxTicks - DateTime::kUnixEpochTicks) / kTicksPerMs)
    throw Platform::ArgumentOutOfRangeException("The server time is outside years 1-9999.", "time");
  // "0" gives 1970-01-01T00:00:00, and "1700000000123" gives 2023-11-14T22:13:20.123.
  return DateTime::FromTicks(DateTime::kUnixEpochTicks + *ms * kTicksPerMs);
}

// Result() throws when the request failed, so the success and failure cases are sorted out by the
// handlers below and come back as one result value.
KorvaneServiceCore::GiftCodeResult GiftResultOf(const Task<ExchangeReply>& request) {
  using R = Result<GiftInfo, ExchangeGiftCodeError>;
  try {
    const ExchangeReply& reply = request.Result();
    // A request can succeed and still bring no gift: absent and empty content are both errors.
    if (!reply.Content || reply.Content->empty()) return R::Err({kUnknownGiftError, "Unknown Error"});
    return R::Ok(GiftInfo{reply.Id, *reply.Content});
  } catch (const Errors::ApiException<Errors::ErrorResponse>& e) {
    // The error record is always there: the server's, or the one made from the status.
    ExchangeGiftCodeError error{e.Result().Error, e.Result().Msg.value_or("")};
    // Checked after the record is read, so the certificate error replaces whatever number and
    // message the record held. Otherwise a reply of error 7 with "used" passes through as 7 and
    // "used".
    if (Errors::IsCertificateFailure(e)) error = {kCertificateGiftError, "Certificate AuthenticationException"};
    return R::Err(std::move(error));
  } catch (...) {
    return R::Err({kUnknownGiftError, "Unknown Error"});
  }
}

}  // namespace

Rx::Observable<KorvaneServiceCore::AnnouncementsResult> KorvaneServiceCore::FetchAnnouncements(DateTime serverTime) {
  using Kind = FetchAnnouncementsErrorKind;
  // The lambda copies clients_ instead of capturing this, so a subscription made later doesn't
  // reach back into the core.
  return Rx::Create<AnnouncementsResult>([clients = clients_, serverTime](Rx::Observer<AnnouncementsResult> observer) {
    auto request = Start([&] { return clients->Announcement()->AnnouncementsAsync(); });
    request.OnCompleted([request, observer, serverTime] {
      if (!request.IsCompletedSuccessfully()) {
        observer.OnNext(FailureOf<Kind, AnnouncementList, AnnouncementList>(request));
        observer.OnCompleted();
        return;
      }
      const int64_t now = serverTime.UtcTicks();
      AnnouncementList shown;
      for (const auto& announcement : request.Result()) {
        // UtcTicks takes the offset into account, and the strict comparison keeps equal instants.
        // With now at 00:00:00Z, a start of 08:00:00+08:00 is shown and one of 00:00:01Z is
        // skipped.
        if (announcement.AvailableSince.UtcTicks() > now) continue;
        // An announcement without an end never expires.
        if (announcement.AvailableUntil && announcement.AvailableUntil->UtcTicks() < now) continue;
        shown.push_back(announcement);
      }
      observer.OnNext(Result<AnnouncementList, Failure<Kind>>::Ok(std::move(shown)));
      observer.OnCompleted();
    });
  });
}

Rx::Observable<KorvaneServiceCore::GiftCodeResult> KorvaneServiceCore::ExchangeAsync(const std::string& giftCode) {
  // An AsyncSubject keeps its final value and replays it to late subscribers. The copy in the
  // completion handler and the stream returned below share the same subject.
  Rx::AsyncSubject<GiftCodeResult> answer;
  auto request = Start([&] { return clients_->GiftCode()->ExchangeAsync(ExchangeRequest{.Code = giftCode}); });
  request.OnCompleted([request, answer] {
    answer.OnNext(GiftResultOf(request));
    answer.OnCompleted();
  });
  return answer.AsObservable();
}

// A failure to start comes back as a faulted task, so awaiting the task is enough to see it.
Task<QuestionnaireInfo> KorvaneServiceCore::GetQuestionnaireAsync(const std::string& url) {
  return Start([&] { return clients_->Questionnaire()->GetByUrlAsync(QuestionnaireRequest{.Url = url}); });
}

Rx::Observable<std::string> KorvaneServiceCore::GetQuestionnaire(const std::string& url) {
  // url is copied because this lambda runs at subscription, when the caller's string may be gone.
  return Rx::Create<std::string>([clients = clients_, url](Rx::Observer<std::string> observer) {
    auto request = clients->Questionnaire()->GetByUrlAsync(QuestionnaireRequest{.Url = url});
    request.OnCompleted([request, observer] {
      if (!request.IsCompletedSuccessfully()) {
        observer.OnError(request.Exception());
        return;
      }
      observer.OnNext(request.Result().Url.value_or(""));
      observer.OnCompleted();
    });
  });
}

std::string KorvaneServiceCore::QuestionnaireTag(const std::string& url, const std::string& token) {
  // Lower-casing fixes the spelling of the digest, so the same session finds its stored tag again.
  // Signed out, url "u" gives "questionnaire_u_".
  std::string digest = token.empty() ? std::string() : Platform::Text::ToLowerAscii(Halvern::CryptUtil::GetSHA256(token));
  return "questionnaire_" + url + "_" + digest;
}

Rx::Observable<bool> KorvaneServiceCore::IsAnswered(const std::string& url) {
  Rx::AsyncSubject<bool> answer;
  // Gives the single value and ends the stream. The early exits use it before returning, and their
  // subscribers still get the value afterwards.
  auto deliver = [answer](bool answered) {
    answer.OnNext(answered);
    answer.OnCompleted();
  };
  if (url.empty()) {
    deliver(false);
    return answer.AsObservable();
  }
  // The tag is fixed now, with the token of the session that asks. If the player switches sessions
  // before the reply, the answer is still stored under the asking session.
  std::string tag = QuestionnaireTag(url, context_->Token());
  std::shared_ptr<Libs::SdkCache> cache = cache_;
  try {
    // Any non-empty text counts as a remembered yes; the code below writes "1".
    if (!cache->GetString(tag).empty()) {
      deliver(true);
      return answer.AsObservable();
    }
  } catch (...) {
    Platform::Log::Error(Platform::DescribeException(std::current_exception()));
    // A cache that can't be read ends the call with false, and no request is sent.
    deliver(false);
    return answer.AsObservable();
  }
  auto request = Start([&] { return clients_->Questionnaire()->AnswerStatusAsync(QuestionnaireRequest{.Url = url}); });
  request.OnCompleted([request, cache, tag, deliver] {
    // The cache write and the delivery both run in this posted step, so they stay on the main
    // thread whichever thread completed the request.
    Platform::MainThread::Post([request, cache, tag, deliver] {
      try {
        const AnswerStatusReply& reply = request.Result();
        // A no isn't stored, since the player may answer later. The write comes before the
        // delivery, so a subscriber that asks again at once finds the tag.
        if (reply.Answered) cache->SetString(tag, "1");
        deliver(reply.Answered);
      } catch (...) {
        Platform::Log::Error(Platform::DescribeException(std::current_exception()));
        deliver(false);
      }
    });
  });
  return answer.AsObservable();
}

Rx::Observable<DateTime> KorvaneServiceCore::GetUtcDateTimeFromRemoteServer() {
  return Rx::Create<DateTime>([clients = clients_](Rx::Observer<DateTime> observer) {
    auto request = clients->Time()->UtcNowAsync();
    request.OnCompleted([request, observer] {
      // Declared outside the try so that OnNext runs after it: an exception thrown by a subscriber
      // isn't mistaken for an unreadable time.
      DateTime time;
      try {
        time = ServerTimeOf(request.Result());
      } catch (...) {
        observer.OnError(std::current_exception());
        return;
      }
      observer.OnNext(time);
      observer.OnCompleted();
    });
  });
}

Rx::Observable<KorvaneServiceCore::UtcDateTimeResult> KorvaneServiceCore::GetUtcDateTimeFromRemoteServerV2() {
  using Kind = GetUtcDateTimeErrorKind;
  using R = Result<DateTime, Failure<Kind>>;
  return Rx::Create<UtcDateTimeResult>([clients = clients_](Rx::Observer<UtcDateTimeResult> observer) {
    auto request = clients->Time()->UtcNowAsync();
    request.OnCompleted([request, observer] {
      UtcDateTimeResult result;
      if (!request.IsCompletedSuccessfully()) {
        result = FailureOf<Kind, UtcNowResponse, DateTime>(request);
      } else {
        // Here the request itself succeeded, so a missing or unreadable time is an UnknownError,
        // while a failed request was sorted by FailureOf above.
        try {
          result = R::Ok(ServerTimeOf(request.Result()));
        } catch (...) {
          result = R::Err(Failure<Kind>{.Error = Kind::UnknownError, .Exception = std::current_exception()});
        }
      }
      observer.OnNext(result);
      observer.OnCompleted();
    });
  });
}

// The difference is signed, so a second time earlier than the first gives false however far apart
// they are.
bool KorvaneServiceCore::HasPassedOneDay(const DateTime& utcTime1, const DateTime& utcTime2) {
  return utcTime2 - utcTime1 >= Platform::TimeSpan::FromDays(1);
}

namespace {
// Whole days in the clock reading; the division drops the time of day. Ticks is used rather than
// UtcTicks, so the offset plays no part.
int64_t DayNumber(const DateTime& time) { return time.Ticks() / DateTime::kTicksPerDay; }
// Steps back to the Monday of the week. Wednesday 6 March 2024 has weekday 3, and (3 + 6) % 7 = 2
// days back is 4 March; Sunday the 10th goes back six days to the same Monday.
int64_t MondayNumber(const DateTime& time) {
  return DayNumber(time) - (static_cast<int>(time.DayOfWeek()) + 6) % 7;
}
}  // namespace

// Equal readings give false, as the second test is strict.
bool KorvaneServiceCore::IsAfterAndSameDay(const DateTime& utcTime1, const DateTime& utcTime2) {
  return DayNumber(utcTime1) == DayNumber(utcTime2) && utcTime1.Ticks() > utcTime2.Ticks();
}

// Comparing Mondays works across month and year ends: 31 December 2024 and 1 January 2025 both
// lead to Monday 30 December.
bool KorvaneServiceCore::IsInSameWeek(const DateTime& utcTime1, const DateTime& utcTime2) {
  return MondayNumber(utcTime1) == MondayNumber(utcTime2);
}

}  // namespace Korvane::Services::Core
