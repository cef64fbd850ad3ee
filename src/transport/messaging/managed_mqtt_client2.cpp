#include "transport/messaging/managed_mqtt_client2.h"

#include <algorithm>

#include "platform/async/delay.h"
#include "platform/async/thread_pool.h"
#include "platform/base/clock.h"
#include "platform/base/text.h"

namespace Korvane::Infra::Messaging::MQTTClient {

using Platform::CancellationToken;
using Platform::Task;
namespace Mqtt = Platform::Mqtt;

namespace {

// The session whose own event is being raised on this thread.
thread_local const ManagedMqttClient2* t_raising = nullptr;

// Awaits task and drops its failure.
Task<void> Settle(Task<void> task) {
  try {
    co_await task;
  } catch (...) {
  }
}

// A cancelled delay or wait resumes on the thread that cancelled; the loop goes back to the
// pool before it does anything else.
struct BackToPool {
  bool await_ready() const noexcept { return Platform::ThreadPool::Shared().IsWorkerThread(); }
  void await_suspend(std::coroutine_handle<> handle) const {
    Platform::ThreadPool::Shared().Post([handle] { handle.resume(); });
  }
  void await_resume() const noexcept {}
};

template <typename Map, typename Value>
void Put(Map& map, const std::string& topic, Value value) {
  for (auto& entry : map) {
    if (entry.first == topic) {
      entry.second = std::move(value);
      return;
    }
  }
  map.emplace_back(topic, std::move(value));
}

template <typename Map>
void Erase(Map& map, const std::string& topic) {
  map.erase(std::remove_if(map.begin(), map.end(), [&](const auto& e) { return e.first == topic; }),
            map.end());
}

}  // namespace

ManagedMqttClient2::ManagedMqttClient2(std::unique_ptr<Mqtt::MqttClient> mqttClient,
                                       std::shared_ptr<Mqtt::MqttLogger> logger)
    : _internalClient(std::move(mqttClient)),
      _logger(logger ? logger : std::make_shared<Mqtt::NullMqttLogger>(), "ManagedMqttClient") {
  if (!_internalClient) throw Platform::ArgumentNullException("Value cannot be null.", "mqttClient");
  if (!logger) throw Platform::ArgumentNullException("Value cannot be null.", "logger");
}

ManagedMqttClient2::~ManagedMqttClient2() { Dispose(); }

void ManagedMqttClient2::ThrowIfDisposed() const {
  if (_disposed)
    throw Platform::ObjectDisposedException(
        "Cannot access a disposed object. Object name: 'ManagedMqttClient2'.");
}

Platform::Event<const Mqtt::ConnectedEventArgs&>& ManagedMqttClient2::ConnectedAsync() {
  return InternalClient().Connected;
}
Platform::Event<const Mqtt::DisconnectedEventArgs&>& ManagedMqttClient2::DisconnectedAsync() {
  return InternalClient().Disconnected;
}
Platform::Event<const Mqtt::MessageReceivedEventArgs&>& ManagedMqttClient2::ApplicationMessageReceivedAsync() {
  return InternalClient().MessageReceived;
}

bool ManagedMqttClient2::IsStarted() const {
  std::lock_guard lock(_stateLock);
  return _connectionCancellationToken != nullptr;
}

bool ManagedMqttClient2::IsConnected() const { return InternalClient().IsConnected(); }

Mqtt::MqttClient& ManagedMqttClient2::InternalClient() const {
  ThrowIfDisposed();
  return *_internalClient;
}

ManagedMqttClientOptions ManagedMqttClient2::Options() const {
  std::lock_guard lock(_stateLock);
  return _options;
}

bool ManagedMqttClient2::InsideOwnLoop() const { return t_raising == this; }

template <typename Event, typename... Args>
void ManagedMqttClient2::RaiseFromLoop(Event& event, Args&&... args) {
  const ManagedMqttClient2* outer = std::exchange(t_raising, this);
  try {
    event.Raise(std::forward<Args>(args)...);
  } catch (...) {
    _logger.Error("Error exception while maintaining connection.", std::current_exception());
  }
  t_raising = outer;
}

Task<void> ManagedMqttClient2::StartAsync(ManagedMqttClientOptions options) {
  ThrowIfDisposed();
  if (!options.client_options)
    throw Platform::ArgumentException("The client options are not set.", "options");
  for (;;) {
    Task<void> ending;
    {
      std::lock_guard lock(_stateLock);
      if (_maintainConnectionTask.Valid() && !_maintainConnectionTask.IsCompleted()) {
        if (_connectionCancellationToken)
          throw Platform::InvalidOperationException("The managed client is already started.");
        ending = _maintainConnectionTask;  // stopped from a handler and still ending
      } else {
        _options = options;
        auto source = std::make_shared<Platform::CancellationTokenSource>();
        _connectionCancellationToken = source;
        ++_loopGeneration;
        _maintainConnectionTask = Platform::RunOnThreadPool(
            [this, token = source->Token()] { return MaintainConnectionAsync(token); });
        Platform::Forget(_maintainConnectionTask, "the MQTT maintenance loop failed");
        break;
      }
    }
    co_await Settle(ending);
  }
  _logger.Info("Started");
}

Task<void> ManagedMqttClient2::StopAsync(bool cleanDisconnect) {
  ThrowIfDisposed();
  std::shared_ptr<Platform::CancellationTokenSource> source;
  Task<void> loop;
  uint64_t generation;
  {
    std::lock_guard lock(_stateLock);
    _isCleanDisconnect = cleanDisconnect;
    source = std::move(_connectionCancellationToken);
    loop = _maintainConnectionTask;
    generation = _loopGeneration;
  }
  if (source) source->Cancel();
  // From inside the loop's own handler the loop cannot end before this returns.
  if (!loop.Valid() || InsideOwnLoop()) co_return;
  co_await Settle(loop);
  std::lock_guard lock(_stateLock);
  if (_loopGeneration == generation && !_connectionCancellationToken) _maintainConnectionTask = {};
}

Task<void> ManagedMqttClient2::SubscribeAsync(const Mqtt::SubscribeOptions& options) {
  ThrowIfDisposed();
  if (options.topic_filters.size() != 1)
    throw Platform::ArgumentException("subscribe to a single topic", "options");
  const std::string& topic = options.topic_filters.front().topic;
  Mqtt::ValidateTopicFilter(topic);
  {
    std::lock_guard lock(_subscriptionsLock);
    Put(_subscriptions, topic, options);
    std::erase(_unsubscriptions, topic);
  }
  _subscriptionsQueuedSignal.Release();
  return Platform::CompletedTask();
}

Task<void> ManagedMqttClient2::UnsubscribeAsync(const std::vector<std::string>& topics) {
  ThrowIfDisposed();
  {
    std::lock_guard lock(_subscriptionsLock);
    for (const auto& topic : topics) {
      Erase(_subscriptions, topic);
      if (std::find(_unsubscriptions.begin(), _unsubscriptions.end(), topic) == _unsubscriptions.end())
        _unsubscriptions.push_back(topic);
    }
  }
  _subscriptionsQueuedSignal.Release();
  return Platform::CompletedTask();
}

void ManagedMqttClient2::Dispose() {
  if (_disposed) return;
  if (InsideOwnLoop())
    throw Platform::InvalidOperationException(
        "The managed client cannot be disposed from inside its own event handlers.");
  std::shared_ptr<Platform::CancellationTokenSource> source;
  Task<void> loop;
  {
    std::lock_guard lock(_stateLock);
    source = std::move(_connectionCancellationToken);
    loop = std::exchange(_maintainConnectionTask, Task<void>());
  }
  if (source) source->Cancel();
  // The loop only waits for the pool, never for this thread, so this wait ends.
  if (loop.Valid())
    while (!loop.WaitFor(std::chrono::seconds(1))) {
    }
  _disposed = true;
  _internalClient.reset();
}

Task<void> ManagedMqttClient2::MaintainConnectionAsync(CancellationToken ct) {
  std::exception_ptr error;
  try {
    while (!ct.IsCancellationRequested()) {
      co_await TryMaintainConnectionAsync(ct);
      co_await BackToPool{};
    }
  } catch (...) {
    error = std::current_exception();
  }
  co_await BackToPool{};
  if (error && !Platform::IsCancellation(error))
    _logger.Error("Error exception while maintaining connection.", error);

  bool clean;
  {
    std::lock_guard lock(_stateLock);
    clean = _isCleanDisconnect;
  }
  if (!_disposed && clean && _internalClient->IsConnected()) {
    std::exception_ptr failed;
    // Arguments of a co_await call are named: g++ 12 mishandles braced temporaries there.
    const Mqtt::DisconnectOptions normal{.reason = Mqtt::DisconnectReason::NormalDisconnection};
    try {
      co_await _internalClient->DisconnectAsync(normal);
    } catch (...) {
      failed = std::current_exception();
    }
    if (Platform::FindInChain<Mqtt::MqttCommunicationTimedOutException>(failed))
      _logger.Warning("Timeout while sending DISCONNECT packet.", failed);
    else if (failed)
      _logger.Error("Error while disconnecting.", failed);
  }
  _logger.Info("Stopped");
  _reconnectSubscriptions.clear();
  std::lock_guard lock(_subscriptionsLock);
  _subscriptions.clear();
  _unsubscriptions.clear();
}

Task<void> ManagedMqttClient2::TryMaintainConnectionAsync(CancellationToken ct) {
  const bool connected_before = _internalClient->IsConnected();
  std::exception_ptr error;
  try {
    ReconnectionResult result = co_await ReconnectIfRequiredAsync(ct);
    const auto options = Options();
    switch (result) {
      case ReconnectionResult::StillConnected:
        co_await PublishSubscriptionsAsync(options.connection_check_interval, ct);
        break;
      case ReconnectionResult::Reconnected:
        co_await PublishReconnectSubscriptionsAsync();
        break;
      case ReconnectionResult::Resumed:
        break;
      case ReconnectionResult::NotConnected:
        co_await Platform::Delay(options.auto_reconnect_delay, ct);
        break;
    }
  } catch (...) {
    error = std::current_exception();
  }
  co_await BackToPool{};
  if (error && !Platform::IsCancellation(error)) {
    if (Platform::FindInChain<Mqtt::MqttCommunicationException>(error))
      _logger.Warning("Communication error while maintaining connection.", error);
    else
      _logger.Error("Error exception while maintaining connection.", error);
  }
  if (_internalClient->IsConnected() != connected_before) RaiseFromLoop(_connectionStateChangedEvent);
}

Task<ReconnectionResult> ManagedMqttClient2::ReconnectIfRequiredAsync(CancellationToken ct) {
  if (_internalClient->IsConnected()) co_return ReconnectionResult::StillConnected;
  std::optional<Mqtt::ConnectResult> result;
  std::exception_ptr error;
  try {
    const auto options = Options();
    result = co_await _internalClient->ConnectAsync(*options.client_options, ct);
    if (result->result_code != Mqtt::ConnectResultCode::Success)
      throw Mqtt::MqttCommunicationException("Client connected but server denied connection with reason '" +
                                             Mqtt::NameOf(result->result_code) + "'.");
    co_return result->is_session_present ? ReconnectionResult::Resumed : ReconnectionResult::Reconnected;
  } catch (...) {
    error = std::current_exception();
  }
  co_await BackToPool{};
  // A stop during the attempt is not a failed attempt.
  if (Platform::IsCancellation(error) && ct.IsCancellationRequested()) std::rethrow_exception(error);
  RaiseFromLoop(_connectingFailedEvent, ConnectingFailedEventArgs{.connect_result = result, .exception = error});
  co_return ReconnectionResult::NotConnected;
}

Task<void> ManagedMqttClient2::PublishSubscriptionsAsync(std::chrono::milliseconds timeout,
                                                         CancellationToken ct) {
  auto& clock = Platform::GetClock();
  const int64_t end = clock.MonotonicNanos() + std::chrono::nanoseconds(timeout).count();
  for (;;) {
    auto remaining = std::chrono::nanoseconds(std::max<int64_t>(0, end - clock.MonotonicNanos()));
    if (!co_await _subscriptionsQueuedSignal.WaitAsync(remaining, ct)) co_return;
    Subscriptions subscriptions;
    std::vector<std::string> unsubscriptions;
    {
      std::lock_guard lock(_subscriptionsLock);
      subscriptions.swap(_subscriptions);
      unsubscriptions.swap(_unsubscriptions);
    }
    if (subscriptions.empty() && unsubscriptions.empty()) continue;
    _logger.Verbose(Platform::Text::FormatIndexed("Publishing {0} added and {1} removed subscriptions",
                                                  {std::to_string(subscriptions.size()),
                                                   std::to_string(unsubscriptions.size())}));
    for (const auto& topic : unsubscriptions) Erase(_reconnectSubscriptions, topic);
    std::vector<Mqtt::SubscribeOptions> requests;
    for (auto& [topic, request] : subscriptions) {
      Put(_reconnectSubscriptions, topic, request);
      requests.push_back(std::move(request));
    }
    std::vector<Mqtt::SubscribeOptions> no_requests;
    std::vector<std::string> no_topics;
    co_await SendSubscribeUnsubscribe(std::move(requests), std::move(no_topics));
    co_await SendSubscribeUnsubscribe(std::move(no_requests), std::move(unsubscriptions));
  }
}

Task<void> ManagedMqttClient2::PublishReconnectSubscriptionsAsync() {
  _logger.Info("Publishing subscriptions at reconnect");
  if (_reconnectSubscriptions.empty()) co_return;
  std::vector<Mqtt::SubscribeOptions> requests;
  for (const auto& [topic, request] : _reconnectSubscriptions) requests.push_back(request);
  std::vector<std::string> no_topics;
  co_await SendSubscribeUnsubscribe(std::move(requests), std::move(no_topics));
}

Task<void> ManagedMqttClient2::SendSubscribeUnsubscribe(std::vector<Mqtt::SubscribeOptions> subscriptions,
                                                        std::vector<std::string> unsubscriptions) {
  std::exception_ptr error;
  try {
    const auto limit = static_cast<size_t>(
        std::max(1, Options().max_topic_filters_in_subscribe_unsubscribe_packets));
    for (size_t at = 0; at < unsubscriptions.size(); at += limit) {
      Mqtt::UnsubscribeOptions batch;
      batch.topic_filters.assign(unsubscriptions.begin() + at,
                                 unsubscriptions.begin() + std::min(unsubscriptions.size(), at + limit));
      co_await _internalClient->UnsubscribeAsync(batch);
    }
    // One SUBSCRIBE per request, each with its own identifier. The broker's reason codes are
    // not examined.
    for (const auto& request : subscriptions) co_await _internalClient->SubscribeAsync(request);
  } catch (...) {
    error = std::current_exception();
  }
  co_await BackToPool{};
  if (error) HandleSubscriptionExceptionAsync(error);
}

void ManagedMqttClient2::HandleSubscriptionExceptionAsync(const std::exception_ptr& error) {
  _logger.Warning("Synchronizing subscriptions failed.", error);
  RaiseFromLoop(_synchronizingSubscriptionsFailedEvent, error);
}

}  // namespace Korvane::Infra::Messaging::MQTTClient
