// Each paid order reaches the game exactly once, through duplicate and late callbacks, restores
// racing a waiting purchase, lost replies and restarts: every row plays its race against the
// sandbox's pay service and the fake channel, then restores, starts the process again and
// restores once more, and counts what the game was given per order id.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>

#include "payment/service/feature/testing/exactly_once_rows.h"
#include "payment/service/feature/testing/payment_environment.h"
#include "payment/service/feature/testing/scripted_pay_agent.h"

namespace Korvane::Services::Accounts::Features {
namespace {

using Korvane::Payment::V1::Order;
using Korvane::Payment::V1::OrderStatus;
using Platform::Android::FakePayOutcome;
using namespace Testing;

using Fault = std::function<void(PaymentEnvironment&)>;

// The two faults leave the service in different states: this one answers the next claim with an
// error, while AnswerLost lets the claim take effect and loses only what the device would have
// heard.
void Unavailable(PaymentEnvironment& env) { env.Pay().script.FailNext(kClaim, 503, "busy"); }
void AnswerLost(PaymentEnvironment& env) { env.Pay().script.LoseNextAnswer(kClaim, 502); }

// An order delivered and confirmed by a direct claim, named by the pre-pay step again days
// later in a new process: nothing was bought, so nothing is delivered or stored, whatever the
// first claim attempt of the new purchase meets (fault).
Deliveries NamedAgainLater(PaymentEnvironment& env, int days, const Fault& fault = {}) {
  const auto x = PaidBeforehand(env);
  EXPECT_TRUE(env.AwaitOne(env.payment->Purchase(env.GemSku(), 1))->IsOk());
  // The new process has only what the first one stored, so recognising x below cannot rest on
  // anything held in memory.
  env.Restart();
  LaterByDays(env, days);
  Deliveries expected{{x.id, 1}};
  // One day later x's confirmation is still on the device; after 16 days it is past the 15-day
  // limit. The two cases thus reach the same refusal with and without a local trace of the
  // delivery.
  if (days > 15) {  // a delivery confirmed now forgets the old confirmation
    const auto y = PaidBeforehand(env);
    EXPECT_TRUE(env.AwaitOne(env.payment->Purchase(env.GemSku(), 1))->IsOk());
    // Only y's confirmation is left, which proves that x's was dropped; without this check the
    // 16-day rows could pass while still leaning on the old record.
    EXPECT_EQ(env.payment->ConfirmedOrders().size(), 1u);
    expected[y.id] = 1;
  }
  NamedPaid(x.id);
  // Both baselines are taken after the setup and just before the purchase under test, so a changed
  // store or a further claim can only come from that purchase.
  const std::string store = StoreText(env);
  const size_t claims = env.Pay().script.CallCount(kClaim);
  if (fault) fault(env);
  auto again = env.AwaitOne(env.payment->Purchase(env.GemSku(), 1));
  EXPECT_EQ(again->Error().Error, PurchaseErrorKind::OrderAlreadyClaimed);
  EXPECT_EQ(StoreText(env), store);
  // Two more claims: the first meets the fault, the second learns that the order is claimed
  // already. After AnswerLost the device must not take that claim for a fresh one, although it
  // looks the same as a purchase whose own reply was lost.
  if (fault) EXPECT_EQ(env.Pay().script.CallCount(kClaim), claims + 2) << "the fault met the first attempt";
  return expected;
}

// Each row's function plays one race and returns the deliveries it expects per order id, since the
// ids are known only once the orders exist. Those counts hold after the restores and the restart
// that follow the row, so an order may be undelivered when its function returns. The functions
// return a value, which rules out the ASSERT macros; where a later step needs an order, the row
// tests it and leaves early or skips that step. A name that starts with dots continues the row
// before it.
TEST(ExactlyOnce, RacesLostRepliesAndRestartsDeliverEachPaidOrderOnce) {
  PlayRows({
      {"a delivered order's success comes again while another purchase waits", {},
       [](PaymentEnvironment& env) {
         auto a = env.AwaitOne(env.payment->Purchase(env.GemSku(), 1));
         EXPECT_TRUE(a->IsOk());
         auto b = StartWaiting(env);
         ChannelReportsSuccess(env, a->Data().Id);
         EXPECT_FALSE(b.answer->Ended()) << "the waiting purchase does not take it";
         // The one claim is the first purchase's own; a second would mean that the repeated
         // callback was acted on.
         EXPECT_EQ(env.Pay().script.CallCount(kClaim), 1u);
         EXPECT_FALSE(Stored(env, a->Data().Id));
         // The waiting purchase must still end with its own order, so ignoring the stray callback
         // may not end or break the wait.
         PaysAndEnds(env, b);
         return Deliveries{{a->Data().Id, 1}, {b.id, 1}};
       }},
      {"... delivered in an earlier process", {},
       [](PaymentEnvironment& env) {
         auto a = env.AwaitOne(env.payment->Purchase(env.GemSku(), 1));
         EXPECT_TRUE(a->IsOk());
         // The service's call counter outlives the restart, so the count of 1 below still includes
         // the claim made by the earlier process.
         env.Restart();
         auto b = StartWaiting(env);
         ChannelReportsSuccess(env, a->Data().Id);
         EXPECT_FALSE(b.answer->Ended());
         EXPECT_EQ(env.Pay().script.CallCount(kClaim), 1u);
         PaysAndEnds(env, b);
         return Deliveries{{a->Data().Id, 1}, {b.id, 1}};
       }},
      {"a restore claims and delivers a waiting purchase's order before its callback comes", {},
       [](PaymentEnvironment& env) {
         auto p = StartWaiting(env);
         env.Pay().MarkPaid(p.id, "T-P");  // the channel's server was quicker than its SDK
         EXPECT_TRUE(env.RestoreAndDeliver()->IsOk());
         EXPECT_EQ(env.Deliveries(p.id), 1u);
         const std::string store = StoreText(env);
         // The late callback makes the purchase claim an order the restore has claimed already. A
         // claim records its order before it asks the service, so the refusal has to undo that
         // record; the purchase still ends well because the order did reach the game.
         ChannelReportsSuccess(env, p.id);
         EXPECT_TRUE(env.engine.RunUntil([&] { return p.answer->Ended(); }));
         EXPECT_TRUE(p.answer->Values().at(0)->IsOk()) << "the player has the item";
         EXPECT_EQ(StoreText(env), store) << "\"already claimed\" changed the order store";
         return Deliveries{{p.id, 1}};
       }},
      {"a direct claim's reply is lost and the process dies", Testing::kScriptedSetup,
       [](PaymentEnvironment& env) {
         const auto paid = PaidBeforehand(env);
         env.Pay().script.LoseNextAnswer(kClaim, 502);
         Platform::Rx::Testing::Recorder<PurchaseAnswer> answer;
         // Subscribed by hand rather than awaited, because the process has to die before the
         // purchase can end. The subscription is held in keep while the frames run.
         auto keep = env.payment->Purchase(env.GemSku(), 1).Subscribe(answer.Observe());
         EXPECT_TRUE(env.engine.RunUntil([&] { return env.Pay().script.CallCount(kClaim) == 1; }));
         env.engine.RunFrames(5);
         auto stored = Stored(env, paid.id);
         EXPECT_TRUE(stored && stored->Currency == "CNY") << "recorded before its claim";
         // From here the stored record is what this device still knows of the order; the restores
         // after the row have to deliver it.
         env.Crash();
         return Deliveries{{paid.id, 1}};
       }},
      {"a direct claim of an order id with trailing text", Testing::kScriptedSetup,
       [](PaymentEnvironment& env) {
         const auto paid = PaidBeforehand(env, "abc");
         auto answer = env.AwaitOne(env.payment->Purchase(env.GemSku(), 1));
         EXPECT_EQ(answer->Error().Error, PurchaseErrorKind::NativePayFailure);
         // The id is refused before any request goes out. Reading just its leading digits would
         // claim a real order from a malformed answer.
         EXPECT_EQ(env.Pay().script.CallCount(kClaim), 0u);
         EXPECT_EQ(env.Pay().script.CallCount(kQueryOrder), 0u);
         return Deliveries{{paid.id, 1}};  // paid, so the restore claims it
       }},
      {"the reply to the purchase's own claim is lost", {},
       [](PaymentEnvironment& env) {
         env.Pay().script.LoseNextAnswer(kClaim, 502);
         auto answer = env.AwaitOne(env.payment->Purchase(env.GemSku(), 1));
         EXPECT_TRUE(answer->IsOk()) << answer->Error().ToString();
         // The first attempt claimed the order without the device hearing of it, so the second is
         // told it is claimed already. The purchase has to see its own claim in that answer
         // instead of reporting a failure.
         EXPECT_EQ(env.Pay().script.CallCount(kClaim), 2u);
         const int64_t id = env.Pay().Orders().back().id;
         EXPECT_EQ(env.Deliveries(id), 1u) << "delivered by the purchase, not left for the next start";
         return Deliveries{{id, 1}};
       }},
      {"a callback names an order this device never made", {},
       [](PaymentEnvironment& env) {
         const auto elsewhere = env.Pay().AddOrder(env.Pay().Skus()[1].id);  // the player's other device
         env.Pay().MarkPaid(elsewhere.id, "T-X");
         auto p = StartWaiting(env);
         ChannelReportsSuccess(env, elsewhere.id);
         EXPECT_FALSE(p.answer->Ended());
         EXPECT_FALSE(Stored(env, elsewhere.id)) << "no record made up for it";
         // A claim here would take an order that the waiting purchase cannot answer with, and
         // nothing on this device says what it was for.
         EXPECT_EQ(env.Pay().script.CallCount(kClaim), 0u);
         PaysAndEnds(env, p);
         // The foreign order is paid on the same account, so it is expected once as well: the
         // restore brings it, not the callback.
         return Deliveries{{p.id, 1}, {elsewhere.id, 1}};
       }},
      {"a callback finishes an interrupted purchase of this device", {},
       [](PaymentEnvironment& env) {
         const int64_t e = KilledWhileWaiting(env);
         auto p = StartWaiting(env);
         // The service must have the order as paid before the callback arrives, since the callback
         // leads to a claim.
         env.Pay().MarkPaid(e, "T-E");
         ChannelReportsSuccess(env, e);
         EXPECT_TRUE(env.engine.RunUntil([&] { return p.answer->Ended(); }));
         // The interrupted order ends the wait in place of the purchase's own order, which is then
         // paid with no purchase left to take it. That is why both ids are expected once.
         EXPECT_EQ(p.answer->Values().at(0)->Data().Id, e) << "the purchase takes the order it finishes";
         env.Pay().MarkPaid(p.id, "T-P");
         ChannelReportsSuccess(env, p.id);  // nobody waits for it now: the restore claims it
         return Deliveries{{e, 1}, {p.id, 1}};
       }},
      {"a pre-pay names an order delivered and confirmed yesterday", Testing::kScriptedSetup,
       [](PaymentEnvironment& env) { return NamedAgainLater(env, 1); }},
      {"... 16 days ago, its confirmation forgotten", Testing::kScriptedSetup,
       [](PaymentEnvironment& env) { return NamedAgainLater(env, 16); }},
      {"... yesterday; the first claim attempt meets a 503", Testing::kScriptedSetup,
       [](PaymentEnvironment& env) { return NamedAgainLater(env, 1, Unavailable); }},
      {"... yesterday; the first claim attempt's answer is lost", Testing::kScriptedSetup,
       [](PaymentEnvironment& env) { return NamedAgainLater(env, 1, AnswerLost); }},
      {"... 16 days ago; the first claim attempt meets a 503", Testing::kScriptedSetup,
       [](PaymentEnvironment& env) { return NamedAgainLater(env, 16, Unavailable); }},
      {"... 16 days ago; the first claim attempt's answer is lost", Testing::kScriptedSetup,
       [](PaymentEnvironment& env) { return NamedAgainLater(env, 16, AnswerLost); }},
      {"a direct claim's request reaches the service twice", Testing::kScriptedSetup,
       [](PaymentEnvironment& env) {
         const auto x = PaidBeforehand(env);
         // The service handles one request twice, so the client can be told "already claimed"
         // because of its own claim. No retry on the device hints at this; what settles it is that
         // the order was still only paid when the claim began.
         env.Pay().script.ResendNext(kClaim);
         auto answer = env.AwaitOne(env.payment->Purchase(env.GemSku(), 1));
         EXPECT_TRUE(answer->IsOk()) << answer->Error().ToString();
         EXPECT_EQ(env.Pay().script.CallCount(kClaim), 1u) << "the client sent it once";
         EXPECT_EQ(env.Deliveries(x.id), 1u) << "paid when the claim began: the claim is this one's";
         return Deliveries{{x.id, 1}};
       }},
      {"the purchase's own claim reaches the service twice", {},
       [](PaymentEnvironment& env) {
         env.Pay().script.ResendNext(kClaim);
         auto answer = env.AwaitOne(env.payment->Purchase(env.GemSku(), 1));
         EXPECT_TRUE(answer->IsOk()) << answer->Error().ToString();
         const int64_t id = env.Pay().Orders().back().id;
         EXPECT_EQ(env.Deliveries(id), 1u);
         return Deliveries{{id, 1}};
       }},
      {"the purchase's claim answer and the query after it are both cut", {},
       [](PaymentEnvironment& env) {
         // With the claim's answer and the follow-up query both cut, the device cannot tell
         // whether the claim went through. It must report an unknown error and leave the order to
         // a restore, neither delivering it on a guess nor calling it owned.
         env.Pay().script.LoseReplyNext(kClaim);
         env.Pay().script.LoseReplyNext(kQueryOrder);
         auto answer = env.AwaitOne(env.payment->Purchase(env.GemSku(), 1));
         EXPECT_EQ(answer->Error().Error, PurchaseErrorKind::UnKnowError) << "not \"already owned\"";
         EXPECT_EQ(env.Pay().script.CallCount(kQueryOrder), 1u);
         const int64_t id = env.Pay().Orders().back().id;
         EXPECT_EQ(env.Deliveries(id), 0u);
         auto stored = Stored(env, id);
         // The record has to keep a status from before the claim, because no answer has shown the
         // device that the claim succeeded.
         EXPECT_TRUE(stored && stored->Status != OrderStatus::Claimed) << "kept for the next restore";
         return Deliveries{{id, 1}};
       }},
      {"a restore hands out an order whose claim answer was lost: its success comes again while another purchase waits",
       {},
       [](PaymentEnvironment& env) {
         const int64_t a = ClaimedUnseenThenKilled(env);
         auto given = RestoreGives(env, a);
         if (!given) return Deliveries{};
         auto b = StartWaiting(env);
         // Earlier steps have made claims of their own, so the check compares with this baseline
         // instead of a fixed number.
         const size_t claims = env.Pay().script.CallCount(kClaim);
         ChannelReportsSuccess(env, a);
         EXPECT_FALSE(b.answer->Ended()) << "nothing waits for a handed-out order";
         EXPECT_EQ(env.Pay().script.CallCount(kClaim), claims);
         PaysAndEnds(env, b);
         // Confirmed only at the end, so that the repeated callback arrives while the order is
         // handed out but not yet confirmed, which is the state this row is about.
         env.payment->ConfirmOrder(*given);
         return Deliveries{{a, 1}, {b.id, 1}};
       }},
      {"... a pre-pay names it again", Testing::kScriptedSetup,
       [](PaymentEnvironment& env) {
         const auto x = PaidBeforehand(env);
         ClaimedUnseenThenKilled(env);
         auto given = RestoreGives(env, x.id);
         if (!given) return Deliveries{};
         NamedPaid(x.id);
         auto again = env.AwaitOne(env.payment->Purchase(env.GemSku(), 1));
         // The restore has already handed the order to the game, so the purchase must refuse it
         // even though its confirmation is still missing; answering with success would deliver it
         // a second time.
         EXPECT_EQ(again->Error().Error, PurchaseErrorKind::OrderAlreadyClaimed);
         EXPECT_EQ(env.Deliveries(x.id), 1u);
         env.payment->ConfirmOrder(*given);
         return Deliveries{{x.id, 1}};
       }},
      {"the app quits while a purchase waits; its payment is told to the service afterwards", {},
       [](PaymentEnvironment& env) {
         auto p = StartWaiting(env);
         env.Restart();
         EXPECT_TRUE(p.answer->Ended()) << "the purchase ends with the feature";
         // The guard matters because at(0) throws when no answer was recorded, which would hide
         // the failed check above.
         if (p.answer->Ended()) EXPECT_EQ(p.answer->Values().at(0)->Error().Error, PurchaseErrorKind::Cancelled);
         // Paid only after the purchase was cancelled, so no callback or waiting purchase can pick
         // the order up; a later restore has to find it.
         env.Pay().MarkPaid(p.id, "T-P");
         return Deliveries{{p.id, 1}};
       }},
      {"a pre-pay names an order a restore claimed and handed out, not confirmed yet", Testing::kScriptedSetup,
       [](PaymentEnvironment& env) {
         const auto x = env.Pay().AddOrder(env.Pay().Skus()[0].id);
         env.Pay().MarkPaid(x.id, "T-X");
         // RestoreOrders only returns the orders, so the row can give and confirm them as separate
         // steps and put the new purchase in between.
         auto restored = env.AwaitOne(env.payment->RestoreOrders());
         EXPECT_TRUE(restored->IsOk());
         std::optional<Order> given;
         // Claimed and not received marks an order the game still has to be given; other entries
         // of the answer need no delivery.
         for (const auto& c : restored->Data().Orders)
           if (c.Order.Status == OrderStatus::Claimed && !c.Received) given = c.Order;
         EXPECT_TRUE(given && given->Id == x.id);
         if (given) env.Give(*given);  // the game confirms it once it has shown the items
         NamedPaid(x.id);
         const std::string store = StoreText(env);
         auto again = env.AwaitOne(env.payment->Purchase(env.GemSku(), 1));
         EXPECT_EQ(again->Error().Error, PurchaseErrorKind::OrderAlreadyClaimed);
         EXPECT_EQ(StoreText(env), store);
         EXPECT_EQ(env.Deliveries(x.id), 1u);
         if (given) env.payment->ConfirmOrder(*given);
         return Deliveries{{x.id, 1}};
       }},
      {"the reply to a direct claim is lost", Testing::kScriptedSetup,
       [](PaymentEnvironment& env) {
         const auto x = PaidBeforehand(env);
         env.Pay().script.LoseNextAnswer(kClaim, 502);
         auto answer = env.AwaitOne(env.payment->Purchase(env.GemSku(), 1));
         EXPECT_TRUE(answer->IsOk()) << answer->Error().ToString();
         // Same fault and same two attempts as in the rows that name a delivered order again, but
         // the opposite result: this order was never given to the game, so "already claimed" has
         // to end in a delivery.
         EXPECT_EQ(env.Pay().script.CallCount(kClaim), 2u);
         EXPECT_EQ(env.Deliveries(x.id), 1u) << "claimed by the attempt that lost its reply";
         return Deliveries{{x.id, 1}};
       }},
      {"... and the process dies; the pre-pay names the order again", Testing::kScriptedSetup,
       [](PaymentEnvironment& env) {
         const auto x = PaidBeforehand(env);
         ClaimedUnseenThenKilled(env);
         NamedPaid(x.id);
         // No restore has handed the order out since the crash, unlike in the earlier row that
         // names such an order again. The purchase therefore has to deliver it and succeed, not
         // refuse it.
         auto answer = env.AwaitOne(env.payment->Purchase(env.GemSku(), 1));
         EXPECT_TRUE(answer->IsOk()) << "the device waited for it";
         EXPECT_EQ(env.Deliveries(x.id), 1u);
         return Deliveries{{x.id, 1}};
       }},
      {"a delivered order not confirmed yet: its success comes again in a new process while another purchase waits",
       {},
       [](PaymentEnvironment& env) {
         // This handler gives the order without confirming it, so the restart finds it delivered
         // but still open, and the repeated success must be recognised without a confirmation.
         env.payment->OnPurchaseResolved = [&env](const Order& order) { env.Give(order); };  // confirmed later
         auto a = env.AwaitOne(env.payment->Purchase(env.GemSku(), 1));
         EXPECT_TRUE(a->IsOk());
         env.Restart();
         auto b = StartWaiting(env);
         ChannelReportsSuccess(env, a->Data().Id);
         EXPECT_FALSE(b.answer->Ended()) << "a purchase answers with its own order or goes on waiting";
         EXPECT_EQ(env.Pay().script.CallCount(kClaim), 1u);
         PaysAndEnds(env, b);
         env.payment->ConfirmOrder(a->Data());
         return Deliveries{{a->Data().Id, 1}, {b.id, 1}};
       }},
      {"the game confirms an order while a claim of it is in flight", {},
       [](PaymentEnvironment& env) {
         auto p = StartWaiting(env);
         env.Pay().MarkPaid(p.id, "T-P");
         auto restored = env.AwaitOne(env.payment->RestoreOrders());  // claims the order, hands it out
         EXPECT_TRUE(restored->IsOk());
         std::optional<Order> given;
         for (const auto& c : restored->Data().Orders)
           if (c.Order.Id == p.id && c.Order.Status == OrderStatus::Claimed && !c.Received) given = c.Order;
         EXPECT_TRUE(given);
         if (!given) return Deliveries{};
         env.Give(*given);
         const size_t claims = env.Pay().script.CallCount(kClaim);
         // The delay holds the claim's answer back long enough for the confirmation below to
         // overtake it.
         env.Pay().script.DelayNext(kClaim, std::chrono::milliseconds(300));
         env.account->Android().SendFromTwin(env.Channel().TwinClass(), "recvPaySuccess",
                                             std::to_string(p.id) + ";gem_60;{}");
         // Waits until the service has counted the new claim; confirming any earlier would put the
         // confirmation before the claim and miss the race.
         EXPECT_TRUE(env.engine.RunUntil([&] { return env.Pay().script.CallCount(kClaim) == claims + 1; }));
         // The claim remembers the order's entry from before it started and may put it back when
         // it is refused. The confirmation has changed that entry in the meantime, so putting it
         // back blindly would revive a finished order.
         env.payment->ConfirmOrder(*given);  // the answer to the purchase's claim is still on its way
         EXPECT_TRUE(env.engine.RunUntil([&] { return p.answer->Ended(); }));
         EXPECT_TRUE(p.answer->Values().at(0)->IsOk());
         EXPECT_FALSE(Stored(env, p.id)) << "a confirmed order came back into the store";
         // Moves past the 15-day limit so that the next confirmation drops this order's own. A
         // record left in the store by mistake would then no longer be covered, and a restore
         // could give the order again, which the final count would show.
         LaterByDays(env, 16);
         // Lets the channel report success by itself, so the next purchase runs through to its
         // delivery and confirmation.
         env.Channel().Update([](auto& s) { s.outcome = FakePayOutcome::Success; });
         auto b = env.AwaitOne(env.payment->Purchase(env.GemSku(), 1));  // its confirmation forgets p's
         EXPECT_TRUE(b && b->IsOk());
         if (!b) return Deliveries{};
         return Deliveries{{p.id, 1}, {b->Data().Id, 1}};
       }},
      {"a claim's reply is lost, the process dies, and the next purchase comes 16 days later", {},
       [](PaymentEnvironment& env) {
         const int64_t a = ClaimedUnseenThenKilled(env);
         LaterByDays(env, 16);
         auto b = env.AwaitOne(env.payment->Purchase(env.GemSku(), 1));  // delivered and confirmed: the prune runs
         EXPECT_TRUE(b->IsOk());
         // The prune may not go by age alone: this order is 16 days old, but the game never
         // received it, and dropping its record would lose what tells a restore to deliver it.
         EXPECT_TRUE(Stored(env, a)) << "claimed on the service, its answer lost: it waits for a restore";
         return Deliveries{{a, 1}, {b->Data().Id, 1}};
       }},
      {"the 15-day prune keeps a claimed order the game was not given", {},
       [](PaymentEnvironment& env) {
         // Without a handler the purchase still ends well and the order is claimed, but nothing
         // reaches the game, as if it had died just before the delivery.
         auto give = std::exchange(env.payment->OnPurchaseResolved, nullptr);  // the game died
         auto a = env.AwaitOne(env.payment->Purchase(env.GemSku(), 1));
         EXPECT_TRUE(a->IsOk());
         // Put back before the second purchase, whose delivery and confirmation set off the prune.
         env.payment->OnPurchaseResolved = give;
         LaterByDays(env, 16);
         auto b = env.AwaitOne(env.payment->Purchase(env.GemSku(), 1));  // delivered and confirmed: prunes
         EXPECT_TRUE(b->IsOk());
         auto kept = Stored(env, a->Data().Id);
         // The status must still be Claimed: the record now stands for a claimed order that was
         // not received, and the restore after the row delivers it from there.
         EXPECT_TRUE(kept && kept->Status == OrderStatus::Claimed);
         return Deliveries{{a->Data().Id, 1}, {b->Data().Id, 1}};
       }},
  });
}

}  // namespace
}  // namespace Korvane::Services::Accounts::Features
