// The MQTT 5 protocol client: one connection to a broker at a time, no reconnecting of its own
// (the session above it decides when to connect again).
//
//   PahoMqttClient client;
//   auto on_message = client.MessageReceived.Subscribe([](const MessageReceivedEventArgs& e) {
//     ... e.message.topic, e.message.payload, e.message.subscription_identifiers ...
//   });
//   ConnectResult connected = co_await client.ConnectAsync({.host = "127.0.0.1", .port = 1883,
//                                                          .client_id = "7_1001_42",
//                                                          .user_name = "1001", .password = token});
//   co_await client.SubscribeAsync({.topic_filters = {{.topic = "c/a/b"}}, .subscription_identifier = 1});
//   co_await client.DisconnectAsync();
//
// What every implementation guarantees:
// - Operations may be called from any thread, including inside an event handler; none blocks.
//   Their tasks end on the thread pool, never on the network library's own threads, so a
//   continuation may call the client again.
// - Each operation is bounded by the communication time-out of the last ConnectAsync's options
//   and then fails with MqttCommunicationTimedOutException; a cancelled token ends it as
//   cancelled (the packet may still go out).
// - Events are raised on the thread pool, one at a time, in the order the broker's packets came
//   in: Connected before the messages of that connection, Disconnected after them. A handler
//   that throws is logged; the next event still comes. Handlers must not wait for another event
//   of the same client.
// - Disconnected comes once for every connection that ends (the broker's DISCONNECT with its
//   reason, a lost connection as UnspecifiedError, our own DisconnectAsync as its reason) and
//   once after every connect attempt that failed (client_was_connected false; the CONNACK
//   result as reason when the broker refused, else UnspecifiedError). When the broker or the
//   network ended the connection, IsConnected stays true until the Disconnected handlers have
//   returned (operations fail as not connected meanwhile), so whoever reconnects on seeing it
//   false acts after them.
// - When a connection ends, every operation still pending on it ends at once: a DISCONNECT of
//   ours as done, any other as MqttCommunicationException. A DisconnectAsync asked for while
//   the broker's end is being reported ends after the Disconnected handlers have returned (so
//   a handler may ask for it but must not block on it).
//
// Failures: MqttConnectingFailedException (the broker refused the CONNACK; carries the result),
// MqttCommunicationException (no connection, a broken one, TLS refused, not connected),
// MqttCommunicationTimedOutException, ArgumentException (a filter or topic that is not valid),
// InvalidOperationException (connect while connected).
#pragma once

#include <chrono>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/async/cancellation.h"
#include "platform/async/task.h"
#include "platform/base/errors.h"
#include "platform/base/event.h"
#include "platform/mqtt/reason_codes.h"

namespace Platform::Mqtt {

struct UserProperty {
  std::string name{};
  std::string value{};
  bool operator==(const UserProperty&) const = default;
};

enum class QualityOfService : uint8_t { AtMostOnce = 0, AtLeastOnce = 1, ExactlyOnce = 2 };

enum class RetainHandling : uint8_t {
  SendAtSubscribe = 0,
  SendAtSubscribeIfNewSubscriptionOnly = 1,
  DoNotSendOnSubscribe = 2,
};

struct TlsOptions {
  bool enabled = false;
  // PEM file of trusted roots; empty: the system store. The broker's chain and host name are
  // always checked.
  std::string ca_file{};
};

struct ClientOptions {
  std::string host{};
  // A TCP port (1 to 65535); other values fail every connect as a communication error.
  int32_t port = 1883;
  TlsOptions tls{};
  // Empty: the broker assigns one.
  std::string client_id{};
  std::optional<std::string> user_name{};
  // Bytes; never logged.
  std::optional<std::string> password{};
  std::vector<UserProperty> user_properties{};
  std::chrono::seconds keep_alive{15};
  bool clean_start = true;
  // Seconds the broker keeps the session after the connection ends; 0: it drops it at once.
  uint32_t session_expiry_interval = 0;
  // Bounds the connect and every later operation of the connection.
  std::chrono::milliseconds timeout{std::chrono::seconds(100)};
};

struct ConnectResult {
  ConnectResultCode result_code = ConnectResultCode::Success;
  bool is_session_present = false;
  std::string reason_string{};
};

struct TopicFilter {
  std::string topic{};
  QualityOfService qos = QualityOfService::AtLeastOnce;
  bool no_local = false;
  bool retain_as_published = false;
  RetainHandling retain_handling = RetainHandling::SendAtSubscribe;
  bool operator==(const TopicFilter&) const = default;
};

struct SubscribeOptions {
  std::vector<TopicFilter> topic_filters{};
  // 0: none (the protocol's identifiers start at 1).
  uint32_t subscription_identifier = 0;
  std::vector<UserProperty> user_properties{};
  bool operator==(const SubscribeOptions&) const = default;
};

struct SubscribeResult {
  // One per filter, as the broker granted or refused it (0 to 2: the granted QoS).
  std::vector<uint8_t> reason_codes{};
};

struct UnsubscribeOptions {
  std::vector<std::string> topic_filters{};
  std::vector<UserProperty> user_properties{};
};

struct DisconnectOptions {
  DisconnectReason reason = DisconnectReason::NormalDisconnection;
  std::string reason_string{};
};

struct ApplicationMessage {
  std::string topic{};
  // Bytes.
  std::string payload{};
  QualityOfService qos = QualityOfService::AtMostOnce;
  bool retain = false;
  // 0: unspecified bytes, 1: UTF-8 text.
  uint8_t payload_format_indicator = 0;
  std::string content_type{};
  // Bytes.
  std::string correlation_data{};
  std::string response_topic{};
  std::vector<UserProperty> user_properties{};
  // Incoming messages: the identifiers of the subscriptions they matched, in packet order.
  std::vector<uint32_t> subscription_identifiers{};
};

struct ConnectedEventArgs {
  ConnectResult result{};
};

struct DisconnectedEventArgs {
  bool client_was_connected = false;
  DisconnectReason reason = DisconnectReason::NormalDisconnection;
  std::string reason_string{};
  // The refused CONNACK, after a failed connect attempt that got one.
  std::optional<ConnectResult> connect_result{};
  std::exception_ptr exception{};
};

struct MessageReceivedEventArgs {
  ApplicationMessage message{};
};

class MqttCommunicationException : public Exception {
 public:
  using Exception::Exception;
  const char* TypeName() const noexcept override { return "MqttCommunicationException"; }
};

class MqttCommunicationTimedOutException : public MqttCommunicationException {
 public:
  explicit MqttCommunicationTimedOutException(std::string message = "The operation has timed out.",
                                              std::exception_ptr inner = nullptr)
      : MqttCommunicationException(std::move(message), std::move(inner)) {}
  const char* TypeName() const noexcept override { return "MqttCommunicationTimedOutException"; }
};

// The broker answered the CONNECT with a CONNACK that is not a success.
class MqttConnectingFailedException : public MqttCommunicationException {
 public:
  explicit MqttConnectingFailedException(ConnectResult result);
  const char* TypeName() const noexcept override { return "MqttConnectingFailedException"; }
  const ConnectResult& Result() const noexcept { return result_; }
  ConnectResultCode ResultCode() const noexcept { return result_.result_code; }

 private:
  ConnectResult result_;
};

class MqttClient {
 public:
  virtual ~MqttClient() = default;

  virtual bool IsConnected() const = 0;

  virtual Task<ConnectResult> ConnectAsync(const ClientOptions& options,
                                           CancellationToken ct = {}) = 0;
  // Ends at once when not connected.
  virtual Task<void> DisconnectAsync(const DisconnectOptions& options = {},
                                     CancellationToken ct = {}) = 0;
  virtual Task<SubscribeResult> SubscribeAsync(const SubscribeOptions& options,
                                               CancellationToken ct = {}) = 0;
  virtual Task<void> UnsubscribeAsync(const UnsubscribeOptions& options,
                                      CancellationToken ct = {}) = 0;
  // Ends when the broker has acknowledged a QoS 1 or 2 message, when sent for QoS 0.
  virtual Task<void> PublishAsync(const ApplicationMessage& message, CancellationToken ct = {}) = 0;

  Event<const ConnectedEventArgs&> Connected;
  Event<const DisconnectedEventArgs&> Disconnected;
  Event<const MessageReceivedEventArgs&> MessageReceived;
};

// ArgumentException unless topic is a valid subscription filter: not empty, no NUL, '+' only
// as a whole level and '#' only as the whole last level.
void ValidateTopicFilter(std::string_view topic);
// ArgumentException unless topic is a valid topic to publish to: not empty, no NUL, no
// wildcard.
void ValidateTopicName(std::string_view topic);

}  // namespace Platform::Mqtt
