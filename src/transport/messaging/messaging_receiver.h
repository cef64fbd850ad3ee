// One subscription of the push client: the messages whose subscription identifiers name it.
//
//   auto receiver = client.OpenSubscribingConnection("emberwake/new-item/1001");
//   receiver->OnReceiveStringMessage.Add([](const std::string& text, const std::string&) { ... });
//
// Both events are raised on the push client's receive thread (a pool thread), one message at a
// time; handlers that touch the engine post their work to the main thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/base/event.h"

namespace Korvane::Infra::Messaging {

class MessagingClient;

class MessagingReceiver {
 public:
  MessagingReceiver(MessagingClient* client, uint32_t receiverId, std::string subscribeTopic,
                    std::optional<std::string> publishTopic = std::nullopt);
  MessagingReceiver(const MessagingReceiver&) = delete;
  MessagingReceiver& operator=(const MessagingReceiver&) = delete;

  // The owning client; valid while it lives.
  MessagingClient* Client() const { return client_; }
  // Equal to the subscription identifier.
  uint32_t ReceiverId() const { return receiver_id_; }
  // The whole topic filter: "c/" + the caller's topic.
  const std::string& SubscribeTopic() const { return subscribe_topic_; }
  // Always empty in this system: the channel is receive-only.
  const std::optional<std::string>& PublishTopic() const { return publish_topic_; }

  // (payload bytes, content type, correlation data bytes) of every message.
  Platform::Event<const std::string&, const std::string&, const std::string&> OnReceiveMessage;
  // (payload as UTF-8 text, content type) of messages their publisher marked as text (payload
  // format indicator 1); bytes that are not UTF-8 read as U+FFFD.
  Platform::Event<const std::string&, const std::string&> OnReceiveStringMessage;

  // Raises the events; a handler's exception propagates to the caller.
  void NotifyReceivedMessage(const std::string& payload, uint8_t payloadFormatIndicator,
                             const std::string& contentType, const std::string& correlationData);

 private:
  MessagingClient* client_;
  uint32_t receiver_id_;
  std::string subscribe_topic_;
  std::optional<std::string> publish_topic_;
};

}  // namespace Korvane::Infra::Messaging
