// Internal: between this layer's records and Paho's options, properties and messages.
#pragma once

#include <mqtt/async_client.h>

#include "platform/mqtt/mqtt_client.h"

namespace Platform::Mqtt::detail {

// "tcp://host:port" or "ssl://host:port" (an IPv6 host in brackets).
std::string ServerUri(const ClientOptions& options);

// Fills out, which the caller keeps and passes on as a named object (see the .cpp).
void ToPaho(const ClientOptions& options, mqtt::connect_options& out);
mqtt::properties SubscribeProperties(const SubscribeOptions& options);
mqtt::subscribe_options ToPaho(const TopicFilter& filter);
mqtt::disconnect_options ToPaho(const DisconnectOptions& options);
mqtt::message_ptr ToPaho(const ApplicationMessage& message);

ApplicationMessage FromPaho(const mqtt::message& message);
std::string ReasonString(const mqtt::properties& properties);

}  // namespace Platform::Mqtt::detail
