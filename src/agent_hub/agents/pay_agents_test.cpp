/*
 * Checks the pay agents from both ends: what a twin's callback text turns into for the hub's
 * subscribers, and what a call on the agent sends to the twin. The fixture writes a build
 * configuration, starts a hub from it and returns the pay agent the hub made. Messages sent from a
 * twin are queued, so the tests run one engine frame before they look at the results. Text parsing
 * and the JSON names of the pay records are checked without a hub.
 */
#include <gtest/gtest.h>

#include "agent_hub/agents/android_pay_agent.h"
#include "agent_hub/agents/empty_pay_agent.h"
#include "agent_hub/testing/hub_environment.h"
#include "platform/json/json.h"

namespace Halvern::Agent {
namespace {

using Platform::Android::FakeAndroid;

// "unityAgent" picks the agent class on this side and "androidAgent" names its twin. The tests use
// that second name, OppoPay, to find the twin and read the calls it got.
constexpr const char* kAndroidPay =
    R"({"payAgentConfigs": [{"unityAgent": "AndroidPayAgent", "androidAgentInfo": {"androidAgent": "OppoPay"}}]})";

class PayAgentTest : public ::testing::Test {
 protected:
  HubEnvironment env;

  // The configuration has to be written before the hub starts, because the hub makes its agents
  // from it. Announcing the Android agents then links the twins; with announce false the agent
  // exists but stays unlinked until the test announces them itself.
  std::shared_ptr<BasePayAgent> Start(const std::string& build, bool announce = true) {
    env.WriteBuildConfig(build);
    hub_ = env.StartHub();
    if (announce) env.AnnounceAndroidAgents();
    return hub_->Pay();
  }
  // Declared after env, so this handle is released before the environment is torn down.
  std::shared_ptr<AgentHub> hub_;
};

TEST(AndroidPayAgent, ReadsCallbackTextsAsOrderProductAndExtra) {
  struct Case {
    const char* text;
    const char* order;
    const char* product;
    const char* extra;
  };
  // Only the first two semicolons split the text. "1001;gem_60;x;y" gives order 1001, product
  // gem_60 and extra "x;y", so an extra that holds semicolons survives. Missing parts become empty
  // texts, and even an empty input yields a record, not null.
  const Case cases[] = {
      {"1001;gem_60;{\"a\":1}", "1001", "gem_60", "{\"a\":1}"},
      {"1001;gem_60", "1001", "gem_60", ""},
      {"1001", "1001", "", ""},
      {"", "", "", ""},
      {"1001;gem_60;x;y", "1001", "gem_60", "x;y"},  // the extra is kept whole
      {";;", "", "", ""},
  };
  AndroidPayAgent agent;
  for (const Case& c : cases) {
    auto pay = agent.ConvertArgToPurchaseInfo(c.text);
    ASSERT_TRUE(pay) << c.text;
    EXPECT_EQ(pay->orderId, c.order) << c.text;
    EXPECT_EQ(pay->productId, c.product) << c.text;
    EXPECT_EQ(pay->extra, c.extra) << c.text;
    // The callback text has no place for these two, so they stay empty whatever the input.
    EXPECT_EQ(pay->purchaseToken, "");
    EXPECT_EQ(pay->channelOrderId, "");
  }
}

TEST_F(PayAgentTest, PayCallbacksBecomeOnPayWithTheirState) {
  auto pay = Start(kAndroidPay);
  std::vector<std::pair<std::string, PayState>> paid;
  std::vector<std::string> restored;
  auto s1 = hub_->Callback().onPay.Subscribe([&](const ParamPay& p, PayState state, const auto& agent) {
    paid.emplace_back(p.orderId + "/" + p.productId, state);
    EXPECT_EQ(agent, pay);
  });
  auto s2 = hub_->Callback().onRestoreSuccess.Subscribe(
      [&](const ParamPay& p, const auto&) { restored.push_back(p.orderId); });
  // The method name doubles as the order id: recvPayFail is sent with "recvPayFail;p" and must
  // come back as "recvPayFail/p". Each entry in paid therefore shows which message led to which
  // state.
  for (const char* method : {"recvPaySuccess", "recvPayFail", "recvPayCancel", "recvPayUnknown"})
    env.Side().SendFromTwin(env.Twin("OppoPay"), method, std::string(method) + ";p");
  env.Side().SendFromTwin(env.Twin("OppoPay"), "recvRestoreOrder", "r1;p;x");
  env.engine.RunFrames(1);
  // Comparing the whole vector also pins the order of arrival and shows that the restore message
  // sent last raised no onPay.
  EXPECT_EQ(paid, (std::vector<std::pair<std::string, PayState>>{{"recvPaySuccess/p", PayState::Success},
                                                                  {"recvPayFail/p", PayState::Fail},
                                                                  {"recvPayCancel/p", PayState::Cancel},
                                                                  {"recvPayUnknown/p", PayState::Unknown}}));
  EXPECT_EQ(restored, std::vector<std::string>{"r1"});

  // The other direction: arguments must reach the twin in this order, with the price 599 read back
  // as the text "599".
  pay->callPay("1001", "gem_60", "60 Gems", 599, "{}");
  pay->callConfirmPaySuccess("GPA.1");
  auto call = env.TwinCalls("OppoPay", "callPay").at(0);
  EXPECT_EQ((std::vector<std::string>{call.Text(0), call.Text(1), call.Text(2), call.Text(3), call.Text(4)}),
            (std::vector<std::string>{"1001", "gem_60", "60 Gems", "599", "{}"}));
  EXPECT_EQ(env.TwinCalls("OppoPay", "callConfirmPaySuccess").at(0).Text(0), "GPA.1");
}

TEST_F(PayAgentTest, ProductRequestsGoOutOnceLinkedConsumablesFirst) {
  auto pay = Start(kAndroidPay, /*announce=*/false);
  using Info = BasePayAgent::ProductRequestInfo;
  using Consume = BasePayAgent::ConsumeType;
  pay->callRequestProductInfo(std::vector<Info>{{.id = "gem_60", .consumeType = Consume::Consumable},
                                                {.id = "vip", .consumeType = Consume::Subscription},
                                                {.id = "gem_300", .consumeType = Consume::Consumable}});
  // No twin is linked yet, so the count is taken over the whole fake Android side and not for one
  // twin.
  EXPECT_EQ(FakeAndroid::Get().CallCount("callRequestProductInfo"), 0u) << "not linked: only stored";
  EXPECT_TRUE(env.log.Contains("recvInitProductInfos with SdkInited : False"));

  env.AnnounceAndroidAgents();
  // This callback releases the stored request; the announcement before it gives the agent a twin
  // to send it to.
  env.Side().SendFromTwin(env.Twin("OppoPay"), "recvInitProductInfos", "");
  env.engine.RunFrames(1);
  auto calls = env.TwinCalls("OppoPay", "callRequestProductInfo");
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].Text(0), "0");
  // Of gem_60, vip and gem_300 the two consumables are joined with a comma in the order they were
  // asked for. The subscription vip drops out of the list.
  EXPECT_EQ(calls[0].Text(1), "gem_60,gem_300");
  EXPECT_EQ(calls[1].Text(0), "1");
  EXPECT_EQ(calls[1].Text(1), "") << "the second call goes out with no ids; subscriptions never do";
  EXPECT_TRUE(env.log.Contains("callRequestProductInfo:2"));

  env.Side().SendFromTwin(env.Twin("OppoPay"), "recvProductInfoFail", "no network");
  env.engine.RunFrames(1);
  EXPECT_EQ(env.log.Count(Platform::LogType::Error, "onPayInfoFail: no network"), 1u);
}

// An empty configuration names no pay agent, and the hub still hands out a usable one, so callers
// need no null check in that case.
TEST_F(PayAgentTest, TheEmptyAgentAnswersDefaultsAndReportsNothing) {
  auto pay = Start("{}");
  ASSERT_TRUE(std::dynamic_pointer_cast<EmptyPayAgent>(pay));
  EXPECT_TRUE(pay->SdkInited());
  auto prepay = pay->callPrePayInfo({.ProductId = "gem_60"});
  // Asserted first, so that Result is read only from a finished answer.
  ASSERT_TRUE(prepay.IsCompleted());
  EXPECT_FALSE(prepay.Result().Extra);
  EXPECT_EQ(prepay.Result().PayWayOptionType, BasePayAgent::PayWayOptionType::Select);
  auto meta = pay->callGetMetaProductsInfo();
  ASSERT_TRUE(meta.IsCompleted());
  EXPECT_TRUE(meta.Result().isOk);
  EXPECT_FALSE(meta.Result().Data);
  EXPECT_TRUE(pay->callGetHistoryOrders("42").Result().empty());
  EXPECT_TRUE(pay->ArgToProductInfos("[]").empty());
  EXPECT_EQ(pay->GetExtraData(), "");

  int reports = 0;
  auto sub = hub_->Callback().onPay.Subscribe([&](const auto&, auto, const auto&) { ++reports; });
  // Called directly, since this agent has no twin to send the message. The text is well formed for
  // the Android agent, so the missing report comes from the empty agent and not from bad input.
  pay->recvPaySuccess("1;p;e");
  EXPECT_EQ(reports, 0) << "no record, no report";
}

// These names are the stored and exchanged form of the records. Renaming a C++ member would change
// the JSON, and this test would fail.
TEST(PayRecords, FailDetailAndOrderCacheKeepTheirJsonNames) {
  EXPECT_EQ((BasePayAgent::PurchaseFailDetail{.Reason = "cancelled", .ErrorCode = 3}.ToJson()),
            R"({"Reason":"cancelled","ErrorCode":3})");
  auto order = Platform::Json::ToDocument(BasePayAgent::CacheOrderInfo{.ProductId = "p", .OrderId = "1"});
  // Most members are left unset here, yet each name must be present: unset values are written out,
  // not skipped.
  for (const char* member : {"ProductId", "ThirdPartyOrderId", "PurchaseToken", "OrderId", "Created_at", "Extra"})
    EXPECT_TRUE(order.contains(member)) << member;
  auto pay = Platform::Json::ToDocument(ParamPay{.orderId = "1"});
  for (const char* member : {"orderId", "productId", "purchaseToken", "channelOrderId", "extra", "dateTimeOffset"})
    EXPECT_TRUE(pay.contains(member)) << member;
}

}  // namespace
}  // namespace Halvern::Agent
