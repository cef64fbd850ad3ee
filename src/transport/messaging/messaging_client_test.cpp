/*
 * Drives the push client through a fake protocol client that records each connect, subscribe and
 * disconnect, and lets a test queue connect answers, deliver messages or drop the line. The
 * parsing test needs no connection. The fixture's tests mostly sign in, open subscriptions, make
 * the fake act, and then compare the fake's records, the raised events and the captured log. The
 * session works on other threads, so a test waits for a condition before it compares; that
 * something does not happen is shown by letting a short wait run out.
 */
#include "transport/messaging/messaging_client.h"

#include <gtest/gtest.h>

#include "platform/mqtt/testing/fake_mqtt_client.h"
#include "testing/log_capture.h"
#include "testing/task_waits.h"
#include "testing/test_engine.h"
#include "transport/messaging/testing/messaging_events.h"

namespace Korvane::Infra::Messaging {
namespace {

using namespace std::chrono_literals;
using Platform::Mqtt::ApplicationMessage;
using Platform::Mqtt::ConnectResultCode;
using Platform::Mqtt::DisconnectReason;
using Platform::Mqtt::Testing::FakeMqttClient;
using Platform::Testing::Await;
using Platform::Testing::LogCapture;
using Testing::MessagingEvents;

// With a 10 ms reconnect delay, the 100 ms waits that look for an unwanted attempt span about ten
// delays. The 2 s timeout leaves room for a slow test machine.
constexpr MessagingTimings kFast{.reconnect_delay = 10ms,
                                 .connection_check_interval = 10ms,
                                 .communication_timeout = 2s};

TEST(ParseMqttServerUrl, HostAndPort) {
  struct Case {
    const char* url;
    const char* host;
    int32_t port;
  };
  const Case valid[] = {
      {"push.example.com", "push.example.com", 1883},
      {"push.example.com:8883", "push.example.com", 8883},
      {" push ", " push ", 1883},  // nothing is trimmed
      {"h:-1", "h", -1},           // any 32-bit number passes; connecting then fails
      {"h:70000", "h", 70000},
      {"h:+42", "h", 42},
      {"", "", 1883},
  };
  for (const auto& c : valid) {
    auto [host, port] = MessagingClient::ParseMqttServerUrl(c.url);
    EXPECT_EQ(host, c.host) << c.url;
    EXPECT_EQ(port, c.port) << c.url;
  }
  const std::pair<const char*, const char*> invalid[] = {
      {"push.example.com:", "Invalid port number in server URL."},
      {"h:1x", "Invalid port number in server URL."},
      {"h: 1", "Invalid port number in server URL."},
      {"h:2147483648", "Invalid port number in server URL."},
      {"h:++1", "Invalid port number in server URL."},
      {"tcp://h:1883", "Invalid server URL format. Expected format: 'hostname:port' or 'hostname'."},
      {"::1", "Invalid server URL format. Expected format: 'hostname:port' or 'hostname'."},
  };
  for (const auto& [url, text] : invalid) {
    try {
      MessagingClient::ParseMqttServerUrl(url);
      // Reached only when nothing was thrown. An exception of another type is not caught below and
      // fails the test by itself.
      ADD_FAILURE() << url << " accepted";
    } catch (const Platform::ArgumentException& e) {
      EXPECT_EQ(e.Message(), text) << url;
    }
  }
  // The constructor parses the address too, so a malformed one fails there, before any sign-in.
  EXPECT_THROW(MessagingClient(7, "a:b:c", std::make_unique<FakeMqttClient>()), Platform::ArgumentException);
}

class MessagingClientTest : public ::testing::Test {
 protected:
  MessagingClientTest() {
    auto fake = std::make_unique<FakeMqttClient>();
    // Taken before the move: the client owns the fake from then on, so this pointer is good only
    // while client_ lives.
    fake_ = fake.get();
    client_ = std::make_unique<MessagingClient>(7, "push.example.com:1884", std::move(fake), kFast);
    // Subscribed before any test signs in, so the records hold the events from the first attempt
    // on.
    events_ = std::make_unique<MessagingEvents>(*client_);
  }
  // ConnectAsUser returns before the broker has answered, so tests that need the line up wait here
  // first.
  bool Connected() {
    return fake_->WaitUntil([&] { return fake_->IsConnected(); });
  }

  // Members are destroyed in reverse order: the event records go first, then the client, while the
  // log capture and the engine still exist.
  Platform::Testing::TestEngine engine_{{.manual_clock = false}};
  LogCapture log_;
  FakeMqttClient* fake_ = nullptr;
  std::unique_ptr<MessagingClient> client_;
  std::unique_ptr<MessagingEvents> events_;
};

TEST_F(MessagingClientTest, ConnectsAsTheUserAndSubscribesWithRisingIdentifiers) {
  Await(client_->ConnectAsUser(1001, "s3cr3t-token"));
  auto first = client_->OpenSubscribingConnection("emberwake/new-item/1001");
  auto second = client_->OpenSubscribingConnection("emberwake/gift-code/1001");
  ASSERT_TRUE(Connected());
  ASSERT_TRUE(events_->connected.WaitFor(1));
  // Both topics may be opened before the connection is up; the session holds them and sends them
  // once connected. The wait covers that gap.
  ASSERT_TRUE(fake_->WaitUntil([&] { return fake_->Subscribes().size() == 2; }));

  auto options = fake_->Connects().at(0);
  EXPECT_EQ(options.host, "push.example.com");
  EXPECT_EQ(options.port, 1884);
  EXPECT_EQ(options.user_name, "1001");
  EXPECT_EQ(options.password, "s3cr3t-token");
  EXPECT_TRUE(options.client_id.starts_with("7_1001_")) << options.client_id;
  EXPECT_EQ(options.keep_alive, 15s);
  EXPECT_TRUE(options.clean_start);
  EXPECT_EQ(options.session_expiry_interval, 0u);
  EXPECT_FALSE(options.tls.enabled);
  EXPECT_TRUE(options.user_properties.empty());

  EXPECT_EQ(first->ReceiverId(), 1u);
  EXPECT_EQ(first->SubscribeTopic(), "c/emberwake/new-item/1001");
  EXPECT_FALSE(first->PublishTopic());
  EXPECT_EQ(first->Client(), client_.get());
  EXPECT_EQ(second->ReceiverId(), 2u);
  // Index 1 is the second topic opened, since the session sends them in the order of opening.
  const auto request = fake_->Subscribes().at(1);
  ASSERT_EQ(request.topic_filters.size(), 1u);
  EXPECT_EQ(request.topic_filters[0].topic, "c/emberwake/gift-code/1001");
  EXPECT_EQ(request.topic_filters[0].qos, Platform::Mqtt::QualityOfService::AtLeastOnce);
  EXPECT_FALSE(request.topic_filters[0].no_local);
  EXPECT_FALSE(request.topic_filters[0].retain_as_published);
  EXPECT_EQ(request.topic_filters[0].retain_handling, Platform::Mqtt::RetainHandling::SendAtSubscribe);
  EXPECT_EQ(request.subscription_identifier, 2u);
  EXPECT_EQ(log_.Count("Connected to messageing broker"), 1u);

  // A second sign-in: clean disconnect, receivers forgotten, a new client id; identifiers go on.
  Await(client_->ConnectAsUser(1002, "other", std::vector<Platform::Mqtt::UserProperty>{{"a", "1"}, {"b", "2"}}));
  // Needs no wait: the second sign-in disconnects and clears the receivers before its task
  // completes.
  EXPECT_EQ(client_->ReceiverCount(), 0u);
  auto third = client_->OpenSubscribingConnection("common/user-status/1002");
  EXPECT_EQ(third->ReceiverId(), 3u);
  // The fake counts over both connections: two subscribes from the first sign-in and one from the
  // second. Had the old topics been sent again, the journal below would show extra entries.
  ASSERT_TRUE(fake_->WaitUntil([&] { return fake_->Subscribes().size() == 3; }));
  auto journal = fake_->Journal();
  EXPECT_EQ(journal, (std::vector<std::string>{"connect", "subscribe c/emberwake/new-item/1001 #1",
                                               "subscribe c/emberwake/gift-code/1001 #2", "disconnect 0",
                                               "connect", "subscribe c/common/user-status/1002 #3"}));
  auto again = fake_->Connects().at(1);
  EXPECT_TRUE(again.client_id.starts_with("7_1002_"));
  EXPECT_EQ(again.user_properties, (std::vector<Platform::Mqtt::UserProperty>{{"a", "1"}, {"b", "2"}}));
  ASSERT_TRUE(events_->disconnected.WaitFor(1));  // logged before it is raised
  // The broker's reason text stands between the reason and the comma. It is empty here, which
  // leaves the space before the comma; with a text the line reads "AdministrativeAction signed in
  // elsewhere, ".
  EXPECT_EQ(log_.Count("disconnected from mqtt server, reason: NormalDisconnection , wasConnected: True"), 1u);

  Await(client_->Disconnect());
  EXPECT_EQ(client_->ReceiverCount(), 0u);
  // Runs last, so the search covers the log of both sign-ins and of the sign-out.
  for (const auto& line : log_.Messages()) EXPECT_EQ(line.find("s3cr3t-token"), std::string::npos) << line;
}

TEST_F(MessagingClientTest, MessagesGoToTheReceiversTheirIdentifiersName) {
  Await(client_->ConnectAsUser(1001, "token"));
  auto one = client_->OpenSubscribingConnection("a");
  auto two = client_->OpenSubscribingConnection("b");
  // The handlers run on the client's event thread while the test reads the list, so both sides
  // take this lock.
  std::mutex mu;
  std::vector<std::string> seen;
  auto record = [&](const std::string& line) {
    std::lock_guard lock(mu);
    seen.push_back(line);
  };
  auto text_one = one->OnReceiveStringMessage.Subscribe(
      [&](const std::string& text, const std::string& type) { record("1 text " + text + " " + type); });
  auto raw_one = one->OnReceiveMessage.Subscribe(
      [&](const std::string& payload, const std::string&, const std::string& correlation) {
        record("1 raw " + payload + " " + correlation);
      });
  auto text_two = two->OnReceiveStringMessage.Subscribe(
      [&](const std::string& text, const std::string&) { record("2 text " + text); });
  ASSERT_TRUE(Connected());

  // Identifiers decide the order: receiver 2 comes first and has only a text handler, then
  // receiver 1 gets the raw event before the text one. 99 names no receiver and is skipped without
  // ending the dispatch. That makes three lines.
  fake_->Deliver({.topic = "c/b", .payload = "hi", .payload_format_indicator = 1, .content_type = "text/plain",
                  .correlation_data = "cd", .subscription_identifiers = {2, 1, 99}});
  // Indicator 0 raises the raw event only, although receiver 1 has a text handler too. There is no
  // correlation data, so its line ends in a space.
  fake_->Deliver({.topic = "c/a", .payload = "bytes", .payload_format_indicator = 0, .subscription_identifiers = {1}});
  fake_->Deliver({.topic = "c/a", .payload = "lost", .payload_format_indicator = 1});  // no identifier
  // The topic plays no part in the routing: this comes in on "c/a", but identifier 2 hands it to
  // the receiver of "b". The byte FF is not valid UTF-8 and reads as U+FFFD, which is EF BF BD in
  // UTF-8.
  fake_->Deliver({.topic = "c/a", .payload = "bad \xFF", .payload_format_indicator = 1, .subscription_identifiers = {2}});
  // Three lines from the first message, one from the second, none from the third and one from the
  // last make five.
  ASSERT_TRUE(fake_->WaitUntil([&] {
    std::lock_guard lock(mu);
    return seen.size() == 5;
  }));
  EXPECT_EQ(seen, (std::vector<std::string>{"2 text hi", "1 raw hi cd", "1 text hi text/plain", "1 raw bytes ",
                                            "2 text bad \xEF\xBF\xBD"}));
}

TEST_F(MessagingClientTest, AReceiverThatThrowsEndsTheDispatchOfThatMessageOnly) {
  Await(client_->ConnectAsUser(1001, "token"));
  auto one = client_->OpenSubscribingConnection("a");
  auto two = client_->OpenSubscribingConnection("b");
  Platform::Testing::EventRecorder<std::string> second;
  auto thrower = one->OnReceiveStringMessage.Subscribe(
      [](const std::string&, const std::string&) { throw Platform::InvalidOperationException("receiver fails"); });
  auto recorder = two->OnReceiveStringMessage.Subscribe(
      [&](const std::string& text, const std::string&) { second.Add(text); });
  ASSERT_TRUE(Connected());
  // Receiver 1 is named first and throws, so receiver 2 does not get "x" although the message
  // names it as well.
  fake_->Deliver({.topic = "c/a", .payload = "x", .payload_format_indicator = 1, .subscription_identifiers = {1, 2}});
  fake_->Deliver({.topic = "c/b", .payload = "y", .payload_format_indicator = 1, .subscription_identifiers = {2}});
  // Messages are dispatched in order, so an "x" for receiver 2 would have been recorded before
  // "y". One item that equals "y" therefore proves that "x" was cut off and that the next message
  // still got through.
  ASSERT_TRUE(second.WaitFor(1));
  EXPECT_EQ(second.Items(), std::vector<std::string>{"y"});
  EXPECT_EQ(log_.Count(Platform::LogType::Warning, "Unexpected exception when handling message"), 1u);
  EXPECT_EQ(log_.Count(Platform::LogType::Warning, "InvalidOperationException: receiver fails"), 1u);
}

TEST_F(MessagingClientTest, AdministrativeDisconnectStopsTheSessionOtherReasonsReconnect) {
  Await(client_->ConnectAsUser(1001, "token"));
  client_->OpenSubscribingConnection("a");
  ASSERT_TRUE(fake_->WaitUntil([&] { return fake_->Subscribes().size() == 1; }));
  ASSERT_TRUE(fake_->DropConnection(DisconnectReason::ServerShuttingDown, "bye"));
  ASSERT_TRUE(events_->connected.WaitFor(2));  // reconnected by itself, and subscribed again
  // The second subscribe is the same topic, sent again by the session on the new connection; the
  // test opened it only once.
  ASSERT_TRUE(fake_->WaitUntil([&] { return fake_->Subscribes().size() == 2; }));
  ASSERT_TRUE(fake_->DropConnection(DisconnectReason::AdministrativeAction, "signed in elsewhere"));
  // Counts both drops, the retried one and the final one, so index 0 below is the shutdown and
  // index 1 the administrative action.
  ASSERT_TRUE(events_->disconnected.WaitFor(2));
  EXPECT_EQ(events_->disconnected.At(0), std::make_pair(DisconnectReason::ServerShuttingDown, true));
  EXPECT_EQ(events_->disconnected.At(1), std::make_pair(DisconnectReason::AdministrativeAction, true));
  EXPECT_EQ(log_.Count("disconnected from mqtt server, reason: AdministrativeAction signed in elsewhere, "
                       "wasConnected: True"),
            1u);
  // The session need not have stopped yet when the disconnect event is seen, so its state is
  // awaited and not checked at once.
  ASSERT_TRUE(fake_->WaitUntil([&] { return !client_->Session().IsStarted(); }));
  // Several reconnect delays later there was no new attempt, and no DISCONNECT on a closed line.
  EXPECT_FALSE(fake_->WaitUntil([&] { return fake_->Connects().size() > 2; }, 100ms));
  EXPECT_TRUE(fake_->Disconnects().empty());
  EXPECT_EQ(client_->ReceiverCount(), 1u);  // kept, but the next sign-in uses new identifiers

  Await(client_->ConnectAsUser(1001, "token"));
  auto next = client_->OpenSubscribingConnection("a");
  EXPECT_EQ(next->ReceiverId(), 2u);
  // Three in all: the first subscribe, its repeat after the reconnect, and the new one under
  // identifier 2.
  ASSERT_TRUE(fake_->WaitUntil([&] { return fake_->Subscribes().size() == 3; }));
  EXPECT_EQ(fake_->Journal().back(), "subscribe c/a #2");
}

TEST_F(MessagingClientTest, ConnectFailuresAreReportedAndOnlyNotAuthorizedStops) {
  // Each attempt takes one queued answer, in this order. The refusal that stops the session comes
  // last, so reaching it shows that the two failures before it were retried.
  fake_->QueueConnectAnswer(FakeMqttClient::Fail("no route"));
  fake_->QueueConnectAnswer(FakeMqttClient::Refuse(ConnectResultCode::BadUserNameOrPassword));
  fake_->QueueConnectAnswer(FakeMqttClient::Refuse(ConnectResultCode::NotAuthorized));
  Await(client_->ConnectAsUser(1001, "s3cr3t-token"));
  ASSERT_TRUE(events_->failed.WaitFor(3));
  ASSERT_TRUE(fake_->WaitUntil([&] { return !client_->Session().IsStarted(); }));
  // The first attempt got no CONNACK at all, so it is reported as ServerUnavailable; the other two
  // carry the broker's own code.
  EXPECT_EQ(events_->failed.Items(), (std::vector<ConnectResultCode>{ConnectResultCode::ServerUnavailable,
                                                                     ConnectResultCode::BadUserNameOrPassword,
                                                                     ConnectResultCode::NotAuthorized}));
  EXPECT_FALSE(fake_->WaitUntil([&] { return fake_->Connects().size() > 3; }, 100ms));
  EXPECT_EQ(log_.Count("failed connecting to messageing broker: MqttCommunicationException: no route"), 1u);
  EXPECT_EQ(log_.Count("failed connecting to messageing broker: MqttConnectingFailedException: Connecting with "
                       "MQTT server failed (NotAuthorized)."),
            1u);
  // Every failed attempt also ends as a disconnect that was never connected.
  ASSERT_TRUE(events_->disconnected.WaitFor(3));
  EXPECT_EQ(events_->disconnected.At(2), std::make_pair(DisconnectReason::NotAuthorized, false));

  // A later sign-in starts again.
  Await(client_->ConnectAsUser(1001, "new-token"));
  // The three queued answers are used up, so the fake accepts, as it does in the tests that queue
  // none.
  ASSERT_TRUE(Connected());
  for (const auto& line : log_.Messages()) EXPECT_EQ(line.find("s3cr3t-token"), std::string::npos) << line;
}

TEST_F(MessagingClientTest, HandlersThatThrowDoNotReachTheSession) {
  // A standard exception, not one of the platform's own, so the client's guard around handlers has
  // to catch more than Platform exceptions.
  auto thrower = client_->OnConnectionFailed.Subscribe([](ConnectResultCode) { throw std::runtime_error("boom"); });
  fake_->QueueConnectAnswer(FakeMqttClient::Fail());
  Await(client_->ConnectAsUser(1001, "token"));
  ASSERT_TRUE(Connected());  // retried after the throwing handler
  // The failed attempt raised the event before the retry connected, so the entry is already in the
  // log here.
  EXPECT_EQ(log_.Count("a handler of OnConnectionFailed failed"), 1u);
}

TEST_F(MessagingClientTest, ATopicTheSessionRefusesRaisesAfterTheReceiverWasAdded) {
  // "#" is allowed only as the last level of an MQTT topic filter, so the session refuses "a/#/b".
  // No sign-in is needed, since the filter is checked when the topic is opened.
  EXPECT_THROW(client_->OpenSubscribingConnection("a/#/b"), Platform::ArgumentException);
  EXPECT_EQ(client_->ReceiverCount(), 1u);
  // The refused topic used up identifier 1 and its receiver stays in the map, so the next one gets
  // 2.
  EXPECT_EQ(client_->OpenSubscribingConnection("a")->ReceiverId(), 2u);
}

}  // namespace
}  // namespace Korvane::Infra::Messaging
