#include <gtest/gtest.h>

#include "agent_hub/param_login.h"
#include "agent_hub/param_pay.h"
#include "agent_hub/sdk_callback.h"
#include "agent_hub/user_info.h"

namespace Halvern {
namespace {

using Sdk::Agent::Param::ParamLogin;
using Sdk::Agent::Param::SdkError;
using Sdk::Agent::Param::UserInfo;
using Sdk::Agent::Param::UserInfoProperties;

TEST(UserInfo, ToStringWritesAllNineMembersInOrderWithNullForAbsent) {
  EXPECT_EQ(UserInfo{}.ToString(),
            "{\n"
            "  \"UserId\": null,\n"
            "  \"ThirdPartyUserId\": null,\n"
            "  \"UserName\": null,\n"
            "  \"ServerId\": null,\n"
            "  \"ServerName\": null,\n"
            "  \"RoleId\": null,\n"
            "  \"RoleName\": null,\n"
            "  \"RoleLevel\": null,\n"
            "  \"Extra\": null\n"
            "}");
  UserInfo info;
  info.SetUserId("u1");
  info.SetExtra("{\"a\":1}");
  EXPECT_NE(info.ToString().find("\"UserId\": \"u1\""), std::string::npos);
  EXPECT_NE(info.ToString().find(R"("Extra": "{\"a\":1}")"), std::string::npos);
}

TEST(UserInfo, SetUserInfoPropertiesTakesOnlyNonEmptyValues) {
  UserInfo info;
  info.RoleId = "r1";
  info.RoleName = "Old";
  info.SetUserInfoProperties({.RoleLevel = "7"});
  EXPECT_EQ(info.GetRoleLevel(), "7");
  EXPECT_EQ(info.GetRoleId(), "r1");
  EXPECT_EQ(info.GetRoleName(), "Old");
  EXPECT_FALSE(info.GetServerId().has_value()) << "an empty value leaves an absent member absent";
  info.SetUserInfoProperties({.RoleId = "r2", .RoleName = "", .ServerId = "s", .ServerName = "S1"});
  EXPECT_EQ(info.GetRoleId(), "r2");
  EXPECT_EQ(info.GetRoleName(), "Old");
  EXPECT_EQ(info.GetServerName(), "S1");
}

TEST(AgentRecords, TextFormsNeverCarryTheSecrets) {
  EXPECT_EQ(ParamLogin{.uid = "42"}.ToString(), "ParamLogin uid:42");
  EXPECT_EQ((ParamLogin{.name = "n", .token = "secret-token", .uid = "u", .email = "e@x", .extra = "x"}.ToString()),
            "ParamLogin name:n uid:u email:e@x extra:x");

  Agent::ParamPay pay{.orderId = "1001", .productId = "gem_60", .purchaseToken = "tok-secret"};
  EXPECT_EQ(pay.ToString(), "orderId:1001 productId:gem_60");
  pay.channelOrderId = "GPA.1";
  EXPECT_EQ(pay.ToString(), "orderId:1001 productId:gem_60 thirdOrderId:GPA.1");
}

TEST(AgentRecords, SdkErrorWithACodeOnlyHasAnEmptyMessage) {
  SdkError error("DefaultError");
  EXPECT_EQ(error.message, "");
  EXPECT_FALSE(error.exception);
  SdkError full("E", "m", std::make_exception_ptr(std::runtime_error("x")));
  EXPECT_EQ(full.message, "m");
  EXPECT_TRUE(full.exception);
}

TEST(SdkCallback, UnsetFunctionsAnswerTheirDefaults) {
  SdkCallback callback;
  EXPECT_FALSE(callback.QueryOrder(7).has_value()) << "none, not a completed task";
  EXPECT_FALSE(callback.IsUmpFormRequired());
  callback.ShowUmpPrivacyForm();
  callback.OnDLCQueryResult("{}");
  callback.OnDLCPurchaseResult("{}");

  int shown = 0;
  callback.isUmpFormRequired = [] { return true; };
  callback.showUmpPrivacyForm = [&] { ++shown; };
  EXPECT_TRUE(callback.IsUmpFormRequired());
  callback.ShowUmpPrivacyForm();
  EXPECT_EQ(shown, 1);
}

TEST(SdkCallback, QueryOrderRunsEveryFunctionAndAnswersWithTheLast) {
  SdkCallback callback;
  std::vector<int64_t> asked;
  auto first = callback.onQueryOrder.Add([&](int64_t id) {
    asked.push_back(id);
    return Platform::FromResult(false);
  });
  auto second = callback.onQueryOrder.Subscribe([&](int64_t id) {
    asked.push_back(-id);
    return Platform::FromResult(true);
  });
  auto answer = callback.QueryOrder(1234567890123);
  ASSERT_TRUE(answer.has_value());
  EXPECT_TRUE(answer->Result());
  EXPECT_EQ(asked, (std::vector<int64_t>{1234567890123, -1234567890123}));
  second.Reset();
  EXPECT_FALSE(callback.QueryOrder(1)->Result());
  EXPECT_TRUE(callback.onQueryOrder.Remove(first));
  EXPECT_FALSE(callback.QueryOrder(1).has_value());
}

TEST(SdkCallback, FixedStatePayRaisersCarryTheirStates) {
  SdkCallback callback;
  std::vector<std::pair<std::string, Agent::PayState>> seen;
  auto sub = callback.onPay.Subscribe([&](const Agent::ParamPay& pay, Agent::PayState state, const auto&) {
    seen.emplace_back(pay.orderId, state);
  });
  callback.OnPaySuccess({.orderId = "s"}, nullptr);
  callback.OnPayFail({.orderId = "f"}, nullptr);
  callback.OnPayCancel({.orderId = "c"}, nullptr);
  callback.OnPayUnknown({.orderId = "u"}, nullptr);
  using Agent::PayState;
  EXPECT_EQ(seen, (std::vector<std::pair<std::string, PayState>>{
                      {"s", PayState::Success}, {"f", PayState::Fail}, {"c", PayState::Cancel}, {"u", PayState::Unknown}}));
}

}  // namespace
}  // namespace Halvern
