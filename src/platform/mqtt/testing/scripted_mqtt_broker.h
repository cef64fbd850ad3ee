// A loopback peer that speaks just enough MQTT 5 to give a client the answers a real broker
// gives only in rare states: a CONNACK with any reason code, no CONNACK at all, and a
// DISCONNECT with a reason of the test's choosing (152, administrative action, among them).
//
//   ScriptedMqttBroker peer;
//   peer.Script({.connack = 0});                         // the next connection is accepted
//   ... client connects to peer.Host():peer.Port() ...
//   ASSERT_TRUE(peer.WaitForConnections(1));
//   peer.SendDisconnect(152, "signed in elsewhere");
//
// One connection at a time; each takes the next scripted session (accepted with reason 0 when
// none is left). After the CONNACK it answers PINGREQ and SUBSCRIBE (granting QoS 1) and
// ignores everything else (unless the session leaves SUBSCRIBE unanswered).
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform::Mqtt::Testing {

struct ScriptedSession {
  // The CONNACK's reason code; none: the CONNECT is never answered.
  std::optional<uint8_t> connack = 0;
  std::string reason_string{};
  // False: SUBSCRIBE packets are taken but never answered, so the client's subscribe stays
  // pending (as with a broker that is slow to answer).
  bool answer_subscribe = true;
};

struct ReceivedConnect {
  std::string client_id{};
  uint8_t protocol_level = 0;
  bool clean_start = false;
  uint16_t keep_alive = 0;
};

class ScriptedMqttBroker {
 public:
  ScriptedMqttBroker();
  ~ScriptedMqttBroker();
  ScriptedMqttBroker(const ScriptedMqttBroker&) = delete;
  ScriptedMqttBroker& operator=(const ScriptedMqttBroker&) = delete;

  const std::string& Host() const;
  int Port() const;

  void Script(ScriptedSession session);
  // Sends a DISCONNECT to the open connection and closes it. False when none is open.
  bool SendDisconnect(uint8_t reason, const std::string& reason_string = {});
  // Whether a connection is open (accepted, and not yet ended by either side).
  bool ConnectionOpen() const;

  std::vector<ReceivedConnect> Connects() const;
  // SUBSCRIBE packets so far, over all connections.
  size_t SubscribeCount() const;
  // True once n SUBSCRIBE packets have arrived, over all connections; false after timeout.
  bool WaitForSubscribes(size_t n, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
  // True once n CONNECT packets have arrived; false after timeout.
  bool WaitForConnections(size_t n, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace Platform::Mqtt::Testing
