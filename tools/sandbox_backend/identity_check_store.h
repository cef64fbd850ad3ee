// The sandbox's identity-check service and the content host's holiday file: what the routes of
// identity_routes.cpp keep, and the script a test or the demo writes.
//
//   SandboxServer sandbox({});
//   auto& identity = sandbox.State().identity;
//   identity.SetVerdict("110101201001011237", "PENDING");              // a pending check
//   identity.script.FailNext("/Idcheck/GetIdentity", 500, "down");     // scripts: service_script.h
//
// Accounts are told apart by the request's bearer token; a request without one is refused
// with 401, as the service does. What the store holds belongs to the account behind the token
// when the account service knows it (SetAccountResolver), so the player's next session finds
// its identity again; a token no account owns (tests that script a token) holds it itself. Validate judges a China identity-card number by itself: one
// of 18 characters with a valid check digit and birth date passes and gives that birthday (an
// adult or a minor as the number says), anything else is rejected, and a verdict set for the
// number wins. A Vietnam submission passes when it names a person and a number. An identity
// that passes (or is pending) becomes the account's identity for the lookups.
//
// Identities are never logged. Handlers run on the server's threads; one lock guards the store.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "service_script.h"

namespace Korvane::Sandbox {

// 00:00 at UTC+8 of a date, as Unix seconds.
int64_t ChinaMidnight(int year, int month, int day);

struct SandboxIdentity {
  std::string name{};
  std::string gender{};
  std::string idcard{};
  // Unix seconds.
  int64_t birthday = 0;
  std::string province = "北京";
  std::string city = "北京";
  std::string status = "PASS";
  int changes = 0;
};

struct SandboxVietnamIdentity {
  std::string user_name{}, full_name{}, address{}, email{}, phone_number{}, identify_number{};
  int64_t birthday = 0;
  std::string device_register{};
  int64_t agree_term_time = 0;
  int64_t registration_time = 0;
  std::string ip = "127.0.0.1";
};

class IdentityCheckStore {
 public:
  IdentityCheckStore();

  // The account id of a session token, or none; set before the server serves.
  void SetAccountResolver(std::function<std::optional<int64_t>(const std::string& token)> resolve);
  // The key under which a token's records are held: "account:<id>", or the token itself.
  std::string Holder(const std::string& token) const;

  void SetIdentity(const std::string& token, SandboxIdentity identity);
  void SetVietnamIdentity(const std::string& token, SandboxVietnamIdentity identity);
  std::optional<SandboxIdentity> Identity(const std::string& token) const;
  std::optional<SandboxVietnamIdentity> VietnamIdentity(const std::string& token) const;
  // The verdict Validate or ValidateVN gives this number: "PASS", "PERMISSIVE", "PENDING",
  // "REJECT" or "UNKNOWN".
  void SetVerdict(const std::string& idcard, std::string status);

  int64_t PurchasedAmount(const std::string& token) const;
  int64_t GameTime(const std::string& token) const;
  // The month's total (yuan) and the day's play seconds the service holds for the account.
  void SetPurchasedAmount(const std::string& token, int64_t amount);
  void SetGameTime(const std::string& token, int64_t seconds);
  // The If-None-Match of every request of the holiday file, oldest first ("" for none).
  std::vector<std::string> HolidayFileDigests() const;

  // The holiday file served at "/game/RealNameVacation/VacationAndWorkdayConfig.data", and
  // whether it answers 304 to an If-None-Match of its digest (the upper-case hex MD5 of the
  // text, which is what the client sends when it cached this very text).
  void SetHolidayFile(std::string text, bool conditional = true);
  // A file of the adjusted days around the 2026 Spring Festival and National Day.
  static std::string DefaultHolidayFile();

  // Every route's script and calls, the holiday file's included.
  CallScript script;

 private:
  friend struct IdentityRoutes;

  mutable std::mutex mu_;
  std::function<std::optional<int64_t>(const std::string& token)> resolve_;
  // By holder.
  std::map<std::string, SandboxIdentity> identities_;
  std::map<std::string, SandboxVietnamIdentity> vietnam_identities_;
  std::map<std::string, std::string> verdicts_;
  std::map<std::string, int64_t> purchased_;
  std::map<std::string, int64_t> game_time_;
  std::vector<std::string> holiday_digests_;
  std::string holiday_file_;
  bool holiday_conditional_ = true;
};

}  // namespace Korvane::Sandbox
