#include "sandbox_server.h"

#include <chrono>
#include <stdexcept>

#include "sandbox_accounts/account_routes.h"

namespace Korvane::Sandbox {

SandboxServer::SandboxServer(SandboxOptions options, std::function<void(const std::string&)> requestLog)
    : state_(std::make_shared<SandboxState>(std::move(options))) {
  server_.set_tcp_nodelay(true);
  // One request per connection: no idle keep-alive worker holds Stop up for its read time-out.
  server_.set_keep_alive_max_count(1);
  if (requestLog)
    server_.set_logger([log = requestLog](const httplib::Request& request, const httplib::Response& response) {
      log(request.method + " " + request.path + " " + std::to_string(response.status));
    });
  Mount(server_, SandboxRoutes(), state_);
  // The messages of the account service go to the same log, as a test mailbox shows them.
  accounts_ = AddAccountRoutes(server_, std::move(requestLog));
  // Identities belong to accounts: the player's next session finds its identity again.
  state_->identity.SetAccountResolver([accounts = std::weak_ptr<AccountStore>(accounts_)](const std::string& token) {
    auto store = accounts.lock();
    return store ? store->AccountOf(token) : std::nullopt;
  });
}

SandboxServer::~SandboxServer() {
  // A held answer would keep its worker, and with it the stop, waiting.
  for (CallScript* script : {&state_->pay.script, &state_->mail.script, &state_->identity.script}) script->ReleaseAll();
  Stop();
  if (thread_.joinable()) thread_.join();
}

int SandboxServer::Bind(int port) {
  int bound = port == 0 ? server_.bind_to_any_port("127.0.0.1") : (server_.bind_to_port("127.0.0.1", port) ? port : -1);
  if (bound <= 0) throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(port));
  port_ = bound;
  return bound;
}

void SandboxServer::Run() { server_.listen_after_bind(); }

void SandboxServer::Start() {
  // Bind listened already: connections wait in the backlog until the loop takes them.
  thread_ = std::thread([this] {
    Run();
    finished_ = true;
  });
  // A stop before the loop runs is lost and the loop then waits for ever: wait for it to run.
  while (!server_.is_running() && !finished_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void SandboxServer::Stop() { server_.stop(); }

}  // namespace Korvane::Sandbox
