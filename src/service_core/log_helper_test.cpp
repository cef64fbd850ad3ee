#include <time.h>

#include <cstdlib>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "service_core/concrete_log.h"
#include "service_core/json_helper.h"
#include "service_core/log_helper.h"
#include "service_core/time_util.h"
#include "testing/log_capture.h"
#include "testing/test_engine.h"

namespace Korvane::Services::Core::Libs {
namespace {

using Platform::DateTime;
using Platform::TimeSpan;
using Platform::Testing::LogCapture;
using Texts = std::vector<std::string>;

class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TZ", "CST-8", 1);
    tzset();
    log_ = std::make_shared<ConcreteLog>();
    LogHelper::Instance().Init(log_, true);
    JsonHelper::Instance().Inject(std::make_shared<ConcreteJson>());
  }
  Platform::Testing::TestEngine engine_;
  std::shared_ptr<ConcreteLog> log_;
};

TEST_F(LogTest, TagsAndSearches) {
  auto& helper = LogHelper::Instance();
  helper.Log("a");
  helper.LogWarning("b", "net");
  helper.LogError("c", 5);
  EXPECT_EQ(helper.GetAllLog(), Texts({"a", "b", "c"}));
  LogTexts result;
  EXPECT_TRUE(helper.FindTagLog("net", result));
  EXPECT_EQ(result, Texts({"b"}));
  EXPECT_TRUE(helper.FindTagLog(5, result));
  EXPECT_EQ(result, Texts({"c"}));
  EXPECT_TRUE(helper.FindTagLog(-1, result));
  EXPECT_EQ(result, Texts({"a", "b"}));
  EXPECT_TRUE(helper.FindLog("b", result));
  EXPECT_FALSE(helper.FindLog("B", result)) << "case-sensitive";
  EXPECT_FALSE(result.has_value());
  // Entries carry their type and the local now as Unix seconds.
  auto entries = log_->Entries();
  EXPECT_EQ(entries[1].logType, LogType::Warning);
  EXPECT_EQ(entries[2].UnixTick, DateTime::UtcNow().ToUnixSeconds());
  helper.ClearLog();
  EXPECT_EQ(helper.GetAllLog(), Texts{});
}

TEST_F(LogTest, PrintsWhenSwitchedOnAndReadsStoredEntries) {
  LogCapture capture;
  LogHelper::Instance().LogError("quiet");
  EXPECT_FALSE(capture.Contains("quiet"));
  LogHelper::IsShowLog = true;
  LogHelper::Instance().LogError("loud");
  LogHelper::Instance().LogWarning("careful");
  EXPECT_EQ(capture.Count(Platform::LogType::Error, "loud"), 1u);
  EXPECT_EQ(capture.Count(Platform::LogType::Warning, "careful"), 1u);

  log_->ClearLog();
  LogHelper::Instance().ReadLog(R"([{"data":"old","logType":2,"Tag1":"t","Tag2":3,"UnixTick":100}])");
  auto entries = log_->Entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0], (LogData{"old", LogType::Error, "t", 3, 100}));
  EXPECT_THROW(LogHelper::Instance().ReadLog("{"), Platform::JsonReaderException);
  EXPECT_THROW(LogHelper::Instance().ReadLog(R"({"data":"x"})"), Platform::JsonSerializationException);
  EXPECT_EQ(log_->Entries().size(), 1u);
}

TEST_F(LogTest, InitOnceUnlessForcedAndNoAgentAnswers) {
  auto other = std::make_shared<ConcreteLog>();
  LogHelper::Instance().Init(other);
  EXPECT_EQ(LogHelper::Instance().Agent(), log_);
  EXPECT_THAT(*log_->GetAllLog(), ::testing::ElementsAre(::testing::StartsWith("请勿重复设置log代理")));

  LogHelper::Instance().Init(nullptr, true);
  LogTexts result;
  EXPECT_FALSE(LogHelper::Instance().FindLog("x", result));
  EXPECT_EQ(result, Texts{}) << "present and empty";
  EXPECT_EQ(LogHelper::Instance().GetAllLog(), std::nullopt);
  LogHelper::Instance().Log("nothing happens");
}

TEST_F(LogTest, ConcurrentWritersLoseNothing) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < 250; ++i) LogHelper::Instance().Log("m", t);
    });
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(log_->GetAllLog()->size(), 1000u);
}

TEST(TimeUtil, DaysUnixAndNight) {
  setenv("TZ", "CST-8", 1);
  tzset();
  EXPECT_EQ(TimeUtil::Unix(DateTime(1970, 1, 1, 8)), 0);
  EXPECT_EQ(TimeUtil::Unix(DateTime(2024, 3, 5, 8, 0, 1)), 1709596801);
  EXPECT_EQ(TimeUtil::ToDateTime(0).Hour(), 8);
  EXPECT_EQ(TimeUtil::ToDateTime(1709596801).ToIso8601(), "2024-03-05T08:00:01+08:00");
  EXPECT_EQ(TimeUtil::Add2000_01_01Day(0), DateTime(2000, 1, 1));
  EXPECT_EQ(TimeUtil::Add2000_01_01Day(31), DateTime(2000, 2, 1));
  EXPECT_EQ(TimeUtil::Subtract2000_01_01Day(DateTime(2000, 1, 1, 12)), 0);
  EXPECT_EQ(TimeUtil::Subtract2000_01_01Day(DateTime(2000, 1, 1, 23, 59)), 0);
  EXPECT_EQ(TimeUtil::Subtract2000_01_01Day(DateTime(2000, 1, 2)), 1);
  EXPECT_EQ(TimeUtil::Subtract2000_01_01Day(DateTime(1999, 12, 31, 12)), 0);
  // 2000-01-02 00:00 in UTC+8.
  EXPECT_EQ(TimeUtil::Subtract2000_01_01Day(int64_t{946742400}), 1);
  EXPECT_TRUE(TimeUtil::AtNight(DateTime(2024, 1, 1, 22)));
  EXPECT_TRUE(TimeUtil::AtNight(DateTime(2024, 1, 1, 7, 59)));
  EXPECT_FALSE(TimeUtil::AtNight(DateTime(2024, 1, 1, 8)));
  EXPECT_FALSE(TimeUtil::AtNight(DateTime(2024, 1, 1, 21, 59)));
  EXPECT_EQ(TimeUtil::StartOfDay(DateTime(2024, 1, 1, 13, 5)), DateTime(2024, 1, 1));
  EXPECT_EQ(TimeUtil::EndOfDay(DateTime(2024, 1, 1, 13, 5)).Ticks(), DateTime(2024, 1, 2).Ticks() - 1);
}

TEST(TimeUtil, MaxUnitTable) {
  struct Case {
    int64_t seconds;
    TimeUnit unit;
    int value;
    const char* text;
  };
  const Case cases[] = {
      {-5, TimeUnit::Invalid, 0, "0分钟"},   {0, TimeUnit::Invalid, 0, "0分钟"},
      {30, TimeUnit::Minute, 1, "1分钟"},    {59 * 60 + 59, TimeUnit::Minute, 59, "59分钟"},
      {90 * 60, TimeUnit::Hour, 1, "1小时"}, {86399, TimeUnit::Hour, 23, "23小时"},
      {49 * 3600, TimeUnit::Day, 2, "2日"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TimeUtil::GetTimeMaxUnitFromDay2Minute(static_cast<int>(c.seconds)), std::make_pair(c.unit, c.value))
        << c.seconds;
    EXPECT_EQ(TimeUtil::GetTimeMaxUnitFromDay2MinuteStr(c.seconds), c.text) << c.seconds;
  }
  EXPECT_EQ(TimeUtil::GetUnitStr({TimeUnit::Millsecond, 3}), "3毫秒");
  EXPECT_EQ(TimeUtil::GetUnitStr({TimeUnit::Second, 3}), "3秒");
  EXPECT_EQ(TimeUtil::GetUnitStr({TimeUnit::Week, 3}), "3分钟");
  EXPECT_EQ(TimeUtil::GetUnitStr({TimeUnit::Month, 3}), "3月");
  EXPECT_EQ(TimeUtil::GetUnitStr({TimeUnit::Year, 3}), "3年");
  EXPECT_THROW(TimeUtil::GetTimeMaxUnitFromDay2MinuteStr(INT64_MAX), Platform::ArgumentOutOfRangeException);
}

TEST(TimeUtil, ReadableTexts) {
  struct Case {
    TimeSpan span;
    const char* text;
  };
  const Case cases[] = {
      {TimeSpan::FromSeconds(90), "1分钟"},
      {TimeSpan::FromSeconds(91), "2分钟"},
      {TimeSpan(), "0秒"},
      {TimeSpan::FromSeconds(45), "45秒"},
      {TimeSpan::FromParts(0, 0, 59, 45), "60分钟"},
      {TimeSpan::FromParts(1, 2, 3, 40), "1天2小时4分钟"},
      {TimeSpan::FromParts(0, 2, 0, 40), "2小时"},
      {-TimeSpan::FromParts(1, 2, 3, 40), "-1天-2小时-3分钟"},
      {-TimeSpan::FromSeconds(45), "-45秒"},
  };
  for (const auto& c : cases) EXPECT_EQ(TimeUtil::ToReadableString(c.span), c.text) << c.span.Ticks();
  EXPECT_EQ(TimeUtil::ToReadableAgeString(TimeSpan::FromDays(6574)), "18");
  EXPECT_EQ(TimeUtil::ToReadableAgeString(TimeSpan::FromDays(182)), "0");
  EXPECT_EQ(TimeUtil::ToReadableAgeString(TimeSpan::FromDays(183)), "1");
}

}  // namespace
}  // namespace Korvane::Services::Core::Libs
