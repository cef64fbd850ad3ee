/*
 * Plays an MQTT broker on a loopback port, with answers that a test scripts ahead. One thread runs
 * Run, which accepts a connection and stays in Serve until it ends, so further clients wait in the
 * listen backlog. Each accepted connection takes the next scripted session. Test threads never
 * write to the socket: they change state under the mutex and write to an eventfd that wakes the
 * thread's poll. What the thread receives is counted under the same mutex and announced through
 * the condition variable for the Wait methods.
 */
#include "platform/mqtt/testing/scripted_mqtt_broker.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/base/errors.h"
#include "platform/mqtt/testing/mqtt_wire.h"

namespace Platform::Mqtt::Testing {
namespace {

using Wire::Packet;
using Wire::SendAll;
using Wire::TakePacket;

// The property block that ends a CONNACK or DISCONNECT. Without text it is the single byte 0x00;
// "ok" gives 0x05 0x1F 0x00 0x02 and the two letters.
std::string ReasonProperties(const std::string& reason_string) {
  std::string properties;
  if (!reason_string.empty()) properties = "\x1F" + Wire::Text(reason_string);
  return Wire::VarInt(properties.size()) + properties;
}

// Reads any protocol level, so a test can see which one the client chose. With the name "MQTT" the
// level is at 6, the flags at 7 and the keep-alive at 8 and 9. Bytes past the end read as zero.
ReceivedConnect ParseConnect(const std::string& body) {
  ReceivedConnect connect;
  auto u8 = [&](size_t i) { return i < body.size() ? static_cast<uint8_t>(body[i]) : uint8_t(0); };
  size_t name_length = (u8(0) << 8) | u8(1);
  size_t at = 2 + name_length;
  connect.protocol_level = u8(at);
  connect.clean_start = (u8(at + 1) & 0x02) != 0;
  connect.keep_alive = static_cast<uint16_t>((u8(at + 2) << 8) | u8(at + 3));
  at += 4;
  // Properties exist from MQTT 5 on; at older levels the client id follows the keep-alive
  // directly.
  if (connect.protocol_level >= 5) {
    size_t properties = 0;
    size_t shift = 0;
    while (at < body.size()) {
      uint8_t byte = u8(at++);
      properties |= size_t(byte & 0x7F) << shift;
      shift += 7;
      if (!(byte & 0x80)) break;
    }
    at += properties;
  }
  size_t id_length = (u8(at) << 8) | u8(at + 1);
  // A client id that runs past the body is left empty rather than cut short.
  if (at + 2 + id_length <= body.size()) connect.client_id = body.substr(at + 2, id_length);
  return connect;
}

}  // namespace

// The fields above mu are set before the thread starts and stay unchanged while it runs, so they
// are read without a lock. Those below cv are shared and need mu.
struct ScriptedMqttBroker::Impl {
  std::string host = "127.0.0.1";
  int port = 0;
  int listener = -1;
  int wake = -1;
  std::thread thread;

  mutable std::mutex mu;
  mutable std::condition_variable cv;
  std::deque<ScriptedSession> sessions;
  std::vector<ReceivedConnect> connects;
  size_t subscribes = 0;
  std::optional<std::string> pending_disconnect;  // bytes to send to the open connection
  // True from a CONNECT that the script accepts until that connection ends; SendDisconnect relies
  // on it.
  bool connection_open = false;
  bool stopping = false;

  void Wake() {
    uint64_t one = 1;
    [[maybe_unused]] auto n = ::write(wake, &one, sizeof(one));
  }

  void Run() {
    while (true) {
      // revents starts at zero, so after an interrupted poll neither branch runs and the loop
      // polls again.
      pollfd fds[2] = {{listener, POLLIN, 0}, {wake, POLLIN, 0}};
      if (::poll(fds, 2, -1) < 0 && errno != EINTR) return;
      if (fds[1].revents) {
        uint64_t value;
        // Reading resets the eventfd counter; without it poll would return at once forever. A
        // wake-up meant for a connection that has already ended is simply used up here.
        [[maybe_unused]] auto n = ::read(wake, &value, sizeof(value));
        std::lock_guard lock(mu);
        if (stopping) return;
      }
      if (fds[0].revents & POLLIN) {
        int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
        bool go_on = true;
        try {
          go_on = Serve(fd);
        } catch (const SocketException&) {
          std::lock_guard lock(mu);
          connection_open = false;  // the client went away while we wrote
        }
        ::close(fd);
        if (!go_on) return;
      }
    }
  }

  // Serves one connection until it ends; false when the peer is stopping.
  bool Serve(int fd) {
    std::string buffer;
    bool answered = false;
    // Stays at the defaults when nothing is queued. The session is taken on accept, before any
    // CONNECT, so Script has to be called before the client connects.
    ScriptedSession session;
    {
      std::lock_guard lock(mu);
      if (!sessions.empty()) {
        session = sessions.front();
        sessions.pop_front();
      }
    }
    while (true) {
      pollfd fds[2] = {{fd, POLLIN, 0}, {wake, POLLIN, 0}};
      if (::poll(fds, 2, -1) < 0 && errno != EINTR) return true;
      if (fds[1].revents) {
        uint64_t value;
        [[maybe_unused]] auto n = ::read(wake, &value, sizeof(value));
        std::unique_lock lock(mu);
        if (stopping) return false;
        // The exchange empties the slot, so the packet goes out once.
        if (auto bytes = std::exchange(pending_disconnect, std::nullopt)) {
          connection_open = false;
          // Released before sending, since a blocking send would hold up every test thread that
          // asks for state.
          lock.unlock();
          SendAll(fd, *bytes);
          ::shutdown(fd, SHUT_RDWR);
          return true;
        }
      }
      if (!fds[0].revents) continue;
      char chunk[4096];
      ssize_t n = ::recv(fd, chunk, sizeof(chunk), 0);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        std::lock_guard lock(mu);
        connection_open = false;
        return true;
      }
      buffer.append(chunk, static_cast<size_t>(n));
      // One recv may bring several packets or part of one. Whole packets are handled here and the
      // rest stays in buffer for the next round.
      while (auto packet = TakePacket(buffer)) {
        const uint8_t type = packet->first >> 4;
        if (type == 1 && !answered) {  // CONNECT
          {
            std::lock_guard lock(mu);
            connects.push_back(ParseConnect(packet->second));
            // connack is optional: an empty one compares unequal to 0, so a connection that gets
            // no answer does not count as open. Set before the CONNACK is sent, so a test whose
            // client has just connected already finds it open.
            connection_open = session.connack == 0;
          }
          cv.notify_all();
          // Without a scripted code the client hears nothing and the connection stays up until one
          // side ends it.
          if (session.connack) {
            answered = true;
            // The braces build two bytes: a zero for no session present, then the reason code.
            SendAll(fd, Packet(0x20, std::string{0, static_cast<char>(*session.connack)} +
                                         ReasonProperties(session.reason_string)));
            if (*session.connack != 0) {
              ::shutdown(fd, SHUT_RDWR);
              std::lock_guard lock(mu);
              connection_open = false;
              return true;
            }
          }
        } else if (type == 12) {  // PINGREQ
          SendAll(fd, Packet(0xD0, {}));
        } else if (type == 8 && packet->second.size() >= 2) {  // SUBSCRIBE: grant QoS 1
          {
            std::lock_guard lock(mu);
            ++subscribes;
          }
          cv.notify_all();
          if (session.answer_subscribe)
            SendAll(fd, Packet(0x90, packet->second.substr(0, 2) + std::string(1, '\0') + "\x01"));
        } else if (type == 14) {  // DISCONNECT
          std::lock_guard lock(mu);
          connection_open = false;
          return true;
        }
      }
    }
  }
};

// Port 0 lets the system pick a free port, which getsockname reads back, so several brokers can
// run side by side. The thread starts last because Run uses both descriptors.
ScriptedMqttBroker::ScriptedMqttBroker() : impl_(std::make_unique<Impl>()) {
  impl_->listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  ::inet_pton(AF_INET, impl_->host.c_str(), &address.sin_addr);
  socklen_t length = sizeof(address);
  if (impl_->listener < 0 ||
      ::bind(impl_->listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
      ::listen(impl_->listener, 8) != 0 ||
      ::getsockname(impl_->listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    throw SocketException("The scripted MQTT peer cannot listen", errno);
  impl_->port = ntohs(address.sin_port);
  impl_->wake = ::eventfd(0, EFD_CLOEXEC);
  impl_->thread = std::thread([this] { impl_->Run(); });
}

// The flag is set before the wake-up, so the thread sees it when poll returns. The descriptors are
// closed after the join, as the thread polls them until then.
ScriptedMqttBroker::~ScriptedMqttBroker() {
  {
    std::lock_guard lock(impl_->mu);
    impl_->stopping = true;
  }
  impl_->Wake();
  impl_->thread.join();
  ::close(impl_->listener);
  ::close(impl_->wake);
}

const std::string& ScriptedMqttBroker::Host() const { return impl_->host; }
int ScriptedMqttBroker::Port() const { return impl_->port; }

void ScriptedMqttBroker::Script(ScriptedSession session) {
  std::lock_guard lock(impl_->mu);
  impl_->sessions.push_back(std::move(session));
}

// True means the packet was handed to the broker thread, not that it has been sent. There is one
// slot, so a second call before the first is sent replaces it. Reason 0x98 without text becomes
// 0xE0 0x02 0x98 0x00.
bool ScriptedMqttBroker::SendDisconnect(uint8_t reason, const std::string& reason_string) {
  {
    std::lock_guard lock(impl_->mu);
    if (!impl_->connection_open) return false;
    impl_->pending_disconnect =
        Packet(0xE0, std::string(1, static_cast<char>(reason)) + ReasonProperties(reason_string));
  }
  impl_->Wake();
  return true;
}

bool ScriptedMqttBroker::ConnectionOpen() const {
  std::lock_guard lock(impl_->mu);
  return impl_->connection_open;
}

std::vector<ReceivedConnect> ScriptedMqttBroker::Connects() const {
  std::lock_guard lock(impl_->mu);
  return impl_->connects;
}

// Counts every CONNECT since the start, so waiting for a reconnect means n = 2. The count rises
// before the CONNACK goes out, so the client may not be connected yet.
bool ScriptedMqttBroker::WaitForConnections(size_t n, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(impl_->mu);
  return impl_->cv.wait_for(lock, timeout, [&] { return impl_->connects.size() >= n; });
}

size_t ScriptedMqttBroker::SubscribeCount() const {
  std::lock_guard lock(impl_->mu);
  return impl_->subscribes;
}

// Also a running total across connections, raised before the SUBACK is sent.
bool ScriptedMqttBroker::WaitForSubscribes(size_t n, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(impl_->mu);
  return impl_->cv.wait_for(lock, timeout, [&] { return impl_->subscribes >= n; });
}

}  // namespace Platform::Mqtt::Testing
