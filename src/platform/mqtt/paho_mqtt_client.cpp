#include "platform/mqtt/paho_mqtt_client.h"

#include <MQTTAsync.h>
#include <mqtt/async_client.h>

#include <map>
#include <mutex>
#include <variant>

#include "platform/async/serial_queue.h"
#include "platform/async/thread_pool.h"
#include "platform/async/timer_queue.h"
#include "platform/base/log.h"
#include "platform/mqtt/paho_convert.h"

namespace Platform::Mqtt {

using namespace std::chrono_literals;

namespace {

using PahoClientPtr = std::shared_ptr<mqtt::async_client>;

template <typename T>
Task<T> Failed(std::exception_ptr error) {
  return Task<T>::FromException(std::move(error));
}

template <typename T, typename E>
Task<T> Failed(E error) {
  return Failed<T>(std::make_exception_ptr(std::move(error)));
}

std::string PahoError(int rc) {
  // Paho reports a refused or unreachable address and a refused TLS handshake alike.
  if (rc == MQTTASYNC_FAILURE) return "no connection could be made (refused, unreachable or TLS refused)";
  const char* text = MQTTAsync_strerror(rc);
  return text ? std::string(text) + " (" + std::to_string(rc) + ")" : std::to_string(rc);
}

MqttCommunicationException NotConnected() {
  return MqttCommunicationException("The MQTT client is not connected.");
}

// One operation that waits for Paho's answer. A connect that was given up (time-out,
// cancellation) stays registered, so that a late success can be undone.
struct Operation {
  using Source = std::variant<TaskCompletionSource<ConnectResult>, TaskCompletionSource<SubscribeResult>,
                              TaskCompletionSource<void>>;
  Source source;
  size_t filters = 0;  // subscribe: filters in the request
  // The client it went out on: compared by address, reached (for undoing a connect) through
  // the weak pointer. A strong one here could make the last reference go on Paho's thread.
  const mqtt::async_client* target = nullptr;
  std::weak_ptr<mqtt::async_client> client;
  bool abandoned = false;
  // A DISCONNECT of ours: its completion ends the connection.
  std::optional<DisconnectOptions> disconnect;

  std::mutex mu;  // the two below, stored after the operation went out
  bool finished = false;
  TimerQueue::Id timer = 0;
  CancellationRegistration registration;

  bool IsConnect() const { return source.index() == 0; }
};

// Ends op's task on the pool with fn(source), after its timer and registration are gone.
template <typename F>
void Finish(std::shared_ptr<Operation> op, F fn) {
  ThreadPool::Shared().Post([op = std::move(op), fn = std::move(fn)]() mutable {
    TimerQueue::Id timer = 0;
    CancellationRegistration registration;
    {
      std::lock_guard lock(op->mu);
      op->finished = true;
      timer = std::exchange(op->timer, 0);
      registration = std::move(op->registration);
    }
    if (timer) TimerQueue::Shared().Cancel(timer);
    registration.Dispose();
    std::visit([&](auto& source) { fn(source); }, op->source);
  });
}

void FinishWithError(std::shared_ptr<Operation> op, std::exception_ptr error) {
  Finish(std::move(op), [error](auto& source) {
    if (IsCancellation(error))
      source.TrySetCanceled();
    else
      source.TrySetException(error);
  });
}

}  // namespace

class PahoMqttClient::Core final : public mqtt::iaction_listener,
                                   public std::enable_shared_from_this<Core> {
 public:
  explicit Core(MqttClient& owner) : owner_(owner) {}
  ~Core() override { Shutdown(); }

  bool IsConnected() const {
    std::lock_guard lock(mu_);
    return connected_;
  }

  Task<ConnectResult> Connect(const ClientOptions& options, CancellationToken ct);
  Task<void> Disconnect(const DisconnectOptions& options, CancellationToken ct);
  Task<SubscribeResult> Subscribe(const SubscribeOptions& options, CancellationToken ct);
  Task<void> Unsubscribe(const UnsubscribeOptions& options, CancellationToken ct);
  Task<void> Publish(const ApplicationMessage& message, CancellationToken ct);
  void Shutdown();

  // Paho's answers, on Paho's threads. Paho may answer a connect twice; the second answer
  // finds no operation and is dropped.
  void on_success(const mqtt::token& token) override;
  void on_failure(const mqtt::token& token) override;

 private:
  PahoClientPtr MakeClient(const std::string& uri, const std::string& client_id);
  // The current client when connected, else null; and the time-out of its connection.
  PahoClientPtr ConnectedClient(std::chrono::milliseconds* timeout);
  // Registers op and returns the id Paho carries as the operation's context.
  uint64_t Register(std::shared_ptr<Operation> op);
  void* Context(uint64_t id) { return reinterpret_cast<void*>(static_cast<uintptr_t>(id)); }
  std::shared_ptr<Operation> Take(const mqtt::token& token);
  // Bounds an operation that went out by the time-out and ct.
  void Arm(uint64_t id, const std::shared_ptr<Operation>& op, std::chrono::milliseconds timeout,
           const CancellationToken& ct);
  void GiveUp(uint64_t id, std::exception_ptr error);
  void Unregister(uint64_t id);
  // A connection that nobody wants any more (a success after the connect was given up): the
  // pool disconnects it and keeps this Core alive until the client is gone, since a client must
  // never be destroyed on Paho's own thread nor outlive the listener it calls.
  void DropQuietly(PahoClientPtr client);

  void OnConnectionLost(mqtt::async_client* client, const std::string& cause);
  void OnServerDisconnect(mqtt::async_client* client, const mqtt::properties& properties,
                          mqtt::ReasonCode reason);
  void OnMessage(mqtt::async_client* client, mqtt::const_message_ptr message);
  // Our own DISCONNECT ended the connection: at once, unless the broker's end came first.
  bool EndConnection(const mqtt::async_client* client);
  // The broker or the network ended it, reported once: IsConnected turns false only after the
  // Disconnected handlers ran, so a handler that stops the session above does so before that
  // session can try to reconnect.
  void LoseConnection(const mqtt::async_client* client, DisconnectedEventArgs args);
  // Our own DISCONNECT went out (or the connection was gone already).
  void DisconnectSent(const mqtt::async_client* client, const DisconnectOptions& options);
  void RaiseDisconnected(DisconnectedEventArgs args);

  MqttClient& owner_;
  mutable std::mutex mu_;
  std::map<uint64_t, std::shared_ptr<Operation>> operations_;
  uint64_t next_operation_ = 0;
  std::string uri_;
  std::string client_id_;
  bool connecting_ = false;
  bool connected_ = false;
  bool ending_ = false;  // lost, Disconnected not yet handled
  bool closed_ = false;
  std::chrono::milliseconds timeout_ = 100s;
  SerialQueue events_;
  // Last, so they go first: Paho may still call this listener while a client is destroyed.
  PahoClientPtr client_;
  PahoClientPtr retired_;
};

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

Task<void> PahoMqttClient::Core::Disconnect(const DisconnectOptions& options, CancellationToken ct) {
  std::chrono::milliseconds timeout;
  PahoClientPtr client = ConnectedClient(&timeout);
  if (!client) return CompletedTask();
  if (ct.IsCancellationRequested()) return Task<void>::FromCanceled();
  const bool normal = options.reason == DisconnectReason::NormalDisconnection && options.reason_string.empty();
  if (normal) {
    auto op = std::make_shared<Operation>();
    op->source = TaskCompletionSource<void>();
    op->disconnect = options;
    auto task = std::get<2>(op->source).GetTask();
    uint64_t id = Register(op);
    try {
      client->disconnect(0, Context(id), *this);
    } catch (const mqtt::exception& e) {
      Unregister(id);
      if (e.get_return_code() == MQTTASYNC_DISCONNECTED) return CompletedTask();
      return Failed<void>(MqttCommunicationException(std::string("Disconnecting failed: ") + e.what()));
    }
    Arm(id, op, timeout, ct);
    return task;
  }
  // Paho answers a DISCONNECT that carries a reason only through its token, so a pool thread
  // waits for that; the packet goes out at once, so the wait is short.
  mqtt::token_ptr token;
  try {
    token = client->disconnect(detail::ToPaho(options));
  } catch (const mqtt::exception& e) {
    if (e.get_return_code() != MQTTASYNC_DISCONNECTED)
      return Failed<void>(MqttCommunicationException(std::string("Disconnecting failed: ") + e.what()));
  }
  TaskCompletionSource<void> source;
  auto registration = std::make_shared<CancellationRegistration>(ct.Register([source]() mutable {
    ThreadPool::Shared().Post([source]() mutable { source.TrySetCanceled(); });
  }));
  ThreadPool::Shared().Post([self = shared_from_this(), client, token, options, timeout, source,
                             registration]() mutable {
    bool done = !token || token->wait_for(timeout);
    self->DisconnectSent(client.get(), options);
    registration->Dispose();
    if (done)
      source.TrySetResult();
    else
      source.TrySetException(std::make_exception_ptr(
          MqttCommunicationTimedOutException("Timeout while sending the DISCONNECT packet.")));
  });
  return source.GetTask();
}

void PahoMqttClient::Core::DisconnectSent(const mqtt::async_client* client, const DisconnectOptions& options) {
  if (EndConnection(client))
    RaiseDisconnected({.client_was_connected = true, .reason = options.reason, .reason_string = options.reason_string});
}

Task<SubscribeResult> PahoMqttClient::Core::Subscribe(const SubscribeOptions& options,
                                                      CancellationToken ct) {
  if (options.topic_filters.empty())
    return Failed<SubscribeResult>(ArgumentException("At least one topic filter must be set.", "options"));
  try {
    for (const auto& filter : options.topic_filters) ValidateTopicFilter(filter.topic);
  } catch (...) {
    return Failed<SubscribeResult>(std::current_exception());
  }
  if (ct.IsCancellationRequested()) return Task<SubscribeResult>::FromCanceled();
  std::chrono::milliseconds timeout;
  PahoClientPtr client = ConnectedClient(&timeout);
  if (!client) return Failed<SubscribeResult>(NotConnected());
  auto op = std::make_shared<Operation>();
  op->source = TaskCompletionSource<SubscribeResult>();
  op->filters = options.topic_filters.size();
  auto task = std::get<1>(op->source).GetTask();
  uint64_t id = Register(op);
  try {
    auto properties = detail::SubscribeProperties(options);
    if (options.topic_filters.size() == 1) {
      const auto& filter = options.topic_filters.front();
      client->subscribe(filter.topic, static_cast<int>(filter.qos), Context(id), *this,
                        detail::ToPaho(filter), properties);
    } else {
      auto topics = std::make_shared<mqtt::string_collection>();
      mqtt::iasync_client::qos_collection qos;
      std::vector<mqtt::subscribe_options> flags;
      for (const auto& filter : options.topic_filters) {
        topics->push_back(filter.topic);
        qos.push_back(static_cast<int>(filter.qos));
        flags.push_back(detail::ToPaho(filter));
      }
      client->subscribe(topics, qos, Context(id), *this, flags, properties);
    }
  } catch (const mqtt::exception& e) {
    Unregister(id);
    return Failed<SubscribeResult>(MqttCommunicationException(std::string("Subscribing failed: ") + e.what()));
  }
  Arm(id, op, timeout, ct);
  return task;
}

Task<void> PahoMqttClient::Core::Unsubscribe(const UnsubscribeOptions& options, CancellationToken ct) {
  if (options.topic_filters.empty())
    return Failed<void>(ArgumentException("At least one topic filter must be set.", "options"));
  try {
    for (const auto& topic : options.topic_filters) ValidateTopicFilter(topic);
  } catch (...) {
    return Failed<void>(std::current_exception());
  }
  if (ct.IsCancellationRequested()) return Task<void>::FromCanceled();
  std::chrono::milliseconds timeout;
  PahoClientPtr client = ConnectedClient(&timeout);
  if (!client) return Failed<void>(NotConnected());
  auto op = std::make_shared<Operation>();
  op->source = TaskCompletionSource<void>();
  auto task = std::get<2>(op->source).GetTask();
  uint64_t id = Register(op);
  try {
    mqtt::properties properties;
    for (const auto& property : options.user_properties)
      properties.add(mqtt::property(mqtt::property::USER_PROPERTY, property.name, property.value));
    auto topics = mqtt::string_collection::create(options.topic_filters);
    client->unsubscribe(topics, Context(id), *this, properties);
  } catch (const mqtt::exception& e) {
    Unregister(id);
    return Failed<void>(MqttCommunicationException(std::string("Unsubscribing failed: ") + e.what()));
  }
  Arm(id, op, timeout, ct);
  return task;
}

Task<void> PahoMqttClient::Core::Publish(const ApplicationMessage& message, CancellationToken ct) {
  try {
    ValidateTopicName(message.topic);
  } catch (...) {
    return Failed<void>(std::current_exception());
  }
  if (ct.IsCancellationRequested()) return Task<void>::FromCanceled();
  std::chrono::milliseconds timeout;
  PahoClientPtr client = ConnectedClient(&timeout);
  if (!client) return Failed<void>(NotConnected());
  auto op = std::make_shared<Operation>();
  op->source = TaskCompletionSource<void>();
  auto task = std::get<2>(op->source).GetTask();
  uint64_t id = Register(op);
  try {
    client->publish(detail::ToPaho(message), Context(id), *this);
  } catch (const mqtt::exception& e) {
    Unregister(id);
    return Failed<void>(MqttCommunicationException(std::string("Publishing failed: ") + e.what()));
  }
  Arm(id, op, timeout, ct);
  return task;
}

PahoClientPtr PahoMqttClient::Core::ConnectedClient(std::chrono::milliseconds* timeout) {
  std::lock_guard lock(mu_);
  *timeout = timeout_;
  return connected_ && !ending_ && !closed_ ? client_ : nullptr;
}

uint64_t PahoMqttClient::Core::Register(std::shared_ptr<Operation> op) {
  std::lock_guard lock(mu_);
  uint64_t id = ++next_operation_;
  op->target = client_.get();
  op->client = client_;
  operations_.emplace(id, std::move(op));
  return id;
}

void PahoMqttClient::Core::Unregister(uint64_t id) {
  std::lock_guard lock(mu_);
  operations_.erase(id);
}

std::shared_ptr<Operation> PahoMqttClient::Core::Take(const mqtt::token& token) {
  auto id = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(token.get_user_context()));
  std::lock_guard lock(mu_);
  auto it = operations_.find(id);
  if (it == operations_.end()) return nullptr;
  auto op = std::move(it->second);
  operations_.erase(it);
  return op;
}

void PahoMqttClient::Core::Arm(uint64_t id, const std::shared_ptr<Operation>& op,
                               std::chrono::milliseconds timeout, const CancellationToken& ct) {
  // Both fire on threads that must stay quick (the timer thread, a cancelling caller): the
  // giving up itself runs on the pool.
  std::weak_ptr<Core> weak = weak_from_this();
  auto give_up = [weak, id](std::exception_ptr error) {
    ThreadPool::Shared().Post([weak, id, error] {
      if (auto self = weak.lock()) self->GiveUp(id, error);
    });
  };
  TimerQueue::Id timer = TimerQueue::Shared().Schedule(timeout, [give_up] {
    give_up(std::make_exception_ptr(MqttCommunicationTimedOutException()));
  });
  auto registration = ct.Register([give_up] {
    give_up(std::make_exception_ptr(TaskCanceledException("A task was canceled.")));
  });
  {
    std::lock_guard lock(op->mu);
    if (!op->finished) {
      op->timer = timer;
      op->registration = std::move(registration);
      return;
    }
  }
  TimerQueue::Shared().Cancel(timer);
  registration.Dispose();
}

void PahoMqttClient::Core::GiveUp(uint64_t id, std::exception_ptr error) {
  std::shared_ptr<Operation> op;
  {
    std::lock_guard lock(mu_);
    auto it = operations_.find(id);
    if (it == operations_.end() || it->second->abandoned) return;
    op = it->second;
    if (op->IsConnect()) {
      op->abandoned = true;
      if (op->target == client_.get()) connecting_ = false;
    } else {
      operations_.erase(it);
    }
  }
  FinishWithError(std::move(op), std::move(error));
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

void PahoMqttClient::Core::on_success(const mqtt::token& token) {
  auto op = Take(token);
  if (!op) return;
  switch (op->source.index()) {
    case 0: {
      ConnectResult result{.result_code = ConnectResultCode::Success,
                           .is_session_present = token.get_connect_response().is_session_present()};
      bool wanted = false;
      {
        std::lock_guard lock(mu_);
        wanted = !op->abandoned && !closed_ && op->target == client_.get();
        if (wanted) {
          connecting_ = false;
          connected_ = true;
        }
      }
      if (!wanted) {
        DropQuietly(op->client.lock());
        return;
      }
      events_.Post([this, result] { owner_.Connected.Raise({.result = result}); });
      Finish(std::move(op), [result](auto& source) {
        if constexpr (std::is_same_v<std::decay_t<decltype(source)>, TaskCompletionSource<ConnectResult>>)
          source.TrySetResult(result);
      });
      return;
    }
    case 1: {
      SubscribeResult result;
      try {
        auto response = token.get_subscribe_response();
        for (auto code : response.get_reason_codes())
          result.reason_codes.push_back(static_cast<uint8_t>(code));
      } catch (const mqtt::exception&) {
      }
      if (result.reason_codes.empty()) result.reason_codes.assign(op->filters, 0);
      Finish(std::move(op), [result](auto& source) {
        if constexpr (std::is_same_v<std::decay_t<decltype(source)>, TaskCompletionSource<SubscribeResult>>)
          source.TrySetResult(result);
      });
      return;
    }
    default:
      if (op->disconnect) DisconnectSent(op->target, *op->disconnect);
      Finish(std::move(op), [](auto& source) {
        if constexpr (std::is_same_v<std::decay_t<decltype(source)>, TaskCompletionSource<void>>)
          source.TrySetResult();
      });
  }
}

void PahoMqttClient::Core::on_failure(const mqtt::token& token) {
  auto op = Take(token);
  if (!op) return;
  const int rc = token.get_return_code();
  const auto reason = static_cast<int>(token.get_reason_code());
  if (op->IsConnect()) {
    bool wanted = false;
    {
      std::lock_guard lock(mu_);
      wanted = !op->abandoned && !closed_ && op->target == client_.get();
      if (wanted) connecting_ = false;
    }
    if (!wanted) return;
    // A CONNACK that refuses comes back as its reason code; Paho's own failures are negative.
    std::exception_ptr error;
    DisconnectedEventArgs args{.client_was_connected = false,
                               .reason = DisconnectReason::UnspecifiedError};
    if (rc > 0) {
      ConnectResult result{.result_code = static_cast<ConnectResultCode>(rc)};
      error = std::make_exception_ptr(MqttConnectingFailedException(result));
      args.reason = static_cast<DisconnectReason>(rc);
      args.connect_result = result;
    } else {
      error = std::make_exception_ptr(
          MqttCommunicationException("Connecting to the broker failed: " + PahoError(rc)));
    }
    args.exception = error;
    RaiseDisconnected(std::move(args));
    FinishWithError(std::move(op), error);
    return;
  }
  if (op->source.index() == 1 && reason >= 0x80) {
    // The broker refused the filter: that is the SUBACK's answer, not a failure to send.
    SubscribeResult result;
    result.reason_codes.assign(op->filters, static_cast<uint8_t>(reason));
    Finish(std::move(op), [result](auto& source) {
      if constexpr (std::is_same_v<std::decay_t<decltype(source)>, TaskCompletionSource<SubscribeResult>>)
        source.TrySetResult(result);
    });
    return;
  }
  if (op->disconnect && rc == MQTTASYNC_DISCONNECTED) {  // gone already: as good as done
    DisconnectSent(op->target, *op->disconnect);
    Finish(std::move(op), [](auto& source) {
      if constexpr (std::is_same_v<std::decay_t<decltype(source)>, TaskCompletionSource<void>>)
        source.TrySetResult();
    });
    return;
  }
  std::string text = rc == MQTTASYNC_DISCONNECTED ? std::string("The connection to the broker was lost.")
                                                  : "The broker did not complete the operation: " + PahoError(rc);
  FinishWithError(std::move(op), std::make_exception_ptr(MqttCommunicationException(text)));
}

bool PahoMqttClient::Core::EndConnection(const mqtt::async_client* client) {
  std::lock_guard lock(mu_);
  if (closed_ || !connected_ || ending_ || client != client_.get()) return false;
  connected_ = false;
  return true;
}

void PahoMqttClient::Core::RaiseDisconnected(DisconnectedEventArgs args) {
  events_.Post([this, args = std::move(args)] { owner_.Disconnected.Raise(args); });
}

void PahoMqttClient::Core::LoseConnection(const mqtt::async_client* client, DisconnectedEventArgs args) {
  {
    std::lock_guard lock(mu_);
    if (closed_ || !connected_ || ending_ || client != client_.get()) return;
    ending_ = true;
  }
  events_.Post([this, args = std::move(args)] {
    try {
      owner_.Disconnected.Raise(args);
    } catch (...) {
      Log::Exception(std::current_exception(), "an MQTT disconnected handler failed");
    }
    std::lock_guard lock(mu_);
    connected_ = ending_ = false;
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
  {
    std::lock_guard lock(mu_);
    if (closed_) return;
    closed_ = true;
    connected = connected_;
    connected_ = connecting_ = ending_ = false;
    client = std::move(client_);
    retired = std::move(retired_);
    operations.swap(operations_);
  }
  events_.Close();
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
