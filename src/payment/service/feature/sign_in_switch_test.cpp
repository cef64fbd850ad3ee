// Every answer of the pay service or the channel belongs to the sign-in that asked for it. Each
// row holds an answer for player A until A has signed out (and B signed in), then lets it go:
// nothing is claimed with B's session, and nothing is stored for B, handed out or delivered
// while B (or nobody) is signed in. A signs in again and restores; then, as every row of the
// exactly-once tables, a restore, a restart and a restore: each order reaches its own player once.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "accounts/sdk/state/account_state_manager.h"
#include "payment/service/feature/testing/exactly_once_rows.h"
#include "payment/service/feature/testing/payment_environment.h"
#include "payment/service/feature/testing/scripted_pay_agent.h"
#include "payment/service/real_name_state_manager.h"
#include "platform/rx/task_bridge.h"

namespace Korvane::Services::Accounts::Features {
namespace {

using Korvane::Payment::V1::OrderStatus;
using namespace Testing;

// PlayRows signs this same player back in when a row ends with somebody else, so A has to be the
// environment's own player for the closing restores to reach A's orders.
constexpr int64_t kA = PaymentEnvironment::kPlayer;
constexpr int64_t kB = 20002;
constexpr const char* kTokenB = "token-b";
constexpr const char* kPurchase = "/v1/Pay/Purchase";
constexpr const char* kClaimUnshipped = "/v1/Pay/ClaimUnshippedOrders";

// None is the control case: the answer is held and released in the same way, but A stays signed
// in.
enum class Switch { None, SignOut, ToB };

void Play(PaymentEnvironment& env, Switch what) {
  if (what == Switch::None) return;
  env.account->Manager()->Logout();
  if (what == Switch::ToB) env.SignInAs(kB, kTokenB);
}

// A's paid order on the service, which this device never stored.
int64_t PaidForA(PaymentEnvironment& env) {
  const auto order = env.Pay().AddOrder(env.Pay().Skus()[0].id);
  env.Pay().MarkPaid(order.id, "T-A");
  return order.id;
}

// A restore of A whose order list is held until what has happened.
Payment::RestoreAnswer RestoreListedAfter(PaymentEnvironment& env, Switch what) {
  // The hold is armed before the restore starts, and the switch waits until the reply is held. By
  // then the request has gone out for A, so what the switch meets is an answer on its way and not
  // a request still to be sent.
  env.Pay().script.HoldNext(kListOrder);
  auto restore = Subscribed(env.payment->RestoreOrders());
  EXPECT_TRUE(UntilHeld(env, kListOrder));
  Play(env, what);
  env.Pay().script.Release(kListOrder);
  auto answer = restore.Await(env);
  // A failed answer goes to the game as well, so an order it wrongly carried would show up in the
  // delivery counts the rows check.
  env.HandOut(answer);
  return answer;
}

// The close of a row whose answer came after the switch: nothing of A's was given so far. Then A
// signs in again and restores; every claim went out with the session of its order's player.
Deliveries BackToA(PaymentEnvironment& env, const Deliveries& expected) {
  // B's orders are left out because B may have been given them before A is back. For {{x, 1},
  // {b.id, {1, kB}}} the zero check applies to x alone.
  for (const auto& [id, what] : expected) {
    if (what.player == kA) {
      EXPECT_EQ(env.Deliveries(id), 0u) << "order " << id << " given before A was back";
    }
  }
  env.SignInAs(kA, PaymentEnvironment::kToken);
  EXPECT_TRUE(env.RestoreAndDeliver()->IsOk());
  // The calls are read from the whole row, so a claim sent before the switch is checked along with
  // those of A's last restore. An id missing from expected counts as A's.
  for (const auto& call : env.Pay().script.Calls(kClaim)) {
    const auto id = std::stoll(nlohmann::json::parse(call.body).at("order_id").get<std::string>());
    const auto it = expected.find(id);
    const bool ofB = it != expected.end() && it->second.player == kB;
    EXPECT_EQ(call.authorization, std::string("Bearer ") + (ofB ? kTokenB : PaymentEnvironment::kToken))
        << "the claim of order " << id;
  }
  // Handed back unchanged for the row to return. PlayRows restores twice more after this and then
  // compares totals, so with a count of 1 the delivery made here must stay the only one.
  return expected;
}

TEST(PaymentSignIn, AnAnswerForAnEndedSignInGivesNothingAndItsPlayersNextRestoreDeliversOnce) {
  PlayRows({
      {"nothing switches while a restore's order list is on its way", {},
       [](PaymentEnvironment& env) {
         const int64_t x = PaidForA(env);
         // Control for the rows below: with the same hold and no switch the order is delivered at
         // once, so their zero counts come from the switch and not from the held reply.
         auto answer = RestoreListedAfter(env, Switch::None);
         EXPECT_TRUE(answer->IsOk());
         EXPECT_EQ(env.Deliveries(x, kA), 1u);
         return Deliveries{{x, 1}};
       }},
      {"a restore's order list answers after A signed out", {},
       [](PaymentEnvironment& env) {
         const int64_t x = PaidForA(env);
         auto answer = RestoreListedAfter(env, Switch::SignOut);
         EXPECT_FALSE(answer->IsOk());
         EXPECT_EQ(env.Pay().script.CallCount(kClaim), 0u);
         EXPECT_FALSE(Stored(env, x));
         return BackToA(env, {{x, 1}});
       }},
      {"... after A signed out and B signed in", {},
       [](PaymentEnvironment& env) {
         const int64_t x = PaidForA(env);
         auto answer = RestoreListedAfter(env, Switch::ToB);
         EXPECT_FALSE(answer->IsOk());
         EXPECT_EQ(env.Pay().script.CallCount(kClaim), 0u);
         return BackToA(env, {{x, 1}});
       }},
      {"... listing an order of A claimed on the service that this device stores unconfirmed", {},
       [](PaymentEnvironment& env) {
         const int64_t x = ClaimedUnseenThenKilled(env);
         // The helper has already sent one claim, whose answer was lost, so the restore is
         // measured against that number and not against zero.
         const size_t claims = env.Pay().script.CallCount(kClaim);
         auto answer = RestoreListedAfter(env, Switch::ToB);
         EXPECT_FALSE(answer->IsOk());
         EXPECT_EQ(env.Pay().script.CallCount(kClaim), claims);
         auto stored = Stored(env, x);
         EXPECT_TRUE(stored && stored->Status != OrderStatus::Claimed) << "still waiting for A";
         return BackToA(env, {{x, 1}});
       }},
      {"a restore's claim of A's paid order answers after the switch", {},
       [](PaymentEnvironment& env) {
         const int64_t x = PaidForA(env);
         // The list goes through this time and the claim is held, so the claim leaves with A's
         // token while its answer finds B signed in. The order has to stay stored for A with a
         // status other than Claimed, which leaves it for A's next restore to hand out.
         env.Pay().script.HoldNext(kClaim);
         auto restore = Subscribed(env.payment->RestoreOrders());
         EXPECT_TRUE(UntilHeld(env, kClaim));
         Play(env, Switch::ToB);
         env.Pay().script.Release(kClaim);
         auto answer = restore.Await(env);
         EXPECT_FALSE(answer->IsOk());
         auto stored = Stored(env, x);
         EXPECT_TRUE(stored && stored->Status != OrderStatus::Claimed && stored->Stored_for == kA);
         return BackToA(env, {{x, 1}});
       }},
      {"nothing switches while a purchase waits for its channel", {},
       [](PaymentEnvironment& env) {
         auto p = StartWaiting(env);
         PaysAndEnds(env, p);
         EXPECT_EQ(env.Deliveries(p.id, kA), 1u);
         return Deliveries{{p.id, 1}};
       }},
      {"a purchase of A whose channel answers after the switch", {},
       [](PaymentEnvironment& env) {
         auto p = StartWaiting(env);
         // The switch comes before the payment, so the channel's success callback arrives under B.
         // The waiting purchase still has to end, with an error, and no claim may follow.
         Play(env, Switch::ToB);
         env.Pay().MarkPaid(p.id, "T-P");
         ChannelReportsSuccess(env, p.id);
         EXPECT_TRUE(env.engine.RunUntil([&] { return p.answer->Ended(); }));
         EXPECT_EQ(p.answer->Values().at(0)->Error().Error, PurchaseErrorKind::UnKnowError);
         EXPECT_EQ(env.Pay().script.CallCount(kClaim), 0u);
         auto stored = Stored(env, p.id);
         EXPECT_TRUE(stored && stored->Stored_for == kA);
         return BackToA(env, {{p.id, 1}});
       }},
      {"... whose claim answers after the switch", {},
       [](PaymentEnvironment& env) {
         env.Pay().script.HoldNext(kClaim);
         auto purchase = Subscribed(env.payment->Purchase(env.GemSku(), 1));
         EXPECT_TRUE(UntilHeld(env, kClaim));
         const int64_t p = env.Pay().Orders().back().id;
         Play(env, Switch::ToB);
         env.Pay().script.Release(kClaim);
         EXPECT_EQ(purchase.Await(env)->Error().Error, PurchaseErrorKind::UnKnowError);
         EXPECT_EQ(env.Pay().script.CallCount(kClaim), 1u) << "not tried again for B";
         auto stored = Stored(env, p);
         EXPECT_TRUE(stored && stored->Status != OrderStatus::Claimed) << "waiting for A's next restore";
         return BackToA(env, {{p, 1}});
       }},
      {"... whose spending gate answers after the switch", {},
       [](PaymentEnvironment& env) {
         // The gate hands out a task that stays open until TrySetResult, which parks the purchase
         // ahead of its order request. The gate is not a pay service call, so there is no held
         // route to wait for and two frames are run instead.
         Platform::TaskCompletionSource<RealNameStateManager::Answer> gate;
         RealNameStateManager::Instance().SetCanPurchaseFunc([asked = gate.GetTask()](double) {
           return Platform::Rx::FromAsync([asked] { return asked; });
         });
         auto purchase = Subscribed(env.payment->Purchase(env.GemSku(), 1, 6.0));
         env.engine.RunFrames(2);
         Play(env, Switch::ToB);
         gate.TrySetResult(RealNameStateManager::Answer(CheckCanPurchase::Ok(CanPurchaseResult{})));
         EXPECT_EQ(purchase.Await(env)->Error().Error, PurchaseErrorKind::UnKnowError);
         EXPECT_EQ(env.Pay().script.CallCount(kPurchase), 0u) << "no order made with B's session";
         // No order came into being, so the expected list is empty: A's restores must then deliver
         // nothing at all, which PlayRows checks through its total of 0.
         return BackToA(env, {});
       }},
      {"... whose order is made after the switch", {},
       [](PaymentEnvironment& env) {
         // Held one step later than the gate: the request for the order left with A's session, and
         // its reply comes under B. The purchase must stop there, with nothing stored and the
         // channel's pay call not made.
         env.Pay().script.HoldNext(kPurchase);
         auto purchase = Subscribed(env.payment->Purchase(env.GemSku(), 1));
         EXPECT_TRUE(UntilHeld(env, kPurchase));
         Play(env, Switch::ToB);
         env.Pay().script.Release(kPurchase);
         EXPECT_EQ(purchase.Await(env)->Error().Error, PurchaseErrorKind::UnKnowError);
         EXPECT_TRUE(env.TwinCalls("callPay").empty()) << "the channel is not asked to pay for B";
         EXPECT_TRUE(env.payment->CachedOrders().empty());
         return BackToA(env, {});
       }},
      {"... whose pre-pay answers after the switch", kScriptedSetup,
       [](PaymentEnvironment& env) {
         ScriptedPayAgent::Current().meta.push_back({.isOk = true});
         ScriptedPayAgent::Current().hold_prepay = true;
         auto purchase = Subscribed(env.payment->Purchase(env.GemSku(), 1));
         EXPECT_TRUE(env.engine.RunUntil([] { return ScriptedPayAgent::Current().held_prepay.size() == 1; }));
         Play(env, Switch::ToB);
         ScriptedPayAgent::ReleasePrePay();
         EXPECT_EQ(purchase.Await(env)->Error().Error, PurchaseErrorKind::UnKnowError);
         EXPECT_EQ(env.Pay().script.CallCount(kPurchase), 0u) << "no order made with B's session";
         EXPECT_EQ(ScriptedPayAgent::Current().Count("callPay"), 0u);
         return BackToA(env, {});
       }},
      {"B's purchase waits; the channel finishes an interrupted purchase of A", {},
       [](PaymentEnvironment& env) {
         // A's order was left by a process that is gone, so no purchase of A listens when the
         // channel reports it. B's waiting purchase is the one that could take it by mistake.
         const int64_t x = KilledWhileWaiting(env);
         Play(env, Switch::ToB);
         auto b = StartWaiting(env);
         env.Pay().MarkPaid(x, "T-A");
         ChannelReportsSuccess(env, x);
         // ChannelReportsSuccess has already run ten frames, so a wrong reaction would have had
         // time to show.
         EXPECT_FALSE(b.answer->Ended()) << "B's purchase does not take A's order";
         EXPECT_EQ(env.Pay().script.CallCount(kClaim), 0u);
         PaysAndEnds(env, b);
         EXPECT_EQ(env.Deliveries(b.id, kB), 1u);
         return BackToA(env, {{x, 1}, {b.id, {1, kB}}});
       }},
      {"B's pre-pay names an order this device stored for A", kScriptedSetup,
       [](PaymentEnvironment& env) {
         ScriptedPayAgent::Current().meta.push_back({.isOk = true});
         ScriptedPayAgent::Current().payOutcome.reset();  // the channel keeps quiet
         auto a = Subscribed(env.payment->Purchase(env.GemSku(), 1));
         EXPECT_TRUE(env.engine.RunUntil([] { return ScriptedPayAgent::Current().Count("callPay") == 1; }));
         const int64_t x = env.Pay().Orders().back().id;
         a.subscription.Dispose();
         env.Crash();
         env.Pay().MarkPaid(x, "T-A");
         Play(env, Switch::ToB);
         NamedPaid(x);
         auto answer = env.AwaitOne(env.payment->Purchase(env.GemSku(), 1));
         EXPECT_FALSE(answer->IsOk());
         EXPECT_EQ(env.Pay().script.CallCount(kClaim), 0u);
         return BackToA(env, {{x, 1}});
       }},
      {"a claim of the unshipped orders answers after the switch", {},
       [](PaymentEnvironment& env) {
         const int64_t x = PaidForA(env);
         env.Pay().script.HoldNext(kClaimUnshipped);
         // This call returns a task and uses its own route. BackToA reads the calls of kClaim, so
         // the token of this request is not among those it checks.
         auto claiming = env.payment->ClaimUnShippedOrders();
         EXPECT_TRUE(UntilHeld(env, kClaimUnshipped));
         Play(env, Switch::ToB);
         env.Pay().script.Release(kClaimUnshipped);
         EXPECT_FALSE(Accounts::Testing::AwaitTask(env.engine, claiming)->IsOk());
         auto stored = Stored(env, x);
         // Claimed is right here, unlike in the rows above: the order is stored as claimed under
         // A, and A's next restore still has to give it out.
         EXPECT_TRUE(stored && stored->Status == OrderStatus::Claimed && stored->Stored_for == kA)
             << "claimed for A, kept for A's next restore";
         return BackToA(env, {{x, 1}});
       }},
  });
}

}  // namespace
}  // namespace Korvane::Services::Accounts::Features
