#include "identity_check_store.h"

#include <nlohmann/json.hpp>

namespace Korvane::Sandbox {

int64_t ChinaMidnight(int year, int month, int day) {
  // Days from 1970-01-01 of a proleptic Gregorian date (the days-from-civil formula).
  year -= month <= 2;
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int64_t yoe = year - era * 400;
  const int64_t doy = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return (era * 146097 + doe - 719468) * 86400 - 8 * 3600;
}

IdentityCheckStore::IdentityCheckStore() : holiday_file_(DefaultHolidayFile()) {}

void IdentityCheckStore::SetAccountResolver(std::function<std::optional<int64_t>(const std::string&)> resolve) {
  std::lock_guard lock(mu_);
  resolve_ = std::move(resolve);
}

std::string IdentityCheckStore::Holder(const std::string& token) const {
  std::function<std::optional<int64_t>(const std::string&)> resolve;
  {
    std::lock_guard lock(mu_);
    resolve = resolve_;
  }
  // Outside the lock: the account service has its own.
  const auto account = resolve ? resolve(token) : std::nullopt;
  return account ? "account:" + std::to_string(*account) : token;
}

void IdentityCheckStore::SetIdentity(const std::string& token, SandboxIdentity identity) {
  const std::string holder = Holder(token);
  std::lock_guard lock(mu_);
  identities_[holder] = std::move(identity);
}

void IdentityCheckStore::SetVietnamIdentity(const std::string& token, SandboxVietnamIdentity identity) {
  const std::string holder = Holder(token);
  std::lock_guard lock(mu_);
  vietnam_identities_[holder] = std::move(identity);
}

std::optional<SandboxIdentity> IdentityCheckStore::Identity(const std::string& token) const {
  const std::string holder = Holder(token);
  std::lock_guard lock(mu_);
  auto it = identities_.find(holder);
  return it == identities_.end() ? std::nullopt : std::optional(it->second);
}

std::optional<SandboxVietnamIdentity> IdentityCheckStore::VietnamIdentity(const std::string& token) const {
  const std::string holder = Holder(token);
  std::lock_guard lock(mu_);
  auto it = vietnam_identities_.find(holder);
  return it == vietnam_identities_.end() ? std::nullopt : std::optional(it->second);
}

void IdentityCheckStore::SetVerdict(const std::string& idcard, std::string status) {
  std::lock_guard lock(mu_);
  verdicts_[idcard] = std::move(status);
}

int64_t IdentityCheckStore::PurchasedAmount(const std::string& token) const {
  const std::string holder = Holder(token);
  std::lock_guard lock(mu_);
  auto it = purchased_.find(holder);
  return it == purchased_.end() ? 0 : it->second;
}

int64_t IdentityCheckStore::GameTime(const std::string& token) const {
  const std::string holder = Holder(token);
  std::lock_guard lock(mu_);
  auto it = game_time_.find(holder);
  return it == game_time_.end() ? 0 : it->second;
}

void IdentityCheckStore::SetPurchasedAmount(const std::string& token, int64_t amount) {
  const std::string holder = Holder(token);
  std::lock_guard lock(mu_);
  purchased_[holder] = amount;
}

void IdentityCheckStore::SetGameTime(const std::string& token, int64_t seconds) {
  const std::string holder = Holder(token);
  std::lock_guard lock(mu_);
  game_time_[holder] = seconds;
}

std::vector<std::string> IdentityCheckStore::HolidayFileDigests() const {
  std::lock_guard lock(mu_);
  return holiday_digests_;
}

void IdentityCheckStore::SetHolidayFile(std::string text, bool conditional) {
  std::lock_guard lock(mu_);
  holiday_file_ = std::move(text);
  holiday_conditional_ = conditional;
}

std::string IdentityCheckStore::DefaultHolidayFile() {
  // Written as the client caches it (compact, these member names in this order), so a client
  // that cached this file asks with its digest and is told it is unchanged.
  nlohmann::ordered_json file = {
      {"VacationDays",
       {{{"Item1", ChinaMidnight(2026, 2, 15)}, {"Item2", 9}}, {{"Item1", ChinaMidnight(2026, 10, 1)}, {"Item2", 7}}}},
      {"WorkingDays",
       {ChinaMidnight(2026, 2, 14), ChinaMidnight(2026, 2, 28), ChinaMidnight(2026, 9, 20), ChinaMidnight(2026, 10, 10)}},
  };
  return file.dump();
}

}  // namespace Korvane::Sandbox
