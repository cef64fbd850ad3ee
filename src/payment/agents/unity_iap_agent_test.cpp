/*
 * Drives the in-app-purchase agent against a scripted store on a simulated engine clock, and
 * checks what it reports, what it asks of the store and what it leaves in files and order records.
 * Typically a test sets the store's script, starts the agent, requests the products and pumps the
 * engine until a condition holds, because store answers arrive on later frames. Reports pile up in
 * the environment in order, so a test waits for the n-th one counted from its own start. Whether
 * the store has started is a static state of the agent class, not of one agent object.
 */
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include <gtest/gtest.h>

#include "agent_hub/util/file_util.h"
#include "payment/agents/testing/pay_agent_environment.h"
#include "payment/agents/testing/unreadable_files.h"
#include "payment/agents/unity_iap_agent.h"
#include "platform/engine/application.h"
#include "platform/json/json.h"
#include "platform/purchasing/desktop_store.h"

namespace Halvern::Agent {
namespace {

using Platform::DateTime;
using Platform::Purchasing::DesktopStore;
using Platform::Purchasing::PurchaseFailureReason;
using Platform::Purchasing::PurchaseOutcome;
using Platform::Purchasing::PurchaseScript;
using ConsumeType = BasePayAgent::ConsumeType;
using PayWay = BasePayAgent::PayWayOptionType;

// Requests() ties these SKU ids to product ids. The pre-pay query looks the product up by SKU id,
// while a purchase names the product id itself, so both forms appear below.
constexpr const char* kGemSku = "5f0c1d8e-0000-4000-8000-000000000001";
constexpr const char* kVipSku = "5f0c1d8e-0000-4000-8000-000000000002";
constexpr const char* kGoneSku = "5f0c1d8e-0000-4000-8000-000000000003";

// The zone belongs to the whole process, and tzset makes the C library read TZ again. A test that
// changes it affects later ones unless they set it themselves, which the fixture's constructor
// does.
void SetZone(const char* tz) {
  setenv("TZ", tz, 1);
  tzset();
}

// Fits refusals that the agent decides itself, whose extra is a JSON detail with an ErrorCode. A
// failure that comes from the store carries the receipt in extra instead.
BasePayAgent::PurchaseFailDetail DetailOf(const ParamPay& pay) {
  return Platform::Json::Parse<BasePayAgent::PurchaseFailDetail>(pay.extra);
}

class StoreAgentTest : public ::testing::Test {
 protected:
  StoreAgentTest() {
    SetZone("UTC0");
    store->AddProduct({.id = "gem_60", .price = "4.99", .currency = "USD"});
    store->AddProduct({.id = "vip", .type = Platform::Purchasing::ProductType::NonConsumable, .price = "9.99"});
    // Known to the store but not for sale: it takes part in the store's start and in the price
    // list, yet buying it is refused with the same code as an unknown product.
    store->AddProduct({.id = "gone", .available = false});
  }

  // Also sets the fixture's agent, which Pay() and Started() use, so a test has to call this or
  // Started() before Pay().
  std::shared_ptr<UnityIAPAgent> Make() { return agent = env.Start<UnityIAPAgent>(R"({"unityAgent": "UnityIAPAgent"})"); }
  static std::vector<BasePayAgent::ProductRequestInfo> Requests() {
    return {{.id = "gem_60", .consumeType = ConsumeType::Consumable, .skuId = kGemSku},
            {.id = "vip", .consumeType = ConsumeType::UnConsumable, .skuId = kVipSku},
            {.id = "gone", .consumeType = ConsumeType::Consumable, .skuId = kGoneSku}};
  }
  // The agent with the store started on the three products.
  std::shared_ptr<UnityIAPAgent> Started() {
    Make();
    agent->callRequestProductInfo(Requests());
    EXPECT_TRUE(env.engine().RunUntil([] { return UnityIAPAgent::Inited(); }));
    return agent;
  }
  // With a time, extra becomes {"CreatedAt":"2024-05-01T08:00:00Z"}; without one it is an empty
  // object, and the agent then takes the order time from the device clock.
  void Pay(const std::string& order, const std::string& product, const std::string& created_at = "") {
    agent->callPay(order, product, "Gems", 499, created_at.empty() ? "{}" : R"({"CreatedAt":")" + created_at + R"("})");
  }
  // n counts from 1 over all reports since the test began, so a second purchase waits for n = 2.
  // If the report does not come, the expectation fails and an empty report is returned, which
  // keeps the test from reading past the end.
  PayReport WaitReport(size_t n = 1) {
    EXPECT_TRUE(env.engine().RunUntil([&] { return env.reports.Count() >= n; }));
    return env.reports.Count() >= n ? env.reports.At(n - 1) : PayReport{};
  }

  // Members are built in this order, so the environment exists before the store is fetched, and
  // both exist before the constructor body adds the products.
  PayAgentEnvironment env;
  std::shared_ptr<DesktopStore> store = DesktopStore::Get();
  std::shared_ptr<UnityIAPAgent> agent;
};

TEST_F(StoreAgentTest, ReadyAtOnceTheStoreStartsWithTheRequestedProductsAndAnswersTheirPricesLate) {
  Platform::Application::SetCultureName("de-DE");
  // Ten seconds lies below the fifteen after which a product query gives up, so the early query
  // has to wait and then succeed. At nine seconds it must still be open.
  store->Script().init_delay_seconds = 10;
  Make();
  EXPECT_TRUE(agent->SdkInited()) << "ready before the store is";
  auto early = agent->callGetMetaProductsInfo();
  agent->callRequestProductInfo(Requests());
  ASSERT_EQ(store->Calls("Initialize").size(), 1u);
  EXPECT_EQ(store->Calls("Initialize")[0].args, (std::vector<std::string>{"gem_60", "vip", "gone"}));
  env.engine().RunFor(9);
  EXPECT_FALSE(early.IsCompleted());
  ASSERT_TRUE(env.engine().RunUntil([&] { return early.IsCompleted(); }));
  ASSERT_TRUE(early.Result().isOk);
  const auto& products = *early.Result().Data;
  ASSERT_EQ(products.size(), 3u);
  EXPECT_EQ(products[0].id, "gem_60");
  EXPECT_EQ(products[0].price, "4,99") << "the device's number format";
  EXPECT_EQ(products[0].isoCurrencyCode, "USD");
  EXPECT_FALSE(products[0].localizedPrice);

  // Once started, the store is not started again and the query answers at once.
  agent->callRequestProductInfo(Requests());
  EXPECT_EQ(store->Calls("Initialize").size(), 1u);
  // No frame runs between the call and this check, so the answer has to be complete when the call
  // returns.
  EXPECT_TRUE(agent->callGetMetaProductsInfo().IsCompleted());
}

TEST_F(StoreAgentTest, AProductQueryGivesUpWhenTheStoreDoesNotStartWithinFifteenSeconds) {
  store->Script().init_answers = false;
  Make();
  agent->callRequestProductInfo(Requests());
  auto query = agent->callGetMetaProductsInfo();
  // Stops just short of the fifteen-second limit; the RunUntil below then crosses it.
  env.engine().RunFor(14.9);
  EXPECT_FALSE(query.IsCompleted());
  ASSERT_TRUE(env.engine().RunUntil([&] { return query.IsCompleted(); }));
  EXPECT_FALSE(query.Result().isOk);
  // A timed-out answer still carries a list, an empty one, so a caller can go through Data without
  // a separate case for a missing value.
  EXPECT_TRUE(query.Result().Data && query.Result().Data->empty());
  EXPECT_TRUE(env.env.log.Contains("[中台] IAP 初始化超时 获取本地化价格信息失败！"));
}

TEST_F(StoreAgentTest, PrePayCancelsWithTheReasonWhileTheStoreCannotSellTheSku) {
  Make();
  // Result() is read with no frame in between, so this relies on the pre-pay answer being complete
  // on return. The product id stays the same in each call; the SKU id decides the outcome.
  auto answer = [&](const char* sku) { return agent->callPrePayInfo({.ProductId = "gem_60", .SkuId = sku}).Result(); };
  EXPECT_EQ(answer(kGemSku).PayWayOptionType, PayWay::Cancel);
  EXPECT_EQ(answer(kGemSku).Extra, "[中台] IAP还未初始化完成，无法购买！");

  agent->callRequestProductInfo(Requests());
  ASSERT_TRUE(env.engine().RunUntil([] { return UnityIAPAgent::Inited(); }));
  store->Script().can_make_payments = false;
  EXPECT_EQ(answer(kGemSku).Extra, "[中台]应用内购 (IAP) 可能在设备设置中受到限制");
  // Payments are allowed again first, so that the next answer can come from the SKU lookup and not
  // from the device restriction.
  store->Script().can_make_payments = true;
  EXPECT_EQ(answer("00000000-0000-0000-0000-00000000000f").Extra, "[中台]应用内购 (IAP) 未根据SkuId找到对应的可支付商品ID");
  EXPECT_EQ(answer("00000000-0000-0000-0000-00000000000f").PayWayOptionType, PayWay::Cancel);

  const auto select = answer(kGemSku);
  EXPECT_EQ(select.PayWayOptionType, PayWay::Select);
  // An empty Extra here means that no earlier transaction is held for the product; the
  // native-store test below covers the filled case.
  EXPECT_FALSE(select.Extra);
}

TEST_F(StoreAgentTest, AHandedOverPurchaseNamesItsOrderAndStaysOpenUntilConfirmed) {
  Started();
  Pay("42", "gem_60");
  const PayReport report = WaitReport();
  EXPECT_EQ(report.state, PayState::Success);
  EXPECT_EQ(report.pay.orderId, "42");
  EXPECT_EQ(report.pay.productId, "gem_60");
  ASSERT_FALSE(report.pay.channelOrderId.empty());
  EXPECT_EQ(report.pay.extra, R"({"OriginalTransactionId":")" + report.pay.channelOrderId + R"("})");
  EXPECT_TRUE(report.pay.purchaseToken.empty());
  EXPECT_FALSE(env.env.log.Contains(store->Apple()->appReceipt())) << "receipts never reach a log";

  const auto started = store->Calls("InitiatePurchase");
  ASSERT_EQ(started.size(), 1u);
  // The same GUID form of the order id goes out twice, as payload and as application user name, so
  // that the store's answer can be led back to the order.
  EXPECT_EQ(started[0].args[1], UnityIAPAgent::StringToUUID("42")) << "the order travels as the payload";
  EXPECT_EQ(store->Calls("SetApplicationUsername").at(0).args[0], UnityIAPAgent::StringToUUID("42"));
  EXPECT_FALSE(agent->pendingProductList.contains("gem_60")) << "the store's answer clears the pending state";
  // Handing over is not finishing: the transaction stays open in the store until the confirm,
  // although the product itself is already free to be bought again.
  ASSERT_EQ(store->OpenPurchases().size(), 1u);
  EXPECT_TRUE(store->Calls("ConfirmPendingPurchase").empty());

  agent->callConfirmPaySuccess(report.pay.channelOrderId);
  ASSERT_EQ(store->Calls("ConfirmPendingPurchase").size(), 1u);
  EXPECT_TRUE(store->OpenPurchases().empty());
  // Repeating a confirm is harmless to the store: the id is no longer recorded, so the call ends
  // in a log line and the confirm count stays at one.
  agent->callConfirmPaySuccess(report.pay.channelOrderId);
  EXPECT_EQ(store->Calls("ConfirmPendingPurchase").size(), 1u);
  EXPECT_TRUE(env.env.log.Contains("[中台] confirm thirdorderId:" + report.pay.channelOrderId + "not record"));
}

TEST_F(StoreAgentTest, AStartedPurchaseBlocksItsProductForTwoHundredThousandMilliseconds) {
  Started();
  // A silent store gives no answer, so the pending mark set by the first purchase is not cleared
  // and the time window alone decides.
  store->Script().otherwise.outcome = PurchaseOutcome::Silent;
  Pay("1", "gem_60", "2024-05-01T08:00:00Z");
  env.engine().RunFrames(2);
  struct Case {
    const char* created_at;
    bool starts;
  };
  // The starting case has to come last: it sets a new pending time, against which a later case
  // would be measured. The window is 200 seconds, or 3 minutes 20 seconds, from 08:00:00.
  const Case cases[] = {
      {"2024-05-01T08:03:19.999Z", false},  // 199,999 ms after the first
      {"2024-05-01T07:59:59Z", false},      // before it
      {"2024-05-01T08:03:20Z", true},       // 200,000 ms after it
  };
  // Counts refused purchases alone, since a purchase that starts in the silent store yields no
  // report to wait for.
  size_t fails = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.created_at);
    const size_t purchases = store->Calls("InitiatePurchase").size();
    Pay("2", "gem_60", c.created_at);
    env.engine().RunFrames(2);
    EXPECT_EQ(store->Calls("InitiatePurchase").size(), purchases + (c.starts ? 1 : 0));
    if (c.starts) continue;
    const PayReport report = WaitReport(++fails);
    EXPECT_EQ(report.state, PayState::Fail);
    EXPECT_EQ(report.pay.orderId, "2");
    EXPECT_EQ(DetailOf(report.pay).ErrorCode, UnityIAPAgent::kProductPending);
  }
  // The refused tries left the mark alone and the started one moved it from 08:00:00 to 08:03:20.
  // The file has to agree, as the next start loads it.
  EXPECT_EQ(agent->pendingProductList.at("gem_60"), DateTime(2024, 5, 1, 8, 3, 20));
  using States = Platform::OrderedMap<std::string, DateTime>;
  EXPECT_EQ(Platform::Json::Parse<States>(FileUtil::ReadFile(agent->PRODUCT_STATE_CACHE_PATH)).at("gem_60"),
            DateTime(2024, 5, 1, 8, 3, 20));
}

TEST_F(StoreAgentTest, TheOrderTimeIsTheServersExactUtcTimeElseTheDeviceClockRelabelledAsUtc) {
  // POSIX zone strings count westward, so CST-8 is eight hours ahead of UTC.
  SetZone("CST-8");
  env.engine().Clock().SetUtcMicros(DateTime(2026, 1, 1, 10).ToUnixSeconds() * 1000000);  // 18:00 on the device
  Started();
  store->Script().otherwise.outcome = PurchaseOutcome::Silent;
  struct Case {
    const char* created_at;
    std::optional<DateTime> expected;  // none: the device's clock reading
  };
  // Seven fraction digits are exact ticks of 100 nanoseconds: .1234567 adds 1,234,567 ticks. A
  // written offset is not accepted either, even +00:00, which names the same instant as Z; such
  // texts fall back to the device clock.
  const Case cases[] = {
      {"2024-05-01T08:00:00.123Z", DateTime(2024, 5, 1, 8, 0, 0, 123)},
      {"2024-05-01T08:00:00.1234567Z", DateTime(2024, 5, 1, 8).Add(Platform::TimeSpan(1234567))},
      {"2024-05-01T08:00:00Z", DateTime(2024, 5, 1, 8)},
      {"2024-05-01T08:00:00.12345678Z", std::nullopt},  // eight digits: no format takes it
      {"2024-05-01T08:00:00+00:00", std::nullopt},
      {"", std::nullopt},
  };
  int order = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.created_at);
    // The silent store leaves the last case's mark in place, and the first three order times lie
    // within one second, so without clearing the next purchase would be refused as pending.
    agent->pendingProductList.clear();
    // Compared with the kept time to the tick, so nothing may run the engine between this reading
    // and Pay().
    const DateTime local = DateTime::Now();
    ASSERT_EQ(local.OffsetMinutes(), 8 * 60);
    ASSERT_EQ(local.Hour(), 18);
    Pay(std::to_string(order++), "gem_60", c.created_at);
    ASSERT_TRUE(agent->pendingProductList.contains("gem_60"));
    // 18:00 at +08:00 is kept as 18:00 UTC.
    EXPECT_EQ(agent->pendingProductList.at("gem_60"), c.expected.value_or(DateTime::FromTicks(local.Ticks(), 0)));
  }
}

TEST_F(StoreAgentTest, StoreFailuresReportFailAndAllButACancellationCloseTheTransaction) {
  Started();
  struct Case {
    PurchaseFailureReason reason;
    bool confirmed;
  };
  const Case cases[] = {{PurchaseFailureReason::UserCancelled, false}, {PurchaseFailureReason::PaymentDeclined, true}};
  size_t n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(Platform::Purchasing::ToString(c.reason));
    // Scripted purchases are used up in order, one for each purchase started.
    store->Script().purchases.push_back({.outcome = PurchaseOutcome::Failed, .reason = c.reason});
    const size_t confirms = store->Calls("ConfirmPendingPurchase").size();
    Pay("42", "gem_60");
    const PayReport report = WaitReport(++n);
    EXPECT_EQ(report.state, PayState::Fail);
    EXPECT_EQ(report.pay.orderId, "42") << "from the purchase's application user name";
    EXPECT_EQ(report.pay.productId, "gem_60");
    EXPECT_NE(report.pay.extra.find("TransactionID"), std::string::npos) << "the receipt, for the payment feature";
    EXPECT_FALSE(env.env.log.Contains(report.pay.extra)) << "receipts never reach a log";
    EXPECT_EQ(store->Calls("ConfirmPendingPurchase").size(), confirms + (c.confirmed ? 1 : 0));
    EXPECT_FALSE(agent->pendingProductList.contains("gem_60"));
  }
  // Two purchases were made; the declined one was confirmed and so closed, which leaves one.
  EXPECT_EQ(store->OpenPurchases().size(), 1u) << "only the cancelled transaction stays open";
}

TEST_F(StoreAgentTest, APurchaseThatCannotStartReportsFailWithWhy) {
  store->Script().init_succeeds = false;
  Make();
  agent->callRequestProductInfo(Requests());
  // The failed start has to be noticed before the purchase below, or that purchase would meet a
  // start still under way instead of a retry.
  ASSERT_TRUE(env.engine().RunUntil([&] { return agent->_initFail; }));

  // The first purchase after a failed start retries the start; the purchase itself fails.
  store->Script().init_succeeds = true;
  Pay("7", "gem_60");
  EXPECT_EQ(store->Calls("Initialize").size(), 2u);
  EXPECT_TRUE(env.env.log.Contains(" [中台] IAP BuyProductID FAIL. Try Again"));
  ASSERT_TRUE(env.engine().RunUntil([] { return UnityIAPAgent::Inited(); }));

  struct Case {
    const char* order;
    const char* product;
    const char* extra;
    int32_t code;
  };
  // 99999999999999999999 is all digits but exceeds the 64-bit maximum of 9223372036854775807, so
  // it is as unreadable as 4x. [1] is valid JSON but no object, so it fails like text that does
  // not parse.
  const Case cases[] = {
      {"8", "nothing", "{}", UnityIAPAgent::kProductNotOffered},
      {"9", "gone", "{}", UnityIAPAgent::kProductNotOffered},
      {"4x", "gem_60", "{}", UnityIAPAgent::kOrderIdUnreadable},
      {"99999999999999999999", "gem_60", "{}", UnityIAPAgent::kOrderIdUnreadable},
      {"10", "gem_60", "not json", UnityIAPAgent::kExtraUnreadable},
      {"11", "gem_60", "[1]", UnityIAPAgent::kExtraUnreadable},
  };
  std::vector<std::pair<std::string, int32_t>> expected{{"7", UnityIAPAgent::kStoreNotReady}};
  for (const Case& c : cases) {
    agent->callPay(c.order, c.product, "Gems", 499, c.extra);
    expected.emplace_back(c.order, c.code);
  }
  // Counted right after the calls with no frame in between, so each of these refusals must be
  // reported inside callPay. The first entry is order 7, from the store that was not ready.
  ASSERT_EQ(env.reports.Count(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].first);
    EXPECT_EQ(env.reports.At(i).state, PayState::Fail);
    EXPECT_EQ(env.reports.At(i).pay.orderId, expected[i].first);
    EXPECT_EQ(DetailOf(env.reports.At(i).pay).ErrorCode, expected[i].second);
  }
  EXPECT_TRUE(store->Calls("InitiatePurchase").empty());
  // A refused purchase must leave no pending mark. Otherwise a corrected second try for the same
  // product would be blocked for the 200-second window.
  EXPECT_TRUE(agent->pendingProductList.empty());
}

TEST_F(StoreAgentTest, APaymentTheStoreStillHoldsAsPendingStaysOpenWithoutAReport) {
  Started();
  store->Script().purchases.push_back({.outcome = PurchaseOutcome::Deferred});
  Pay("42", "gem_60");
  ASSERT_TRUE(env.engine().RunUntil([&] { return store->OpenPurchases().size() == 1; }));
  // Two more frames give an unwanted report time to show up before the count is checked.
  env.engine().RunFrames(2);
  EXPECT_EQ(env.reports.Count(), 0u);
  EXPECT_TRUE(agent->_pendingProductsCache.empty());
  EXPECT_TRUE(env.env.log.Contains("[中台]奇怪的支付状态进入了！标记为Pending ,不处理！"));
}

TEST_F(StoreAgentTest, AnOldTransactionWithoutItsOrderIsMatchedToTheLatestOrderStartedBeforeIt) {
  Platform::Application::SetRunningPlatform(Platform::RuntimePlatform::IPhone);  // a device with a keychain
  Started();
  // The two cancelled purchases leave their records without a transaction stamp, so both stay
  // candidates for the third. That one comes back without a user name and has to be matched by its
  // time, 10:07.
  store->Script().purchases = {{.outcome = PurchaseOutcome::Failed, .reason = PurchaseFailureReason::UserCancelled},
                               {.outcome = PurchaseOutcome::Failed, .reason = PurchaseFailureReason::UserCancelled},
                               {.outcome = PurchaseOutcome::Paid, .with_username = false,
                                .purchase_date = DateTime(2024, 5, 1, 10, 7)}};
  // Order times lie 300 seconds apart, past the 200-second block, so each purchase starts whether
  // or not the one before has been answered. Of 10:00, 10:05 and 10:10, the latest before 10:07
  // belongs to order 42.
  Pay("41", "gem_60", "2024-05-01T10:00:00Z");
  Pay("42", "gem_60", "2024-05-01T10:05:00Z");
  WaitReport(2);
  Pay("43", "gem_60", "2024-05-01T10:10:00Z");  // after the store's purchase time
  const PayReport report = WaitReport(3);
  EXPECT_EQ(report.state, PayState::Success);
  EXPECT_EQ(report.pay.orderId, "42");
  ASSERT_TRUE(agent->GetOrderRecord());
  // Neither the cancellations nor the match removes a record; that waits for the confirm.
  EXPECT_EQ(agent->GetOrderRecord()->DataDictionary.at("gem_60").size(), 3u);

  // Without records (a device without a keychain) the purchase is still reported, without an order.
  Platform::Application::SetRunningPlatform(Platform::RuntimePlatform::Android);
  store->Script().purchases = {{.outcome = PurchaseOutcome::Paid, .with_username = false}};
  Pay("44", "vip", "2024-05-01T10:20:00Z");
  const PayReport bare = WaitReport(4);
  EXPECT_EQ(bare.state, PayState::Success);
  EXPECT_EQ(bare.pay.orderId, "");
  EXPECT_EQ(bare.pay.productId, "vip");
}

// An order's record ends with its purchase: stamped with the store's transaction when the store
// hands the purchase over, gone at its confirm; so a player's many purchases leave no records.
TEST_F(StoreAgentTest, OrderRecordsEndWithTheirPurchases) {
  Platform::Application::SetRunningPlatform(Platform::RuntimePlatform::IPhone);  // a device with a keychain
  Started();
  const std::string guid = UnityIAPAgent::StringToUUID("100");
  for (int i = 0; i < 40; ++i) {
    Pay(std::to_string(100 + i), i % 2 ? "vip" : "gem_60");
    const PayReport report = WaitReport(i + 1);
    ASSERT_EQ(report.state, PayState::Success);
    if (i == 0) {
      // Read before the confirm, which removes the record. Within a product, records are keyed by
      // the GUID form of the order id.
      const auto handed = agent->GetOrderRecord()->DataDictionary.at("gem_60").at(guid);
      EXPECT_EQ(handed.TransActionId, report.pay.channelOrderId) << "stamped at the hand-over";
    }
    agent->callConfirmPaySuccess(report.pay.channelOrderId);
  }
  const auto records = agent->GetOrderRecord();
  // Removing the last record writes back an empty list, so both an empty list and no list at all
  // count as clean.
  EXPECT_TRUE(!records || records->DataDictionary.empty());
}

// A store purchase that comes back without its order is never taken for an order that the store
// handed over already, confirmed or still waiting for its claim.
TEST_F(StoreAgentTest, ALatePurchaseWithoutItsOrderIsNeverTakenForAnOrderHandedOverAlready) {
  Platform::Application::SetRunningPlatform(Platform::RuntimePlatform::IPhone);
  // The second case gets a product of its own, so that records left by the first cannot influence
  // it.
  store->AddProduct({.id = "gem_300"});
  Make();
  auto requests = Requests();
  requests.push_back({.id = "gem_300"});
  agent->callRequestProductInfo(requests);
  ASSERT_TRUE(env.engine().RunUntil([] { return UnityIAPAgent::Inited(); }));
  struct Case {
    const char* product;
    bool confirmed;  // the earlier order's purchase
  };
  size_t n = 0;
  int order = 42;
  for (const Case& c : {Case{"gem_60", true}, Case{"gem_300", false}}) {
    SCOPED_TRACE(std::string(c.product) + (c.confirmed ? ": confirmed" : ": waiting for its claim"));
    const std::string earlier = std::to_string(order++);
    store->Script().purchases.push_back({.purchase_date = DateTime(2024, 5, 1, 10, 1)});
    Pay(earlier, c.product, "2024-05-01T10:00:00Z");
    const PayReport handed = WaitReport(++n);
    ASSERT_EQ(handed.pay.orderId, earlier);
    if (c.confirmed) agent->callConfirmPaySuccess(handed.pay.channelOrderId);

    // The purchase time 10:10 lies after the earlier order's 10:00 and before the new order's
    // 11:00. By time alone the earlier order would match; it must not, because its record is
    // either gone or stamped with another transaction.
    store->Script().purchases.push_back(
        {.with_username = false, .purchase_date = DateTime(2024, 5, 1, 10, 10)});
    Pay(std::to_string(order++), c.product, "2024-05-01T11:00:00Z");  // started after: not its record
    const PayReport late = WaitReport(++n);
    EXPECT_EQ(late.state, PayState::Success);
    EXPECT_EQ(late.pay.orderId, "");
  }
}

TEST_F(StoreAgentTest, PrePayNamesTheOrderOfATransactionTheNativeStoreStillHolds) {
  Platform::Application::SetRunningPlatform(Platform::RuntimePlatform::IPhone);
  Started();
  Pay("42", "gem_60", "2020-01-01T00:00:00Z");
  const PayReport paid = WaitReport();
  // The answer is a flag, the store's product id and the transaction id, joined by commas; a lone
  // 0 means that nothing is held.
  EXPECT_EQ(agent->GetPurchasingHasPending("gem_60"), "1,gem_60," + paid.pay.channelOrderId);
  EXPECT_EQ(agent->GetPurchasingHasPending("vip"), "0");

  const auto answer = agent->callPrePayInfo({.ProductId = "gem_60", .SkuId = kGemSku}).Result();
  EXPECT_EQ(answer.PayWayOptionType, PayWay::Select);
  const auto extra = Platform::Json::ParseDocument(*answer.Extra);
  // The ParamPay member is JSON text inside JSON, so it takes a second parse.
  const auto held = Platform::Json::Parse<ParamPay>(extra.at("ParamPay").get<std::string>());
  EXPECT_EQ(held.orderId, "42");
  EXPECT_EQ(held.channelOrderId, paid.pay.channelOrderId);
  EXPECT_EQ(agent->callPrePayInfo({.ProductId = "vip", .SkuId = kVipSku}).Result().Extra, std::nullopt);

  agent->callConfirmPaySuccess(paid.pay.channelOrderId);
  EXPECT_EQ(agent->GetPurchasingHasPending("gem_60"), "0");
  // Off Apple platforms the probe answers 0 without asking the store.
  Platform::Application::SetRunningPlatform(Platform::RuntimePlatform::Android);
  EXPECT_EQ(agent->GetPurchasingHasPending("gem_60"), "0");
}

TEST_F(StoreAgentTest, PendingProductsSurviveARestartAndExpire) {
  // At 08:05:00 the gem mark is 300 seconds old, past the 200-second window, while the vip mark is
  // 60 seconds old and still blocks.
  env.engine().Clock().SetUtcMicros(DateTime(2024, 5, 1, 8, 5).ToUnixSeconds() * 1000000);
  const std::string path = Platform::Application::PersistentDataPath() + "/productstate";
  // Written before the agent starts, because the start is what loads it.
  FileUtil::WriteFile(path, R"({"gem_60":"2024-05-01T08:00:00+00:00","vip":"2024-05-01T08:04:00+00:00"})");
  Started();
  // Loading keeps expired marks too; age is judged when a purchase asks.
  EXPECT_EQ(agent->pendingProductList.size(), 2u);
  EXPECT_TRUE(agent->AvailableProductToPurchase("gem_60", DateTime::UtcNow())) << "five minutes ago";
  EXPECT_FALSE(agent->AvailableProductToPurchase("vip", DateTime::UtcNow()));
  Pay("1", "vip");
  EXPECT_EQ(DetailOf(WaitReport().pay).ErrorCode, UnityIAPAgent::kProductPending);

  FileUtil::WriteFile(path, "not json");
  agent->pendingProductList.clear();
  agent->LoadProductStateFromCache();
  EXPECT_TRUE(agent->pendingProductList.empty());
  EXPECT_TRUE(env.env.log.Contains("LoadProductStateFromCache Error: "));
}

// A pending-product file that does not read is kept aside before a purchase writes a new one; one
// that cannot be read at all is never written over.
TEST_F(StoreAgentTest, ADamagedProductStateIsKeptAsideNotOverwritten) {
  const std::string path = Platform::Application::PersistentDataPath() + "/productstate";
  // The first text breaks off in the middle, the second is valid JSON of the wrong shape. Both
  // have to count as unreadable.
  const char* damaged[] = {R"({"gem_60":"2024-05-01T08:0)", R"(["gem_60"])"};
  FileUtil::WriteFile(path, damaged[0]);
  Started();
  store->Script().otherwise.outcome = PurchaseOutcome::Silent;
  Pay("1", "gem_60");
  EXPECT_TRUE(agent->pendingProductList.contains("gem_60"));
  EXPECT_TRUE(Platform::Json::ParseDocument(FileUtil::ReadFile(path)).contains("gem_60"));
  EXPECT_EQ(FileUtil::ReadFile(path + ".unreadable"), damaged[0]);
  FileUtil::WriteFile(path, damaged[1]);
  agent->LoadProductStateFromCache();
  // Removing a product also rewrites the file, so it has to set the damaged text aside just as a
  // purchase does.
  agent->RemoveProductStateFromCache("gem_60");
  EXPECT_EQ(FileUtil::ReadFile(path + ".unreadable"), damaged[0]) << "an earlier one is never replaced";
  EXPECT_EQ(FileUtil::ReadFile(path + ".unreadable.2"), damaged[1]);

  const std::string folder = Platform::Application::PersistentDataPath();
  for (const auto& unreadable : Testing::UnreadableFiles()) {
    SCOPED_TRACE(unreadable.name);
    // remove_all also clears a folder, should the case before have put one at this path.
    std::filesystem::remove_all(path);
    unreadable.make(path);
    // Taken before both the load and the save, so equality shows that neither of them wrote, moved
    // or added a file.
    const auto before = Testing::Snapshot(folder, "productstate");
    agent->LoadProductStateFromCache();
    agent->SaveProductStateToCache("vip", DateTime(2024, 5, 1, 8));
    EXPECT_TRUE(agent->pendingProductList.contains("vip")) << "the state holds in memory";
    EXPECT_EQ(Testing::Snapshot(folder, "productstate"), before);
  }
}

}  // namespace
}  // namespace Halvern::Agent
