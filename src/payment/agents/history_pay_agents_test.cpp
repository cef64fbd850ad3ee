#include <gtest/gtest.h>

#include "payment/agents/android_history_pay_agent.h"
#include "payment/agents/game4399_pay_agent.h"
#include "payment/agents/testing/channel_pay_environment.h"
#include "platform/android/fake_android.h"
#include "platform/engine/engine.h"

namespace Halvern::Agent {
namespace {

using Platform::Android::FakeAndroid;
using Platform::Android::FakeChannelOrder;
using Platform::Android::FakePayOutcome;

TEST(HistoryPayAgents, EachChannelsOrdersBecomeParamPaysOnceTheTwinAnswers) {
  struct Case {
    const char* agent;
    const char* channel;
    const char* sent_extra;  // what the twin is asked with for the caller's extra "caller"
    ParamPay expected;
  };
  // The channel holds one unconfirmed order: ours 1001, product gem_60, channel id CH-1, token T-1.
  const Case cases[] = {
      {"BiliBiliPayAgent", "BiliBiliPay", "caller", {.productId = "gem_60", .channelOrderId = "CH-1"}},
      {"Game4399PayAgent", "Game4399Pay", "caller", {.productId = "gem_60", .channelOrderId = "CH-1"}},
      {"ShangYouPayAgent", "ShangYouPay", "caller", {.productId = "gem_60", .channelOrderId = "CH-1"}},
      // The token is also the extra the claim sends.
      {"HuaWeiPayAgent", "HuaWeiPay", "caller",
       {.orderId = "1001", .productId = "gem_60", .purchaseToken = "T-1", .channelOrderId = "CH-1", .extra = "T-1"}},
      // Vivo asks for the signed-in user's orders whatever the caller passes.
      {"VivoPayAgent", "VivoPay", "u-7", {.channelOrderId = "CH-1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.agent);
    ChannelPayEnvironment env;
    auto agent = env.Start(c.agent, c.channel);
    env.Hub().userInfo.UserId = "u-7";
    env.Channel().AddOrder(
        {.order_id = "1001", .product_id = "gem_60", .channel_order_id = "CH-1", .purchase_token = "T-1"});

    auto history = agent->callGetHistoryOrders("caller");
    EXPECT_FALSE(history.IsCompleted()) << "waits for the twin's answer";
    ASSERT_TRUE(env.engine().RunUntil([&] { return history.IsCompleted(); }));
    ASSERT_EQ(history.Result().size(), 1u);
    const ParamPay& order = history.Result()[0];
    EXPECT_EQ(order.orderId, c.expected.orderId);
    EXPECT_EQ(order.productId, c.expected.productId);
    EXPECT_EQ(order.purchaseToken, c.expected.purchaseToken);
    EXPECT_EQ(order.channelOrderId, c.expected.channelOrderId);
    EXPECT_EQ(order.extra, c.expected.extra);
    EXPECT_EQ(env.TwinCalls("callGetHistoryOrders").at(0).Text(0), c.sent_extra);
  }
}

class HistoryTest : public ::testing::Test {
 protected:
  std::shared_ptr<AndroidHistoryPayAgent> Start() {
    return env.Start<AndroidHistoryPayAgent>("BiliBiliPayAgent", "BiliBiliPay");
  }
  ChannelPayEnvironment env;
};

TEST(HistoryPayAgents, AMistypedMemberIsReadAsItsTextAndHidesNoOrder) {
  const std::pair<const char*, const char*> agents[] = {{"BiliBiliPayAgent", "BiliBiliPay"},
                                                        {"Game4399PayAgent", "Game4399Pay"},
                                                        {"ShangYouPayAgent", "ShangYouPay"},
                                                        {"HuaWeiPayAgent", "HuaWeiPay"},
                                                        {"VivoPayAgent", "VivoPay"}};
  for (const auto& [name, channel] : agents) {
    SCOPED_TRACE(name);
    ChannelPayEnvironment env;
    auto agent = env.Start(name, channel);
    env.Channel().Update([](auto& script) { script.answer_history = false; });
    auto history = agent->callGetHistoryOrders("");
    // The number in "orderId" lands where each channel puts that member; an element that is no
    // object holds no order.
    env.SendFromTwin("recvHistoryOrders", R"([{"orderId":7,"productId":"gem_60","purchaseToken":true},5,{"orderId":"CH-2"}])");
    ASSERT_TRUE(env.engine().RunUntil([&] { return history.IsCompleted(); }));
    ASSERT_EQ(history.Result().size(), 2u);
    const ParamPay& mistyped = history.Result()[0];
    EXPECT_EQ(std::string(name) == "HuaWeiPayAgent" ? mistyped.orderId : mistyped.channelOrderId, "7");
    EXPECT_EQ((history.Result()[1].orderId + history.Result()[1].channelOrderId), "CH-2");
  }
}

TEST_F(HistoryTest, AnAnswerThatIsNoListFailsAtOnceAndAReplacedRequestIsNeverAnswered) {
  auto agent = Start();
  env.Channel().Update([](auto& script) { script.answer_history = false; });
  auto replaced = agent->callGetHistoryOrders("");
  auto listed = agent->callGetHistoryOrders("");
  EXPECT_TRUE(env.env.log.Contains("get history orders"));
  // Type names in the data choose nothing: the member is skipped like any unknown one.
  env.SendFromTwin("recvHistoryOrders", R"([{"$type":"System.Object","orderId":"CH-9","productId":"p"}])");
  ASSERT_TRUE(env.engine().RunUntil([&] { return listed.IsCompleted(); }));
  ASSERT_EQ(listed.Result().size(), 1u);
  EXPECT_EQ(listed.Result()[0].channelOrderId, "CH-9");

  // What a channel sends when its own query failed lists no orders: the request fails, so no
  // caller keeps it as "none".
  for (const char* text : {R"({"orderId":"x","purchaseToken":"T-9"})", "not json", "", "[{\"orderId\":\"CH-"}) {
    SCOPED_TRACE(text);
    auto request = agent->callGetHistoryOrders("");
    env.SendFromTwin("recvHistoryOrders", text);
    ASSERT_TRUE(env.engine().RunUntil([&] { return request.IsCompleted(); })) << "no wait for a time limit";
    EXPECT_TRUE(request.IsFaulted());
    EXPECT_THROW(request.Result(), Platform::JsonException);
    EXPECT_EQ(agent->resultOrderList.size(), 1u) << "the dropped answer replaces nothing";
  }
  EXPECT_EQ(env.env.log.Count(Platform::LogType::Error, "dropped a history answer"), 4u);
  EXPECT_FALSE(env.env.log.Contains("T-9"));
  env.engine().RunFrames(3);
  EXPECT_FALSE(replaced.IsCompleted());

  // A later answer only replaces the list; the started task keeps what it got.
  env.SendFromTwin("recvHistoryOrders", "[]");
  EXPECT_TRUE(agent->resultOrderList.empty());
  EXPECT_EQ(listed.Result().size(), 1u);
}

TEST_F(HistoryTest, APaidOrderIsReportedWithItsWholeExtraAndLeavesTheHistoryOnceConfirmed) {
  auto agent = Start();
  env.Channel().Update([](auto& script) { script.callback_extra = R"({"note":"a;b"})"; });
  agent->callPay("1001", "gem_60", "60 Gems", 599, "{}");
  ASSERT_TRUE(env.engine().RunUntil([&] { return env.reports.Count() == 1; }));
  const PayReport report = env.reports.At(0);
  EXPECT_EQ(report.state, PayState::Success);
  EXPECT_EQ(report.pay.orderId, "1001");
  EXPECT_EQ(report.pay.productId, "gem_60");
  EXPECT_EQ(report.pay.extra, R"({"note":"a;b"})") << "everything after the second ';'";

  auto orders = env.Channel().Orders();
  ASSERT_EQ(orders.size(), 1u);
  agent->callConfirmPaySuccess(orders[0].channel_order_id);
  EXPECT_TRUE(env.Channel().Orders()[0].confirmed);
  auto history = agent->callGetHistoryOrders("");
  ASSERT_TRUE(env.engine().RunUntil([&] { return history.IsCompleted(); }));
  EXPECT_TRUE(history.Result().empty());

  env.Channel().Update([](auto& script) { script.outcome = FakePayOutcome::Cancel; });
  agent->callPay("1002", "gem_60", "60 Gems", 599, "{}");
  ASSERT_TRUE(env.engine().RunUntil([&] { return env.reports.Count() == 2; }));
  EXPECT_EQ(env.reports.At(1).state, PayState::Cancel);
  EXPECT_EQ(env.Channel().Orders().size(), 1u) << "a cancelled payment leaves no order";
}

class Game4399Test : public ::testing::Test {
 protected:
  Game4399Test() { agent = env.Start<Game4399PayAgent>("Game4399PayAgent", "Game4399Pay"); }
  ChannelPayEnvironment env;
  std::shared_ptr<Game4399PayAgent> agent;
};

TEST_F(Game4399Test, SuccessesWaitForTheNextFocusGainAndNoneIsReplaced) {
  Platform::Engine::SetFocus(true);
  agent->callPay("1001", "gem_60", "60 Gems", 599, "{}");
  agent->callPay("1002", "gem_300", "300 Gems", 2999, "{}");
  env.Channel().Update([](auto& script) { script.outcome = FakePayOutcome::Fail; });
  agent->callPay("1003", "gem_60", "60 Gems", 599, "{}");
  env.engine().RunFrames(3);
  ASSERT_EQ(env.reports.Count(), 1u) << "the failure at once, the successes held while the app has focus";
  EXPECT_EQ(env.reports.At(0).state, PayState::Fail);
  EXPECT_EQ(agent->recvPaySuccessTasks.size(), 2u);

  Platform::Engine::SetFocus(false);
  EXPECT_EQ(env.reports.Count(), 1u);
  Platform::Engine::SetFocus(true);
  ASSERT_EQ(env.reports.Count(), 3u);
  EXPECT_EQ(env.reports.At(1).pay.orderId, "1001");
  EXPECT_EQ(env.reports.At(2).pay.orderId, "1002");
  EXPECT_EQ(env.reports.At(2).state, PayState::Success);
  Platform::Engine::SetFocus(true);
  EXPECT_EQ(env.reports.Count(), 3u) << "each reported once";
}

TEST_F(Game4399Test, EchoesLoopsConsumesAndShowsTheRecordersList) {
  env.Channel().LoopOrder("CH-5");
  env.engine().RunFrames(1);
  ASSERT_EQ(env.TwinCalls("callLoopOrder").size(), 1u);
  EXPECT_EQ(env.TwinCalls("callLoopOrder")[0].Text(0), "CH-5");

  agent->callConsumeAllOrders();
  EXPECT_EQ(env.TwinCalls("callConsumeAllOrders").size(), 1u);

  auto& fake = FakeAndroid::Get();
  const std::string activity_class(Platform::Android::kActivityClassName);
  const size_t activities_open = fake.References(activity_class).objects_open;
  agent->callShowHistoryOrder({"order 1", "order 2"});
  auto shown = fake.Calls(Game4399PayAgent::kPurchaseManagerClass, "showInfos");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].args.at(0).Object(), env.env.Side().Activity());
  EXPECT_EQ(shown[0].args.at(1).TextArray(), (std::vector<std::string>{"order 1", "order 2"}));
  fake.Class(Game4399PayAgent::kPurchaseManagerClass).OnStatic("showInfos", [](auto& c) {
    c.Throw("java.lang.IllegalStateException", "no window");
  });
  EXPECT_THROW(agent->callShowHistoryOrder({}), Platform::Android::JavaException);
  auto refs = fake.References(Game4399PayAgent::kPurchaseManagerClass);
  EXPECT_EQ(refs.classes_open, 0u) << "released after each call, also the failed one";
  EXPECT_EQ(fake.References(activity_class).objects_open, activities_open);

  env.SendFromTwin("recvProductInfoFail", "timeout");
  EXPECT_EQ(env.env.log.Count(Platform::LogType::Error, "recvConfirmMissingOrderFailed: timeout"), 1u);
}

}  // namespace
}  // namespace Halvern::Agent
