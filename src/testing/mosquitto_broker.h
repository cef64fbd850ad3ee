// A real MQTT broker for tests: starts the system's mosquitto on a free port of 127.0.0.1 with a
// config written into a temp folder (one listener, which speaks MQTT v5 as well as 3.1.1, over
// TCP or TLS; persistence off; anonymous access and a password file as asked), waits until the port
// accepts connections and stops it on destruction (SIGTERM, then SIGKILL). Everything the
// broker logs (every packet, at "log_type all") goes to LogPath().
//
// When mosquitto is not installed the broker cannot be made; tests skip instead of failing:
//
//   TEST(Push, ConnectsAsTheUser) {
//     KORVANE_SKIP_WITHOUT_MOSQUITTO();
//     MosquittoBroker broker({.allow_anonymous = false, .users = {{"1001", "token"}}});
//     ... connect to broker.Host():broker.Port() ...
//     EXPECT_TRUE(broker.WaitForLog("New client connected"));
//   }
//
// The broker is a child of the thread that made it and is killed should the test process die
// first, so make it on the test's own thread.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "testing/temp_dir.h"

namespace Platform::Testing {

struct MosquittoOptions {
  bool allow_anonymous = true;
  // (user name, password) pairs; when given the broker checks them against a password file
  // hashed by mosquitto_passwd. Neither may contain ':' or a line break.
  std::vector<std::pair<std::string, std::string>> users{};
  // A fixed port; 0 picks a free one.
  int port = 0;
  // MQTT over TLS on the listener: the broker's certificate chain and key (PEM files, e.g. from
  // TestPki). Plain TCP when empty.
  std::string tls_cert_chain_path{};
  std::string tls_key_path{};
  // Further configuration lines, appended as written (e.g. "max_keepalive 10").
  std::vector<std::string> extra_config{};
};

class MosquittoBroker {
 public:
  // Path of the mosquitto binary, or empty when it is not installed.
  static std::string BinaryPath();
  static bool Installed() { return !BinaryPath().empty(); }

  // Starts the broker; InvalidOperationException when it is not installed, does not come up
  // (the text includes its log) or the users cannot be written.
  explicit MosquittoBroker(MosquittoOptions options = {});
  ~MosquittoBroker();
  MosquittoBroker(const MosquittoBroker&) = delete;
  MosquittoBroker& operator=(const MosquittoBroker&) = delete;

  const std::string& Host() const { return host_; }
  int Port() const { return port_; }
  // "127.0.0.1:<port>".
  std::string Address() const;

  // Stops the broker (clients see their connections drop) and starts it again on the same
  // port with the same config, for reconnection tests.
  void Stop();
  void Start();
  // Ends the broker with SIGKILL, as a crash would; Start brings it back.
  void Kill();
  bool Running() const { return pid_ > 0; }
  // Freezes the broker (SIGSTOP): connections stay open but nothing is answered, as with a
  // broker that hangs; Resume lets it go on.
  void Suspend();
  void Resume();

  const std::string& LogPath() const { return log_path_; }
  std::string Log() const;
  // How often text stands in the log now.
  size_t LogCount(const std::string& text) const;
  // Waits until the log contains text; the broker is another process, so this re-reads the
  // log file every few milliseconds. False after timeout.
  bool WaitForLog(const std::string& text,
                  std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
  // Waits until the log contains text at least count times (the log spans restarts).
  bool WaitForLogCount(const std::string& text, size_t count,
                       std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

 private:
  void WriteConfig();
  bool Launch();
  void End(int signal);

  MosquittoOptions options_;
  TempDir dir_;
  std::string host_ = "127.0.0.1";
  int port_ = 0;
  std::string config_path_;
  std::string log_path_;
  pid_t pid_ = -1;
  bool suspended_ = false;
};

}  // namespace Platform::Testing

// Skips the current test (GTEST_SKIP) when mosquitto is not installed.
#define KORVANE_SKIP_WITHOUT_MOSQUITTO()                                                         \
  do {                                                                                           \
    if (!::Platform::Testing::MosquittoBroker::Installed())                                      \
      GTEST_SKIP() << "mosquitto is not installed (looked for /usr/sbin/mosquitto and on PATH)"; \
  } while (0)
