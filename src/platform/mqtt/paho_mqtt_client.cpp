#include "platform/mqtt/paho_mqtt_client.h"

#include "platform/base/log.h"
#include "platform/mqtt/paho_convert.h"
#include "platform/mqtt/paho_core.h"

namespace Platform::Mqtt {
namespace {

// Tasks end on the pool, not inside the event queue's item or on the closing thread.
void CompleteOnPool(std::vector<TaskCompletionSource<void>> waiters) {
  for (auto& waiter : waiters) ThreadPool::Shared().Post([waiter]() mutable { waiter.TrySetResult(); });
}

}  // namespace

using namespace std::chrono_literals;
using detail::Failed;
using detail::FinishWithError;
using detail::Operation;
using detail::PahoClientPtr;

PahoClientPtr PahoMqttClient::Core::MakeClient(const std::string& uri, const std::string& client_id) {
  auto client = std::make_shared<mqtt::async_client>(uri, client_id,
                                                     mqtt::create_options(MQTTVERSION_5), nullptr);
  mqtt::async_client* raw = client.get();
  // The handlers only record and hand on; this Core outlives every client it made.
  client->set_connection_lost_handler([this, raw](const std::string& cause) { OnConnectionLost(raw, cause); });
  client->set_disconnected_handler([this, raw](const mqtt::properties& properties, mqtt::ReasonCode reason) {
    OnServerDisconnect(raw, properties, reason);
  });
  client->set_message_callback([this, raw](mqtt::const_message_ptr message) {
    OnMessage(raw, std::move(message));
  });
  return client;
}

Task<ConnectResult> PahoMqttClient::Core::Connect(const ClientOptions& options, CancellationToken ct) {
  if (options.host.empty())
    return Failed<ConnectResult>(ArgumentException("The broker host is not set.", "options"));
  if (options.port < 1 || options.port > 65535)
    return Failed<ConnectResult>(MqttCommunicationException(
        "The broker port " + std::to_string(options.port) + " is not a TCP port."));
  if (ct.IsCancellationRequested()) return Task<ConnectResult>::FromCanceled();
  const std::string uri = detail::ServerUri(options);

  PahoClientPtr client;
  PahoClientPtr replaced;
  bool fresh = false;
  {
    std::lock_guard lock(mu_);
    if (closed_) return Failed<ConnectResult>(ObjectDisposedException("The MQTT client is disposed."));
    if (connected_ || connecting_)
      return Failed<ConnectResult>(
          InvalidOperationException("The MQTT client is connected or connecting already."));
    bool busy = false;  // a connect given up earlier may still be on its way
    for (const auto& [id, op] : operations_)
      if (op->IsConnect() && op->target == client_.get()) busy = true;
    fresh = !client_ || busy || uri != uri_ || options.client_id != client_id_;
    if (!fresh) client = client_;
  }
  if (fresh) {
    try {
      client = MakeClient(uri, options.client_id);
    } catch (const mqtt::exception& e) {
      return Failed<ConnectResult>(MqttCommunicationException(
          std::string("The MQTT client could not be made: ") + e.what()));
    }
  }
  auto op = std::make_shared<Operation>();
  op->source = TaskCompletionSource<ConnectResult>();
  op->target = client.get();
  op->client = client;
  auto task = std::get<0>(op->source).GetTask();
  uint64_t id;
  {
    std::lock_guard lock(mu_);
    if (closed_ || connected_ || connecting_)
      return Failed<ConnectResult>(
          InvalidOperationException("The MQTT client is connected or connecting already."));
    if (fresh) {
      replaced = std::exchange(retired_, std::exchange(client_, client));
      uri_ = uri;
      client_id_ = options.client_id;
    }
    connecting_ = true;
    timeout_ = options.timeout;
    id = ++next_operation_;
    operations_.emplace(id, op);
  }
  replaced.reset();  // two connects old: its last callbacks are long done
  mqtt::connect_options paho_options;
  detail::ToPaho(options, paho_options);
  try {
    client->connect(paho_options, Context(id), *this);
  } catch (const mqtt::exception& e) {
    {
      std::lock_guard lock(mu_);
      operations_.erase(id);
      connecting_ = false;
    }
    return Failed<ConnectResult>(
        MqttCommunicationException(std::string("Connecting to the broker failed: ") + e.what()));
  }
  Arm(id, op, options.timeout, ct);
  return task;
}

void PahoMqttClient::Core::DropQuietly(PahoClientPtr client) {
  if (!client) return;
  ThreadPool::Shared().Post([self = shared_from_this(), client = std::move(client)] {
    try {
      client->disconnect(0);
    } catch (const mqtt::exception&) {
    }
  });
}

bool PahoMqttClient::Core::EndConnection(const mqtt::async_client* client) {
  std::vector<std::shared_ptr<Operation>> pending;
  {
    std::lock_guard lock(mu_);
    if (closed_ || !connected_ || ending_ || client != client_.get()) return false;
    connected_ = false;
    pending = TakeOperationsOf(client);
  }
  EndOperations(std::move(pending));
  return true;
}

void PahoMqttClient::Core::RaiseDisconnected(DisconnectedEventArgs args) {
  events_.Post([this, args = std::move(args)] { owner_.Disconnected.Raise(args); });
}

void PahoMqttClient::Core::LoseConnection(const mqtt::async_client* client, DisconnectedEventArgs args) {
  std::vector<std::shared_ptr<Operation>> pending;
  {
    std::lock_guard lock(mu_);
    if (closed_ || !connected_ || ending_ || client != client_.get()) return;
    ending_ = true;
    pending = TakeOperationsOf(client);
  }
  EndOperations(std::move(pending));
  events_.Post([this, args = std::move(args)] {
    try {
      owner_.Disconnected.Raise(args);
    } catch (...) {
      Log::Exception(std::current_exception(), "an MQTT disconnected handler failed");
    }
    std::vector<TaskCompletionSource<void>> waiters;
    {
      std::lock_guard lock(mu_);
      connected_ = ending_ = false;
      waiters.swap(end_waiters_);
    }
    CompleteOnPool(std::move(waiters));
  });
}

void PahoMqttClient::Core::OnConnectionLost(mqtt::async_client* client, const std::string& cause) {
  LoseConnection(client, {.client_was_connected = true,
                          .reason = DisconnectReason::UnspecifiedError,
                          .reason_string = cause,
                          .exception = std::make_exception_ptr(
                              MqttCommunicationException("The connection to the broker was lost."))});
}

void PahoMqttClient::Core::OnServerDisconnect(mqtt::async_client* client,
                                              const mqtt::properties& properties,
                                              mqtt::ReasonCode reason) {
  LoseConnection(client, {.client_was_connected = true,
                          .reason = static_cast<DisconnectReason>(reason),
                          .reason_string = detail::ReasonString(properties)});
}

void PahoMqttClient::Core::OnMessage(mqtt::async_client* client, mqtt::const_message_ptr message) {
  {
    std::lock_guard lock(mu_);
    if (closed_ || client != client_.get()) return;
  }
  // Copied into our record here: Paho's message object stays on Paho's thread.
  events_.Post([this, record = detail::FromPaho(*message)] { owner_.MessageReceived.Raise({.message = record}); });
}

void PahoMqttClient::Core::Shutdown() {
  PahoClientPtr client;
  PahoClientPtr retired;
  bool connected = false;
  std::map<uint64_t, std::shared_ptr<Operation>> operations;
  std::vector<TaskCompletionSource<void>> waiters;
  {
    std::lock_guard lock(mu_);
    if (closed_) return;
    closed_ = true;
    connected = connected_;
    connected_ = connecting_ = ending_ = false;
    client = std::move(client_);
    retired = std::move(retired_);
    operations.swap(operations_);
    waiters.swap(end_waiters_);
  }
  events_.Close();
  // The connection is gone either way.
  CompleteOnPool(std::move(waiters));
  for (auto& [id, op] : operations)
    if (!op->abandoned)
      FinishWithError(op, std::make_exception_ptr(ObjectDisposedException("The MQTT client is disposed.")));
  if (connected && client) {
    // Registered like any operation, but after closing: only its task is wanted.
    auto op = std::make_shared<Operation>();
    op->source = TaskCompletionSource<void>();
    auto done = std::get<2>(op->source).GetTask();
    uint64_t id;
    {
      std::lock_guard lock(mu_);
      id = ++next_operation_;
      operations_.emplace(id, op);
    }
    try {
      client->disconnect(0, Context(id), *this);
      done.WaitFor(1s);
    } catch (const mqtt::exception&) {
    }
  }
  // The Paho clients go here, on this thread, outside the lock: Paho may call back while it
  // tears a client down.
}

PahoMqttClient::PahoMqttClient() : core_(std::make_shared<Core>(*this)) {}

PahoMqttClient::~PahoMqttClient() { core_->Shutdown(); }

bool PahoMqttClient::IsConnected() const { return core_->IsConnected(); }

Task<ConnectResult> PahoMqttClient::ConnectAsync(const ClientOptions& options, CancellationToken ct) {
  return core_->Connect(options, std::move(ct));
}

Task<void> PahoMqttClient::DisconnectAsync(const DisconnectOptions& options, CancellationToken ct) {
  return core_->Disconnect(options, std::move(ct));
}

Task<SubscribeResult> PahoMqttClient::SubscribeAsync(const SubscribeOptions& options,
                                                     CancellationToken ct) {
  return core_->Subscribe(options, std::move(ct));
}

Task<void> PahoMqttClient::UnsubscribeAsync(const UnsubscribeOptions& options, CancellationToken ct) {
  return core_->Unsubscribe(options, std::move(ct));
}

Task<void> PahoMqttClient::PublishAsync(const ApplicationMessage& message, CancellationToken ct) {
  return core_->Publish(message, std::move(ct));
}

}  // namespace Platform::Mqtt
