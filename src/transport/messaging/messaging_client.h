// The push client: the system's one connection to the push broker, signed in as the current
// player, through which the broker delivers per-player messages. Receive-only.
//
//   MessagingClient client(gameId, "push.example.com:1883");
//   client.OnDisConnect.Add([](DisconnectReason reason, bool wasConnected) { ... });
//   co_await client.ConnectAsUser(userId, sessionToken);        // returns before the CONNACK
//   auto items = client.OpenSubscribingConnection("emberwake/new-item/" + std::to_string(userId));
//   items->OnReceiveStringMessage.Add([](const std::string& text, const std::string&) { ... });
//   ...
//   co_await client.Disconnect();                                // at sign-out
//
// What it guarantees:
// - One managed session (managed_mqtt_client2.h) for the client's life, MQTT 5 with clean start
//   and no session kept by the broker; it reconnects by itself (within about a second of a
//   loss, then every five seconds while attempts fail) and subscribes again after each
//   reconnection.
// - Every subscription gets its own identifier, from 1 up, never reused (not even across
//   Disconnect); an incoming message goes to the receivers its identifiers name, in the order
//   the message lists them. Messages without a known identifier are dropped.
// - The broker's administrative disconnect (152: the account signed in elsewhere) and a
//   not-authorized refusal (CONNACK 135: the token is not accepted) stop the session; every
//   other loss or refusal is retried.
// - Connection failures never fail ConnectAsUser: OnConnectionFailed reports each attempt
//   (the CONNACK code, or 136 when there was none).
// - The session token travels only as the MQTT password and is never logged. The broker is
//   reached over plain TCP unless the setting kBrokerTlsSetting is "true": then over TLS, the
//   broker's chain and host name checked against the transport's trusted roots.
//
// Threads: the three events and the receivers' events are raised off the main thread (the
// protocol client's event thread, or the session's loop for OnConnectionFailed); handlers that
// touch the engine post to the main thread. Operations may be called from any thread.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/async/task.h"
#include "platform/base/event.h"
#include "platform/mqtt/mqtt_client.h"
#include "transport/messaging/managed_mqtt_client2.h"
#include "transport/messaging/messaging_receiver.h"

namespace Korvane::Infra::Messaging {

// The session's waits; the defaults are the system's. Tests shorten them.
struct MessagingTimings {
  std::chrono::milliseconds reconnect_delay{std::chrono::seconds(5)};
  std::chrono::milliseconds connection_check_interval{std::chrono::seconds(1)};
  // Bounds each connect, subscribe and disconnect.
  std::chrono::milliseconds communication_timeout{std::chrono::seconds(100)};
};

class MessagingClient {
 public:
  // "true": MQTT over TLS to the broker. Built in: "false" (the broker speaks plain TCP).
  static constexpr const char* kBrokerTlsSetting = "transport.messaging.broker_tls";

  // serverUrl: "host:port" or "host" (port 1883). ArgumentException for another form (see
  // ParseMqttServerUrl). Opens no connection.
  MessagingClient(int32_t gameId, std::string serverUrl);
  // The same over another protocol client (a test's fake) and other waits.
  MessagingClient(int32_t gameId, std::string serverUrl,
                  std::unique_ptr<Platform::Mqtt::MqttClient> protocolClient, MessagingTimings timings = {});
  // Disposes.
  ~MessagingClient();
  MessagingClient(const MessagingClient&) = delete;
  MessagingClient& operator=(const MessagingClient&) = delete;

  // Splits at every ":": one part is a host on port 1883, two a host and a signed 32-bit
  // decimal port. Nothing is trimmed and no scheme is accepted. ArgumentException "Invalid
  // server URL format. Expected format: 'hostname:port' or 'hostname'." for more parts,
  // "Invalid port number in server URL." for a port that is not a number.
  static std::pair<std::string, int32_t> ParseMqttServerUrl(std::string_view serverUrl);

  // Connects as the player: client id "<game id>_<user id>_<random>", user name the user id,
  // password the session token. A started client disconnects first, forgetting every receiver.
  Platform::Task<void> ConnectAsUser(int64_t userId, std::string sessionToken,
                                     std::optional<std::vector<Platform::Mqtt::UserProperty>> userProperties = std::nullopt);
  // ConnectAsUser with a client id of the caller's (empty: the broker assigns one).
  Platform::Task<void> ConnectToTcpServer(std::string clientId, int64_t userId, std::string token,
                                          std::optional<std::vector<Platform::Mqtt::UserProperty>> userProperties);
  // Subscribes "c/" + topic with QoS 1 under the next identifier and returns its receiver. The
  // session sends it once connected and again after every reconnection. A topic the session
  // refuses raises its ArgumentException here, after the receiver was added.
  std::shared_ptr<MessagingReceiver> OpenSubscribingConnection(const std::string& topic);
  // Stops the session with a clean DISCONNECT, then forgets every receiver.
  Platform::Task<void> Disconnect();
  // Disposes the session and with it the protocol client.
  void Dispose();

  // The broker accepted a connection.
  Platform::Event<> OnConnectionSuccess;
  // A connection ended, or an attempt failed (wasConnected false): (reason, wasConnected).
  Platform::Event<Platform::Mqtt::DisconnectReason, bool> OnDisConnect;
  // A connection attempt failed: the CONNACK code, or ServerUnavailable (136).
  Platform::Event<Platform::Mqtt::ConnectResultCode> OnConnectionFailed;

  MQTTClient::ManagedMqttClient2& Session() { return *_mqttClient; }
  size_t ReceiverCount() const;

 private:
  void _mqttClient_ConnectedAsync(const Platform::Mqtt::ConnectedEventArgs& args);
  void _mqttClient_DisconnectedAsync(const Platform::Mqtt::DisconnectedEventArgs& args);
  void _mqttClient_ConnectingFailedAsync(const MQTTClient::ConnectingFailedEventArgs& args);
  void _mqttClient_ApplicationMessageReceivedAsync(const Platform::Mqtt::MessageReceivedEventArgs& args);
  // Raises one of the three events; a handler's exception is logged, not passed to the session.
  template <typename Event, typename... Args>
  void Raise(const char* name, Event& event, Args... args);

  std::unique_ptr<MQTTClient::ManagedMqttClient2> _mqttClient;
  mutable std::mutex _receiversLock;
  std::map<uint32_t, std::shared_ptr<MessagingReceiver>> _receivers;
  int32_t _gameId;
  std::string _serverUrlWithoutPort;
  int32_t _serverPort;
  // Only ever grows; atomic, since callers need not agree on a thread.
  std::atomic<uint32_t> subscriptionId{1};
  MessagingTimings _timings;
  std::vector<Platform::Subscription> _handlers;
};

}  // namespace Korvane::Infra::Messaging
