// A protocol client that talks to no broker, for the session logic above it. The test scripts
// the answer to each connect and plays the broker's side (a lost connection, a DISCONNECT with
// any reason, incoming messages); the fake records every call. Operation results and events
// come on the thread pool and events one at a time, as from the real client (mqtt_client.h).
//
//   auto fake = std::make_unique<FakeMqttClient>();
//   fake->QueueConnectAnswer(FakeMqttClient::Refuse(ConnectResultCode::NotAuthorized));
//   fake->QueueConnectAnswer(FakeMqttClient::Accept());
//   ... hand it to the session, start it ...
//   ASSERT_TRUE(fake->WaitUntil([&] { return fake->Subscribes().size() == 2; }));
//   fake->DropConnection(DisconnectReason::AdministrativeAction);
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/async/serial_queue.h"
#include "platform/mqtt/mqtt_client.h"

namespace Platform::Mqtt::Testing {

class FakeMqttClient final : public MqttClient {
 public:
  struct ConnectAnswer {
    enum class Kind {
      Accept,        // connected
      Refuse,        // the broker's CONNACK refuses with code (MqttConnectingFailedException)
      Fail,          // no connection (MqttCommunicationException with text)
      Hang,          // no answer: ends at the options' time-out or the token's cancellation
      ReturnResult,  // ConnectAsync returns a result with code instead of throwing
    };
    Kind kind = Kind::Accept;
    ConnectResultCode code = ConnectResultCode::Success;
    bool session_present = false;
    std::string text = "Connection refused";
  };
  static ConnectAnswer Accept(bool session_present = false) {
    return {.kind = ConnectAnswer::Kind::Accept, .session_present = session_present};
  }
  static ConnectAnswer Refuse(ConnectResultCode code) {
    return {.kind = ConnectAnswer::Kind::Refuse, .code = code};
  }
  static ConnectAnswer Fail(std::string text = "Connection refused") {
    return {.kind = ConnectAnswer::Kind::Fail, .text = std::move(text)};
  }
  static ConnectAnswer Hang() { return {.kind = ConnectAnswer::Kind::Hang}; }
  static ConnectAnswer Return(ConnectResultCode code) {
    return {.kind = ConnectAnswer::Kind::ReturnResult, .code = code};
  }

  FakeMqttClient();
  ~FakeMqttClient() override;

  // Answers in the order queued; when none is left, the default answer (Accept to begin with).
  void QueueConnectAnswer(ConnectAnswer answer);
  void SetDefaultConnectAnswer(ConnectAnswer answer);
  // The next n SUBSCRIBE calls fail with MqttCommunicationException.
  void FailSubscribes(size_t n);

  // The broker's side. DropConnection ends an open connection (false when none is open).
  bool DropConnection(DisconnectReason reason = DisconnectReason::UnspecifiedError,
                      std::string reason_string = {});
  // Delivers a message as received on the open connection.
  void Deliver(ApplicationMessage message);

  std::vector<ClientOptions> Connects() const;
  std::vector<SubscribeOptions> Subscribes() const;
  std::vector<UnsubscribeOptions> Unsubscribes() const;
  std::vector<DisconnectOptions> Disconnects() const;
  // Every call and broker-side action in order, as short lines: "connect", "subscribe c/a #1",
  // "unsubscribe c/a", "publish c/a", "disconnect 0", "drop 152".
  std::vector<std::string> Journal() const;
  // Waits until predicate holds; re-checked after every call, action and event. False after
  // timeout.
  bool WaitUntil(const std::function<bool()>& predicate,
                 std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

  bool IsConnected() const override;
  Task<ConnectResult> ConnectAsync(const ClientOptions& options, CancellationToken ct = {}) override;
  Task<void> DisconnectAsync(const DisconnectOptions& options = {}, CancellationToken ct = {}) override;
  Task<SubscribeResult> SubscribeAsync(const SubscribeOptions& options,
                                       CancellationToken ct = {}) override;
  Task<void> UnsubscribeAsync(const UnsubscribeOptions& options, CancellationToken ct = {}) override;
  Task<void> PublishAsync(const ApplicationMessage& message, CancellationToken ct = {}) override;

 private:
  void Note(std::string line);
  void RaiseLater(std::function<void()> raise);

  struct Life {
    std::mutex mu;
    bool alive = true;
  };
  std::shared_ptr<Life> life_ = std::make_shared<Life>();
  mutable std::mutex mu_;
  mutable std::condition_variable changed_;
  std::deque<ConnectAnswer> answers_;
  ConnectAnswer default_answer_ = Accept();
  size_t failing_subscribes_ = 0;
  bool connected_ = false;
  bool ending_ = false;
  bool connecting_ = false;
  std::vector<ClientOptions> connects_;
  std::vector<SubscribeOptions> subscribes_;
  std::vector<UnsubscribeOptions> unsubscribes_;
  std::vector<DisconnectOptions> disconnects_;
  std::vector<std::string> journal_;
  SerialQueue events_;
};

}  // namespace Platform::Mqtt::Testing
