// Test support: the bytes of the few MQTT 5 packets the test peers speak, written by hand so
// the peers check the client under test without sharing its library.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/mqtt/mqtt_client.h"

namespace Platform::Mqtt::Testing::Wire {

std::string VarInt(size_t value);
std::string Text(const std::string& text);  // two-byte length, then the bytes
std::string Packet(uint8_t first_byte, const std::string& body);

// Takes one whole packet off the front of buffer: (first byte, body); none while incomplete.
std::optional<std::pair<uint8_t, std::string>> TakePacket(std::string& buffer);

std::string Connect(const std::string& client_id, const std::optional<std::string>& user_name,
                    const std::optional<std::string>& password);
// PUBLISH with the message's QoS, retain flag and properties; packet_id for QoS 1 and 2.
std::string Publish(const ApplicationMessage& message, uint16_t packet_id);
std::string Subscribe(uint16_t packet_id, const std::string& filter);
// Reads a PUBLISH body (flags from the first byte).
ApplicationMessage ParsePublish(uint8_t first_byte, const std::string& body);

// Blocking socket helpers.
int ConnectTcp(const std::string& host, int port);
void SendAll(int fd, const std::string& data);

}  // namespace Platform::Mqtt::Testing::Wire
