// The click throttle on the test engine's manual clock, with its history in the real stored
// settings (in the test's temp folder), read in a fixed zone.
#include "accounts/sdk/password/frequent_check_util.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>

#include "platform/base/errors.h"
#include "platform/json/json.h"
#include "service_core/concrete_data_file_agent.h"
#include "service_core/data_helper.h"
#include "service_core/json_helper.h"
#include "testing/test_engine.h"

namespace Korvane::Services::Accounts::Utils {
namespace {

using Core::Libs::DataHelper;
using Platform::DateTime;
using F = FrequentCheckUtil;

// Local times in +08:00 while it lives.
struct FixedZone {
  FixedZone() {
    setenv("TZ", "Asia/Shanghai", 1);
    tzset();
  }
  ~FixedZone() {
    unsetenv("TZ");
    tzset();
  }
};

class FrequentCheckTest : public ::testing::Test {
 protected:
  FrequentCheckTest() { StartApp(); }

  // What the app does at start: the core's helpers, then the password service's throttle tags.
  static void StartApp() {
    auto agent = std::make_shared<Core::Libs::ConcreteDataFileAgent>();
    DataHelper::Instance().Init(agent, agent, true);
    Core::Libs::JsonHelper::Instance().Inject(std::make_shared<Core::Libs::ConcreteJson>());
    F::FreshFreezeTime("LoginTag", 5, 0.1f, 5000, 2, 6);
    F::FreshFreezeTime("SendSmsCodeTag", 60, 0, 60000, 1, 6);
  }
  // A new process over the same stored settings.
  void Restart() {
    engine.Restart();
    StartApp();
  }
  static std::vector<DateTime> Stored(const std::string& tag) {
    return Platform::Json::Parse<std::vector<DateTime>>(DataHelper::Instance().GetString("FrequentCheckCache_" + tag, ""));
  }
  void At(double seconds) { engine.Advance(seconds - elapsed_); elapsed_ = seconds; }

  FixedZone zone;
  Platform::Testing::TestEngine engine;
  const DateTime start = DateTime::Now();

 private:
  double elapsed_ = 0;
};

DateTime Plus(const DateTime& t, double seconds) {
  return t + Platform::TimeSpan(static_cast<int64_t>(seconds * Platform::TimeSpan::kTicksPerSecond));
}

TEST_F(FrequentCheckTest, TheFirstClickPassesIsStoredAndStartsAWait) {
  EXPECT_EQ(F::GetUnFreezeTime("LoginTag"), std::make_pair(false, DateTime()));
  EXPECT_EQ(F::CheckFrequent("LoginTag"), std::make_pair(false, 0.0f));
  EXPECT_EQ(DataHelper::Instance().GetString("FrequentCheckCache_LoginTag", ""), R"(["2026-01-01T08:00:00+08:00"])");
  EXPECT_EQ(F::GetUnFreezeTime("LoginTag"), std::make_pair(true, Plus(start, 5)));
}

TEST_F(FrequentCheckTest, AThirdClickInABurstFreezesAndEachFreezeGrowsLonger) {
  F::CheckFrequent("LoginTag");
  At(2);
  EXPECT_FALSE(F::CheckFrequent("LoginTag").first);
  At(4.9);
  EXPECT_EQ(F::CheckFrequent("LoginTag"), std::make_pair(true, 5.0f));
  EXPECT_EQ(Stored("LoginTag"), (std::vector<DateTime>{Plus(start, 2), Plus(start, 4.9)}));
  EXPECT_EQ(F::GetUnFreezeTime("LoginTag").second, Plus(start, 9.9));
  At(6);  // within 5 s of the click at 2 s
  auto [frozen, seconds] = F::CheckFrequent("LoginTag");
  EXPECT_TRUE(frozen);
  EXPECT_FLOAT_EQ(seconds, 5.1f);
  EXPECT_FLOAT_EQ(F::GetFreezeTime("LoginTag", false), 5.2f);
  EXPECT_NEAR((F::GetUnFreezeTime("LoginTag").second - start).TotalSeconds(), 11.1, 1e-5);  // 5.1 is a float
}

TEST_F(FrequentCheckTest, ACodeMayBeSentOncePerMinute) {
  F::CheckFrequent("SendSmsCodeTag");
  EXPECT_EQ(F::GetUnFreezeTime("SendSmsCodeTag").second, Plus(start, 60));  // the resend countdown
  At(59);
  EXPECT_EQ(F::CheckFrequent("SendSmsCodeTag"), std::make_pair(true, 60.0f));
  EXPECT_EQ(Stored("SendSmsCodeTag").size(), 1u);
  At(59 + 61);
  EXPECT_EQ(F::CheckFrequent("SendSmsCodeTag"), std::make_pair(false, 0.0f));
  EXPECT_FLOAT_EQ(F::GetFreezeTime("SendSmsCodeTag", true), 60.0f);
}

TEST_F(FrequentCheckTest, TheThirteenthClickCutsTheHistoryToSix) {
  for (int i = 0; i < 12; ++i) {
    At(6.0 * i);
    ASSERT_FALSE(F::CheckFrequent("LoginTag").first) << i;
  }
  EXPECT_EQ(Stored("LoginTag").size(), 12u);
  At(6.0 * 12);
  F::CheckFrequent("LoginTag");
  auto kept = Stored("LoginTag");
  ASSERT_EQ(kept.size(), 6u);
  EXPECT_EQ(kept.front(), Plus(start, 6.0 * 7));
  EXPECT_EQ(kept.back(), Plus(start, 6.0 * 12));
}

TEST_F(FrequentCheckTest, AfterARestartTheHistoryCountsButFreezesAndWaitsStartOver) {
  F::CheckFrequent("LoginTag");
  F::CheckFrequent("LoginTag");
  F::CheckFrequent("LoginTag");  // frozen: the freeze length grows to 5.1
  Restart();
  EXPECT_FALSE(F::GetUnFreezeTime("LoginTag").first);
  EXPECT_FLOAT_EQ(F::GetFreezeTime("LoginTag", false), 5.0f);
  At(1);
  EXPECT_EQ(F::CheckFrequent("LoginTag"), std::make_pair(true, 5.0f));  // the two stored clicks still count
}

TEST_F(FrequentCheckTest, UnconfiguredTagsFailAndUnreadableHistoriesStartEmpty) {
  EXPECT_THROW(F::CheckFrequent("SendEmailCodeTag"), Platform::KeyNotFoundException);
  EXPECT_THROW(F::GetFreezeTime("SendEmailCodeTag", false), Platform::KeyNotFoundException);
  EXPECT_EQ(DataHelper::Instance().GetString("FrequentCheckCache_SendEmailCodeTag", "none"), "none");

  for (const char* stored : {"not json", R"(["yesterday"])", R"({"a": 1})"}) {
    Restart();
    DataHelper::Instance().SetString("FrequentCheckCache_LoginTag", stored);
    EXPECT_EQ(F::CheckFrequent("LoginTag"), std::make_pair(false, 0.0f)) << stored;
    EXPECT_EQ(Stored("LoginTag").size(), 1u) << stored;
  }
}

TEST(FrequentCheckUtil, BurstsAreMeasuredFromTheirFirstClick) {
  const DateTime t0(2024, 5, 1, 12, 0, 0, 0, 480);
  using Bursts = std::vector<std::vector<DateTime>>;
  const auto ms = [&](int64_t m) { return t0 + Platform::TimeSpan::FromMilliseconds(m); };
  EXPECT_EQ(F::Throttle(std::vector<DateTime>{}, 5000), Bursts{{}});
  EXPECT_EQ(F::Throttle({t0, ms(5000)}, 5000), (Bursts{{t0, ms(5000)}}));
  EXPECT_EQ(F::Throttle({t0, ms(5001)}, 5000), (Bursts{{t0}, {ms(5001)}}));
  EXPECT_EQ(F::Throttle({t0, ms(3000), ms(6000), ms(7000)}, 5000), (Bursts{{t0, ms(3000)}, {ms(6000), ms(7000)}}));
  EXPECT_EQ(F::Throttle({t0, ms(-60000)}, 5000), (Bursts{{t0, ms(-60000)}}));  // clock set back
  // The same instant in another offset is the same moment.
  EXPECT_EQ(F::Throttle({t0, DateTime(2024, 5, 1, 5, 0, 4, 0, 60)}, 5000).size(), 1u);

  using Stamps = std::vector<std::vector<int64_t>>;
  EXPECT_EQ(F::Throttle(std::vector<int64_t>{100, 104, 106}, 5000), (Stamps{{100, 104}, {106}}));

  const std::vector<int> v{1, 2, 3};
  EXPECT_EQ(F::TakeLast(v, 2), (std::vector<int>{2, 3}));
  EXPECT_EQ(F::TakeLast(v, 5), v);
  EXPECT_TRUE(F::TakeLast(v, 0).empty());
  EXPECT_TRUE(F::TakeLast(v, -1).empty());
}

}  // namespace
}  // namespace Korvane::Services::Accounts::Utils
