#include "sandbox_accounts/account_routes.h"

// The Debian build of the HTTP library is compiled with OpenSSL, zlib and Brotli support; its
// classes change layout with these switches, so they must match it.
#define CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_ZLIB_SUPPORT
#define CPPHTTPLIB_BROTLI_SUPPORT
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/crypto/random.h"

namespace Korvane::Sandbox {

namespace {

using Json = nlohmann::json;

// The service's error numbers that the account SDK tells apart.
constexpr int kUserNotExists = 0;             // login
constexpr int kUnauthenticated = 10001;       // login: wrong password
constexpr int kUserAlreadyExists = 1;         // register
constexpr int kRegisterInvalid = 2;           // register: wrong code
constexpr int kResetUserNotExists = 1;        // reset
constexpr int kResetUnauthenticated = 3;      // reset by phone: wrong code
constexpr int kCodeInvalid = 1;               // validate
constexpr int kUpdateCodeNotValid = 4;        // profile update
constexpr int kUpdatePasswordNotCorrect = 5;
constexpr int kUpdateAccountTaken = 8;
constexpr int kVerificationEmail = 1;         // SendVerificationCode "type"

struct Account {
  int64_t id = 0;
  std::string guest_id;
  std::string phone;
  std::string email;
  std::string password;
  // Never set here: the account window offers to change an address that is not validated.
  bool email_validated = false;
  // An e-mail registration whose link was not opened yet.
  bool pending = false;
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

std::string SixDigits() {
  uint32_t n = 0;
  for (uint8_t b : Platform::Crypto::RandomBytes(4)) n = (n << 8) | b;
  std::string code = std::to_string(n % 1000000);
  return std::string(6 - code.size(), '0') + code;
}

std::string Bearer(const httplib::Request& request) {
  const std::string header = request.get_header_value("Authorization");
  const std::string prefix = "Bearer ";
  return header.rfind(prefix, 0) == 0 ? header.substr(prefix.size()) : std::string();
}

void Refuse(httplib::Response& response, int status, int error, const std::string& msg) {
  response.status = status;
  response.set_content(Json{{"error", error}, {"msg", msg}}.dump(), "application/json");
}

void Ok(httplib::Response& response, const Json& body = Json::object()) {
  response.set_content(body.dump(), "application/json");
}

// The body as an object; empty when it is not one.
Json Body(const httplib::Request& request) {
  auto body = Json::parse(request.body, nullptr, false);
  return body.is_object() ? body : Json::object();
}

std::string Text(const Json& object, const char* key) {
  auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

class Store : public AccountStore {
 public:
  explicit Store(AccountLog log) : log_(std::move(log)) {}

  std::vector<Message> Mailbox(const std::string& to) const override {
    std::lock_guard lock(mu);
    std::vector<Message> out;
    for (const auto& m : messages)
      if (m.to == to) out.push_back(m);
    return out;
  }

  std::string LastCode(const std::string& to) const override {
    std::lock_guard lock(mu);
    for (auto it = messages.rbegin(); it != messages.rend(); ++it)
      if (it->to == to && !it->code.empty()) return it->code;
    return {};
  }

  bool Confirm(const std::string& token) override {
    std::lock_guard lock(mu);
    return ConfirmLocked(token);
  }

  std::optional<int64_t> AccountOf(const std::string& sessionToken) const override {
    std::lock_guard lock(mu);
    auto it = sessions.find(sessionToken);
    if (it == sessions.end()) return std::nullopt;
    return it->second;
  }

  // ---- with mu held ----

  bool ConfirmLocked(const std::string& token) {
    auto it = links.find(token);
    if (it == links.end()) return false;
    auto action = std::move(it->second);
    links.erase(it);
    action();
    return true;
  }

  Account& Create() {
    Account& account = accounts[next_id];
    account.id = next_id++;
    return account;
  }

  Account* ByName(const std::string& name) {
    for (auto& [id, account] : accounts)
      if (!name.empty() && (account.phone == name || account.email == name)) return &account;
    return nullptr;
  }

  Account* BySession(const httplib::Request& request) {
    auto it = sessions.find(Bearer(request));
    if (it == sessions.end()) return nullptr;
    auto account = accounts.find(it->second);
    return account == accounts.end() ? nullptr : &account->second;
  }

  // A code sent to `to` is used up by the operation that checks it.
  bool TakeCode(const std::string& to, const std::string& code) {
    auto it = codes.find(to);
    if (it == codes.end() || code.empty() || it->second != code) return false;
    codes.erase(it);
    return true;
  }

  void Send(const std::string& to, const std::string& text, const std::string& code, const std::string& token) {
    messages.push_back({to, text, code, token});
    if (log_) log_((to.find('@') == std::string::npos ? "SMS to " : "mail to ") + to + ": " + text);
  }

  std::string SendCode(const std::string& to) {
    std::string code = SixDigits();
    codes[to] = code;
    Send(to, "验证码 " + code, code, "");
    return code;
  }

  void SendLink(const std::string& to, const std::string& what, std::function<void()> action) {
    std::string token = Hex(12);
    links[token] = std::move(action);
    Send(to, what + ": /Sandbox/Accounts/Confirm?token=" + token, "", token);
  }

  Json Reply(const Account& account, const std::string& token, bool isNew) const {
    const std::string uid = std::to_string(account.id);
    Json user = {{"id", uid}, {"createdAt", "1767225600"}, {"isEmailValidated", account.email_validated}};
    if (!account.phone.empty()) user["phone"] = account.phone;
    if (!account.email.empty()) user["email"] = account.email;
    Json reply = {
        {"session", {{"uid", uid}, {"token", token}, {"expire", "4102444800"}}},
        {"user", user},
        {"player", {{"id", uid}, {"betaAccess", true}}},
        {"isNewUser", isNew},
    };
    if (!account.guest_id.empty()) reply["nativeUser"] = {{"type", "Guest"}, {"id", account.guest_id}};
    return reply;
  }

  std::string NewSession(const Account& account) {
    std::string token = Hex(16);
    sessions[token] = account.id;
    return token;
  }

  mutable std::mutex mu;
  int64_t next_id = 10001;
  std::map<int64_t, Account> accounts;
  std::map<std::string, int64_t> by_guest;
  std::map<std::string, int64_t> sessions;
  std::map<std::string, std::string> codes;
  std::map<std::string, std::function<void()>> links;
  std::vector<Message> messages;

 private:
  AccountLog log_;
};

using Handler = std::function<void(Store&, const httplib::Request&, httplib::Response&)>;

void GuestLogin(Store& s, const Json& body, httplib::Response& response) {
  if (!body.contains("credential") || !body["credential"].is_string()) {
    Refuse(response, 400, 10000, "The guest credential is missing.");
    return;
  }
  auto credential = Json::parse(body["credential"].get<std::string>(), nullptr, false);
  if (!credential.is_object() || !credential.contains("UniqueId")) {
    Refuse(response, 400, 10000, "The guest credential is not readable.");
    return;
  }
  std::string guest_id = credential.value("guestId", "");
  const bool isNew = guest_id.empty() || !s.by_guest.count(guest_id);
  if (isNew) {
    if (guest_id.empty()) guest_id = "guest-" + Hex(8);
    Account& account = s.Create();
    account.guest_id = guest_id;
    s.by_guest[guest_id] = account.id;
  }
  const Account& account = s.accounts[s.by_guest[guest_id]];
  Ok(response, s.Reply(account, s.NewSession(account), isNew));
}

void Login(Store& s, const httplib::Request& request, httplib::Response& response) {
  const Json body = Body(request);
  const std::string type = Text(body, "loginType");
  if (type == "Guest") return GuestLogin(s, body, response);
  if (type != "Phone" && type != "Email") {
    Refuse(response, 400, 10000, "The sandbox signs in guests and password accounts only.");
    return;
  }
  Account* account = s.ByName(Text(body, "account"));
  if (!account || account->pending) {
    Refuse(response, 400, kUserNotExists, "The account is not registered.");
    return;
  }
  if (account->password.empty() || account->password != Text(body, "password")) {
    Refuse(response, 400, kUnauthenticated, "The account or the password is wrong.");
    return;
  }
  Ok(response, s.Reply(*account, s.NewSession(*account), false));
}

void SendVerificationCode(Store& s, const httplib::Request& request, httplib::Response& response) {
  const Json body = Body(request);
  const std::string to = Text(body, "account");
  if (to.empty()) {
    Refuse(response, 400, 1, "Nowhere to send the code.");
    return;
  }
  const bool email = body.value("type", 0) == kVerificationEmail;
  if (email != (to.find('@') != std::string::npos)) {
    Refuse(response, 400, 1, "The kind of code does not fit the account.");
    return;
  }
  s.SendCode(to);
  Ok(response);
}

void ValidateVerificationCode(Store& s, const httplib::Request& request, httplib::Response& response) {
  const Json body = Body(request);
  auto it = s.codes.find(Text(body, "account"));
  if (it == s.codes.end() || it->second != Text(body, "code")) {
    Refuse(response, 400, kCodeInvalid, "The code is wrong.");
    return;
  }
  Ok(response);
}

void RegisterByPhone(Store& s, const httplib::Request& request, httplib::Response& response) {
  const Json body = Body(request);
  const std::string phone = Text(body, "phone");
  if (phone.empty() || Text(body, "password").empty()) {
    Refuse(response, 400, kRegisterInvalid, "The number and the password are needed.");
    return;
  }
  if (s.ByName(phone)) {
    Refuse(response, 400, kUserAlreadyExists, "The number is registered already.");
    return;
  }
  if (!s.TakeCode(phone, Text(body, "verification_code"))) {
    Refuse(response, 400, kRegisterInvalid, "The code is wrong.");
    return;
  }
  Account& account = s.Create();
  account.phone = phone;
  account.password = Text(body, "password");
  Ok(response, s.Reply(account, s.NewSession(account), true));
}

void RegisterByEmail(Store& s, const httplib::Request& request, httplib::Response& response) {
  const Json body = Body(request);
  const std::string email = Text(body, "email");
  if (email.empty() || Text(body, "password").empty()) {
    Refuse(response, 400, kRegisterInvalid, "The address and the password are needed.");
    return;
  }
  if (Account* taken = s.ByName(email); taken && !taken->pending) {
    Refuse(response, 400, kUserAlreadyExists, "The address is registered already.");
    return;
  }
  Account* account = s.ByName(email);
  if (!account) account = &s.Create();
  account->email = email;
  account->password = Text(body, "password");
  account->pending = true;
  const int64_t id = account->id;
  s.SendLink(email, "确认注册", [&s, id] {
    auto it = s.accounts.find(id);
    if (it == s.accounts.end()) return;
    it->second.pending = false;
  });
  Ok(response);
}

void ResetPasswordByPhone(Store& s, const httplib::Request& request, httplib::Response& response) {
  const Json body = Body(request);
  const std::string phone = Text(body, "phone");
  Account* account = s.ByName(phone);
  if (!account || account->pending) {
    Refuse(response, 400, kResetUserNotExists, "The number is not registered.");
    return;
  }
  if (!s.TakeCode(phone, Text(body, "code"))) {
    Refuse(response, 400, kResetUnauthenticated, "The code is wrong.");
    return;
  }
  account->password = Text(body, "password");
  Ok(response);
}

void ResetPasswordByEmail(Store& s, const httplib::Request& request, httplib::Response& response) {
  const Json body = Body(request);
  const std::string email = Text(body, "email");
  Account* account = s.ByName(email);
  if (!account || account->pending) {
    Refuse(response, 400, kResetUserNotExists, "The address is not registered.");
    return;
  }
  const int64_t id = account->id;
  s.SendLink(email, "确认重置密码", [&s, id, password = Text(body, "password")] {
    if (auto it = s.accounts.find(id); it != s.accounts.end()) it->second.password = password;
  });
  Ok(response);
}

void GetUserProfile(Store& s, const httplib::Request& request, httplib::Response& response) {
  Account* account = s.BySession(request);
  if (!account) {
    Refuse(response, 401, 10001, "The session is not known.");
    return;
  }
  Ok(response, s.Reply(*account, Bearer(request), false));
}

void UpdatePasswordAuthInfo(Store& s, const httplib::Request& request, httplib::Response& response) {
  Account* account = s.BySession(request);
  if (!account) {
    Refuse(response, 401, 10001, "The session is not known.");
    return;
  }
  const Json body = Body(request);
  const Json update = body.value("updateInput", Json::object());
  const Json check = body.value("doubleCheck", Json::object());
  const std::string phone = update.is_object() ? Text(update, "phone") : std::string();
  const std::string email = update.is_object() ? Text(update, "email") : std::string();
  const std::string target = !phone.empty() ? phone : email;
  if (target.empty()) {
    Refuse(response, 400, 3, "Nothing to change.");
    return;
  }
  // A guest has no password of its own to confirm with.
  if (!account->password.empty() && (!check.is_object() || Text(check, "password") != account->password)) {
    Refuse(response, 400, kUpdatePasswordNotCorrect, "The password is wrong.");
    return;
  }
  if (Account* other = s.ByName(target); other && other != account) {
    Refuse(response, 400, kUpdateAccountTaken, "Another account has it.");
    return;
  }
  if (!s.TakeCode(target, check.is_object() ? Text(check, "verificationCode") : std::string())) {
    Refuse(response, 400, kUpdateCodeNotValid, "The code is wrong.");
    return;
  }
  if (!phone.empty()) account->phone = phone;
  if (!email.empty()) account->email = email;
  Ok(response, s.Reply(*account, Bearer(request), false));
}

void Logout(Store& s, const httplib::Request& request, httplib::Response& response) {
  s.sessions.erase(Bearer(request));
  Ok(response);
}

void MailboxRoute(Store& s, const httplib::Request& request, httplib::Response& response) {
  Json messages = Json::array();
  for (const auto& m : s.messages)
    if (m.to == request.get_param_value("to"))
      messages.push_back({{"to", m.to}, {"text", m.text}, {"code", m.code}, {"token", m.token}});
  Ok(response, {{"messages", messages}});
}

void ConfirmRoute(Store& s, const httplib::Request& request, httplib::Response& response) {
  if (!s.ConfirmLocked(request.get_param_value("token"))) {
    response.status = 404;
    response.set_content("This link is not known or was opened already.", "text/plain; charset=utf-8");
    return;
  }
  response.set_content("Confirmed.", "text/plain; charset=utf-8");
}

}  // namespace

std::shared_ptr<AccountStore> AddAccountRoutes(httplib::Server& server, AccountLog log) {
  auto store = std::make_shared<Store>(std::move(log));
  auto mount = [&](bool post, const char* path, Handler handler) {
    auto run = [store, handler = std::move(handler)](const httplib::Request& request, httplib::Response& response) {
      std::lock_guard lock(store->mu);
      handler(*store, request, response);
    };
    if (post) server.Post(path, run);
    else server.Get(path, run);
  };
  mount(true, "/UserAuth/Login", Login);
  mount(true, "/UserAuth/SendVerificationCode", SendVerificationCode);
  mount(true, "/UserAuth/ValidateVerificationCode", ValidateVerificationCode);
  mount(true, "/UserAuth/RegisterByPhone", RegisterByPhone);
  mount(true, "/UserAuth/RegisterByEmail", RegisterByEmail);
  mount(true, "/UserAuth/ResetPasswordByPhone", ResetPasswordByPhone);
  mount(true, "/UserAuth/ResetPasswordByEmail", ResetPasswordByEmail);
  mount(true, "/UserProfile/GetUserProfile", GetUserProfile);
  mount(true, "/UserProfile/UpdatePasswordAuthInfo", UpdatePasswordAuthInfo);
  mount(true, "/UserProfile/Logout", Logout);
  mount(false, "/Sandbox/Accounts/Mailbox", MailboxRoute);
  mount(false, "/Sandbox/Accounts/Confirm", ConfirmRoute);
  return store;
}

}  // namespace Korvane::Sandbox
