/*
 * Checks the identity source and verification policies without a live service: gateway switching,
 * cache expiry, the checks made on a form before it is sent, and date reading. The fixture
 * installs a config and sets the server clock, and the cache tests move that clock and the cache
 * days to reach each boundary. Some entries are written straight through the cache manager,
 * because the policies themselves would not write them. The Vietnam date tests also set the
 * process time zone, on which the expected Unix times depend.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

#include "agent_hub/config/sdk_config_manager.h"
#include "platform/base/settings.h"
#include "real_name/real_name_cache_manager.h"
#include "real_name/real_name_client.h"
#include "real_name/real_name_config_manager.h"
#include "real_name/real_name_info_source_policy.h"
#include "real_name/real_name_settings.h"
#include "real_name/real_name_utils.h"
#include "real_name/real_name_verification_policy.h"
#include "real_name/server_time_poller.h"
#include "testing/test_engine.h"

namespace Korvane::RealName {
namespace {

using Model::LaunchSetRealNameViewResult;
using Platform::DateTime;
using RealNameInfoSourcePolicy::RealNameInfoSourcePolicy_KorvaneServer;
using RealNameInfoSourcePolicy::RealNameInfoSourcePolicy_Vietnam;
using RealNameVerificationPolicy::RealNameVerificationPolicy_KorvaneServer;
using RealNameVerificationPolicy::RealNameVerificationPolicy_Vietnam;

// The config stays shared with the code under test, so a test can change cacheTtl midway and the
// next cache read goes by the new value.
class PoliciesTest : public ::testing::Test {
 protected:
  PoliciesTest() {
    config->Distro.RealNameChannelConfig.emplace();
    Halvern::Config::SdkConfigManager::gameConfig(config);
    Config::RealNameSettings::Define();
    // A fixed server time, which cache entries are stamped with and aged against.
    SetNow(DateTime(2026, 3, 1, 12, 0, 0));
  }
  void SetNow(const DateTime& now) { Utils::ServerTimePoller::Instance()->SetServerTime(now); }

  Platform::Testing::TestEngine engine;
  std::shared_ptr<Halvern::Config::GameConfig> config = std::make_shared<Halvern::Config::GameConfig>();
};

TEST_F(PoliciesTest, TheGatewaySwitchGoesBySuffixAndAGivenUrlWins) {
  Platform::Settings::Override(std::string(Config::RealNameSettings::kChinaMainlandGatewayKey), "https://cn.example.com");
  Platform::Settings::Override(std::string(Config::RealNameSettings::kVietnamGatewayKey), "https://vn.example.com");
  auto http = std::make_shared<Platform::Http::HttpClient>();
  auto client = std::make_shared<Client::RealNameClient>(http, std::optional<std::string>("https://start.example.com"));
  // With no address given, the current one decides: start.example.com ends with a known suffix, so
  // the policy's production address replaces it.
  client->SetRealNameInfoSourcePolicy(std::make_shared<RealNameInfoSourcePolicy_Vietnam>(), false, std::nullopt);
  EXPECT_EQ(client->Client->BaseUrl(), "https://vn.example.com");
  // An empty address counts as none given, just like nullopt above, so the switch goes by suffix
  // again.
  client->SetRealNameVerificationPolicy(std::make_shared<RealNameVerificationPolicy_KorvaneServer>(), false, "");
  EXPECT_EQ(client->Client->BaseUrl(), "https://cn.example.com") << "the Vietnam address ends with .com too";
  client->SetRealNameVerificationPolicy(std::make_shared<RealNameVerificationPolicy_Vietnam>(), true, "https://given.test");
  EXPECT_EQ(client->Client->BaseUrl(), "https://given.test");
  EXPECT_TRUE(client->IsForceRealNameVerificationPolicy);
  // A loopback address matches no gateway suffix, so installing a policy must leave it alone.
  client->Client->SetBaseUrl("http://127.0.0.1:9");
  client->SetRealNameInfoSourcePolicy(std::make_shared<RealNameInfoSourcePolicy_KorvaneServer>(), false, std::nullopt);
  EXPECT_EQ(client->Client->BaseUrl(), "http://127.0.0.1:9") << "no known suffix: unchanged";
}

TEST_F(PoliciesTest, CacheEntriesExpireAfterTheCacheDaysAndNewerVersionsOrPlaceholdersAreRefused) {
  config->Distro.RealNameChannelConfig->cacheTtl = 3;
  RealNameInfoSourcePolicy_KorvaneServer china;
  RealNameInfoSourcePolicy_Vietnam vietnam;
  const DateTime written(2026, 3, 1, 12, 0, 0);
  // Written through the policy, which stamps it with the fixture's time, 1 March 12:00:00. With 3
  // cache days the last valid moment is 4 March 12:00:00.
  china.SetCacheRealNameInfo({.Uid = "7", .Name = "张三", .BirthDateUnixTime = 631123200});
  SetNow(DateTime(2026, 3, 4, 12, 0, 0));
  ASSERT_TRUE(china.GetCachedRealNameInfo("7", false)) << "exactly three days later: still valid";
  EXPECT_EQ(china.GetCachedRealNameInfo("7", false)->DataFrom, Model::DataFrom::KorvaneServer);
  SetNow(DateTime(2026, 3, 4, 12, 0, 1));
  EXPECT_FALSE(china.GetCachedRealNameInfo("7", false));
  EXPECT_TRUE(china.GetCachedRealNameInfo("7", true)) << "asked for even when expired";

  auto& caches = Config::RealNameCacheManager::Instance();
  // The entry has a name and a birth time, and it is read with useExpired set. That leaves the
  // version as the only reason to refuse it.
  caches.SaveRealNameCacheData({.Version = "6", .Tag = "KorvaneServer", .BirthDay = 1, .Name = "x", .Uid = "8",
                                .LastUpdateTime = written.ToUnixSeconds()},
                               china.RealNameCachePath());
  EXPECT_FALSE(china.GetCachedRealNameInfo("8", true)) << "a newer version is not read";

  SetNow(written);
  // Looked up in the cache manager itself, to tell an entry that was never written from one that
  // is refused when read.
  china.SetCacheRealNameInfo({.Uid = "9"});
  EXPECT_FALSE(caches.LoadRealNameCacheDataByUid("9", china.RealNameCachePath())) << "a placeholder is never written";
  // Saved directly, because SetCacheRealNameInfo would skip it. The version is readable and the
  // stamp is current, so the refusal comes from the missing name and birth time.
  caches.SaveRealNameCacheData({.Version = "5", .Tag = "KorvaneServer", .Uid = "10", .LastUpdateTime = written.ToUnixSeconds()},
                               china.RealNameCachePath());
  EXPECT_FALSE(china.GetCachedRealNameInfo("10", false)) << "an entry without an identity is never answered";

  // The entry does get written, as it has a name and a birth time; it is the read that refuses it
  // for lack of a number. User id 7 is in use for China too, but each policy has its own cache
  // path.
  vietnam.SetCacheRealNameInfo({.Uid = "7", .Name = "Nguyen Van A", .BirthDateUnixTime = 631123200});
  EXPECT_FALSE(vietnam.GetCachedRealNameInfo("7", false)) << "a Vietnam entry needs its number";
  // Saved under the same user id, this entry takes the place of the one without a number.
  vietnam.SetCacheRealNameInfo({.Uid = "7", .Name = "Nguyen Van A", .IdCardNumber = "0123", .BirthDateUnixTime = 631123200,
                                .Extra = "x"});
  auto held = vietnam.GetCachedRealNameInfo("7", false);
  ASSERT_TRUE(held);
  EXPECT_EQ(held->IdCardNumber, "0123");
  EXPECT_EQ(held->Extra, "x");
  EXPECT_EQ(held->DataFrom, Model::DataFrom::Local);
}

// Any day count and any stored update time are read without overflow or exception: a count
// beyond the calendar never expires, an update time that names no date counts as expired.
TEST_F(PoliciesTest, CacheExpiryReadsAnyDayCountAndAnyUpdateTime) {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  const DateTime written(2026, 3, 1, 12, 0, 0);
  struct Case {
    const char* what;
    int cacheTtl;
    int64_t updated;
    DateTime now;
    bool answered;
  };
  // A negative day count expires even an entry stamped at this very moment. A stamp in
  // milliseconds, about 1.77e12, read as seconds lies some 56,000 years ahead, past the calendar's
  // last year 9999, so it cannot be dated.
  const Case cases[] = {
      {"2147483647 days: forever", std::numeric_limits<int32_t>::max(), written.ToUnixSeconds(),
       DateTime(9999, 12, 31, 23, 59, 59), true},
      {"-2147483648 days", std::numeric_limits<int32_t>::min(), written.ToUnixSeconds(), written, false},
      {"updated at INT64_MAX", 3, kMax, written, false},
      {"updated at INT64_MIN", 3, kMin, written, false},
      {"updated in milliseconds", 3, written.ToUnixSeconds() * 1000, written, false},
      {"updated a day ago", 3, written.ToUnixSeconds() - 86400, written, true},
  };
  RealNameInfoSourcePolicy_KorvaneServer china;
  auto& caches = Config::RealNameCacheManager::Instance();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    config->Distro.RealNameChannelConfig->cacheTtl = c.cacheTtl;
    // The user id is the same in each round, so the read below sees this round's stamp.
    caches.SaveRealNameCacheData({.Version = "5", .Tag = "KorvaneServer", .BirthDay = 631123200, .Name = "张三",
                                  .Uid = "7", .LastUpdateTime = c.updated},
                                 china.RealNameCachePath());
    SetNow(c.now);
    EXPECT_EQ(china.GetCachedRealNameInfo("7", false).has_value(), c.answered);
    // useExpired also brings back entries whose stamp names no date, since these count as expired
    // and not as unreadable.
    EXPECT_TRUE(china.GetCachedRealNameInfo("7", true)) << "asked for even when expired";
  }
}

TEST_F(PoliciesTest, ChinaPreCheckRefusesTheFirstEmptyInput) {
  struct Case {
    LaunchSetRealNameViewResult entry;
    const char* raw;
  };
  // The second row leaves both the number and the type empty and expects the number's message,
  // which fixes the order of the checks. The last row passes with a blank name: China refuses only
  // an empty string, whereas Vietnam refuses blanks too.
  const Case cases[] = {
      {{.Name = "", .IdCardNumber = "1", .Type = "0"}, "The Name Can Not Be Empty"},
      {{.Name = "a", .IdCardNumber = "", .Type = ""}, "The Idcard Can Not Be Empty"},
      {{.Name = "a", .IdCardNumber = "1", .Type = ""}, "The Type Can Not Be Empty"},
      {{.Name = " ", .IdCardNumber = "x", .Type = "0"}, nullptr},
  };
  for (const auto& c : cases) {
    auto answer = RealNameVerificationPolicy_KorvaneServer::PreCheck(c.entry);
    if (!c.raw) {
      EXPECT_TRUE(answer->IsOk()) << "the number's format is the service's to judge";
      continue;
    }
    ASSERT_FALSE(answer->IsOk()) << c.raw;
    EXPECT_EQ(answer->Error().StatusCode, 1001);
    EXPECT_EQ(answer->Error().RawMessage, c.raw);
  }
}

TEST_F(PoliciesTest, VietnamPreCheckAndDates) {
  // POSIX zone strings count the offset westwards, so "<+07>-7" is seven hours ahead of UTC. The C
  // library takes up the new value at tzset.
  setenv("TZ", "<+07>-7", 1);
  tzset();
  // A form that passes, although its approval date is 31 February. Each case starts from a new
  // copy and spoils only what it tests.
  auto valid = [] {
    return LaunchSetRealNameViewResult{.Name = "Nguyen Van A", .PhoneNumber = "0912345678", .Email = "a@b.vn",
                                       .Type = "1", .BirthDay = "1", .BirthMonth = "1", .BirthYear = "2000",
                                       .ApprovalDateDay = "31", .ApprovalDateMonth = "2", .ApprovalDateYear = "2020"};
  };
  struct Case {
    std::function<void(LaunchSetRealNameViewResult&)> change;
    const char* raw;
  };
  const Case cases[] = {
      {[](auto& e) { e.Name = "  "; }, "The Name Can Not Be Empty"},
      {[](auto& e) { e.Email = ""; }, "The Email Can Not Be Empty"},
      {[](auto& e) { e.PhoneNumber = " "; }, "The Phone Number Can Not Be Empty"},
      {[](auto& e) { e.BirthDay = "31"; e.BirthMonth = "2"; }, "The BirthDate Is Invalid"},
      {[](auto& e) { e.BirthMonth = "x"; }, "The BirthDate Is Invalid"},
      {[](auto& e) { e.PhoneNumber = "12345"; }, "The PhoneNumber Format Is Invalid"},
      {[](auto& e) { e.PhoneNumber = "+84 912345678"; }, nullptr},
      {[](auto&) {}, nullptr},
  };
  for (const auto& c : cases) {
    auto entry = valid();
    c.change(entry);
    auto answer = RealNameVerificationPolicy_Vietnam::PreCheck(entry);
    if (!c.raw) {
      ASSERT_TRUE(answer->IsOk()) << entry.PhoneNumber;
      EXPECT_EQ(answer->Data().ApprovalDateUnixTime, 0) << "an invalid approval date passes as 0";
      // Midnight UTC on 1 January 2000 is 946684800; seven hours earlier, 25200 seconds, gives
      // 946659600.
      EXPECT_EQ(answer->Data().BirthDateUnixTime, 946659600) << "midnight in the device's zone (UTC+7)";
      continue;
    }
    ASSERT_FALSE(answer->IsOk()) << c.raw;
    EXPECT_EQ(answer->Error().StatusCode, 1001);
    EXPECT_EQ(answer->Error().RawMessage, c.raw);
  }
  // One day before the epoch and seven hours earlier: -86400 - 25200 = -111600. A negative time is
  // a valid result, so success has to be read from the flag and not from the number.
  EXPECT_EQ(RealNameVerificationPolicy_Vietnam::GetUnix("1969", "12", "31"), std::make_pair(true, int64_t{-111600}));
  EXPECT_EQ(RealNameVerificationPolicy_Vietnam::GetUnix("2024", "2", "29").first, true);
  // 2023 is no leap year, so 29 February is refused rather than rolled over to 1 March. The time
  // that goes with a refusal is 0.
  EXPECT_EQ(RealNameVerificationPolicy_Vietnam::GetUnix("2023", "2", "29"), std::make_pair(false, int64_t{0}));
  EXPECT_EQ(RealNameVerificationPolicy_Vietnam::GetUnix("2023", "13", "1"), std::make_pair(false, int64_t{0}));
}

// The date's parts are whole numbers in any number style; what is no number is refused whole.
TEST_F(PoliciesTest, VietnamDatePartsAreReadInAnyNumberStyle) {
  setenv("TZ", "<+07>-7", 1);
  tzset();
  struct Case {
    const char* text;
    std::optional<int32_t> value;
  };
  // What counts is the value, not the spelling: 150e-1 is 15 and passes, while 15e-1 is 1.5 and is
  // refused. A zero with a huge exponent is still 0, but 1e999999999 is out of range. The smallest
  // value is written as -2147483647 - 1 because 2147483648 does not fit an int.
  const Case cases[] = {
      {"123", 123}, {"+123", 123}, {" 123 ", 123}, {"\t-7\n", -7}, {"1.7e9", 1700000000}, {"2.0E3", 2000},
      {"2000.", 2000}, {"0020.00", 20}, {"15e-1", std::nullopt}, {"150e-1", 15}, {"-0", 0}, {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1}, {"2147483648", std::nullopt}, {"1e10", std::nullopt}, {"1e999999999", std::nullopt},
      {"0e999999999", 0}, {"1.5", std::nullopt}, {"", std::nullopt}, {" ", std::nullopt}, {"2000abc", std::nullopt},
      {"20 00", std::nullopt}, {"0x7D0", std::nullopt}, {"1e", std::nullopt}, {"e5", std::nullopt}, {".", std::nullopt},
      {"+-1", std::nullopt}, {"--1", std::nullopt}, {"nan", std::nullopt}, {"inf", std::nullopt}, {"１２", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(Utils::RealNameUtils::ParseWholeNumber(c.text), c.value) << '"' << c.text << '"';

  const auto midnight = RealNameVerificationPolicy_Vietnam::GetUnix("2000", "1", "1");
  EXPECT_TRUE(midnight.first);
  EXPECT_EQ(RealNameVerificationPolicy_Vietnam::GetUnix("+2000", " 1 ", "1.0"), midnight);
  EXPECT_EQ(RealNameVerificationPolicy_Vietnam::GetUnix("2.0e3", "1", "+1"), midnight);
  // The table above reads "1.7e9" as 1700000000, so the refusal comes from the date step and not
  // from the number parser.
  EXPECT_EQ(RealNameVerificationPolicy_Vietnam::GetUnix("1.7e9", "1", "1"), std::make_pair(false, int64_t{0}))
      << "a number, but no year of the calendar";
  EXPECT_EQ(RealNameVerificationPolicy_Vietnam::GetUnix("2000x", "1", "1"), std::make_pair(false, int64_t{0}));
  // Ends the UTC+7 setting with this test, so it does not carry over to later ones in the same
  // process.
  unsetenv("TZ");
  tzset();
}

TEST_F(PoliciesTest, VietnamSubmissionWithoutTheFormsDetailsAnswers1001) {
  auto http = std::make_shared<Platform::Http::HttpClient>();
  auto client = std::make_shared<Client::RealNameClient>(http, std::optional<std::string>("http://127.0.0.1:9"));
  RealNameVerificationPolicy_Vietnam policy;
  std::shared_ptr<Services::Core::IResult<Model::SetRealNameResult, Model::SetRealNameError>> answer;
  // No frame is run between Subscribe and the assertion, so the refusal has to arrive during
  // Subscribe itself. The nullopt stands for the form's details.
  policy.VerifyRealNameInfo(client, "a", "b", "", std::nullopt).Subscribe([&](const auto& a) { answer = a; });
  ASSERT_TRUE(answer);
  ASSERT_FALSE(answer->IsOk());
  EXPECT_EQ(answer->Error().StatusCode, 1001);
}

}  // namespace
}  // namespace Korvane::RealName
