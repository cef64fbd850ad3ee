// A restore and a claim of the same order at once, and a claim that dies before it has decided:
// the game here gives and confirms at once, in its purchase handler and in its restore handler.
// Each row holds a reply of the sandbox's pay service (or the channel's history) on its way,
// lets the other side run, releases it, then restores, starts the process again and restores
// once more, and counts what the game was given per order id.
#include <gtest/gtest.h>

#include <chrono>

#include "payment/service/feature/testing/exactly_once_rows.h"
#include "payment/service/feature/testing/payment_environment.h"
#include "payment/service/feature/testing/scripted_pay_agent.h"

namespace Korvane::Services::Accounts::Features {
namespace {

using Korvane::Payment::V1::OrderStatus;
using namespace Testing;

// The claim's request reaches the service twice, so the claim meets "already claimed" and asks
// for the order again: that second query (the first, before the claim, goes through) has its
// reply cut.
void ResentThenSecondQueryCut(PaymentEnvironment& env) {
  env.Pay().script.ResendNext(kClaim);
  env.Pay().script.DelayNext(kQueryOrder, std::chrono::milliseconds(0));
  env.Pay().script.LoseReplyNext(kQueryOrder);
}

// ... or is held: armed once the query before the claim has come, which is before the claim is
// sent, since the claim goes out only when a later frame has that query's answer.
bool HoldTheSecondQuery(PaymentEnvironment& env, size_t queriesBefore) {
  if (!env.engine.RunUntil([&] { return env.Pay().script.CallCount(kQueryOrder) > queriesBefore; })) return false;
  env.Pay().script.HoldNext(kQueryOrder);
  return UntilHeld(env, kQueryOrder);
}

TEST(ExactlyOnce, ARestoreAndAClaimOfTheSameOrderDeliverItOnceAndAClaimKeepsItUntilDecided) {
  PlayRows({
      {"a restore's claim goes through while its reply is on the way; the waiting purchase's callback delivers it",
       {},
       [](PaymentEnvironment& env) {
         auto p = StartWaiting(env);
         env.Pay().MarkPaid(p.id, "T-P");  // the app is back from the pay screen
         env.Pay().script.HoldNext(kClaim);
         auto restore = Subscribed(env.payment->RestoreOrders());
         EXPECT_TRUE(UntilHeld(env, kClaim));
         ChannelReportsSuccess(env, p.id);
         EXPECT_TRUE(env.engine.RunUntil([&] { return p.answer->Ended(); }));
         EXPECT_TRUE(p.answer->Values().at(0)->IsOk());
         EXPECT_EQ(env.Deliveries(p.id), 1u) << "the purchase handler gave it";
         env.Pay().script.Release(kClaim);
         auto restored = restore.Await(env);
         EXPECT_TRUE(restored->IsOk());
         env.HandOut(restored);
         return Deliveries{{p.id, 1}};
       }},
      {"... the pre-pay of a purchase names the paid order", kScriptedSetup,
       [](PaymentEnvironment& env) {
         const auto x = PaidBeforehand(env);
         env.Pay().script.HoldNext(kClaim);
         auto restore = Subscribed(env.payment->RestoreOrders());
         EXPECT_TRUE(UntilHeld(env, kClaim));
         auto direct = env.AwaitOne(env.payment->Purchase(env.GemSku(), 1));
         EXPECT_TRUE(direct->IsOk()) << direct->Error().ToString();
         EXPECT_EQ(env.Deliveries(x.id), 1u);
         env.Pay().script.Release(kClaim);
         auto restored = restore.Await(env);
         EXPECT_TRUE(restored->IsOk());
         env.HandOut(restored);
         return Deliveries{{x.id, 1}};
       }},
      {"the purchase's claim goes through while its reply is on the way; a restore with a slow channel history lists "
       "the order claimed",
       kScriptedSetup,
       [](PaymentEnvironment& env) {
         ScriptedPayAgent::Current().meta.push_back({.isOk = true});
         env.Pay().script.HoldNext(kClaim);
         auto purchase = Subscribed(env.payment->Purchase(env.GemSku(), 1));
         EXPECT_TRUE(UntilHeld(env, kClaim));
         const int64_t p = env.Pay().Orders().back().id;
         ScriptedPayAgent::Current().hold_history = true;
         auto restore = Subscribed(env.payment->RestoreOrders());
         EXPECT_TRUE(env.engine.RunUntil([&] {
           auto stored = Stored(env, p);
           return stored && stored->Status == OrderStatus::Claimed;  // listed claimed, stored as handed out
         }));
         env.Pay().script.Release(kClaim);
         EXPECT_TRUE(purchase.Await(env)->IsOk());
         EXPECT_EQ(env.Deliveries(p), 1u);
         ScriptedPayAgent::ReleaseHistory();
         auto restored = restore.Await(env);
         EXPECT_TRUE(restored->IsOk());
         env.HandOut(restored);
         return Deliveries{{p, 1}};
       }},
      {"a direct claim of an order this device never stored reaches the service twice; killed during the query after",
       kScriptedSetup,
       [](PaymentEnvironment& env) {
         const auto x = PaidBeforehand(env);
         env.Pay().script.ResendNext(kClaim);
         const size_t queries = env.Pay().script.CallCount(kQueryOrder);
         auto purchase = Subscribed(env.payment->Purchase(env.GemSku(), 1));
         EXPECT_TRUE(HoldTheSecondQuery(env, queries));
         auto stored = Stored(env, x.id);
         EXPECT_TRUE(stored && stored->Status != OrderStatus::Claimed) << "kept while the claim decides";
         env.Crash();
         env.Pay().script.Release(kQueryOrder);  // to a process that is gone
         return Deliveries{{x.id, 1}};
       }},
      {"... the query after fails, nothing killed", kScriptedSetup,
       [](PaymentEnvironment& env) {
         const auto x = PaidBeforehand(env);
         ResentThenSecondQueryCut(env);
         auto answer = env.AwaitOne(env.payment->Purchase(env.GemSku(), 1));
         EXPECT_EQ(answer->Error().Error, PurchaseErrorKind::UnKnowError) << "not final: the next restore gives it";
         auto stored = Stored(env, x.id);
         EXPECT_TRUE(stored && stored->Status != OrderStatus::Claimed);
         EXPECT_EQ(env.Deliveries(x.id), 0u);
         return Deliveries{{x.id, 1}};
       }},
      {"a restore hands out a waiting purchase's order, the game confirms it only after the purchase's callback", {},
       [](PaymentEnvironment& env) {
         auto p = StartWaiting(env);
         env.Pay().MarkPaid(p.id, "T-P");
         auto given = RestoreGives(env, p.id);
         if (!given) return Deliveries{};
         ChannelReportsSuccess(env, p.id);
         EXPECT_TRUE(env.engine.RunUntil([&] { return p.answer->Ended(); }));
         EXPECT_TRUE(p.answer->Values().at(0)->IsOk()) << "the player has the item";
         EXPECT_EQ(env.Deliveries(p.id), 1u) << "the purchase handler did not give it again";
         env.payment->ConfirmOrder(*given);
         return Deliveries{{p.id, 1}};
       }},
  });
}

}  // namespace
}  // namespace Korvane::Services::Accounts::Features
