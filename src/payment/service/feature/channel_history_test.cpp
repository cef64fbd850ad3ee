// The channel's own history inside a restore, over the real channel agents and the fake Android
// side: an answer that lists no orders is a failure, never "the channel holds none".
#include <gtest/gtest.h>

#include "accounts/sdk/state/account_state_manager.h"
#include "agent_hub/agent_hub.h"
#include "payment/service/feature/testing/payment_environment.h"
#include "platform/android/fake_android.h"

namespace Korvane::Services::Accounts::Features {
namespace {

using Testing::PaymentEnvironment;
using Testing::PaymentSetup;

constexpr int kClaimed = 3;

// Two purchases the channel holds: A, paid, its claim never ran before a crash; B, claimed and
// delivered, but the channel was never told (its confirmation was lost). The first restore's
// history answer is not a list: the restore goes on without history and caches nothing; the
// next restore asks the channel again and finishes B with it. Each is given to the game once.
TEST(ChannelHistory, AnAnswerThatIsNotAListIsNotCachedAndTheNextRestoreAsksAgain) {
  struct Case {
    const char* name;
    PaymentSetup setup;
    const char* answer;  // the channel's first history answer
  };
  const PaymentSetup huawei{};
  const PaymentSetup xiaomi{
      .agent = "XiaoMiGlobalPayAgent", .channel = "XiaoMiGlobalPay", .pay_type = "XiaoMiGlobal", .universal_type = 1003};
  const Case cases[] = {
      {"HuaWei, empty text", huawei, ""},
      {"HuaWei, an object", huawei, R"({"orderId":"1"})"},
      {"HuaWei, cut off", huawei, R"([{"orderId":"1")"},
      {"Xiaomi global, empty text", xiaomi, ""},
      {"Xiaomi global, an object", xiaomi, R"({"isFinish":true})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PaymentEnvironment env(c.setup);
    auto& pay = env.Pay();
    const auto a = pay.AddOrder(pay.Skus()[0].id);
    const auto b = pay.AddOrder(pay.Skus()[0].id);
    const auto paidA = env.Channel().AddOrder({.order_id = std::to_string(a.id), .product_id = "gem_60"});
    const auto paidB = env.Channel().AddOrder({.order_id = std::to_string(b.id), .product_id = "gem_60"});
    pay.MarkPaid(a.id, paidA.channel_order_id);
    pay.MarkPaid(b.id, paidB.channel_order_id);
    pay.SetStatus(b.id, kClaimed);
    const auto confirmedWithChannel = [&](const std::string& channelOrderId) {
      for (const auto& order : env.Channel().Orders())
        if (order.channel_order_id == channelOrderId) return order.confirmed;
      return false;
    };
    const int64_t user = env.account->Manager()->State()->User.Id;
    // Xiaomi global's agent counts as initialised before its twin is linked.
    ASSERT_TRUE(env.engine.RunUntil([] { return Halvern::AgentHub::Instance()->Pay()->Linked(); }));

    env.Channel().Update([](auto& script) { script.answer_history = false; });
    Platform::Rx::Testing::Recorder<Payment::RestoreAnswer> first;
    auto keep = env.payment->RestoreOrders().Subscribe(first.Observe());
    ASSERT_TRUE(env.engine.RunUntil([&] { return env.TwinCalls("callGetHistoryOrders").size() == 1; }));
    env.account->Android().SendFromTwin(env.Channel().TwinClass(), "recvHistoryOrders", c.answer);
    ASSERT_TRUE(env.engine.RunUntil([&] { return first.Ended(); })) << "answered at once, not after the time limit";
    ASSERT_TRUE(first.Values().at(0)->IsOk());
    EXPECT_TRUE(env.log.Contains("callGetHistoryOrders: ")) << "the failure is logged";
    EXPECT_FALSE(env.log.Contains("获取原生订单信息成功"));
    EXPECT_FALSE(env.log.Contains("获取原生订单信息超时"));
    EXPECT_FALSE(env.payment->State.LegacyOrdersCache.contains(user)) << "nothing cached";
    for (const auto& client : first.Values().at(0)->Data().Orders) {
      if (client.Order.Status != Korvane::Payment::V1::OrderStatus::Claimed || client.Received) continue;
      env.Give(client.Order);
      env.payment->ConfirmOrder(client.Order);
    }
    EXPECT_TRUE(confirmedWithChannel(paidA.channel_order_id)) << "A's claim finished it";
    EXPECT_FALSE(confirmedWithChannel(paidB.channel_order_id)) << "B waits for the channel's history";

    // The next restore asks the channel again, which lists B; the service has B claimed, so it
    // is finished with the channel.
    env.Channel().Update([](auto& script) { script.answer_history = true; });
    ASSERT_TRUE(env.RestoreAndDeliver()->IsOk());
    EXPECT_EQ(env.TwinCalls("callGetHistoryOrders").size(), 2u);
    ASSERT_EQ(env.payment->State.LegacyOrdersCache.count(user), 1u);
    ASSERT_EQ(env.payment->State.LegacyOrdersCache.at(user).size(), 1u);
    EXPECT_EQ(env.payment->State.LegacyOrdersCache.at(user)[0].ThirdPartyOrderId, paidB.channel_order_id);
    EXPECT_TRUE(confirmedWithChannel(paidB.channel_order_id));

    // A later restore uses the cache; a new process asks once more.
    ASSERT_TRUE(env.RestoreAndDeliver()->IsOk());
    EXPECT_EQ(env.TwinCalls("callGetHistoryOrders").size(), 2u);
    env.Restart();
    ASSERT_TRUE(env.engine.RunUntil([] { return Halvern::AgentHub::Instance()->Pay()->Linked(); }));
    ASSERT_TRUE(env.RestoreAndDeliver()->IsOk());
    EXPECT_FALSE(env.log.Contains("获取原生订单信息超时"));
    EXPECT_EQ(pay.Order(a.id)->status, kClaimed);
    EXPECT_EQ(env.Deliveries(a.id), 1u);
    EXPECT_EQ(env.Deliveries(b.id), 0u) << "delivered before this test's restores";
    EXPECT_EQ(env.delivered.Count(), 1u);
  }
}

}  // namespace
}  // namespace Korvane::Services::Accounts::Features
