#include "platform/mqtt/mqtt_client.h"

namespace Platform::Mqtt {

MqttConnectingFailedException::MqttConnectingFailedException(ConnectResult result)
    : MqttCommunicationException("Connecting with MQTT server failed (" +
                                 NameOf(result.result_code) + ")."),
      result_(std::move(result)) {}

namespace {

void ThrowIfEmptyOrNul(std::string_view topic) {
  if (topic.empty()) throw ArgumentException("Topic should not be empty.", "topic");
  if (topic.find('\0') != std::string_view::npos)
    throw ArgumentException("Topic must not contain the NUL character.", "topic");
}

}  // namespace

void ValidateTopicFilter(std::string_view topic) {
  ThrowIfEmptyOrNul(topic);
  size_t start = 0;
  for (;;) {
    size_t end = topic.find('/', start);
    std::string_view level = topic.substr(start, end == std::string_view::npos ? topic.npos : end - start);
    if (level.find('+') != std::string_view::npos && level != "+")
      throw ArgumentException("The character '+' must occupy a whole topic level.", "topic");
    if (level.find('#') != std::string_view::npos &&
        (level != "#" || end != std::string_view::npos))
      throw ArgumentException("The character '#' is only allowed as the last topic level.",
                              "topic");
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
}

void ValidateTopicName(std::string_view topic) {
  ThrowIfEmptyOrNul(topic);
  if (topic.find_first_of("+#") != std::string_view::npos)
    throw ArgumentException("The characters '+' and '#' are not allowed in topic names.", "topic");
}

}  // namespace Platform::Mqtt
