// Interrupted purchases found again and delivered once; the store patch, the filter of foreign
// channel purchases, the unshipped orders, the delivery component and the order store file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "accounts/sdk/state/account_state_manager.h"
#include "payment/service/feature/prop.h"
#include "payment/service/feature/testing/payment_environment.h"
#include "payment/service/feature/testing/scripted_pay_agent.h"
#include "platform/base/files.h"
#include "platform/engine/stored_settings.h"
#include "platform/engine/time.h"
#include "platform/json/json.h"

namespace Korvane::Services::Accounts::Features {
namespace {

using Halvern::Agent::ParamPay;
using Korvane::Payment::V1::Order;
using Korvane::Payment::V1::OrderStatus;
using Platform::Android::FakePayOutcome;
using Testing::PaymentEnvironment;
using Testing::ScriptedPayAgent;

// The claim's path, shared by the failure scripts and the call counts, so a test fails and counts
// the same call.
constexpr const char* kClaim = "/v1/Pay/Claim";
// The claimed status as the scripted service stores it, a plain number, where the client side
// compares OrderStatus::Claimed.
constexpr int kClaimed = 3;

// A purchase interrupted at each step, the process started again, one restore: the paid order is
// claimed and the game gets it exactly once, also over a second restore.
TEST(OrderRestore, APurchaseInterruptedAtAnyStepIsDeliveredExactlyOnce) {
  // Where the purchase is cut off. Each step pairs a fault set before the purchase starts with a
  // condition that shows the purchase has got that far.
  enum class Step { BeforeTheOrder, AfterPay, DuringTheClaim, AfterTheClaimBeforeTheConfirm, WhilePaying, Completed };
  struct Case {
    const char* name;
    Step step;
    bool paid;  // the player paid
  };
  for (const Case& c : {Case{"before the order", Step::BeforeTheOrder, false}, Case{"after pay", Step::AfterPay, true},
                        Case{"during the claim", Step::DuringTheClaim, true},
                        Case{"after the claim, before the confirm", Step::AfterTheClaimBeforeTheConfirm, true},
                        Case{"restart while the channel takes the payment", Step::WhilePaying, true},
                        Case{"completed", Step::Completed, true}}) {
    SCOPED_TRACE(c.name);
    // A new environment per case: orders, deliveries and scripted failures of one step must not
    // count towards the next.
    PaymentEnvironment env;
    auto& pay = env.Pay();
    auto purchase = std::make_shared<Platform::Rx::Testing::Recorder<PurchaseAnswer>>();
    // The fault has to be in place before the subscription below starts the purchase. FailNext and
    // LoseNextAnswer each apply to one call, so the claims a later restore makes meet a service
    // that answers again.
    switch (c.step) {
      case Step::BeforeTheOrder: pay.script.FailNext("/v1/Pay/Purchase", 500); break;
      case Step::AfterPay: pay.script.FailNext(kClaim, 500); break;
      case Step::DuringTheClaim: pay.script.LoseNextAnswer(kClaim, 502); break;
      case Step::AfterTheClaimBeforeTheConfirm: env.payment->OnPurchaseResolved = nullptr; break;  // the game died
      case Step::WhilePaying: env.Channel().Update([](auto& s) { s.outcome = FakePayOutcome::Silent; }); break;
      case Step::Completed: break;
    }
    auto subscription = env.payment->Purchase(env.GemSku(), 1).Subscribe(purchase->Observe());
    // A purchase whose claim failed keeps waiting to claim again, and one with a silent channel
    // gets no result, so neither would reach Ended(). Those two steps wait for the call that marks
    // the spot instead: the first claim, or the one callPay.
    switch (c.step) {
      case Step::AfterPay:
        ASSERT_TRUE(env.engine.RunUntil([&] { return pay.script.CallCount(kClaim) == 1; }));
        env.engine.RunFrames(5);  // the purchase now waits to claim again
        break;
      case Step::WhilePaying:
        ASSERT_TRUE(env.engine.RunUntil([&] { return env.TwinCalls("callPay").size() == 1; }));
        break;
      default: ASSERT_TRUE(env.engine.RunUntil([&] { return purchase->Ended(); })); break;
    }
    // With the Purchase call failed there is no order to look at. The id then stays 0, and the
    // checks that use it are skipped because that case is not paid.
    const bool orderMade = !pay.Orders().empty();
    const int64_t id = orderMade ? pay.Orders().back().id : 0;
    subscription.Dispose();
    // These two steps still have a purchase under way, so they go through Crash; in the others the
    // purchase has already ended and Restart is enough.
    if (c.step == Step::AfterPay || c.step == Step::WhilePaying)
      env.Crash();
    else
      env.Restart();
    // The channel's payment reaches the service whatever happened on the device.
    if (c.step == Step::WhilePaying) pay.MarkPaid(id, "T-restart");

    // The first restore has to find what the interruption left. The second, after one more
    // restart, shows that the delivery was recorded durably and not just in the memory of the
    // process that made it.
    auto first = env.RestoreAndDeliver();
    ASSERT_TRUE(first->IsOk()) << first->Error().ToString();
    env.Restart();
    auto second = env.RestoreAndDeliver();
    ASSERT_TRUE(second->IsOk());

    EXPECT_EQ(orderMade, c.step != Step::BeforeTheOrder);
    if (c.paid) {
      EXPECT_EQ(pay.Order(id)->status, kClaimed);
      EXPECT_EQ(env.Deliveries(id), 1u);
    }
    // Counted over the purchase and both restores, so an order handed out again by the second
    // restore would show as 2. In the completed case the purchase itself delivers, and the
    // restores must add nothing.
    EXPECT_EQ(env.delivered.Count(), c.paid ? 1u : 0u);
  }
}

// Three orders take the three ways through Received. It is true just when the service lists the
// order as claimed and this device's store does not hold it, apart from orders the game has
// already confirmed here.
TEST(OrderRestore, ListOrderClaimsPaidOrdersAndMarksWhatThisDeviceStillHolds) {
  PaymentEnvironment env;
  auto& pay = env.Pay();
  const std::string sku = pay.Skus()[0].id;
  const auto paid = pay.AddOrder(sku);
  pay.MarkPaid(paid.id, "T-paid");
  const auto claimedElsewhere = pay.AddOrder(sku);
  pay.MarkPaid(claimedElsewhere.id, "T-2");
  pay.SetStatus(claimedElsewhere.id, kClaimed);
  const auto claimedHere = pay.AddOrder(sku);
  pay.MarkPaid(claimedHere.id, "T-3");
  pay.SetStatus(claimedHere.id, kClaimed);
  // The only difference from claimedElsewhere is this entry in the device's store: it says the
  // order was claimed but the game has not confirmed it, so it must still be handed out.
  Order held;
  held.Id = claimedHere.id;
  held.Currency = "CNY";
  held.Status = OrderStatus::Claimed;
  env.payment->UpsertOrderInCache(held);

  auto answer = env.AwaitOne(env.payment->ListOrder());
  ASSERT_TRUE(answer->IsOk());
  std::map<int64_t, Payment::ClientOrder> byId;
  for (const auto& c : answer->Data()) byId[c.Order.Id] = c;
  // The service listed this order as paid. The answer carries the order returned by the claim in
  // its place, hence Claimed, while Received is worked out from the listed status, Paid, and so
  // stays false.
  EXPECT_EQ(byId.at(paid.id).Order.Status, OrderStatus::Claimed);
  EXPECT_FALSE(byId.at(paid.id).Received);
  EXPECT_TRUE(byId.at(claimedElsewhere.id).Received);
  EXPECT_FALSE(byId.at(claimedHere.id).Received);

  // A failed call ends as an error answer, not as an exception in the stream: RunListOrder catches
  // it and wraps it as UnknownError.
  pay.script.FailNext("/v1/Pay/ListOrder", 500);
  auto failed = env.AwaitOne(env.payment->ListOrder());
  ASSERT_FALSE(failed->IsOk());
  EXPECT_EQ(failed->Error().Error, ListOrderErrorKind::UnknownError);
}

// Builds one entry of the channel's history. The extra embeds the token, so a claim's body shows
// which purchase it was made with. An empty token gives an empty extra and keeps the entry out of
// the store patch.
ParamPay Purchase(const std::string& orderId, const std::string& channelId, const std::string& token) {
  ParamPay p;
  p.orderId = orderId;
  p.productId = "gem_60";
  p.channelOrderId = channelId;
  p.purchaseToken = token;
  p.extra = token.empty() ? "" : "claim-with-" + token;
  return p;
}

TEST(OrderRestore, TheStorePatchClaimsConfirmsConsumesAndKeepsForeignPurchases) {
  PaymentEnvironment env(Testing::kScriptedSetup);
  auto& pay = env.Pay();
  const std::string sku = pay.Skus()[0].id;
  const auto placed = pay.AddOrder(sku);
  const auto claimed = pay.AddOrder(sku);
  pay.MarkPaid(claimed.id, "CH-claimed");
  pay.SetStatus(claimed.id, kClaimed);
  auto& script = ScriptedPayAgent::Current();
  // Each entry takes its own route. The first matches a placed order and is claimed; the second
  // matches a claimed one and is confirmed, then consumed; 777 matches no order and goes to the
  // key chain. The last has no token, so the patch never sees it, and no order id, so the filter
  // keeps it.
  script.history = std::vector<ParamPay>{Purchase(std::to_string(placed.id), "CH-placed", "tok-1"),
                                         Purchase(std::to_string(claimed.id), "CH-claimed", "tok-2"),
                                         Purchase("777", "CH-foreign", "tok-3"),
                                         Purchase("", "CH-unbound", "")};

  auto answer = env.AwaitOne(env.payment->RestoreOrders());
  ASSERT_TRUE(answer->IsOk()) << answer->Error().ToString();
  // The placed order was claimed with its purchase's extra and comes back as not received.
  auto claims = pay.script.Calls(kClaim);
  // One claim in total: the listing claims paid orders only, and here one order is placed and the
  // other already claimed. This claim therefore comes from the patch.
  ASSERT_EQ(claims.size(), 1u);
  EXPECT_THAT(claims[0].body, ::testing::HasSubstr("claim-with-tok-1"));
  const auto& orders = answer->Data().Orders;
  auto it = std::find_if(orders.begin(), orders.end(), [&](const auto& c) { return c.Order.Id == placed.id; });
  ASSERT_NE(it, orders.end());
  EXPECT_FALSE(it->Received);
  // Claimed: confirmed and consumed; foreign: confirmed and kept in the key chain.
  std::vector<std::string> confirmed, consumed;
  for (const auto& [name, arg] : script.calls) {
    if (name == "callConfirmPaySuccess") confirmed.push_back(arg);
    if (name == "callConsumeChannelOrder") consumed.push_back(arg);
  }
  // A superset, since further confirms do no harm here. The consumed list below must match
  // exactly: consuming needs an order that is claimed and carries the same channel id.
  EXPECT_THAT(confirmed, ::testing::IsSupersetOf({"CH-claimed", "CH-foreign"}));
  EXPECT_EQ(consumed, std::vector<std::string>{"CH-claimed"});
  ASSERT_EQ(script.keyChain.size(), 1u);
  EXPECT_EQ(script.keyChain[0].at(0).ThirdPartyOrderId, "CH-foreign");
  // Filtered as a store channel: only the purchase no order covers is offered.
  ASSERT_EQ(answer->Data().LegacyOrders.size(), 1u);
  EXPECT_EQ(answer->Data().LegacyOrders[0].ThirdPartyOrderId, "CH-unbound");
  // Purchase tokens must not reach the log on any route, neither bare nor inside the extra, which
  // contains the same text. Channel order ids may be logged.
  for (const auto& line : env.log.Lines()) EXPECT_EQ(line.message.find("tok-"), std::string::npos) << line.message;
}

// The first restore sees an entry without an order id whose channel id belongs to an order, and
// writes that channel id to the bound list. The list outlives the change of account, so the second
// restore drops CH-bound although no order covers it any more.
TEST(OrderRestore, APurchaseOnceBoundToAnOrderIsNeverOfferedToAnotherAccount) {
  PaymentEnvironment env(Testing::kScriptedSetup);
  auto& pay = env.Pay();
  const auto order = pay.AddOrder(pay.Skus()[0].id);
  pay.MarkPaid(order.id, "CH-bound");
  pay.SetStatus(order.id, kClaimed);
  ScriptedPayAgent::Current().history = std::vector<ParamPay>{Purchase("", "CH-bound", "")};
  auto first = env.AwaitOne(env.payment->RestoreOrders());
  ASSERT_TRUE(first->IsOk());
  EXPECT_TRUE(first->Data().LegacyOrders.empty());

  // Another account on the same device: the service has no order for the purchase now.
  pay.SetStatus(order.id, 5);
  auto reply = Platform::Json::Parse<UserAuthService::LoginReply>(
      Accounts::Testing::AccountEnvironment::LoginReplyJson(20002, "other-token"));
  // A different user id also means the channel is asked again, because the history is cached per
  // user. Without that the new script below would go unread.
  env.account->Manager()->Login(Halvern::Config::UniversalSdkType::Guest, reply);
  ScriptedPayAgent::Current().history = std::vector<ParamPay>{Purchase("", "CH-bound", ""), Purchase("", "CH-new", "")};
  auto second = env.AwaitOne(env.payment->RestoreOrders());
  ASSERT_TRUE(second->IsOk());
  ASSERT_EQ(second->Data().LegacyOrders.size(), 1u);
  // CH-new differs from CH-bound only in not being on the bound list, which shows that the filter
  // drops the bound purchase and not everything without an order id.
  EXPECT_EQ(second->Data().LegacyOrders[0].ThirdPartyOrderId, "CH-new");
}

// A bound list that does not read is kept aside before the restore saves a new one, and a second
// damage never replaces the first kept text.
TEST(OrderRestore, ADamagedBoundListIsKeptAsideNotOverwritten) {
  PaymentEnvironment env(Testing::kScriptedSetup);
  auto& pay = env.Pay();
  auto& cache = env.account->Manager()->Core().Cache();
  const std::string tag = Payment::CacheTagLegacy;
  const auto order = pay.AddOrder(pay.Skus()[0].id);
  pay.MarkPaid(order.id, "CH-bound");
  pay.SetStatus(order.id, kClaimed);
  ScriptedPayAgent::Current().history = std::vector<ParamPay>{Purchase("", "CH-bound", "")};
  // Two ways of not reading: the first text is cut off and is not JSON, the second is valid JSON
  // but an object where a list of strings is expected.
  const char* damaged[] = {R"(["CH-old",)", R"({"CH-old":1})"};
  for (const char* text : damaged) {
    SCOPED_TRACE(text);
    cache.SetString(tag, text);
    // Both passes run as the same user, whose history would otherwise come from memory; cleared,
    // the second pass asks the channel as the first did.
    env.payment->State.LegacyOrdersCache.clear();
    auto answer = env.AwaitOne(env.payment->RestoreOrders());
    ASSERT_TRUE(answer->IsOk()) << answer->Error().ToString();
    EXPECT_TRUE(answer->Data().LegacyOrders.empty());
    // The new list starts from empty plus what this restore found. CH-old is not salvaged from the
    // damaged text; it survives only in the copy kept aside.
    EXPECT_EQ(cache.GetObject<std::vector<std::string>>(tag), std::vector<std::string>{"CH-bound"});
  }
  // Copies are kept word for word under numbered names, the first without a number and the next
  // with 2, so the second damage leaves the first copy as it was.
  EXPECT_EQ(cache.GetString(tag + ".unreadable", ""), damaged[0]);
  EXPECT_EQ(cache.GetString(tag + ".unreadable.2", ""), damaged[1]);
  EXPECT_TRUE(env.log.Contains("The bound channel-order list does not read; kept aside"));
}

TEST(OrderRestore, ChannelHistoryIsAskedOncePerUserAndATimeOutAsksAgain) {
  PaymentEnvironment env(Testing::kScriptedSetup);
  auto& script = ScriptedPayAgent::Current();
  script.history = std::nullopt;  // never answers
  // The run is given 60 seconds, more than the 40 the history query may take, so the restore ends
  // through its own time limit and not through the test's.
  auto recorder = env.Run(env.payment->RestoreOrders(), {.seconds = 60});
  ASSERT_TRUE(recorder->Ended());
  EXPECT_GE(Platform::Time::UnscaledTime(), 40.0);
  EXPECT_TRUE(env.log.Contains("获取原生订单信息超时！"));
  // A channel that does not answer costs the restore its legacy orders but does not fail it. The
  // empty result is not cached, or the restores below would find no history.
  EXPECT_TRUE(recorder->Values().at(0)->Data().LegacyOrders.empty());

  // Two restores at once: both go on with the history fetched, not only the first to store it.
  script.history = std::vector<ParamPay>{Purchase("", "CH-1", "")};
  script.hold_history = true;
  Platform::Rx::Testing::Recorder<Payment::RestoreAnswer> a, b;
  auto keep_a = env.payment->RestoreOrders().Subscribe(a.Observe());
  auto keep_b = env.payment->RestoreOrders().Subscribe(b.Observe());
  // Two held queries prove that both restores passed the cache check before either had stored a
  // history. The later one then fails to insert its copy and must return what it fetched itself.
  ASSERT_TRUE(env.engine.RunUntil([&] { return script.held_history.size() == 2; }));
  ScriptedPayAgent::ReleaseHistory();
  ASSERT_TRUE(env.engine.RunUntil([&] { return a.Ended() && b.Ended(); }));
  EXPECT_EQ(a.Values().at(0)->Data().LegacyOrders.size(), 1u);
  EXPECT_EQ(b.Values().at(0)->Data().LegacyOrders.size(), 1u);
  const size_t asked = script.Count("callGetHistoryOrders");
  env.AwaitOne(env.payment->RestoreOrders());
  EXPECT_EQ(script.Count("callGetHistoryOrders"), asked) << "cached for the user";
}

TEST(OrderRestore, RestoreNeedsASignedInPlayer) {
  PaymentEnvironment env;
  env.account->Manager()->Logout();
  // The check runs in RestoreOrders itself, before an observable is built, so the exception comes
  // from the call and no subscription is needed to see it.
  EXPECT_THROW(env.payment->RestoreOrders(), Platform::InvalidOperationException);
}

TEST(OrderRestore, UnshippedOrdersAreListedClaimedAndStored) {
  PaymentEnvironment env;
  auto& pay = env.Pay();
  const auto order = pay.AddOrder(pay.Skus()[0].id);
  pay.MarkPaid(order.id, "T-1");
  // Listing stores the order but does not claim it, so the claim that follows still has one to
  // take.
  auto listed = env.AwaitOne(env.payment->ListUnclaimedOrder());
  ASSERT_TRUE(listed->IsOk());
  EXPECT_EQ(listed->Data().size(), 1u);

  // This method returns a task, not an observable, so the engine is run until the task completes
  // before its result is read.
  auto claimed = env.payment->ClaimUnShippedOrders();
  ASSERT_TRUE(env.engine.RunUntil([&] { return claimed.IsCompleted(); }));
  ASSERT_TRUE(claimed.Result()->IsOk());
  ASSERT_EQ(claimed.Result()->Data().size(), 1u);
  EXPECT_EQ(env.payment->CachedOrders().back().Status, OrderStatus::Claimed);

  struct Case {
    int error;
    ClaimOrderErrorKind kind;
  };
  // The service's error number is looked up in the table of claim errors: 1 and 3 have kinds of
  // their own, while 2 falls back to UnknownError.
  for (const Case& c : {Case{1, ClaimOrderErrorKind::InvalidArguments}, Case{3, ClaimOrderErrorKind::OrderAlreadyClaimed},
                        Case{2, ClaimOrderErrorKind::UnknownError}}) {
    pay.script.FailNext("/v1/Pay/ClaimUnshippedOrders", 400, R"({"error":)" + std::to_string(c.error) + "}");
    auto failed = env.payment->ClaimUnShippedOrders();
    ASSERT_TRUE(env.engine.RunUntil([&] { return failed.IsCompleted(); }));
    EXPECT_EQ(failed.Result()->Error().Error, c.kind);
  }
}

struct GemPack {
  std::string productId;
  std::string propId;
};
JSON_RECORD(GemPack, productId, propId);

TEST(Prop, DeliversClaimedOrdersOnlyAndKeepsARecordUntilDone) {
  PaymentEnvironment env;
  auto& cache = env.account->Manager()->Core().Cache();
  Order order;
  order.Id = 11;
  order.Currency = "CNY";
  order.Status = OrderStatus::Paid;
  order.Payload = R"({"productId":"gem_60","propId":"gem"})";
  Prop prop;
  int given = 0;
  // Holds the finish callback of the latest delivery, so the test decides when the game reports
  // that it is done.
  std::function<void()> done;
  auto transaction = [&](const GemPack& pack, std::function<void()> finish) {
    EXPECT_EQ(pack.propId, "gem");
    ++given;
    done = finish;
  };
  prop.Receive<GemPack>(order, transaction);
  EXPECT_EQ(given, 0);
  order.Status = OrderStatus::Claimed;
  prop.Receive<GemPack>(order, transaction);
  prop.Receive<GemPack>(order, transaction);
  // Receive does not filter repeats: the same claimed order taken twice is handed over twice and
  // recorded twice. The single finish call below clears both records.
  EXPECT_EQ(given, 2);
  EXPECT_EQ(cache.GetObject<std::vector<Order>>("").size(), 2u);
  done();
  EXPECT_TRUE(cache.GetObject<std::vector<Order>>("").empty());
  order.Payload = "not json";
  // The record is written before the payload is parsed, so an order whose payload does not read
  // throws but is not lost.
  EXPECT_THROW(prop.Receive<GemPack>(order, transaction), Platform::JsonException);
  EXPECT_EQ(cache.GetObject<std::vector<Order>>("").size(), 1u) << "the order stays recorded";
}

// A process killed while it rewrites the order store leaves a store that reads, with every
// order a finished write had recorded.
TEST(OrderStore, AKillDuringTheWriteLeavesAReadableStore) {
  PaymentEnvironment env;
  Order order;
  order.Currency = "CNY";
  order.Status = OrderStatus::Placed;
  order.Payload = std::string(2000, 'x');  // long writes, so the kill lands inside one
  // Orders 1 to 20 are finished writes made before the fork; they are the ones that must survive
  // whatever the kill interrupts.
  for (int i = 1; i <= 20; ++i) {
    order.Id = i;
    env.payment->UpsertOrderInCache(order);
  }
  const std::string path = Platform::StoredSettings::FilePath();
  const pid_t child = fork();
  // This must stop the test when fork fails: with child at -1, the kill further down would signal
  // every process this one is allowed to signal.
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Only the store's own writes, on this thread: nothing here waits on a lock of another.
    auto& cache = env.account->Manager()->Core().Cache();
    std::vector<Order> orders = cache.GetObject<std::vector<Order>>(Payment::CacheTag);
    // The loop has no end, so the child never returns into the test runner and stops only by the
    // kill. Ids go on from 21, which keeps the stored sequence without gaps for the check at the
    // end.
    for (int64_t i = 21;; ++i) {
      order.Id = i;
      orders.push_back(order);
      cache.SaveObject(Payment::CacheTag, orders);
    }
  }
  // Let it write a while, then kill it mid-write.
  const auto before = Platform::Files::ReadAll(path).size();
  // Waits until the file has grown by 20000 bytes, about ten of the 2000-character orders, so that
  // several writes are finished. It gives up after 200 sleeps of 10 ms, roughly two seconds, and
  // kills the child anyway.
  for (int i = 0; i < 200 && Platform::Files::ReadAll(path).size() <= before + 20000; ++i) usleep(10000);
  kill(child, SIGKILL);
  int status = 0;
  // Waits until the child is really gone, so that nothing writes to the file while the restarted
  // store reads it.
  waitpid(child, &status, 0);
  env.Restart();
  auto stored = env.payment->CachedOrders();
  // How many orders the child got to write varies from run to run, so only the lower bound is
  // fixed. The loop below then requires ids 1, 2, 3 and so on, with none missing, doubled or out
  // of order.
  EXPECT_GE(stored.size(), 20u);
  for (size_t i = 0; i < stored.size(); ++i) EXPECT_EQ(stored[i].Id, static_cast<int64_t>(i + 1));
  EXPECT_FALSE(Platform::Files::Exists(path + ".unreadable")) << "the settings file read whole after the kill";
}

// A store text that does not read is kept aside once, and a second damage never replaces the first.
TEST(OrderStore, EveryDamagedTextIsKeptAsideAndTheStoreStartsAnew) {
  PaymentEnvironment env;
  auto& cache = env.account->Manager()->Core().Cache();
  cache.SetString(Payment::CacheTag, "[{\"id\":\"1\",");
  // Reading is what triggers the keeping aside: CachedOrders meets the damaged text, copies it and
  // answers with an empty list instead of throwing.
  EXPECT_TRUE(env.payment->CachedOrders().empty());
  cache.SetString(Payment::CacheTag, "second damage");
  EXPECT_TRUE(env.payment->CachedOrders().empty());
  EXPECT_EQ(cache.GetString(std::string(Payment::CacheTag) + ".unreadable", ""), "[{\"id\":\"1\",");
  EXPECT_EQ(cache.GetString(std::string(Payment::CacheTag) + ".unreadable.2", ""), "second damage");
  // Killed between its copy and its delete, a start meets the same text again: no third copy.
  cache.SetString(Payment::CacheTag, "[{\"id\":\"1\",");
  // This text equals the first copy, so it is recognised as already kept and merely removed from
  // the store.
  EXPECT_TRUE(env.payment->CachedOrders().empty());
  EXPECT_EQ(cache.GetString(std::string(Payment::CacheTag) + ".unreadable.3", ""), "");
  EXPECT_EQ(cache.GetString(Payment::CacheTag, ""), "") << "the damaged text is gone from the store";
  Order order;
  order.Id = 7;
  order.Currency = "CNY";
  // The emptied store takes new orders again, and writing them leaves the copies kept aside
  // untouched.
  env.payment->UpsertOrderInCache(order);
  ASSERT_EQ(env.payment->CachedOrders().size(), 1u);
  EXPECT_EQ(cache.GetString(std::string(Payment::CacheTag) + ".unreadable", ""), "[{\"id\":\"1\",");
}

}  // namespace
}  // namespace Korvane::Services::Accounts::Features
