#include <gtest/gtest.h>

#include "payment/agents/testing/channel_pay_environment.h"
#include "payment/agents/xiao_mi_global_pay_agent.h"
#include "platform/json/json.h"

namespace Halvern::Agent {
namespace {

using Platform::Android::FakeChannelProduct;
using Platform::Json::ParseDocument;
using Info = BasePayAgent::ProductRequestInfo;

class XiaoMiGlobalTest : public ::testing::Test {
 protected:
  std::shared_ptr<XiaoMiGlobalPayAgent> Start(bool link = true) {
    auto agent = env.Start<XiaoMiGlobalPayAgent>("XiaoMiGlobalPayAgent", "XiaoMiGlobalPay", link);
    env.Hub().userInfo.UserId = "42";
    return agent;
  }
  // Requests of gem_60 and gem_300 for Xiaomi global and one for another pay type.
  static std::vector<Info> Requests() {
    return {{.id = "gem_60", .SkuPayType = SkuPayType::XiaoMiGlobal},
            {.id = "web_gem", .SkuPayType = SkuPayType::PayerMax},
            {.id = "gem_300", .SkuPayType = SkuPayType::XiaoMiGlobal}};
  }
  static std::vector<std::string> Ids(const std::vector<BasePayAgent::MetaProductInfo>& products) {
    std::vector<std::string> ids;
    for (const auto& p : products) ids.push_back(p.id);
    return ids;
  }

  ChannelPayEnvironment env;
};

TEST_F(XiaoMiGlobalTest, IsInitialisedAtOnceAndSpeaksJsonForPayments) {
  auto agent = Start(/*link=*/false);
  EXPECT_TRUE(agent->SdkInited()) << "without waiting for the Java side";
  env.Link();

  agent->callPay("1001", "gem_60", "Gems", 499, R"({"sku":"s1"})");
  auto call = env.TwinCalls("callPay").at(0);
  EXPECT_EQ(Platform::Json::Dump(ParseDocument(call.Text(4))), R"({"userId":"42","extra":"{\"sku\":\"s1\"}"})");
  ASSERT_TRUE(env.engine().RunUntil([&] { return env.reports.Count() == 1; }));
  const ParamPay paid = env.reports.At(0).pay;
  const std::string token = env.Channel().Orders().at(0).purchase_token;
  EXPECT_EQ(paid.orderId, "1001");
  EXPECT_EQ(paid.productId, "gem_60");
  EXPECT_EQ(paid.purchaseToken, token);
  EXPECT_EQ(paid.channelOrderId, "");
  EXPECT_EQ(ParseDocument(paid.extra), (Platform::Json::Document{{"purchaseToken", token}}));

  agent->callConfirmPaySuccess("XM-1");
  EXPECT_EQ(env.TwinCalls("callConfirmPaySuccess").at(0).Text(0), "XM-1");
  EXPECT_TRUE(env.env.log.Contains("callConfirmPaySuccess thirdPartyOrderId:XM-1"));

  // Texts it cannot read still report the outcome, with an empty record, and log no token.
  env.SendFromTwin("recvPayFail", "");
  env.SendFromTwin("recvPayUnknown", R"({"orderId":"1002","purchaseToken":"SECRET-TOKEN")");
  ASSERT_EQ(env.reports.Count(), 3u);
  EXPECT_EQ(env.reports.At(1).state, PayState::Fail);
  EXPECT_EQ(env.reports.At(2).pay.orderId, "");
  EXPECT_EQ(env.env.log.Count("SECRET-TOKEN"), 0u);
}

TEST_F(XiaoMiGlobalTest, APayCallbacksMembersAreReadAsTextAndNoSuccessGoesOutWithoutAnOrder) {
  Start();
  struct Case {
    const char* text;
    PayState state;
    const char* orderId;
    const char* token;
  };
  const Case cases[] = {
      {R"({"orderId":1001,"productId":"gem_60","purchaseToken":"T-1"})", PayState::Success, "1001", "T-1"},
      {R"({"orderId":"1002","productId":["gem_60"],"purchaseToken":"T-2"})", PayState::Success, "1002", "T-2"},
      {R"({"productId":"gem_60","purchaseToken":"T-3"})", PayState::Fail, "", "T-3"},
      {R"({"orderId":null,"purchaseToken":"T-4"})", PayState::Fail, "", "T-4"},
      {"not json", PayState::Fail, "", ""},
      {"", PayState::Fail, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const size_t before = env.reports.Count();
    env.SendFromTwin("recvPaySuccess", c.text);
    ASSERT_EQ(env.reports.Count(), before + 1);
    const PayReport report = env.reports.At(before);
    EXPECT_EQ(report.state, c.state);
    EXPECT_EQ(report.pay.orderId, c.orderId);
    EXPECT_EQ(report.pay.purchaseToken, c.token);
    if (*c.token) EXPECT_EQ(ParseDocument(report.pay.extra)["purchaseToken"], c.token) << "what the claim sends";
  }
  EXPECT_EQ(env.reports.At(1).pay.productId, R"(["gem_60"])");
}

TEST_F(XiaoMiGlobalTest, ProductQueriesWaitForTheFinishRecordThenAnswerFromTheCache) {
  auto agent = Start();
  env.Channel().Update([](auto& script) {
    script.products = {{.id = "gem_60", .price = "0.99", .iso_currency_code = "USD", .localized_price = "US$0.99"},
                       {.id = "gem_300", .price = "4.99", .iso_currency_code = "USD", .localized_price = "US$4.99"}};
  });
  auto early = agent->callGetMetaProductsInfo();
  ASSERT_TRUE(early.IsCompleted()) << "nothing requested yet";
  EXPECT_FALSE(early.Result().isOk);
  EXPECT_TRUE(env.env.log.Contains("------还未设置需要向xiaomi global请求拉取的商品列表------时机不对哈"));

  agent->callRequestProductInfo(Requests());
  EXPECT_TRUE(env.env.log.Contains("XiaoMiGlobalPayAgent callRequestProductInfo fitter count:2"));
  auto sent = env.TwinCalls("callRequestProductInfo");
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].Text(1), "gem_60,gem_300") << "only the Xiaomi global SKUs";

  auto query = agent->callGetMetaProductsInfo();
  EXPECT_FALSE(query.IsCompleted());
  ASSERT_TRUE(env.engine().RunUntil([&] { return query.IsCompleted(); }));
  ASSERT_TRUE(query.Result().isOk);
  EXPECT_EQ(Ids(*query.Result().Data), (std::vector<std::string>{"gem_60", "gem_300"}));
  const auto& gem = query.Result().Data->at(1);
  EXPECT_EQ(gem.price, "") << "the channel's price is not taken";
  EXPECT_EQ(gem.isoCurrencyCode, "USD");
  EXPECT_EQ(gem.localizedPrice, "US$4.99");
  EXPECT_TRUE(env.env.log.Contains("[中台] XiaoMiGlobalPayAgent 完成sku拉取 ，数量2"));

  auto again = agent->callGetMetaProductsInfo();
  ASSERT_TRUE(again.IsCompleted()) << "from the cache";
  EXPECT_EQ(Ids(*again.Result().Data), (std::vector<std::string>{"gem_60", "gem_300"}));
}

TEST_F(XiaoMiGlobalTest, TheWalkStopsAtTheFirstFinishRecord) {
  auto agent = Start(/*link=*/false);
  agent->callRequestProductInfo(std::vector<Info>{{.id = "a", .SkuPayType = SkuPayType::XiaoMiGlobal},
                                                  {.id = "a", .SkuPayType = SkuPayType::XiaoMiGlobal},
                                                  {.id = "b", .SkuPayType = SkuPayType::XiaoMiGlobal},
                                                  {.id = "c", .SkuPayType = SkuPayType::XiaoMiGlobal}});
  env.Link();
  auto query = agent->callGetMetaProductsInfo();
  env.SendFromTwin("recvProductInfoSuccess", R"([{"isFinish":true},{"id":"a"}])");
  ASSERT_TRUE(query.IsCompleted());
  EXPECT_TRUE(query.Result().Data->empty()) << "a finish record first adds nothing";

  auto second = agent->callGetMetaProductsInfo();
  env.SendFromTwin("recvProductInfoSuccess", R"([{"id":"a"},{"id":"a","isoCurrencyCode":"EUR"},{"id":"b"}])");
  EXPECT_FALSE(second.IsCompleted()) << "no finish record yet";
  env.SendFromTwin("recvProductInfoSuccess", R"([{"isFinish":true},{"id":"c"}])");
  ASSERT_TRUE(second.IsCompleted());
  EXPECT_EQ(Ids(*second.Result().Data), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(second.Result().Data->at(0).isoCurrencyCode, "") << "the first record of an id stays";
  EXPECT_TRUE(env.env.log.Contains(
      "XiomiGlobalPayAgent CheckMetaProductInfo requestInfoCaches has duplicates sku productIds ：a"));
  EXPECT_TRUE(
      env.env.log.Contains("XiomiGlobalPayAgent CheckMetaProductInfo metaProductsCache is missing sku productIds ：c"));

  env.SendFromTwin("recvProductInfoSuccess", "[oops");
  EXPECT_TRUE(env.env.log.Contains("XiaoMiGlobalPayAgent recvProductInfoSuccess error:"));
}

TEST_F(XiaoMiGlobalTest, AStoreThatIsNotReadyFailsThePendingQuery) {
  auto agent = Start();
  env.Channel().Update([](auto& script) { script.products_ready = false; });
  agent->callRequestProductInfo(Requests());
  auto query = agent->callGetMetaProductsInfo();
  ASSERT_TRUE(env.engine().RunUntil([&] { return query.IsCompleted(); }));
  EXPECT_FALSE(query.Result().isOk);
  EXPECT_TRUE(query.Result().Data->empty());
  EXPECT_TRUE(env.env.log.Contains("XiaoMiGlobalPayAgent recvSdkNotReady"));
}

TEST_F(XiaoMiGlobalTest, HistoryAccumulatesEachChannelOrderOnce) {
  auto agent = Start();
  env.Channel().Update([](auto& script) { script.history_batch = 2; });
  for (const char* id : {"1", "2", "3"}) env.Channel().AddOrder({.order_id = id, .product_id = "gem_60"});

  auto first = agent->callGetHistoryOrders("42");
  EXPECT_EQ(env.TwinCalls("callGetHistoryOrders").at(0).Text(0), "42");
  ASSERT_TRUE(env.engine().RunUntil([&] { return first.IsCompleted(); }));
  ASSERT_EQ(first.Result().size(), 3u) << "two answers, the second with the finish record";
  const auto kept = env.Channel().Orders();
  EXPECT_EQ(first.Result()[2].orderId, "3");
  EXPECT_EQ(first.Result()[2].channelOrderId, kept[2].channel_order_id);
  EXPECT_EQ(first.Result()[2].purchaseToken, kept[2].purchase_token);
  EXPECT_EQ(ParseDocument(first.Result()[2].extra)["purchaseToken"], kept[2].purchase_token);

  agent->callConfirmPaySuccess(kept[0].channel_order_id);
  env.Channel().AddOrder({.order_id = "4", .product_id = "gem_60"});
  auto second = agent->callGetHistoryOrders("42");
  ASSERT_TRUE(env.engine().RunUntil([&] { return second.IsCompleted(); }));
  std::vector<std::string> ids;
  for (const auto& order : second.Result()) ids.push_back(order.orderId);
  EXPECT_EQ(ids, (std::vector<std::string>{"1", "2", "3", "4"})) << "every order seen since start, once";

  env.SendFromTwin("recvHistoryOrders", "{}");
  EXPECT_TRUE(env.env.log.Contains("XiaoMiGlobalPayAgent recvHistoryOrders error:"));
}

TEST_F(XiaoMiGlobalTest, AMistypedHistoryMemberHidesNoOrderAndEveryRequestIsAnswered) {
  auto agent = Start();
  env.Channel().Update([](auto& script) { script.answer_history = false; });
  auto first = agent->callGetHistoryOrders("42");
  env.SendFromTwin("recvHistoryOrders", R"([{"orderId":7,"channelOrderId":"XM-7","purchaseToken":"T-7"},3])");
  EXPECT_FALSE(first.IsCompleted()) << "no finish record yet";
  env.SendFromTwin("recvHistoryOrders", R"([{"orderId":"8","channelOrderId":8},{"isFinish":"true"}])");
  ASSERT_TRUE(first.IsCompleted());
  ASSERT_EQ(first.Result().size(), 2u);
  EXPECT_EQ(first.Result()[0].orderId, "7");
  EXPECT_EQ(first.Result()[0].purchaseToken, "T-7");
  EXPECT_EQ(first.Result()[1].channelOrderId, "8");

  // An answer that is no list (what the twin sends when the store's query failed) fails a
  // waiting request at once: the orders cached so far are not known to be all.
  for (const char* text : {R"({"orderId":"9","purchaseToken":"T-9"})", "", "[{\"orderId\":\"9\""}) {
    SCOPED_TRACE(text);
    auto request = agent->callGetHistoryOrders("42");
    env.SendFromTwin("recvHistoryOrders", text);
    ASSERT_TRUE(request.IsCompleted());
    EXPECT_TRUE(request.IsFaulted());
    EXPECT_THROW(request.Result(), Platform::JsonException);
  }
  EXPECT_EQ(env.env.log.Count(Platform::LogType::Error, "XiaoMiGlobalPayAgent recvHistoryOrders error:"), 3u);
  EXPECT_FALSE(env.env.log.Contains("T-9"));
  // The cache stays: the next answer completes with every order seen.
  auto third = agent->callGetHistoryOrders("42");
  env.SendFromTwin("recvHistoryOrders", R"([{"isFinish":true}])");
  ASSERT_TRUE(third.IsCompleted());
  EXPECT_EQ(third.Result().size(), 2u);
}

}  // namespace
}  // namespace Halvern::Agent
