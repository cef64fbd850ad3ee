#include "real_name/real_name_config_manager.h"

#include <string>

#include "agent_hub/config/sdk_config_manager.h"
#include "platform/base/errors.h"
#include "platform/base/text.h"
#include "platform/json/enum_names.h"
#include "real_name/anti_addiction_policy_china_mainland.h"
#include "real_name/anti_addiction_policy_vietnam.h"

namespace Korvane::RealName::Config {
namespace {

using Halvern::Config::AntiAddictionChannelConfig;
using Halvern::Config::AntiAddictionCheckPolicy;
using Halvern::Config::RealNameChannelConfig;
using Halvern::Config::RealNameCheckPolicy;
using Halvern::Config::RealNameSourcePolicy;

// Month and day of the built-in public holidays, eleven a year: New Year's Day, three days of
// the Spring Festival, Qingming, Labour Day, the Dragon Boat and Mid-Autumn Festivals and three
// days of National Day.
struct YearHolidays {
  int year;
  int days[11][2];
};
constexpr YearHolidays kHolidays[] = {
    {2024, {{1, 1}, {2, 10}, {2, 11}, {2, 12}, {4, 4}, {5, 1}, {6, 10}, {9, 17}, {10, 1}, {10, 2}, {10, 3}}},
    {2025, {{1, 1}, {1, 29}, {1, 30}, {1, 31}, {4, 4}, {5, 1}, {5, 31}, {10, 6}, {10, 1}, {10, 2}, {10, 3}}},
    {2026, {{1, 1}, {2, 17}, {2, 18}, {2, 19}, {4, 5}, {5, 1}, {6, 19}, {9, 25}, {10, 1}, {10, 2}, {10, 3}}},
    {2027, {{1, 1}, {2, 6}, {2, 7}, {2, 8}, {4, 5}, {5, 1}, {6, 9}, {9, 15}, {10, 1}, {10, 2}, {10, 3}}},
    // The Mid-Autumn Festival falls on National Day: 10-03 is listed twice.
    {2028, {{1, 1}, {1, 26}, {1, 27}, {1, 28}, {4, 4}, {5, 1}, {5, 28}, {10, 3}, {10, 1}, {10, 2}, {10, 3}}},
    {2029, {{1, 1}, {2, 13}, {2, 14}, {2, 15}, {4, 4}, {5, 1}, {6, 16}, {9, 22}, {10, 1}, {10, 2}, {10, 3}}},
    {2030, {{1, 1}, {2, 3}, {2, 4}, {2, 5}, {4, 5}, {5, 1}, {6, 5}, {9, 12}, {10, 1}, {10, 2}, {10, 3}}},
};

std::shared_ptr<Halvern::Config::GameConfig> Distro() { return Halvern::Config::SdkConfigManager::gameConfig(); }

RealNameChannelConfig RealNameSection() {
  auto config = Distro();
  return config && config->Distro.RealNameChannelConfig ? *config->Distro.RealNameChannelConfig
                                                         : RealNameChannelConfig{};
}

AntiAddictionChannelConfig AntiAddictionSection() {
  auto config = Distro();
  return config && config->Distro.AntiAddictionChannelConfig ? *config->Distro.AntiAddictionChannelConfig
                                                              : AntiAddictionChannelConfig{};
}

template <typename Entry>
std::optional<Entry> FirstFor(const std::vector<Entry>& entries, UniversalSdkType loginType) {
  for (const Entry& entry : entries)
    if (entry.LoginSdkType == loginType) return entry;
  return std::nullopt;
}

template <typename E>
std::string NameOf(E value) {
  if (auto name = Platform::Json::EnumName(value)) return std::string(*name);
  return std::to_string(static_cast<std::underlying_type_t<E>>(value));
}

// The developers' instruction for a login type the distro gives no policy.
[[noreturn]] void ThrowNotFound(std::string_view pattern, UniversalSdkType loginType) {
  auto config = Distro();
  std::string distro = config ? config->Distro.Name.value_or("") : "";
  throw Platform::InvalidOperationException(Platform::Text::FormatIndexed(pattern, {distro, NameOf(loginType)}));
}

template <typename E>
[[noreturn]] void ThrowOutOfRange(std::string_view what, E value) {
  throw Platform::ArgumentOutOfRangeException(std::string(what) + " " + NameOf(value) + " has no policy.",
                                              std::string(what));
}

constexpr std::string_view kSourceNotFound =
    "未找到当前登录类型相关联的实名信息来源策略配置，如果当前渠道不需要实名功能，或者使用的是渠道自身的实名功能，例如尚游，"
    "请前往编辑器上方的，Korvane中台-》多渠道打包，找到当前渠道配置下的实名配置节点，取消勾选，当前执行的渠道配置名称为：{0}，"
    "当前登录类型为：{1}";
constexpr std::string_view kVerifyNotFound =
    "未找到当前登录类型相关联的实名信息校验策略配置，如果当前渠道不需要实名功能，或者使用的是渠道自身的实名功能，例如尚游，"
    "请前往编辑器上方的，Korvane中台-》多渠道打包，找到当前渠道配置下的实名配置节点，取消勾选，当前执行的渠道配置名称为：{0}，"
    "当前登录类型为：{1}";
constexpr std::string_view kAntiAddictionNotFound =
    "未找到当前登录类型相关联的防沉迷策略配置，如果当前渠道不需要防沉迷功能，或者使用的是渠道自身的防沉迷功能，例如尚游，"
    "请前往编辑器上方的，Korvane中台-》多渠道打包，找到当前渠道配置下的实名配置节点，取消勾选，当前执行的渠道配置名称为：{0},"
    "当前登录类型为：{1}";

}  // namespace

const Platform::TimeSpan RealNameConfigManager::chinaOffset = Platform::TimeSpan::FromHours(8);

RealNameConfigManager::RealNameConfigManager() {
  Holidays.reserve(std::size(kHolidays) * 11);
  for (const YearHolidays& year : kHolidays)
    for (const auto& day : year.days)
      Holidays.emplace_back(year.year, day[0], day[1], 0, 0, 0, 0, kChinaOffsetMinutes);
  PaymentLimitChina2024 = {
      {.AgeStart = 0, .AgeEnd = 8, .MonthlyLimit = 0, .OnceLimit = 0},
      {.AgeStart = 8, .AgeEnd = 16, .MonthlyLimit = 200, .OnceLimit = 50},
      {.AgeStart = 16, .AgeEnd = 18, .MonthlyLimit = 400, .OnceLimit = 100},
  };
}

bool RealNameConfigManager::IsRealNameEnabled() const { return RealNameSection().isEnabled; }
bool RealNameConfigManager::IsRealNameSkipAllowed() const { return RealNameSection().isAllowSkip; }
bool RealNameConfigManager::IsAllowPending() const { return RealNameSection().isAllowPending; }
bool RealNameConfigManager::IsOpneVnOpt() const { return RealNameSection().openVnOpt; }
int32_t RealNameConfigManager::GetRealNameCacheDays() const { return RealNameSection().cacheTtl; }
bool RealNameConfigManager::IsShowExitGameButtonVerifyRealName() const {
  return RealNameSection().UIOption.isShowExitButton;
}
bool RealNameConfigManager::IsShowLogoutButtonVerifyRealName() const {
  return RealNameSection().UIOption.isShowLogoutButton;
}

bool RealNameConfigManager::IsAntiAddictionEnabled() const { return AntiAddictionSection().isEnabled; }
bool RealNameConfigManager::IsStrictAntiAddictionEnabled() const { return AntiAddictionSection().isStrict; }
bool RealNameConfigManager::UseTiaoXiu() const { return AntiAddictionSection().useTiaoxiu; }
uint32_t RealNameConfigManager::GetAgeOfCadpa() const { return AntiAddictionSection().cadpaAgeLimit; }
bool RealNameConfigManager::IsCadpaLimit() const { return AntiAddictionSection().isEnableCADPA; }
bool RealNameConfigManager::IsShowExitGameButtonAntiAddiction() const {
  return AntiAddictionSection().UIOption.isShowExitButton;
}
bool RealNameConfigManager::IsShowLogoutButtonAntiAddiction() const {
  return AntiAddictionSection().UIOption.isShowLogoutButton;
}

std::shared_ptr<RealNameInfoSourcePolicy::RealNameInfoSourcePolicy> RealNameConfigManager::GetRealNameInfoSourcePolicy(
    UniversalSdkType loginType) const {
  using namespace RealNameInfoSourcePolicy;
  auto entry = FirstFor(RealNameSection().relationConfig, loginType);
  if (entry) {
    switch (entry->RealNameSourcePolicy) {
      case RealNameSourcePolicy::ThirdPartyChannel:
        return std::make_shared<RealNameInfoSourcePolicy_Channel>();
      case RealNameSourcePolicy::KorvaneServer:
        return std::make_shared<RealNameInfoSourcePolicy_KorvaneServer>();
      case RealNameSourcePolicy::KorvaneServerVietnam:
        return std::make_shared<RealNameInfoSourcePolicy_Vietnam>();
    }
  }
  ThrowNotFound(kSourceNotFound, loginType);
}

std::shared_ptr<RealNameVerificationPolicy::RealNameVerificationPolicy> RealNameConfigManager::GetRealNameVerifyPolicy(
    UniversalSdkType loginType) const {
  using namespace RealNameVerificationPolicy;
  auto entry = FirstFor(RealNameSection().relationConfig, loginType);
  if (!entry) ThrowNotFound(kVerifyNotFound, loginType);
  switch (entry->realNameCheckPolicy) {
    case RealNameCheckPolicy::LocalClient:
      return std::make_shared<RealNameVerificationPolicy_LocalClient>();
    case RealNameCheckPolicy::LocalClientVietnam:
    case RealNameCheckPolicy::KorvaneServerVietnam:
      return std::make_shared<RealNameVerificationPolicy_Vietnam>();
    case RealNameCheckPolicy::KorvaneServerChina:
      return std::make_shared<RealNameVerificationPolicy_KorvaneServer>();
    case RealNameCheckPolicy::ThirdPartyChannel:
      break;
  }
  ThrowOutOfRange("realNameCheckPolicy", entry->realNameCheckPolicy);
}

std::shared_ptr<AntiAddictionPolicy::AntiAddictionPolicy> RealNameConfigManager::GetAntiAddictionPolicy(
    UniversalSdkType loginType) const {
  using namespace AntiAddictionPolicy;
  auto entry = FirstFor(AntiAddictionSection().relationConfig, loginType);
  if (!entry) ThrowNotFound(kAntiAddictionNotFound, loginType);
  switch (entry->antiAddictionCheckPolicy) {
    case AntiAddictionCheckPolicy::ThirdPartyChannel:
      return std::make_shared<AntiAddictionPolicy_Channel>();
    case AntiAddictionCheckPolicy::KorvaneChinaMainland:
      return std::make_shared<AntiAddictionPolicy_ChinaMainLand>();
    case AntiAddictionCheckPolicy::KorvaneVietnam:
      return std::make_shared<AntiAddictionPolicy_Vietnam>();
  }
  ThrowOutOfRange("antiAddictionCheckPolicy", entry->antiAddictionCheckPolicy);
}

std::optional<Halvern::Config::AntiAddictionRelationConfig> RealNameConfigManager::GetAntiAddictionPolicyPermissive(
    UniversalSdkType loginType) const {
  return FirstFor(AntiAddictionSection().relationConfig, loginType);
}

Platform::DateTime RealNameConfigManager::ChinaDate(const Platform::DateTime& instant) {
  return Platform::DateTime::FromTicks(instant.UtcTicks() + chinaOffset.Ticks(), kChinaOffsetMinutes).Date();
}

Platform::DateTime RealNameConfigManager::ChinaDateOfUnix(int64_t unixSeconds) {
  return ChinaDate(Platform::DateTime::FromUnixSeconds(unixSeconds));
}

bool RealNameConfigManager::IsSameChinaDay(const Platform::DateTime& a, const Platform::DateTime& b) {
  return ChinaDate(a) == ChinaDate(b);
}

bool RealNameConfigManager::ContainsChinaDay(const std::vector<Platform::DateTime>& days,
                                              const Platform::DateTime& instant) {
  const Platform::DateTime day = ChinaDate(instant);
  for (const auto& entry : days)
    if (ChinaDate(entry) == day) return true;
  return false;
}

}  // namespace Korvane::RealName::Config
