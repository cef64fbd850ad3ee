// The account service of the sandbox backend: "/UserAuth/" and "/UserProfile/" as the account
// SDK and the account window use them, over accounts held in memory, and a mailbox that stands
// in for the players' SMS and e-mail.
//
//   httplib::Server server;
//   auto accounts = Korvane::Sandbox::AddAccountRoutes(server, [](const std::string& line) {
//     std::cout << line << "\n";                        // "SMS to +86 13800138000: 验证码 123456"
//   });
//   server.listen("127.0.0.1", port);
//   std::string code = accounts->LastCode("+86 13800138000");
//
// Routes (POST, JSON bodies as the account clients send them):
//   /UserAuth/Login                    a guest credential (a new guest gets a new account, a
//                                      known "guestId" its own one again), or a phone account
//                                      ("+86 138...") or e-mail address with its password
//   /UserAuth/SendVerificationCode     a six-digit code to a phone number or an address
//   /UserAuth/ValidateVerificationCode whether the code is the last one sent there
//   /UserAuth/RegisterByPhone          number, password and the code sent to the number
//   /UserAuth/RegisterByEmail          address and password; the account waits for the
//                                      confirmation link mailed to the address
//   /UserAuth/ResetPasswordByPhone     the new password with the code sent to the number
//   /UserAuth/ResetPasswordByEmail     the new password, set once the mailed link is opened
//   /UserProfile/GetUserProfile        the account of the bearer token; 10001 for an unknown one
//   /UserProfile/UpdatePasswordAuthInfo  binds a phone or changes the e-mail of the bearer's
//                                      account: its password and the code sent to the new one
//   /UserProfile/Logout                forgets the bearer token
// and for the test mailbox (GET):
//   /Sandbox/Accounts/Mailbox?to=<phone or address>   the messages sent there, oldest first
//   /Sandbox/Accounts/Confirm?token=<token>           opens a mailed link
//
// Refusals are 400 replies with the service's error numbers (unknown account 0 on login,
// wrong password 10001, a wrong code, an account already there). Every message sent is also
// handed to the log as one line, as a test mailbox shows it; passwords and tokens never are.
// Handlers run on the server's threads and share one lock.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace httplib {
class Server;
}

namespace Korvane::Sandbox {

class AccountStore {
 public:
  struct Message {
    std::string to;
    std::string text;
    // The code it carries, or the confirmation link's token; empty when none.
    std::string code;
    std::string token;
  };

  virtual ~AccountStore() = default;
  // The messages sent to a phone number or address, oldest first.
  virtual std::vector<Message> Mailbox(const std::string& to) const = 0;
  // The code of the last message to `to` that carried one; empty when none.
  virtual std::string LastCode(const std::string& to) const = 0;
  // Opens a mailed link; false for an unknown or used token.
  virtual bool Confirm(const std::string& token) = 0;
  // The account a session token belongs to; none for an unknown or logged-out one.
  virtual std::optional<int64_t> AccountOf(const std::string& sessionToken) const = 0;
};

using AccountLog = std::function<void(const std::string& line)>;

std::shared_ptr<AccountStore> AddAccountRoutes(httplib::Server& server, AccountLog log = {});

}  // namespace Korvane::Sandbox
