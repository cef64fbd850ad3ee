/*
 * Drives the payment feature through interrupted purchases and counts what the game was given.
 * PlayRows builds a fresh environment for a row, lets the row play its trouble with the helpers
 * here, then restores, restarts and restores again before comparing deliveries. The helpers steer
 * the scripted pay service, the channel and the life of the process, all through that one
 * environment. A hold or a lost answer has to be armed before the call that meets it.
 */
#include "payment/service/feature/testing/exactly_once_rows.h"

#include <gtest/gtest.h>

#include "accounts/sdk/state/account_state_manager.h"
#include "payment/service/feature/testing/scripted_pay_agent.h"

namespace Korvane::Services::Accounts::Features::Testing {

using Korvane::Payment::V1::Order;
using Korvane::Payment::V1::OrderStatus;
using Platform::Android::FakePayOutcome;

Waiting StartWaiting(PaymentEnvironment& env) {
  env.Channel().Update([](auto& s) { s.outcome = FakePayOutcome::Silent; });
  Waiting waiting;
  // Counted before the purchase, since an earlier one may have left calls behind: with 1 on record
  // the wait is for 2. Once the channel is asked to pay, the order exists and is the newest on the
  // service.
  const size_t pays = env.TwinCalls("callPay").size();
  waiting.subscription = env.payment->Purchase(env.GemSku(), 1).Subscribe(waiting.answer->Observe());
  EXPECT_TRUE(env.engine.RunUntil([&] { return env.TwinCalls("callPay").size() == pays + 1; }));
  waiting.id = env.Pay().Orders().back().id;
  return waiting;
}

int64_t KilledWhileWaiting(PaymentEnvironment& env) {
  auto waiting = StartWaiting(env);
  waiting.subscription.Dispose();
  env.Crash();
  return waiting.id;
}

void ChannelReportsSuccess(PaymentEnvironment& env, int64_t id) {
  env.account->Android().SendFromTwin(env.Channel().TwinClass(), "recvPaySuccess", std::to_string(id) + ";gem_60;{}");
  // Frames for the callback to take effect, so a caller can check straight afterwards that nothing
  // happened.
  env.engine.RunFrames(10);
}

void PaysAndEnds(PaymentEnvironment& env, const Waiting& waiting) {
  env.Pay().MarkPaid(waiting.id, "T-" + std::to_string(waiting.id));
  ChannelReportsSuccess(env, waiting.id);
  EXPECT_TRUE(env.engine.RunUntil([&] { return waiting.answer->Ended(); }));
  const auto values = waiting.answer->Values();
  EXPECT_TRUE(values.size() == 1 && values[0]->IsOk() && values[0]->Data().Id == waiting.id);
}

std::optional<Order> Stored(PaymentEnvironment& env, int64_t id) {
  for (const auto& order : env.payment->CachedOrders())
    if (order.Id == id) return order;
  return std::nullopt;
}

std::string StoreText(PaymentEnvironment& env) { return env.account->Manager()->Core().Cache().GetString(Payment::CacheTag); }

void NamedPaid(int64_t id, const std::string& suffix) {
  ScriptedPayAgent::Current().meta.push_back({.isOk = true});  // the store's prices, for the SKU installation
  // The value of ParamPay is itself JSON inside a string. The suffix lands within orderId, so id 7
  // with suffix "-a" names "7-a".
  ScriptedPayAgent::Current().prePay = {
      .Extra = R"({"ParamPay":"{\"orderId\":\")" + std::to_string(id) + suffix +
               R"(\",\"purchaseToken\":\"secret-token\"}"})"};
}

Sandbox::SandboxOrder PaidBeforehand(PaymentEnvironment& env, const std::string& suffix) {
  const auto paid = env.Pay().AddOrder(env.Pay().Skus()[0].id);
  env.Pay().MarkPaid(paid.id, "T-" + std::to_string(env.Pay().Orders().size()));
  NamedPaid(paid.id, suffix);
  return paid;
}

void LaterByDays(PaymentEnvironment& env, int days) {
  auto& clock = env.engine.Clock();
  // The cast makes the product 64 bits wide: one day is 86,400,000,000 microseconds, more than a
  // 32-bit int holds.
  clock.SetUtcMicros(clock.UtcMicros() + int64_t{days} * 86400 * 1000000);
}

int64_t ClaimedUnseenThenKilled(PaymentEnvironment& env) {
  env.Pay().script.LoseNextAnswer(kClaim, 502);
  Platform::Rx::Testing::Recorder<PurchaseAnswer> answer;
  auto keep = env.payment->Purchase(env.GemSku(), 1).Subscribe(answer.Observe());
  // The count is the environment's total, so this helper has to run before any other claim is
  // sent.
  EXPECT_TRUE(env.engine.RunUntil([&] { return env.Pay().script.CallCount(kClaim) == 1; }));
  env.engine.RunFrames(5);
  const int64_t id = env.Pay().Orders().back().id;
  env.Crash();
  return id;
}

std::optional<Order> RestoreGives(PaymentEnvironment& env, int64_t id) {
  auto restored = env.AwaitOne(env.payment->RestoreOrders());
  EXPECT_TRUE(restored->IsOk());
  std::optional<Order> given;
  for (const auto& c : restored->Data().Orders)
    if (c.Order.Id == id && c.Order.Status == OrderStatus::Claimed && !c.Received) given = c.Order;
  EXPECT_TRUE(given) << "order " << id << " is handed out";
  // Given but not confirmed: the caller confirms the returned order when its row calls for it, and
  // has to check for an empty result first.
  if (given) env.Give(*given);
  return given;
}

bool UntilHeld(PaymentEnvironment& env, const std::string& route, size_t count) {
  return env.engine.RunUntil([&] { return env.Pay().script.Held(route) >= count; });
}

void PlayRows(const std::vector<Row>& rows) {
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    PaymentEnvironment env(row.setup);
    const Deliveries expected = row.play(env);
    if (Sdk::SignIn::Current().UserId() != PaymentEnvironment::kPlayer)
      env.SignInAs(PaymentEnvironment::kPlayer, PaymentEnvironment::kToken);
    auto first = env.RestoreAndDeliver();
    ASSERT_TRUE(first->IsOk()) << first->Error().ToString();
    env.Restart();
    auto second = env.RestoreAndDeliver();
    ASSERT_TRUE(second->IsOk()) << second->Error().ToString();
    size_t total = 0;
    for (const auto& [id, what] : expected) {
      EXPECT_EQ(env.Deliveries(id, what.player), what.times) << "order " << id << " to player " << what.player;
      total += what.times;
    }
    // Catches deliveries the list does not name: if order 5 is expected once and order 6 was given
    // too, the loop passes but the count is 2 against 1.
    EXPECT_EQ(env.delivered.Count(), total);
  }
}

}  // namespace Korvane::Services::Accounts::Features::Testing
