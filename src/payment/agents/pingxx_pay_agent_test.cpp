/*
 * Drives the Ping++ agent and its pay-way panel through a test engine, clicking panel nodes by
 * path and checking the reports that come out. PingXXTest starts an agent and walks the choice;
 * QrPollTest adds a query listener whose answers the test gives by hand. A purchase keeps a fixed
 * order: Choose opens the panel, a click picks, Await runs frames until the answer arrives, and
 * callPay follows. Frames and time move through env.engine(), so what an expectation sees depends
 * on the run calls before it.
 */
#include <ZXing/ReadBarcode.h>
#include <gtest/gtest.h>

#include "agent_hub/ui/common_ui_utils.h"
#include "payment/agents/pingxx_pay_agent.h"
#include "payment/agents/pingxx_pay_way_panel.h"
#include "payment/agents/testing/pay_agent_environment.h"
#include "platform/engine/engine.h"
#include "platform/engine/time.h"
#include "platform/json/json.h"
#include "platform/ui/graphic.h"
#include "platform/ui/texture.h"
#include "platform/ui/sprite_atlas.h"
#include "platform/ui/testing/ui_driver.h"

namespace Halvern::Agent {
namespace {

using Module::PingXXPayWayPanel;
using Platform::Android::FakePayOutcome;
using Platform::UI::Testing::UiDriver;
using PayWay = BasePayAgent::PayWayOptionType;

constexpr const char* kPanel = "PingXXPayWayPanel(Clone)";
constexpr const char* kButtons = "PingXXPayWayPanel(Clone)/ContentNode/Scroll View/Viewport/Content/Center";
constexpr const char* kQrUrl = "weixin://wxpay/bizpayurl?pr=Xy12Ab3";

// A null payway leaves out sdkParams altogether, which is a different case from a payway that
// holds no usable number.
std::string Build(const char* payway) {
  std::string params = payway ? std::string(R"(, "sdkParams": {"payway": ")") + payway + R"("})" : "";
  return R"({"unityAgent": "PingXXPayAgent", "androidAgentInfo": {"androidAgent": "PingXXPay"})" + params + "}";
}

std::string QrCharge(const std::string& url) {
  return R"({"charge_essentials": {"channel": "wx_pub_qr", "credential": {"wx_pub_qr": ")" + url + R"("}}})";
}

// The text of the QR code in the texture, read by the QR library.
std::string Decode(const Platform::UI::Texture2D& texture) {
  const auto pixels = texture.GetPixels32();
  const int stride = texture.Width() * 4;
  // The texture's rows run from the bottom up, so reading starts at the last row and steps back
  // with a negative stride. For 256 by 256 pixels the stride is 1024 bytes and the start lies 255
  // * 1024 = 261120 bytes in.
  const auto* top = reinterpret_cast<const uint8_t*>(pixels.data()) + static_cast<size_t>(texture.Height() - 1) * stride;
  ZXing::ImageView image(top, texture.Width(), texture.Height(), ZXing::ImageFormat::RGBX, -stride);
  ZXing::DecodeHints hints;
  hints.setFormats(ZXing::BarcodeFormat::QRCode);
  const auto result = ZXing::ReadBarcode(image, hints);
  return result.isValid() ? result.text() : "<no code>";
}

class PingXXTest : public ::testing::Test {
 protected:
  // The default 11 is 1 + 2 + 8 and offers WeChat app pay, Alipay and WeChat QR pay.
  std::shared_ptr<PingXXPayAgent> Start(const char* payway = "11") {
    agent = env.Start<PingXXPayAgent>(Build(payway));
    EXPECT_TRUE(env.engine().RunUntil([&] { return agent->Linked(); }));
    return agent;
  }
  // Opens the pay-way view and waits for its buttons.
  Platform::Task<BasePayAgent::PrePayResult> Choose() {
    auto choice = agent->callPrePayInfo({.ProductId = "gem_60"});
    // The buttons are made in OnStart, so a frame has to run before one can be clicked.
    env.engine().RunFrames(1);
    return choice;
  }
  // The panel answers when it is destroyed, which takes further frames. A choice that does not
  // complete fails the expectation and yields an empty result, so Result() is not read too early.
  BasePayAgent::PrePayResult Await(const Platform::Task<BasePayAgent::PrePayResult>& choice) {
    EXPECT_TRUE(env.engine().RunUntil([&] { return choice.IsCompleted(); }));
    return choice.IsCompleted() ? choice.Result() : BasePayAgent::PrePayResult{};
  }
  // Chooses WeChat QR pay and pays order 1001 with a QR charge.
  void ShowQr() {
    auto choice = Choose();
    ui.Click(std::string(kButtons) + "/微信扫码支付");
    Await(choice);
    agent->callPay("1001", "gem_60", "Gems", 1999, QrCharge(kQrUrl));
    env.engine().RunFrames(1);
  }

  PayAgentEnvironment env;
  UiDriver ui;
  std::shared_ptr<PingXXPayAgent> agent;
};

// Each bit of the payway number is one button: 1 WeChat app, 2 Alipay, 8 WeChat QR. The server's
// list is combined with it by AND, so 11 with ["alipay", 1] gives 11 & (2 | 1) = 3, the two app
// ways. A server list that cannot be read leaves the build's number as it is, while a missing or
// non-numeric build value offers nothing.
TEST(PingXXPayWays, TheBuildsPayWayFlagsNarrowedByTheServersListMakeTheButtons) {
  struct Case {
    const char* payway;       // the build's sdk parameter; null: none
    const char* server;       // the server's list; "" for none
    std::vector<std::string> buttons;
  };
  // 4294967297 is 2^32 + 1: cut to 32 bits it would be 1 and leave only the WeChat app button,
  // which that row would catch. Buttons are listed in the order the panel makes them.
  const Case cases[] = {
      {"3", "", {"微信App支付", "支付宝App支付"}},
      {"11", "", {"微信App支付", "支付宝App支付", "微信扫码支付"}},
      {"4", "", {}},
      {"11", "[8]", {"微信扫码支付"}},
      {"11", R"(["alipay", 1])", {"微信App支付", "支付宝App支付"}},
      {"11", "not a list", {"微信App支付", "支付宝App支付", "微信扫码支付"}},  // the build's flags apply
      {"11", "[4294967297]", {"微信App支付", "支付宝App支付", "微信扫码支付"}},  // beyond 32 bits: unreadable
      {"0", "", {}},
      {"three", "", {}},
      {nullptr, "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.payway ? c.payway : "(none)") + " / " + c.server);
    PayAgentEnvironment env;
    UiDriver ui;
    auto agent = env.Start<PingXXPayAgent>(Build(c.payway));
    agent->callSetExtra(c.server);
    auto choice = agent->callPrePayInfo({});
    env.engine().RunFrames(1);
    std::vector<std::string> shown;
    // The button template stays among the children as an inactive node, so only active ones count.
    for (const auto& child : ui.Find(kButtons).Children())
      if (child->ActiveSelf()) shown.push_back(child->Name());
    EXPECT_EQ(shown, c.buttons);
    if (!c.payway) {
      EXPECT_TRUE(env.env.log.Contains("PingXX未配置需要支持的Payway,请在中台配置面板选择需要的PayWay"));
    }
    if (c.payway && std::string(c.payway) == "0") {
      EXPECT_TRUE(env.env.log.Contains("PingXX配置中未选择任何支付方式"));
    }
    EXPECT_FALSE(choice.IsCompleted());
    // Whatever it offers, the player can go back, and the purchase waits no more.
    ui.Click(std::string(kPanel) + "/ContentNode/TopBar/BackButton");
    ASSERT_TRUE(env.engine().RunUntil([&] { return choice.IsCompleted(); }));
    EXPECT_EQ(choice.Result().PayWayOptionType, PayWay::Cancel);
  }
}

// The answer is set in the panel's OnDestroy, so the click alone completes nothing: the atlas
// unload and the cleared _task come with the same close.
TEST_F(PingXXTest, AButtonAnswersItsPayWayAndBackAnswersCancelOnTheNextFrame) {
  Start();
  auto choice = Choose();
  EXPECT_EQ(ui.Find(std::string(kButtons) + "/微信App支付/Icon").GetComponent<Platform::UI::Image>()->Sprite(),
            "ArtAsset/Atlas/PayWayAtlas/icon_wx");
  ui.Click(std::string(kButtons) + "/微信App支付");
  EXPECT_FALSE(choice.IsCompleted()) << "the panel closes first";
  const auto selected = Await(choice);
  EXPECT_EQ(selected.PayWayOptionType, PayWay::Select);
  EXPECT_EQ(selected.Extra, R"({"Channel":"wx","ClientIp":""})");
  EXPECT_EQ(agent->_currentPayWay, "wx");
  EXPECT_FALSE(ui.TryFind(kPanel));
  EXPECT_FALSE(Platform::UI::SpriteAtlases::IsLoaded(PingXXPayWayPanel::kAtlasPath)) << "unloaded with the panel";
  EXPECT_FALSE(PingXXPayWayPanel::_task());

  auto back = Choose();
  EXPECT_EQ(agent->_currentPayWay, "") << "every pre-pay step starts without a pay way";
  ui.Click("PingXXPayWayPanel(Clone)/ContentNode/TopBar/BackButton");
  const auto cancelled = Await(back);
  EXPECT_EQ(cancelled.PayWayOptionType, PayWay::Cancel);
  // Back is a press like any other and writes its own extra; a view destroyed without a press
  // answers with null members instead.
  EXPECT_EQ(cancelled.Extra, R"({"Channel":"","ClientIp":""})");
  EXPECT_EQ(agent->_currentPayWay, "");
}

// A press stores its answer and schedules the close once; until the close runs, a later press
// overwrites the stored answer.
TEST_F(PingXXTest, OfPressesInOneFrameTheLastIsTheAnswer) {
  Start();
  struct Case {
    std::vector<std::string> presses;
    PayWay option;
    const char* extra;
  };
  const std::string back = std::string(kPanel) + "/ContentNode/TopBar/BackButton";
  const std::string wx = std::string(kButtons) + "/微信App支付";
  const std::string ali = std::string(kButtons) + "/支付宝App支付";
  const Case cases[] = {
      {{wx, ali}, PayWay::Select, R"({"Channel":"alipay","ClientIp":""})"},
      {{ali, back}, PayWay::Cancel, R"({"Channel":"","ClientIp":""})"},
      {{back, wx}, PayWay::Select, R"({"Channel":"wx","ClientIp":""})"},
  };
  for (const Case& c : cases) {
    auto choice = Choose();
    // No frame runs between the clicks, so the panel is still there for the second one.
    for (const auto& press : c.presses) ui.Click(press);
    const auto answer = Await(choice);
    EXPECT_EQ(answer.PayWayOptionType, c.option) << c.extra;
    EXPECT_EQ(answer.Extra, c.extra);
    EXPECT_FALSE(ui.TryFind(kPanel)) << "closed once";
  }
  EXPECT_EQ(agent->_currentPayWay, "wx");
}

// Covers the answer that stands before any press: a stored Cancel, which OnDestroy delivers.
TEST_F(PingXXTest, APanelDestroyedWithoutAChoiceAnswersCancel) {
  Start();
  auto choice = Choose();
  Platform::Engine::Destroy(ui.TryFind(kPanel));
  const auto answer = Await(choice);
  EXPECT_EQ(answer.PayWayOptionType, PayWay::Cancel);
  EXPECT_EQ(answer.Extra, R"({"Channel":null,"ClientIp":null})");

  // Also when the whole canvas goes before the panel's first frame.
  auto early = agent->callPrePayInfo({});
  // OnStart has not run for this panel yet, so the Cancel comes from the preset that LaunchPanel
  // stored.
  Platform::Engine::Destroy(Korvane::Common::UI::CommonUIUtils::GetSDKCanvas()->Object());
  EXPECT_EQ(Await(early).PayWayOptionType, PayWay::Cancel);
}

TEST_F(PingXXTest, TheQrViewShowsTheCodeOfThePayUrlTheOrderAndThePrice) {
  Start();
  ShowQr();
  ASSERT_TRUE(ui.Shown("PingXXPayWayPanel(Clone)/QRCodeNode"));
  EXPECT_FALSE(ui.Shown("PingXXPayWayPanel(Clone)/ContentNode"));
  auto texture = ui.Find("PingXXPayWayPanel(Clone)/QRCodeNode/QRCode").GetComponent<Platform::UI::RawImage>()->Texture();
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->Width(), 256);
  EXPECT_EQ(texture->Height(), 256);
  EXPECT_EQ(Decode(*texture), kQrUrl);
  EXPECT_EQ(ui.TextOf("PingXXPayWayPanel(Clone)/QRCodeNode/oderIdText"), "订单号：1001");
  EXPECT_EQ(ui.TextOf("PingXXPayWayPanel(Clone)/QRCodeNode/priceText"), "¥19.99");
  EXPECT_TRUE(HubEnvironment::TwinCalls("PingXXPay", "callPay").empty()) << "the QR way is paid here";
}

// Answers onQueryOrder with one completion source per question, so a test can leave a question
// open, answer it late, or have it answered false at once through answer_at_once. The time of each
// question is kept in asked under the same index.
class QrPollTest : public PingXXTest {
 protected:
  QrPollTest() {
    Start();
    query_ = env.Hub().Callback().onQueryOrder.Subscribe([this](int64_t id) {
      EXPECT_EQ(id, 1001);
      asked.push_back(Platform::Time::RealtimeSinceStartup());
      answers.emplace_back();
      if (answer_at_once) answers.back().SetResult(false);
      return answers.back().GetTask();
    });
  }
  std::vector<double> asked;
  std::vector<Platform::TaskCompletionSource<bool>> answers;
  bool answer_at_once = false;

 private:
  Platform::Subscription query_;
};

// The first interval starts with the view's first polled frame, so nothing is asked at 2.9 s and
// one question is out at 3.1 s. The confirm button appears in the same span.
TEST_F(QrPollTest, ItAsksEveryThreeSecondsOneQuestionAtATimeAndAPaidAnswerReportsOnce) {
  ShowQr();
  const double shown = Platform::Time::RealtimeSinceStartup();
  env.engine().RunFor(2.9);
  EXPECT_TRUE(asked.empty());
  EXPECT_FALSE(ui.Shown("PingXXPayWayPanel(Clone)/QRCodeNode/buttonConfirm"));
  env.engine().RunFor(0.2);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_NEAR(asked[0] - shown, 3.0, 0.1);
  EXPECT_TRUE(ui.Shown("PingXXPayWayPanel(Clone)/QRCodeNode/buttonConfirm"));

  // The interval counts from the question, not from its answer: after 7 s without an answer the 3
  // s have long passed, so a false answer lets the next question out within 0.1 s.
  env.engine().RunFor(7);
  EXPECT_EQ(asked.size(), 1u) << "no new question while one is unanswered";
  answers[0].SetResult(false);
  env.engine().RunFor(0.1);
  ASSERT_EQ(asked.size(), 2u);
  answers[1].SetResult(false);
  env.engine().RunFor(3.1);
  ASSERT_EQ(asked.size(), 3u);
  EXPECT_NEAR(asked[2] - asked[1], 3.0, 0.1);

  answers[2].SetResult(true);
  ASSERT_TRUE(env.engine().RunUntil([&] { return env.reports.Count() == 1; }));
  EXPECT_EQ(env.reports.At(0).state, PayState::Success);
  EXPECT_EQ(env.reports.At(0).pay.orderId, "") << "the empty callback text";
  env.engine().RunFrames(2);
  EXPECT_FALSE(ui.TryFind(kPanel));
  env.engine().RunFor(10);
  EXPECT_EQ(asked.size(), 3u);
  EXPECT_EQ(env.reports.Count(), 1u);
}

// The question is still open when the player cancels. The late true must neither add a second
// report nor turn the cancel into a success.
TEST_F(QrPollTest, AnAnswerAfterTheViewClosedIsDropped) {
  ShowQr();
  env.engine().RunFor(3.2);
  ASSERT_EQ(asked.size(), 1u);
  ui.Click("PingXXPayWayPanel(Clone)/QRCodeNode/buttonCancel");
  env.engine().RunFrames(1);
  answers[0].SetResult(true);
  env.engine().RunFor(1);
  ASSERT_EQ(env.reports.Count(), 1u);
  EXPECT_EQ(env.reports.At(0).state, PayState::Cancel);
  EXPECT_FALSE(ui.TryFind(kPanel));
}

TEST_F(QrPollTest, QuestionsStopAfterSixHundredSecondsAndThePlayerDecides) {
  answer_at_once = true;
  ShowQr();
  const double shown = Platform::Time::RealtimeSinceStartup();
  env.engine().RunFor(620);
  // Questions lie a little over 3 s apart, since each waits for the first frame past the interval:
  // 600 / 3 = 200 is the ceiling, and 190 leaves room for frame steps.
  ASSERT_GE(asked.size(), 190u);
  EXPECT_LT(asked.back() - shown, 600.0);
  const size_t count = asked.size();
  env.engine().RunFor(30);
  EXPECT_EQ(asked.size(), count);
  ASSERT_TRUE(ui.Shown(kPanel)) << "the view stays";
  // Confirm reports success on the player's word; no further question is asked for it.
  ui.Click("PingXXPayWayPanel(Clone)/QRCodeNode/buttonConfirm");
  env.engine().RunFrames(1);
  ASSERT_EQ(env.reports.Count(), 1u);
  EXPECT_EQ(env.reports.At(0).state, PayState::Success);
  env.engine().RunFrames(1);
  EXPECT_FALSE(ui.TryFind(kPanel));
}

// Two texts tell the cases apart: one for an extra that parses but leads to no URL, one for an
// extra that is empty or fails to parse.
TEST_F(PingXXTest, AQrOrderWithoutAPayUrlFails) {
  Start();
  struct Case {
    const char* extra;
    const char* reported;
  };
  const Case cases[] = {
      {R"({"id": "ch_1"})", "Get wx_pub_qr url error"},
      {R"({"charge_essentials": {"credential": {"wx_pub_qr": ""}}})", "Get wx_pub_qr url error"},
      {R"({"charge_essentials": {"credential": null}})", "Get wx_pub_qr url error"},
      {"not json", "Get redirectUrl error"},
      {"", "Get redirectUrl error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extra);
    auto choice = Choose();
    ui.Click(std::string(kButtons) + "/微信扫码支付");
    Await(choice);
    env.reports.Clear();
    agent->callPay("1001", "gem_60", "Gems", 600, c.extra);
    ASSERT_EQ(env.reports.Count(), 1u);
    EXPECT_EQ(env.reports.At(0).state, PayState::Fail);
    EXPECT_EQ(env.reports.At(0).pay.extra, c.reported);
    env.engine().RunFrames(1);
    EXPECT_FALSE(ui.TryFind(kPanel)) << "no QR view";
  }
  // An order id that is no number shows nothing either.
  env.reports.Clear();
  // The channel is still the QR way from the last case, so no new choice is needed. ShowQRCode
  // rejects "x1" before it makes a panel, and the agent reports the exception like an unreadable
  // extra.
  agent->callPay("x1", "gem_60", "Gems", 600, QrCharge(kQrUrl));
  EXPECT_EQ(env.reports.At(0).pay.extra, "Get redirectUrl error");
  EXPECT_FALSE(ui.TryFind(kPanel));
}

TEST_F(PingXXTest, AWeChatCancelAsksThePlayerAndALaterSuccessClosesTheQuestion) {
  Start();
  // The scripted Java side now ends a payment with a cancel, which the agent holds back for the wx
  // channel.
  env.env.Side().PayChannel("PingXXPay").Update([](auto& script) { script.outcome = FakePayOutcome::Cancel; });
  for (bool confirm : {false, true}) {
    SCOPED_TRACE(confirm ? "已完成" : "未完成");
    env.reports.Clear();
    auto choice = Choose();
    ui.Click(std::string(kButtons) + "/微信App支付");
    Await(choice);
    agent->callPay("1001", "gem_60", "Gems", 600, "{}");
    ASSERT_TRUE(env.engine().RunUntil([&] { return ui.TryFind("Vex_PopWindow(Clone)"); }));
    EXPECT_EQ(ui.TextOf("Vex_PopWindow(Clone)/title"), "确认支付");
    EXPECT_EQ(ui.TextOf("Vex_PopWindow(Clone)/content/Text"), "是否已经完成支付？");
    EXPECT_EQ(env.reports.Count(), 0u) << "the cancel is held";
    ui.Click(confirm ? "Vex_PopWindow(Clone)/content/confirmButton" : "Vex_PopWindow(Clone)/content/cancelButton");
    env.engine().RunFrames(1);
    ASSERT_EQ(env.reports.Count(), 1u);
    EXPECT_EQ(env.reports.At(0).state, confirm ? PayState::Success : PayState::Cancel);
    EXPECT_EQ(env.reports.At(0).pay.orderId, "1001");
    EXPECT_FALSE(ui.TryFind("Vex_PopWindow(Clone)"));
  }

  // A success that comes while the question is open reports and closes it.
  env.reports.Clear();
  // The loop left wx as the channel, so the cancel of this order is held like the ones before.
  agent->callPay("1002", "gem_60", "Gems", 600, "{}");
  ASSERT_TRUE(env.engine().RunUntil([&] { return ui.TryFind("Vex_PopWindow(Clone)"); }));
  // Sent as if by the Java twin while the question about 1002 is still unanswered; the held cancel
  // must not be reported as well.
  env.env.Side().SendFromTwin(HubEnvironment::Twin("PingXXPay"), "recvPaySuccess", "1002;gem_60;{}");
  env.engine().RunFrames(2);
  ASSERT_EQ(env.reports.Count(), 1u);
  EXPECT_EQ(env.reports.At(0).state, PayState::Success);
  EXPECT_FALSE(ui.TryFind("Vex_PopWindow(Clone)"));

  // Other pay ways report the cancel at once.
  auto choice = Choose();
  ui.Click(std::string(kButtons) + "/支付宝App支付");
  Await(choice);
  env.reports.Clear();
  agent->callPay("1003", "gem_60", "Gems", 600, "{}");
  ASSERT_TRUE(env.engine().RunUntil([&] { return env.reports.Count() == 1; }));
  EXPECT_EQ(env.reports.At(0).state, PayState::Cancel);
  // Four calls: two in the loop, then orders 1002 and 1003. The held cancels add none.
  EXPECT_EQ(HubEnvironment::TwinCalls("PingXXPay", "callPay").size(), 4u);
}

// The price is in hundredths of a yuan; 1 keeps its leading zeros and reads 0.01.
TEST(PingXXPrice, IsYuanWithTwoDecimals) {
  EXPECT_EQ(PingXXPayWayPanel::HandlePriceText(600), "¥6.00");
  EXPECT_EQ(PingXXPayWayPanel::HandlePriceText(1), "¥0.01");
  EXPECT_EQ(PingXXPayWayPanel::HandlePriceText(1999), "¥19.99");
}

}  // namespace
}  // namespace Halvern::Agent
