#include <gtest/gtest.h>

#include <cstdlib>

#include "agent_hub/config/sdk_config_manager.h"
#include "platform/base/settings.h"
#include "real_name/real_name_cache_manager.h"
#include "real_name/real_name_client.h"
#include "real_name/real_name_config_manager.h"
#include "real_name/real_name_info_source_policy.h"
#include "real_name/real_name_settings.h"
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

class PoliciesTest : public ::testing::Test {
 protected:
  PoliciesTest() {
    config->Distro.RealNameChannelConfig.emplace();
    Halvern::Config::SdkConfigManager::gameConfig(config);
    Config::RealNameSettings::Define();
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
  client->SetRealNameInfoSourcePolicy(std::make_shared<RealNameInfoSourcePolicy_Vietnam>(), false, std::nullopt);
  EXPECT_EQ(client->Client->BaseUrl(), "https://vn.example.com");
  client->SetRealNameVerificationPolicy(std::make_shared<RealNameVerificationPolicy_KorvaneServer>(), false, "");
  EXPECT_EQ(client->Client->BaseUrl(), "https://cn.example.com") << "the Vietnam address ends with .com too";
  client->SetRealNameVerificationPolicy(std::make_shared<RealNameVerificationPolicy_Vietnam>(), true, "https://given.test");
  EXPECT_EQ(client->Client->BaseUrl(), "https://given.test");
  EXPECT_TRUE(client->IsForceRealNameVerificationPolicy);
  client->Client->SetBaseUrl("http://127.0.0.1:9");
  client->SetRealNameInfoSourcePolicy(std::make_shared<RealNameInfoSourcePolicy_KorvaneServer>(), false, std::nullopt);
  EXPECT_EQ(client->Client->BaseUrl(), "http://127.0.0.1:9") << "no known suffix: unchanged";
}

TEST_F(PoliciesTest, CacheEntriesExpireAfterTheCacheDaysAndNewerVersionsOrPlaceholdersAreRefused) {
  config->Distro.RealNameChannelConfig->cacheTtl = 3;
  RealNameInfoSourcePolicy_KorvaneServer china;
  RealNameInfoSourcePolicy_Vietnam vietnam;
  const DateTime written(2026, 3, 1, 12, 0, 0);
  china.SetCacheRealNameInfo({.Uid = "7", .Name = "张三", .BirthDateUnixTime = 631123200});
  SetNow(DateTime(2026, 3, 4, 12, 0, 0));
  ASSERT_TRUE(china.GetCachedRealNameInfo("7", false)) << "exactly three days later: still valid";
  EXPECT_EQ(china.GetCachedRealNameInfo("7", false)->DataFrom, Model::DataFrom::KorvaneServer);
  SetNow(DateTime(2026, 3, 4, 12, 0, 1));
  EXPECT_FALSE(china.GetCachedRealNameInfo("7", false));
  EXPECT_TRUE(china.GetCachedRealNameInfo("7", true)) << "asked for even when expired";

  auto& caches = Config::RealNameCacheManager::Instance();
  caches.SaveRealNameCacheData({.Version = "6", .Tag = "KorvaneServer", .BirthDay = 1, .Name = "x", .Uid = "8",
                                .LastUpdateTime = written.ToUnixSeconds()},
                               china.RealNameCachePath());
  EXPECT_FALSE(china.GetCachedRealNameInfo("8", true)) << "a newer version is not read";

  SetNow(written);
  china.SetCacheRealNameInfo({.Uid = "9"});
  EXPECT_FALSE(caches.LoadRealNameCacheDataByUid("9", china.RealNameCachePath())) << "a placeholder is never written";
  caches.SaveRealNameCacheData({.Version = "5", .Tag = "KorvaneServer", .Uid = "10", .LastUpdateTime = written.ToUnixSeconds()},
                               china.RealNameCachePath());
  EXPECT_FALSE(china.GetCachedRealNameInfo("10", false)) << "an entry without an identity is never answered";

  vietnam.SetCacheRealNameInfo({.Uid = "7", .Name = "Nguyen Van A", .BirthDateUnixTime = 631123200});
  EXPECT_FALSE(vietnam.GetCachedRealNameInfo("7", false)) << "a Vietnam entry needs its number";
  vietnam.SetCacheRealNameInfo({.Uid = "7", .Name = "Nguyen Van A", .IdCardNumber = "0123", .BirthDateUnixTime = 631123200,
                                .Extra = "x"});
  auto held = vietnam.GetCachedRealNameInfo("7", false);
  ASSERT_TRUE(held);
  EXPECT_EQ(held->IdCardNumber, "0123");
  EXPECT_EQ(held->Extra, "x");
  EXPECT_EQ(held->DataFrom, Model::DataFrom::Local);
}

TEST_F(PoliciesTest, ChinaPreCheckRefusesTheFirstEmptyInput) {
  struct Case {
    LaunchSetRealNameViewResult entry;
    const char* raw;
  };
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
  setenv("TZ", "<+07>-7", 1);
  tzset();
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
      EXPECT_EQ(answer->Data().BirthDateUnixTime, 946659600) << "midnight in the device's zone (UTC+7)";
      continue;
    }
    ASSERT_FALSE(answer->IsOk()) << c.raw;
    EXPECT_EQ(answer->Error().StatusCode, 1001);
    EXPECT_EQ(answer->Error().RawMessage, c.raw);
  }
  EXPECT_EQ(RealNameVerificationPolicy_Vietnam::GetUnix("1969", "12", "31"), std::make_pair(true, int64_t{-111600}));
  EXPECT_EQ(RealNameVerificationPolicy_Vietnam::GetUnix("2024", "2", "29").first, true);
  EXPECT_EQ(RealNameVerificationPolicy_Vietnam::GetUnix("2023", "2", "29"), std::make_pair(false, int64_t{0}));
  EXPECT_EQ(RealNameVerificationPolicy_Vietnam::GetUnix("2023", "13", "1"), std::make_pair(false, int64_t{0}));
}

TEST_F(PoliciesTest, VietnamSubmissionWithoutTheFormsDetailsAnswers1001) {
  auto http = std::make_shared<Platform::Http::HttpClient>();
  auto client = std::make_shared<Client::RealNameClient>(http, std::optional<std::string>("http://127.0.0.1:9"));
  RealNameVerificationPolicy_Vietnam policy;
  std::shared_ptr<Services::Core::IResult<Model::SetRealNameResult, Model::SetRealNameError>> answer;
  policy.VerifyRealNameInfo(client, "a", "b", "", std::nullopt).Subscribe([&](const auto& a) { answer = a; });
  ASSERT_TRUE(answer);
  ASSERT_FALSE(answer->IsOk());
  EXPECT_EQ(answer->Error().StatusCode, 1001);
}

}  // namespace
}  // namespace Korvane::RealName
