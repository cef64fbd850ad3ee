// A second MQTT client for tests and benchmarks that talks to the broker through Paho directly,
// past the layer under test: it publishes messages with exactly the properties a test sets and
// subscribes with a handler that runs on Paho's own thread. Its calls block until the broker
// has answered (bounded by ten seconds; MqttCommunicationException when it does not).
//
//   RawPahoPeer publisher(broker.Host(), broker.Port(), {.user_name = "1001", .password = "t"});
//   publisher.Publish({.topic = "c/a", .payload = "hi", .payload_format_indicator = 1});
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/mqtt/mqtt_client.h"

namespace mqtt {
class message;
}

namespace Platform::Mqtt::Testing {

struct RawPeerOptions {
  std::string client_id = "raw-peer";
  std::optional<std::string> user_name{};
  std::optional<std::string> password{};
};

class RawPahoPeer {
 public:
  RawPahoPeer(const std::string& host, int port, RawPeerOptions options = {});
  ~RawPahoPeer();
  RawPahoPeer(const RawPahoPeer&) = delete;
  RawPahoPeer& operator=(const RawPahoPeer&) = delete;

  // QoS, retain, payload format indicator, content type, correlation data and user properties
  // of message go out as given. Waits for the broker's acknowledgement (QoS 1 and 2).
  void Publish(const ApplicationMessage& message);
  // Sends without waiting: for a burst, Flush waits for all of them.
  void PublishNoWait(const ApplicationMessage& message);
  void Flush();

  // Subscribes filter with QoS 1; on_message runs on Paho's thread for every message.
  void Subscribe(const std::string& filter, std::function<void(const mqtt::message&)> on_message);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace Platform::Mqtt::Testing
