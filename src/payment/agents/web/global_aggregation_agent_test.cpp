#include <gtest/gtest.h>

#include "agent_hub/ui/common_ui_utils.h"
#include "payment/agents/google_play_pay_agent.h"
#include "payment/agents/web/global_aggregation_pay_way_panel.h"
#include "payment/agents/web/testing/aggregation_build.h"
#include "payment/agents/web/web_pay_agent.h"
#include "platform/android/fake_android.h"
#include "platform/android/java_exception.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/json/json.h"

namespace Halvern::Agent {
namespace {

using Config::UniversalSdkType;
using Platform::Json::ParseDocument;
using namespace Testing;
using PrePayResult = BasePayAgent::PrePayResult;
using Option = BasePayAgent::PayWayOptionType;
using Types = std::vector<SkuPayType>;

const SkuPayType GP = SkuPayType::GooglePlay, PM = SkuPayType::PayerMax, VV = SkuPayType::Vv;

// The "sku_id" of a pre-pay extra.
std::string SkuOf(const PrePayResult& result) {
  return result.Extra ? Platform::Json::MemberText(ParseDocument(*result.Extra), "sku_id") : "";
}

TEST(GlobalAggregationAgent, PayTypesAndUniversalTypesConvertBothWays) {
  const std::pair<UniversalSdkType, SkuPayType> pairs[] = {{UniversalSdkType::GooglePlay, GP},
                                                           {UniversalSdkType::PayerMax, PM},
                                                           {UniversalSdkType::Vv, VV}};
  for (const auto& [universal, pay] : pairs) {
    EXPECT_EQ(GlobalAggregationAgent::GetPayTypeByUniversalType(universal), pay);
    EXPECT_EQ(GlobalAggregationAgent::GetUniversalTypeByPayType(pay), universal);
  }
  // The aggregation agent's own type, and any other, count as Google Play; the other way none.
  EXPECT_EQ(GlobalAggregationAgent::GetPayTypeByUniversalType(UniversalSdkType::GlobalAggregation), GP);
  EXPECT_EQ(GlobalAggregationAgent::GetPayTypeByUniversalType(UniversalSdkType::Unknown), GP);
  EXPECT_EQ(GlobalAggregationAgent::GetUniversalTypeByPayType(SkuPayType::PingXX), UniversalSdkType::Unknown);
}

TEST(GlobalAggregationAgent, OffersTheServersPayWaysOrTheHubsThatTheProductsHave) {
  struct Case {
    const char* name;
    std::initializer_list<const char*> build;
    std::optional<std::string> server;  // callSetExtra before the product request
    Types products;
    Types offered;
    std::vector<std::string> children;
  };
  const Case cases[] = {
      {"server order", {kAggregationEntry, kGooglePlayEntry, kPayerMaxEntry}, R"({"supportedPayTypes":[18,6]})",
       {GP, PM}, {PM, GP}, {"PayerMaxPayAgent", "GooglePlayPayAgent"}},
      {"server allows Vv only", {kAggregationEntry, kGooglePlayEntry, kVvEntry}, R"({"supportedPayTypes":[19]})",
       {GP, VV}, {VV}, {"VvAgent"}},
      {"server twice", {kAggregationEntry, kGooglePlayEntry}, R"({"supportedPayTypes":[6,6,18]})", {GP}, {GP},
       {"GooglePlayPayAgent"}},
      {"server type without a child", {kAggregationEntry, kGooglePlayEntry}, R"({"supportedPayTypes":[18,6]})",
       {GP, PM}, {PM, GP}, {"GooglePlayPayAgent"}},
      {"hub alone", {kAggregationEntry}, std::nullopt, {GP, PM}, {}, {}},
      // The aggregation agent and the Google Play agent both count as Google Play.
      {"hub agents", {kAggregationEntry, kGooglePlayEntry, kPayerMaxEntry}, std::nullopt, {GP, PM, VV}, {GP, PM},
       {"GooglePlayPayAgent", "PayerMaxPayAgent"}},
      // Before any product request an unreadable extra leaves an empty list: nothing is offered.
      {"server extra unreadable", {kAggregationEntry, kGooglePlayEntry, kPayerMaxEntry}, "not json", {GP, PM}, {},
       {}},
      {"server list null", {kAggregationEntry, kGooglePlayEntry, kPayerMaxEntry}, R"({"supportedPayTypes":null})",
       {PM}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AggregationBuild build(c.build);
    if (c.server) build.agent->callSetExtra(*c.server);
    build.agent->callRequestProductInfo(GemAndChestRequests(c.products));
    EXPECT_EQ(build.agent->FinalSupportTypes(), c.offered);
    EXPECT_EQ(build.ChildClasses(), c.children);
  }
}

TEST(GlobalAggregationAgent, AnUnreadableServerExtraKeepsGooglePlayOnlyFromTheNextRequestOn) {
  AggregationBuild build({kAggregationEntry, kGooglePlayEntry, kPayerMaxEntry});
  auto& agent = build.agent;
  agent->callRequestProductInfo(GemAndChestRequests({GP, PM}));
  EXPECT_EQ(agent->FinalSupportTypes(), (Types{GP, PM}));
  agent->callSetExtra("not json");
  EXPECT_TRUE(build.env.env.log.Contains("GlobalAggregationAgent.callSetExtra: not json"));
  EXPECT_EQ(agent->supportedPayTypes, (Types{GP}));
  EXPECT_TRUE(agent->FinalSupportTypes().empty());
  EXPECT_EQ(build.ChildClasses(), (std::vector<std::string>{"GooglePlayPayAgent"}));
  agent->callRequestProductInfo(GemAndChestRequests({GP, PM}));
  EXPECT_EQ(agent->FinalSupportTypes(), (Types{GP}));
}

TEST(GlobalAggregationAgent, EachChildIsSentTheProductsOfItsOwnPayType) {
  AggregationBuild build;
  auto& env = build.env;
  ASSERT_TRUE(env.engine().RunUntil([&] { return env.Hub().Inited(); }));
  build.agent->callSetExtra(R"({"supportedPayTypes":[6,18,19]})");
  build.agent->callRequestProductInfo(GemAndChestRequests());
  EXPECT_TRUE(env.env.log.Contains("GlobalAggregationAgent.callRequestProductInfo: 5"));
  const auto sent = env.TwinCalls("callRequestProductInfo");
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].Text(1), "gem_60,chest");
  // The prop that lacks a pay way is named with it.
  EXPECT_TRUE(env.env.log.Contains("GlobalAggregationAgent.InitPayAgent: PropId: chest missing SkuPayType: PayerMax,"));
  EXPECT_FALSE(env.env.log.Contains("PropId: gem missing"));

  // A new request reaches the children of the last one first.
  build.agent->callRequestProductInfo(GemAndChestRequests({GP}));
  EXPECT_EQ(env.TwinCalls("callRequestProductInfo").size(), 6u);
}

TEST(GlobalAggregationAgent, TheTargetSkuSellsTheSameItemForTheOtherPayWay) {
  AggregationBuild build;
  auto& agent = build.agent;
  auto& log = build.env.env.log;
  agent->callRequestProductInfo(GemAndChestRequests());
  EXPECT_EQ(agent->GetTargetPayTypeSkuIdByPayTypeAndSkuId(PM, kGemGooglePlay).ToString(), kGemPayerMax);
  EXPECT_EQ(agent->GetTargetPayTypeSkuIdByPayTypeAndSkuId(VV, "6F1C2A3B-0000-4000-8000-000000000004").ToString(),
            kChestVv);
  EXPECT_TRUE(log.Contains(std::string("GlobalAggregationAgent.targetPayTypeSkuId: ") + kChestVv));

  EXPECT_TRUE(agent->GetTargetPayTypeSkuIdByPayTypeAndSkuId(PM, kChestGooglePlay).IsEmpty());
  EXPECT_TRUE(
      log.Contains("GlobalAggregationAgent not found targetPayTypeSkuId skuId with payType: PayerMax propId: chest"));
  EXPECT_TRUE(agent->GetTargetPayTypeSkuIdByPayTypeAndSkuId(PM, "6f1c2a3b-0000-4000-8000-0000000000ff").IsEmpty());
  EXPECT_TRUE(log.Contains("GlobalAggregationAgent not found PropId with skuId: 6f1c2a3b-0000-4000-8000-0000000000ff"));

  // The game's matcher, when set, decides by the item configurations within the pay way.
  std::vector<std::pair<std::string, std::string>> asked;
  AgentHub::MatchSkuFunc() = [&](const std::string& candidate, const std::string& chosen) {
    asked.emplace_back(candidate, chosen);
    return candidate.find("chest") != std::string::npos;
  };
  EXPECT_EQ(agent->GetTargetPayTypeSkuIdByPayTypeAndSkuId(VV, kGemGooglePlay).ToString(), kChestVv);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].second, R"({"productId":"gem_60","propId":"gem"})");
  AgentHub::MatchSkuFunc() = nullptr;
}

TEST(GlobalAggregationAgent, AChildsPrePayExtraKeepsItsMembersAndGetsTheTargetSku) {
  AggregationBuild build;
  auto& agent = build.agent;
  agent->callRequestProductInfo(GemAndChestRequests());
  agent->callSetCurrentPayType(VV);
  EXPECT_TRUE(build.env.env.log.Contains("GlobalAggregationAgent.callSetCurrentPayType: Vv"));
  const PrePayExtraInfo gem{.SkuId = kGemGooglePlay};
  struct Case {
    std::optional<std::string> extra;
    std::string expected;
  };
  const std::string target = std::string(R"({"sku_id":")") + kGemVv + R"("})";
  const Case cases[] = {
      {std::nullopt, target},
      {"", target},
      {R"({"account":"a-1","sku_id":"old"})", std::string(R"({"account":"a-1","sku_id":")") + kGemVv + R"("})"},
      {"plain text", target},
      {"[1,2]", target},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extra.value_or("(none)"));
    const PrePayResult result = agent->ProcessResult({.Extra = c.extra, .PayWayOptionType = Option::Select}, gem);
    ASSERT_TRUE(result.Extra);
    EXPECT_EQ(Platform::Json::Dump(ParseDocument(*result.Extra)), c.expected);
    EXPECT_NE(result.Extra->find("\n  \"sku_id\""), std::string::npos) << "indented";
    EXPECT_EQ(result.PayWayOptionType, Option::Select);
  }
  EXPECT_EQ(agent->ProcessResult({.PayWayOptionType = Option::Cancel}, gem).PayWayOptionType, Option::Cancel);
  EXPECT_TRUE(build.env.env.log.Contains("GlobalAggregationAgent.ProcessResult: "));
}

TEST(GlobalAggregationAgent, ThePrePayStepAsksTheOnlyPayWayOrNoneAtAll) {
  {
    AggregationBuild alone({kAggregationEntry});
    alone.agent->callRequestProductInfo(GemAndChestRequests());
    auto result = alone.agent->callPrePayInfo({.SkuId = kGemGooglePlay});
    ASSERT_TRUE(result.IsCompleted());
    EXPECT_FALSE(result.Result().Extra);
    EXPECT_EQ(result.Result().PayWayOptionType, Option::Select);
  }
  AggregationBuild build;
  build.agent->callSetExtra(R"({"supportedPayTypes":[19]})");
  build.agent->callRequestProductInfo(GemAndChestRequests({GP, VV}));
  auto result = build.agent->callPrePayInfo({.SkuId = kGemGooglePlay});
  ASSERT_TRUE(build.env.engine().RunUntil([&] { return result.IsCompleted(); }));
  EXPECT_EQ(SkuOf(result.Result()), kGemVv);
  EXPECT_EQ(build.agent->CurrentPayType(), VV);
  EXPECT_FALSE(build.ui.TryFind(kPanelPath)) << "no panel for one pay way";
}

class PayWayPanelTest : public ::testing::Test {
 protected:
  PayWayPanelTest() {
    build.agent->callSetExtra(R"({"supportedPayTypes":[18,6]})");
    build.agent->callRequestProductInfo(GemAndChestRequests());
  }
  Platform::Task<PrePayResult> PrePay(const char* sku) {
    auto task = build.agent->callPrePayInfo({.SkuId = sku});
    build.env.engine().RunFrames(1);  // the panel starts
    return task;
  }
  std::string Part(const std::string& part) const { return std::string(kPanelPath) + "/content/" + part; }

  AggregationBuild build;
  Platform::UI::Testing::UiDriver& ui = build.ui;
};

TEST_F(PayWayPanelTest, APayButtonChoosesItsPayWayAndTheItemsSkuForIt) {
  auto choice = PrePay(kGemGooglePlay);
  EXPECT_TRUE(ui.Shown(Part("Panel/GPPay")));
  EXPECT_TRUE(ui.Shown(Part("Panel/Payermax")));
  EXPECT_FALSE(ui.Shown(Part("Panel/VVPay")));
  EXPECT_FALSE(choice.IsCompleted());

  ui.Click(Part("Panel/Payermax"));
  ASSERT_TRUE(choice.IsCompleted());
  EXPECT_EQ(SkuOf(choice.Result()), kGemPayerMax);
  EXPECT_EQ(choice.Result().PayWayOptionType, Option::Select);
  EXPECT_EQ(build.agent->CurrentPayType(), PM);
  build.env.engine().RunFrames(1);
  EXPECT_FALSE(ui.TryFind(kPanelPath));

  // Closing answers Cancel without extra and keeps the pay way chosen before.
  auto closed = PrePay(kGemGooglePlay);
  ui.Click(Part("closeBtn"));
  ASSERT_TRUE(closed.IsCompleted());
  EXPECT_EQ(closed.Result().PayWayOptionType, Option::Cancel);
  EXPECT_FALSE(closed.Result().Extra);
  EXPECT_EQ(build.agent->CurrentPayType(), PM);
  build.env.engine().RunFrames(1);
  EXPECT_FALSE(ui.TryFind(kPanelPath));
}

TEST_F(PayWayPanelTest, ANewPanelClosesTheOldOneSoItCannotAnswerTheNewPurchase) {
  auto gem = PrePay(kGemGooglePlay);
  auto chest = PrePay(kChestGooglePlay);
  ASSERT_TRUE(gem.IsCompleted());
  EXPECT_TRUE(gem.IsCanceled());
  EXPECT_EQ(ui.FindAll(kPanelPath).size(), 1u);

  ui.Click(Part("Panel/GPPay"));
  ASSERT_TRUE(chest.IsCompleted());
  EXPECT_EQ(SkuOf(chest.Result()), kChestGooglePlay);
  EXPECT_EQ(build.agent->CurrentPayType(), GP);
}

TEST_F(PayWayPanelTest, APanelThatGoesWithItsCanvasAnswersCancel) {
  auto choice = PrePay(kGemGooglePlay);
  Platform::Engine::Destroy(Korvane::Common::UI::CommonUIUtils::SDKCanvas()->Object());
  build.env.engine().RunFrames(1);
  ASSERT_TRUE(choice.IsCompleted());
  EXPECT_EQ(choice.Result().PayWayOptionType, Option::Cancel);

  // Without a parent, or without its parts, no panel is made and the task says why.
  auto orphan = Module::GlobalAggregationPayWayPanel::LaunchPanel(build.agent, {GP}, {}, nullptr);
  EXPECT_TRUE(orphan.IsFaulted());
  Platform::UI::Resources::Override(Module::GlobalAggregationPayWayPanel::PREFAB_PATH,
                                    "GlobalAggregationPayWayPanel RectTransform\n  content RectTransform\n");
  auto broken = build.agent->callPrePayInfo({.SkuId = kGemGooglePlay});
  EXPECT_TRUE(broken.IsFaulted());
  EXPECT_FALSE(ui.TryFind(kPanelPath));
}

// ---- forwarding ----

TEST(GlobalAggregationAgent, PaymentsGoToTheChosenPayWaysChildAndConfirmationsToEveryChild) {
  AggregationBuild build;
  auto& env = build.env;
  auto& agent = build.agent;
  ASSERT_TRUE(env.engine().RunUntil([&] { return env.Hub().Inited(); }));
  agent->callSetExtra(R"({"supportedPayTypes":[6,18]})");
  agent->callRequestProductInfo(GemAndChestRequests());

  agent->callPay("1001", "gem_60", "60 Gems", 599, R"({"sku_id":"x"})");
  EXPECT_TRUE(env.env.log.Contains(R"(GlobalAggregationAgent.callPay: 1001 gem_60 60 Gems 599 {"sku_id":"x"})"));
  ASSERT_TRUE(env.engine().RunUntil([&] { return env.reports.Count() == 1; }));
  EXPECT_EQ(env.TwinCalls("callPay").size(), 1u) << "Google Play by default";
  EXPECT_EQ(env.reports.At(0).agent, build.Child<GooglePlayPayAgent>());
  const std::string token = env.Channel().Orders().at(0).purchase_token;
  const std::string callback = R"({"orderId":"7","purchaseToken":")" + token + R"(","channelOrderId":"GPA.7"})";
  EXPECT_EQ(agent->ConvertArgToPurchaseInfo(callback)->channelOrderId, "GPA.7");
  EXPECT_TRUE(env.env.log.Contains("GlobalAggregationAgent.ConvertArgToPurchaseInfo: "));
  EXPECT_EQ(env.env.log.Count(token), 0u);

  agent->callSetCurrentPayType(PM);
  agent->callPay("1002", "gem_60_pm", "60 Gems", 599, R"({"redirectUrl":"https://pay.example/p?session=s3cret"})");
  EXPECT_EQ(Platform::Application::OpenedUrls(), (std::vector<std::string>{"https://pay.example/p?session=s3cret"}));
  EXPECT_EQ(env.env.log.Count("s3cret"), 0u);

  // A pay way without a child fails the payment at once.
  agent->callSetCurrentPayType(VV);
  agent->callPay("1003", "gem_60_vv", "60 Gems", 599, "{}");
  ASSERT_EQ(env.reports.Count(), 2u);
  EXPECT_EQ(env.reports.At(1).state, PayState::Fail);
  EXPECT_EQ(env.reports.At(1).pay.orderId, "1003");
  EXPECT_EQ(env.reports.At(1).pay.extra, "No pay agent for pay type Vv");
  EXPECT_FALSE(agent->ConvertArgToPurchaseInfo("{}"));

  agent->callSaveOrder2KeyChain({{.ThirdPartyOrderId = "GPA.7"}});
  EXPECT_EQ(build.Child<GooglePlayPayAgent>()->LoadOrderCaches()->orderList.size(), 1u);
  agent->callConfirmPaySuccess("GPA.7");
  agent->callConsumeChannelOrder("GPA.8");
  const auto confirms = env.TwinCalls("callConfirmPaySuccess");
  ASSERT_EQ(confirms.size(), 2u);
  EXPECT_EQ(confirms[0].Text(0), "GPA.7");
  EXPECT_TRUE(build.Child<GooglePlayPayAgent>()->LoadOrderCaches()->orderList.empty());
  EXPECT_TRUE(env.env.log.Contains("[MT] [中台] PayerMax callConfirmPaySuccess Extra:GPA.7 "));
  EXPECT_TRUE(env.env.log.Contains("GlobalAggregationAgent.callConfirmPaySuccess: GPA.7"));
  EXPECT_TRUE(env.env.log.Contains("[中台]consume channel order: GPA.8"));
}

// The Google Play channel sells gem_60 and holds one order of it not yet confirmed (GPA.1).
void SellOneGemWithOneOrderOpen(ChannelPayEnvironment& env) {
  env.Channel().Update([](auto& script) {
    script.products = {{.id = "gem_60", .price = "0.99", .iso_currency_code = "USD", .localized_price = "$0.99"}};
  });
  env.Channel().AddOrder({.order_id = "1", .product_id = "gem_60", .channel_order_id = "GPA.1"});
}

TEST(GlobalAggregationAgent, HistoryAndStoreDataAreGatheredFromEveryChild) {
  AggregationBuild build;
  auto& env = build.env;
  auto& agent = build.agent;
  ASSERT_TRUE(env.engine().RunUntil([&] { return env.Hub().Inited(); }));
  SellOneGemWithOneOrderOpen(env);
  agent->callSetExtra(R"({"supportedPayTypes":[18,6]})");
  agent->callRequestProductInfo(GemAndChestRequests({GP, PM}));

  auto history = agent->callGetHistoryOrders("u-1");
  ASSERT_TRUE(env.engine().RunUntil([&] { return history.IsCompleted(); }));
  ASSERT_EQ(history.Result().size(), 1u);
  EXPECT_EQ(history.Result()[0].channelOrderId, "GPA.1");
  EXPECT_TRUE(env.env.log.Contains("[中台]get  history orders"));

  auto meta = agent->callGetMetaProductsInfo();
  ASSERT_TRUE(env.engine().RunUntil([&] { return meta.IsCompleted(); }));
  ASSERT_TRUE(meta.Result().isOk);
  ASSERT_EQ(meta.Result().Data->size(), 1u) << "PayerMax answers no list";
  EXPECT_EQ(meta.Result().Data->at(0).price, "0.99");

  // A child whose history or store data fails fails the answer: a history without its orders
  // would be kept by a restore as the whole one.
  auto& fake = Platform::Android::FakeAndroid::Get();
  for (const char* call : {"callRestoreAllUnConsumeProducts", "callRequestProductInfo"})
    fake.Class(env.Channel().TwinClass()).On(call, [](Platform::Android::FakeCallContext& c) {
      c.Throw("java.lang.IllegalStateException", "billing gone");
    });
  auto failed = agent->callGetHistoryOrders("u-1");
  ASSERT_TRUE(env.engine().RunUntil([&] { return failed.IsCompleted(); }));
  EXPECT_TRUE(failed.IsFaulted());
  EXPECT_TRUE(env.env.log.Contains("Agent GooglePlayPayAgent failed: "));
  build.Child<GooglePlayPayAgent>()->hasFetchProductFinish = false;
  auto broken = agent->callGetMetaProductsInfo();
  ASSERT_TRUE(env.engine().RunUntil([&] { return broken.IsCompleted(); }));
  EXPECT_TRUE(broken.IsFaulted());
}

// One child per pay type, however often the server names it: its store data completes, its
// orders come once and no one-button panel opens.
TEST(GlobalAggregationAgent, APayTypeTheServerNamesTwiceIsOneChild) {
  AggregationBuild build({kAggregationEntry, kGooglePlayEntry});
  auto& env = build.env;
  auto& agent = build.agent;
  ASSERT_TRUE(env.engine().RunUntil([&] { return env.Hub().Inited(); }));
  SellOneGemWithOneOrderOpen(env);
  agent->callSetExtra(R"({"supportedPayTypes":[6,6]})");
  agent->callRequestProductInfo(GemAndChestRequests({GP}));
  EXPECT_EQ(agent->FinalSupportTypes(), (Types{GP}));

  auto meta = agent->callGetMetaProductsInfo();
  ASSERT_TRUE(env.engine().RunUntil([&] { return meta.IsCompleted(); }));
  EXPECT_TRUE(meta.Result().isOk);
  EXPECT_EQ(meta.Result().Data->size(), 1u);
  auto history = agent->callGetHistoryOrders("u-1");
  ASSERT_TRUE(env.engine().RunUntil([&] { return history.IsCompleted(); }));
  EXPECT_EQ(history.Result().size(), 1u);
  auto prePay = agent->callPrePayInfo({.SkuId = kGemGooglePlay});
  ASSERT_TRUE(env.engine().RunUntil([&] { return prePay.IsCompleted(); }));
  EXPECT_EQ(SkuOf(prePay.Result()), kGemGooglePlay);
  EXPECT_FALSE(build.ui.TryFind(kPanelPath));
}

TEST(GlobalAggregationAgent, WithoutChildrenHistoryAndStoreDataAnswerEmpty) {
  AggregationBuild alone({kAggregationEntry});
  auto history = alone.agent->callGetHistoryOrders("");
  auto meta = alone.agent->callGetMetaProductsInfo();
  ASSERT_TRUE(history.IsCompleted() && meta.IsCompleted());
  EXPECT_TRUE(history.Result().empty());
  EXPECT_TRUE(meta.Result().isOk);
  EXPECT_TRUE(meta.Result().Data->empty());
  EXPECT_TRUE(alone.agent->SdkInited());
  EXPECT_TRUE(alone.env.env.log.Contains("GlobalAggregationAgent.Init"));
}

TEST(GlobalAggregationAgent, RegainingFocusReportsAWebPaymentEveryTime) {
  AggregationBuild build;
  auto& reports = build.env.reports;
  Platform::Engine::SetFocus(true);
  EXPECT_EQ(reports.Count(), 0u) << "Google Play current";
  build.agent->callSetCurrentPayType(PM);
  for (bool focus : {false, true, false, true}) Platform::Engine::SetFocus(focus);
  ASSERT_EQ(reports.Count(), 2u);
  EXPECT_EQ(reports.At(1).state, PayState::Success);
  EXPECT_EQ(reports.At(1).pay.orderId, "");
  EXPECT_EQ(reports.At(1).agent, build.agent);
  build.agent->callSetCurrentPayType(VV);
  Platform::Engine::SetFocus(true);
  EXPECT_EQ(reports.Count(), 3u);
}

}  // namespace
}  // namespace Halvern::Agent
