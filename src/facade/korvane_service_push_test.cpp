// The push glue against a real broker (mosquitto, started here) and, for the broker's
// administrative disconnect, a scripted MQTT peer.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <mutex>

#include "accounts/clients/user_auth_records.h"
#include "accounts/sdk/state/account_state_manager.h"
#include "accounts/sdk/state/sdk_events.h"
#include "facade/korvane_service.h"
#include "facade/testing/facade_environment.h"
#include "mail/mail.h"
#include "platform/base/clock.h"
#include "platform/base/errors.h"
#include "platform/base/log.h"
#include "platform/mqtt/testing/scripted_mqtt_broker.h"
#include "platform/mqtt/testing/wire_peer.h"
#include "platform/rx/creation.h"
#include "testing/event_recorder.h"
#include "testing/log_capture.h"
#include "testing/mosquitto_broker.h"
#include "testing/test_engine.h"
#include "transport/messaging/messaging_client.h"

namespace Generated::KorvaneSdkClient {
namespace {

namespace Sdk = Korvane::Services::Accounts::Sdk;
namespace UserAuthService = Korvane::Services::UserAuthService;

using Korvane::Services::Accounts::AccountSdk;
using Korvane::Services::Accounts::Sdk::AccountFailResult;
using Korvane::Services::Accounts::Sdk::AccountStateManager;
using Korvane::Services::Accounts::Sdk::AccountSuccessResult;
using Korvane::Services::Accounts::Sdk::LoginStatus;
using Korvane::Services::Core::Failure;
using Halvern::Config::UniversalSdkType;
using Platform::LogType;
using Platform::Mqtt::QualityOfService;
using Platform::Mqtt::Testing::ScriptedMqttBroker;
using Platform::Mqtt::Testing::WirePeer;
using Platform::Testing::EventRecorder;
using Platform::Testing::LogCapture;
using Platform::Testing::MosquittoBroker;
using Platform::Testing::TestEngine;
using Testing::FacadeEnvironment;
using ::testing::ElementsAre;

// The account SDK's state and events: who is signed in, and the events its flows raise.
struct Account {
  // Held both here and by the process-wide instance slot that Install fills. The destructor
  // empties the slot, after which this member lets go of the last reference the fixture has.
  std::shared_ptr<AccountStateManager> manager;
  // The state manager goes before the core it stands on.
  ~Account() { AccountStateManager::SetInstance(nullptr); }

  // Needs a facade that has already booted, because the manager is built from the facade's core
  // and its configuration. Call it before Set, LoginResult or the other helpers, which go through
  // manager and would otherwise use a null pointer.
  void Install(KorvaneService& sdk) {
    manager = std::make_shared<AccountStateManager>(*sdk.Core, sdk.Config);
    AccountStateManager::SetInstance(manager);
  }
  // Signed in as id with token; none: signed out.
  void Set(std::optional<std::pair<int64_t, std::string>> user) {
    // Writes the fields straight into the state, so no event is raised and no login flow runs. A
    // test that wants a connection has to raise one of the events below afterwards. Signed out is
    // written as id 0 with an empty token.
    auto& state = *manager->State();
    state.Status = user ? LoginStatus::LoggedIn : LoginStatus::UnLogin;
    state.User.Id = user ? user->first : 0;
    state.Session.Token = user ? user->second : std::string();
  }
  // Raises the login event and leaves the state as it is. The user a handler finds is therefore
  // the one Set or Login stored before, even when the outcome raised here is a failure.
  void LoginResult(bool succeeded) {
    using Outcome = Korvane::Services::Core::Result<AccountSuccessResult, Failure<AccountFailResult>>;
    manager->Events().OnLoginResultAction(
        succeeded ? Outcome::Ok(AccountSuccessResult(UniversalSdkType::Guest))
                  : Outcome::Err(Failure<AccountFailResult>{.Error = AccountFailResult(UniversalSdkType::Guest)}));
  }
  // On success the event carries the manager's own state object, so its handlers see the user who
  // was set last. On failure it carries an error code and no state.
  void AccountChange(bool succeeded) {
    using Outcome = Korvane::Services::Core::Result<std::shared_ptr<Sdk::SdkState>, Failure<AccountSdk::LoginErrorCode>>;
    manager->Events().OnAccountChanged(
        succeeded ? Outcome::Ok(manager->State())
                  : Outcome::Err(Failure<AccountSdk::LoginErrorCode>{.Error = AccountSdk::LoginErrorCode::Unauthenticated}));
  }
  // Raises the logout event alone and leaves the user in the state, unlike SignOut below, which
  // goes through the manager. After this call LoginResult(true) can therefore connect the same
  // user again without a new Set.
  void Logout() { manager->Events().OnLogoutAction(true); }

  // Through the account state itself, as the app's flows do: each opens a new sign-in.
  void SignInAs(int64_t id) {
    // The state is filled before the event is raised, so that a handler finds the new user and
    // token. The token is "token-" plus the id, giving "token-1001" for 1001, and has to match the
    // password the fixture's broker holds for that user name.
    manager->Login(UniversalSdkType::Guest,
                   UserAuthService::LoginReply{
                       .Session = UserAuthService::SessionInfoLite{.Uid = id, .Token = "token-" + std::to_string(id)},
                       .User = UserAuthService::UserProfile{.Id = id},
                       .Player = UserAuthService::Player{.Id = 9}});
    LoginResult(true);
  }
  // A renewal keeps the sign-in there is and raises the sign-in event again.
  void RenewedSignIn() { LoginResult(true); }
  void SignOut() { manager->Logout(); }
};

// Fixture around a facade whose push address is a local broker. Results are read mostly from the
// broker's log and the captured client log, and both counts grow throughout a test. A check after
// a second sign-in therefore expects a total, or compares with a count taken earlier.
class PushTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes before the broker is started, as the rest of the fixture depends on that program.
    KORVANE_SKIP_WITHOUT_MOSQUITTO();
    // With anonymous clients refused, a session comes up only if the client sends the user id as
    // user name and that user's token as password. The third account, "peer", is the one Publish
    // logs in with.
    broker = std::make_unique<MosquittoBroker>(Platform::Testing::MosquittoOptions{
        .allow_anonymous = false, .users = {{"1001", "token-1001"}, {"1002", "token-1002"}, {"peer", "peer"}}});
    env = std::make_unique<FacadeEnvironment>(engine, Testing::FacadeSetup{.push_broker = broker->Address()});
    sdk = env->Boot();
    ASSERT_TRUE(sdk);
    sdk->AddMessagingIntegration();
    // The manager is made from the booted core, so this cannot move above Boot. Set then stores a
    // user without raising an event, which leaves a test free to decide when the first connection
    // starts.
    account.Install(*sdk);
    account.Set(std::pair<int64_t, std::string>{1001, "token-1001"});
  }

  // Connected as id, with id's four receivers.
  bool ConnectedAs(int64_t id) {
    // Being connected is not enough after a switch, since the session may still be the previous
    // user's. The user name in the session's options tells whose it is, and the four receivers
    // show that the client has finished setting up the topics on its side.
    auto& session = sdk->MessagingClient->Session();
    const auto options = session.Options().client_options;
    return session.IsConnected() && options && options->user_name == std::to_string(id) &&
           sdk->MessagingClient->ReceiverCount() == 4;
  }
  // The client id of the push client's last session.
  std::string ClientId() {
    // Empty as long as the session has no client options, which lets SignInAndWait compare against
    // it before a first connection.
    const auto options = sdk->MessagingClient->Session().Options().client_options;
    return options ? options->client_id : std::string();
  }
  size_t TopicsSubscribed(int64_t id) {
    // Adds up the broker's subscription lines for the four topics over the broker's whole run: 4
    // after one sign-in of id, 8 after a renewal. The leading tab and the trailing " (QoS 1)"
    // close the match on both sides, so an id that merely begins with the same digits is not
    // counted.
    size_t n = 0;
    for (const char* topic : {"common/user-status/", "emberwake/new-item/", "emberwake/mailbox-attachments/",
                              "emberwake/gift-code/"})
      n += broker->LogCount("\tc/" + std::string(topic) + std::to_string(id) + " (QoS 1)");
    return n;
  }
  // Signed in as id, and connected with id's four topics granted.
  void SignInAndWait(int64_t id) {
    // Taken before the sign-in. Signing in again as the same user would otherwise satisfy the wait
    // at once, with the session that is about to be replaced.
    const std::string before = ClientId();
    account.SignInAs(id);
    ASSERT_TRUE(engine.RunUntil([&] {
      // The receiver count covers the client's side; the SUBACK lines are the broker's side.
      // Asking for those of the current client id keeps the grants of earlier sessions out of the
      // count.
      return ConnectedAs(id) && ClientId() != before && broker->LogCount("Sending SUBACK to " + ClientId()) >= 4;
    }));
  }

  // Frames run until the broker has granted n subscriptions to the game's clients.
  bool RunUntilSubscribed(size_t n) {
    // The game's client ids start with "7_", as in "7_1001_". The count spans the sessions since
    // the broker started, so n is a total and not an increase.
    return engine.RunUntil([&] { return broker->LogCount("Sending SUBACK to 7_") >= n; });
  }
  void SignIn() {
    account.LoginResult(true);
    // The target is what has been granted so far plus four. On the second sign-in of a test that
    // means waiting for 8; a fixed 4 would be met by the first session's grants and the wait would
    // end too early.
    ASSERT_TRUE(RunUntilSubscribed(broker->LogCount("Sending SUBACK to 7_") + 4));
  }
  void Publish(const std::string& topic, const std::string& text) {
    // Callers leave out the "c/" prefix, which is added here. The publisher is a client of its
    // own, so the broker logs its connection too; tests that count "New client connected" must not
    // publish before they do.
    WirePeer peer(broker->Host(), broker->Port(), {.user_name = "peer", .password = "peer"});
    peer.Publish({.topic = "c/" + topic, .payload = text, .qos = QualityOfService::AtLeastOnce,
                  .payload_format_indicator = 1});
  }
  // The process clock in seconds.
  static double Now() { return static_cast<double>(Platform::GetClock().MonotonicNanos()) / 1e9; }
  // Three mailbox pushes exactly 100 ms apart; the time the last one was received.
  double PublishMailboxBurst() {
    // Receipts are noted on the receive thread at the (manual) process clock's time; the clock
    // stands still while the test waits for them.
    EventRecorder<double> received;
    // The client's own log line serves as the signal that a push has arrived. The handler runs on
    // the receive thread, hence the recorder, which the test thread can wait on.
    auto listener = Platform::Log::Subscribe([add = received.Adder()](const std::string& message, const std::string&,
                                                                      Platform::LogType) {
      if (message.starts_with("receive mail attachments ")) add(Now());
    });
    for (size_t i = 1; i <= 3; ++i) {
      Publish("emberwake/mailbox-attachments/1001", "mail " + std::to_string(i));
      // Waits for receipt i before the clock moves on. If the clock were advanced first, a slow
      // delivery would be stamped with a later time and the spacing would no longer be exact.
      EXPECT_TRUE(received.WaitFor(i));
      // Skipped after the third push, so the receipts lie at 0, 0.1 and 0.2 s and the returned
      // time is still the current time. Callers measure the delay of the event from there.
      if (i < 3) engine.Advance(0.1);
    }
    EXPECT_NEAR(received.At(2) - received.At(0), 0.2, 1e-6);
    return received.At(2);
  }

  // Members are destroyed from the bottom up: the account state first, while the facade and its
  // core still exist, then the environment, then the broker, and the engine last. Reordering them
  // would break that.
  TestEngine engine;
  LogCapture logs;
  std::unique_ptr<MosquittoBroker> broker;
  std::unique_ptr<FacadeEnvironment> env;
  std::shared_ptr<KorvaneService> sdk;
  Account account;
};

TEST_F(PushTest, ASuccessfulSignInConnectsAsTheUserAndSubscribesTheFourTopics) {
  ASSERT_TRUE(sdk->MessagingClient);
  // The state already holds a signed-in user from SetUp, so the failed outcome is the one thing
  // that can keep the client from connecting here.
  account.LoginResult(false);
  // Nothing can be waited for when nothing should happen; the frames give a wrong connection the
  // time to show up in the log.
  engine.RunFrames(30);
  EXPECT_FALSE(logs.Contains("账户登录成功")) << "a failed sign-in connects nothing";

  SignIn();
  EXPECT_EQ(logs.Count("账户登录成功，准备连接到 MQTT server"), 1u);
  // The subscriptions were seen in the broker's log. The client's own line may come later, so it
  // is waited for before the client log is counted.
  ASSERT_TRUE(engine.RunUntil([&] { return logs.Contains("MQTT server connected"); }));
  EXPECT_EQ(logs.Count("uid:1001"), 1u);
  EXPECT_EQ(broker->LogCount("u'1001'"), 1u) << "the user id is the user name";
  EXPECT_EQ(broker->LogCount("New client connected"), 1u);
  for (const char* topic : {"c/common/user-status/1001", "c/emberwake/new-item/1001",
                            "c/emberwake/mailbox-attachments/1001", "c/emberwake/gift-code/1001"})
    EXPECT_EQ(broker->LogCount(std::string("\t") + topic + " (QoS 1)"), 1u) << topic;

  // A renewed sign-in replaces the session: a clean disconnect, a new connection, four new
  // subscriptions.
  SignIn();
  // A DISCONNECT received from the client is how the broker records an orderly end. A dropped
  // connection would leave no such line.
  EXPECT_EQ(broker->LogCount("Received DISCONNECT from 7_1001_"), 1u);
  EXPECT_EQ(broker->LogCount("New client connected"), 2u);
  EXPECT_EQ(broker->LogCount("\tc/emberwake/gift-code/1001 (QoS 1)"), 2u);
  // Goes through the captured log lines of the whole test, including both connects, since the
  // token is used as the password and must not be written out.
  for (const auto& line : logs.Messages()) EXPECT_EQ(line.find("token-1001"), std::string::npos) << line;
}

TEST_F(PushTest, AnAccountChangeConnectsWhoeverIsSignedInAndNobodyIsSkipped) {
  account.Set(std::nullopt);
  account.AccountChange(false);
  ASSERT_TRUE(engine.RunUntil([&] { return logs.Contains("No signed-in user"); }));
  EXPECT_EQ(logs.Count(LogType::Warning, "No signed-in user: the push client stays disconnected"), 1u);
  engine.RunFrames(30);
  EXPECT_EQ(broker->LogCount("New client connected"), 0u);

  // Replaces the signed-out state before the event is raised; the connection is for whoever the
  // state names at that time, here the second user the broker knows.
  account.Set(std::pair<int64_t, std::string>{1002, "token-1002"});
  account.AccountChange(true);
  // The plain total of 4 is right here, because the first half of the test connected nobody.
  ASSERT_TRUE(RunUntilSubscribed(4));
  EXPECT_EQ(broker->LogCount("\tc/emberwake/new-item/1002 (QoS 1)"), 1u);
}

TEST_F(PushTest, SignOutDisconnectsAndTheNextSignInConnectsAgain) {
  SignIn();
  // Only the event is raised and user 1001 stays in the state, which is why the plain SignIn
  // further down can connect again.
  account.Logout();
  EXPECT_EQ(logs.Count("账户登出成功，断开到 MQTT server 的连接"), 1u);
  ASSERT_TRUE(engine.RunUntil([&] { return broker->LogCount("Received DISCONNECT from 7_1001_") == 1; }));
  SignIn();
  EXPECT_EQ(broker->LogCount("New client connected"), 2u);

  env->Shutdown();
  // The total of 2 includes the disconnect of the earlier sign-out. The broker's log is polled
  // directly, as the facade has been shut down by now.
  EXPECT_TRUE(broker->WaitForLogCount("Received DISCONNECT from 7_1001_", 2)) << "shutting down says goodbye";
}

// What comes in the frame of a renewed sign-in, whose connect first waits for the session there
// is to end; and whom the session is for once everything has settled.
struct SwitchRow {
  // Becomes the test's name suffix and the text printed for the row when a check fails.
  const char* name;
  enum { kSignOut, kOtherSignsIn, kNothing } meanwhile;
  // Rounds share one broker and one facade, so the counts a round checks are relative to those
  // taken at its start.
  int rounds;
  friend void PrintTo(const SwitchRow& row, std::ostream* out) { *out << row.name; }
};

class PushSwitchTest : public PushTest, public ::testing::WithParamInterface<SwitchRow> {};

// Only a sign-in that is still current once the wait has ended is connected, with its own topics.
TEST_P(PushSwitchTest, AConnectThatWaitedStartsOnlyForTheSignInStillCurrent) {
  const SwitchRow& row = GetParam();
  const std::string dropped_line = "The answer of the push session's connect came for a sign-in that has ended";
  auto& client = *sdk->MessagingClient;
  int64_t renewed = 1001, other = 1002;
  for (int round = 0; round < row.rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // Signs in at the first round and after a round that ended signed out. After the other rows
    // the right user is still connected: the swap at the end of the loop has made the newly
    // connected user the renewed one, so 1001 gives way to 1002 and then 1002 to 1001.
    if (!ConnectedAs(renewed)) SignInAndWait(renewed);
    const std::string old_session = ClientId();
    const size_t connections = broker->LogCount("New client connected");
    const size_t closed = broker->LogCount("Received DISCONNECT from " + old_session);
    const size_t topics[] = {TopicsSubscribed(renewed), TopicsSubscribed(other)};
    const size_t dropped = logs.Count(dropped_line);

    // No frame runs between this and the sign-out or other sign-in below, so the renewed connect
    // is still waiting for the old session to end when the account changes.
    account.RenewedSignIn();
    std::optional<int64_t> expected = renewed;
    if (row.meanwhile == SwitchRow::kSignOut) {
      account.SignOut();
      expected.reset();
    } else if (row.meanwhile == SwitchRow::kOtherSignsIn) {
      account.SignInAs(other);
      expected = other;
    }
    if (expected) {
      // Connected anew as expected, and the broker has granted the four topics.
      ASSERT_TRUE(engine.RunUntil([&] {
        return ConnectedAs(*expected) && ClientId() != old_session &&
               broker->LogCount("Sending SUBACK to " + ClientId()) >= 4;
      }));
    } else {
      // With nobody signed in there is no connection to wait for. The sign that the waiting
      // connect has been given up is one more line than at the start of the round.
      ASSERT_TRUE(engine.RunUntil([&] { return logs.Count(dropped_line) > dropped; }));
    }
    // Lets a surplus connection or subscription turn up before the exact counts are checked.
    engine.RunFrames(10);
    EXPECT_TRUE(broker->WaitForLogCount("Received DISCONNECT from " + old_session, closed + 1)) << "the old session ends";
    // When another user signs in, the total rises by 1 and not by 2: the renewed sign-in's connect
    // must not reach the broker before it is dropped.
    EXPECT_EQ(broker->LogCount("New client connected"), connections + (expected ? 1 : 0));
    if (expected) {
      EXPECT_TRUE(ConnectedAs(*expected));
    } else {
      EXPECT_FALSE(client.Session().IsStarted()) << "a session is left";
      EXPECT_EQ(client.ReceiverCount(), 0u);
    }
    // The four grants go to the expected user alone. If 1002 takes over from 1001, the totals grow
    // by 0 for 1001 and by 4 for 1002; after a sign-out both stay put.
    EXPECT_EQ(TopicsSubscribed(renewed), topics[0] + (expected == renewed ? 4 : 0));
    EXPECT_EQ(TopicsSubscribed(other), topics[1] + (expected == other ? 4 : 0));
    if (expected == other) std::swap(renewed, other);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PushSwitchTest,
    ::testing::Values(SwitchRow{"ASignOutInTheSameFrame", SwitchRow::kSignOut, 10},
                      SwitchRow{"AnotherSignInBeforeTheWaitEnds", SwitchRow::kOtherSignsIn, 10},
                      SwitchRow{"NothingSwitches", SwitchRow::kNothing, 3}),
    [](const ::testing::TestParamInfo<SwitchRow>& info) { return std::string(info.param.name); });

TEST_F(PushTest, MailboxPushesInABurstGiveOneEventHalfASecondAfterTheLast) {
  SignIn();
  std::vector<std::pair<double, bool>> raised;
  auto handler = KorvaneService::MailboxClaimEvent.Subscribe(
      [&] { raised.emplace_back(Now(), Platform::MainThread::IsCurrent()); });
  const double last = PublishMailboxBurst();
  ASSERT_TRUE(engine.RunUntil([&] { return !raised.empty(); }));
  // Longer than the half-second delay, so an additional event started by one of the earlier pushes
  // would be raised within this time.
  engine.RunFor(1.0);
  ASSERT_EQ(raised.size(), 1u) << "one event for the burst";
  EXPECT_TRUE(raised[0].second) << "raised on the main thread";
  EXPECT_GE(raised[0].first - last, 0.5);
  // Three frames at 60 per second are 0.05 s, so the event must fall between 0.5 and 0.55 s after
  // the last push. A delay counted from the first push would put it at about 0.3 s.
  EXPECT_LT(raised[0].first - last, 0.5 + 3.0 / 60) << "within a frame or two of the timer";
  EXPECT_EQ(logs.Count("MailboxClaimAttachments Invoked"), 1u);
  EXPECT_EQ(logs.Count("receive mail attachments mail "), 3u);
}

TEST_F(PushTest, AGameThatRaisesTheMailClaimTopicOnMailboxEventsPollsOnceAfterABurst) {
  SignIn();
  sdk->AddMailIntegration();
  // The game logic's part: the mailbox event raises the mail-claim topic, and its poll claims.
  auto topic = KorvaneService::MailboxClaimEvent.Subscribe([] { Sdk::SdkEvents::MailClaimTopic(); });
  using Found = Korvane::Services::Core::Result<Sdk::SdkEvents::ClaimedItems,
                                                Korvane::Services::Accounts::Features::GetNotifyAttachmentsError>;
  std::vector<double> polls;
  // The observer stands in for the request: it notes when it was called and answers at once with
  // one item, so the number of calls is the number of polls.
  sdk->Mail->SetNotificationAttachmentPollingObserver([&] {
    polls.push_back(Now());
    return Platform::Rx::Return(Found::Ok({{.Id = "mail-1"}}));
  });
  std::vector<size_t> claimed;
  Korvane::Services::Accounts::Utils::Handler<void(const Sdk::SdkEvents::ClaimedItems&)> claims(
      [&](const Sdk::SdkEvents::ClaimedItems& items) { claimed.push_back(items.size()); });
  Sdk::SdkEvents::OnMailClaim.Add(claims);

  const double last = PublishMailboxBurst();
  ASSERT_TRUE(engine.RunUntil([&] { return !polls.empty(); }));
  engine.RunFor(1.5);
  ASSERT_EQ(polls.size(), 1u) << "one poll for the burst";
  EXPECT_GE(polls[0] - last, 0.5);
  EXPECT_LT(polls[0] - last, 0.5 + 3.0 / 60);
  // One claim event carrying one item. Two polls, or a poll whose answer was not passed on, would
  // give a list of another length.
  EXPECT_THAT(claimed, ElementsAre(1u));
  EXPECT_EQ(logs.Count("[MT]GetNotifyAttachmentsObservable By MailClaimTopic Success 1"), 1u);
}

TEST_F(PushTest, PaymentAndGiftCodePushesBecomeMainThreadEventsInArrivalOrder) {
  SignIn();
  std::vector<std::string> payments;
  bool all_on_main = true;
  auto first = KorvaneService::PaymentEvent.Subscribe([&](const std::string& message) {
    payments.push_back(message);
    all_on_main = all_on_main && Platform::MainThread::IsCurrent();
    // Thrown after the message has been recorded. The list therefore contains order-1, while the
    // facade's line that follows a handler's return is missing for it, and order-2 must still be
    // delivered.
    if (message == "order-1") throw Platform::InvalidOperationException("the game refused order-1");
  });
  int gift_codes = 0;
  auto gift = KorvaneService::GiftCodeRedeemEvent.Subscribe([&] {
    ++gift_codes;
    all_on_main = all_on_main && Platform::MainThread::IsCurrent();
  });
  Publish("emberwake/new-item/1001", "order-1");
  Publish("emberwake/new-item/1001", "order-2");
  Publish("emberwake/gift-code/1001", "GIFT-7");
  // Waits for both kinds of push, so that the order and thread checks see the complete result.
  ASSERT_TRUE(engine.RunUntil([&] { return payments.size() == 2 && gift_codes == 1; }));
  EXPECT_THAT(payments, ElementsAre("order-1", "order-2"));
  EXPECT_TRUE(all_on_main);
  EXPECT_EQ(logs.Count("OnPaymentCallback order-"), 2u);
  EXPECT_EQ(logs.Count("PaymentAction Invoked"), 1u) << "the refused one stops before its line";
  EXPECT_TRUE(logs.Contains("the game refused order-1"));
  EXPECT_EQ(logs.Count("OnGiftCodeRedeem GIFT-7"), 1u);
  EXPECT_EQ(logs.Count("GiftCodeRedeem Invoked"), 1u);
}

// A sign-out that raises no event leaves the session up until its next push: that push, and
// every one after, reaches no game handler, and the session ends.
TEST_F(PushTest, PushesOfASessionWhoseSignInEndedUnannouncedRaiseNothingAndEndIt) {
  SignIn();
  int events = 0;
  auto payment = KorvaneService::PaymentEvent.Subscribe([&](const std::string&) { ++events; });
  auto gift = KorvaneService::GiftCodeRedeemEvent.Subscribe([&] { ++events; });
  auto mailbox = KorvaneService::MailboxClaimEvent.Subscribe([&] { ++events; });
  // Ends the sign-in in the account state without an event, so the push client has not been told
  // and is still connected when the push arrives.
  account.manager->ExternalLogout();
  Publish("emberwake/new-item/1001", "order-1");
  ASSERT_TRUE(engine.RunUntil([&] { return !sdk->MessagingClient->Session().IsConnected(); }));
  EXPECT_TRUE(logs.Contains("OnPaymentCallback order-1"));
  EXPECT_TRUE(logs.Contains("The answer of a payment push came for a sign-in that has ended"));
  // Passes the half-second delay a mailbox event has, and the frames after it let queued
  // main-thread work run, so a late event would be counted.
  engine.Advance(1);
  engine.RunFrames(5);
  EXPECT_EQ(events, 0);
  EXPECT_EQ(logs.Count("PaymentAction Invoked"), 0u);
}

// The broker ending the session on its own: a scripted MQTT peer, since a plain broker does
// not send the administrative disconnect.
class PushDisconnectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The scripted peer's own host and port take the place of the broker address; the rest of the
    // setup matches PushTest.
    env = std::make_unique<FacadeEnvironment>(
        engine, Testing::FacadeSetup{.push_broker = peer.Host() + ":" + std::to_string(peer.Port())});
    sdk = env->Boot();
    ASSERT_TRUE(sdk);
    sdk->AddMessagingIntegration();
    account.Install(*sdk);
    account.Set(std::pair<int64_t, std::string>{1001, "token-1001"});
    // Subscribed before the sign-in, so a disconnect raised during the connect would be recorded
    // too. The value stored is whether the handler ran on the main thread; the list's length is
    // the number of events.
    handler = KorvaneService::DisConnect.Subscribe([this] { raised_on_main.push_back(Platform::MainThread::IsCurrent()); });
    account.LoginResult(true);
    ASSERT_TRUE(engine.RunUntil([&] { return logs.Contains("MQTT server connected"); }));
  }

  TestEngine engine;
  LogCapture logs;
  ScriptedMqttBroker peer;
  std::unique_ptr<FacadeEnvironment> env;
  std::shared_ptr<KorvaneService> sdk;
  Account account;
  std::vector<bool> raised_on_main;
  // Declared after the list its handler writes to, and so destroyed before it.
  Platform::Subscription handler;
};

TEST_F(PushDisconnectTest, AdministrativeActionRaisesDisConnectOnceOnTheMainThread) {
  // 152 is the MQTT 5 reason code for an administrative action, the name the log line below
  // carries.
  ASSERT_TRUE(peer.SendDisconnect(152, "signed in elsewhere"));
  ASSERT_TRUE(engine.RunUntil([&] { return !raised_on_main.empty(); }));
  // After this reason the session is stopped altogether and does not reconnect by itself, in
  // contrast to the shutdown reason tested further down.
  ASSERT_TRUE(engine.RunUntil([&] { return !sdk->MessagingClient->Session().IsStarted(); }));
  engine.RunFrames(10);
  EXPECT_THAT(raised_on_main, ElementsAre(true));
  EXPECT_EQ(logs.Count("顶号事件触发了"), 1u);
  EXPECT_EQ(logs.Count("Disconnect from MQTT server, reason: AdministrativeAction, wasConnected: True"), 1u);

  // Signing in again right after connects again.
  account.LoginResult(true);
  ASSERT_TRUE(engine.RunUntil([&] { return logs.Count("MQTT server connected") == 2; }));
  EXPECT_EQ(peer.Connects().size(), 2u);
}

// The broker's "signed in elsewhere" is the game's disconnect only while the player whose session
// it ended is the one signed in here.
TEST_F(PushDisconnectTest, SignedInElsewhereAfterASignOutIsNoDisconnectForNobody) {
  const std::string connect_dropped = "The answer of the push session's connect came for a sign-in that has ended";
  // A renewed sign-in and a sign-out in one frame leave no session for the broker to end.
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(round);
    const size_t connects = peer.Connects().size();
    const size_t dropped = logs.Count(connect_dropped);
    account.RenewedSignIn();
    account.SignOut();
    // Both conditions are needed: the waiting connect has been dropped, and the old connection has
    // really closed on the peer's side.
    ASSERT_TRUE(engine.RunUntil([&] { return logs.Count(connect_dropped) > dropped && !peer.ConnectionOpen(); }));
    engine.RunFrames(10);
    EXPECT_EQ(peer.Connects().size(), connects);
    EXPECT_FALSE(peer.SendDisconnect(152, "signed in elsewhere")) << "a session is left";
    // Brings back a session for the next round, and after the last round for the silent sign-out
    // that follows the loop.
    account.SignInAs(1001);
    ASSERT_TRUE(engine.RunUntil([&] { return peer.ConnectionOpen() && sdk->MessagingClient->ReceiverCount() == 4; }));
  }
  // A sign-out that raises no event leaves the session there; its end is not the game's.
  const std::string disconnect_dropped = "The answer of the broker's disconnect came for a sign-in that has ended";
  account.manager->ExternalLogout();
  ASSERT_TRUE(peer.SendDisconnect(152, "signed in elsewhere"));
  ASSERT_TRUE(engine.RunUntil([&] { return logs.Contains(disconnect_dropped); }));
  engine.RunFrames(10);
  EXPECT_TRUE(raised_on_main.empty());
  EXPECT_FALSE(logs.Contains("顶号事件触发了"));
}

TEST_F(PushDisconnectTest, AnyOtherReasonIsOnlyLoggedAndTheSessionReconnects) {
  ASSERT_TRUE(peer.SendDisconnect(139));
  ASSERT_TRUE(engine.RunUntil([&] { return logs.Contains("reason: ServerShuttingDown, wasConnected: True"); }));
  EXPECT_EQ(logs.Count("Disconnect from MQTT server, reason: ServerShuttingDown, wasConnected: True"), 1u);
  // No sign-in event is raised in between, so the second connection is the session's own
  // reconnect. The total of 2 includes the one from SetUp.
  ASSERT_TRUE(engine.RunUntil([&] { return logs.Count("MQTT server connected") == 2; }));
  EXPECT_TRUE(sdk->MessagingClient->Session().IsStarted());
  engine.RunFrames(10);
  EXPECT_TRUE(raised_on_main.empty());
  EXPECT_FALSE(logs.Contains("顶号事件触发了"));
}

TEST(PushIntegration, AGameIdThatIsNotANumberMakesNoPushClient) {
  TestEngine engine;
  // Boot accepts the id as text; it is the push integration that needs a number, so the exception
  // is expected there and the client field stays empty.
  FacadeEnvironment env(engine, {.game_config = R"({"id":"seven","distro":{"id":"d1"}})"});
  auto sdk = env.Boot();
  ASSERT_TRUE(sdk);
  EXPECT_THROW(sdk->AddMessagingIntegration(), Platform::FormatException);
  EXPECT_FALSE(sdk->MessagingClient);
}

}  // namespace
}  // namespace Generated::KorvaneSdkClient
