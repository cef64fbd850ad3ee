// Holding a raw reply in the middle, for tests of what happens while a body streams:
//
//   Gate gate;
//   server.Reply("GET", "/late", HeldReply(gate, 200, R"({"text":"late"})"));
//   auto reply = client.SendAsync(...);
//   ASSERT_TRUE(gate.WaitReached());   // the client has the head and is reading the body
//   ... cancel, change something ...
//   gate.Open();                       // the rest of the body goes out
//
// The part before the gate is larger than what loopback sockets buffer, so once the server has
// handed all of it over, the client has read the head: no sleep guesses when that happened.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

#include "testing/scripted_server.h"

namespace Platform::Testing {

class Gate {
 public:
  // The server's side: marks the gate reached and waits until it is opened (20 s at most, so a
  // failing test never keeps a server thread).
  void Pass() {
    std::unique_lock lock(mu_);
    reached_ = true;
    cv_.notify_all();
    cv_.wait_for(lock, std::chrono::seconds(20), [&] { return open_; });
  }
  bool WaitReached(std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    std::unique_lock lock(mu_);
    return cv_.wait_for(lock, limit, [&] { return reached_; });
  }
  void Open() {
    std::lock_guard lock(mu_);
    open_ = true;
    cv_.notify_all();
  }

 private:
  std::mutex mu_;
  std::condition_variable cv_;
  bool reached_ = false;
  bool open_ = false;
};

// More than a loopback connection holds while its reader reads nothing: the sender's buffer
// (4 MB at most by the kernel's defaults) and the reader's, which grows only as it reads.
inline constexpr size_t kPastSocketBuffers = size_t{24} << 20;

// A raw reply of status whose body is kPastSocketBuffers spaces and then rest: the head and the
// spaces go out, the server passes gate, then rest follows. Spaces, so a JSON body stays JSON.
inline HttpReply HeldReply(Gate& gate, int status, const std::string& rest, const std::string& extra_headers = {}) {
  std::string raw = "HTTP/1.1 " + std::to_string(status) + " Held\r\nContent-Type: application/json\r\n" +
                    extra_headers + "Content-Length: " + std::to_string(kPastSocketBuffers + rest.size()) + "\r\n\r\n";
  const size_t hold_at = raw.size() + kPastSocketBuffers;
  raw.append(kPastSocketBuffers, ' ');
  raw += rest;
  return HttpReply{.raw = std::move(raw), .raw_hold_at = hold_at, .hold = [&gate] { gate.Pass(); }};
}

}  // namespace Platform::Testing
