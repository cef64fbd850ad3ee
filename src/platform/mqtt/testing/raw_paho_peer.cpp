/*
 * Wraps a Paho async client so that its token-based calls become blocking ones. The constructor
 * installs the message callback and connects; Publish and Subscribe start an operation and wait on
 * its token, while PublishNoWait parks the token for Flush to wait on later. Paho's callback
 * thread and the calling threads share the handler and the parked tokens, both under the mutex in
 * Impl. Paho exceptions from connecting, publishing and subscribing are rethrown as
 * MqttCommunicationException.
 */
#include "platform/mqtt/testing/raw_paho_peer.h"

#include <mqtt/async_client.h>

#include <mutex>
#include <vector>

namespace Platform::Mqtt::Testing {
namespace {

using namespace std::chrono_literals;
constexpr auto kLimit = 10s;

// wait_for returns false when the time runs out, which is reported here. An operation that fails
// earlier makes Paho throw its own exception from the same call.
void Wait(const mqtt::token_ptr& token, const char* what) {
  if (!token->wait_for(kLimit))
    throw MqttCommunicationException(std::string("The test peer's ") + what + " got no answer.");
}

}  // namespace

// mu guards on_message and in_flight. The client is set up once in the constructor and used
// without the lock.
struct RawPahoPeer::Impl {
  std::unique_ptr<mqtt::async_client> client;
  std::mutex mu;
  std::function<void(const mqtt::message&)> on_message;
  std::vector<mqtt::delivery_token_ptr> in_flight;
};

RawPahoPeer::RawPahoPeer(const std::string& host, int port, RawPeerOptions options)
    : impl_(std::make_unique<Impl>()) {
  impl_->client = std::make_unique<mqtt::async_client>(
      "tcp://" + host + ":" + std::to_string(port), options.client_id,
      mqtt::create_options(MQTTVERSION_5), nullptr);
  // Set before connecting, so no message can arrive without a callback in place.
  impl_->client->set_message_callback([impl = impl_.get()](mqtt::const_message_ptr message) {
    std::function<void(const mqtt::message&)> handler;
    {
      std::lock_guard lock(impl->mu);
      // Copied under the lock and called after it is released: a handler that calls PublishNoWait
      // takes the same mutex and would otherwise deadlock.
      handler = impl->on_message;
    }
    if (handler) handler(*message);
  });
  mqtt::connect_options_builder builder;
  builder.mqtt_version(MQTTVERSION_5).clean_start(true).connect_timeout(kLimit);
  // Set only when given, so a peer without credentials connects without these fields.
  if (options.user_name) builder.user_name(*options.user_name);
  if (options.password) builder.password(*options.password);
  try {
    Wait(impl_->client->connect(builder.finalize()), "connect");
  } catch (const mqtt::exception& e) {
    throw MqttCommunicationException(std::string("The test peer cannot connect: ") + e.what());
  }
}

RawPahoPeer::~RawPahoPeer() {
  // An exception that left a destructor would end the process, so a failed disconnect is
  // swallowed.
  try {
    if (impl_->client->is_connected()) impl_->client->disconnect()->wait_for(kLimit);
  } catch (const mqtt::exception&) {
  }
}

namespace {

// Empty or zero fields add no property, the same rule as in Wire::Publish; an indicator of 0 is
// therefore not sent. User properties keep their order and duplicates.
mqtt::message_ptr Build(const ApplicationMessage& message) {
  auto result = mqtt::make_message(message.topic, message.payload, static_cast<int>(message.qos),
                                   message.retain);
  mqtt::properties properties;
  if (message.payload_format_indicator)
    properties.add({mqtt::property::PAYLOAD_FORMAT_INDICATOR, message.payload_format_indicator});
  if (!message.content_type.empty())
    properties.add({mqtt::property::CONTENT_TYPE, message.content_type});
  if (!message.correlation_data.empty())
    properties.add({mqtt::property::CORRELATION_DATA, message.correlation_data});
  for (const auto& property : message.user_properties)
    properties.add({mqtt::property::USER_PROPERTY, property.name, property.value});
  result->set_properties(properties);
  return result;
}

}  // namespace

void RawPahoPeer::Publish(const ApplicationMessage& message) {
  try {
    Wait(impl_->client->publish(Build(message)), "publish");
  } catch (const mqtt::exception& e) {
    throw MqttCommunicationException(std::string("The test peer cannot publish: ") + e.what());
  }
}

void RawPahoPeer::PublishNoWait(const ApplicationMessage& message) {
  try {
    auto token = impl_->client->publish(Build(message));
    // Taken after publish, so the callback can get the mutex while Paho accepts the message.
    std::lock_guard lock(impl_->mu);
    impl_->in_flight.push_back(std::move(token));
  } catch (const mqtt::exception& e) {
    throw MqttCommunicationException(std::string("The test peer cannot publish: ") + e.what());
  }
}

void RawPahoPeer::Flush() {
  std::vector<mqtt::delivery_token_ptr> tokens;
  {
    std::lock_guard lock(impl_->mu);
    // Swapping the list out keeps the lock short and lets new publishes be parked during the wait;
    // those belong to the next Flush. Each token gets its own ten seconds.
    tokens.swap(impl_->in_flight);
  }
  for (const auto& token : tokens) Wait(token, "publish");
}

void RawPahoPeer::Subscribe(const std::string& filter,
                            std::function<void(const mqtt::message&)> on_message) {
  {
    std::lock_guard lock(impl_->mu);
    // Stored before subscribing, because retained messages may arrive at once. There is one
    // handler per peer: a second Subscribe replaces it for the earlier filters too.
    impl_->on_message = std::move(on_message);
  }
  try {
    Wait(impl_->client->subscribe(filter, 1), "subscribe");
  } catch (const mqtt::exception& e) {
    throw MqttCommunicationException(std::string("The test peer cannot subscribe: ") + e.what());
  }
}

}  // namespace Platform::Mqtt::Testing
