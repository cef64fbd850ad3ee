// The mail feature against the sandbox's mail service over loopback, with the game logic's poll
// function scripted; time is the manual clock, moved only by the tests.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "accounts/sdk/state/sdk_events.h"
#include "mail/mail.h"
#include "platform/async/main_thread.h"
#include "platform/engine/application.h"
#include "platform/rx/rx.h"
#include "platform/rx/testing/test_recorder.h"
#include "sandbox_server.h"
#include "service_core/errors/api_exception.h"
#include "service_core/rest/testing/api_failure.h"
#include "testing/http_server.h"
#include "testing/log_capture.h"
#include "testing/test_engine.h"
#include "testing/test_pki.h"

namespace Korvane::Services::Accounts::Features {
namespace {

namespace Rx = Platform::Rx;
using Core::Errors::ApiException;
using Core::Errors::ErrorResponse;
using MailService::V1::ClaimedPlatformGameItems;
using MailService::V1::MailErrCode;
using MailService::V1::MailTag;
using Platform::Guid;
using Platform::LogType;
using Platform::Rx::Testing::Now;
using Platform::Rx::Testing::Recorder;
using Platform::Rx::Testing::Step;
using Platform::Testing::LogCapture;
using Platform::Testing::TestEngine;
using Sdk::SdkEvents;
using ::testing::DoubleNear;
using ::testing::ElementsAre;
using ::testing::StartsWith;

using NotifyResult = Mail::NotifyResult;
using AcceptResult = Mail::AcceptResult;
using Found = Core::Result<ClaimedItemsList, GetNotifyAttachmentsError>;

// Each id becomes one entry holding five of "gem", so entries differ in their Id alone and tests
// can tell lists apart by size and Id. An empty list gives an empty claim.
ClaimedItemsList Items(std::initializer_list<const char*> ids) {
  ClaimedItemsList items;
  for (const char* id : ids)
    items.push_back({.Id = id, .PlatformGameItems = {{{.Id = "gem", .Count = 5}}}});
  return items;
}

// The game logic's claim, scripted: call n answers answers[n], the last one again once they run
// out. Every call is noted with the clock's time and whether it ran on the main thread.
class ScriptedPoll {
 public:
  using Answer = std::function<Rx::Observable<NotifyResult>()>;
  // The items are held by value and a fresh stream is made on each call, so the last answer can be
  // given again for as many attempts as follow.
  static Answer Ok(ClaimedItemsList items) {
    return [items] { return Rx::Return(Found::Ok(items)); };
  }
  static Answer Err(int32_t status, std::string text) {
    return [status, text] { return Rx::Return(Found::Err({status, text})); };
  }
  // The failure arrives as the stream's error; the poll function itself returns normally.
  static Answer Throws(std::exception_ptr failure) {
    return [failure] { return Rx::Throw<NotifyResult>(failure); };
  }
  // A stream that completes without a value, which the poll has to treat as a failed attempt and
  // not as an empty claim.
  static Answer Nothing() {
    return [] { return Rx::Empty<NotifyResult>(); };
  }

  // Needs at least one answer: Function indexes with the smaller of call count and list size, less
  // one, which would wrap around for an empty list.
  explicit ScriptedPoll(std::vector<Answer> answers) { state_->answers = std::move(answers); }

  // The returned function shares ownership of the state, so it still works after the ScriptedPoll
  // it came from is gone; one test passes it from a temporary.
  Mail::PollFunction Function() const {
    return [state = state_] {
      // Held until the answer's stream has been made, and std::mutex is not recursive: an answer
      // must not call Times, Calls or OnMain of the same script while it builds its stream.
      std::lock_guard lock(state->mu);
      state->times.push_back(Now());
      state->on_main.push_back(Platform::MainThread::IsCurrent());
      // The call is noted above first, so the smaller size is at least 1 here. With two answers,
      // calls one, two and three give n = 0, 1 and 1.
      const size_t n = std::min(state->times.size(), state->answers.size()) - 1;
      return state->answers[n]();
    };
  }
  // The times of the calls, in seconds since the first.
  std::vector<double> Times() const {
    // Relative times keep the expectations independent of where the clock starts. With no calls
    // the loop body is skipped, so front is not reached on an empty vector.
    std::lock_guard lock(state_->mu);
    std::vector<double> since;
    for (double t : state_->times) since.push_back(t - state_->times.front());
    return since;
  }
  // Goes through Times for its lock, so it must not be called with the lock already held.
  size_t Calls() const { return Times().size(); }
  std::vector<bool> OnMain() const {
    std::lock_guard lock(state_->mu);
    return state_->on_main;
  }

 private:
  // Shared by the script and the functions it handed out. The mutex guards the other members;
  // times and on_main grow together, one entry per call.
  struct State {
    std::mutex mu;
    std::vector<Answer> answers;
    std::vector<double> times;
    std::vector<bool> on_main;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

// Joins a Mail to a running sandbox service and records what the claim event delivers. Tests get a
// stream's single answer through Only, flatten it with ErrorOf, and read the service's side
// through Store.
class MailTest : public ::testing::Test {
 protected:
  MailTest() {
    // Port 0 lets the system choose a free one, so the address can be read only after this.
    sandbox.Bind(0);
    sandbox.Start();
    http->SetBaseAddress(sandbox.BaseUrl() + "/");
    mail = std::make_shared<Mail>(http);
    // Appends one entry for each raised event, empty lists included, so the size of claims counts
    // events and not items.
    claims_subscription = [this](const ClaimedItemsList& items) { claims.push_back(items); };
    SdkEvents::OnMailClaim.Add(claims_subscription);
  }

  // The one result a stream gives, frames run until it has ended.
  template <typename R>
  R Only(const Rx::Observable<R>& stream) {
    // Subscribes once, runs frames until the stream ends and expects exactly one value. The checks
    // are EXPECT because ASSERT cannot be used in a function that returns a value; a stream
    // without values therefore yields R() and the caller goes on.
    Recorder<R> recorder;
    stream.Subscribe(recorder.Observe());
    EXPECT_TRUE(engine.RunUntil([&] { return recorder.Ended(); }));
    EXPECT_TRUE(recorder.Completed()) << "the stream never fails";
    auto values = recorder.Values();
    EXPECT_EQ(values.size(), 1u);
    return values.empty() ? R() : values[0];
  }
  // Flattens a result into a pair that compares in one line. A null result reads as {0, "ok"} just
  // as a success does, so tests that need the data check IsOk themselves.
  static std::pair<int32_t, std::string> ErrorOf(const NotifyResult& r) {
    return r && !r->IsOk() ? std::pair{r->Error().StatusCode, r->Error().RawMessage} : std::pair{0, std::string("ok")};
  }
  // The same for acceptances, whose error is a separate type with the same two fields.
  static std::pair<int32_t, std::string> ErrorOf(const AcceptResult& r) {
    return r && !r->IsOk() ? std::pair{r->Error().StatusCode, r->Error().RawMessage} : std::pair{0, std::string("ok")};
  }
  Sandbox::MailStore& Store() { return sandbox.State().mail; }
  // Returns the new mail's id as text, which goes into expected JSON as it is and into requests
  // through Ids.
  std::string AddGift(const char* title) { return Store().AddMail({.title = title, .attachments = {{.id = "gem", .count = 3}}}); }
  // The parse result is dereferenced unchecked, so the texts must be well-formed GUIDs.
  static std::vector<Guid> Ids(std::initializer_list<std::string> texts) {
    std::vector<Guid> ids;
    for (const auto& text : texts) ids.push_back(*Guid::Parse(text));
    return ids;
  }

  // Members are destroyed in reverse order, so the engine, declared first, outlives the sandbox,
  // the client and the mail feature that run on it.
  TestEngine engine{Platform::Rx::Testing::StillFrames()};
  LogCapture logs;
  Sandbox::SandboxServer sandbox{{}};
  std::shared_ptr<Platform::Http::HttpClient> http = std::make_shared<Platform::Http::HttpClient>();
  std::shared_ptr<Mail> mail;
  std::vector<ClaimedItemsList> claims;
  Utils::Handler<void(const ClaimedItemsList&)> claims_subscription;
};

TEST_F(MailTest, TheTaskFormsSendTheOperationsAsTheyAreAndPassFailuresOn) {
  const std::string gift = AddGift("Gift");
  auto ok = [&](const auto& task) { return Core::Testing::Finish(engine, task).Result(); };
  const auto mails = ok(mail->GetMailsAsync(std::map<std::string, std::string>{{"lang", "en"}}));
  EXPECT_EQ(Store().script.Calls("/Mail/GetMails").back().body, R"({"customArgs":{"lang":"en"}})");
  // The gift and one mail that the store held before it.
  ASSERT_EQ(mails.Mails->size(), 2u);
  EXPECT_EQ(ok(mail->ReadMailsAsync(Ids({gift}))).ErrCode, MailErrCode::Ok);
  EXPECT_EQ(ok(mail->TagMailsAsync(Ids({gift}), MailTag::DeleteNever)).UpdateResults->at(0).Mail->Tag,
            MailTag::DeleteNever);
  // The tag travels as its number: DeleteNever is 2.
  EXPECT_EQ(Store().script.Calls("/Mail/TagMails").back().body, R"({"mailBoxIds":[")" + gift + R"("],"tag":2})");
  EXPECT_EQ(ok(mail->UnTagMailsAsync(Ids({gift}))).ErrCode, MailErrCode::Ok);
  // No limit here: three acceptances in a row all reach the service.
  EXPECT_EQ(ok(mail->AcceptAttachmentsAsync(Ids({gift}))).ErrCode, MailErrCode::Ok);
  // The attachments are gone after the first acceptance. The one id named fails, so the code is
  // Failed and not PartialOk, and the task still ends with a reply instead of an exception.
  EXPECT_EQ(ok(mail->AcceptAttachmentsAsync(Ids({gift}))).ErrCode, MailErrCode::Failed);
  EXPECT_EQ(ok(mail->AcceptAttachmentsAsync(Ids({gift}))).ErrCode, MailErrCode::Failed);
  EXPECT_EQ(Store().script.CallCount("/Mail/AcceptAttachments"), 3u);
  EXPECT_EQ(ok(mail->DeleteMailsAsync(Ids({gift}))).ErrCode, MailErrCode::Ok);
  // Deleting only marks the mail in the store, which is why it can still be looked up here.
  EXPECT_TRUE(Store().Mail(gift)->deleted);

  // Unlike the streams, the task form does not turn a refusal into a result: the caller gets the
  // exception with the HTTP status and the decoded error reply.
  Store().script.FailNext("/Mail/ReadMails", 401, R"({"error":10001,"msg":"who"})");
  auto refused = Core::Testing::ApiFailureOf(engine, mail->ReadMailsAsync(Ids({gift})));
  EXPECT_EQ(refused.StatusCode(), 401);
  EXPECT_EQ(refused.Result().Msg, "who");
}

// The guard has three checks: a bucket of two tokens, a running poll, and the time since the last
// success. All three refuse with status 33, so the text or the log line tells them apart.
TEST_F(MailTest, APollRunsAloneAtMostTwiceASecondAndNotWithinASecondOfItsLastSuccess) {
  ScriptedPoll poll({ScriptedPoll::Ok(Items({"a", "b"})), ScriptedPoll::Ok({})});
  mail->SetNotificationAttachmentPollingObserver(poll.Function());

  // The guard runs when the stream is made: the first poll is running before it is subscribed.
  auto first = mail->GetNotifyAttachmentsObservable(3);
  // Making the first stream took one token and this call takes the other before it is refused. The
  // next call finds the bucket empty and gets the rate limit's text although the poll is still
  // running, so the bucket is checked first.
  EXPECT_EQ(ErrorOf(Only(mail->GetNotifyAttachmentsObservable(3))), (std::pair{33, std::string("AlreadyPolling")}));
  EXPECT_EQ(ErrorOf(Only(mail->GetNotifyAttachmentsObservable(3))),
            (std::pair{33, std::string("Request too often, Please try again later.")}))
      << "the refused second call spent its token";
  EXPECT_EQ(logs.Count(LogType::Log, "[MT] GetNotifyAttachmentsObservable  AlreadyPolling！"), 1u);
  EXPECT_EQ(logs.Count(LogType::Warning, "[MT] GetNotifyAttachmentsObservable Fail RATE_LIMITED！"), 1u);
  // Starting a poll does not call the poll function; that waits for a subscriber.
  EXPECT_EQ(poll.Calls(), 0u);

  // The refusals above left the running poll alone: its stream still delivers.
  const NotifyResult found = Only(first);
  ASSERT_TRUE(found->IsOk());
  EXPECT_EQ(found->Data().size(), 2u);
  ASSERT_EQ(claims.size(), 1u) << "the claimed items reach the game once";
  EXPECT_EQ(claims[0].at(1).Id, "b");
  EXPECT_EQ(logs.Count("[MT] GetNotifyAttachmentsObservable Finish！ result:2"), 1u);

  // Half a second on a token is back, but the last success is too recent.
  Step(engine, 0.5);
  // Passes the bucket with the returned token and is then refused, being 0.5 s after the success.
  EXPECT_EQ(ErrorOf(Only(mail->GetNotifyAttachmentsObservable(3))).first, 33);
  EXPECT_EQ(logs.Count("[MT] GetNotifyAttachmentsObservable Fail Too soon after last success！"), 1u);
  // A second after it the poll runs; nothing found is a success too and moves the last success.
  Step(engine, 0.5);
  // Exactly 1.0 s after the first success is enough. The empty list is still raised as a claim
  // event, which the second entry in claims shows.
  const NotifyResult empty = Only(mail->GetNotifyAttachmentsObservable(3));
  ASSERT_TRUE(empty->IsOk());
  EXPECT_TRUE(empty->Data().empty());
  ASSERT_EQ(claims.size(), 2u);
  EXPECT_TRUE(claims[1].empty());
  Step(engine, 0.9);
  // 0.9 s after the empty success but 1.9 s after the first, so this refusal proves that the empty
  // one moved the mark.
  EXPECT_EQ(ErrorOf(Only(mail->GetNotifyAttachmentsObservable(3))).first, 33);

  // A clock set back before the last success lets the next poll run.
  engine.Clock().SetUtcMicros(engine.Clock().UtcMicros() - 3600 * 1000000LL);
  EXPECT_TRUE(Only(mail->GetNotifyAttachmentsObservable(3))->IsOk());
  // The first poll, the empty one and this one; refused calls did not reach the poll function.
  EXPECT_EQ(poll.Calls(), 3u);
}

// The argument counts attempts, not retries. With 4, the pauses of 1, 2 and 4 s put the calls at
// 0, 1, 3 and 7 s.
TEST_F(MailTest, FailedAttemptsAreTriedAgainAfterOneTwoAndFourSecondsAndOnlyTheLastFailureIsAnswered) {
  ScriptedPoll poll({ScriptedPoll::Err(7, "busy")});
  mail->SetNotificationAttachmentPollingObserver(poll.Function());
  Recorder<NotifyResult> recorder;
  mail->GetNotifyAttachmentsObservable(4).Subscribe(recorder.Observe());
  // Eight seconds reach past the last attempt at 7 s.
  for (int i = 0; i < 8; ++i) Step(engine, 1);
  ASSERT_TRUE(recorder.Completed());
  EXPECT_THAT(poll.Times(), ElementsAre(DoubleNear(0, 1e-6), DoubleNear(1, 1e-6), DoubleNear(3, 1e-6), DoubleNear(7, 1e-6)));
  EXPECT_THAT(poll.OnMain(), ElementsAre(true, true, true, true));
  ASSERT_EQ(recorder.Values().size(), 1u);
  EXPECT_EQ(ErrorOf(recorder.Values()[0]), (std::pair{7, std::string("busy")}));
  // The last attempt writes its retry line too, although nothing follows it but the exhausted
  // line.
  EXPECT_EQ(logs.Count("[MT] GetNotifyAttachmentsObservable Retry！ err:busy statusCode:7"), 4u);
  EXPECT_EQ(logs.Count("[MT] GetNotifyAttachmentsObservable RetryCountExhausted！ err:busy"), 1u);
  EXPECT_TRUE(claims.empty());

  // With 0 or 1 attempts there is one, and the poll has ended each time.
  for (uint16_t attempts : {0, 1}) {
    Step(engine, 1);
    const size_t before = poll.Calls();
    // A lone failed attempt has no pause after it, so the answer comes without moving the clock.
    // Failures do not count as a last success and so do not hold back the next poll.
    EXPECT_EQ(ErrorOf(Only(mail->GetNotifyAttachmentsObservable(attempts))).first, 7);
    EXPECT_EQ(poll.Calls(), before + 1);
  }
}

// Three kinds of failure use up attempts one to three, at 0, 1 and 3 s: an error for no network, a
// stream without a value, and an exception foreign to the service. The fourth attempt, at 7 s,
// succeeds.
TEST_F(MailTest, EveryFailureOfThePollFunctionIsAFailedAttemptAndASuccessEndsThePoll) {
  // Status -100 is how the exception marks a missing network; the poll reports it as 30 with its
  // own fixed text.
  const auto offline =
      std::make_exception_ptr(ApiException<ErrorResponse>("Network Unreachable", -100, std::nullopt, std::nullopt, nullptr));
  ScriptedPoll poll({ScriptedPoll::Throws(offline), ScriptedPoll::Nothing(),
                     ScriptedPoll::Throws(std::make_exception_ptr(std::runtime_error("the game's own failure"))),
                     ScriptedPoll::Ok(Items({"a", "b"}))});
  mail->SetNotificationAttachmentPollingObserver(poll.Function());
  Recorder<NotifyResult> recorder;
  mail->GetNotifyAttachmentsObservable(4).Subscribe(recorder.Observe());
  for (int i = 0; i < 8; ++i) Step(engine, 1);
  ASSERT_TRUE(recorder.Completed());
  ASSERT_EQ(recorder.Values().size(), 1u);
  ASSERT_TRUE(recorder.Values()[0]->IsOk());
  EXPECT_EQ(poll.Calls(), 4u);
  // Failed attempts raise no claim event; the one entry comes from the success.
  ASSERT_EQ(claims.size(), 1u);
  EXPECT_EQ(claims[0].size(), 2u);
  for (const char* line : {"Retry！ err:NETWORK_UNREACHABLE statusCode:30", "Retry！ err:Sequence contains no elements. statusCode:100",
                           "Retry！ err:the game's own failure statusCode:100"})
    EXPECT_EQ(logs.Count(line), 1u) << line;
  EXPECT_EQ(logs.Count(LogType::Warning, "[MT] GetNotifyAttachmentsObservable Fail NETWORK_UNREACHABLE！"), 1u);

  // Without a poll function every attempt fails as unexpected.
  mail->SetNotificationAttachmentPollingObserver(nullptr);
  Step(engine, 1);
  const auto none = ErrorOf(Only(mail->GetNotifyAttachmentsObservable(1)));
  EXPECT_EQ(none.first, 100);
  EXPECT_EQ(none.second, "No attachment poll function is set.");
}

// Each way of ending a poll is proven by the next one starting: a poll left running would turn it
// into "AlreadyPolling".
TEST_F(MailTest, APollEndsWhenItsStreamIsDroppedUnsubscribedOrDisposedOrWhenTheGameRefusesItsItems) {
  ScriptedPoll poll({ScriptedPoll::Err(7, "busy"), ScriptedPoll::Ok(Items({"a"}))});
  mail->SetNotificationAttachmentPollingObserver(poll.Function());
  // The second that passes first gives tokens back and clears the wait after a success, so only a
  // poll still running could refuse the new one.
  auto again = [&] {
    Step(engine, 1);
    return mail->GetNotifyAttachmentsObservable(3);
  };

  // Made and dropped without a subscriber.
  { auto dropped = mail->GetNotifyAttachmentsObservable(3); }
  auto disposed = again();
  EXPECT_EQ(logs.Count("[MT] GetNotifyAttachmentsObservable Start！"), 2u);
  EXPECT_EQ(poll.Calls(), 0u);

  // Disposed during the pause after a failed attempt: nothing more is tried.
  Recorder<NotifyResult> recorder;
  // Subscribed on the main thread, the first attempt runs at once, without a frame.
  Rx::Disposable subscription = disposed.Subscribe(recorder.Observe());
  EXPECT_EQ(poll.Calls(), 1u);
  // The stream object itself stays in scope to the end of the test, so it is the disposal that
  // frees the poll for the next one. The 5 s that follow are well past the 1 s pause, and the
  // recorder sees neither a value nor an end.
  subscription.Dispose();
  Step(engine, 5);
  EXPECT_EQ(poll.Calls(), 1u);
  EXPECT_FALSE(recorder.Ended());

  // A handler of the claim event that throws fails the stream; the poll ends all the same.
  auto refusing = Utils::Handler<void(const ClaimedItemsList&)>(
      [](const ClaimedItemsList&) { throw Platform::InvalidOperationException("the bag is full"); });
  SdkEvents::OnMailClaim.Add(refusing);
  Recorder<NotifyResult> refused;
  again().Subscribe(refused.Observe());
  // An exception from a handler reaches the subscriber as the stream's error; it is not turned
  // into a status and not retried.
  ASSERT_TRUE(refused.ErrorIs<Platform::InvalidOperationException>());
  SdkEvents::OnMailClaim.Remove(refusing);
  engine.Clock().SetUtcMicros(engine.Clock().UtcMicros() - 10 * 1000000LL);  // past the last success
  // This one ends as a success, so the poll whose handler threw did not stay marked as running.
  EXPECT_EQ(ErrorOf(Only(again())), (std::pair{0, std::string("ok")}));
}

TEST_F(MailTest, ThePollFunctionRunsOnTheMainThreadWhereverThePollIsSubscribed) {
  ScriptedPoll poll({ScriptedPoll::Ok(Items({"a"}))});
  mail->SetNotificationAttachmentPollingObserver(poll.Function());
  Recorder<NotifyResult> recorder;
  // The join comes before any frame is run, so the guard and the subscription have both happened
  // on the other thread and the zero count below cannot race with them.
  std::thread([&] { mail->GetNotifyAttachmentsObservable(3).Subscribe(recorder.Observe()); }).join();
  EXPECT_EQ(poll.Calls(), 0u) << "it waits for a frame";
  ASSERT_TRUE(engine.RunUntil([&] { return recorder.Ended(); }));
  EXPECT_THAT(poll.OnMain(), ElementsAre(true));
  EXPECT_TRUE(recorder.Values().at(0)->IsOk());
}

TEST_F(MailTest, TheMailClaimTopicRunsAPollOfThreeAttemptsAndLogsItsOutcome) {
  ScriptedPoll poll({ScriptedPoll::Ok(Items({"a"})), ScriptedPoll::Err(7, "busy")});
  mail->SetNotificationAttachmentPollingObserver(poll.Function());
  // The event subscribes on this thread and the scripted answer comes at once, so the outcome is
  // logged before the call returns.
  SdkEvents::MailClaimTopic();
  EXPECT_EQ(logs.Count("[MT] OnMailClaimTopic Start GetNotifyAttachmentsObservable"), 1u);
  EXPECT_EQ(logs.Count("[MT]GetNotifyAttachmentsObservable By MailClaimTopic Success 1"), 1u);
  EXPECT_EQ(claims.size(), 1u);

  // Clears the second that must pass after the success above; otherwise the topic's poll would be
  // refused.
  Step(engine, 1);
  SdkEvents::MailClaimTopic();
  // Three attempts fall at 0, 1 and 3 s after the event, so four seconds cover them.
  for (int i = 0; i < 4; ++i) Step(engine, 1);
  EXPECT_EQ(poll.Calls(), 4u) << "one success, then three attempts";
  EXPECT_EQ(logs.Count(LogType::Warning, "[MT]GetNotifyAttachmentsObservable By MailClaimTopic Fail busy"), 1u);

  // The feature leaves the topic when it goes.
  mail.reset();
  // With the earlier poll over and time passed, neither the running check nor the limits could
  // explain the missing call below; only the ended subscription can.
  Step(engine, 1);
  SdkEvents::MailClaimTopic();
  EXPECT_EQ(poll.Calls(), 4u);
}

// Each case scripts one reply and checks the status, the text and that a single request was sent.
TEST_F(MailTest, AcceptanceFailuresBecomeStatusesAndTextsAndAreNeverRetried) {
  const std::string gift = AddGift("Gift");
  struct Case {
    int status;
    const char* body;
    int32_t code;
    const char* text;
    bool whole = true;  // else the start of the text: the exception's message
  };
  // A JSON object keeps the HTTP status and gives its msg as the text, a number as its digits and
  // a missing one as "". A body that is not JSON, or is empty, keeps the status with a general
  // text. A JSON array, an empty success or a null errCode is undecodable and becomes 100.
  const Case cases[] = {
      {401, R"({"error":10001,"msg":"who"})", 401, "who"},
      {500, R"({"msg":"down for maintenance","error":9})", 500, "down for maintenance"},
      {500, R"({"msg":42})", 500, "42"},
      {500, R"({"error":9})", 500, ""},
      {500, "[1,2]", 100, "The error reply is JSON but not an object."},
      {500, "busy", 500, "Internal server error, status code: 500"},
      {429, "", 429, "Internal server error, status code: 429"},
      {200, "", 100, "Response was null which was not expected.\n\nStatus: 200", false},
      {200, R"({"errCode":null})", 100, "Could not deserialize the response body stream as ", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.status) + " " + c.body);
    // Gives back the one token that each acceptance spends, so the nine cases are not cut short by
    // the limit of two.
    Step(engine, 0.5);
    Store().script.FailNext("/Mail/AcceptAttachments", c.status, c.body);
    const size_t calls = Store().script.CallCount("/Mail/AcceptAttachments");
    const auto [code, text] = ErrorOf(Only(mail->AcceptAttachmentsObserverable(Ids({gift}))));
    EXPECT_EQ(code, c.code);
    if (c.whole) EXPECT_EQ(text, c.text);
    else EXPECT_THAT(text, StartsWith(c.text));
    EXPECT_EQ(Store().script.CallCount("/Mail/AcceptAttachments"), calls + 1) << "one request, no retry";
  }
  EXPECT_EQ(logs.Count(LogType::Warning, "[MT] AcceptAttachmentsObserverable Fail down for maintenance"), 1u);
  EXPECT_EQ(logs.Count(LogType::Warning, "[MT] AcceptAttachmentsObserverable Fail InternalError！"), 2u);

  // Reachability is set for the whole application, not for this client, so it is put back below
  // before the next acceptance.
  Platform::Application::SetInternetReachability(Platform::NetworkReachability::NotReachable);
  Step(engine, 0.5);
  EXPECT_EQ(ErrorOf(Only(mail->AcceptAttachmentsObserverable(Ids({gift})))),
            (std::pair{30, std::string("NETWORK_UNREACHABLE")}));
  EXPECT_EQ(logs.Count(LogType::Warning, "[MT] AcceptAttachmentsObserverable Fail NETWORK_UNREACHABLE！"), 1u);
  Platform::Application::SetInternetReachability(Platform::NetworkReachability::ReachableViaLocalAreaNetwork);

  // A reply naming failed mails is a success of the stream.
  Step(engine, 0.5);
  const std::string unknown = "5a1d0000-0000-4000-8000-00000000ffff";
  // One id is accepted and one is unknown to the store, hence PartialOk. That the gift can still
  // be accepted shows that the scripted failures above did not touch it.
  const AcceptResult partial = Only(mail->AcceptAttachmentsObserverable(Ids({gift, unknown})));
  ASSERT_TRUE(partial->IsOk());
  EXPECT_EQ(partial->Data().ErrCode, MailErrCode::PartialOk);
  EXPECT_EQ(partial->Data().FailedMailBoxIds, Ids({unknown}));
  EXPECT_EQ(logs.Count("[MT] AcceptAttachmentsObserverable Finish！ ErrCode:PartialOk"), 1u);
  EXPECT_TRUE(Store().Mail(gift)->accepted);
}

// The token is taken at subscription, unlike the poll's, which is taken when the stream is made.
// Three subscriptions at the same moment therefore give two requests and one refusal.
TEST_F(MailTest, AcceptancesAreLimitedToTwoPerSecondApartFromThePoll) {
  const std::string a = AddGift("A"), b = AddGift("B"), c = AddGift("C");
  std::vector<Recorder<AcceptResult>> recorders(3);
  // Nothing is taken until a stream is subscribed.
  auto first = mail->AcceptAttachmentsObserverable(Ids({a}));
  auto second = mail->AcceptAttachmentsObserverable(Ids({b}));
  auto third = mail->AcceptAttachmentsObserverable(Ids({c}));
  first.Subscribe(recorders[0].Observe());
  second.Subscribe(recorders[1].Observe());
  third.Subscribe(recorders[2].Observe());
  ASSERT_TRUE(engine.RunUntil([&] { return recorders[0].Ended() && recorders[1].Ended() && recorders[2].Ended(); }));
  EXPECT_TRUE(recorders[0].Values().at(0)->IsOk());
  EXPECT_TRUE(recorders[1].Values().at(0)->IsOk());
  EXPECT_EQ(ErrorOf(recorders[2].Values().at(0)), (std::pair{33, std::string("Request too often, Please try again later.")}));
  EXPECT_EQ(Store().script.CallCount("/Mail/AcceptAttachments"), 2u) << "the refused one sends nothing";
  EXPECT_FALSE(Store().Mail(c)->accepted);
  // Logged as plain Log here, while the poll writes its rate limit as a Warning.
  EXPECT_EQ(logs.Count(LogType::Log, "[MT] AcceptAttachmentsObserverable Fail RATE_LIMITED！"), 1u);

  // The poll has a bucket of its own.
  mail->SetNotificationAttachmentPollingObserver(ScriptedPoll({ScriptedPoll::Ok({})}).Function());
  EXPECT_TRUE(Only(mail->GetNotifyAttachmentsObservable(3))->IsOk());

  // Half a second gives one token back.
  Step(engine, 0.5);
  // The refused stream can be subscribed again: each subscription takes a token and sends a
  // request of its own. The one returned token serves this call, and the next finds none.
  EXPECT_TRUE(Only(third)->IsOk());
  EXPECT_EQ(ErrorOf(Only(third)).first, 33);
  EXPECT_TRUE(Store().Mail(c)->accepted);
}

// The acceptance does not retry by itself, but the poll around it does, so the service sees the
// same id twice. The second answer names the mail as failed, which the poll function turns into an
// empty success.
TEST_F(MailTest, AClaimWhoseAnswerIsLostIsNotClaimedAgainWhenThePollRetriesIt) {
  const std::string gift = AddGift("Gift");
  // The game logic's poll claims the gift through the acceptance; the items are those of the
  // mails the service did not name as failed.
  mail->SetNotificationAttachmentPollingObserver([this, gift] {
    return mail->AcceptAttachmentsObserverable(Ids({gift})) | Rx::Select([gift](const AcceptResult& r) {
             // Status and text pass on unchanged, so a transport failure of the acceptance counts
             // as a failed attempt and is retried.
             if (!r->IsOk()) return NotifyResult(Found::Err({r->Error().StatusCode, r->Error().RawMessage}));
             ClaimedItemsList items;
             // The request names a single mail, so an absent or empty list of failures means that
             // it was accepted, and any entry means that it was not.
             if (!r->Data().FailedMailBoxIds || r->Data().FailedMailBoxIds->empty()) items = Items({"gift"});
             return NotifyResult(Found::Ok(items));
           });
  });
  // The service carries the acceptance out and only its answer is lost, so the client cannot tell
  // this from a request that did not arrive.
  Store().script.LoseReplyNext("/Mail/AcceptAttachments");
  Recorder<NotifyResult> recorder;
  mail->GetNotifyAttachmentsObservable(3).Subscribe(recorder.Observe());
  // The reply broke off after its head: a network failure, as a failed send is.
  ASSERT_TRUE(engine.RunUntil([&] { return logs.Count("[MT] GetNotifyAttachmentsObservable Retry！ err:") == 1; }));
  EXPECT_EQ(logs.Count("statusCode:-1"), 1u);
  EXPECT_TRUE(Store().Mail(gift)->accepted) << "the service did accept";

  // The retry a second later: the service answers that this mail's attachments are gone already.
  Step(engine, 1);
  ASSERT_TRUE(engine.RunUntil([&] { return recorder.Ended(); }));
  ASSERT_EQ(recorder.Values().size(), 1u);
  ASSERT_TRUE(recorder.Values()[0]->IsOk());
  EXPECT_TRUE(recorder.Values()[0]->Data().empty()) << "nothing is claimed twice";
  EXPECT_EQ(Store().script.CallCount("/Mail/AcceptAttachments"), 2u);
  EXPECT_EQ(logs.Count("[MT] AcceptAttachmentsObserverable Finish！ ErrCode:Failed"), 1u);
  const auto mails = Core::Testing::Finish(engine, mail->GetMailsAsync(std::nullopt)).Result();
  // Added mails come last in the reply, so the last one is the gift.
  EXPECT_TRUE(mails.Mails->back().IsAccepted);
}

// Stands apart from the fixture because it needs a TLS server whose test certificate the client
// has not been told to accept.
TEST(MailCertificate, ARefusedServerCertificateIs501) {
  TestEngine engine;
  Platform::Testing::TestPki pki;
  Platform::Testing::HttpServer secure({.cert_chain_path = pki.Leaf().chain_path, .key_path = pki.Leaf().key_path});
  auto http = std::make_shared<Platform::Http::HttpClient>();
  http->SetBaseAddress(secure.BaseUrl());
  Mail mail(http);
  Recorder<AcceptResult> recorder;
  mail.AcceptAttachmentsObserverable(std::vector<Guid>{*Guid::Parse("5a1d0000-0000-4000-8000-000000000001")}).Subscribe(recorder.Observe());
  ASSERT_TRUE(engine.RunUntil([&] { return recorder.Ended(); }));
  ASSERT_EQ(recorder.Values().size(), 1u);
  const AcceptResult result = recorder.Values()[0];
  ASSERT_FALSE(result->IsOk());
  EXPECT_EQ(result->Error().StatusCode, 501);
  EXPECT_EQ(result->Error().RawMessage, "Certificate AuthenticationException");
  // The certificate is refused during the handshake, before any request is sent, so the mail ids
  // do not leave the client.
  EXPECT_EQ(secure.RequestCount(), 0u);
}

}  // namespace
}  // namespace Korvane::Services::Accounts::Features
