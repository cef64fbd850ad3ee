// The one place where the real-name and anti-addiction layer reads its configuration:
// - the distro's real-name and anti-addiction switches, read from the distro configuration
//   (Halvern::SdkConfigManager) at every call, so never older than the loaded configuration;
//   a distro without a real-name or anti-addiction section reads as that section's defaults;
// - the policies that the distro assigns to a login type (a new object at every call);
// - the built-in tables of the China-mainland rules: public holidays 2024 to 2030, the
//   adjusted work days and rest days (empty at start; the holiday calendar file adds to them)
//   and the purchase-limit bands by age.
//
//   auto& config = RealNameConfigManager::Instance();
//   if (config.IsRealNameEnabled()) {
//     auto source = config.GetRealNameInfoSourcePolicy(session.LoginBy);
//     ...
//   }
//   bool holiday = RealNameConfigManager::ContainsChinaDay(config.Holidays, now);
//
// A calendar date is held as the instant of its 00:00:00 at UTC+8 (offset +08:00); two
// entries name the same day when their dates at UTC+8 are equal.
//
// Threads: made once, on first use, from any thread. The tables are read and extended on the
// main thread only; the setting and selection operations may run anywhere.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "agent_hub/config/anti_addiction_config.h"
#include "agent_hub/config/config_enums.h"
#include "platform/base/date_time.h"
#include "real_name/anti_addiction_policy.h"
#include "real_name/real_name_info_source_policy.h"
#include "real_name/real_name_verification_policy.h"
#include "service_core/singleton.h"

namespace Korvane::RealName::Config {

using Halvern::Config::UniversalSdkType;

// One band of the China-mainland purchase limits.
struct PaymentLimit_China_2024 {
  // Years, AgeStart inclusive, AgeEnd exclusive.
  uint32_t AgeStart = 0;
  uint32_t AgeEnd = 0;
  // Yuan per calendar month and per purchase.
  float MonthlyLimit = 0;
  float OnceLimit = 0;
};

class RealNameConfigManager : public Services::Core::Libs::Singleton<RealNameConfigManager> {
 public:
  // The offset at which every built-in date is made.
  static constexpr int kChinaOffsetMinutes = 8 * 60;
  static const Platform::TimeSpan chinaOffset;

  // Adjusted rest days: weekdays that are days off.
  std::vector<Platform::DateTime> TiaoXiuDays{};
  // Public holidays, 77 entries, 2028-10-03 twice.
  std::vector<Platform::DateTime> Holidays{};
  // Adjusted work days: weekend days that are working days.
  std::vector<Platform::DateTime> WorkDays{};
  // Ages 0-7: no purchase; 8-15: 50 a purchase, 200 a month; 16-17: 100 and 400.
  std::vector<PaymentLimit_China_2024> PaymentLimitChina2024{};

  // ---- real-name settings ("realNameConfig") ----
  bool IsRealNameEnabled() const;
  bool IsRealNameSkipAllowed() const;
  bool IsAllowPending() const;
  // The Vietnam phone-number step.
  bool IsOpneVnOpt() const;
  // Days a cached identity stays valid.
  int32_t GetRealNameCacheDays() const;
  bool IsShowExitGameButtonVerifyRealName() const;
  bool IsShowLogoutButtonVerifyRealName() const;

  // ---- anti-addiction settings ("antiAddictionConfig") ----
  bool IsAntiAddictionEnabled() const;
  bool IsStrictAntiAddictionEnabled() const;
  bool UseTiaoXiu() const;
  // Years; 0 never refuses.
  uint32_t GetAgeOfCadpa() const;
  bool IsCadpaLimit() const;
  bool IsShowExitGameButtonAntiAddiction() const;
  bool IsShowLogoutButtonAntiAddiction() const;

  // ---- policy selection: the first relation entry of the login type decides ----
  // InvalidOperationException naming the distro and the login type when the distro has no
  // entry for it (or names no source policy).
  std::shared_ptr<RealNameInfoSourcePolicy::RealNameInfoSourcePolicy> GetRealNameInfoSourcePolicy(
      UniversalSdkType loginType) const;
  // InvalidOperationException without an entry; ArgumentOutOfRangeException for the channel's
  // own check (ThirdPartyChannel) or a value outside the enumeration.
  std::shared_ptr<RealNameVerificationPolicy::RealNameVerificationPolicy> GetRealNameVerifyPolicy(
      UniversalSdkType loginType) const;
  // InvalidOperationException without an entry; ArgumentOutOfRangeException for a value outside
  // the enumeration.
  std::shared_ptr<AntiAddictionPolicy::AntiAddictionPolicy> GetAntiAddictionPolicy(UniversalSdkType loginType) const;
  // The relation entry itself, or none.
  std::optional<Halvern::Config::AntiAddictionRelationConfig> GetAntiAddictionPolicyPermissive(
      UniversalSdkType loginType) const;

  // ---- calendar dates at UTC+8 ----
  // 00:00:00 +08:00 of the day the instant falls on at UTC+8.
  static Platform::DateTime ChinaDate(const Platform::DateTime& instant);
  static Platform::DateTime ChinaDateOfUnix(int64_t unixSeconds);
  static bool IsSameChinaDay(const Platform::DateTime& a, const Platform::DateTime& b);
  static bool ContainsChinaDay(const std::vector<Platform::DateTime>& days, const Platform::DateTime& instant);

 private:
  friend class Services::Core::Libs::Singleton<RealNameConfigManager>;
  RealNameConfigManager();
};

}  // namespace Korvane::RealName::Config
