/*
 * Plays a second MQTT 5 client over a raw socket. The constructor opens the connection and starts
 * a reader thread; that thread runs Read, which sorts the incoming packets into shared state under
 * one mutex and wakes the waiters. Publish and Subscribe send on the caller's thread, then sleep
 * until the reader has recorded the acknowledgement of their packet id or the connection has
 * ended. The reader owns a reference to that state and is joined before the socket is closed.
 */
#include "platform/mqtt/testing/wire_peer.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

#include "platform/mqtt/testing/mqtt_wire.h"

namespace Platform::Mqtt::Testing {
namespace {
constexpr auto kLimit = std::chrono::seconds(10);
}

struct WirePeer::Impl {
  int fd = -1;
  std::thread reader;
  mutable std::mutex mu;
  mutable std::condition_variable cv;
  std::optional<uint8_t> connack;
  std::set<uint16_t> acknowledged;  // PUBACK and SUBACK packet ids
  std::vector<ApplicationMessage> received;
  bool closed = false;
  uint16_t next_id = 0;

  void Read() {
    // Kept across reads, since TCP may split a packet over several chunks or deliver several in
    // one.
    std::string buffer;
    char chunk[16384];
    while (true) {
      ssize_t n = ::recv(fd, chunk, sizeof(chunk), 0);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      buffer.append(chunk, static_cast<size_t>(n));
      while (auto packet = Wire::TakePacket(buffer)) {
        const auto& [first, body] = *packet;
        std::lock_guard lock(mu);
        switch (first >> 4) {
          // The reason code is the second byte; a body too short to hold one counts as refused.
          case 2: connack = body.size() >= 2 ? static_cast<uint8_t>(body[1]) : 0x80; break;
          case 3: {
            auto message = Wire::ParsePublish(first, body);
            // The packet id follows the two length bytes and the topic: for "c/a" it sits at
            // offset 5, so the body needs at least 7 bytes.
            if (message.qos == QualityOfService::AtLeastOnce && body.size() >= 2 + message.topic.size() + 2) {
              std::string id = body.substr(2 + message.topic.size(), 2);
              try {
                Wire::SendAll(fd, Wire::Packet(0x40, id));
              } catch (const SocketException&) {
              }
            }
            received.push_back(std::move(message));
            break;
          }
          case 4:
          case 9:
            if (body.size() >= 2)
              acknowledged.insert(static_cast<uint16_t>((static_cast<uint8_t>(body[0]) << 8) |
                                                        static_cast<uint8_t>(body[1])));
            break;
          default: break;
        }
        cv.notify_all();
      }
    }
    // Waking the waiters here lets them give up at once when the connection ends, instead of
    // sitting out kLimit.
    std::lock_guard lock(mu);
    closed = true;
    cv.notify_all();
  }

  void AwaitAck(uint16_t id, const char* what) {
    std::unique_lock lock(mu);
    // The set is checked again because closed also ends the wait; an acknowledgement that came
    // before the close still counts.
    if (!cv.wait_for(lock, kLimit, [&] { return acknowledged.count(id) || closed; }) || !acknowledged.count(id))
      throw MqttCommunicationException(std::string("The test peer's ") + what + " got no answer.");
  }
};

WirePeer::WirePeer(const std::string& host, int port, WirePeerOptions options)
    : impl_(std::make_shared<Impl>()) {
  impl_->fd = Wire::ConnectTcp(host, port);
  impl_->reader = std::thread([impl = impl_] { impl->Read(); });
  Wire::SendAll(impl_->fd, Wire::Connect(options.client_id, options.user_name, options.password));
  std::unique_lock lock(impl_->mu);
  impl_->cv.wait_for(lock, kLimit, [&] { return impl_->connack || impl_->closed; });
  // An empty connack also differs from 0, so a refusal, a timeout and a closed connection all end
  // here.
  if (impl_->connack != 0) {
    // Read takes mu as it finishes, so joining it with the lock held would deadlock.
    lock.unlock();
    ::shutdown(impl_->fd, SHUT_RDWR);
    impl_->reader.join();
    ::close(impl_->fd);
    throw MqttCommunicationException("The test peer was not accepted by the broker.");
  }
}

WirePeer::~WirePeer() {
  try {
    Wire::SendAll(impl_->fd, Wire::Packet(0xE0, std::string(2, '\0')));
  } catch (const SocketException&) {
  }
  ::shutdown(impl_->fd, SHUT_RDWR);
  // The shutdown ends the reader's blocking recv; joining before the close keeps it from reading a
  // descriptor number that has been reused.
  impl_->reader.join();
  ::close(impl_->fd);
}

void WirePeer::Publish(const ApplicationMessage& message) {
  uint16_t id;
  {
    std::lock_guard lock(impl_->mu);
    // Counts from 1, because MQTT does not allow packet id 0. Subscribe draws on the same counter,
    // so both can share one set of acknowledged ids.
    id = ++impl_->next_id;
  }
  Wire::SendAll(impl_->fd, Wire::Publish(message, id));
  if (message.qos != QualityOfService::AtMostOnce) impl_->AwaitAck(id, "publish");
}

void WirePeer::Subscribe(const std::string& filter) {
  uint16_t id;
  {
    std::lock_guard lock(impl_->mu);
    id = ++impl_->next_id;
  }
  Wire::SendAll(impl_->fd, Wire::Subscribe(id, filter));
  impl_->AwaitAck(id, "subscribe");
}

std::vector<ApplicationMessage> WirePeer::Received() const {
  std::lock_guard lock(impl_->mu);
  return impl_->received;
}

// n counts everything received since the connection opened, not what arrives after this call.
bool WirePeer::WaitForReceived(size_t n, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(impl_->mu);
  return impl_->cv.wait_for(lock, timeout, [&] { return impl_->received.size() >= n; });
}

}  // namespace Platform::Mqtt::Testing
