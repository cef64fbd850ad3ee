/*
 * Keeps the identity of one subscription and turns each message the client hands it into at most
 * two events, raised on the caller's thread.
 */
#include "transport/messaging/messaging_receiver.h"

#include "platform/base/text.h"

namespace Korvane::Infra::Messaging {

MessagingReceiver::MessagingReceiver(MessagingClient* client, uint32_t receiverId,
                                     std::string subscribeTopic, std::optional<std::string> publishTopic)
    : client_(client),
      receiver_id_(receiverId),
      subscribe_topic_(std::move(subscribeTopic)),
      publish_topic_(std::move(publishTopic)) {}

// The raw event goes first. If one of its handlers throws, the text event is not raised for this
// message.
void MessagingReceiver::NotifyReceivedMessage(const std::string& payload, uint8_t payloadFormatIndicator,
                                              const std::string& contentType,
                                              const std::string& correlationData) {
  if (!OnReceiveMessage.Empty()) OnReceiveMessage.Raise(payload, contentType, correlationData);
  // Only indicator 1 counts as text. Without a text handler the UTF-8 conversion is skipped.
  if (payloadFormatIndicator == 1 && !OnReceiveStringMessage.Empty())
    OnReceiveStringMessage.Raise(Platform::Text::ToValidUtf8(payload), contentType);
}

}  // namespace Korvane::Infra::Messaging
