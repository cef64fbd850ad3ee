/*
 * Checks how UnityIAPAgent remembers which order a store purchase belongs to and rebuilds past
 * orders from that. A numeric order id becomes a guid, is saved in the keychain under its product
 * with a start time, and is later matched by time to a receipt entry. A second keychain text holds
 * orders already tied to a transaction. The history call joins the receipt with both. The fixture
 * runs a started agent against a scripted desktop store, and several tests edit or damage the
 * keychain text between calls, relying on the agent reading it afresh.
 */
#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "payment/agents/testing/pay_agent_environment.h"
#include "payment/agents/testing/unreadable_files.h"
#include "payment/agents/unity_iap_agent.h"
#include "platform/engine/application.h"
#include "platform/engine/keychain.h"
#include "platform/json/json.h"
#include "platform/purchasing/desktop_store.h"

namespace Halvern::Agent {
namespace {

using Platform::DateTime;
using Platform::Purchasing::DesktopStore;
using Platform::Purchasing::InAppPurchaseReceipt;
using ConsumeType = BasePayAgent::ConsumeType;

// The id is a signed 64-bit number laid into the first three guid groups: the low 32 bits, the
// next 16, then the top 16. 1234567890123456789 is 0x112210f47de98115, so it becomes
// 7de98115-10f4-1122, while -1 fills all three groups with f. The last two groups are written as
// zeros.
TEST(StoreOrderIds, TravelAsGuidsAndComeBack) {
  struct Case {
    const char* order;
    const char* guid;
  };
  const Case cases[] = {
      {"1", "00000001-0000-0000-0000-000000000000"},
      {"1234567890123456789", "7de98115-10f4-1122-0000-000000000000"},
      {"-1", "ffffffff-ffff-ffff-0000-000000000000"},
      {"0", "00000000-0000-0000-0000-000000000000"},
      {"9223372036854775807", "ffffffff-ffff-7fff-0000-000000000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.order);
    EXPECT_EQ(UnityIAPAgent::StringToUUID(c.order), c.guid);
    EXPECT_EQ(UnityIAPAgent::UUIDToString(c.guid), c.order);
  }
  // The reader takes every usual form; the last two groups are ignored.
  for (const char* form : {"7DE98115-10F4-1122-0000-000000000000", "7de9811510f411220000000000000000",
                           "{7de98115-10f4-1122-0000-000000000000}", "7de98115-10f4-1122-abcd-0123456789ab"})
    EXPECT_EQ(UnityIAPAgent::UUIDToString(form), "1234567890123456789") << form;
  // The whole text must be a number that fits. 9223372036854775808 is one above the largest signed
  // 64-bit value, and an empty text, a trailing letter or a leading space throws instead of being
  // skipped or read as 0.
  for (const char* bad : {"", "12a", "9223372036854775808", " 1"})
    EXPECT_THROW(UnityIAPAgent::StringToUUID(bad), Platform::FormatException) << bad;
  EXPECT_THROW(UnityIAPAgent::UUIDToString("not-a-guid"), Platform::FormatException);
}

// Members are built in declaration order and destroyed in reverse, so the environment exists
// before the store is fetched and outlives both handles. The agent stays null until the
// constructor body starts it.
class StoreRecordsTest : public ::testing::Test {
 protected:
  // The platform is chosen before the agent starts. It has to be an Apple one for the history
  // tests, because a restore asked for on Android is refused.
  StoreRecordsTest() {
    Platform::Application::SetRunningPlatform(Platform::RuntimePlatform::IPhone);
    agent = env.Start<UnityIAPAgent>(R"({"unityAgent": "UnityIAPAgent"})");
  }
  // No transaction id is set here, so a record made this way is stored with a null TransActionId.
  UnityIAPAgent::OrderRecordItem Item(const std::string& order, DateTime at) const {
    return {.OrderId = UnityIAPAgent::StringToUUID(order), .DateTimeOffset = at};
  }

  PayAgentEnvironment env;
  std::shared_ptr<DesktopStore> store = DesktopStore::Get();
  std::shared_ptr<UnityIAPAgent> agent;
};

// Records are saved out of time order on purpose: order 3 is saved last but started between 1 and
// 2, so neither the first nor the last saved record can pass for the right answer.
TEST_F(StoreRecordsTest, TheOrderOfAStorePurchaseIsTheLatestStartedStrictlyBeforeIt) {
  agent->SaveOrderItem("gem_60", Item("1", DateTime(2024, 5, 1, 10, 0)));
  agent->SaveOrderItem("gem_60", Item("2", DateTime(2024, 5, 1, 10, 10)));
  agent->SaveOrderItem("gem_60", Item("3", DateTime(2024, 5, 1, 10, 5)));
  agent->SaveOrderItem("vip", Item("4", DateTime(2024, 5, 1, 9, 0)));
  ASSERT_TRUE(agent->GetOrderRecord());

  // Each call reads the records from the keychain again. An empty result means no match and is
  // passed through, since only a real guid can be turned back into an order id.
  auto order = [&](DateTime at, const char* product = "gem_60") {
    const std::string guid = agent->GetOrderId(agent->GetOrderRecord(), product, at);
    return guid.empty() ? std::string() : UnityIAPAgent::UUIDToString(guid);
  };
  // At 10:07 the records from 10:00 and 10:05 qualify and the one from 10:10 does not, so the
  // later of the two, order 3, is taken.
  EXPECT_EQ(order(DateTime(2024, 5, 1, 10, 7)), "3");
  EXPECT_EQ(order(DateTime(2024, 5, 1, 10, 5)), "1") << "a record at exactly the store's time is not taken";
  EXPECT_EQ(order(DateTime(2024, 5, 1, 11, 0)), "2");
  // Nothing for gem_60 started before 9:59. The vip record from 9:00 did, but records are searched
  // only within their own product.
  EXPECT_EQ(order(DateTime(2024, 5, 1, 9, 59)), "");
  EXPECT_EQ(order(DateTime(2024, 5, 1, 10, 7), "other"), "");
  EXPECT_EQ(agent->GetOrderId(std::nullopt, "gem_60", DateTime(2024, 5, 1, 11, 0)), "");

  // A record kept with an offset is compared by its clock reading, as if it were UTC.
  agent->SaveOrderItem("vip", Item("5", DateTime(2024, 5, 1, 10, 6, 0, 0, 8 * 60)));
  // As an instant, 10:06 at eight hours ahead is 02:06 UTC, which would lose to order 4 from 9:00.
  // Getting order 5 shows that the offset is ignored.
  EXPECT_EQ(order(DateTime(2024, 5, 1, 10, 7), "vip"), "5");

  // The stored form, and removal by the transaction id a hand-over stamps.
  const auto stored = Platform::Json::ParseDocument(Platform::Keychain::Load(UnityIAPAgent::SERVER_NAME));
  // The stored nesting is DataDictionary, then product id, then order guid, so one product can
  // hold several open orders at once.
  const auto& first = stored.at("DataDictionary").at("gem_60").at(UnityIAPAgent::StringToUUID("1"));
  EXPECT_EQ(first.at("TransActionId"), nullptr);
  EXPECT_EQ(first.at("DateTimeOffset"), "2024-05-01T10:00:00+00:00");
  auto edited = stored;
  // Both vip records get the same transaction id, so a single removal must take both. The three
  // gem_60 records still have a null id and must stay.
  edited["DataDictionary"]["vip"][UnityIAPAgent::StringToUUID("4")]["TransActionId"] = "T-4";
  edited["DataDictionary"]["vip"][UnityIAPAgent::StringToUUID("5")]["TransActionId"] = "T-4";
  Platform::Keychain::Save(UnityIAPAgent::SERVER_NAME, Platform::Json::Dump(edited));
  agent->RemoveOrderItemByThirdOrderId("T-4");
  EXPECT_FALSE(agent->GetOrderRecord()->DataDictionary.contains("vip")) << "an emptied product goes too";
  EXPECT_EQ(agent->GetOrderRecord()->DataDictionary.at("gem_60").size(), 3u);

  // Text that does not parse gives no value, which callers can tell apart from a record set that
  // is merely empty.
  Platform::Keychain::Save(UnityIAPAgent::SERVER_NAME, "not json");
  EXPECT_FALSE(agent->GetOrderRecord());
}

// These orders are keyed by order id, and each value is itself a JSON text inside the outer JSON,
// hence the second parse below. The purchase token is blanked before saving.
TEST_F(StoreRecordsTest, OurOrdersAreKeptWithoutTokenAndComeBackAsPayRecords) {
  const DateTime created(2024, 5, 1, 8, 0, 0, 0, 8 * 60);
  agent->callSaveOrder2KeyChain({
      {.ProductId = "gem_60", .ThirdPartyOrderId = "T-1", .PurchaseToken = "secret-token", .OrderId = "1001",
       .Created_at = created, .Extra = R"({"OriginalTransactionId":"T-1"})"},
      {.ProductId = "vip", .ThirdPartyOrderId = "T-2", .OrderId = "1002", .Created_at = created},
      {.ProductId = "gem_60", .ThirdPartyOrderId = "T-3", .OrderId = ""},  // no order id: not kept
  });
  const std::string kept = Platform::Keychain::Load(UnityIAPAgent::SERVER_NAME_KORVANE_ORDER);
  EXPECT_EQ(kept.find("secret-token"), std::string::npos);
  const auto document = Platform::Json::ParseDocument(kept);
  ASSERT_EQ(document.size(), 2u);
  EXPECT_EQ(Platform::Json::ParseDocument(document.at("1001").get<std::string>()).at("PurchaseToken"), nullptr);

  auto orders = agent->GetKorvaneOrder();
  ASSERT_TRUE(orders);
  ASSERT_EQ(orders->size(), 2u);
  const ParamPay& first = (*orders)[0];
  EXPECT_EQ(first.orderId, "1001");
  EXPECT_EQ(first.productId, "gem_60");
  EXPECT_EQ(first.channelOrderId, "T-1");
  EXPECT_EQ(first.extra, R"({"OriginalTransactionId":"T-1"})");
  EXPECT_EQ(first.purchaseToken, first.extra) << "the kept extra is what the claim sends";
  EXPECT_EQ(first.dateTimeOffset, created);
  EXPECT_FALSE(env.env.log.Contains(R"({"OriginalTransactionId":"T-1"})")) << "kept extras stay out of the log";

  // Closing the kept purchase in the store keeps it; its confirm ends it.
  agent->callConfirmKeptPurchase("T-1");
  EXPECT_EQ(agent->GetKorvaneOrder()->size(), 2u);
  // Removal goes by the store's transaction id although the entries are keyed by order id: T-1
  // takes out entry 1001 and leaves 1002.
  agent->RemoveOrderFromPendingKeychain("T-1");
  ASSERT_EQ(agent->GetKorvaneOrder()->size(), 1u);
  EXPECT_EQ(agent->GetKorvaneOrder()->at(0).orderId, "1002");

  // One unreadable entry makes the whole list unreadable.
  auto broken = Platform::Json::ParseDocument(Platform::Keychain::Load(UnityIAPAgent::SERVER_NAME_KORVANE_ORDER));
  // Order 1002 is still intact here, yet the result is no value instead of a partial list. An
  // empty text also counts as unreadable, not as an empty list.
  broken["1003"] = R"({"ProductId":"gem_60"})";  // no Created_at
  Platform::Keychain::Save(UnityIAPAgent::SERVER_NAME_KORVANE_ORDER, Platform::Json::Dump(broken));
  EXPECT_FALSE(agent->GetKorvaneOrder());
  Platform::Keychain::Save(UnityIAPAgent::SERVER_NAME_KORVANE_ORDER, "");
  EXPECT_FALSE(agent->GetKorvaneOrder());
}

// Covers text that can be read from the keychain but does not parse. A write then moves the old
// text to a side name and starts afresh, so the new order is kept and the damaged text remains
// available.
TEST_F(StoreRecordsTest, ADamagedKeptTextIsMovedAsideNeverReplacedByTheNextOrder) {
  const DateTime created(2024, 5, 1, 8, 0);
  // Each keychain name is paired with the agent call that writes to it, so the same steps run
  // against both stores.
  const std::pair<std::string, std::function<void()>> writes[] = {
      {UnityIAPAgent::SERVER_NAME, [&] { agent->SaveOrderItem("vip", Item("7", created)); }},
      {UnityIAPAgent::SERVER_NAME_KORVANE_ORDER,
       [&] { agent->callSaveOrder2KeyChain({{.ProductId = "vip", .OrderId = "7", .Created_at = created}}); }},
  };
  // Cut off by a crash, and a second, later damage.
  const std::string first = R"({"DataDictionary":{"gem_60":{"00000001-0000-0000-0000-000000000000":{"OrderId":)";
  const std::string second = R"({"1001": 5)";
  for (const auto& [service, write] : writes) {
    SCOPED_TRACE(service);
    Platform::Keychain::Save(service, first);
    write();
    EXPECT_TRUE(env.env.log.Contains("[中台] The keychain's " + service + " does not read, kept aside: "));
    EXPECT_EQ(Platform::Keychain::Load(service + ".unreadable"), first);
    // The second damage replaces the order written just before. Its side copy needs a new name,
    // because .unreadable is already taken by the first.
    Platform::Keychain::Save(service, second);
    write();
    EXPECT_EQ(Platform::Keychain::Load(service + ".unreadable"), first) << "an earlier one is never replaced";
    EXPECT_EQ(Platform::Keychain::Load(service + ".unreadable.2"), second);
  }
  // Each store now holds the new order only.
  EXPECT_EQ(agent->GetOrderRecord()->DataDictionary.size(), 1u);
  ASSERT_EQ(agent->GetKorvaneOrder()->size(), 1u);
  EXPECT_EQ(agent->GetKorvaneOrder()->at(0).orderId, "7");
}

// Unlike damaged text, a stored text that cannot be read at all is not moved aside: its content is
// unknown, so each change gives up and leaves the folder as it was.
TEST_F(StoreRecordsTest, AKeptTextThatCannotBeReadIsLeftAsItIsByEveryChange) {
  const std::string folder = std::filesystem::path(Platform::Keychain::PathOf(UnityIAPAgent::SERVER_NAME)).parent_path();
  for (const auto& unreadable : Testing::UnreadableFiles()) {
    SCOPED_TRACE(unreadable.name);
    // The folder is emptied for each kind of unreadable file, so leftovers from one round cannot
    // enter the next snapshot.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    for (const char* service : {UnityIAPAgent::SERVER_NAME, UnityIAPAgent::SERVER_NAME_KORVANE_ORDER})
      unreadable.make(Platform::Keychain::PathOf(service));
    const auto before = Testing::Snapshot(folder);

    agent->SaveOrderItem("gem_60", Item("1", DateTime(2024, 5, 1, 10, 0)));
    agent->RemoveOrderItemByThirdOrderId("T-1");
    // The restore must not close purchases it could not keep: the keep fails.
    const BasePayAgent::CacheOrderInfo order{.ProductId = "gem_60", .ThirdPartyOrderId = "T-1", .OrderId = "1001"};
    // The two saves fail differently. SaveOrderItem logs and returns, while this one also throws,
    // so its caller learns that the orders were not kept.
    EXPECT_THROW(agent->callSaveOrder2KeyChain({order}), Platform::IOException);
    agent->RemoveOrderFromPendingKeychain("T-1");
    EXPECT_FALSE(agent->GetOrderRecord());
    EXPECT_FALSE(agent->GetKorvaneOrder());
    EXPECT_EQ(Testing::Snapshot(folder), before) << "nothing replaced, moved or added";
    EXPECT_TRUE(env.env.log.Contains("[中台] SaveOrderItem: the order records stay as they are: "));
    EXPECT_TRUE(env.env.log.Contains("[中台] callSaveOrder2KeyChain: "));
  }
}

TEST_F(StoreRecordsTest, TheNewestReceiptEntryOfAProductCountsUnlessItIsAnExpiredSubscription) {
  // Expiry is judged against the current time, so all dates are set relative to now and the
  // outcome does not depend on the day the test runs.
  const DateTime now = DateTime::UtcNow();
  UnityIAPAgent::AppleReceipt receipt{{
      {"gem", "t1", "t1", now.AddDays(-2), now.AddDays(-2), 1},
      {"gem", "t2", "t2", now.AddDays(-1), now.AddDays(-1), 1},
      {"sub", "s1", "s0", now.AddDays(-40), now.AddDays(-70), 3, now.AddDays(-10)},
      {"sub", "s2", "s0", now.AddDays(-5), now.AddDays(-70), 3, now.AddDays(25)},
      {"old", "o1", "o0", now.AddDays(-5), now.AddDays(-70), 3, now.AddDays(-1)},
  }};
  EXPECT_EQ(agent->GetAppleInAppPurchaseReceiptByProductId(receipt, "gem")->transactionID, "t2");
  // Entry s2 was bought 5 days ago against 40 for s1, and it runs for another 25 days. The only
  // entry of "old" ended yesterday, so that product gives no value, just like an unknown one.
  EXPECT_EQ(agent->GetAppleInAppPurchaseReceiptByProductId(receipt, "sub")->transactionID, "s2");
  EXPECT_FALSE(agent->GetAppleInAppPurchaseReceiptByProductId(receipt, "old"));
  EXPECT_FALSE(agent->GetAppleInAppPurchaseReceiptByProductId(receipt, "none"));
  EXPECT_FALSE(agent->GetAppleInAppPurchaseReceiptByProductId(std::nullopt, "gem"));
  // Only an expired subscription makes the state invalid. A product without an entry, or a missing
  // receipt, counts as valid, so an empty lookup result must not be taken for an invalid state.
  EXPECT_TRUE(agent->isValidPurchaseState(receipt, "sub"));
  EXPECT_FALSE(agent->isValidPurchaseState(receipt, "old"));
  EXPECT_TRUE(agent->isValidPurchaseState(receipt, "none"));
  EXPECT_TRUE(agent->isValidPurchaseState(std::nullopt, "old"));

  // Bad input gives no value and does not throw. The last text is well-formed base64, so decoding
  // alone is not enough to get a receipt.
  EXPECT_FALSE(agent->getAppleReceiptFromBase64String(""));
  EXPECT_FALSE(agent->getAppleReceiptFromBase64String("%%%"));
  EXPECT_FALSE(agent->getAppleReceiptFromBase64String("bm90IGEgcmVjZWlwdA=="));
}

// Each source adds one case: gem_60 has a saved order, gem_300 has none and is consumable, vip has
// none but is non-consumable, and order 9 comes from the kept orders. Three of the four reach the
// result.
TEST_F(StoreRecordsTest, HistoryJoinsTheReceiptsOrdersAndOursAndDropsConsumablesWithoutAnOrder) {
  store->AddProduct({.id = "gem_60"});
  store->AddProduct({.id = "gem_300"});
  store->AddProduct({.id = "vip", .type = Platform::Purchasing::ProductType::NonConsumable});
  const DateTime day(2024, 5, 1, 10);
  // The order starts 60 seconds before the receipt entry of the same product, which satisfies the
  // strictly-before rule and ties T-60 to order 42.
  agent->SaveOrderItem("gem_60", {.OrderId = UnityIAPAgent::StringToUUID("42"), .DateTimeOffset = day});
  store->AddReceiptEntry({"gem_60", "T-60", "T-60", day.AddSeconds(60), day.AddSeconds(60), 1});
  store->AddReceiptEntry({"gem_300", "T-300", "T-300", day.AddSeconds(60), day.AddSeconds(60), 1});
  store->AddReceiptEntry({"vip", "T-vip-2", "T-vip", day.AddDays(3), day.AddDays(1), 0});
  agent->callSaveOrder2KeyChain({{.ProductId = "gem_60", .ThirdPartyOrderId = "T-9", .OrderId = "9", .Created_at = day}});
  agent->callRequestProductInfo({{.id = "gem_60"}, {.id = "gem_300"}, {.id = "vip", .consumeType = ConsumeType::UnConsumable}});
  // The history request needs an initialised store, and initialising completes only while engine
  // frames run.
  ASSERT_TRUE(env.engine().RunUntil([] { return UnityIAPAgent::Inited(); }));

  auto history = agent->callGetHistoryOrders("");
  ASSERT_TRUE(env.engine().RunUntil([&] { return history.IsCompleted(); }));
  EXPECT_EQ(store->Calls("RestoreTransactions").size(), 1u) << "the device had no receipt yet";
  const auto& orders = history.Result();
  ASSERT_EQ(orders.size(), 3u);
  EXPECT_EQ(orders[0].orderId, "42");
  EXPECT_EQ(orders[0].channelOrderId, "T-60");
  EXPECT_EQ(orders[0].dateTimeOffset, day.AddSeconds(60));
  EXPECT_EQ(orders[0].extra, R"({"OriginalTransactionId":"T-60"})");
  EXPECT_EQ(orders[1].productId, "vip");
  EXPECT_EQ(orders[1].channelOrderId, "T-vip") << "a non-consumable by its original transaction";
  // No order record matches vip, so its order id is empty. It is still listed, because a
  // non-consumable stays owned, whereas the consumable T-300 is only logged.
  EXPECT_EQ(orders[1].orderId, "");
  EXPECT_EQ(orders[2].orderId, "9") << "our kept orders come last";
  EXPECT_TRUE(env.env.log.Contains("[中台] 发现没有Korvane订单关联信息的新订单 类型消耗品 TransactionIdT-300"));
  EXPECT_FALSE(env.env.log.Contains(store->Apple()->appReceipt())) << "receipts never reach a log";

  // A confirm of a history order clears its product's pending state.
  agent->pendingProductList.insert_or_assign("vip", day);
  agent->callConfirmPaySuccess("T-vip");
  EXPECT_FALSE(agent->pendingProductList.contains("vip"));

  // A new request starts over; with the receipt on the device no restore is asked for.
  auto again = agent->callGetHistoryOrders("");
  ASSERT_TRUE(env.engine().RunUntil([&] { return again.IsCompleted(); }));
  // Still three, not six: results of the first request are not carried over into the second.
  EXPECT_EQ(again.Result().size(), 3u);
  EXPECT_EQ(store->Calls("RestoreTransactions").size(), 1u);
}

// Three causes leave the task open: a store not yet initialised, a failed restore and an
// unsupported platform. The last two are seen only in the log, so a caller must not count on the
// task ever completing.
TEST_F(StoreRecordsTest, HistoryStaysOpenWhenTheStoreCannotAnswer) {
  store->AddProduct({.id = "gem_60"});
  auto unstarted = agent->callGetHistoryOrders("");
  agent->callRequestProductInfo({{.id = "gem_60"}});
  ASSERT_TRUE(env.engine().RunUntil([] { return UnityIAPAgent::Inited(); }));

  store->Script().restore_succeeds = false;
  auto failed = agent->callGetHistoryOrders("");
  // There is no completion to wait for, so a fixed number of frames gives the store time to
  // answer.
  env.engine().RunFrames(3);
  EXPECT_TRUE(env.env.log.Contains("[中台] 调用苹果IAP Restore 失败！无法返回历史订单，请稍后重试！"));

  Platform::Application::SetRunningPlatform(Platform::RuntimePlatform::Android);
  // The restore is set to succeed again, which leaves the platform as the only reason for the next
  // request to stay open.
  store->Script().restore_succeeds = true;
  auto android = agent->callGetHistoryOrders("");
  env.engine().RunFrames(3);
  EXPECT_TRUE(env.env.log.Contains("[中台] IAP RestorePurchases FAIL. Not supported on this platform. Current = Android"));
  // The first request is checked here too: the later initialisation does not pick it up again.
  for (const auto* task : {&unstarted, &failed, &android}) EXPECT_FALSE(task->IsCompleted());
}

TEST_F(StoreRecordsTest, AReceiptRefreshAlsoLetsAWaitingProductQueryGoOn) {
  // Before initialisation a refresh only logs its refusal. It does not stop the product request
  // that follows from initialising the store.
  agent->RefreshReceipt();
  EXPECT_TRUE(env.env.log.Contains("[中台] 调用RefreshReceipt 失败，当前还未Init:False"));
  store->AddProduct({.id = "gem_60"});
  agent->callRequestProductInfo({{.id = "gem_60"}});
  ASSERT_TRUE(env.engine().RunUntil([] { return UnityIAPAgent::Inited(); }));
  agent->RefreshReceipt();
  // The refresh finishes over later frames, so the receipt is checked only after its success has
  // been logged.
  ASSERT_TRUE(env.engine().RunUntil([&] { return env.env.log.Contains("[中台] 刷新应用内票据成功！"); }));
  EXPECT_FALSE(store->Apple()->appReceipt().empty());
}

}  // namespace
}  // namespace Halvern::Agent
