/*
 * Exercises the desktop store through the public purchasing interface and checks the round trip of
 * receipts. The fixture's Start initialises purchasing and runs the engine until the listener has
 * an answer; the tests then buy, restore or refresh and run frames until the recorded answers show
 * up. Because the store answers in later frames, a result must be awaited with RunUntil before it
 * is checked. The receipt test at the end needs neither engine nor store.
 */
#include <gtest/gtest.h>

#include "platform/crypto/base64.h"
#include "platform/purchasing/desktop_store.h"
#include "testing/test_engine.h"

namespace Platform::Purchasing {
namespace {

// Records what the store answers.
struct Listener : StoreListener {
  void OnInitializeFailed(InitFailureReason reason) override { failures.push_back(ToString(reason)); }
  // Records the same as the overload without a message, so a test sees one failure whichever the
  // store calls.
  void OnInitializeFailed(InitFailureReason reason, const std::string&) override { failures.push_back(ToString(reason)); }
  ProcessingResult ProcessPurchase(const Product& purchase) override {
    handed.push_back(purchase);
    return answer;
  }
  void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) override {
    failed.push_back({product, reason});
  }
  void OnInitialized(std::shared_ptr<StoreController> c, std::shared_ptr<ExtensionProvider> e) override {
    controller = std::move(c);
    extensions = std::move(e);
  }

  // Pending leaves purchases open until a test confirms them; Complete has the store confirm at
  // the hand-over.
  ProcessingResult answer = ProcessingResult::Pending;
  std::vector<std::string> failures;
  std::vector<Product> handed;
  std::vector<std::pair<Product, PurchaseFailureReason>> failed;
  std::shared_ptr<StoreController> controller;
  std::shared_ptr<ExtensionProvider> extensions;
};

class DesktopStoreTest : public ::testing::Test {
 protected:
  void Start(std::initializer_list<std::pair<const char*, ProductType>> products) {
    auto config = StoreConfiguration::For(StoreModule::Default());
    for (const auto& [id, type] : products) config.AddProduct(id, type);
    // Without this, the failure of an earlier start would end the wait below before the new answer
    // came.
    listener->failures.clear();
    InitializePurchasing(listener, config);
    ASSERT_TRUE(engine.RunUntil([&] { return listener->controller || !listener->failures.empty(); }));
  }
  AppleReceipt Receipt() const {
    // Usable once the device holds a receipt; before that the text is empty, which the parser
    // rejects with an exception.
    return ReceiptParser::Parse(*Crypto::Base64Decode(store->Apple()->appReceipt()));
  }

  // Declared first, so it is running before the store is fetched and is torn down after the store
  // and listener references are released.
  Testing::TestEngine engine;
  std::shared_ptr<DesktopStore> store = DesktopStore::Get();
  std::shared_ptr<Listener> listener = std::make_shared<Listener>();
};

TEST_F(DesktopStoreTest, APaidPurchaseStaysOpenUntilConfirmedAndIsOfferedAgainAfterARestart) {
  store->AddProduct({.id = "gem_60", .price = "4.99"});
  store->AddProduct({.id = "vip", .type = ProductType::NonConsumable});
  // Initialize drops "unknown" because the catalogue lacks it, and still succeeds with the other
  // two.
  Start({{"gem_60", ProductType::Consumable}, {"vip", ProductType::NonConsumable}, {"unknown", ProductType::Consumable}});
  ASSERT_EQ(listener->controller->AllProducts().size(), 2u) << "the store sells no 'unknown'";
  EXPECT_EQ(store->Apple()->appReceipt(), "") << "a fresh device has no receipt";

  auto apple = listener->extensions->Apple();
  apple->SetApplicationUsername("order-guid");
  listener->controller->InitiatePurchase(*listener->controller->WithId("gem_60"), "payload");
  ASSERT_TRUE(engine.RunUntil([&] { return listener->handed.size() == 1; }));
  const Product paid = listener->handed[0];
  EXPECT_EQ(paid.applicationUsername, "order-guid");
  EXPECT_FALSE(paid.transactionID.empty());
  EXPECT_TRUE(paid.hasReceipt());
  ASSERT_EQ(Receipt().inAppPurchaseReceipts.size(), 1u);
  // The lookup goes by store id, which equals the product id here because none was given.
  EXPECT_EQ(apple->HeldTransactionOf("gem_60")->transactionId, paid.transactionID);

  // A second start hands the open purchase over again.
  auto again = std::make_shared<Listener>();
  // A new listener makes the second start distinguishable: whatever it is handed must come from
  // the store's open list, as it has bought nothing.
  InitializePurchasing(again, StoreConfiguration::For(nullptr).AddProduct("gem_60", ProductType::Consumable));
  ASSERT_TRUE(engine.RunUntil([&] { return again->handed.size() == 1; }));
  // The same transaction id shows that this is the old purchase offered again, not a new one.
  EXPECT_EQ(again->handed[0].transactionID, paid.transactionID);

  // Confirms through the second controller a purchase made through the first; both act on the same
  // store.
  again->controller->ConfirmPendingPurchase(paid);
  EXPECT_TRUE(store->OpenPurchases().empty());
  // The extension object from the first start still sees the change, as it asks the store each
  // time.
  EXPECT_FALSE(apple->HeldTransactionOf("gem_60"));
  EXPECT_TRUE(Receipt().inAppPurchaseReceipts.empty()) << "a finished consumable leaves the receipt";
  // Exactly one: both listeners answered Pending, so the two hand-overs added no confirmations of
  // their own.
  ASSERT_EQ(store->Calls("ConfirmPendingPurchase").size(), 1u);
  EXPECT_EQ(store->Calls("ConfirmPendingPurchase")[0].args[1], paid.transactionID);
}

TEST_F(DesktopStoreTest, ScriptedOutcomesAnswerEachPurchaseInTurn) {
  store->AddProduct({.id = "vip", .type = ProductType::NonConsumable});
  store->AddProduct({.id = "gone", .available = false});
  // The order matters, since each purchase takes the front script. The five calls for "vip" use
  // these up.
  store->Script().purchases = {{.outcome = PurchaseOutcome::Paid},
                               {.outcome = PurchaseOutcome::Paid, .with_username = false},
                               {.outcome = PurchaseOutcome::Deferred},
                               {.outcome = PurchaseOutcome::Failed, .reason = PurchaseFailureReason::PaymentDeclined},
                               {.outcome = PurchaseOutcome::Failed, .with_transaction = false}};
  Start({{"vip", ProductType::NonConsumable}, {"gone", ProductType::Consumable}});
  // Every hand-over is now confirmed immediately; "vip" is a non-consumable, so its receipt
  // entries remain for the checks below.
  listener->answer = ProcessingResult::Complete;
  listener->extensions->Apple()->SetApplicationUsername("name");
  const Product vip = *listener->controller->WithId("vip");
  for (int i = 0; i < 5; ++i) listener->controller->InitiatePurchase(vip, "");
  listener->controller->InitiatePurchase(*listener->controller->WithId("gone"), "");
  // Two Paid and one Deferred make three hand-overs; two Failed and the unavailable "gone" make
  // three failures.
  ASSERT_TRUE(engine.RunUntil([&] { return listener->handed.size() == 3 && listener->failed.size() == 3; }));

  EXPECT_EQ(listener->handed[0].applicationUsername, "name");
  EXPECT_EQ(listener->handed[1].applicationUsername, "");
  // The state sits in JSON inside a JSON string inside another JSON string. Its closing quote is
  // escaped twice: first to \" and then to \\\", which is the text searched for.
  EXPECT_NE(listener->handed[2].receipt.find(R"(purchaseState\\\":4)"), std::string::npos);
  EXPECT_EQ(listener->failed[0].second, PurchaseFailureReason::PaymentDeclined);
  EXPECT_FALSE(listener->failed[0].first.transactionID.empty());
  // This script names no reason, so the default of PurchaseScript applies.
  EXPECT_EQ(listener->failed[1].second, PurchaseFailureReason::UserCancelled);
  EXPECT_TRUE(listener->failed[1].first.transactionID.empty());
  EXPECT_EQ(listener->failed[2].second, PurchaseFailureReason::ProductUnavailable);

  // A non-consumable bought twice keeps its first transaction as the original one.
  const auto entries = Receipt().inAppPurchaseReceipts;
  // Five purchases leave two entries, because the deferred and the failed ones never reach the
  // receipt.
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[1].originalTransactionIdentifier, entries[0].transactionID);
  EXPECT_EQ(entries[1].productType, 0);
}

TEST_F(DesktopStoreTest, StartFailuresRestoreAndRefreshFollowTheScript) {
  store->Script().init_succeeds = false;
  Start({{"gem_60", ProductType::Consumable}});
  // The catalogue is empty as well, but the scripted failure is checked first and decides the
  // reason.
  EXPECT_EQ(listener->failures, std::vector<std::string>{"StoreUnavailable"});

  store->Script().init_succeeds = true;
  Start({{"gem_60", ProductType::Consumable}});
  EXPECT_EQ(listener->failures, std::vector<std::string>{"NoProductsAvailable"}) << "it sells none of them";

  store->AddProduct({.id = "gem_60"});
  store->Script().restore_succeeds = false;
  Start({{"gem_60", ProductType::Consumable}});
  auto apple = listener->extensions->Apple();
  std::optional<bool> restored;
  apple->RestoreTransactions([&](bool ok) { restored = ok; });
  ASSERT_TRUE(engine.RunUntil([&] { return restored.has_value(); }));
  EXPECT_FALSE(*restored);
  // A failed restore must leave the device without a receipt, which the refresh below then
  // supplies.
  EXPECT_EQ(store->Apple()->appReceipt(), "");

  std::string refreshed;
  apple->RefreshAppReceipt([&](const std::string& receipt) { refreshed = receipt; }, nullptr);
  // Nothing has been bought, yet the encoded receipt is not an empty string, so non-empty text
  // marks the answer.
  ASSERT_TRUE(engine.RunUntil([&] { return !refreshed.empty(); }));
  EXPECT_EQ(refreshed, store->Apple()->appReceipt());
}

TEST(Receipt, EntriesReadBackAndOnlyAutoRenewingSubscriptionsExpire) {
  const DateTime day(2024, 5, 1, 8);
  // The subscription, type 3, has an original transaction differing from its own and an expiry 30
  // days on; the consumable, type 1, has no expiry.
  AppleReceipt receipt{{{"sub", "t1", "t0", day, day, 3, day.AddDays(30)}, {"gem", "t2", "t2", day, day, 1}}};
  const AppleReceipt back = ReceiptParser::Parse(ReceiptParser::Write(receipt));
  ASSERT_EQ(back.inAppPurchaseReceipts.size(), 2u);
  EXPECT_EQ(back.inAppPurchaseReceipts[0].originalTransactionIdentifier, "t0");
  EXPECT_EQ(back.inAppPurchaseReceipts[0].subscriptionExpirationDate, day.AddDays(30));
  EXPECT_FALSE(back.inAppPurchaseReceipts[1].subscriptionExpirationDate);

  EXPECT_EQ(IsExpired(back.inAppPurchaseReceipts[0], day.AddDays(29)), ExpiryState::False);
  // The boundary is inclusive: valid on day 29, expired at the very moment 30 days are up.
  EXPECT_EQ(IsExpired(back.inAppPurchaseReceipts[0], day.AddDays(30)), ExpiryState::True);
  EXPECT_EQ(IsExpired(back.inAppPurchaseReceipts[1], day), ExpiryState::Unsupported);

  EXPECT_THROW(ReceiptParser::Parse(""), EmptyReceiptException);
  // Empty input has its own exception; these are the malformed kinds: text that is no JSON, JSON
  // that is not an object, and an entry with nothing but a product id.
  for (const char* bad : {"not json", "[]", R"({"in_app":[{"product_id":"x"}]})"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(ReceiptParser::Parse(bad), InvalidReceiptException);
  }
}

}  // namespace
}  // namespace Platform::Purchasing
