// The push client against a real broker: mosquitto with a password file, started here.
#include <gtest/gtest.h>

#include "platform/base/settings.h"
#include "platform/http/certificate.h"
#include "platform/mqtt/paho_mqtt_client.h"
#include "platform/mqtt/testing/scripted_mqtt_broker.h"
#include "platform/mqtt/testing/wire_peer.h"
#include "testing/free_port.h"
#include "testing/log_capture.h"
#include "testing/mosquitto_broker.h"
#include "testing/task_waits.h"
#include "testing/test_engine.h"
#include "testing/test_pki.h"
#include "transport/messaging/messaging_client.h"
#include "transport/messaging/testing/messaging_events.h"

namespace Korvane::Infra::Messaging {
namespace {

using namespace std::chrono_literals;
using Platform::Mqtt::ApplicationMessage;
using Platform::Mqtt::ConnectResultCode;
using Platform::Mqtt::DisconnectReason;
using Platform::Mqtt::QualityOfService;
using Platform::Mqtt::Testing::ScriptedMqttBroker;
using Platform::Mqtt::Testing::WirePeer;
using Platform::Testing::Await;
using Platform::Testing::WaitForTask;
using Platform::Testing::EventRecorder;
using Platform::Testing::MosquittoBroker;
using Testing::MessagingEvents;

// Short delays let several reconnects fit into a test, while the five seconds for communication
// leave a real broker time to answer.
constexpr MessagingTimings kFast{.reconnect_delay = 50ms,
                                 .connection_check_interval = 50ms,
                                 .communication_timeout = 5s};
// The client signs in with the decimal user id as its user name, so "1001" is the account behind
// ConnectAsUser(1001, ...). "peer" belongs to the publishing side.
const std::vector<std::pair<std::string, std::string>> kUsers = {{"1001", "s3cr3t-token"}, {"peer", "peer"}};

// The search resumes one character after each hit, so overlapping hits count too: "aa" occurs
// twice in "aaa".
size_t Occurrences(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Records, across receivers, which receiver got which text, in arrival order.
struct Deliveries {
  // Declared before the subscriptions and so destroyed after them, which ends the handlers'
  // registrations before the recorder goes away.
  EventRecorder<std::pair<uint32_t, std::string>> texts;
  std::vector<Platform::Subscription> subscriptions;
  // Does not keep the receiver itself. Callers may pass a temporary, because the client holds its
  // receivers until Disconnect.
  void Watch(const std::shared_ptr<MessagingReceiver>& receiver) {
    uint32_t id = receiver->ReceiverId();
    subscriptions.push_back(receiver->OnReceiveStringMessage.Subscribe(
        [add = texts.Adder(), id](const std::string& text, const std::string&) { add({id, text}); }));
  }
};

class MessagingBrokerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    KORVANE_SKIP_WITHOUT_MOSQUITTO();
    broker_ = std::make_unique<MosquittoBroker>(
        Platform::Testing::MosquittoOptions{.allow_anonymous = false, .users = kUsers});
    client_ = std::make_unique<MessagingClient>(7, broker_->Address(),
                                                std::make_unique<Platform::Mqtt::PahoMqttClient>(), kFast);
    events_ = std::make_unique<MessagingEvents>(*client_);
  }
  // Signs in as a second user for each message. The topic is the full one, including the "c/" that
  // the client puts before a receiver's topic. Format 1 marks the payload as UTF-8 text and 0 as
  // unspecified bytes.
  void Publish(const std::string& topic, const std::string& text, uint8_t format = 1) {
    WirePeer peer(broker_->Host(), broker_->Port(), {.user_name = "peer", .password = "peer"});
    peer.Publish({.topic = topic, .payload = text, .qos = QualityOfService::AtLeastOnce,
                  .payload_format_indicator = format});
  }

  // The order matters for teardown: the event recorder goes before the client it listens to, and
  // the client before its broker.
  Platform::Testing::TestEngine engine_{{.manual_clock = false}};
  Platform::Testing::LogCapture log_;
  std::unique_ptr<MosquittoBroker> broker_;
  std::unique_ptr<MessagingClient> client_;
  std::unique_ptr<MessagingEvents> events_;
};

TEST_F(MessagingBrokerTest, EachTopicGoesOutAsItsOwnSubscribeAndAMessageReachesEveryMatchingReceiver) {
  Await(client_->ConnectAsUser(1001, "s3cr3t-token"));
  ASSERT_TRUE(events_->connected.WaitFor(1));
  Deliveries deliveries;
  // Identifiers follow the order of opening, so the exact topic gets 1 and the wildcard 2. The
  // expected pairs below rely on this.
  auto exact = client_->OpenSubscribingConnection("user/1001/mail");
  auto wildcard = client_->OpenSubscribingConnection("user/1001/#");
  deliveries.Watch(exact);
  deliveries.Watch(wildcard);
  // Publishing has to wait for both acknowledgements, since the broker does not deliver an
  // ordinary message to a subscription made after it.
  ASSERT_TRUE(broker_->WaitForLogCount("Sending SUBACK to 7_1001_", 2));
  const std::string log = broker_->Log();
  EXPECT_EQ(Occurrences(log, "Received SUBSCRIBE from 7_1001_"), 2u);
  EXPECT_EQ(Occurrences(log, "\tc/user/1001/mail (QoS 1)"), 1u);
  // The broker's own account of the sign-in: protocol 5, clean start, a keep-alive of 15 seconds
  // and the user id as the name.
  EXPECT_NE(log.find("(p5, c1, k15, u'1001')"), std::string::npos) << log;

  Publish("c/user/1001/mail", "new mail");
  ASSERT_TRUE(deliveries.texts.WaitFor(2));
  // The broker sends one copy per matching subscription, each under its identifier.
  EXPECT_EQ(deliveries.texts.Items(),
            (std::vector<std::pair<uint32_t, std::string>>{{1, "new mail"}, {2, "new mail"}}));

  // Unspecified bytes reach the raw event only.
  EventRecorder<std::string> raw;
  auto on_raw = exact->OnReceiveMessage.Subscribe(
      [add = raw.Adder()](const std::string& payload, const std::string&, const std::string&) { add(payload); });
  Publish("c/user/1001/mail", "bytes", 0);
  ASSERT_TRUE(raw.WaitFor(1));
  EXPECT_EQ(raw.At(0), "bytes");
  Publish("c/user/1001/mail", "text again");
  ASSERT_TRUE(deliveries.texts.WaitFor(4));
  // Indices 0 and 1 hold the two copies of "new mail". If "bytes" had been raised as text, it
  // would have arrived earlier and taken index 2.
  EXPECT_EQ(deliveries.texts.At(2).second, "text again");  // "bytes" never became text
  // The password must not reach the engine log at any step of the test.
  for (const auto& line : log_.Messages()) EXPECT_EQ(line.find("s3cr3t-token"), std::string::npos) << line;
}

TEST_F(MessagingBrokerTest, SubscriptionsSurviveABrokerRestartWithTheirIdentifiers) {
  Await(client_->ConnectAsUser(1001, "s3cr3t-token"));
  // Opened before the broker's CONNACK: sent once connected.
  Deliveries deliveries;
  deliveries.Watch(client_->OpenSubscribingConnection("emberwake/new-item/1001"));
  deliveries.Watch(client_->OpenSubscribingConnection("emberwake/gift-code/1001"));
  ASSERT_TRUE(broker_->WaitForLogCount("Sending SUBACK to 7_1001_", 2));
  EXPECT_TRUE(broker_->WaitForLog("\tc/emberwake/gift-code/1001 (QoS 1)"));

  broker_->Kill();
  ASSERT_TRUE(events_->disconnected.WaitFor(1));
  EXPECT_EQ(events_->disconnected.At(0), std::make_pair(DisconnectReason::UnspecifiedError, true));
  broker_->Start();
  // Counts since the start of the test: the first sign-in and the reconnection, which needed no
  // new call to ConnectAsUser.
  ASSERT_TRUE(events_->connected.WaitFor(2));
  // Subscribed again, on the new broker (whose lines follow the old ones in the log).
  ASSERT_TRUE(broker_->WaitForLogCount("Sending SUBACK to 7_1001_", 4));
  EXPECT_TRUE(broker_->WaitForLogCount("\tc/emberwake/gift-code/1001 (QoS 1)", 2));
  EXPECT_TRUE(broker_->WaitForLogCount("\tc/emberwake/new-item/1001 (QoS 1)", 2));

  // Published in the opposite order to the opening, so the expected pairs show that routing goes
  // by identifier and not by position.
  Publish("c/emberwake/gift-code/1001", "redeemed");
  Publish("c/emberwake/new-item/1001", "item");
  ASSERT_TRUE(deliveries.texts.WaitFor(2));
  EXPECT_EQ(deliveries.texts.Items(),
            (std::vector<std::pair<uint32_t, std::string>>{{2, "redeemed"}, {1, "item"}}));
}

TEST_F(MessagingBrokerTest, ATokenTheBrokerRefusesStopsTheSessionAfterOneAttempt) {
  Await(client_->ConnectAsUser(1001, "expired-token"));
  ASSERT_TRUE(events_->failed.WaitFor(1));
  EXPECT_EQ(events_->failed.At(0), ConnectResultCode::NotAuthorized);
  EXPECT_FALSE(events_->failed.WaitFor(2, 300ms));  // six reconnect delays: no further attempt
  // The refusal stopped the session itself, not just the current attempt; nothing here called
  // Disconnect.
  EXPECT_FALSE(client_->Session().IsStarted());
  EXPECT_EQ(Occurrences(broker_->Log(), "disconnected, not authorised"), 1u);

  // The stop is not final: the same client connects once it is given an accepted token.
  Await(client_->ConnectAsUser(1001, "s3cr3t-token"));
  ASSERT_TRUE(events_->connected.WaitFor(1));
  // The shorter text matches both the refused and the accepted token.
  for (const auto& line : log_.Messages()) EXPECT_EQ(line.find("-token"), std::string::npos) << line;
}

TEST_F(MessagingBrokerTest, AnUnreachableBrokerIsReportedAsUnavailableAtEveryAttempt) {
  // Nothing listens on a free port, so each attempt fails without a broker's answer.
  MessagingClient client(7, "127.0.0.1:" + std::to_string(Platform::Testing::FreePort()),
                         std::make_unique<Platform::Mqtt::PahoMqttClient>(),
                         {.reconnect_delay = 150ms, .connection_check_interval = 50ms, .communication_timeout = 5s});
  std::mutex mu;
  std::vector<std::chrono::steady_clock::time_point> at;
  EventRecorder<ConnectResultCode> failures;
  auto on_failed = client.OnConnectionFailed.Subscribe([&](ConnectResultCode code) {
    {
      // The time is stored before the failure is counted, so three counted failures guarantee
      // three stored times. The lock is released before the recorder wakes the waiting test.
      std::lock_guard lock(mu);
      at.push_back(std::chrono::steady_clock::now());
    }
    failures.Add(code);
  });
  Await(client.ConnectAsUser(1001, "s3cr3t-token"));
  ASSERT_TRUE(failures.WaitFor(3));
  Await(client.Disconnect());
  for (auto code : failures.Items()) EXPECT_EQ(code, ConnectResultCode::ServerUnavailable);
  std::lock_guard lock(mu);
  // Checks only the lower bound, 150 ms between neighbouring attempts; a slower attempt is
  // allowed.
  for (size_t i = 1; i < at.size(); ++i) EXPECT_GE(at[i] - at[i - 1], 150ms) << i;
}

TEST_F(MessagingBrokerTest, TheBrokerCanBeReachedOverTlsBySetting) {
  Platform::Testing::TestPki pki;
  MosquittoBroker tls_broker({.allow_anonymous = false, .users = kUsers,
                              .tls_cert_chain_path = pki.Leaf().chain_path, .tls_key_path = pki.Leaf().key_path});
  (void)Platform::Http::TrustedRootsFile();  // defines the trust-store setting
  // The client reads this setting at each sign-in, so it applies to both clients below, whatever
  // broker they are given.
  Platform::Settings::Override(MessagingClient::kBrokerTlsSetting, "true");
  Platform::Settings::Override("platform.http.ca_bundle", pki.CaBundlePath());
  MessagingClient client(7, tls_broker.Address(), std::make_unique<Platform::Mqtt::PahoMqttClient>(), kFast);
  MessagingEvents events(client);
  Await(client.ConnectAsUser(1001, "s3cr3t-token"));
  ASSERT_TRUE(events.connected.WaitFor(1));
  EXPECT_TRUE(tls_broker.WaitForLog("(p5, c1, k15, u'1001')"));

  // The plain broker of the fixture does not speak TLS: no connection.
  MessagingClient plain(7, broker_->Address(), std::make_unique<Platform::Mqtt::PahoMqttClient>(), kFast);
  MessagingEvents refused(plain);
  Await(plain.ConnectAsUser(1001, "s3cr3t-token"));
  ASSERT_TRUE(refused.failed.WaitFor(1));
  // A failed TLS handshake brings no MQTT result code, so the client reports its fallback.
  EXPECT_EQ(refused.failed.At(0), ConnectResultCode::ServerUnavailable);
}

// The broker's administrative disconnect (a plain broker does not send one: a scripted peer)
// while the session is sending its subscriptions: the stop it causes ends at once rather than
// after the communication time-out, and a sign-in right after it connects. Each round hands
// the session many topics, so that a SUBSCRIBE is on its way when the DISCONNECT comes.
TEST(MessagingPeerTest, AnAdministrativeDisconnectWhileSubscribingStopsAtOnceAndASignInRightAfterConnects) {
  Platform::Testing::TestEngine engine{{.manual_clock = false}};
  ScriptedMqttBroker peer;
  // The 100 s time-out is far beyond the 5 s waits below, so a stop that had to sit it out would
  // fail the test instead of merely slowing it down.
  MessagingClient client(7, peer.Host() + ":" + std::to_string(peer.Port()),
                         std::make_unique<Platform::Mqtt::PahoMqttClient>(),
                         {.reconnect_delay = 50ms, .connection_check_interval = 50ms, .communication_timeout = 100s});
  MessagingEvents events(client);
  const auto admin = std::make_pair(DisconnectReason::AdministrativeAction, true);
  Await(client.ConnectAsUser(1001, "token"));
  for (size_t round = 0; round < 5; ++round) {
    SCOPED_TRACE(round);
    // Round 0 waits for the sign-in above the loop, and later rounds for the one made at the end
    // of the round before.
    ASSERT_TRUE(events.connected.WaitFor(round + 1, 5s));
    const size_t subscribed = peer.SubscribeCount();
    for (int i = 0; i < 30; ++i) client.OpenSubscribingConnection("t/" + std::to_string(i));
    // Rounds 0 to 4 wait for 1, 2, 3, 1 and 2 new subscribes, so the disconnect strikes at
    // different points of the sending.
    ASSERT_TRUE(peer.WaitForSubscribes(subscribed + 1 + round % 3));
    // Reason code 152 reaches the client as AdministrativeAction, the value compared below.
    ASSERT_TRUE(peer.SendDisconnect(152, "signed in elsewhere"));
    ASSERT_TRUE(events.disconnected.WaitFor(round + 1, 5s));
    EXPECT_EQ(events.disconnected.At(round), admin);

    // Signing in again waits for the stopped session's end.
    auto sign_in = client.ConnectAsUser(1001, "token");
    ASSERT_TRUE(WaitForTask(sign_in, 5s)) << "the stopped session did not end";
    EXPECT_TRUE(sign_in.IsCompletedSuccessfully());
  }
  // One sign-in before the loop and one in each of the five rounds make six.
  ASSERT_TRUE(events.connected.WaitFor(6, 5s));
  auto stop = client.Disconnect();
  ASSERT_TRUE(WaitForTask(stop, 5s));
  EXPECT_TRUE(peer.WaitForConnections(6));
}

}  // namespace
}  // namespace Korvane::Infra::Messaging
