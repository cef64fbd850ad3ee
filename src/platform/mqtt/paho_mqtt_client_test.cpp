#include "platform/mqtt/paho_mqtt_client.h"

#include <optional>
#include <thread>

#include <gtest/gtest.h>

#include "platform/mqtt/testing/scripted_mqtt_broker.h"
#include "platform/mqtt/testing/wire_peer.h"
#include "testing/event_recorder.h"
#include "testing/free_port.h"
#include "testing/mosquitto_broker.h"
#include "testing/task_waits.h"
#include "testing/test_engine.h"
#include "testing/test_pki.h"

namespace Platform::Mqtt {
namespace {

using namespace std::chrono_literals;
using Platform::Testing::Await;
using Platform::Testing::ErrorAs;
using Platform::Testing::ErrorOf;
using Platform::Testing::EventRecorder;
using Platform::Testing::MosquittoBroker;
using Platform::Testing::WaitForTask;
using Testing::ScriptedMqttBroker;
using Testing::WirePeer;

const std::vector<std::pair<std::string, std::string>> kUsers = {{"1001", "token"}, {"peer", "peer"}};

ClientOptions UserOptions(const std::string& host, int port) {
  return {.host = host, .port = port, .client_id = "7_1001_5", .user_name = "1001", .password = "token"};
}

// A client whose events are recorded.
struct Recorded {
  PahoMqttClient client;
  EventRecorder<ConnectedEventArgs> connected;
  EventRecorder<DisconnectedEventArgs> disconnected;
  EventRecorder<ApplicationMessage> messages;
  Subscription a = client.Connected.Subscribe(connected.Handler());
  Subscription b = client.Disconnected.Subscribe(disconnected.Handler());
  Subscription c = client.MessageReceived.Subscribe(
      [this](const MessageReceivedEventArgs& e) { messages.Add(e.message); });
};

// The client reads as connected until every disconnected handler has returned: true once it
// reads as disconnected, false after five seconds.
bool WaitUntilDisconnected(const PahoMqttClient& client) {
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (client.IsConnected() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  return !client.IsConnected();
}

class PahoMqttClientTest : public ::testing::Test {
 protected:
  void SetUp() override { KORVANE_SKIP_WITHOUT_MOSQUITTO(); }
  Platform::Testing::TestEngine engine_{{.manual_clock = false}};
};

TEST_F(PahoMqttClientTest, ConnectsAsGivenAndDisconnectsCleanly) {
  MosquittoBroker broker({.allow_anonymous = false, .users = kUsers});
  Recorded r;
  ConnectResult result = Await(r.client.ConnectAsync(UserOptions(broker.Host(), broker.Port())));
  EXPECT_EQ(result.result_code, ConnectResultCode::Success);
  EXPECT_FALSE(result.is_session_present);
  EXPECT_TRUE(r.client.IsConnected());
  ASSERT_TRUE(r.connected.WaitFor(1));
  // MQTT 5, clean start, 15 s keep-alive, the user id as user name.
  EXPECT_TRUE(broker.WaitForLog("as 7_1001_5 (p5, c1, k15, u'1001')"));

  Await(r.client.DisconnectAsync());
  EXPECT_FALSE(r.client.IsConnected());
  ASSERT_TRUE(r.disconnected.WaitFor(1));
  EXPECT_TRUE(r.disconnected.At(0).client_was_connected);
  EXPECT_EQ(r.disconnected.At(0).reason, DisconnectReason::NormalDisconnection);
  EXPECT_TRUE(broker.WaitForLog("Received DISCONNECT from 7_1001_5"));
  Await(r.client.DisconnectAsync());  // not connected: nothing to do

  // The same client connects again, under another id too.
  Await(r.client.ConnectAsync(UserOptions(broker.Host(), broker.Port())));
  auto other = UserOptions(broker.Host(), broker.Port());
  other.client_id = "7_1001_6";
  EXPECT_TRUE(ErrorAs<InvalidOperationException>(ErrorOf(r.client.ConnectAsync(other))));
  Await(r.client.DisconnectAsync());
  Await(r.client.ConnectAsync(other));
  EXPECT_TRUE(broker.WaitForLog("as 7_1001_6 (p5"));
  EXPECT_EQ(r.connected.Count(), 3u);
  EXPECT_EQ(r.disconnected.Count(), 2u);
}

TEST_F(PahoMqttClientTest, FailedConnectsSayWhyAndRaiseDisconnected) {
  MosquittoBroker broker({.allow_anonymous = false, .users = kUsers});
  ScriptedMqttBroker peer;
  peer.Script({.connack = 134});
  peer.Script({.connack = std::nullopt});
  const int closed_port = Platform::Testing::FreePort();

  struct Case {
    const char* name;
    ClientOptions options;
    std::optional<ConnectResultCode> refused;  // else a communication error
    bool timed_out = false;
    bool reaches_network = true;
  };
  auto bad_password = UserOptions(broker.Host(), broker.Port());
  bad_password.password = "wrong";
  auto hangs = UserOptions(peer.Host(), peer.Port());
  hangs.timeout = 300ms;
  const Case cases[] = {
      // The broker refuses a wrong password as not authorized.
      {"wrong password", bad_password, ConnectResultCode::NotAuthorized},
      {"scripted refusal", UserOptions(peer.Host(), peer.Port()), ConnectResultCode::BadUserNameOrPassword},
      {"nobody listening", UserOptions("127.0.0.1", closed_port), std::nullopt},
      {"no CONNACK", hangs, std::nullopt, true},
      {"port out of range", UserOptions("127.0.0.1", 70000), std::nullopt, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Recorded r;
    auto error = ErrorOf(r.client.ConnectAsync(c.options));
    EXPECT_FALSE(r.client.IsConnected());
    auto* failure = ErrorAs<MqttCommunicationException>(error);
    ASSERT_TRUE(failure) << DescribeException(error);
    auto* refusal = ErrorAs<MqttConnectingFailedException>(error);
    EXPECT_EQ(refusal != nullptr, c.refused.has_value());
    if (refusal) {
      EXPECT_EQ(refusal->ResultCode(), *c.refused);
    }
    EXPECT_EQ(ErrorAs<MqttCommunicationTimedOutException>(error) != nullptr, c.timed_out);
    if (!c.reaches_network || c.timed_out) continue;
    ASSERT_TRUE(r.disconnected.WaitFor(1));
    auto event = r.disconnected.At(0);
    EXPECT_FALSE(event.client_was_connected);
    EXPECT_EQ(static_cast<int>(event.reason),
              c.refused ? static_cast<int>(*c.refused) : static_cast<int>(DisconnectReason::UnspecifiedError));
    EXPECT_EQ(event.connect_result.has_value(), c.refused.has_value());
    EXPECT_EQ(r.connected.Count(), 0u);
  }
}

TEST_F(PahoMqttClientTest, SubscriptionIdentifiersAndMessagePropertiesArrive) {
  MosquittoBroker broker({.allow_anonymous = false, .users = kUsers});
  Recorded r;
  Await(r.client.ConnectAsync(UserOptions(broker.Host(), broker.Port())));
  auto granted = Await(r.client.SubscribeAsync({.topic_filters = {{.topic = "c/a/b"}}, .subscription_identifier = 1}));
  EXPECT_EQ(granted.reason_codes, std::vector<uint8_t>{1});
  Await(r.client.SubscribeAsync({.topic_filters = {{.topic = "c/a/#", .qos = QualityOfService::AtMostOnce}},
                                 .subscription_identifier = 2}));

  WirePeer peer(broker.Host(), broker.Port(), {.user_name = "peer", .password = "peer"});
  const std::string payload("te\0xt \xE4\xBD\xA0", 9);
  peer.Publish({.topic = "c/a/b", .payload = payload, .qos = QualityOfService::AtLeastOnce,
                .payload_format_indicator = 1, .content_type = "text/plain",
                .correlation_data = std::string("\x01\x00\x02", 3),
                .user_properties = {{"k", "v"}, {"k", "w"}}});
  ASSERT_TRUE(r.messages.WaitFor(2));
  std::vector<uint32_t> ids;
  for (const auto& m : r.messages.Items()) {
    ASSERT_EQ(m.subscription_identifiers.size(), 1u);
    ids.push_back(m.subscription_identifiers[0]);
    EXPECT_EQ(m.topic, "c/a/b");
    EXPECT_EQ(m.payload, payload);
    EXPECT_EQ(m.payload_format_indicator, 1);
    EXPECT_EQ(m.content_type, "text/plain");
    EXPECT_EQ(m.correlation_data, std::string("\x01\x00\x02", 3));
    EXPECT_EQ(m.user_properties, (std::vector<UserProperty>{{"k", "v"}, {"k", "w"}}));
  }
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<uint32_t>{1, 2}));

  Await(r.client.UnsubscribeAsync({.topic_filters = {"c/a/#"}}));
  peer.Publish({.topic = "c/a/b", .payload = "plain", .qos = QualityOfService::AtLeastOnce});
  ASSERT_TRUE(r.messages.WaitFor(3));
  auto last = r.messages.At(2);
  EXPECT_EQ(last.subscription_identifiers, std::vector<uint32_t>{1});
  EXPECT_EQ(last.payload_format_indicator, 0);
  EXPECT_TRUE(last.content_type.empty());

  // Our own publish reaches the other peer with its properties.
  peer.Subscribe("c/out");
  Await(r.client.PublishAsync({.topic = "c/out", .payload = "ours", .qos = QualityOfService::AtLeastOnce,
                               .payload_format_indicator = 1, .content_type = "text/plain"}));
  ASSERT_TRUE(peer.WaitForReceived(1));
  EXPECT_EQ(peer.Received()[0].payload, "ours");
  EXPECT_EQ(peer.Received()[0].payload_format_indicator, 1);
  EXPECT_EQ(peer.Received()[0].content_type, "text/plain");
}

TEST_F(PahoMqttClientTest, HandlersMayCallTheClient) {
  MosquittoBroker broker({.allow_anonymous = false, .users = kUsers});
  Recorded r;
  // Subscribing from inside the connected handler, unsubscribing from inside a message handler:
  // the handlers run on the pool, never on Paho's threads.
  std::vector<Task<SubscribeResult>> subscribed;
  std::vector<Task<void>> unsubscribed;
  std::mutex mu;
  auto on_connected = r.client.Connected.Subscribe([&](const ConnectedEventArgs&) {
    std::lock_guard lock(mu);
    subscribed.push_back(r.client.SubscribeAsync({.topic_filters = {{.topic = "c/x"}}, .subscription_identifier = 9}));
  });
  auto on_message = r.client.MessageReceived.Subscribe([&](const MessageReceivedEventArgs&) {
    std::lock_guard lock(mu);
    if (unsubscribed.empty()) unsubscribed.push_back(r.client.UnsubscribeAsync({.topic_filters = {"c/x"}}));
  });
  Await(r.client.ConnectAsync(UserOptions(broker.Host(), broker.Port())));
  ASSERT_TRUE(r.connected.WaitFor(1));
  ASSERT_TRUE(broker.WaitForLog("Sending SUBACK to 7_1001_5"));
  WirePeer peer(broker.Host(), broker.Port(), {.user_name = "peer", .password = "peer"});
  peer.Publish({.topic = "c/x", .payload = "1", .qos = QualityOfService::AtLeastOnce});
  ASSERT_TRUE(r.messages.WaitFor(1));
  EXPECT_TRUE(broker.WaitForLog("Received UNSUBSCRIBE from 7_1001_5"));
  std::lock_guard lock(mu);
  EXPECT_EQ(Await(subscribed.at(0)).reason_codes, std::vector<uint8_t>{1});
  Await(unsubscribed.at(0));
}

TEST_F(PahoMqttClientTest, TheBrokersDisconnectCarriesItsReason) {
  ScriptedMqttBroker peer;
  Recorded r;
  Await(r.client.ConnectAsync(UserOptions(peer.Host(), peer.Port())));
  ASSERT_TRUE(peer.WaitForConnections(1));
  EXPECT_EQ(peer.Connects()[0].client_id, "7_1001_5");
  ASSERT_TRUE(peer.SendDisconnect(152, "signed in elsewhere"));
  ASSERT_TRUE(r.disconnected.WaitFor(1));
  auto event = r.disconnected.At(0);
  EXPECT_TRUE(event.client_was_connected);
  EXPECT_EQ(event.reason, DisconnectReason::AdministrativeAction);
  EXPECT_EQ(event.reason_string, "signed in elsewhere");
  EXPECT_TRUE(WaitUntilDisconnected(r.client));
  EXPECT_FALSE(r.disconnected.WaitFor(2, 100ms));  // reported once
}

// Paho keeps an operation that it took while connected and had not sent when the connection
// ended, and never answers it: it must not wait out the communication time-out (100 s here).
// Subscribes go out back to back while the broker ends the connection (its DISCONNECT, or the
// broker process killed), so some of them fall into that gap.
TEST_F(PahoMqttClientTest, OperationsCaughtByTheEndOfTheConnectionEndAtOnce) {
  for (const bool killed : {false, true}) {
    for (int round = 0; round < 10; ++round) {
      SCOPED_TRACE(std::string(killed ? "broker killed, round " : "DISCONNECT 152, round ") + std::to_string(round));
      ScriptedMqttBroker peer;
      // A fresh broker (and port) each round: a killed broker's port may go to another test.
      std::optional<MosquittoBroker> broker;
      if (killed) broker.emplace(Platform::Testing::MosquittoOptions{.allow_anonymous = false, .users = kUsers});
      Recorded r;
      Await(r.client.ConnectAsync(killed ? UserOptions(broker->Host(), broker->Port())
                                         : UserOptions(peer.Host(), peer.Port())));
      std::vector<Task<SubscribeResult>> sent;
      for (uint32_t id = 1;; ++id) {
        sent.push_back(r.client.SubscribeAsync({.topic_filters = {{.topic = "c/a"}}, .subscription_identifier = id}));
        if (id == 20 && killed) broker->Kill();
        if (id == 20 && !killed) ASSERT_TRUE(peer.SendDisconnect(152));
        if (sent.back().IsFaulted() || id > 100000) break;
      }
      for (const auto& task : sent) {
        ASSERT_TRUE(WaitForTask(task, 5s)) << "a subscribe waited for its time-out";
        if (auto error = task.Exception()) {
          EXPECT_TRUE(ErrorAs<MqttCommunicationException>(error)) << DescribeException(error);
          EXPECT_FALSE(ErrorAs<MqttCommunicationTimedOutException>(error)) << DescribeException(error);
        }
      }
    }
  }
}

// A DISCONNECT asked for while the broker's own end is being reported ends after the
// Disconnected handlers, so whoever waits for it finds the client disconnected.
TEST_F(PahoMqttClientTest, ADisconnectDuringTheBrokersEndFinishesAfterTheHandlers) {
  ScriptedMqttBroker peer;
  Recorded r;
  // (the task, whether it was still pending when the handler returned)
  EventRecorder<std::pair<Task<void>, bool>> asked;
  auto on_disconnected = r.client.Disconnected.Subscribe([&](const DisconnectedEventArgs&) {
    auto task = r.client.DisconnectAsync();
    asked.Add({task, !task.IsCompleted()});
  });
  Await(r.client.ConnectAsync(UserOptions(peer.Host(), peer.Port())));
  ASSERT_TRUE(peer.SendDisconnect(152));
  ASSERT_TRUE(asked.WaitFor(1));
  EXPECT_TRUE(asked.At(0).second);
  Await(asked.At(0).first);
  EXPECT_FALSE(r.client.IsConnected());
  EXPECT_EQ(r.disconnected.Count(), 1u) << "one end, reported once";
}

TEST_F(PahoMqttClientTest, ALostConnectionIsReportedOnceAndOperationsThenFail) {
  MosquittoBroker broker({.allow_anonymous = false, .users = kUsers});
  Recorded r;
  Await(r.client.ConnectAsync(UserOptions(broker.Host(), broker.Port())));
  broker.Kill();
  ASSERT_TRUE(r.disconnected.WaitFor(1));
  EXPECT_TRUE(r.disconnected.At(0).client_was_connected);
  EXPECT_EQ(r.disconnected.At(0).reason, DisconnectReason::UnspecifiedError);
  EXPECT_TRUE(WaitUntilDisconnected(r.client));
  auto not_connected = ErrorOf(r.client.SubscribeAsync({.topic_filters = {{.topic = "c/a"}}}));
  EXPECT_TRUE(ErrorAs<MqttCommunicationException>(not_connected)) << DescribeException(not_connected);
  EXPECT_TRUE(ErrorAs<ArgumentException>(ErrorOf(r.client.SubscribeAsync({.topic_filters = {{.topic = "c/#/a"}}}))));

  broker.Start();
  Await(r.client.ConnectAsync(UserOptions(broker.Host(), broker.Port())));
  EXPECT_EQ(r.connected.Count(), 2u);
  EXPECT_EQ(r.disconnected.Count(), 1u);
}

TEST_F(PahoMqttClientTest, TlsChecksTheBrokersChainAndName) {
  Platform::Testing::TestPki pki;
  MosquittoBroker good({.allow_anonymous = false, .users = kUsers,
                        .tls_cert_chain_path = pki.Leaf().chain_path, .tls_key_path = pki.Leaf().key_path});
  MosquittoBroker wrong_name({.allow_anonymous = false, .users = kUsers,
                              .tls_cert_chain_path = pki.WrongNameLeaf().chain_path,
                              .tls_key_path = pki.WrongNameLeaf().key_path});
  auto tls = [&](const MosquittoBroker& broker, std::string ca) {
    auto options = UserOptions(broker.Host(), broker.Port());
    options.tls = {.enabled = true, .ca_file = std::move(ca)};
    options.timeout = 5s;
    return options;
  };
  {
    PahoMqttClient client;
    Await(client.ConnectAsync(tls(good, pki.CaBundlePath())));
    EXPECT_TRUE(good.WaitForLog("as 7_1001_5 (p5"));
  }
  struct Case {
    const char* name;
    ClientOptions options;
  };
  auto plain = UserOptions(good.Host(), good.Port());
  plain.timeout = 5s;
  const Case refused[] = {
      {"root not trusted", tls(good, "")},
      {"name does not match", tls(wrong_name, pki.CaBundlePath())},
      {"plain TCP to a TLS listener", plain},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    PahoMqttClient client;
    auto error = ErrorOf(client.ConnectAsync(c.options));
    EXPECT_TRUE(ErrorAs<MqttCommunicationException>(error)) << DescribeException(error);
    EXPECT_FALSE(ErrorAs<MqttConnectingFailedException>(error));
  }
}

TEST(MqttTopics, FiltersAndNames) {
  for (const char* valid : {"c/a", "#", "+", "c/+/b", "c/#", "+/+", "/", "c//d"}) {
    EXPECT_NO_THROW(ValidateTopicFilter(valid)) << valid;
  }
  for (const char* invalid : {"", "c/#/d", "c#", "c/a+", "c/+b/d", "##"}) {
    EXPECT_THROW(ValidateTopicFilter(invalid), ArgumentException) << invalid;
  }
  EXPECT_THROW(ValidateTopicFilter(std::string_view("c\0d", 3)), ArgumentException);
  EXPECT_NO_THROW(ValidateTopicName("c/a b"));
  for (const char* invalid : {"", "c/+", "c/#"}) EXPECT_THROW(ValidateTopicName(invalid), ArgumentException);
}

TEST(MqttReasonCodes, NamesAndNumbers) {
  EXPECT_EQ(NameOf(DisconnectReason::AdministrativeAction), "AdministrativeAction");
  EXPECT_EQ(NameOf(DisconnectReason::NormalDisconnection), "NormalDisconnection");
  EXPECT_EQ(NameOf(ConnectResultCode::NotAuthorized), "NotAuthorized");
  EXPECT_EQ(NameOf(static_cast<DisconnectReason>(77)), "77");
}

}  // namespace
}  // namespace Platform::Mqtt
