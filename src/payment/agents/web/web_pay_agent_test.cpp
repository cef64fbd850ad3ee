#include <gtest/gtest.h>

#include <httplib.h>

#include "payment/agents/web/testing/aggregation_build.h"
#include "payment/agents/web/web_pay_agent.h"
#include "payment/service/pay_client.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/http/http_client.h"
#include "platform/json/json.h"
#include "sandbox_server.h"

namespace Halvern::Agent {
namespace {

using namespace Testing;
using Platform::Application;

TEST(WebPayAgents, OnlyAnHttpPayPageOfTheExtraIsOpenedAndAnythingElseFailsThePayment) {
  struct Case {
    const char* extra;
    bool opens;
    const char* log;
    const char* opened = "https://pay.example/checkout?session=S3CRET#part";
  };
  const Case cases[] = {
      {"", false, "服务器返回的重定向URL为空！！！"},
      {"not json", false, "解析extra出错:"},
      {"[\"https://pay.example/p\"]", false, "解析extra出错:"},
      {R"({"other":1})", false, "the redirectUrl is no http(s) web page"},
      {R"x({"redirectUrl":"javascript:alert(1)"})x", false, "the redirectUrl is no http(s) web page"},
      {R"({"redirectUrl":"intent://pay#Intent;end"})", false, "the redirectUrl is no http(s) web page"},
      {R"({"redirectUrl":"https://pay.example/checkout?session=S3CRET#part"})", true,
       "redirectUrl: https://pay.example/checkout"},
      // A user name and password in the address go neither to the log nor to the browser.
      {R"({"redirectUrl":"https://S3CRET:S3CRET@pay.example/checkout?session=S3CRET#part"})", true,
       "redirectUrl: https://pay.example/checkout"},
  };
  for (const char* entry : {kPayerMaxEntry, kVvEntry}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(entry) + " " + c.extra);
      ChannelPayEnvironment env;
      auto agent = env.StartBuild<WebPayAgent>(std::string("[") + entry + "]");
      ASSERT_TRUE(agent);
      EXPECT_TRUE(agent->SdkInited()) << "at once, without a twin";
      agent->callPay("1001", "gem_60_pm", "60 Gems", 599, c.extra);
      EXPECT_TRUE(env.env.log.Contains(c.log));
      if (c.opens) {
        EXPECT_EQ(Application::OpenedUrls(), (std::vector<std::string>{c.opened}));
        EXPECT_EQ(env.reports.Count(), 0u) << "the page reports nothing";
      } else {
        EXPECT_TRUE(Application::OpenedUrls().empty());
        ASSERT_EQ(env.reports.Count(), 1u);
        EXPECT_EQ(env.reports.At(0).state, PayState::Fail);
        EXPECT_EQ(env.reports.At(0).pay.extra, "Get redirectUrl error");
        EXPECT_EQ(env.reports.At(0).pay.orderId, "1001");
      }
      EXPECT_EQ(env.env.log.Count("S3CRET"), 0u);
      EXPECT_EQ(env.env.log.Count("@pay"), 0u);
    }
  }
}

TEST(WebPayAgents, TheirOtherOperationsAreQuiet) {
  ChannelPayEnvironment env;
  env.StartBuild(std::string("[") + kPayerMaxEntry + "," + kVvEntry + "]");
  auto payerMax = env.Hub().GetAgent<PayerMaxPayAgent>();
  auto vv = env.Hub().GetAgent<VvAgent>();
  EXPECT_FALSE(payerMax->ConvertArgToPurchaseInfo("{}"));
  auto record = vv->ConvertArgToPurchaseInfo(R"({"purchaseToken":"SECRET","orderId":"1"})");
  ASSERT_TRUE(record);
  EXPECT_EQ(record->orderId, "");
  EXPECT_TRUE(env.env.log.Contains(R"([MT] [中台] VVPay ConvertArgToPurchaseInfo:{"orderId":"1"})"));
  EXPECT_EQ(env.env.log.Count("SECRET"), 0u);

  payerMax->callConfirmPaySuccess("WEB-1");
  vv->callConfirmPaySuccess("WEB-2");
  EXPECT_TRUE(env.env.log.Contains("callConfirmPaySuccess Extra:WEB-1 "));
  EXPECT_FALSE(env.env.log.Contains("WEB-2"));
  for (const auto& agent : std::vector<std::shared_ptr<BasePayAgent>>{payerMax, vv}) {
    agent->callRequestProductInfo({{.id = "gem_60_pm", .SkuPayType = SkuPayType::PayerMax}});
    EXPECT_TRUE(agent->callGetMetaProductsInfo().Result().isOk);
    EXPECT_TRUE(agent->callGetHistoryOrders("").Result().empty());
    EXPECT_EQ(agent->callPrePayInfo({}).Result().PayWayOptionType, BasePayAgent::PayWayOptionType::Select);
  }
}

// A purchase paid on the web pay page, end to end against the sandbox's pay service: the pay
// way chosen on the panel, the order made for its SKU, the page opened and paid in the
// browser, the payment reported when the player comes back, the order claimed.
TEST(WebPayAgents, APurchasePaidOnThePayPageIsReportedOnReturnAndClaimed) {
  namespace Pay = Korvane::Payment::V1;
  AggregationBuild build({kAggregationEntry, kGooglePlayEntry, kPayerMaxEntry});
  auto& env = build.env;
  Korvane::Sandbox::SandboxServer sandbox{{}};
  sandbox.Bind(0);
  sandbox.Start();
  sandbox.State().pay.SetSkus({
      {.id = kGemGooglePlay, .name = "60 Gems", .price = 599, .item_config = R"({"productId":"gem_60","propId":"gem"})",
       .pay_type = 6},
      {.id = kGemPayerMax, .name = "60 Gems", .price = 599,
       .item_config = R"({"productId":"gem_60_pm","propId":"gem"})", .pay_type = 18},
  });
  auto http = std::make_shared<Platform::Http::HttpClient>();
  http->SetBaseAddress(sandbox.BaseUrl());
  auto client = std::make_shared<Pay::PayClient>(http->BaseAddress(), http);
  auto finish = [&](const auto& task) {
    EXPECT_TRUE(env.engine().RunUntil([&] { return task.IsCompleted(); }));
    return task.Result();
  };

  // The payment feature's product request from the service's SKUs.
  std::vector<BasePayAgent::ProductRequestInfo> requests;
  for (const auto& sku : finish(client->ListSKUAsync(Pay::ListSKURequest{})).Skus) {
    auto item = Platform::Json::ParseDocument(sku.Item_config.value_or("{}"));
    requests.push_back({.id = Platform::Json::MemberText(item, "productId"),
                        .skuId = sku.Id.ToString(),
                        .SkuPayType = static_cast<SkuPayType>(sku.Pay_type),
                        .PropId = Platform::Json::MemberText(item, "propId"),
                        .ItemConfig = *sku.Item_config});
  }
  build.agent->callSetExtra(R"({"supportedPayTypes":[18,6]})");
  build.agent->callRequestProductInfo(requests);

  auto prePay = build.agent->callPrePayInfo({.SkuId = kGemGooglePlay});
  env.engine().RunFrames(1);
  build.ui.Click(std::string(kPanelPath) + "/content/Panel/Payermax");
  const auto choice = finish(prePay);
  const std::string sku = Platform::Json::MemberText(Platform::Json::ParseDocument(*choice.Extra), "sku_id");
  ASSERT_EQ(sku, kGemPayerMax);

  const Pay::Order order =
      *finish(client->PurchaseAsync(Pay::PurchaseRequest{.Sku_id = *Platform::Guid::Parse(sku), .Qty = 1,
                                                         .Extra = choice.Extra}))
           .Order;
  build.agent->callPay(std::to_string(order.Id), "gem_60_pm", order.Sku_name.value_or(""), order.Charged,
                       order.Extra.value_or(""));
  ASSERT_EQ(Application::OpenedUrls().size(), 1u);
  const std::string page = Application::OpenedUrls()[0];
  const std::string session = page.substr(page.find("session=") + 8);
  EXPECT_EQ(env.env.log.Count(session), 0u) << "the page's session stays out of the log";

  // The player's browser pays on the page, then the player comes back to the game.
  Platform::Engine::SetFocus(false);
  httplib::Client browser(sandbox.BaseUrl());
  const std::string path = page.substr(sandbox.BaseUrl().size());
  auto shown = browser.Get(path);
  ASSERT_TRUE(shown);
  EXPECT_NE(shown->body.find("5.99 CNY"), std::string::npos);
  auto paid = browser.Post(path.substr(0, path.find('?')) + "/Pay?session=" + session);
  ASSERT_TRUE(paid);
  EXPECT_EQ(paid->status, 200);
  EXPECT_EQ(browser.Post(path.substr(0, path.find('?')) + "/Pay?session=wrong")->status, 404);
  EXPECT_EQ(env.reports.Count(), 0u);
  Platform::Engine::SetFocus(true);
  ASSERT_EQ(env.reports.Count(), 1u);
  EXPECT_EQ(env.reports.At(0).state, PayState::Success);

  const auto claimed = finish(client->ClaimAsync(Pay::ClaimRequest{.Order_id = order.Id}));
  EXPECT_EQ(claimed.Order->Status, Pay::OrderStatus::Claimed);
  EXPECT_EQ(claimed.Order->Third_party_order_id, "WEB-" + std::to_string(order.Id));
}

}  // namespace
}  // namespace Halvern::Agent
