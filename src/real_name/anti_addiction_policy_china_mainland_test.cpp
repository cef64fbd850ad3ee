/*
 * Drives the mainland China play-time and spending policy against a loopback sandbox service and
 * checks the status codes, flags, texts and side effects of its answers. The fixture points the
 * clients at the sandbox, enables the anti-addiction channel and sets the server time; a test then
 * picks a player, perhaps a stored month total or a scripted reply, and awaits the answer stream.
 * Two clocks matter: server time, set with SetNow, decides ages, hours and months, while waiting
 * and throttle limits run out when a test steps the engine. The holiday tables and the purchase
 * cache are reached through singletons, so the fixture does not own them.
 */
#include "real_name/anti_addiction_policy_china_mainland.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "agent_hub/config/sdk_config_manager.h"
#include "identity_check_store.h"
#include "platform/base/settings.h"
#include "platform/rx/testing/test_recorder.h"
#include "real_name/anti_addiction_client.h"
#include "real_name/net_holiday_configuration_wrapper.h"
#include "real_name/real_name_cache_manager.h"
#include "real_name/real_name_client.h"
#include "real_name/real_name_config_manager.h"
#include "real_name/real_name_settings.h"
#include "real_name/real_name_utils.h"
#include "real_name/server_time_poller.h"
#include "real_name/testing/await_value.h"
#include "sandbox_server.h"
#include "testing/log_capture.h"
#include "platform/android/default_android_side.h"
#include "testing/test_engine.h"

namespace Korvane::RealName::AntiAddictionPolicy {
namespace {

using Config::AntiAddictionCacheDataItem;
using Config::RealNameConfigManager;
using Platform::DateTime;
using Testing::AwaitValue;
using ::testing::HasSubstr;
using Platform::Rx::Testing::Step;
namespace Rx = Platform::Rx;

// Offset from UTC in minutes, 480, as DateTime and AtOffset take it.
constexpr int kChina = 8 * 60;
// The sandbox keeps month totals by this token, and the HTTP client sends the same one as its
// bearer token. If the two differed, an amount set by a test would not be the one the policy is
// told.
constexpr const char* kToken = "player-1";
constexpr const char* kPurchasedRoute = "/Idcheck/GetPurchasedAmount";

// Builds a moment from its wall-clock reading at UTC+8: China(2026, 3, 6, 20, 30) is the same
// instant as 12:30 UTC on that day.
DateTime China(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  return DateTime(year, month, day, hour, minute, second, 0, kChina);
}

// Shared setup for the policy tests. Members are built in declaration order, so the server and the
// HTTP client must stay above the clients that take them, and the real-name client above the
// anti-addiction client that wraps it.
class ChinaPolicyTest : public ::testing::Test {
 protected:
  ChinaPolicyTest() {
    Platform::Android::InstallDefaultAndroidSide({.announce_agents = false});
    sandbox.Bind(0);
    sandbox.Start();
    // The client was constructed with an address read before Bind and Start ran, so it is given
    // the address again now that the server is up.
    realName->Client->SetBaseUrl(sandbox.BaseUrl());
    http->DefaultHeaders().Set("Authorization", std::string("Bearer ") + kToken);
    Config::RealNameSettings::Define();
    // Sends content downloads to the sandbox too, under /game. That is why the holiday calendar is
    // scripted and counted by a path that starts with /game.
    Platform::Settings::Override(std::string(Config::RealNameSettings::kContentHostKey), sandbox.BaseUrl() + "/game");
    config->Id = "2";
    // The channel config is optional and must hold a value before it is dereferenced, both on the
    // next line and in AntiAddiction().
    config->Distro.AntiAddictionChannelConfig.emplace();
    config->Distro.AntiAddictionChannelConfig->isEnabled = true;
    // Hands over the shared pointer, not a copy of the config, so a flag a test changes later
    // through AntiAddiction() or config takes effect in the next check.
    Halvern::Config::SdkConfigManager::gameConfig(config);
    SetNow(China(2026, 3, 6, 20, 30));  // a Friday
  }

  Halvern::Config::AntiAddictionChannelConfig& AntiAddiction() { return *config->Distro.AntiAddictionChannelConfig; }
  // Replaces the time the policy judges by. It does not move the engine, so a throttle window that
  // is open stays open.
  void SetNow(const DateTime& now) { Utils::ServerTimePoller::Instance()->SetServerTime(now); }
  // A verified player whose birthday is 1 January, of the given age this year.
  void Player(int age, int birthMonth = 1, int birthDay = 1) {
    // The birth year is counted back from 2026, so ages are right only while the test's clock is
    // in that year. Player(12) is born on 1 January 2014 and is 12 from the first day of 2026.
    realName->SetRunTimeRealNameInfo(
        {.Uid = "1001", .BirthDateUnixTime = China(2026 - age, birthMonth, birthDay).ToUnixSeconds()});
  }
  // Stores a month total in yuan, whereas prices passed to CanPurchase are in hundredths of a
  // yuan. The default version is one the policy reads; a test passes "6" to get an entry that it
  // ignores. The Uid must match the one in Player and Cached.
  void Cache(double monthTotal, const DateTime& when, std::string version = "5") {
    Config::RealNameCacheManager::Instance().SaveAntiAddictionCacheData(
        {.Version = version, .Tag = "ChinaMainLand", .Uid = "1001", .MonthPurchaseAmount = monthTotal,
         .PurchaseMonthUnix = when.ToUnixSeconds()},
        AntiAddictionPolicy_ChinaMainLand::AntiAddictionCachePath());
  }
  // Reads the entry back from the same file the policy uses; empty when there is none for this
  // player.
  std::optional<AntiAddictionCacheDataItem> Cached() {
    return Config::RealNameCacheManager::Instance().LoadAntiAddictionCacheDataByUid(
        "1001", AntiAddictionPolicy_ChinaMainLand::AntiAddictionCachePath());
  }
  // ASSERT macros need a function returning void, so a stream without a value is recorded with
  // EXPECT and comes back as a null answer, which the caller has to test before it reads from it.
  CanPlayAnswer Play(Rx::Observable<CanPlayAnswer> stream) {
    auto answer = AwaitValue(engine, stream);
    EXPECT_TRUE(answer);
    return answer.value_or(nullptr);
  }
  CanPurchaseAnswer Purchase(AntiAddictionPolicy_ChinaMainLand& on, double price) {
    auto answer = AwaitValue(engine, on.CanPurchase(price, realName));
    EXPECT_TRUE(answer);
    return answer.value_or(nullptr);
  }
  // Counts since the sandbox started, not since the last check, so a test with several purchases
  // compares the count before and after each one.
  size_t Queries() const { return sandbox.State().identity.script.CallCount(kPurchasedRoute); }

  // Time moves only where a test moves it: waiting on the loopback service takes none.
  Platform::Testing::TestEngine engine{{.frame_seconds = 0}};
  Sandbox::SandboxServer sandbox{{}};
  std::shared_ptr<Platform::Http::HttpClient> http = std::make_shared<Platform::Http::HttpClient>();
  std::shared_ptr<Client::RealNameClient> realName = std::make_shared<Client::RealNameClient>(http, sandbox.BaseUrl());
  std::shared_ptr<Client::AntiAddictionClient> antiAddiction = std::make_shared<Client::AntiAddictionClient>(realName);
  std::shared_ptr<Halvern::Config::GameConfig> config = std::make_shared<Halvern::Config::GameConfig>();
  AntiAddictionPolicy_ChinaMainLand policy;
  // A reference to the process-wide tables: the fixture does not clear days that a test pushes, so
  // a test should not assume that the tables start empty.
  RealNameConfigManager& tables = RealNameConfigManager::Instance();
};

TEST_F(ChinaPolicyTest, AMinorPlaysOnlyInTheEightOClockHourOfAPlayDay) {
  tables.WorkDays.push_back(China(2026, 3, 7));     // a Saturday that is a work day
  tables.TiaoXiuDays.push_back(China(2026, 3, 4));  // a Wednesday that is a rest day
  struct Case {
    DateTime now;
    bool tiaoxiu;
    bool passes;
    const char* what;
  };
  // The hour is half open: 20:00:00 and 20:59:59 play, 21:00:00 does not. The two adjusted days
  // are judged with the flag on and off, since with the flag off the weekday alone decides: the
  // work-day Saturday plays and the rest-day Wednesday does not.
  const Case cases[] = {
      {China(2026, 3, 6, 19, 59, 59), false, false, "Friday 19:59:59"},
      {China(2026, 3, 6, 20, 0, 0), false, true, "Friday 20:00:00"},
      {China(2026, 3, 6, 20, 59, 59), false, true, "Friday 20:59:59"},
      {China(2026, 3, 6, 21, 0, 0), false, false, "Friday 21:00:00"},
      {China(2026, 3, 8, 20, 30), false, true, "Sunday"},
      {China(2026, 2, 17, 20, 30), false, true, "a Tuesday that is a holiday"},
      {China(2026, 10, 1, 20, 30), true, true, "a Thursday that is a holiday, adjusted days on"},
      {China(2026, 3, 2, 20, 30), false, false, "a Monday in no table"},
      {China(2026, 3, 2, 12, 0), false, false, "a Monday at noon"},
      {China(2026, 3, 7, 20, 30), true, false, "the work-day Saturday, adjusted days on"},
      {China(2026, 3, 7, 20, 30), false, true, "the work-day Saturday, adjusted days off"},
      {China(2026, 3, 4, 20, 30), true, true, "the rest-day Wednesday, adjusted days on"},
      {China(2026, 3, 4, 20, 30), false, false, "the rest-day Wednesday, adjusted days off"},
      // 12:30 UTC on Friday is 20:30 at UTC+8; 20:30 UTC on Friday is already Saturday 04:30.
      {DateTime(2026, 3, 6, 12, 30, 0), false, true, "Friday 20:30 read from UTC"},
      {DateTime(2026, 3, 6, 20, 30, 0), false, false, "Saturday 04:30 read from UTC"},
  };
  Player(12);
  Platform::Testing::LogCapture log;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AntiAddiction().useTiaoxiu = c.tiaoxiu;
    SetNow(c.now);
    // Clearing per case makes the count of 1 below speak of this check alone.
    log.Clear();
    auto answer = Play(policy.CanPlay(realName, antiAddiction));
    ASSERT_TRUE(answer);
    // Each step logs its outcome, the hour also on a day that is no play day.
    const bool hour = Utils::RealNameUtils::AtOffset(c.now, kChina).Hour() == 20;
    EXPECT_EQ(log.Count(std::string("[AntiAddictionPolicy_ChinaMainLand] CanPlay isBetween20And21:") +
                        (hour ? "True" : "False")),
              1u);
    // A pass for a minor still asks for the poller, because the player has to be checked again
    // when the hour ends.
    if (c.passes) {
      ASSERT_TRUE(answer->IsOk());
      EXPECT_TRUE(answer->Data().NeedAntiAddictionPoller);
      EXPECT_TRUE(answer->Data().JustNotice);
      EXPECT_FALSE(answer->Data().NeedShowAntiAddictionPopUp);
    } else {
      ASSERT_FALSE(answer->IsOk());
      EXPECT_EQ(answer->Error().StatusCode, 505);
      EXPECT_EQ(answer->Error().RawMessage, "Can not play in allowed time");
      EXPECT_THAT(*answer->Error().LocalizationMessage, HasSubstr("周五、周六、周日和法定节假日的20时至21时"));
    }
  }
  // A 2026-03-07 work day also listed as a holiday plays.
  tables.Holidays.push_back(China(2026, 3, 7));
  // With the flag on, the same Saturday was refused above while it was only a work day. It plays
  // now, so a holiday entry outranks a work-day entry.
  AntiAddiction().useTiaoxiu = true;
  SetNow(China(2026, 3, 7, 20, 30));
  EXPECT_TRUE(Play(policy.CanPlay(realName, antiAddiction))->IsOk());
}

TEST_F(ChinaPolicyTest, AgesRiseAtMidnightOfTheBirthdayAndAdultsAndTheCadpaLimitComeFirst) {
  struct Case {
    int age;
    bool cadpa;
    uint32_t limit;
    DateTime now;
    int code;  // 0: passes
    // Compared only for a check that passes; rows with a refusal code are judged by the code.
    bool poller;
  };
  const DateTime monday = China(2026, 3, 2, 10, 0);
  const DateTime saturday = China(2026, 3, 7, 20, 30);
  // The rows fix the order of the checks: first the age limit, then adulthood, then the play time.
  // So a player of 11 under a limit of 12 gets 1011 on a Saturday at 20:30, and one of 19 under a
  // limit of 20 gets it although adults are otherwise free. The comparison is strict: 12 under a
  // limit of 12 goes on to the time check.
  const Case cases[] = {
      {18, false, 0, monday, 0, false},   // an adult plays at any time, without the poller
      {17, false, 0, monday, 505, true},
      {11, true, 12, saturday, 1011, true},  // under the limit even at a play time
      {12, true, 12, saturday, 0, true},
      {12, true, 12, monday, 505, true},
      {5, true, 0, saturday, 0, true},    // a limit of 0 never refuses
      {19, true, 20, monday, 1011, true},  // a limit above 18 refuses adults below it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "age " << c.age << ", limit " << c.limit);
    AntiAddiction().isEnableCADPA = c.cadpa;
    AntiAddiction().cadpaAgeLimit = c.limit;
    SetNow(c.now);
    Player(c.age);
    auto answer = Play(policy.CanPlay(realName, antiAddiction));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->IsOk() ? 0 : answer->Error().StatusCode, c.code);
    if (answer->IsOk()) EXPECT_EQ(answer->Data().NeedAntiAddictionPoller, c.poller);
    if (c.code == 1011)
      EXPECT_EQ(*answer->Error().LocalizationMessage,
                "本游戏暂不支持实名认证为" + std::to_string(c.limit) + "周岁以下的用户登录游玩。" +
                    std::to_string(c.limit) +
                    "周岁及以上的未成年人用户，只能在周五、周六、周日和法定节假日的20时至21时进行游戏，其他时间不可进行游戏。");
  }

  // Born 2008-03-10 (UTC+8): 17 until 23:59:59 on 2026-03-09, 18 from 00:00.
  AntiAddiction().isEnableCADPA = false;
  // The birthday is midnight at UTC+8, which is 16:00 UTC on the day before. An age worked out on
  // UTC dates would change at the wrong hour.
  realName->SetRunTimeRealNameInfo({.Uid = "1001", .BirthDateUnixTime = China(2008, 3, 10).ToUnixSeconds()});
  SetNow(China(2026, 3, 9, 23, 59, 59));
  EXPECT_EQ(policy.GetAge(China(2008, 3, 10).ToUnixSeconds()), 17u);
  EXPECT_FALSE(Play(policy.CanPlay(realName, antiAddiction))->IsOk());
  SetNow(China(2026, 3, 10));
  EXPECT_EQ(policy.GetAge(China(2008, 3, 10).ToUnixSeconds()), 18u);
  EXPECT_TRUE(Play(policy.CanPlay(realName, antiAddiction))->IsOk());

  // A birth date after now is age 0, never a wrapped adult.
  realName->SetRunTimeRealNameInfo({.Uid = "1001", .BirthDateUnixTime = China(2027, 1, 1).ToUnixSeconds()});
  // Ages are unsigned: 2026 minus 2027 would wrap to 4294967295 and pass as an adult, so the
  // result has to stop at 0.
  EXPECT_EQ(policy.GetAge(China(2027, 1, 1).ToUnixSeconds()), 0u);
  auto future = Play(policy.CanPlay(realName, antiAddiction));
  ASSERT_FALSE(future->IsOk());
  EXPECT_EQ(future->Error().StatusCode, 505);
}

// On a Monday morning a player of 12 is refused in every variant, so what differs is how the
// refusal is to be enforced. Without isStrict the login and game-logic checks set JustNotice and
// ask for no poller; with it they block and do ask for one. CanPlay blocks whatever the flag says.
TEST_F(ChinaPolicyTest, TheLoginAndGameLogicChecksOnlyNotifyUnlessStrictAndNobodyVerifiedIs1016) {
  SetNow(China(2026, 3, 2, 10, 0));
  Player(12);
  struct Case {
    bool strict;
    bool login;
  };
  for (const Case c : {Case{false, true}, Case{true, true}, Case{false, false}, Case{true, false}}) {
    SCOPED_TRACE(testing::Message() << "strict " << c.strict << ", login " << c.login);
    AntiAddiction().isStrict = c.strict;
    auto answer = Play(c.login ? policy.CanPlayCallFromLogin(realName, antiAddiction)
                               : policy.CanPlayNoStrict(realName, antiAddiction));
    ASSERT_FALSE(answer->IsOk());
    EXPECT_EQ(answer->Error().StatusCode, 505);
    EXPECT_TRUE(answer->Error().NeedShowAntiAddictionPopUp);
    EXPECT_EQ(answer->Error().NeedAntiAddictionPoller, c.strict);
    EXPECT_EQ(answer->Error().JustNotice, !c.strict);
  }
  AntiAddiction().isStrict = false;
  auto poller = Play(policy.CanPlay(realName, antiAddiction));
  EXPECT_FALSE(poller->Error().JustNotice) << "the poller's own check always blocks";
  EXPECT_TRUE(poller->Error().NeedAntiAddictionPoller);

  // With the identity gone the answer must be 1016, not 505: nobody is known to be a minor, so no
  // play time is judged.
  realName->ClearRunTimeRealNameInfo();
  for (auto stream : {policy.CanPlay(realName, antiAddiction), policy.CanPlayCallFromLogin(realName, antiAddiction),
                      policy.CanPlayNoStrict(realName, antiAddiction)}) {
    auto answer = Play(stream);
    ASSERT_FALSE(answer->IsOk());
    EXPECT_EQ(answer->Error().StatusCode, 1016);
    EXPECT_EQ(answer->Error().RawMessage, "Can not play, not verified");
  }
  // A purchase needs a verified identity as well and is refused with the same code.
  auto purchase = Purchase(policy, 100);
  ASSERT_FALSE(purchase->IsOk());
  EXPECT_EQ(purchase->Error().StatusCode, 1016);
}

// The calendar reply is held back for 300 ms of real time while the engine's clock jumps past the
// 3 s limit, so the check has to answer from the tables it already has. The download is not
// dropped: its days reach the tables afterwards.
TEST_F(ChinaPolicyTest, TheLoginCheckWaitsThreeSecondsForTheCalendarWhichStillMergesWhenLate) {
  auto& identity = sandbox.State().identity;
  identity.SetHolidayFile(Sandbox::IdentityCheckStore::DefaultHolidayFile());
  identity.script.DelayNext("/game/RealNameVacation/VacationAndWorkdayConfig.data", std::chrono::milliseconds(300));
  Player(12);
  SetNow(China(2026, 3, 2, 20, 30));  // a Monday
  // Taken before the check subscribes. The tables may already hold days, so the merge is
  // recognised by growth and not by a fixed count.
  const size_t before = tables.WorkDays.size() + tables.TiaoXiuDays.size();

  std::optional<CanPlayAnswer> answer;
  policy.CanPlayCallFromLogin(realName, antiAddiction).Subscribe([&](const CanPlayAnswer& a) { answer = a; });
  engine.Advance(3.01);
  ASSERT_TRUE(engine.RunUntil([&] { return answer.has_value(); }, {.real_seconds = 5}))
      << "judged after 3 s on the tables as they were";
  EXPECT_EQ((*answer)->Error().StatusCode, 505);

  ASSERT_TRUE(engine.RunUntil([&] { return tables.WorkDays.size() + tables.TiaoXiuDays.size() > before; },
                              {.real_seconds = 10}))
      << "the late file is merged for the checks that follow";
  // One download serves both the check that gave up on it and the later merge.
  EXPECT_EQ(identity.script.CallCount("/game/RealNameVacation/VacationAndWorkdayConfig.data"), 1u);
}

// A purchase passes two gates: the stored total, which can refuse without a request, then the
// service's total. Under 16 the limits are 50 yuan at once and 200 a month; at 16, a server total
// of 300 plus 100 yuan still passes with 100 remaining, so the month's limit there is 400.
TEST_F(ChinaPolicyTest, PurchasesOfMinorsAreLimitedPerPurchaseAndPerMonthInWholeHundredths) {
  const DateTime now = China(2026, 3, 6, 20, 30);
  struct Case {
    const char* what;
    int age;
    double price;                    // hundredths of a yuan
    std::optional<double> cached;    // stored month total (yuan), this month unless stated
    bool cachedEarlierMonth;
    std::optional<int64_t> server;   // the service's month total; none: no query expected
    int code;                        // 0: passes
    // The month's limit less the total before this purchase: 200 - 150 = 50 for a stored and
    // answered 150, although the purchase is for 40. Adults have no limit and get -100.
    double remaining;
  };
  // A stored 170 plus 40 yuan is 210, over 200, so no query follows. A stored 150 gives 190 and
  // goes on to the service, whose 170 then refuses. At the limit, 18001 + 1999 hundredths is
  // exactly 20000, which is allowed; sums of fractional yuan could miss that equality by rounding.
  const Case cases[] = {
      {"adult", 18, 100000, std::nullopt, false, std::nullopt, 0, -100},
      {"7 years, price 0", 7, 0, std::nullopt, false, std::nullopt, 1007, 0},
      {"12 years, 50 yuan", 12, 5000, std::nullopt, false, 0, 0, 200},
      {"12 years, 50.01 yuan", 12, 5001, std::nullopt, false, std::nullopt, 1004, 0},
      {"16 years, 100 yuan", 16, 10000, std::nullopt, false, 300, 0, 100},
      {"cached 170, 40 yuan", 12, 4000, 170, false, std::nullopt, 1005, 0},
      {"cached 150, server 170", 12, 4000, 150, false, 170, 1005, 0},
      {"cached 150, server 150", 12, 4000, 150, false, 150, 0, 50},
      {"exactly at the limit", 12, 1999, 180.01, false, 180, 0, 20},
      {"total of an earlier month", 12, 4000, 190, true, 0, 0, 200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetNow(now);
    Player(c.age);
    std::filesystem::remove(AntiAddictionPolicy_ChinaMainLand::AntiAddictionCachePath());
    // The February entry holds 190 yuan, which would refuse 40 yuan if it still counted. A total
    // belongs to its calendar month, so March starts again and the service is asked.
    if (c.cached) Cache(*c.cached, c.cachedEarlierMonth ? China(2026, 2, 28, 23, 0) : China(2026, 3, 1));
    if (c.server) sandbox.State().identity.SetPurchasedAmount(kToken, *c.server);
    const size_t queries = Queries();
    AntiAddictionPolicy_ChinaMainLand fresh;  // a new policy per check: no throttle
    auto answer = Purchase(fresh, c.price);
    ASSERT_TRUE(answer);
    // An unexpected query counts as a failure too: a refusal decided locally must not reach the
    // service.
    EXPECT_EQ(Queries() - queries, c.server ? 1u : 0u);
    if (c.code == 0) {
      ASSERT_TRUE(answer->IsOk()) << answer->Error().RawMessage;
      EXPECT_EQ(answer->Data().StatusCode, 0);
      EXPECT_DOUBLE_EQ(answer->Data().RemainingAmount, c.remaining);
    } else {
      ASSERT_FALSE(answer->IsOk());
      EXPECT_EQ(answer->Error().StatusCode, c.code);
    }
    // An answered total is stored with the current time even when it leads to a refusal, as with
    // the server's 170, so the next check can refuse from the cache.
    if (c.server) {
      auto stored = Cached();
      ASSERT_TRUE(stored);
      EXPECT_DOUBLE_EQ(stored->MonthPurchaseAmount, static_cast<double>(*c.server));
      EXPECT_EQ(stored->PurchaseMonthUnix, now.ToUnixSeconds());
    }
  }
}

// Prices and totals beyond what compares exactly never let a minor through and never throw: an
// answered total beyond that range is over every limit, a stored one is asked again.
TEST_F(ChinaPolicyTest, ExtremePricesAndTotalsAreRefusedOrAskedAgain) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  // As a double this rounds up to 2 to the power 63, one more than an int64_t can hold, so
  // converting the price without a range check would be undefined.
  constexpr double kInt64Max = static_cast<double>(std::numeric_limits<int64_t>::max());
  struct Case {
    const char* what;
    int age;
    double price;                          // hundredths of a yuan
    std::optional<double> cached;          // this month's stored total (yuan)
    std::optional<std::string> server;     // the service's reply body; none: no query expected
    bool ok;
    int code;
    double remaining = 0;
  };
  // Invalid prices get 1006 before age counts, so NaN is refused for an adult as well. A huge but
  // finite price is merely over the limit of a minor (1004) and passes for an adult. A total of
  // 1e17 yuan is 1e19 hundredths, above the int64_t range, and is read as over every limit.
  // Negative totals are treated as a failed query, which lets the purchase through with 1009.
  const Case cases[] = {
      {"+inf", 12, kInf, std::nullopt, std::nullopt, false, 1006},
      {"-inf", 12, -kInf, std::nullopt, std::nullopt, false, 1006},
      {"NaN", 12, kNaN, std::nullopt, std::nullopt, false, 1006},
      {"negative", 12, -1, std::nullopt, std::nullopt, false, 1006},
      {"NaN for an adult too", 30, kNaN, std::nullopt, std::nullopt, false, 1006},
      {"1e19 hundredths", 12, 1e19, std::nullopt, std::nullopt, false, 1004},
      {"INT64_MAX hundredths", 12, kInt64Max, std::nullopt, std::nullopt, false, 1004},
      {"1e19 for an adult", 30, 1e19, std::nullopt, std::nullopt, true, 0, -100},
      {"a month total of 1e17 yuan", 12, 1000, std::nullopt, R"({"amount":1e17})", false, 1005},
      {"a month total of 1e17 yuan at 16", 16, 100, std::nullopt, R"({"amount":1e17})", false, 1005},
      {"an infinite month total", 12, 1000, std::nullopt, R"({"amount":"Infinity"})", false, 1005},
      {"a month total of 1e39 yuan, beyond float", 12, 1000, std::nullopt, R"({"amount":1e39})", false, 1005},
      {"a month total of 1e40 yuan, beyond float", 12, 1000, std::nullopt, R"({"amount":1e40})", false, 1005},
      {"a negative total beyond float does not read: a failed query", 12, 1000, std::nullopt, R"({"amount":-1e40})",
       true, 1009},
      {"a negative month total is no amount", 12, 1000, std::nullopt, R"({"amount":-5})", true, 1009},
      {"a stored total of 1e300 yuan, then 1e17 answered", 12, 1000, 1e300, R"({"amount":1e17})", false, 1005},
      {"a stored total of 1e300 yuan is asked again", 12, 1000, 1e300, R"({"amount":20})", true, 0, 180},
      {"a stored total of -1e300 yuan is asked again", 12, 1000, -1e300, R"({"amount":20})", true, 0, 180},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Player(c.age);
    std::filesystem::remove(AntiAddictionPolicy_ChinaMainLand::AntiAddictionCachePath());
    if (c.cached) Cache(*c.cached, China(2026, 3, 1));
    // Scripts the next reply only. With status 200 it serves to return a body of the test's
    // choosing, including amounts that SetPurchasedAmount cannot express as an integer.
    if (c.server) sandbox.State().identity.script.FailNext(kPurchasedRoute, 200, *c.server);
    const size_t queries = Queries();
    AntiAddictionPolicy_ChinaMainLand fresh;
    auto answer = Purchase(fresh, c.price);
    ASSERT_TRUE(answer);
    EXPECT_EQ(Queries() - queries, c.server ? 1u : 0u);
    ASSERT_EQ(answer->IsOk(), c.ok);
    EXPECT_EQ(c.ok ? answer->Data().StatusCode : answer->Error().StatusCode, c.code);
    if (c.ok) EXPECT_DOUBLE_EQ(answer->Data().RemainingAmount, c.remaining);
    if (c.server && c.code != 0) {
      auto stored = Cached();
      // Here -1 stands for no entry: rows without a stored total must still have none, and the row
      // that began with 1e300 must keep that value.
      EXPECT_EQ(stored ? stored->MonthPurchaseAmount : -1, c.cached.value_or(-1)) << "the answered total is not stored";
    }
  }
  // A stored total dated beyond the calendar is of no month: the service is asked.
  Player(12);
  // Written without the Cache helper because this time cannot be given as a DateTime. If the
  // stored 199 counted, 10 yuan more would make 209 and be refused; the service's 0 leaves the
  // full 200.
  Config::RealNameCacheManager::Instance().SaveAntiAddictionCacheData(
      {.Version = "5", .Tag = "ChinaMainLand", .Uid = "1001", .MonthPurchaseAmount = 199,
       .PurchaseMonthUnix = std::numeric_limits<int64_t>::max()},
      AntiAddictionPolicy_ChinaMainLand::AntiAddictionCachePath());
  sandbox.State().identity.SetPurchasedAmount(kToken, 0);
  AntiAddictionPolicy_ChinaMainLand fresh;
  auto answer = Purchase(fresh, 1000);
  ASSERT_TRUE(answer->IsOk());
  EXPECT_DOUBLE_EQ(answer->Data().RemainingAmount, 200);
}

// A total beyond every limit is kept nowhere, yet refuses for the rest of its query's throttle
// window as a stored total would; the next window asks again.
TEST_F(ChinaPolicyTest, ATotalBeyondEveryLimitRefusesForTheWholeThrottleWindow) {
  Player(12);
  // The scripted body answers the first query and a plain 20 waits behind it. A second query
  // inside the window would therefore show up as a pass, not just as a higher count.
  for (const char* body : {R"({"amount":1e17})", R"({"amount":"Infinity"})", R"({"amount":1e39})"}) {
    SCOPED_TRACE(body);
    std::filesystem::remove(AntiAddictionPolicy_ChinaMainLand::AntiAddictionCachePath());
    sandbox.State().identity.script.FailNext(kPurchasedRoute, 200, body);
    sandbox.State().identity.SetPurchasedAmount(kToken, 20);
    const size_t queries = Queries();
    AntiAddictionPolicy_ChinaMainLand fresh;
    // The attempts fall at 0, 2 and 4 s and the loop ends at 6 s. The step of 4.1 s below brings
    // the clock to 10.1 s, just past the 10 s window that began with the first query.
    for (int attempt = 0; attempt < 3; ++attempt) {
      SCOPED_TRACE(attempt);
      auto answer = Purchase(fresh, 1000);
      ASSERT_TRUE(answer);
      ASSERT_FALSE(answer->IsOk());
      EXPECT_EQ(answer->Error().StatusCode, 1005);
      EXPECT_EQ(Queries() - queries, 1u) << "within the window the service is not asked again";
      Step(engine, 2);
    }
    EXPECT_FALSE(Cached()) << "nothing of the total is stored";
    Step(engine, 4.1);
    auto later = Purchase(fresh, 1000);
    EXPECT_EQ(Queries() - queries, 2u) << "the next window asks again";
    ASSERT_TRUE(later->IsOk());
    EXPECT_DOUBLE_EQ(later->Data().RemainingAmount, 180);
  }
}

// The placeholder of a skipped or failed lookup (no name, birth time 0) and a birth time that
// names no date are nobody verified for every check that reads ages; none of them throws. A
// named identity born at 0 (1 January 1970) is an adult of 56.
TEST_F(ChinaPolicyTest, OnlyThePlaceholderAndBirthTimesThatAreNoDateAreNotVerified) {
  const int64_t birth2010 = China(2010, 1, 1).ToUnixSeconds();
  struct Case {
    const char* what;
    const char* name;
    int64_t birth;
    bool verified;
  };
  // Birth time 0 is valid when a name comes with it; only the nameless entry is the placeholder.
  // The milliseconds row read as seconds lies some 40,000 years after 1970 and names no date. A
  // negative time, such as 1960, is an ordinary birth date.
  const Case cases[] = {
      {"the placeholder (a skipped check)", "", 0, false},
      {"named, born at 0", "张三", 0, true},
      {"milliseconds", "张三", birth2010 * 1000, false},
      {"INT64_MAX", "张三", std::numeric_limits<int64_t>::max(), false},
      {"INT64_MIN", "张三", std::numeric_limits<int64_t>::min(), false},
      {"before 1970", "张三", China(1960, 1, 1).ToUnixSeconds(), true},
  };
  SetNow(China(2026, 3, 2, 10, 0));  // a Monday: a minor may not play, an adult may
  // GetAge sees only the number, so it gives 56 for 0. Telling the placeholder apart needs the
  // whole identity and happens in the checks.
  EXPECT_EQ(policy.GetAge(0), 56u);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    realName->SetRunTimeRealNameInfo({.Uid = "1001", .Name = c.name, .BirthDateUnixTime = c.birth});
    for (auto stream : {policy.CanPlay(realName, antiAddiction), policy.CanPlayCallFromLogin(realName, antiAddiction),
                        policy.CanPlayNoStrict(realName, antiAddiction)}) {
      auto answer = Play(stream);
      ASSERT_TRUE(answer);
      EXPECT_EQ(answer->IsOk() ? 0 : answer->Error().StatusCode, c.verified ? 0 : 1016);
    }
    auto purchase = Purchase(policy, 100);
    ASSERT_TRUE(purchase);
    EXPECT_EQ(purchase->IsOk() ? 0 : purchase->Error().StatusCode, c.verified ? 0 : 1016);
    if (c.verified && purchase->IsOk()) EXPECT_EQ(purchase->Data().RemainingAmount, -100) << "an adult's purchase";
  }
}

// All three refusals are decided without a query, so one policy can serve them without its
// throttle getting in the way. The monthly refusal has its own raw message but shows the same text
// as the single-purchase one, since that text names both limits.
TEST_F(ChinaPolicyTest, RefusalTextsNameTheBand) {
  Player(7);
  auto none = Purchase(policy, 0);
  EXPECT_EQ(none->Error().RawMessage, "Payment limit not found");
  EXPECT_THAT(none->Error().LocalizationMessage, HasSubstr("未满8周岁的用户不能充值。"));
  Player(12);
  auto once = Purchase(policy, 5001);
  EXPECT_EQ(once->Error().RawMessage, "Price exceed once limit");
  EXPECT_THAT(once->Error().LocalizationMessage,
              HasSubstr("8周岁以上未满16周岁的用户，单次充值金额不得超过50元人民币，每月充值金额累计不得超过200元人民币。"));
  Cache(170, China(2026, 3, 1));
  auto month = Purchase(policy, 4000);
  EXPECT_EQ(month->Error().RawMessage, "Price exceed monthly limit");
  EXPECT_EQ(month->Error().LocalizationMessage, once->Error().LocalizationMessage);
}

TEST_F(ChinaPolicyTest, OneQueryPerTenSecondsAndAFailedQueryNeverBlocks) {
  Player(12);
  auto first = Purchase(policy, 1000);
  EXPECT_EQ(Queries(), 1u);
  Step(engine, 5);
  auto second = Purchase(policy, 1000);
  ASSERT_TRUE(second->IsOk());
  // Code 1010 comes with a passing answer: the purchase was let through without asking the
  // service, because the last query was 5 s ago.
  EXPECT_EQ(second->Data().StatusCode, 1010);
  EXPECT_EQ(Queries(), 1u) << "inside the window nothing is asked";
  Step(engine, 5.1);
  Purchase(policy, 1000);
  EXPECT_EQ(Queries(), 2u) << "the window closes 10 s after the query";

  // The earlier answers left an entry behind. It has to go first, or the check that a failed query
  // writes nothing could not tell old from new.
  std::filesystem::remove(AntiAddictionPolicy_ChinaMainLand::AntiAddictionCachePath());
  Step(engine, 10.1);
  sandbox.State().identity.script.FailNext(kPurchasedRoute, 500, R"({"code":500,"msg":"down"})");
  auto failed = Purchase(policy, 1000);
  ASSERT_TRUE(failed->IsOk());
  EXPECT_EQ(failed->Data().StatusCode, 1009);
  EXPECT_FALSE(Cached()) << "a failed query writes nothing";

  Step(engine, 10.1);
  // The reply is due after 500 ms of real time and the wait below lasts at most 400 ms, so an
  // answer that arrives in time can only come from the 10 s limit.
  sandbox.State().identity.script.DelayNext(kPurchasedRoute, std::chrono::milliseconds(500));
  std::optional<CanPurchaseAnswer> late;
  policy.CanPurchase(1000, realName).Subscribe([&](const CanPurchaseAnswer& a) { late = a; });
  engine.Advance(10.01);
  ASSERT_TRUE(engine.RunUntil([&] { return late.has_value(); }, {.real_seconds = 0.4}))
      << "the query gives up after 10 s, before the reply";
  EXPECT_EQ((*late)->Data().StatusCode, 1009);
}

// The stored 190 plus 40 yuan would be 230, over the limit, but version "6" is newer than the
// policy reads and is passed over. The answered 20 replaces the amount while the version stays
// "6", so the entry is not marked down to an older format.
TEST_F(ChinaPolicyTest, ANewerCacheVersionIsIgnoredLocallyButAQueryStillUpdatesItsAmount) {
  Player(12);
  Cache(190, China(2026, 3, 1), "6");
  sandbox.State().identity.SetPurchasedAmount(kToken, 20);
  auto answer = Purchase(policy, 4000);
  ASSERT_TRUE(answer->IsOk()) << "the stored 190 would have refused it";
  EXPECT_EQ(Queries(), 1u);
  auto stored = Cached();
  EXPECT_EQ(stored->Version, "6");
  EXPECT_DOUBLE_EQ(stored->MonthPurchaseAmount, 20);
}

TEST_F(ChinaPolicyTest, HeartbeatAndPurchasedAmountUploadAreOneRequestEach) {
  Platform::Testing::LogCapture log;
  policy.HeartBeat(realName, "1001", "device-1234567");
  auto& script = sandbox.State().identity.script;
  // The heartbeat is started without a result to await, so its outcome is followed through the
  // log.
  ASSERT_TRUE(engine.RunUntil([&] { return log.Contains("HeartBeat Success"); }, {.real_seconds = 10}));
  ASSERT_EQ(script.CallCount("/Idcheck/SessionHeartBeat"), 1u);
  EXPECT_EQ(script.Calls("/Idcheck/SessionHeartBeat")[0].body, R"({"sessionid":"1001","deviceid":"device-1234567"})");
  EXPECT_FALSE(log.Contains("device-1234567")) << "the device id stays out of the log";
  EXPECT_TRUE(log.Contains("HeartBeat uid:1001, deviceid:****4567")) << "but for its last 4 characters";

  script.FailNext("/Idcheck/SessionHeartBeat", 500, R"({"code":500,"msg":"busy"})");
  policy.HeartBeat(realName, "1001", "device-1234567");
  ASSERT_TRUE(engine.RunUntil([&] { return log.Contains("HeartBeat Fail"); }, {.real_seconds = 10}));
  EXPECT_TRUE(log.Contains("statusCode:500"));

  auto uploaded = AwaitValue(engine, policy.UploadPurchasedAmountObservable(realName, 648));
  ASSERT_TRUE(uploaded && (*uploaded)->IsOk());
  EXPECT_EQ((*uploaded)->Data().Amount, 648);
  EXPECT_EQ(sandbox.State().identity.PurchasedAmount(kToken), 648);

  // For this game id the upload is refused with 1015 before any request goes out, which is why the
  // call count below is still 1 from the upload that succeeded.
  config->Id = "7";
  auto refused = AwaitValue(engine, policy.UploadPurchasedAmountObservable(realName, 648));
  ASSERT_TRUE(refused && !(*refused)->IsOk());
  EXPECT_EQ((*refused)->Error().StatusCode, 1015);
  EXPECT_EQ((*refused)->Error().LocalizationMessage, "NotSupportGame");
  EXPECT_EQ(script.CallCount("/Idcheck/ChangePurchasedAmount"), 1u);
}

// This policy limits the hour of play and not its length: the played time is 0, a given day's time
// comes back unchanged as 4321, and the cache operations leave no entry.
TEST_F(ChinaPolicyTest, TheNoPlayTimeOperationsAnswerAtOnce) {
  auto time = AwaitValue(engine, policy.GetGameTimeObservable(realName));
  ASSERT_TRUE(time && (*time)->IsOk());
  EXPECT_EQ((*time)->Data().Time, 0);
  EXPECT_EQ(policy.GetCaculatedDayGameTime("1001", 4321), 4321);
  policy.UpdateGameTimeCache("1001", 1, 2, false);
  policy.RemoveTargetStartTimeGameTimeCache("1001", 1);
  EXPECT_FALSE(Cached());
}

}  // namespace
}  // namespace Korvane::RealName::AntiAddictionPolicy
