// The managed MQTT session: keeps one protocol client connected for as long as it is started,
// reconnects after every loss and sends the wanted subscriptions again after each reconnection.
//
//   ManagedMqttClient2 session(std::make_unique<PahoMqttClient>(), std::make_shared<NullMqttLogger>());
//   co_await session.StartAsync({.client_options = options});      // returns before the CONNACK
//   session.SubscribeAsync({.topic_filters = {{.topic = "c/a"}}, .subscription_identifier = 1});
//   ...
//   co_await session.StopAsync(true);                              // DISCONNECT, forget all
//
// Every subscription is held and sent as its own SUBSCRIBE with exactly one topic filter: an
// MQTT 5 SUBSCRIBE carries one subscription identifier for all its filters, so one packet per
// topic is what lets each topic keep its identifier, first time and on every resubscription.
//
// The maintenance loop runs on the thread pool. While connected, a pass sends the subscriptions
// handed in since the last one (waking at once when one is handed in) and ends after the
// connection check interval; a lost connection is thus noticed within that interval and the
// first reconnection attempt starts at once. After a failed attempt it waits the reconnect
// delay. Both come from the options; waits run on the process clock.
//
// Threads: every operation may be called from any thread. StartAsync returns as soon as the
// loop runs. StopAsync called from inside a handler of this session's own events (or of the
// protocol client's) marks the session stopped and cancels the loop without waiting for it; the
// loop's end then sends the DISCONNECT and forgets the subscriptions, and a later StartAsync
// waits for that end before it starts again.
//
// Failures: argument and state errors are raised to the caller; connection failures become the
// connecting-failed event and subscription failures the synchronizing-subscriptions-failed
// event, both also logged to the session's logger (source "ManagedMqttClient"). After Dispose
// every operation fails with ObjectDisposedException.
#pragma once

#include <atomic>
#include <chrono>
#include <climits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/async/async_semaphore.h"
#include "platform/async/cancellation.h"
#include "platform/async/task.h"
#include "platform/base/event.h"
#include "platform/mqtt/mqtt_client.h"
#include "platform/mqtt/mqtt_logger.h"

namespace Korvane::Infra::Messaging::MQTTClient {

struct ManagedMqttClientOptions {
  // Required by StartAsync.
  std::optional<Platform::Mqtt::ClientOptions> client_options{};
  std::chrono::milliseconds auto_reconnect_delay{std::chrono::seconds(5)};
  std::chrono::milliseconds connection_check_interval{std::chrono::seconds(1)};
  // Topic filters per UNSUBSCRIBE packet.
  int32_t max_topic_filters_in_subscribe_unsubscribe_packets = INT32_MAX;
};

enum class ReconnectionResult { StillConnected, Reconnected, Resumed, NotConnected };

struct ConnectingFailedEventArgs {
  // The answer when the connect returned one that was not a success; none when it failed.
  std::optional<Platform::Mqtt::ConnectResult> connect_result{};
  std::exception_ptr exception{};
};

class ManagedMqttClient2 {
 public:
  // ArgumentNullException ("mqttClient" or "logger") for a missing argument.
  ManagedMqttClient2(std::unique_ptr<Platform::Mqtt::MqttClient> mqttClient,
                     std::shared_ptr<Platform::Mqtt::MqttLogger> logger);
  // Disposes.
  ~ManagedMqttClient2();
  ManagedMqttClient2(const ManagedMqttClient2&) = delete;
  ManagedMqttClient2& operator=(const ManagedMqttClient2&) = delete;

  // The protocol client's own events.
  Platform::Event<const Platform::Mqtt::ConnectedEventArgs&>& ConnectedAsync();
  Platform::Event<const Platform::Mqtt::DisconnectedEventArgs&>& DisconnectedAsync();
  Platform::Event<const Platform::Mqtt::MessageReceivedEventArgs&>& ApplicationMessageReceivedAsync();
  // Raised by the loop after every failed connection attempt; the loop goes on once the
  // handlers have returned.
  Platform::Event<const ConnectingFailedEventArgs&>& ConnectingFailedAsync() { return _connectingFailedEvent; }
  // Raised when a maintenance pass changed the connected state.
  Platform::Event<>& ConnectionStateChangedAsync() { return _connectionStateChangedEvent; }
  Platform::Event<std::exception_ptr>& SynchronizingSubscriptionsFailedAsync() {
    return _synchronizingSubscriptionsFailedEvent;
  }

  bool IsStarted() const;
  bool IsConnected() const;
  Platform::Mqtt::MqttClient& InternalClient() const;
  // The options of the last StartAsync.
  ManagedMqttClientOptions Options() const;

  // ArgumentException "The client options are not set." (argument "options");
  // InvalidOperationException "The managed client is already started.".
  Platform::Task<void> StartAsync(ManagedMqttClientOptions options);
  // When the returned task ends, the DISCONNECT (if asked for and connected) has gone out and
  // every subscription is forgotten; see above for a stop from inside a handler.
  Platform::Task<void> StopAsync(bool cleanDisconnect = true);
  // Records the request (a newer one for the same topic replaces one not yet sent) and wakes
  // the loop. ArgumentException "subscribe to a single topic" unless the request has exactly
  // one filter; the filter's validation error otherwise. Raised here, before a task exists.
  Platform::Task<void> SubscribeAsync(const Platform::Mqtt::SubscribeOptions& options);
  Platform::Task<void> UnsubscribeAsync(const std::vector<std::string>& topics);

  // Stops the loop without a DISCONNECT (unless a StopAsync asked for one), waits for it to
  // end and disposes the protocol client. InvalidOperationException from inside a handler of
  // this session's own events, where the loop cannot be waited for.
  void Dispose();

 private:
  using Subscriptions = std::vector<std::pair<std::string, Platform::Mqtt::SubscribeOptions>>;

  void ThrowIfDisposed() const;
  Platform::Task<void> MaintainConnectionAsync(Platform::CancellationToken ct);
  Platform::Task<void> TryMaintainConnectionAsync(Platform::CancellationToken ct);
  Platform::Task<ReconnectionResult> ReconnectIfRequiredAsync(Platform::CancellationToken ct);
  Platform::Task<void> PublishSubscriptionsAsync(std::chrono::milliseconds timeout,
                                                 Platform::CancellationToken ct);
  Platform::Task<void> PublishReconnectSubscriptionsAsync();
  Platform::Task<void> SendSubscribeUnsubscribe(std::vector<Platform::Mqtt::SubscribeOptions> subscriptions,
                                                std::vector<std::string> unsubscriptions);
  void HandleSubscriptionExceptionAsync(const std::exception_ptr& error);
  // Raises one of this session's own events from the loop: marked as the loop's, so that a
  // stop asked from a handler does not wait for the loop; a handler's exception is logged.
  template <typename Event, typename... Args>
  void RaiseFromLoop(Event& event, Args&&... args);
  bool InsideOwnLoop() const;

  std::unique_ptr<Platform::Mqtt::MqttClient> _internalClient;
  Platform::Mqtt::MqttSourceLogger _logger;

  // Guards the fields up to the next blank line.
  mutable std::mutex _stateLock;
  ManagedMqttClientOptions _options;
  std::shared_ptr<Platform::CancellationTokenSource> _connectionCancellationToken;
  Platform::Task<void> _maintainConnectionTask;
  bool _isCleanDisconnect = false;
  // Counts StartAsync calls, so a stop forgets only the loop it waited for.
  uint64_t _loopGeneration = 0;

  // Topics in the order they were first asked for; guarded by _subscriptionsLock.
  std::mutex _subscriptionsLock;
  Subscriptions _subscriptions;
  std::vector<std::string> _unsubscriptions;

  // Touched by the maintenance loop only.
  Subscriptions _reconnectSubscriptions;

  Platform::AsyncSemaphore _subscriptionsQueuedSignal{0};
  Platform::Event<const ConnectingFailedEventArgs&> _connectingFailedEvent;
  Platform::Event<> _connectionStateChangedEvent;
  Platform::Event<std::exception_ptr> _synchronizingSubscriptionsFailedEvent;
  std::atomic<bool> _disposed{false};
};

}  // namespace Korvane::Infra::Messaging::MQTTClient
