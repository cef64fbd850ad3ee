// The MQTT 5 protocol client over the Paho C++ library (see mqtt_client.h for the contract).
//
// Paho's own reconnecting is off: a lost connection stays lost until ConnectAsync is called
// again. Paho calls back on threads of its own, which must neither block nor call into Paho
// again, so every callback only records what happened and hands it on: events to a serial
// queue on the thread pool, operation results to pool threads.
//
// Paho fixes the broker address and the client id when its client object is made, so a
// connect with another address or id makes a new one; the one before it is kept for one more
// connect, so late callbacks of its last connection can still land.
#pragma once

#include <memory>

#include "platform/mqtt/mqtt_client.h"

namespace Platform::Mqtt {

class PahoMqttClient final : public MqttClient {
 public:
  PahoMqttClient();
  // Drops the events still queued (waiting for one that is running, unless called from its
  // handler), fails the pending operations with ObjectDisposedException and disconnects,
  // waiting at most a second for the DISCONNECT to go out.
  ~PahoMqttClient() override;
  PahoMqttClient(const PahoMqttClient&) = delete;
  PahoMqttClient& operator=(const PahoMqttClient&) = delete;

  bool IsConnected() const override;
  Task<ConnectResult> ConnectAsync(const ClientOptions& options, CancellationToken ct = {}) override;
  Task<void> DisconnectAsync(const DisconnectOptions& options = {}, CancellationToken ct = {}) override;
  Task<SubscribeResult> SubscribeAsync(const SubscribeOptions& options,
                                       CancellationToken ct = {}) override;
  Task<void> UnsubscribeAsync(const UnsubscribeOptions& options, CancellationToken ct = {}) override;
  Task<void> PublishAsync(const ApplicationMessage& message, CancellationToken ct = {}) override;

 private:
  class Core;
  std::shared_ptr<Core> core_;
};

}  // namespace Platform::Mqtt
