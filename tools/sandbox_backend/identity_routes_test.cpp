// The identity-check client and the holiday calendar against the sandbox's identity-check
// service and content host, over loopback.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "agent_hub/util/file_util.h"
#include "identity_check_store.h"
#include "platform/android/default_android_side.h"
#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/base/settings.h"
#include "real_name/idcheck/idcheck_client.h"
#include "real_name/idcheck_failure.h"
#include "real_name/net_holiday_configuration_wrapper.h"
#include "real_name/real_name_config_manager.h"
#include "real_name/real_name_settings.h"
#include "sandbox_server.h"
#include "service_core/rest/testing/api_failure.h"
#include "testing/log_capture.h"
#include "testing/test_engine.h"

namespace Korvane::Sandbox {
namespace {

using Idcheck::V1::IdcheckClient;
using Idcheck::V1::ValidateRequest;
using Idcheck::V1::ValidateStatus;
using RealName::Config::RealNameConfigManager;
using RealName::Wrapper::NetHolidayConfigurationWrapper;

// Well-formed numbers: an adult born 1990-03-07 and a minor born 2014-06-01.
constexpr const char* kAdult = "110101199003070011";
constexpr const char* kMinor = "110101201406010021";

class SandboxIdentityCheckTest : public ::testing::Test {
 protected:
  SandboxIdentityCheckTest() {
    sandbox.Bind(0);
    sandbox.Start();
    http->SetBaseAddress(sandbox.BaseUrl() + "/");
    client->SetBaseUrl(sandbox.BaseUrl());
    SignIn("player-1");
  }

  void SignIn(const std::string& token) { http->DefaultHeaders().Set("Authorization", "Bearer " + token); }
  template <typename T>
  T ValueOf(const Platform::Task<T>& task) {
    Services::Core::Testing::Finish(engine, task);
    return task.Result();
  }
  template <typename T>
  auto FailureOf(const Platform::Task<T>& task) {
    return Services::Core::Testing::ApiFailureOf(engine, task);
  }

  Platform::Testing::TestEngine engine;
  Platform::Testing::LogCapture log;
  SandboxServer sandbox{{}};
  IdentityCheckStore& store = sandbox.State().identity;
  std::shared_ptr<Platform::Http::HttpClient> http = std::make_shared<Platform::Http::HttpClient>();
  std::shared_ptr<IdcheckClient> client = std::make_shared<IdcheckClient>("", http);
};

TEST_F(SandboxIdentityCheckTest, AdultMinorPendingRejectedAndFailingIdentities) {
  // No identity on record yet: the lookup's not-found record, which sends the player to the form.
  auto none = FailureOf(client->GetIdentityAsync());
  EXPECT_EQ(none.StatusCode(), 404);
  auto outcome = RealName::Model::IdcheckFailure::Map<RealName::Model::GetRealNameInfoError>(none, {"k", "d"});
  EXPECT_EQ(outcome.StatusCode, 404);
  EXPECT_EQ(outcome.RawMessage, "用户不存在或用户身份证号为空");

  auto adult = ValueOf(client->ValidateAsync(ValidateRequest{.Idcard = kAdult, .Name = "张三", .Waitms = 15000}));
  EXPECT_EQ(adult.Status, ValidateStatus::PASS);
  ASSERT_TRUE(adult.User);
  EXPECT_EQ(adult.User->Birthday, ChinaMidnight(1990, 3, 7));
  EXPECT_EQ(adult.User->Gender, "男");
  auto held = ValueOf(client->GetIdentityAsync());
  ASSERT_TRUE(held.User);
  EXPECT_EQ(held.User->Name, "张三");
  EXPECT_EQ(held.User->Status, ValidateStatus::PASS);

  SignIn("player-2");
  auto minor = ValueOf(client->ValidateAsync(ValidateRequest{.Idcard = kMinor, .Name = "李四", .Waitms = 15000}));
  ASSERT_TRUE(minor.User);
  EXPECT_EQ(minor.User->Birthday, ChinaMidnight(2014, 6, 1));
  EXPECT_EQ(minor.User->Gender, "女");

  SignIn("player-3");
  store.SetVerdict(kAdult, "PENDING");
  EXPECT_EQ(ValueOf(client->ValidateAsync(ValidateRequest{.Idcard = kAdult, .Name = "张三"})).Status,
            ValidateStatus::PENDING);
  EXPECT_EQ(ValueOf(client->GetIdentityAsync()).User->Status, ValidateStatus::PENDING);

  // A wrong check digit is refused, and nothing is held.
  SignIn("player-4");
  auto rejected = ValueOf(client->ValidateAsync(ValidateRequest{.Idcard = "110101199003070012", .Name = "王五"}));
  EXPECT_EQ(rejected.Status, ValidateStatus::REJECT);
  EXPECT_FALSE(rejected.User);
  EXPECT_EQ(FailureOf(client->GetIdentityAsync()).StatusCode(), 404);

  // The service fails once, then answers again; a missing member is its 400.
  store.script.FailNext("/Idcheck/Validate", 500, "maintenance");
  auto down = FailureOf(client->ValidateAsync(ValidateRequest{.Idcard = kMinor, .Name = "李四"}));
  EXPECT_EQ(down.StatusCode(), 500);
  EXPECT_EQ(down.Response(), "maintenance");
  EXPECT_EQ(ValueOf(client->ValidateAsync(ValidateRequest{.Idcard = kMinor, .Name = "李四"})).Status,
            ValidateStatus::PASS);
  EXPECT_EQ(FailureOf(client->ValidateAsync(ValidateRequest{.Idcard = kMinor})).Result().Error, 1);

  http->DefaultHeaders().Remove("Authorization");
  EXPECT_EQ(FailureOf(client->GetIdentityAsync()).StatusCode(), 401);

  // A reply that carries the number but cannot be read: the failure a caller logs names the
  // record, never the reply's contents.
  store.script.FailNext("/Idcheck/GetIdentity", 200,
                  std::string(R"({"user":{"name":"张三","gender":"男","province":")") + kAdult + R"(","birthday":"x"}})");
  SignIn("player-1");
  auto unreadable = FailureOf(client->GetIdentityAsync());
  Platform::Log::Exception(std::make_exception_ptr(unreadable), "GetIdentity failed");
  auto mapped = RealName::Model::IdcheckFailure::Map<RealName::Model::GetRealNameInfoError>(unreadable, {"k", "d"});
  Platform::Log::Error(mapped.RawMessage.value_or(""));
  ASSERT_FALSE(log.Messages().empty());

  // Identity numbers and names went through the client and the sandbox: none reached a log.
  for (const auto& line : log.Messages()) {
    EXPECT_THAT(line, ::testing::Not(::testing::HasSubstr(kAdult)));
    EXPECT_THAT(line, ::testing::Not(::testing::HasSubstr(kMinor)));
    EXPECT_THAT(line, ::testing::Not(::testing::HasSubstr("张三")));
  }
}

TEST_F(SandboxIdentityCheckTest, PurchaseTotalsPlayTimeAndTheSessionAndVietnamCalls) {
  using namespace Idcheck::V1;
  ValueOf(client->ChangePurchasedAmountAsync(ChangePurchasedAmountRequest{.Amount = 6480}));
  ValueOf(client->ChangePurchasedAmountAsync(ChangePurchasedAmountRequest{.Amount = 600}));
  EXPECT_FLOAT_EQ(ValueOf(client->GetPurchasedAmountAsync()).Amount, 7080);
  EXPECT_EQ(store.PurchasedAmount("player-1"), 7080);

  ValueOf(client->GameTimeReportAsync(GameTimeReportRequest{.Seconds = 300, .Country = "VN"}));
  EXPECT_EQ(ValueOf(client->GetGameTimeAsync(GetGameTimeRequest{.Country = "VN"})).Seconds, 300);
  ValueOf(client->SessionHeartBeatAsync(SessionHeartBeatRequest{.Sessionid = "42", .Deviceid = "device-1"}));
  ValueOf(client->NotifyUserSessionAsync(NotifyUserSessionRequest{.Sessionid = "42", .Type = EventType::SessionBegin}));
  ValueOf(client->LoginHistoryVNAsync(LoginHistoryVNRequest{.UserName = "a@b.vn", .DeviceId = "device-1"}));

  EXPECT_EQ(FailureOf(client->GetIdentityVNAsync()).StatusCode(), 404);
  auto vn = ValueOf(client->ValidateVNAsync(ValidateVNRequest{.UserName = "a@b.vn", .FullName = "Nguyen Van A",
                                                              .IdentifyNumber = "079200001234", .Birthday = 946684800}));
  EXPECT_EQ(vn.Status, ValidateStatus::PASS);
  auto held = ValueOf(client->GetIdentityVNAsync());
  ASSERT_TRUE(held.User);
  EXPECT_EQ(held.User->IdentifyNumber, "079200001234");
  EXPECT_EQ(held.User->Birthday, 946684800);

  store.script.DelayNext("/Idcheck/GetGameTime", std::chrono::milliseconds(50));
  EXPECT_EQ(ValueOf(client->GetGameTimeAsync(GetGameTimeRequest{.Country = "VN"})).Seconds, 300);

  // The service knows the account by the bearer token of every call.
  for (const char* route : {"/Idcheck/SessionHeartBeat", "/Idcheck/NotifyUserSession", "/Idcheck/LoginHistoryVN"}) {
    auto calls = store.script.Calls(route);
    ASSERT_EQ(calls.size(), 1u) << route;
    EXPECT_EQ(calls[0].authorization, "Bearer player-1");
  }
}

// A held call is received but not answered until its release; then it goes on as scripted.
TEST_F(SandboxIdentityCheckTest, AHeldCallWaitsForItsReleaseThenGoesOnAsScripted) {
  const std::string route = "/Idcheck/GetGameTime";
  store.script.HoldNext(route);
  store.script.FailNext(route, 503, "busy");
  auto held = client->GetGameTimeAsync(Idcheck::V1::GetGameTimeRequest{.Country = "VN"});
  ASSERT_TRUE(engine.RunUntil([&] { return store.script.CallCount(route) == 1; }, {.real_seconds = 10}));
  engine.RunFrames(3);
  EXPECT_FALSE(held.IsCompleted());
  store.script.Release(route);
  EXPECT_EQ(FailureOf(held).StatusCode(), 503);
}

// A guest signing in again gets a new session token: the identity is the account's, not the
// session's.
TEST_F(SandboxIdentityCheckTest, AnIdentityBelongsToTheAccountSoItsNextSessionFindsIt) {
  httplib::Client accounts("127.0.0.1", sandbox.Port());
  auto sessionOf = [&](const std::string& guestId) {
    const nlohmann::json credential = {{"UniqueId", "device-1"}, {"guestId", guestId}};
    const nlohmann::json body = {{"loginType", "Guest"}, {"credential", credential.dump()}};
    auto reply = accounts.Post("/UserAuth/Login", body.dump(), "application/json");
    EXPECT_TRUE(reply && reply->status == 200);
    return reply ? nlohmann::json::parse(reply->body)["session"]["token"].get<std::string>() : std::string();
  };
  const std::string first = sessionOf("guest-a");
  const std::string second = sessionOf("guest-a");
  ASSERT_NE(first, second);
  SignIn(first);
  ValueOf(client->ValidateAsync(ValidateRequest{.Idcard = kAdult, .Name = "张三"}));
  SignIn(second);
  auto held = ValueOf(client->GetIdentityAsync());
  ASSERT_TRUE(held.User);
  EXPECT_EQ(held.User->Name, "张三");
  EXPECT_EQ(store.Identity(first)->idcard, kAdult) << "scripting by either token reaches the account's records";

  SignIn(sessionOf("guest-b"));
  EXPECT_EQ(FailureOf(client->GetIdentityAsync()).StatusCode(), 404) << "another account has none";
}

TEST_F(SandboxIdentityCheckTest, TheHolidayFileComesWithoutTheTokenAndIsUnchangedTheSecondTime) {
  Platform::Android::InstallDefaultAndroidSide({.announce_agents = false});
  RealName::Config::RealNameSettings::Define();
  Platform::Settings::Override(std::string(RealName::Config::RealNameSettings::kContentHostKey),
                               sandbox.BaseUrl() + "/game");
  auto sync = [&] {
    std::optional<NetHolidayConfigurationWrapper::SyncResult> result;
    NetHolidayConfigurationWrapper::GetVacationAndWorkdayConfigAsync(client, http).Subscribe(
        [&](const auto& r) { result = r; });
    EXPECT_TRUE(engine.RunUntil([&] { return result.has_value(); }));
    return result && *result && (*result)->IsOk();
  };
  ASSERT_TRUE(sync());
  auto& config = RealNameConfigManager::Instance();
  auto china = [](int y, int m, int d) {
    return Platform::DateTime(y, m, d, 0, 0, 0, 0, RealNameConfigManager::kChinaOffsetMinutes);
  };
  // The Spring Festival's and National Day's weekdays that are no built-in holiday; the weekend
  // days that are worked.
  EXPECT_EQ(config.TiaoXiuDays, (std::vector<Platform::DateTime>{china(2026, 2, 16), china(2026, 2, 20),
                                                                 china(2026, 2, 23), china(2026, 10, 5),
                                                                 china(2026, 10, 6), china(2026, 10, 7)}));
  EXPECT_EQ(config.WorkDays, (std::vector<Platform::DateTime>{china(2026, 2, 14), china(2026, 2, 28),
                                                              china(2026, 9, 20), china(2026, 10, 10)}));
  const std::string cached = Platform::Files::ReadAll(NetHolidayConfigurationWrapper::NetHolidayConfigCachePath());
  EXPECT_EQ(cached, IdentityCheckStore::DefaultHolidayFile());

  ASSERT_TRUE(sync());
  EXPECT_EQ(store.HolidayFileDigests(),
            (std::vector<std::string>{"", Halvern::FileUtil::GetMD5HashFromFile(
                                              NetHolidayConfigurationWrapper::NetHolidayConfigCachePath())}));
  for (const auto& call : store.script.Calls(kHolidayFileRoute))
    EXPECT_EQ(call.authorization, "") << "the player's token stays off the content host";

  // A broken file is refused and the cached one stays.
  store.SetHolidayFile("{\"VacationDays\":", false);
  EXPECT_FALSE(sync());
  EXPECT_EQ(Platform::Files::ReadAll(NetHolidayConfigurationWrapper::NetHolidayConfigCachePath()), cached);
}

}  // namespace
}  // namespace Korvane::Sandbox
