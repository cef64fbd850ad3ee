#include <gtest/gtest.h>

#include "payment/agents/pre_pay_agents.h"
#include "payment/agents/shang_you_pay_agent.h"
#include "payment/agents/testing/channel_pay_environment.h"
#include "platform/json/json.h"

namespace Halvern::Agent {
namespace {

// Every channel pay agent is made by the name a distro gives, on its channel's twin.
TEST(ChannelPayAgents, TheHubMakesEachByItsConfiguredName) {
  const std::pair<const char*, const char*> agents[] = {
      {"BaiDuPayAgent", "BaiDuPay"},       {"BiliBiliPayAgent", "BiliBiliPay"},
      {"ByteDancePayAgent", "ByteDancePay"}, {"Game4399PayAgent", "Game4399Pay"},
      {"Game7723PayAgent", "Game7723Pay"}, {"HuaWeiPayAgent", "HuaWeiPay"},
      {"KuaiShouPayAgent", "KuaiShouPay"}, {"ShangYouPayAgent", "ShangYouPay"},
      {"UCPayAgent", "UCPay"},             {"VivoPayAgent", "VivoPay"},
      {"XiaoMiGlobalPayAgent", "XiaoMiGlobalPay"},
  };
  for (const auto& [name, channel] : agents) {
    SCOPED_TRACE(name);
    ChannelPayEnvironment env;
    auto agent = env.Start(name, channel);
    ASSERT_TRUE(agent);
    EXPECT_EQ(agent->ClassName(), name);
    EXPECT_TRUE(env.env.Side().LinkedPath(HubEnvironment::Twin(channel)).has_value());
  }
}

// The pre-pay answer of agent over channel for a player with every value set but the role level.
std::string PrePay(ChannelPayEnvironment& env, const std::string& agent, const std::string& channel, bool link) {
  auto pay = env.Start(agent, channel, link);
  auto& user = env.Hub().userInfo;
  user.UserId = "42";
  user.ThirdPartyUserId = "sy-9";
  user.RoleId = "r1";
  user.RoleName = "Aria";
  user.ServerId = "s3";
  user.ServerName = "East";
  auto answer = pay->callPrePayInfo({.ProductId = "gem_60"});
  EXPECT_TRUE(answer.IsCompleted()) << "answered at once";
  EXPECT_EQ(answer.Result().PayWayOptionType, BasePayAgent::PayWayOptionType::Select);
  return answer.Result().Extra.value_or("");
}

TEST(PrePayExtra, EachChannelSendsItsMembersInItsOrder) {
  struct Case {
    const char* agent;
    const char* channel;
    bool link;
    const char* expected;
  };
  const Case cases[] = {
      {"BaiDuPayAgent", "BaiDuPay", true, R"({"userId":"42"})"},
      {"UCPayAgent", "UCPay", true, R"({"accountId":"42"})"},
      {"ByteDancePayAgent", "ByteDancePay", true, R"({"risk_control_info":"fake-risk-control","sdk_open_id":"42"})"},
      {"ByteDancePayAgent", "ByteDancePay", false, R"({"risk_control_info":null,"sdk_open_id":"42"})"},
      {"Game7723PayAgent", "Game7723Pay", true,
       R"({"userID":"42","roleID":"r1","roleName":"Aria","roleLevel":null,"serverID":"s3","serverName":"East"})"},
      {"KuaiShouPayAgent", "KuaiShouPay", true,
       R"({"channelId":"fake-channel","userId":"42","roleId":"r1","roleName":"Aria","roleLevel":null,)"
       R"("serverId":"s3","serverName":"East"})"},
      {"KuaiShouPayAgent", "KuaiShouPay", false,
       R"({"channelId":null,"userId":"42","roleId":"r1","roleName":"Aria","roleLevel":null,)"
       R"("serverId":"s3","serverName":"East"})"},
      // The channel's own user id goes under "account", ours under "third_account".
      {"ShangYouPayAgent", "ShangYouPay", true,
       R"({"account":"sy-9","third_account":"42","role_id":"r1","extra":"fake-pre-pay"})"},
      {"ShangYouPayAgent", "ShangYouPay", false,
       R"({"account":"sy-9","third_account":"42","role_id":"r1","extra":null})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.agent) + (c.link ? "" : " unlinked"));
    ChannelPayEnvironment env;
    const std::string extra = PrePay(env, c.agent, c.channel, c.link);
    // Compared as text, so the member order counts.
    EXPECT_EQ(Platform::Json::Dump(Platform::Json::ParseDocument(extra)), c.expected);
  }
}

TEST(PrePayExtra, IsIndented) {
  ChannelPayEnvironment env;
  EXPECT_EQ(PrePay(env, "UCPayAgent", "UCPay", true), "{\n  \"accountId\": \"42\"\n}");
}

TEST(PrePayExtra, AsksTheTwinEachTime) {
  ChannelPayEnvironment env;
  auto shang_you = env.Start<ShangYouPayAgent>("ShangYouPayAgent", "ShangYouPay");
  env.Channel().Update([](auto& script) { script.text_answers["callGetPrePayInfo"] = "sy-order-7"; });
  EXPECT_EQ(shang_you->callGetPrePayInfo(), "sy-order-7");
  env.Channel().Update([](auto& script) { script.text_answers["callGetPrePayInfo"] = std::nullopt; });
  EXPECT_EQ(Platform::Json::ParseDocument(*shang_you->callPrePayInfo({}).Result().Extra)["extra"], nullptr)
      << "a null answer of the twin is null in the extra";
  EXPECT_EQ(env.TwinCalls("callGetPrePayInfo").size(), 2u);
}

}  // namespace
}  // namespace Halvern::Agent
