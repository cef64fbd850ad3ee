// Internal to the Paho adapter: the state shared with Paho's callbacks, split over
// paho_mqtt_client.cpp (connections and their events) and paho_operations.cpp (operations and
// Paho's answers to them).
#pragma once

#include <MQTTAsync.h>
#include <mqtt/async_client.h>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/async/cancellation.h"
#include "platform/async/serial_queue.h"
#include "platform/async/task.h"
#include "platform/async/thread_pool.h"
#include "platform/async/timer_queue.h"
#include "platform/mqtt/paho_mqtt_client.h"

namespace Platform::Mqtt {
namespace detail {

using PahoClientPtr = std::shared_ptr<mqtt::async_client>;

template <typename T>
inline Task<T> Failed(std::exception_ptr error) {
  return Task<T>::FromException(std::move(error));
}

template <typename T, typename E>
inline Task<T> Failed(E error) {
  return Failed<T>(std::make_exception_ptr(std::move(error)));
}

inline std::string PahoError(int rc) {
  // Paho reports a refused or unreachable address and a refused TLS handshake alike.
  if (rc == MQTTASYNC_FAILURE) return "no connection could be made (refused, unreachable or TLS refused)";
  const char* text = MQTTAsync_strerror(rc);
  return text ? std::string(text) + " (" + std::to_string(rc) + ")" : std::to_string(rc);
}

inline MqttCommunicationException NotConnected() {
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

inline void FinishWithError(std::shared_ptr<Operation> op, std::exception_ptr error) {
  Finish(std::move(op), [error](auto& source) {
    if (IsCancellation(error))
      source.TrySetCanceled();
    else
      source.TrySetException(error);
  });
}

}  // namespace detail

class PahoMqttClient::Core final : public mqtt::iaction_listener,
                                   public std::enable_shared_from_this<Core> {
  using PahoClientPtr = detail::PahoClientPtr;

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
  struct OperationSetup {
    size_t filters = 0;
    std::optional<DisconnectOptions> disconnect{};
  };
  // Registers an operation, hands call (Paho client, the operation's context, this listener)
  // to Paho and bounds it by the connection's time-out and ct; "<what> failed: ..." when Paho
  // refuses it at once.
  template <typename T, typename Call>
  Task<T> Send(const char* what, const CancellationToken& ct, OperationSetup setup, Call call);
  // The current client when connected, else null; and the time-out of its connection.
  PahoClientPtr ConnectedClient(std::chrono::milliseconds* timeout);
  // Registers op on client, while that is the current connection and not ending, and returns
  // the id Paho carries as the operation's context; none otherwise.
  std::optional<uint64_t> Register(std::shared_ptr<detail::Operation> op, const mqtt::async_client* client);
  // Under mu_: takes every operation other than a connect that went out on client.
  std::vector<std::shared_ptr<detail::Operation>> TakeOperationsOf(const mqtt::async_client* client);
  // Ends operations whose connection is gone: Paho never answers one it took but had not sent
  // when the connection ended. Our own DISCONNECT counts as done.
  static void EndOperations(std::vector<std::shared_ptr<detail::Operation>> operations);
  // While the broker's end of the connection is being reported: a task that ends after the
  // Disconnected handlers returned. None otherwise.
  std::optional<Task<void>> WaitForEnd();
  void* Context(uint64_t id) { return reinterpret_cast<void*>(static_cast<uintptr_t>(id)); }
  std::shared_ptr<detail::Operation> Take(const mqtt::token& token);
  // Bounds an operation that went out by the time-out and ct.
  void Arm(uint64_t id, const std::shared_ptr<detail::Operation>& op, std::chrono::milliseconds timeout,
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
  // Our own DISCONNECT ended the connection: at once, unless the broker's end came first. The
  // operations still pending on it end too.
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
  std::map<uint64_t, std::shared_ptr<detail::Operation>> operations_;
  uint64_t next_operation_ = 0;
  std::string uri_;
  std::string client_id_;
  bool connecting_ = false;
  bool connected_ = false;
  bool ending_ = false;  // lost, Disconnected not yet handled
  // DISCONNECTs asked for while ending_: they end once it is over.
  std::vector<TaskCompletionSource<void>> end_waiters_;
  bool closed_ = false;
  std::chrono::milliseconds timeout_ = std::chrono::seconds(100);
  SerialQueue events_;
  // Last, so they go first: Paho may still call this listener while a client is destroyed.
  PahoClientPtr client_;
  PahoClientPtr retired_;
};

}  // namespace Platform::Mqtt
