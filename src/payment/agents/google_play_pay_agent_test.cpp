#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "agent_hub/util/crypt_settings.h"
#include "agent_hub/util/encrypt_handler.h"
#include "payment/agents/google_play_pay_agent.h"
#include "payment/agents/store_manager_iap.h"
#include "payment/agents/testing/channel_pay_environment.h"
#include "payment/agents/testing/unreadable_files.h"
#include "platform/base/files.h"
#include "platform/base/settings.h"
#include "platform/engine/application.h"
#include "platform/json/json.h"

namespace Halvern::Agent {
namespace {

using Platform::Android::FakeAndroid;
using Platform::Android::FakePayOutcome;
using Platform::Json::ParseDocument;
using Info = BasePayAgent::ProductRequestInfo;
using CacheOrder = BasePayAgent::CacheOrderInfo;

// A build whose one pay agent is the Google Play agent over the fake store's twin.
struct GooglePlayBuild {
  explicit GooglePlayBuild(bool link = true)
      : agent(env.Start<GooglePlayPayAgent>("GooglePlayPayAgent", "GooglePlayPay", link)) {}

  // The twin's "hasSendPurchaseFinish" as the Java side sets it.
  void TwinSending(bool sending) {
    env.env.Side().Twin(env.Channel().TwinClass()).SetField("hasSendPurchaseFinish", !sending);
  }
  void SendHistory(const std::string& batch) { env.SendFromTwin("recvHistoryOrders", batch); }
  std::vector<std::string> CachedIds() const {
    std::vector<std::string> ids;
    if (auto cache = agent->LoadOrderCaches())
      for (const auto& order : cache->orderList) ids.push_back(order.ThirdPartyOrderId);
    return ids;
  }

  ChannelPayEnvironment env;
  std::shared_ptr<GooglePlayPayAgent> agent;
};

std::string CachePath() {
  return (std::filesystem::path(Platform::Application::PersistentDataPath()) / "OCahce.txt").string();
}

std::vector<std::string> Ids(const std::vector<ParamPay>& orders) {
  std::vector<std::string> ids;
  for (const auto& order : orders) ids.push_back(order.channelOrderId);
  return ids;
}

// ---- purchases ----

TEST(GooglePlayPayAgent, PaymentsAreReportedFromTheTwinsJsonAndALegacyPurchaseIsAFailure) {
  GooglePlayBuild gp;
  auto& env = gp.env;
  gp.agent->callPay("1001", "gem_60", "60 Gems", 599, R"({"sku_id":"s"})");
  EXPECT_EQ(env.TwinCalls("callPay").at(0).Text(3), "599");
  ASSERT_TRUE(env.engine().RunUntil([&] { return env.reports.Count() == 1; }));
  const auto order = env.Channel().Orders().at(0);
  const PayReport paid = env.reports.At(0);
  EXPECT_EQ(paid.state, PayState::Success);
  EXPECT_EQ(paid.pay.orderId, "1001");
  EXPECT_EQ(paid.pay.productId, "gem_60");
  EXPECT_EQ(paid.pay.purchaseToken, order.purchase_token);
  EXPECT_EQ(paid.pay.channelOrderId, order.channel_order_id);
  EXPECT_EQ(paid.pay.extra, R"({"sku_id":"s"})");

  // The store holds a purchase of another account's order: it carries no order id of ours.
  env.Channel().Update([](auto& script) { script.callback_order_id = ""; });
  gp.agent->callPay("1002", "gem_60", "60 Gems", 599, "");
  ASSERT_TRUE(env.engine().RunUntil([&] { return env.reports.Count() == 2; }));
  EXPECT_EQ(env.reports.At(1).state, PayState::Fail);
  EXPECT_EQ(env.reports.At(1).pay.extra, R"({"Reason":"Has A Legacy Order Need To Band!","ErrorCode":10001})");

  env.Channel().Update([](auto& script) {
    script.callback_order_id.reset();
    script.outcome = FakePayOutcome::Cancel;
  });
  gp.agent->callPay("1003", "gem_60", "60 Gems", 599, "");
  ASSERT_TRUE(env.engine().RunUntil([&] { return env.reports.Count() == 3; }));
  EXPECT_EQ(env.reports.At(2).state, PayState::Cancel);
  EXPECT_EQ(env.reports.At(2).pay.orderId, "1003");
  EXPECT_EQ(env.env.log.Count(order.purchase_token), 0u);
}

TEST(GooglePlayPayAgent, CallbackTextsBecomeRecordsMemberByMember) {
  GooglePlayBuild gp;
  struct Case {
    const char* text;
    std::optional<ParamPay> expected;
  };
  const Case cases[] = {
      {"", std::nullopt},
      {"not json", std::nullopt},
      {R"(["orderId"])", std::nullopt},
      {R"({"orderId":"7","productId":"p","purchaseToken":"T","channelOrderId":"GPA.1","extra":"{}"})",
       ParamPay{.orderId = "7", .productId = "p", .purchaseToken = "T", .channelOrderId = "GPA.1", .extra = "{}"}},
      // Other values keep their JSON text; absent and null members stay empty; type names choose nothing.
      {R"({"$type":"System.Object","orderId":9007199254740993,"extra":{"a":[1,2]},"productId":null})",
       ParamPay{.orderId = "9007199254740993", .extra = R"({"a":[1,2]})"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::optional<ParamPay> pay = gp.agent->ConvertArgToPurchaseInfo(c.text);
    ASSERT_EQ(pay.has_value(), c.expected.has_value());
    if (!pay) continue;
    EXPECT_EQ(pay->orderId, c.expected->orderId);
    EXPECT_EQ(pay->productId, c.expected->productId);
    EXPECT_EQ(pay->purchaseToken, c.expected->purchaseToken);
    EXPECT_EQ(pay->channelOrderId, c.expected->channelOrderId);
    EXPECT_EQ(pay->extra, c.expected->extra);
  }
  EXPECT_TRUE(gp.env.env.log.Contains("google ConvertArgToPurchaseInfo is null or empty"));
  // A callback without a record reports nothing, and its text stays out of the log.
  gp.env.SendFromTwin("recvPaySuccess", R"({"orderId":"1","purchaseToken":"SECRET)");
  EXPECT_EQ(gp.env.reports.Count(), 0u);
  EXPECT_EQ(gp.env.env.log.Count("SECRET"), 0u);

  // A restored order is read the same way.
  std::vector<ParamPay> restored;
  auto subscription = gp.env.Hub().Callback().onRestoreSuccess.Subscribe(
      [&](const ParamPay& pay, const auto&) { restored.push_back(pay); });
  gp.env.SendFromTwin("recvRestoreOrder", R"({"orderId":"8","channelOrderId":"GPA.8"})");
  ASSERT_EQ(restored.size(), 1u);
  EXPECT_EQ(restored[0].channelOrderId, "GPA.8");
}

// ---- product details ----

// The store sells gem_60 at 19.99 and gem_300 at 0.29; the requests ask gem_300 first and one
// product the store does not sell.
void SellGems(GooglePlayBuild& gp, size_t batch) {
  gp.env.Channel().Update([batch](auto& script) {
    script.product_batch = batch;
    script.products = {
        {.id = "gem_60", .price = "19.99", .iso_currency_code = "USD", .localized_price = "$19.99", .title = "60 Gems"},
        {.id = "gem_300", .price = "0.29", .iso_currency_code = "USD", .localized_price = "$0.29", .title = "300 Gems"},
    };
  });
}
std::vector<Info> GemRequests() {
  return {{.id = "gem_300", .SkuPayType = SkuPayType::GooglePlay},
          {.id = "gone", .SkuPayType = SkuPayType::GooglePlay},
          {.id = "gem_60", .SkuPayType = SkuPayType::GooglePlay}};
}

TEST(GooglePlayPayAgent, TheLastProductBatchAnswersTheQueryWithExactPricesInRequestOrder) {
  for (size_t batch : {0u, 1u}) {
    SCOPED_TRACE(batch);
    GooglePlayBuild gp;
    auto& env = gp.env;
    SellGems(gp, batch);
    ASSERT_TRUE(env.engine().RunUntil([&] { return gp.agent->SdkInited(); }));
    gp.agent->callRequestProductInfo(GemRequests());
    auto query = gp.agent->callGetMetaProductsInfo();
    EXPECT_TRUE(env.env.log.Contains("GooglePlayPayAgent版本：0.5.40"));
    ASSERT_TRUE(env.engine().RunUntil([&] { return query.IsCompleted(); }));
    const auto answer = query.Result();
    ASSERT_TRUE(answer.isOk);
    ASSERT_EQ(answer.Data->size(), 2u);
    EXPECT_EQ(answer.Data->at(0).id, "gem_300");
    EXPECT_EQ(answer.Data->at(0).price, "0.29");
    EXPECT_EQ(answer.Data->at(1).price, "19.99");
    EXPECT_EQ(answer.Data->at(1).isoCurrencyCode, "USD");
    EXPECT_EQ(answer.Data->at(1).localizedPrice, "$19.99");
    auto gem = Config::StoreManagerIAP::Instance().GetProduct("gem_60");
    ASSERT_TRUE(gem);
    EXPECT_EQ(gem->price, 1999) << "not 1998";
    EXPECT_EQ(gem->displayName, "60 Gems");
    EXPECT_EQ(Config::StoreManagerIAP::Instance().GetProduct("gem_300")->price, 29);
    EXPECT_TRUE(gp.agent->callHasFetchProductFinish());
    EXPECT_TRUE(env.env.log.Contains("[中台] GooglePlay Pay 完成sku拉取 ，数量2"));
    // The records reach the module log without their receipts.
    EXPECT_TRUE(env.env.log.Contains("[MT] GooglePlayPayAgent"));
    EXPECT_EQ(env.env.log.Count("fake-receipt"), 0u);
    EXPECT_EQ(env.env.log.Count("GPA.fake"), 0u);

    // Fetched once: the next query answers at once, without the store's price texts.
    const size_t asked = env.TwinCalls("callRequestProductInfo").size();
    auto again = gp.agent->callGetMetaProductsInfo();
    ASSERT_TRUE(again.IsCompleted());
    EXPECT_EQ(again.Result().Data->size(), 2u);
    EXPECT_FALSE(again.Result().Data->at(0).localizedPrice.has_value());
    EXPECT_EQ(env.TwinCalls("callRequestProductInfo").size(), asked);
    EXPECT_TRUE(env.env.log.Contains("中台：GooglePlay 已经拉取过商品信息，直接返回，count:2"));
  }
}

TEST(GooglePlayPayAgent, AProductQueryFailsWhenItCannotBeAskedAndWaitsOutUnfinishedAnswers) {
  GooglePlayBuild gp(/*link=*/false);
  auto& env = gp.env;
  auto& agent = gp.agent;
  SellGems(gp, 0);
  EXPECT_FALSE(agent->callGetMetaProductsInfo().Result().isOk);
  EXPECT_TRUE(env.env.log.Contains("Googel pay agent callGetMetaProductsInfo Fail . Not initialized."));

  env.Link();
  ASSERT_TRUE(env.engine().RunUntil([&] { return agent->SdkInited(); }));
  EXPECT_FALSE(agent->callGetMetaProductsInfo().Result().isOk);
  EXPECT_TRUE(env.env.log.Contains("------还未设置需要向谷歌拉取的商品列表------时机不对哈"));

  // Billing is not available: the pending query fails and the next one asks again.
  env.Channel().Update([](auto& script) { script.products_ready = false; });
  agent->callRequestProductInfo(GemRequests());
  auto refused = agent->callGetMetaProductsInfo();
  ASSERT_TRUE(env.engine().RunUntil([&] { return refused.IsCompleted(); }));
  EXPECT_FALSE(refused.Result().isOk);
  EXPECT_TRUE(refused.Result().Data->empty());
  EXPECT_TRUE(env.env.log.Contains("中台：Google Play Not Init1！"));
  EXPECT_FALSE(agent->callHasFetchProductFinish());

  // One query is pending for the class: a newer one replaces the older for good.
  env.Channel().Update([](auto& script) { script.products_ready = true; });
  auto replaced = agent->callGetMetaProductsInfo();
  auto query = agent->callGetMetaProductsInfo();
  ASSERT_TRUE(env.engine().RunUntil([&] { return query.IsCompleted(); }));
  EXPECT_TRUE(query.Result().isOk);

  // Answers without the finish record, unreadable ones and records without metadata change
  // no query and add no product.
  for (const char* text : {"no new product to request", R"([{"id":"x","isFinish":"yes"}])",
                           R"([{"id":"late","isFinish":false}])"})
    env.SendFromTwin("recvProductInfoSuccess", text);
  EXPECT_TRUE(env.env.log.Contains("recvProductInfoSuccess Catch Exception!  "));
  EXPECT_TRUE(env.env.log.Contains("有SKU metadata为空 isFinishFalse"));
  EXPECT_FALSE(Config::StoreManagerIAP::Instance().GetProduct("late"));
  EXPECT_FALSE(replaced.IsCompleted());
}

// ---- history ----

TEST(GooglePlayPayAgent, AFetchEndsWhenTheAnnouncedOrdersArrivedWhereverTheEndRecordComes) {
  struct Case {
    size_t batch;
    bool end_first;
  };
  for (const Case c : {Case{0, false}, Case{1, false}, Case{2, true}, Case{1, true}}) {
    SCOPED_TRACE(std::to_string(c.batch) + (c.end_first ? " end first" : " end last"));
    GooglePlayBuild gp;
    auto& env = gp.env;
    env.Channel().Update([&](auto& script) {
      script.history_batch = c.batch;
      script.history_end_first = c.end_first;
    });
    for (const char* id : {"GPA.1", "GPA.2", "GPA.3"})
      env.Channel().AddOrder({.order_id = "100", .product_id = "gem_60", .channel_order_id = id});
    const std::string token = env.Channel().Orders().at(0).purchase_token;

    auto history = gp.agent->callGetHistoryOrders("u-1");
    EXPECT_EQ(env.TwinCalls("callRestoreAllUnConsumeProducts").at(0).Text(0), "u-1");
    ASSERT_TRUE(env.engine().RunUntil([&] { return history.IsCompleted(); }));
    const auto orders = history.Result();
    EXPECT_EQ(Ids(orders), (std::vector<std::string>{"GPA.1", "GPA.2", "GPA.3"}));
    EXPECT_EQ(orders[0].orderId, "100");
    EXPECT_EQ(orders[0].purchaseToken, token);
    EXPECT_TRUE(gp.agent->callHasFetchPurchaseFinish());
    EXPECT_EQ(gp.agent->currentWait, 0);
    EXPECT_EQ(env.env.log.Count(token), 0u);

    // A confirmed order leaves the store's history.
    gp.agent->callConfirmPaySuccess("GPA.2");
    auto next = gp.agent->callGetHistoryOrders("u-1");
    ASSERT_TRUE(env.engine().RunUntil([&] { return next.IsCompleted(); }));
    EXPECT_EQ(Ids(next.Result()), (std::vector<std::string>{"GPA.1", "GPA.3"}));
  }
}

TEST(GooglePlayPayAgent, EveryFetchWaitsForItsOwnEndRecord) {
  GooglePlayBuild gp;
  auto& env = gp.env;
  auto& agent = gp.agent;
  env.Channel().Update([](auto& script) { script.answer_history = false; });

  // First fetch: an end record announcing nothing ends it at once, empty.
  auto first = agent->callGetHistoryOrders("");
  EXPECT_FALSE(agent->callHasFetchPurchaseFinish()) << "the twin is sending";
  gp.SendHistory(R"([{"orderId":"-1","extra":"0"}])");
  ASSERT_TRUE(env.engine().RunUntil([&] { return first.IsCompleted(); }));
  EXPECT_TRUE(first.Result().empty());

  // Second fetch: its first order must not end it on the last fetch's count; more orders than
  // announced still end it.
  auto second = agent->callGetHistoryOrders("");
  gp.SendHistory(R"([{"orderId":"1","channelOrderId":"GPA.1"}])");
  env.engine().RunFrames(2);
  EXPECT_FALSE(second.IsCompleted());
  EXPECT_EQ(agent->needWaitPurchaseCount, std::numeric_limits<int32_t>::max());
  gp.SendHistory(R"([{"orderId":"-1","extra":"1"},{"orderId":"2","channelOrderId":"GPA.2"}])");
  ASSERT_TRUE(env.engine().RunUntil([&] { return second.IsCompleted(); }));
  EXPECT_EQ(Ids(second.Result()), (std::vector<std::string>{"GPA.1", "GPA.2"}));

  // A request while the twin still sends starts nothing and shares the fetch under way.
  auto third = agent->callGetHistoryOrders("");
  auto joined = agent->callGetHistoryOrders("");
  EXPECT_EQ(env.TwinCalls("callRestoreAllUnConsumeProducts").size(), 3u);
  EXPECT_TRUE(env.env.log.Contains("[中台]get googel history orders"));
  // An answer that cannot be read, or an end record without a number, fails its callback; the
  // orders read before it stay.
  gp.SendHistory("not json");
  gp.SendHistory(R"([{"orderId":"3","channelOrderId":"GPA.3"},{"orderId":"-1","extra":"x"}])");
  env.engine().RunFrames(2);
  EXPECT_FALSE(joined.IsCompleted());
  gp.SendHistory(R"([{"orderId":"-1","extra":"1"}])");
  ASSERT_TRUE(env.engine().RunUntil([&] { return joined.IsCompleted() && third.IsCompleted(); }));
  EXPECT_EQ(Ids(joined.Result()), (std::vector<std::string>{"GPA.3"}));
}

TEST(GooglePlayPayAgent, OrdersTheTwinSendsBeforeAnyRequestAnswerTheFirstRequest) {
  GooglePlayBuild gp;
  gp.TwinSending(true);
  auto history = gp.agent->callGetHistoryOrders("");
  EXPECT_TRUE(gp.env.TwinCalls("callRestoreAllUnConsumeProducts").empty());
  gp.SendHistory(R"([{"orderId":"1","channelOrderId":"GPA.1"},{"orderId":"-1","extra":"1"}])");
  ASSERT_TRUE(gp.env.engine().RunUntil([&] { return history.IsCompleted(); }));
  EXPECT_EQ(Ids(history.Result()), (std::vector<std::string>{"GPA.1"}));
}

// Purchases a restore kept before it consumed them come back in every history, after the
// twin's orders, but for one the twin still holds.
TEST(GooglePlayPayAgent, AHistoryAnswersTheKeptPurchasesTheTwinNoLongerHolds) {
  GooglePlayBuild gp;
  auto& env = gp.env;
  const auto held = env.Channel().AddOrder({.order_id = "8", .product_id = "gem_60", .channel_order_id = "GPA.8"});
  const CacheOrder consumed{.ProductId = "gem_60", .ThirdPartyOrderId = "GPA.7", .PurchaseToken = "TOKEN-7",
                            .OrderId = "7", .Created_at = Platform::DateTime(2024, 5, 1, 8), .Extra = "extra-7"};
  gp.agent->callSaveOrder2KeyChain({consumed, {.ProductId = "gem_60", .ThirdPartyOrderId = "GPA.8",
                                               .PurchaseToken = held.purchase_token, .OrderId = "8"}});
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    auto history = gp.agent->callGetHistoryOrders("");
    ASSERT_TRUE(env.engine().RunUntil([&] { return history.IsCompleted(); }));
    const auto orders = history.Result();
    ASSERT_EQ(Ids(orders), (std::vector<std::string>{"GPA.8", "GPA.7"}));
    EXPECT_EQ(orders[1].orderId, "7");
    EXPECT_EQ(orders[1].productId, "gem_60");
    EXPECT_EQ(orders[1].purchaseToken, "TOKEN-7");
    EXPECT_EQ(orders[1].extra, "extra-7");
    EXPECT_EQ(orders[1].dateTimeOffset, consumed.Created_at);
  }
  EXPECT_EQ(env.env.log.Count("TOKEN-7"), 0u);
  // Its claim's confirm ends it.
  gp.agent->callConfirmPaySuccess("GPA.7");
  auto after = gp.agent->callGetHistoryOrders("");
  ASSERT_TRUE(env.engine().RunUntil([&] { return after.IsCompleted(); }));
  EXPECT_EQ(Ids(after.Result()), (std::vector<std::string>{"GPA.8"}));
}

TEST(GooglePlayPayAgent, UnlinkedItNeitherFetchesNorAnswers) {
  GooglePlayBuild gp(/*link=*/false);
  auto never = gp.agent->callGetHistoryOrders("");
  gp.env.engine().RunFrames(3);
  EXPECT_FALSE(never.IsCompleted());
  EXPECT_FALSE(gp.agent->callHasFetchPurchaseFinish());
  EXPECT_EQ(FakeAndroid::Get().CallCount("callRestoreAllUnConsumeProducts"), 0u);
}

TEST(GooglePlayPayAgent, ThePlayersIdsReachTheTwin) {
  GooglePlayBuild gp;
  gp.agent->callSetTolvarUserId("u-7");
  gp.agent->callSetTolvarPlayerId("p-9");
  gp.agent->callRestoreOrder(ParamPay{.orderId = "1"});
  EXPECT_EQ(gp.env.TwinCalls("callSetTolvarUserId").at(0).Text(0), "u-7");
  EXPECT_EQ(gp.env.TwinCalls("callSetTolvarPlayerId").at(0).Text(0), "p-9");
}

// ---- the pending-order cache ----

TEST(GooglePlayPayAgent, TheCacheKeepsOrdersEncryptedAndPrivateAndLosesThemOnConfirmOrConsume) {
  GooglePlayBuild gp;
  auto& agent = gp.agent;
  EXPECT_FALSE(agent->LoadOrderCaches());
  const CacheOrder a{.ProductId = "gem_60", .ThirdPartyOrderId = "GPA.1", .PurchaseToken = "TOKEN-A", .OrderId = "1"};
  const CacheOrder b{.ProductId = "gem_60", .ThirdPartyOrderId = "GPA.2", .PurchaseToken = "TOKEN-B", .OrderId = "2"};
  agent->callSaveOrder2KeyChain({a, b});
  EXPECT_TRUE(gp.env.env.log.Contains("[中台] GooglePay 目前还未有订单缓存"));
  // Kept again (a later restore of another account): replaced, the cache does not grow.
  CacheOrder again = a;
  again.Extra = "again";
  agent->callSaveOrder2KeyChain({again});
  EXPECT_EQ(gp.CachedIds(), (std::vector<std::string>{"GPA.1", "GPA.2"}));
  EXPECT_EQ(agent->LoadOrderCaches()->orderList.at(0).Extra, "again");
  EXPECT_EQ(agent->GameConfigPath, CachePath());

  const std::string stored = Platform::Files::ReadAll(CachePath());
  EXPECT_EQ(stored.find("TOKEN-A"), std::string::npos);
  const auto document = ParseDocument(EncryptHandler::Decrypt(stored, CryptSettings::PendingOrderKey()));
  EXPECT_EQ(document["orderList"][0]["PurchaseToken"], "TOKEN-A") << "the file format";
  struct stat st {};
  ASSERT_EQ(::stat(CachePath().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // An id the cache does not hold leaves the file as it was; the close of a kept purchase keeps
  // it; one held twice (an older build appended) goes twice.
  agent->callConfirmPaySuccess("GPA.9");
  EXPECT_EQ(Platform::Files::ReadAll(CachePath()), stored);
  agent->callConfirmKeptPurchase("GPA.1");
  EXPECT_EQ(Platform::Files::ReadAll(CachePath()), stored);
  agent->SaveOrderCache({.orderList = {a, b, a}});
  agent->callConfirmPaySuccess("GPA.1");
  EXPECT_EQ(gp.CachedIds(), (std::vector<std::string>{"GPA.2"}));
  agent->callConsumeChannelOrder("GPA.2");
  EXPECT_TRUE(gp.CachedIds().empty());
  EXPECT_EQ(gp.env.TwinCalls("callConfirmPaySuccess").size(), 4u);
  EXPECT_TRUE(gp.env.env.log.Contains("callConfirmPaySuccess thirdPartyOrderId:GPA.2"));
  EXPECT_EQ(gp.env.env.log.Count("TOKEN-"), 0u);
}

TEST(GooglePlayPayAgent, ACacheThatDoesNotDecryptIsKeptAsideAndWrittenAnew) {
  GooglePlayBuild gp;
  auto& agent = gp.agent;
  agent->callSaveOrder2KeyChain({{.ThirdPartyOrderId = "GPA.1"}});
  const std::string foreign = Platform::Files::ReadAll(CachePath());
  // Another build's key: the file no longer reads.
  Platform::Settings::Override(std::string(CryptSettings::kScrambledPendingOrderKeyKey), "zzzzzz");
  EXPECT_FALSE(agent->LoadOrderCaches());
  EXPECT_TRUE(gp.env.env.log.Contains("[中台] GooglePlay 反序列化订单缓存失败！"));
  agent->callConfirmPaySuccess("GPA.1");
  agent->callSaveOrder2KeyChain({{.ThirdPartyOrderId = "GPA.2"}});
  EXPECT_EQ(gp.CachedIds(), (std::vector<std::string>{"GPA.2"}));
  EXPECT_EQ(Platform::Files::ReadAll(CachePath() + ".unreadable"), foreign) << "kept, byte for byte";
  Platform::Settings::ClearOverride(CryptSettings::kScrambledPendingOrderKeyKey);

  for (const char* text : {"", "not base64 at all"}) {
    Platform::Files::WriteAtomic(CachePath(), text);
    EXPECT_FALSE(agent->LoadOrderCaches()) << text;
  }
}

TEST(GooglePlayPayAgent, ACacheThatCannotBeReadIsNeverWrittenOver) {
  for (const auto& unreadable : Testing::UnreadableFiles()) {
    SCOPED_TRACE(unreadable.name);
    GooglePlayBuild gp;
    const std::string folder = std::filesystem::path(CachePath()).parent_path();
    std::filesystem::create_directories(folder);
    unreadable.make(CachePath());
    const auto before = Testing::Snapshot(folder, "OCahce.txt");
    EXPECT_FALSE(gp.agent->LoadOrderCaches());
    EXPECT_THROW(gp.agent->callSaveOrder2KeyChain({{.ThirdPartyOrderId = "GPA.1"}}), Platform::IOException);
    gp.agent->callConfirmPaySuccess("GPA.1");
    EXPECT_EQ(Testing::Snapshot(folder, "OCahce.txt"), before);
    EXPECT_TRUE(gp.env.env.log.Contains("[中台] GooglePlay order cache stays as it is: "));
  }
}

// A process killed at any point of a cache write leaves the old cache or the new one, each
// complete and readable.
TEST(GooglePlayPayAgent, AWriterKilledMidWriteLeavesACompleteCache) {
  GooglePlayBuild gp;
  auto& agent = gp.agent;
  auto cacheOf = [](char fill, size_t count) {
    GooglePlayPayAgent::OrderCaches cache;
    for (size_t i = 0; i < count; ++i)
      cache.orderList.push_back(
          {.ThirdPartyOrderId = std::string(1, fill) + std::to_string(i), .PurchaseToken = std::string(5000, fill)});
    return cache;
  };
  const auto small = cacheOf('a', 20);
  const auto large = cacheOf('b', 200);
  agent->SaveOrderCache(small);
  for (int round = 0; round < 10; ++round) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      try {
        for (int i = 0;; ++i) agent->SaveOrderCache(i % 2 ? small : large);
      } catch (...) {
      }
      ::_exit(1);  // never run the test's teardown in the child
    }
    ::usleep(5000 + round * 7000);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    auto cache = agent->LoadOrderCaches();
    ASSERT_TRUE(cache) << "round " << round;
    const size_t count = cache->orderList.size();
    EXPECT_TRUE(count == small.orderList.size() || count == large.orderList.size()) << count;
    EXPECT_EQ(cache->orderList.back().PurchaseToken.size(), 5000u);
  }
  EXPECT_EQ(gp.env.env.log.Count("反序列化订单缓存失败"), 0u);
}

}  // namespace
}  // namespace Halvern::Agent
