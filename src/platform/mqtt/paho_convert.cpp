#include "platform/mqtt/paho_convert.h"

#include <cmath>

namespace Platform::Mqtt::detail {
namespace {

void AddUserProperties(mqtt::properties& properties, const std::vector<UserProperty>& list) {
  for (const auto& property : list)
    properties.add(mqtt::property(mqtt::property::USER_PROPERTY, property.name, property.value));
}

template <typename T>
std::optional<T> Get(const mqtt::properties& properties, mqtt::property::code code) {
  if (!properties.contains(code)) return std::nullopt;
  return mqtt::get<T>(properties, code);
}

}  // namespace

std::string ServerUri(const ClientOptions& options) {
  std::string host = options.host;
  if (host.find(':') != std::string::npos && host.front() != '[') host = "[" + host + "]";
  return (options.tls.enabled ? "ssl://" : "tcp://") + host + ":" + std::to_string(options.port);
}

void ToPaho(const ClientOptions& options, mqtt::connect_options& out) {
  // Paho's own connect limit is in whole seconds; the caller's limit is kept by the client.
  auto seconds = std::max<int64_t>(1, (options.timeout.count() + 999) / 1000);
  out.set_mqtt_version(MQTTVERSION_5);
  out.set_clean_start(options.clean_start);
  out.set_keep_alive_interval(options.keep_alive);
  out.set_connect_timeout(std::chrono::seconds(seconds));
  out.set_automatic_reconnect(false);
  if (options.user_name) out.set_user_name(*options.user_name);
  if (options.password) out.set_password(mqtt::binary_ref(*options.password));
  mqtt::properties properties;
  if (options.session_expiry_interval != 0)
    properties.add(mqtt::property(mqtt::property::SESSION_EXPIRY_INTERVAL,
                                  static_cast<int32_t>(options.session_expiry_interval)));
  AddUserProperties(properties, options.user_properties);
  out.set_properties(properties);
  if (options.tls.enabled) {
    // Paho's TLS options keep pointers into themselves: they are only ever copied from a
    // named object, never moved, and carry no error handler (its context would dangle).
    mqtt::ssl_options ssl;
    if (!options.tls.ca_file.empty()) ssl.set_trust_store(options.tls.ca_file);
    ssl.set_enable_server_cert_auth(true);
    ssl.set_verify(true);
    out.set_ssl(ssl);
  }
}

mqtt::properties SubscribeProperties(const SubscribeOptions& options) {
  mqtt::properties properties;
  if (options.subscription_identifier != 0)
    properties.add(mqtt::property(mqtt::property::SUBSCRIPTION_IDENTIFIER,
                                  static_cast<int32_t>(options.subscription_identifier)));
  AddUserProperties(properties, options.user_properties);
  return properties;
}

mqtt::subscribe_options ToPaho(const TopicFilter& filter) {
  return mqtt::subscribe_options(
      filter.no_local, filter.retain_as_published,
      static_cast<mqtt::subscribe_options::RetainHandling>(filter.retain_handling));
}

mqtt::disconnect_options ToPaho(const DisconnectOptions& options) {
  mqtt::disconnect_options result;
  result.set_timeout(0);
  result.set_reason_code(static_cast<mqtt::ReasonCode>(options.reason));
  if (!options.reason_string.empty()) {
    mqtt::properties properties;
    properties.add(mqtt::property(mqtt::property::REASON_STRING, options.reason_string));
    result.set_properties(std::move(properties));
  }
  return result;
}

mqtt::message_ptr ToPaho(const ApplicationMessage& message) {
  auto result = mqtt::make_message(message.topic, message.payload.data(), message.payload.size(),
                                   static_cast<int>(message.qos), message.retain);
  mqtt::properties properties;
  if (message.payload_format_indicator != 0)
    properties.add(mqtt::property(mqtt::property::PAYLOAD_FORMAT_INDICATOR,
                                  static_cast<int32_t>(message.payload_format_indicator)));
  if (!message.content_type.empty())
    properties.add(mqtt::property(mqtt::property::CONTENT_TYPE, message.content_type));
  if (!message.correlation_data.empty())
    properties.add(mqtt::property(mqtt::property::CORRELATION_DATA, message.correlation_data));
  if (!message.response_topic.empty())
    properties.add(mqtt::property(mqtt::property::RESPONSE_TOPIC, message.response_topic));
  AddUserProperties(properties, message.user_properties);
  result->set_properties(std::move(properties));
  return result;
}

ApplicationMessage FromPaho(const mqtt::message& message) {
  ApplicationMessage result;
  result.topic = message.get_topic();
  result.payload = message.get_payload();
  result.qos = static_cast<QualityOfService>(message.get_qos());
  result.retain = message.is_retained();
  const auto& properties = message.get_properties();
  if (properties.empty()) return result;
  result.payload_format_indicator =
      Get<uint8_t>(properties, mqtt::property::PAYLOAD_FORMAT_INDICATOR).value_or(0);
  result.content_type = Get<std::string>(properties, mqtt::property::CONTENT_TYPE).value_or("");
  result.correlation_data =
      Get<std::string>(properties, mqtt::property::CORRELATION_DATA).value_or("");
  result.response_topic = Get<std::string>(properties, mqtt::property::RESPONSE_TOPIC).value_or("");
  for (size_t i = 0, n = properties.count(mqtt::property::USER_PROPERTY); i < n; ++i) {
    auto [name, value] = mqtt::get<mqtt::string_pair>(properties, mqtt::property::USER_PROPERTY, i);
    result.user_properties.push_back({std::move(name), std::move(value)});
  }
  for (size_t i = 0, n = properties.count(mqtt::property::SUBSCRIPTION_IDENTIFIER); i < n; ++i)
    result.subscription_identifiers.push_back(static_cast<uint32_t>(
        mqtt::get<int32_t>(properties, mqtt::property::SUBSCRIPTION_IDENTIFIER, i)));
  return result;
}

std::string ReasonString(const mqtt::properties& properties) {
  return Get<std::string>(properties, mqtt::property::REASON_STRING).value_or("");
}

}  // namespace Platform::Mqtt::detail
