/*
 * Runs the managed MQTT session over a fake protocol client and judges it by what the fake, the
 * logger and the event recorders collect. The fixture gives the fake to the session but keeps a
 * raw pointer, so a test can script connect answers and drop the connection while the session
 * works in the background. Actions arrive as text entries in the fake's journal; tests first wait
 * for a journal length or a condition and then compare contents. The clock is real, so that
 * something does not happen is shown by a 100 ms wait that is expected to run out.
 */
#include "transport/messaging/managed_mqtt_client2.h"

#include <gtest/gtest.h>

#include "platform/async/thread_pool.h"
#include "platform/base/clock.h"
#include "platform/mqtt/testing/fake_mqtt_client.h"
#include "platform/mqtt/testing/recording_mqtt_logger.h"
#include "testing/event_recorder.h"
#include "testing/task_waits.h"
#include "testing/test_engine.h"

namespace Korvane::Infra::Messaging::MQTTClient {
namespace {

using namespace std::chrono_literals;
using Platform::Mqtt::ConnectResultCode;
using Platform::Mqtt::DisconnectReason;
using Platform::Mqtt::SubscribeOptions;
using Platform::Mqtt::Testing::FakeMqttClient;
using Platform::Mqtt::Testing::RecordingMqttLogger;
using Platform::Testing::Await;
using Platform::Testing::ErrorAs;
using Platform::Testing::ErrorOf;
using Platform::Testing::EventRecorder;
using Journal = std::vector<std::string>;

// Options other than the filter and the identifier keep their defaults, so a recorded request can
// be compared with a fresh Request made from the same arguments.
SubscribeOptions Request(const std::string& topic, uint32_t id) {
  return {.topic_filters = {{.topic = topic}}, .subscription_identifier = id};
}

// Members are destroyed in reverse order: the subscription goes before the recorder it feeds, then
// the session with the fake it owns, and the engine last. Keep that order when adding members.
class ManagedMqttClient2Test : public ::testing::Test {
 protected:
  ManagedMqttClient2Test() {
    auto fake = std::make_unique<FakeMqttClient>();
    // The pointer has to be taken before the move, which leaves the local empty. It stays valid
    // only as long as the session owns the fake.
    fake_ = fake.get();
    session_ = std::make_unique<ManagedMqttClient2>(std::move(fake), logger_);
    // Subscribed before any test can start the session, so the very first failed attempt is
    // counted too.
    failures_sub_ = session_->ConnectingFailedAsync().Subscribe(failures_.Handler());
  }

  ManagedMqttClientOptions Options(std::chrono::milliseconds reconnect_delay = 30ms) const {
    return {.client_options = Platform::Mqtt::ClientOptions{.host = "broker", .client_id = "7_1_2", .timeout = 2s},
            .auto_reconnect_delay = reconnect_delay,
            .connection_check_interval = 20ms};
  }
  // Passes at n entries or more. Unexpected extra entries are therefore caught by the comparison
  // that follows, not by this wait.
  bool WaitForJournal(size_t n) {
    return fake_->WaitUntil([&] { return fake_->Journal().size() >= n; });
  }

  Platform::Testing::TestEngine engine_{{.manual_clock = false}};
  std::shared_ptr<RecordingMqttLogger> logger_ = std::make_shared<RecordingMqttLogger>();
  FakeMqttClient* fake_ = nullptr;
  std::unique_ptr<ManagedMqttClient2> session_;
  EventRecorder<ConnectingFailedEventArgs> failures_;
  Platform::Subscription failures_sub_;
};

TEST_F(ManagedMqttClient2Test, SubscriptionsGoOutOncePerTopicAfterConnectingAndAfterEachReconnect) {
  // Only the first attempt fails. The second is accepted, which is why the expected journal opens
  // with two connects.
  fake_->QueueConnectAnswer(FakeMqttClient::Fail());
  // Handed in before any connection: they wait for the first synchronisation.
  Await(session_->SubscribeAsync(Request("c/a", 1)));
  Await(session_->SubscribeAsync(Request("c/b", 2)));
  Await(session_->StartAsync(Options()));
  EXPECT_TRUE(session_->IsStarted());
  ASSERT_TRUE(WaitForJournal(4));
  EXPECT_EQ(fake_->Journal(), (Journal{"connect", "connect", "subscribe c/a #1", "subscribe c/b #2"}));
  EXPECT_EQ(fake_->Subscribes().at(0), Request("c/a", 1));  // the request exactly as handed in

  ASSERT_TRUE(fake_->DropConnection());
  // The four earlier entries plus the drop, one connect and two subscribes make eight.
  ASSERT_TRUE(WaitForJournal(8));
  auto journal = fake_->Journal();
  EXPECT_EQ(Journal(journal.begin() + 4, journal.end()),
            (Journal{"drop 128", "connect", "subscribe c/a #1", "subscribe c/b #2"}));
  // The first connection counts here as well as the one after the drop. The line with the number
  // of added topics appears just once, because the second round repeats topics the session already
  // remembers.
  EXPECT_EQ(logger_->Count("Publishing subscriptions at reconnect"), 2u);
  EXPECT_EQ(logger_->Count("Publishing 2 added and 0 removed subscriptions"), 1u);
  // The scripted failure is the single event; losing an established connection is not reported as
  // a failed attempt.
  EXPECT_EQ(failures_.Count(), 1u);
  for (const auto& line : logger_->Lines()) EXPECT_EQ(line.source, "ManagedMqttClient");
}

TEST_F(ManagedMqttClient2Test, ANewerRequestForATopicReplacesTheEarlierOne) {
  Await(session_->SubscribeAsync(Request("c/a", 1)));
  Await(session_->SubscribeAsync(Request("c/a", 5)));  // not sent yet: replaces
  Await(session_->StartAsync(Options()));
  // Two requests were handed in but only two entries are awaited, the connect and one subscribe,
  // since #5 took the place of #1 before anything was sent.
  ASSERT_TRUE(WaitForJournal(2));
  Await(session_->SubscribeAsync(Request("c/a", 6)));  // sent already: sent again, remembered instead
  ASSERT_TRUE(WaitForJournal(3));
  Await(session_->SubscribeAsync(Request("c/b", 7)));
  ASSERT_TRUE(WaitForJournal(4));
  Await(session_->UnsubscribeAsync({"c/b"}));  // forgotten for reconnections too
  ASSERT_TRUE(WaitForJournal(5));
  ASSERT_TRUE(fake_->DropConnection());
  // Five entries, then the drop, the connect and a single subscribe for c/a with its latest
  // identifier, #6.
  ASSERT_TRUE(WaitForJournal(8));
  // Gives a late subscribe for c/b, or a second one for c/a, time to show up before the journal is
  // compared.
  EXPECT_FALSE(fake_->WaitUntil([&] { return fake_->Journal().size() > 8; }, 100ms));
  EXPECT_EQ(fake_->Journal(), (Journal{"connect", "subscribe c/a #5", "subscribe c/a #6", "subscribe c/b #7",
                                       "unsubscribe c/b", "drop 128", "connect", "subscribe c/a #6"}));
}

TEST_F(ManagedMqttClient2Test, ArgumentAndStateErrors) {
  auto two = Request("c/a", 1);
  two.topic_filters.push_back({.topic = "c/b"});
  // The first request has two filters and the second has none; both must fail with the same
  // message, so exactly one filter is required.
  for (const auto& request : {two, SubscribeOptions{.subscription_identifier = 1}}) {
    try {
      Await(session_->SubscribeAsync(request));
      ADD_FAILURE() << "accepted";
    } catch (const Platform::ArgumentException& e) {
      EXPECT_STREQ(e.what(), "subscribe to a single topic");
    }
  }
  // MQTT allows '#' only as the last level of a filter. Nothing is awaited here, so the exception
  // has to come from the call itself.
  EXPECT_THROW(session_->SubscribeAsync(Request("c/#/a", 1)), Platform::ArgumentException);

  // StartAsync reports through its task: an exception thrown directly by the call would escape
  // before ErrorOf was entered. The error is kept in a variable so that the exception outlives the
  // pointer taken from it.
  auto no_options_error = ErrorOf(session_->StartAsync({}));
  auto* no_options = ErrorAs<Platform::ArgumentException>(no_options_error);
  ASSERT_TRUE(no_options);
  EXPECT_EQ(no_options->Message(), "The client options are not set.");
  EXPECT_EQ(no_options->ParamName(), "options");

  Await(session_->StartAsync(Options()));
  auto twice_error = ErrorOf(session_->StartAsync(Options()));
  auto* twice = ErrorAs<Platform::InvalidOperationException>(twice_error);
  ASSERT_TRUE(twice);
  EXPECT_EQ(twice->Message(), "The managed client is already started.");

  EXPECT_THROW(ManagedMqttClient2(nullptr, logger_), Platform::ArgumentNullException);
  EXPECT_THROW(ManagedMqttClient2(std::make_unique<FakeMqttClient>(), nullptr), Platform::ArgumentNullException);

  session_->Dispose();
  // Disposal shows the same split: subscribing throws at the call, while starting and stopping
  // return tasks that fail.
  EXPECT_THROW(session_->SubscribeAsync(Request("c/a", 1)), Platform::ObjectDisposedException);
  EXPECT_TRUE(ErrorAs<Platform::ObjectDisposedException>(ErrorOf(session_->StartAsync(Options()))));
  EXPECT_TRUE(ErrorAs<Platform::ObjectDisposedException>(ErrorOf(session_->StopAsync())));
}

TEST_F(ManagedMqttClient2Test, StopSendsADisconnectOnlyWhenCleanAndForgetsEverySubscription) {
  EventRecorder<int> changes;
  auto on_change = session_->ConnectionStateChangedAsync().Subscribe([add = changes.Adder()] { add(1); });
  Await(session_->SubscribeAsync(Request("c/a", 1)));
  Await(session_->StartAsync(Options()));
  ASSERT_TRUE(WaitForJournal(2));
  ASSERT_TRUE(changes.WaitFor(1));

  Await(session_->StopAsync(false));
  EXPECT_FALSE(session_->IsStarted());
  EXPECT_TRUE(fake_->Disconnects().empty());
  EXPECT_TRUE(session_->IsConnected());  // nothing was sent: the connection stays as it is

  // Started again: still connected, so no connect; the old subscription is gone.
  Await(session_->StartAsync(Options()));
  Await(session_->SubscribeAsync(Request("c/b", 2)));
  // Two entries were there already, so the third must be the subscribe for c/b. A second connect
  // would take its place and break the comparison below.
  ASSERT_TRUE(WaitForJournal(3));
  Await(session_->StopAsync(true));
  EXPECT_EQ(fake_->Journal(), (Journal{"connect", "subscribe c/a #1", "subscribe c/b #2", "disconnect 0"}));
  EXPECT_FALSE(session_->IsConnected());
  EXPECT_EQ(logger_->Count("Started"), 2u);
  EXPECT_EQ(logger_->Count("Stopped"), 2u);

  // A stopped session has forgotten everything: a new start subscribes nothing.
  Await(session_->StartAsync(Options()));
  // The clean stop closed the connection, so this start does connect: four entries become five.
  ASSERT_TRUE(WaitForJournal(5));
  // Two subscribes were recorded before this start, so a third would mean that an old topic had
  // survived the stop.
  EXPECT_FALSE(fake_->WaitUntil([&] { return fake_->Subscribes().size() > 2; }, 100ms));
}

TEST_F(ManagedMqttClient2Test, AStopFromInsideTheConnectingFailedHandlerEndsTheSession) {
  fake_->SetDefaultConnectAnswer(FakeMqttClient::Refuse(ConnectResultCode::NotAuthorized));
  // The handler only stores the task, and the test awaits it later. The handler thus never blocks
  // on the end of the session that is calling it.
  std::vector<Platform::Task<void>> stops;
  auto stopper = session_->ConnectingFailedAsync().Subscribe([&](const ConnectingFailedEventArgs&) {
    stops.push_back(session_->StopAsync(true));
    // The session counts as stopped as soon as StopAsync has returned, even though its task may
    // still be running.
    EXPECT_FALSE(session_->IsStarted());
  });
  Await(session_->SubscribeAsync(Request("c/a", 1)));
  // With a delay of 1 ms, a further attempt would follow almost at once and show up in the counts
  // below.
  Await(session_->StartAsync(Options(1ms)));
  ASSERT_TRUE(fake_->WaitUntil([&] { return logger_->Count("Stopped") == 1; }));
  EXPECT_FALSE(session_->IsStarted());
  ASSERT_EQ(failures_.Count(), 1u);  // no further attempt
  EXPECT_EQ(fake_->Connects().size(), 1u);
  Await(stops.at(0));

  // Accepted again later, with the old subscription forgotten.
  fake_->SetDefaultConnectAnswer(FakeMqttClient::Accept());
  Await(session_->StartAsync(Options()));
  ASSERT_TRUE(fake_->WaitUntil([&] { return session_->IsConnected(); }));
  EXPECT_FALSE(fake_->WaitUntil([&] { return !fake_->Subscribes().empty(); }, 100ms));
}

TEST_F(ManagedMqttClient2Test, FailedAttemptsAreSpacedByTheReconnectDelay) {
  fake_->SetDefaultConnectAnswer(FakeMqttClient::Fail("Connection refused"));
  // Guards the time stamps, which the event handler writes while the session runs and the test
  // reads at the end.
  std::mutex mu;
  std::vector<int64_t> at;
  auto timer = session_->ConnectingFailedAsync().Subscribe([&](const ConnectingFailedEventArgs&) {
    std::lock_guard lock(mu);
    at.push_back(Platform::GetClock().MonotonicNanos());
  });
  Await(session_->StartAsync(Options(100ms)));
  ASSERT_TRUE(failures_.WaitFor(3));
  Await(session_->StopAsync());
  std::lock_guard lock(mu);
  // Three failures give at least two gaps, each of 100 ms or more, in nanoseconds. There is no
  // upper bound, so a slow machine does not fail the test.
  for (size_t i = 1; i < at.size(); ++i) EXPECT_GE(at[i] - at[i - 1], 100'000'000) << i;
  auto failure = failures_.At(0);
  // The attempt ended in an exception without an answer from a broker, so the event carries no
  // connect result.
  EXPECT_FALSE(failure.connect_result);
  EXPECT_TRUE(ErrorAs<Platform::Mqtt::MqttCommunicationException>(failure.exception));
}

TEST_F(ManagedMqttClient2Test, ConnectFailuresOfEveryKindBecomeTheEvent) {
  // Three ways to fail in a row: an answer with a refusing code, no answer at all, and a refusal
  // thrown as an exception.
  fake_->QueueConnectAnswer(FakeMqttClient::Return(ConnectResultCode::ServerBusy));
  fake_->QueueConnectAnswer(FakeMqttClient::Hang());
  fake_->QueueConnectAnswer(FakeMqttClient::Refuse(ConnectResultCode::BadUserNameOrPassword));
  auto options = Options(1ms);
  // Bounds the hanging attempt, which ends in the time-out exception checked for the second event.
  options.client_options->timeout = 50ms;
  Await(session_->StartAsync(options));
  ASSERT_TRUE(failures_.WaitFor(3));
  ASSERT_TRUE(fake_->WaitUntil([&] { return session_->IsConnected(); }));  // the fourth is accepted

  auto denied = failures_.At(0);
  // A returned refusal fills both the result and the exception. The thrown one, third in line, has
  // its code only inside the exception.
  ASSERT_TRUE(denied.connect_result);
  EXPECT_EQ(denied.connect_result->result_code, ConnectResultCode::ServerBusy);
  EXPECT_EQ(Platform::DescribeException(denied.exception),
            "MqttCommunicationException: Client connected but server denied connection with reason 'ServerBusy'.");
  EXPECT_TRUE(ErrorAs<Platform::Mqtt::MqttCommunicationTimedOutException>(failures_.At(1).exception));
  auto third = failures_.At(2);
  auto* refused = ErrorAs<Platform::Mqtt::MqttConnectingFailedException>(third.exception);
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->ResultCode(), ConnectResultCode::BadUserNameOrPassword);
  EXPECT_FALSE(third.connect_result);
}

TEST_F(ManagedMqttClient2Test, AFailedSubscribeIsReportedAndWaitsForTheNextReconnection) {
  EventRecorder<std::exception_ptr> sync_failures;
  auto on_failure = session_->SynchronizingSubscriptionsFailedAsync().Subscribe(sync_failures.Handler());
  Await(session_->StartAsync(Options()));
  ASSERT_TRUE(fake_->WaitUntil([&] { return session_->IsConnected(); }));
  fake_->FailSubscribes(1);
  Await(session_->SubscribeAsync(Request("c/a", 1)));
  ASSERT_TRUE(sync_failures.WaitFor(1));
  EXPECT_EQ(logger_->Count("Synchronizing subscriptions failed."), 1u);
  // The failed request is itself recorded, so the count is already 1. With a check every 20 ms,
  // 100 ms leaves room for about five rounds in which a retry could appear.
  EXPECT_FALSE(fake_->WaitUntil([&] { return fake_->Subscribes().size() > 1; }, 100ms));  // not queued again
  ASSERT_TRUE(fake_->DropConnection());
  // The failed topic was still remembered: the new connection sends it again, this time with
  // success.
  ASSERT_TRUE(fake_->WaitUntil([&] { return fake_->Subscribes().size() == 2; }));
  EXPECT_EQ(fake_->Subscribes().at(1), Request("c/a", 1));
}

TEST_F(ManagedMqttClient2Test, AThrowingHandlerDoesNotStopTheLoop) {
  fake_->QueueConnectAnswer(FakeMqttClient::Fail());
  auto thrower = session_->ConnectingFailedAsync().Subscribe(
      [](const ConnectingFailedEventArgs&) { throw std::runtime_error("handler fails"); });
  Await(session_->StartAsync(Options()));
  ASSERT_TRUE(fake_->WaitUntil([&] { return session_->IsConnected(); }));
  EXPECT_EQ(logger_->Count("Error exception while maintaining connection."), 1u);
  // One failed and one accepted attempt. Had the exception ended the loop, the second connect
  // would be missing.
  EXPECT_EQ(fake_->Connects().size(), 2u);  // the loop waited its delay and tried again
}

}  // namespace
}  // namespace Korvane::Infra::Messaging::MQTTClient
