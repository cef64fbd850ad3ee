/*
 * Checks the configuration manager against a distro configuration built in memory. The fixture
 * installs one shared GameConfig and the tests edit its sections afterwards, so a getter that
 * returns an edited value also proves it did not keep an earlier one. The manager is a
 * process-wide singleton whose tables outlive a single test: the exact size and the empty lists
 * expected here hold only while nothing else in the same process extends them. Policies are told
 * apart by runtime type name, failures by exception type and message text.
 */
#include "real_name/real_name_config_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "agent_hub/config/sdk_config_manager.h"
#include "platform/base/errors.h"
#include "testing/test_engine.h"

namespace Korvane::RealName::Config {
namespace {

using Halvern::Config::AntiAddictionCheckPolicy;
using Halvern::Config::GameConfig;
using Halvern::Config::RealNameCheckPolicy;
using Halvern::Config::RealNameSourcePolicy;
using Platform::DateTime;
using ::testing::HasSubstr;

// Hour 0 gives the form in which the tables hold a day, a later hour an instant within that day:
// China(2028, 10, 3, 20) is 12:00 UTC on the same date.
DateTime China(int year, int month, int day, int hour = 0) {
  return DateTime(year, month, day, hour, 0, 0, 0, RealNameConfigManager::kChinaOffsetMinutes);
}

class RealNameConfigManagerTest : public ::testing::Test {
 protected:
  RealNameConfigManagerTest() {
    // The error messages checked in the policy test quote this name.
    config->Distro.Name = "cn_taptap";
    // Both sections must exist before a test edits them, because the accessors below dereference
    // the optionals.
    config->Distro.RealNameChannelConfig.emplace();
    config->Distro.AntiAddictionChannelConfig.emplace();
    Halvern::Config::SdkConfigManager::gameConfig(config);
  }
  // Valid only while the section is present: after a reset() of the optional, calling this is
  // undefined behaviour.
  Halvern::Config::RealNameChannelConfig& RealName() { return *config->Distro.RealNameChannelConfig; }
  Halvern::Config::AntiAddictionChannelConfig& AntiAddiction() { return *config->Distro.AntiAddictionChannelConfig; }

  // Declared first, so the engine exists before the manager is reached and is torn down after the
  // other members.
  Platform::Testing::TestEngine engine;
  std::shared_ptr<GameConfig> config = std::make_shared<GameConfig>();
  RealNameConfigManager& manager = RealNameConfigManager::Instance();
};

TEST_F(RealNameConfigManagerTest, BuiltInTables) {
  ASSERT_EQ(manager.Holidays.size(), 77u);
  // The duplicate is kept on purpose in the count: 77 entries cover 76 distinct days.
  EXPECT_EQ(std::count(manager.Holidays.begin(), manager.Holidays.end(), China(2028, 10, 3)), 2)
      << "the Mid-Autumn Festival of 2028 falls on National Day";
  EXPECT_EQ(manager.Holidays.front(), China(2024, 1, 1));
  EXPECT_EQ(manager.Holidays.back(), China(2030, 10, 3));
  // 20:00 at UTC+8 matches the entry held as 00:00, so the lookup compares dates and not instants.
  EXPECT_TRUE(RealNameConfigManager::ContainsChinaDay(manager.Holidays, China(2028, 10, 3, 20)));
  // 2025-01-28 16:00 UTC is already the Spring Festival's first day at UTC+8.
  EXPECT_TRUE(RealNameConfigManager::ContainsChinaDay(manager.Holidays, DateTime(2025, 1, 28, 16)));
  // One second earlier is 23:59:59 on 28 January at UTC+8, a day that is not in the table.
  EXPECT_FALSE(RealNameConfigManager::ContainsChinaDay(manager.Holidays, DateTime(2025, 1, 28, 15, 59, 59)));
  for (const auto* table : {&manager.Holidays, &manager.WorkDays, &manager.TiaoXiuDays})
    EXPECT_FALSE(RealNameConfigManager::ContainsChinaDay(*table, China(2031, 1, 1))) << "nothing after 2030";
  EXPECT_TRUE(manager.WorkDays.empty());
  EXPECT_TRUE(manager.TiaoXiuDays.empty());

  ASSERT_EQ(manager.PaymentLimitChina2024.size(), 3u);
  const auto& bands = manager.PaymentLimitChina2024;
  // AgeEnd is exclusive, so a band ending at 8 and the next starting at 8 leave neither gap nor
  // overlap: age 8 belongs to the second.
  EXPECT_EQ(bands[0].AgeEnd, 8u);
  EXPECT_EQ(bands[0].OnceLimit, 0);
  EXPECT_EQ(bands[1].AgeStart, 8u);
  EXPECT_EQ(bands[1].OnceLimit, 50);
  EXPECT_EQ(bands[1].MonthlyLimit, 200);
  EXPECT_EQ(bands[2].AgeEnd, 18u);
  EXPECT_EQ(bands[2].OnceLimit, 100);
  EXPECT_EQ(bands[2].MonthlyLimit, 400);
}

TEST_F(RealNameConfigManagerTest, SettingsAreReadFromTheConfigurationAtEveryCall) {
  EXPECT_FALSE(manager.IsRealNameEnabled());
  RealName().isEnabled = true;
  RealName().isAllowSkip = true;
  // Set against its default, which is true, as the check after the reset shows; leaving it out
  // would prove nothing.
  RealName().isAllowPending = false;
  RealName().openVnOpt = true;
  // A negative value shows that the number of days is handed on without clamping.
  RealName().cacheTtl = -3;
  // The two button flags differ here and are swapped in the anti-addiction section, so a getter
  // that reads the wrong flag or the wrong section fails.
  RealName().UIOption = {.isShowExitButton = false, .isShowLogoutButton = true};
  // Assigns the whole section, so members not named here return to their defaults.
  AntiAddiction() = {.isEnabled = true, .isEnableCADPA = true, .cadpaAgeLimit = 0, .useTiaoxiu = false,
                     .UIOption = {.isShowExitButton = true, .isShowLogoutButton = false}, .isStrict = false};
  EXPECT_TRUE(manager.IsRealNameEnabled());
  EXPECT_TRUE(manager.IsRealNameSkipAllowed());
  EXPECT_FALSE(manager.IsAllowPending());
  EXPECT_TRUE(manager.IsOpneVnOpt());
  EXPECT_EQ(manager.GetRealNameCacheDays(), -3);
  EXPECT_FALSE(manager.IsShowExitGameButtonVerifyRealName());
  EXPECT_TRUE(manager.IsShowLogoutButtonVerifyRealName());
  EXPECT_TRUE(manager.IsAntiAddictionEnabled());
  EXPECT_TRUE(manager.IsCadpaLimit());
  EXPECT_EQ(manager.GetAgeOfCadpa(), 0u) << "passed through unchanged";
  EXPECT_FALSE(manager.UseTiaoXiu());
  EXPECT_FALSE(manager.IsStrictAntiAddictionEnabled());
  EXPECT_TRUE(manager.IsShowExitGameButtonAntiAddiction());
  EXPECT_FALSE(manager.IsShowLogoutButtonAntiAddiction());

  // A distro without the sections reads as their defaults.
  config->Distro.RealNameChannelConfig.reset();
  // From here on the section accessors may not be used; the checks go through the manager alone.
  config->Distro.AntiAddictionChannelConfig.reset();
  EXPECT_FALSE(manager.IsRealNameEnabled());
  EXPECT_TRUE(manager.IsAllowPending());
  EXPECT_FALSE(manager.IsAntiAddictionEnabled());
  EXPECT_TRUE(manager.IsStrictAntiAddictionEnabled());
}

TEST_F(RealNameConfigManagerTest, PolicySelectionByLoginType) {
  using Halvern::Config::UniversalSdkType;
  // AccountName is listed twice with different policies, and the expected results match only the
  // first entry. Email and Phone name different checks that lead to the same Vietnam verification
  // class.
  RealName().relationConfig = {
      {UniversalSdkType::TapTap, RealNameSourcePolicy::ThirdPartyChannel, RealNameCheckPolicy::LocalClient},
      {UniversalSdkType::AccountName, RealNameSourcePolicy::KorvaneServer, RealNameCheckPolicy::KorvaneServerChina},
      {UniversalSdkType::Email, RealNameSourcePolicy::KorvaneServerVietnam, RealNameCheckPolicy::KorvaneServerVietnam},
      {UniversalSdkType::Phone, RealNameSourcePolicy::KorvaneServerVietnam, RealNameCheckPolicy::LocalClientVietnam},
      {UniversalSdkType::Guest, RealNameSourcePolicy::ThirdPartyChannel, RealNameCheckPolicy::ThirdPartyChannel},
      {UniversalSdkType::AccountName, RealNameSourcePolicy::KorvaneServerVietnam, RealNameCheckPolicy::LocalClient},
  };
  // Phone has no entry here, and Guest carries a number without an enumerator to reach the
  // out-of-range branch.
  AntiAddiction().relationConfig = {
      {UniversalSdkType::TapTap, AntiAddictionCheckPolicy::ThirdPartyChannel},
      {UniversalSdkType::AccountName, AntiAddictionCheckPolicy::KorvaneChinaMainland},
      {UniversalSdkType::Email, AntiAddictionCheckPolicy::KorvaneVietnam},
      {UniversalSdkType::Guest, static_cast<AntiAddictionCheckPolicy>(9)},
  };
  // Expected endings of the type names; a null anti_addiction skips that check, as for Phone.
  struct Case {
    UniversalSdkType login;
    const char* source;
    const char* verify;
    const char* anti_addiction;
  };
  const Case cases[] = {
      {UniversalSdkType::TapTap, "RealNameInfoSourcePolicy_Channel", "RealNameVerificationPolicy_LocalClient",
       "AntiAddictionPolicy_Channel"},
      {UniversalSdkType::AccountName, "RealNameInfoSourcePolicy_KorvaneServer",
       "RealNameVerificationPolicy_KorvaneServer", "AntiAddictionPolicy_ChinaMainLand"},
      {UniversalSdkType::Email, "RealNameInfoSourcePolicy_Vietnam", "RealNameVerificationPolicy_Vietnam",
       "AntiAddictionPolicy_Vietnam"},
      {UniversalSdkType::Phone, "RealNameInfoSourcePolicy_Vietnam", "RealNameVerificationPolicy_Vietnam", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    EXPECT_THAT(manager.GetRealNameInfoSourcePolicy(c.login)->TypeName(), ::testing::EndsWith(c.source));
    EXPECT_THAT(manager.GetRealNameVerifyPolicy(c.login)->TypeName(), ::testing::EndsWith(c.verify));
    if (c.anti_addiction) {
      EXPECT_THAT(manager.GetAntiAddictionPolicy(c.login)->TypeName(), ::testing::EndsWith(c.anti_addiction));
    }
  }
  // The loop compares endings only; this pins the full name, namespace included.
  EXPECT_EQ(manager.GetRealNameInfoSourcePolicy(UniversalSdkType::AccountName)->TypeName(),
            "Korvane.RealName.RealNameInfoSourcePolicy.RealNameInfoSourcePolicy_KorvaneServer");
  // Compares addresses. Both temporaries live until the comparison is done, so a reused address
  // cannot make two objects look like one.
  EXPECT_NE(manager.GetAntiAddictionPolicy(UniversalSdkType::Email), manager.GetAntiAddictionPolicy(UniversalSdkType::Email))
      << "a new policy object at every call";

  // The channel's own check, and a value without a policy, are out of range; the channel's own
  // source is a policy.
  EXPECT_THAT(manager.GetRealNameInfoSourcePolicy(UniversalSdkType::Guest)->TypeName(),
              ::testing::EndsWith("RealNameInfoSourcePolicy_Channel"));
  EXPECT_THROW(manager.GetRealNameVerifyPolicy(UniversalSdkType::Guest), Platform::ArgumentOutOfRangeException);
  EXPECT_THROW(manager.GetAntiAddictionPolicy(UniversalSdkType::Guest), Platform::ArgumentOutOfRangeException);

  // Asserts instead of expecting, because the next statement dereferences the optional.
  ASSERT_TRUE(manager.GetAntiAddictionPolicyPermissive(UniversalSdkType::Email));
  EXPECT_EQ(manager.GetAntiAddictionPolicyPermissive(UniversalSdkType::Email)->antiAddictionCheckPolicy,
            AntiAddictionCheckPolicy::KorvaneVietnam);
  // The permissive lookup answers a missing entry with an empty optional, where the selecting
  // methods throw.
  EXPECT_FALSE(manager.GetAntiAddictionPolicyPermissive(UniversalSdkType::Steam));

  // Without an entry: the developers' instruction, naming the distro and the login type.
  auto message = [&](auto select) {
    // Other exception types pass through and fail the test. If nothing is thrown, the fallback
    // text fails the matchers; it is wrapped in std::string because both returns must deduce the
    // same type.
    try {
      select();
    } catch (const Platform::InvalidOperationException& e) {
      return e.Message();
    }
    return std::string("nothing raised");
  };
  // Shared by the two real-name messages only: the anti-addiction message separates its parts with
  // an ASCII comma instead of the full-width one, so it spells out its own ending.
  const std::string tail = "当前执行的渠道配置名称为：cn_taptap，当前登录类型为：Steam";
  EXPECT_THAT(message([&] { manager.GetRealNameInfoSourcePolicy(UniversalSdkType::Steam); }),
              ::testing::AllOf(::testing::StartsWith("未找到当前登录类型相关联的实名信息来源策略配置"), ::testing::EndsWith(tail)));
  EXPECT_THAT(message([&] { manager.GetRealNameVerifyPolicy(UniversalSdkType::Steam); }),
              ::testing::AllOf(::testing::StartsWith("未找到当前登录类型相关联的实名信息校验策略配置"), ::testing::EndsWith(tail)));
  EXPECT_THAT(message([&] { manager.GetAntiAddictionPolicy(UniversalSdkType::Steam); }),
              ::testing::AllOf(::testing::StartsWith("未找到当前登录类型相关联的防沉迷策略配置"),
                               ::testing::EndsWith("当前执行的渠道配置名称为：cn_taptap,当前登录类型为：Steam")));
}

}  // namespace
}  // namespace Korvane::RealName::Config
