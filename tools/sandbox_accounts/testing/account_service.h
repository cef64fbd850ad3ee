// The sandbox's account service on a free loopback port, for tests: its accounts and mailbox,
// the lines it logged, and a plain client that calls its routes directly (to make accounts a
// scenario starts from, or to open a mailed link as the player's mail program would).
//
//   SandboxAccountService service;
//   service.Post("/UserAuth/SendVerificationCode", R"({"type":2,"account":"+86 13800138000"})");
//   std::string code = service.Store().LastCode("+86 13800138000");
#pragma once

// The Debian build of the HTTP library is compiled with OpenSSL, zlib and Brotli support; its
// client classes change layout with these switches, so they must match it.
#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_OPENSSL_SUPPORT
#endif
#ifndef CPPHTTPLIB_ZLIB_SUPPORT
#define CPPHTTPLIB_ZLIB_SUPPORT
#endif
#ifndef CPPHTTPLIB_BROTLI_SUPPORT
#define CPPHTTPLIB_BROTLI_SUPPORT
#endif
#include <httplib.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sandbox_accounts/account_routes.h"

namespace Korvane::Sandbox::Testing {

class SandboxAccountService {
 public:
  SandboxAccountService() {
    server_.set_tcp_nodelay(true);
    store_ = AddAccountRoutes(server_, [this](const std::string& line) {
      std::lock_guard lock(mu_);
      lines_.push_back(line);
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~SandboxAccountService() {
    server_.stop();
    thread_.join();
  }
  SandboxAccountService(const SandboxAccountService&) = delete;
  SandboxAccountService& operator=(const SandboxAccountService&) = delete;

  std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
  AccountStore& Store() const { return *store_; }
  std::vector<std::string> Lines() const {
    std::lock_guard lock(mu_);
    return lines_;
  }
  // The reply's status (-1 when nothing came back).
  int Post(const std::string& path, const std::string& json) const {
    httplib::Client client("127.0.0.1", port_);
    auto reply = client.Post(path, json, "application/json");
    return reply ? reply->status : -1;
  }
  int Get(const std::string& target) const {
    httplib::Client client("127.0.0.1", port_);
    auto reply = client.Get(target);
    return reply ? reply->status : -1;
  }

 private:
  httplib::Server server_;
  std::shared_ptr<AccountStore> store_;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mu_;
  std::vector<std::string> lines_;
};

}  // namespace Korvane::Sandbox::Testing
