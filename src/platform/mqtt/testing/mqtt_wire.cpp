/*
 * Packs and unpacks MQTT 5 packets as plain byte strings and moves them over a blocking TCP
 * socket. The packet builders assemble a body from U16, VarInt and Text pieces and hand it to
 * Packet, which puts the first byte and the length in front. On the way in, a caller appends
 * received bytes to a buffer, TakePacket cuts whole packets off its front, and ParsePublish walks
 * a PUBLISH body with a Reader. No state is kept between calls: the buffer and the socket belong
 * to the caller.
 */
#include "platform/mqtt/testing/mqtt_wire.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace Platform::Mqtt::Testing::Wire {
namespace {

// High byte first, as MQTT wants it: 300 becomes 0x01 0x2C. Only the low 16 bits are written, so
// value has to be at most 65535.
std::string U16(size_t value) {
  return {static_cast<char>((value >> 8) & 0xFF), static_cast<char>(value & 0xFF)};
}

// A cursor over a packet body. It holds a reference, so the string must outlive it. Reads past the
// end give zeros or shortened text instead of touching memory outside the string.
struct Reader {
  const std::string& data;
  size_t at = 0;
  bool Done() const { return at >= data.size(); }
  uint8_t U8() { return at < data.size() ? static_cast<uint8_t>(data[at++]) : 0; }
  size_t U16() {
    size_t high = U8();
    return (high << 8) | U8();
  }
  // Inverse of VarInt, at most four bytes: 0xC1 0x02 gives 0x41 + (2 << 7) = 321.
  size_t Var() {
    size_t value = 0;
    for (size_t shift = 0; shift < 28; shift += 7) {
      uint8_t byte = U8();
      value |= size_t(byte & 0x7F) << shift;
      if (!(byte & 0x80)) break;
    }
    return value;
  }
  // The start is clamped because substr throws when it lies past the end. The cursor still moves
  // by the full n, so after a truncated field Done() holds.
  std::string Bytes(size_t n) {
    std::string out = data.substr(std::min(at, data.size()), n);
    at += n;
    return out;
  }
  std::string Text() { return Bytes(U16()); }
};

}  // namespace

// Seven bits per byte, lowest group first; the top bit says that another byte follows. 321 is 2 *
// 128 + 65, so it becomes 0xC1 0x02. The do-while makes zero one 0x00 byte rather than nothing.
std::string VarInt(size_t value) {
  std::string out;
  do {
    uint8_t byte = value % 128;
    value /= 128;
    if (value) byte |= 0x80;
    out.push_back(static_cast<char>(byte));
  } while (value);
  return out;
}

std::string Text(const std::string& text) { return U16(text.size()) + text; }

std::string Packet(uint8_t first_byte, const std::string& body) {
  return std::string(1, static_cast<char>(first_byte)) + VarInt(body.size()) + body;
}

// The buffer is left untouched until the whole packet is there, so the caller can append more
// bytes and call again. With 0x30 0x05 at the front, the length byte is at 1 and seven bytes are
// needed in all.
std::optional<std::pair<uint8_t, std::string>> TakePacket(std::string& buffer) {
  size_t length = 0;
  size_t at = 1;
  for (size_t shift = 0;; ++at, shift += 7) {
    // The length field takes positions 1 to 4 at most; the loop leaves at on its last byte, so the
    // body starts at at + 1.
    if (at >= buffer.size() || at > 4) return std::nullopt;
    auto byte = static_cast<uint8_t>(buffer[at]);
    length |= size_t(byte & 0x7F) << shift;
    if (!(byte & 0x80)) break;
  }
  if (buffer.size() < at + 1 + length) return std::nullopt;
  auto first = static_cast<uint8_t>(buffer[0]);
  std::string body = buffer.substr(at + 1, length);
  buffer.erase(0, at + 1 + length);
  return std::make_pair(first, std::move(body));
}

std::string Connect(const std::string& client_id, const std::optional<std::string>& user_name,
                    const std::optional<std::string>& password) {
  // The flags announce which fields follow the client id, so they must agree with the appends
  // below: with user name and password they are 0xC2.
  uint8_t flags = 0x02;  // clean start
  if (user_name) flags |= 0x80;
  if (password) flags |= 0x40;
  // The braces around 5 and flags make a string of those two bytes; parentheses would mean five
  // copies of the flags character. Then come the keep-alive of 30 seconds and an empty property
  // list.
  std::string body = Text("MQTT") + std::string{5, static_cast<char>(flags)} + U16(30) + VarInt(0) +
                     Text(client_id);
  if (user_name) body += Text(*user_name);
  if (password) body += Text(*password);
  return Packet(0x10, body);
}

std::string Publish(const ApplicationMessage& message, uint16_t packet_id) {
  // Collected apart from the body because their total length has to be written before them.
  std::string properties;
  if (message.payload_format_indicator)
    properties += std::string{0x01, static_cast<char>(message.payload_format_indicator)};
  if (!message.content_type.empty()) properties += "\x03" + Text(message.content_type);
  if (!message.correlation_data.empty()) properties += "\x09" + Text(message.correlation_data);
  for (const auto& property : message.user_properties)
    properties += "\x26" + Text(property.name) + Text(property.value);
  std::string body = Text(message.topic);
  // A QoS 0 PUBLISH has no packet id field; writing one would shift the properties and the payload
  // for the reader.
  if (message.qos != QualityOfService::AtMostOnce) body += U16(packet_id);
  body += VarInt(properties.size()) + properties + message.payload;
  // QoS sits in bits 1 and 2, retain in bit 0: QoS 1 with retain gives 0x33.
  uint8_t first = 0x30 | (static_cast<uint8_t>(message.qos) << 1) | (message.retain ? 1 : 0);
  return Packet(first, body);
}

// MQTT fixes the low four bits of a SUBSCRIBE's first byte at 0010, hence 0x82. The last byte asks
// for QoS 1.
std::string Subscribe(uint16_t packet_id, const std::string& filter) {
  return Packet(0x82, U16(packet_id) + VarInt(0) + Text(filter) + std::string(1, 0x01));
}

ApplicationMessage ParsePublish(uint8_t first_byte, const std::string& body) {
  Reader in{body};
  ApplicationMessage message;
  message.qos = static_cast<QualityOfService>((first_byte >> 1) & 0x03);
  message.retain = first_byte & 0x01;
  message.topic = in.Text();
  if (message.qos != QualityOfService::AtMostOnce) in.U16();
  // Two steps on purpose: in.at must be read after Var has moved past the length field, so that
  // end counts from the first property.
  size_t end = in.Var();
  end += in.at;
  while (in.at < end && !in.Done()) {
    switch (in.U8()) {
      case 0x01: message.payload_format_indicator = in.U8(); break;
      case 0x03: message.content_type = in.Text(); break;
      case 0x09: message.correlation_data = in.Text(); break;
      case 0x0B: message.subscription_identifiers.push_back(static_cast<uint32_t>(in.Var())); break;
      case 0x26: {
        std::string name = in.Text();
        message.user_properties.push_back({std::move(name), in.Text()});
        break;
      }
      // The size of an unknown property's value is not known here, so it cannot be stepped over
      // alone. The payload is still found, since end comes from the length field.
      default: in.at = end; break;  // a property these peers do not read: skip the rest
    }
  }
  in.at = end;
  message.payload = body.substr(std::min(end, body.size()));
  return message;
}

// The host has to be a dotted IPv4 address, as names are not resolved. The caller owns the
// returned descriptor and has to close it.
int ConnectTcp(const std::string& host, int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  ::inet_pton(AF_INET, host.c_str(), &address.sin_addr);
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw SocketException("socket() failed", errno);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
    // Saved first, because close may overwrite errno.
    int error = errno;
    ::close(fd);
    throw SocketException("The test peer cannot reach " + host + ":" + std::to_string(port), error);
  }
  int on = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
  return fd;
}

void SendAll(int fd, const std::string& data) {
  size_t sent = 0;
  while (sent < data.size()) {
    // MSG_NOSIGNAL turns a write to a closed connection into an error; otherwise SIGPIPE could end
    // the test process. send may take just a part, so the loop goes on from sent.
    ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw SocketException("The test peer's connection broke", errno);
    sent += static_cast<size_t>(n);
  }
}

}  // namespace Platform::Mqtt::Testing::Wire
