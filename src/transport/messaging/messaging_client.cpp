/*
 * Signs a user in to a message broker and hands incoming messages to the receivers opened on this
 * client. A managed session does the connecting, reconnecting and resubscribing, and its events
 * come back to the private handlers here, which log them, translate them and raise the public
 * events. Receivers sit in a map keyed by subscription identifier; the broker returns that
 * identifier with a message, and the lookup finds the receiver. The map is shared between callers
 * and the session's events, so it is used under its lock. An administrative disconnect or a
 * refused token stops the session; after other failures it goes on trying.
 */
#include "transport/messaging/messaging_client.h"

#include <charconv>
#include <mutex>
#include <random>

#include "platform/base/log.h"
#include "platform/base/settings.h"
#include "platform/base/text.h"
#include "platform/http/certificate.h"
#include "platform/mqtt/paho_mqtt_client.h"

namespace Korvane::Infra::Messaging {

namespace Mqtt = Platform::Mqtt;
using MQTTClient::ManagedMqttClient2;

namespace {

// The random part of client ids: one generator for the process, below 2^31 - 1.
int32_t NextClientIdRandom() {
  // The generator changes its state with each draw and is not made for concurrent use, so clients
  // that sign in at the same time take turns.
  static std::mutex mu;
  static std::mt19937 clientIdRandom{std::random_device{}()};
  std::lock_guard lock(mu);
  return std::uniform_int_distribution<int32_t>(0, INT32_MAX - 1)(clientIdRandom);
}

// Defines the setting once, before its first read, but reads the value at each call, so a change
// takes effect at the next sign-in. "TRUE" counts as on; a value such as "1" does not.
bool BrokerTls() {
  static std::once_flag defined;
  std::call_once(defined, [] { Platform::Settings::Define(MessagingClient::kBrokerTlsSetting, "false"); });
  return Platform::Text::EqualsIgnoreCaseAscii(Platform::Settings::Get(MessagingClient::kBrokerTlsSetting),
                                               "true");
}

}  // namespace

MessagingClient::MessagingClient(int32_t gameId, std::string serverUrl)
    : MessagingClient(gameId, std::move(serverUrl), std::make_unique<Mqtt::PahoMqttClient>()) {}

MessagingClient::MessagingClient(int32_t gameId, std::string serverUrl,
                                 std::unique_ptr<Mqtt::MqttClient> protocolClient, MessagingTimings timings)
    : _gameId(gameId), _timings(timings) {
  // Parsed before the session is built, so a malformed address throws before any handler is
  // attached.
  std::tie(_serverUrlWithoutPort, _serverPort) = ParseMqttServerUrl(serverUrl);
  // The session's own diagnostics are not wanted in the engine log.
  _mqttClient = std::make_unique<ManagedMqttClient2>(std::move(protocolClient),
                                                     std::make_shared<Mqtt::NullMqttLogger>());
  // The handlers capture this. Their subscriptions are kept in _handlers and released in Dispose,
  // which the destructor calls as well.
  _handlers.push_back(_mqttClient->ConnectedAsync().Subscribe(
      [this](const Mqtt::ConnectedEventArgs& args) { _mqttClient_ConnectedAsync(args); }));
  _handlers.push_back(_mqttClient->DisconnectedAsync().Subscribe(
      [this](const Mqtt::DisconnectedEventArgs& args) { _mqttClient_DisconnectedAsync(args); }));
  _handlers.push_back(_mqttClient->ApplicationMessageReceivedAsync().Subscribe(
      [this](const Mqtt::MessageReceivedEventArgs& args) { _mqttClient_ApplicationMessageReceivedAsync(args); }));
  _handlers.push_back(_mqttClient->ConnectingFailedAsync().Subscribe(
      [this](const MQTTClient::ConnectingFailedEventArgs& args) { _mqttClient_ConnectingFailedAsync(args); }));
}

MessagingClient::~MessagingClient() { Dispose(); }

std::pair<std::string, int32_t> MessagingClient::ParseMqttServerUrl(std::string_view serverUrl) {
  auto parts = Platform::Text::Split(serverUrl, ":");
  if (parts.size() > 2)
    throw Platform::ArgumentException(
        "Invalid server URL format. Expected format: 'hostname:port' or 'hostname'.");
  if (parts.size() == 1) return {parts[0], 1883};
  // A decimal number with an optional sign, all of it, in 32 bits.
  std::string_view text = parts[1];
  // std::from_chars takes a minus sign but no plus, so a single leading plus is removed by hand.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int32_t port = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
  // "18x" stops at the x, before the end of the text, and "99999999999" does not fit into 32 bits;
  // both are rejected, as is an empty port.
  if (text.empty() || text.front() == '+' || error != std::errc() || end != text.data() + text.size())
    throw Platform::ArgumentException("Invalid port number in server URL.");
  return {parts[0], port};
}

Platform::Task<void> MessagingClient::ConnectAsUser(int64_t userId, std::string sessionToken,
                                                    std::optional<std::vector<Mqtt::UserProperty>> userProperties) {
  // Gives ids such as 7_1001_52 for game 7 and user 1001. The random part keeps sign-ins of one
  // user apart, since a broker closes an existing connection when its client id is used again.
  std::string clientId = Platform::Text::FormatIndexed(
      "{0}_{1}_{2}", {std::to_string(_gameId), std::to_string(userId), std::to_string(NextClientIdRandom())});
  return ConnectToTcpServer(std::move(clientId), userId, std::move(sessionToken), std::move(userProperties));
}

// The parameters are taken by value because the coroutine can suspend and go on after the caller's
// arguments are gone.
Platform::Task<void> MessagingClient::ConnectToTcpServer(std::string clientId, int64_t userId, std::string token,
                                                         std::optional<std::vector<Mqtt::UserProperty>> userProperties) {
  // Starting a session that is already started is an error, so the old one is ended first. Its
  // receivers are dropped with it.
  if (_mqttClient->IsStarted()) co_await Disconnect();
  // With a clean start and an expiry of 0, the broker keeps no subscriptions between connections.
  // They return after a reconnect only because the session sends them again.
  Mqtt::ClientOptions options{
      .host = _serverUrlWithoutPort,
      .port = _serverPort,
      .client_id = std::move(clientId),
      .user_name = std::to_string(userId),
      .password = std::move(token),
      .keep_alive = std::chrono::seconds(15),
      .clean_start = true,
      .session_expiry_interval = 0,
      .timeout = _timings.communication_timeout,
  };
  if (userProperties) options.user_properties = std::move(*userProperties);
  if (BrokerTls()) options.tls = {.enabled = true, .ca_file = Platform::Http::TrustedRootsFile()};
  // Named, not braced in the co_await: g++ 12 mishandles such temporaries.
  MQTTClient::ManagedMqttClientOptions managed{.client_options = std::move(options),
                                               .auto_reconnect_delay = _timings.reconnect_delay,
                                               .connection_check_interval = _timings.connection_check_interval};
  co_await _mqttClient->StartAsync(std::move(managed));
}

std::shared_ptr<MessagingReceiver> MessagingClient::OpenSubscribingConnection(const std::string& topic) {
  const uint32_t id = subscriptionId.fetch_add(1);
  auto receiver = std::make_shared<MessagingReceiver>(this, id, "c/" + topic);
  bool added;
  {
    std::lock_guard lock(_receiversLock);
    // Registered before the request goes out: a retained message can follow the subscription
    // immediately and must find its receiver.
    added = _receivers.emplace(id, receiver).second;
  }
  if (added) {
    Mqtt::SubscribeOptions request{
        .topic_filters = {{.topic = receiver->SubscribeTopic(),
                           .qos = Mqtt::QualityOfService::AtLeastOnce,
                           .no_local = false,
                           .retain_as_published = false,
                           .retain_handling = Mqtt::RetainHandling::SendAtSubscribe}},
        .subscription_identifier = id};
    // Not awaited, so a receiver can be opened before the connection is up; the session holds the
    // request until then.
    Platform::Forget(_mqttClient->SubscribeAsync(request));
  }
  return receiver;
}

Platform::Task<void> MessagingClient::Disconnect() {
  co_await _mqttClient->StopAsync(true);
  // The lock is taken only after the co_await, as the coroutine may resume on another thread and a
  // mutex must be released by the thread that locked it. Receivers held by callers live on but get
  // no more messages.
  std::lock_guard lock(_receiversLock);
  _receivers.clear();
}

void MessagingClient::Dispose() {
  if (!_mqttClient) return;
  _mqttClient->Dispose();
  _handlers.clear();
}

size_t MessagingClient::ReceiverCount() const {
  std::lock_guard lock(_receiversLock);
  return _receivers.size();
}

template <typename Event, typename... Args>
void MessagingClient::Raise(const char* name, Event& event, Args... args) {
  // Stops an exception from a subscriber here and logs it, so that it cannot unwind into the
  // session code that raised the event.
  try {
    event.Raise(args...);
  } catch (...) {
    Platform::Log::Exception(std::current_exception(), std::string("a handler of ") + name + " failed");
  }
}

void MessagingClient::_mqttClient_ConnectedAsync(const Mqtt::ConnectedEventArgs&) {
  Platform::Log::Info("Connected to messageing broker");
  Raise("OnConnectionSuccess", OnConnectionSuccess);
}

void MessagingClient::_mqttClient_DisconnectedAsync(const Mqtt::DisconnectedEventArgs& args) {
  Platform::Log::Info(Platform::Text::FormatIndexed(
      "disconnected from mqtt server, reason: {0} {1}, wasConnected: {2}",
      {Mqtt::NameOf(args.reason), args.reason_string, args.client_was_connected ? "True" : "False"}));
  // Without a stop the session would reconnect after its delay. It is asked for before the public
  // event is raised, so subscribers hear of the disconnect when the stop is already under way.
  if (args.reason == Mqtt::DisconnectReason::AdministrativeAction) {
    // This runs on the protocol client's event thread: the stop is asked for, not waited for.
    Platform::Forget(_mqttClient->StopAsync(true), "stopping the push session");
  }
  Raise("OnDisConnect", OnDisConnect, args.reason, args.client_was_connected);
}

void MessagingClient::_mqttClient_ConnectingFailedAsync(const MQTTClient::ConnectingFailedEventArgs& args) {
  Platform::Log::Info("failed connecting to messageing broker: " + Platform::DescribeException(args.exception));
  // The fallback for attempts without a broker's verdict, such as a time-out. A refusal anywhere
  // in the exception chain comes first, then a result code other than Success: a returned
  // ServerBusy is reported as ServerBusy.
  auto code = Mqtt::ConnectResultCode::ServerUnavailable;
  if (const auto* refused = Platform::FindInChain<Mqtt::MqttConnectingFailedException>(args.exception))
    code = refused->ResultCode();
  else if (args.connect_result && args.connect_result->result_code != Mqtt::ConnectResultCode::Success)
    code = args.connect_result->result_code;
  // Only this code ends the session. After others, BadUserNameOrPassword included, the attempts go
  // on.
  if (code == Mqtt::ConnectResultCode::NotAuthorized) {
    // The token is not accepted: no further attempt. Raised from the session's own loop, so the
    // stop does not wait for it.
    Platform::Forget(_mqttClient->StopAsync(true), "stopping the push session");
  }
  Raise("OnConnectionFailed", OnConnectionFailed, code);
}

void MessagingClient::_mqttClient_ApplicationMessageReceivedAsync(const Mqtt::MessageReceivedEventArgs& args) {
  const auto& message = args.message;
  try {
    // A message without identifiers reaches no receiver, and an identifier no longer in the map is
    // skipped. An exception ends the loop for this message only; the next message is handled as
    // usual.
    for (uint32_t id : message.subscription_identifiers) {
      std::shared_ptr<MessagingReceiver> receiver;
      {
        // Only the lookup is locked. The copied pointer keeps the receiver alive if Disconnect
        // clears the map meanwhile, and a handler can open another subscription, which takes the
        // same lock.
        std::lock_guard lock(_receiversLock);
        if (auto it = _receivers.find(id); it != _receivers.end()) receiver = it->second;
      }
      if (receiver)
        receiver->NotifyReceivedMessage(message.payload, message.payload_format_indicator,
                                        message.content_type, message.correlation_data);
    }
  } catch (...) {
    Platform::Log::Warning("Unexpected exception when handling message");
    Platform::Log::Warning(Platform::DescribeException(std::current_exception()));
  }
}

}  // namespace Korvane::Infra::Messaging
