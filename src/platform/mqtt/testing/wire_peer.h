// A second MQTT 5 client for tests, speaking the wire itself (mqtt_wire.h) rather than through
// the library under test: it publishes messages with exactly the properties a test sets and
// records what its own subscriptions receive. Calls block until the broker has answered (ten
// seconds at most; MqttCommunicationException otherwise).
//
//   WirePeer peer(broker.Host(), broker.Port(), {.user_name = "peer", .password = "peer"});
//   peer.Publish({.topic = "c/a", .payload = "hi", .qos = QualityOfService::AtLeastOnce,
//                 .payload_format_indicator = 1});
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/mqtt/mqtt_client.h"

namespace Platform::Mqtt::Testing {

struct WirePeerOptions {
  std::string client_id = "wire-peer";
  std::optional<std::string> user_name{};
  std::optional<std::string> password{};
};

class WirePeer {
 public:
  WirePeer(const std::string& host, int port, WirePeerOptions options = {});
  // Sends DISCONNECT and closes.
  ~WirePeer();
  WirePeer(const WirePeer&) = delete;
  WirePeer& operator=(const WirePeer&) = delete;

  // Waits for the PUBACK of a QoS 1 message; QoS 0 goes out without an answer.
  void Publish(const ApplicationMessage& message);
  // Subscribes with QoS 1 and waits for the SUBACK.
  void Subscribe(const std::string& filter);

  std::vector<ApplicationMessage> Received() const;
  bool WaitForReceived(size_t n, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

 private:
  struct Impl;
  std::shared_ptr<Impl> impl_;
};

}  // namespace Platform::Mqtt::Testing
