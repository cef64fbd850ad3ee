#include "sandbox_accounts/account_routes.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/crypto/random.h"

namespace Korvane::Sandbox {

namespace {

struct Account {
  int64_t id = 0;
  std::string guest_id;
};

struct Accounts {
  std::mutex mu;
  int64_t next_id = 10001;
  std::map<std::string, int64_t> by_guest;   // guest id -> account id
  std::map<std::string, Account> by_token;   // session token -> account
};

std::string Hex(size_t bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (uint8_t b : Platform::Crypto::RandomBytes(bytes)) {
    out.push_back(digits[b >> 4]);
    out.push_back(digits[b & 15]);
  }
  return out;
}

std::string Bearer(const httplib::Request& request) {
  const std::string header = request.get_header_value("Authorization");
  const std::string prefix = "Bearer ";
  return header.rfind(prefix, 0) == 0 ? header.substr(prefix.size()) : std::string();
}

void Refuse(httplib::Response& response, int status, int error, const std::string& msg) {
  response.status = status;
  response.set_content(nlohmann::json{{"error", error}, {"msg", msg}}.dump(), "application/json");
}

// A login reply as the account clients read it: 64-bit numbers as decimal texts.
std::string LoginReply(const Account& account, const std::string& token, bool isNew) {
  const std::string uid = std::to_string(account.id);
  nlohmann::json reply = {
      {"session", {{"uid", uid}, {"token", token}, {"expire", "4102444800"}}},
      {"user", {{"id", uid}, {"createdAt", "1767225600"}}},
      {"player", {{"id", uid}, {"betaAccess", true}}},
      {"nativeUser", {{"type", "Guest"}, {"id", account.guest_id}}},
      {"isNewUser", isNew},
  };
  return reply.dump();
}

}  // namespace

void AddAccountRoutes(httplib::Server& server) {
  auto accounts = std::make_shared<Accounts>();

  server.Post("/UserAuth/Login", [accounts](const httplib::Request& request, httplib::Response& response) {
    auto body = nlohmann::json::parse(request.body, nullptr, false);
    if (!body.is_object() || body.value("loginType", "") != "Guest" || !body.contains("credential") ||
        !body["credential"].is_string()) {
      Refuse(response, 400, 1, "The sandbox signs guests in only.");
      return;
    }
    auto credential = nlohmann::json::parse(body["credential"].get<std::string>(), nullptr, false);
    if (!credential.is_object() || !credential.contains("UniqueId")) {
      Refuse(response, 400, 1, "The guest credential is not readable.");
      return;
    }
    std::string guest_id = credential.value("guestId", "");
    std::lock_guard lock(accounts->mu);
    const bool isNew = guest_id.empty() || !accounts->by_guest.count(guest_id);
    if (isNew) {
      if (guest_id.empty()) guest_id = "guest-" + Hex(8);
      accounts->by_guest[guest_id] = accounts->next_id++;
    }
    Account account{accounts->by_guest[guest_id], guest_id};
    const std::string token = Hex(16);
    accounts->by_token[token] = account;
    response.set_content(LoginReply(account, token, isNew), "application/json");
  });

  server.Post("/UserProfile/GetUserProfile", [accounts](const httplib::Request& request, httplib::Response& response) {
    const std::string token = Bearer(request);
    std::lock_guard lock(accounts->mu);
    auto it = accounts->by_token.find(token);
    if (it == accounts->by_token.end()) {
      Refuse(response, 401, 10001, "The session is not known.");
      return;
    }
    response.set_content(LoginReply(it->second, token, false), "application/json");
  });

  server.Post("/UserProfile/Logout", [accounts](const httplib::Request& request, httplib::Response& response) {
    std::lock_guard lock(accounts->mu);
    accounts->by_token.erase(Bearer(request));
    response.set_content("{}", "application/json");
  });
}

}  // namespace Korvane::Sandbox
