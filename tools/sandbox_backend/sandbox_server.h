// The sandbox backend on loopback: the route table mounted on a cpp-httplib server bound to
// 127.0.0.1. The program runs it in its main thread; a test runs it in the background.
//
//   SandboxServer sandbox({.www = folder});
//   int port = sandbox.Bind(0);        // 0: a free port
//   sandbox.Start();                   // or Run() to serve on this thread until Stop()
//
// Each request is handed to the request log as one line ("POST /App/CheckAppVersion 200"), and
// so is every SMS and mail the account service sends ("SMS to +86 138...: 验证码 123456").
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "routes.h"
#include "sandbox_accounts/account_routes.h"

namespace Korvane::Sandbox {

class SandboxServer {
 public:
  explicit SandboxServer(SandboxOptions options, std::function<void(const std::string&)> requestLog = {});
  ~SandboxServer();
  SandboxServer(const SandboxServer&) = delete;
  SandboxServer& operator=(const SandboxServer&) = delete;

  // Binds 127.0.0.1:port (0 takes a free one) and returns the port; std::runtime_error when it
  // cannot.
  int Bind(int port);
  // Serves until Stop.
  void Run();
  // Serves on a thread of its own.
  void Start();
  // Stops serving (the program calls it from its SIGINT/SIGTERM handler); again is harmless.
  void Stop();

  int Port() const { return port_; }
  // What the routes share: the pay and mail stores a test scripts.
  SandboxState& State() const { return *state_; }
  // The account service's accounts and mailbox.
  AccountStore& Accounts() const { return *accounts_; }
  std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  httplib::Server server_;
  std::shared_ptr<SandboxState> state_;
  std::shared_ptr<AccountStore> accounts_;
  std::thread thread_;
  std::atomic<bool> finished_{false};  // the serving thread's loop has returned
  int port_ = 0;
};

}  // namespace Korvane::Sandbox
