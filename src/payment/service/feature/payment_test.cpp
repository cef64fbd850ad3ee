// The product list: cache, sharing and throttle, the wait for the store's prices and the display
// prices, against the sandbox's pay service and the programmable pay agent.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "payment/agents/web/testing/aggregation_build.h"
#include "payment/service/feature/display_price.h"
#include "payment/service/feature/testing/payment_environment.h"
#include "payment/service/feature/testing/scripted_pay_agent.h"
#include "platform/base/settings.h"
#include "platform/engine/application.h"
#include "platform/engine/time.h"
#include "platform/rx/testing/test_recorder.h"

namespace Korvane::Services::Accounts::Features {
namespace {

using Testing::PaymentEnvironment;
using Testing::ScriptedPayAgent;
using Meta = Halvern::Agent::BasePayAgent::IResult<std::vector<Halvern::Agent::BasePayAgent::MetaProductInfo>>;

// The route under which the sandbox's pay script counts listing requests and is told to fail one.
constexpr const char* kListSku = "/v1/Pay/ListSKU";

// An agent answer that succeeded and carries prices. A default Meta{} stands for a refused answer,
// and Meta{.isOk = true} for a success without products.
Meta Prices(std::vector<Halvern::Agent::BasePayAgent::MetaProductInfo> products) {
  return Meta{.isOk = true, .Data = std::move(products)};
}

TEST(DisplayPrice, ReadsTheDeviceFormatRoundsHalvesToEvenAndKeepsShorterDecimals) {
  struct Case {
    const char* text;
    const char* separator;
    const char* grouping;
    std::optional<std::string> shown;
  };
  // Grouping marks are dropped from the result, while the device's decimal separator is kept.
  // Groups must be well formed: "4,99" with a comma as grouping mark is refused rather than read
  // as 499, and so is "1,2999.00" with its group of four. With an empty grouping, "1,299.00" has
  // no valid reading either.
  for (const Case& c : {Case{"4.985", ".", ",", "4.98"}, Case{"4.995", ".", ",", "5.00"}, Case{"4.5", ".", ",", "4.5"},
                        Case{"4.9851", ".", ",", "4.99"}, Case{"9.999", ".", ",", "10.00"}, Case{" 12 ", ".", ",", "12"},
                        Case{"-0.125", ".", ",", "-0.12"}, Case{"1,299.00", ".", ",", "1299.00"},
                        Case{"12,345,678.905", ".", ",", "12345678.90"}, Case{"4.", ".", ",", "4"},
                        Case{".5", ".", ",", "0.5"}, Case{"1.299,005", ",", ".", "1299,00"}, Case{"4,99", ",", ".", "4,99"},
                        Case{"4,99", ".", ",", std::nullopt}, Case{"1,2999.00", ".", ",", std::nullopt},
                        Case{",299", ".", ",", std::nullopt}, Case{"1,299,", ".", ",", std::nullopt},
                        Case{"1,299.00", ".", "", std::nullopt}, Case{"4.9.9", ".", ",", std::nullopt},
                        Case{"", ".", ",", std::nullopt}, Case{".", ".", ",", std::nullopt},
                        Case{"1e3", ".", ",", std::nullopt}}) {
    EXPECT_EQ(RoundPrice(c.text, c.separator, c.grouping), c.shown) << c.text;
  }
}

TEST(ListSku, JoinsTheRequestInFlightReusesAFreshListAndRefreshesWhenForced) {
  PaymentEnvironment env(Testing::kScriptedSetup);
  auto& script = ScriptedPayAgent::Current();
  // Three listings reach the service in this test and each asks for store prices, so four answers
  // leave one to spare.
  for (int i = 0; i < 4; ++i) script.meta.push_back(Meta{.isOk = true});
  auto& calls = env.Pay().script;

  auto first = env.payment->ListSku(false);
  auto joined = env.payment->ListSku(true);  // in flight: joined even when forced
  // Both calls are made before either is awaited. A forced call made after the first had ended
  // would send its own request, as the last one below does.
  auto a = env.Run(first);
  auto b = env.Run(joined);
  ASSERT_TRUE(a->Values().at(0)->IsOk());
  // The sandbox lists two SKUs by default, and the joined caller gets the full list as well.
  EXPECT_EQ(b->Values().at(0)->Data().size(), 2u);
  EXPECT_EQ(calls.CallCount(kListSku), 1u);
  EXPECT_TRUE(Payment::isReady);

  env.engine.Advance(10);  // exactly 10 s later the list is still fresh
  EXPECT_TRUE(env.AwaitOne(env.payment->ListSku(false))->IsOk());
  EXPECT_EQ(calls.CallCount(kListSku), 1u);
  // Now 10.5 s have passed since the first list, so even an unforced call asks the service again.
  env.engine.Advance(0.5);
  EXPECT_TRUE(env.AwaitOne(env.payment->ListSku(false))->IsOk());
  EXPECT_EQ(calls.CallCount(kListSku), 2u);
  // The list was refreshed a moment ago, so only the force flag can cause this third request.
  EXPECT_TRUE(env.AwaitOne(env.payment->ListSku(true))->IsOk());
  EXPECT_EQ(calls.CallCount(kListSku), 3u);
}

TEST(ListSku, AFailedListingIsNotCachedAndStillMakesTheModuleReady) {
  PaymentEnvironment env(Testing::kScriptedSetup);
  // One answer is enough for two listings: the first fails at the service and must leave the
  // store's answer for the second.
  ScriptedPayAgent::Current().meta.push_back(Meta{.isOk = true});
  env.Pay().script.FailNext(kListSku, 500);
  auto failed = env.AwaitOne(env.payment->ListSku(false));
  ASSERT_FALSE(failed->IsOk());
  EXPECT_EQ(failed->Error().Error, ListSkuErrorKind::UnknownError);
  EXPECT_TRUE(Payment::isReady);
  // No time passes and nothing is forced, so a cached failure would come back here and the count
  // would stay at 1.
  EXPECT_TRUE(env.AwaitOne(env.payment->ListSku(false))->IsOk());
  EXPECT_EQ(env.Pay().script.CallCount(kListSku), 2u);
}

TEST(ListSku, TheFourthListingInAWindowIsThrottledAndSoIsEveryOneOfTheNextSixSeconds) {
  // Still frames: the frames that wait for the loopback replies must not use up the one-second
  // window, however slow the machine.
  Testing::PaymentSetup setup = Testing::kScriptedSetup;
  setup.engine = Platform::Rx::Testing::StillFrames();
  PaymentEnvironment env(setup);
  // More answers than the four listings that get through need, so a refusal here cannot come from
  // the store running out of them.
  for (int i = 0; i < 8; ++i) ScriptedPayAgent::Current().meta.push_back(Meta{.isOk = true});
  // Forced, because the cache would otherwise answer the second and third calls without counting
  // them as listings.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(env.AwaitOne(env.payment->ListSku(true))->IsOk());
  auto refused = env.AwaitOne(env.payment->ListSku(true));
  ASSERT_FALSE(refused->IsOk());
  EXPECT_EQ(refused->Error().Error, ListSkuErrorKind::ListSkutThrottled);
  EXPECT_THAT(Platform::DescribeException(refused->Error().Exception), ::testing::HasSubstr("调用接口太频繁！"));
  // The refused call never reached the service.
  EXPECT_EQ(env.Pay().script.CallCount(kListSku), 3u);
  // Five seconds into the six-second penalty, a listing is still refused.
  Platform::Rx::Testing::Step(env.engine, 5);
  EXPECT_EQ(env.AwaitOne(env.payment->ListSku(true))->Error().Error, ListSkuErrorKind::ListSkutThrottled);
  // 5 + 1.5 = 6.5 s after the first refusal the penalty is over. The refusal at 5 s must not have
  // started it again, or this call would come only 1.5 s into a new one.
  Platform::Rx::Testing::Step(env.engine, 1.5);
  EXPECT_TRUE(env.AwaitOne(env.payment->ListSku(true))->IsOk());
}

// Each attempt that brings no prices costs a 3 s pause, the last one included: two refusals make 6
// s, three make 9 s. An attempt without an answer is first cut off after 15 s, so three of them
// take 3 * 15 + 9 = 54 s.
TEST(ListSku, StorePricesAreAskedUpToThreeTimesEachAttemptBounded) {
  struct Case {
    const char* name;
    std::vector<Meta> answers;  // fewer than asked: the rest never answer
    bool ok;
    double at_least_seconds;
  };
  const Case cases[] = {
      {"false, false, true", {Meta{}, Meta{}, Meta{.isOk = true}}, true, 6},
      {"false three times", {Meta{}, Meta{}, Meta{}}, false, 9},
      {"never answered", {}, false, 3 * 15 + 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PaymentEnvironment env(Testing::kScriptedSetup);
    auto& script = ScriptedPayAgent::Current();
    for (const auto& m : c.answers) script.meta.push_back(m);
    // The limit lies well above the longest case's 54 s, so that case ends by its own bounds and
    // not by the test's.
    auto recorder = env.Run(env.payment->ListSku(false), {.seconds = 120});
    ASSERT_TRUE(recorder->Ended());
    auto answer = recorder->Values().at(0);
    EXPECT_EQ(answer->IsOk(), c.ok);
    if (!c.ok) {
      EXPECT_EQ(answer->Error().Error, ListSkuErrorKind::PaymentModuleNotReady);
    }
    // Three in every case: the first succeeds only on its last attempt, and the others give up
    // after it.
    EXPECT_EQ(script.Count("callGetMetaProductsInfo"), 3u);
    EXPECT_GE(Platform::Time::UnscaledTime(), c.at_least_seconds);
    // The product request itself is sent once; only the question for its result is repeated.
    EXPECT_EQ(script.Count("callRequestProductInfo"), 1u);
  }
}

// Covers the three sources of a display price: the currency code with the rounded price, the
// store's own localized text, and the service's price for a SKU the store cannot match.
TEST(ListSku, StorePricesBecomeTheDisplayPrices) {
  PaymentEnvironment env(Testing::kScriptedSetup);
  Platform::Application::SetCultureName("en-US");
  auto skus = env.Pay().Skus();
  // Has no item_config, hence no product id to look up among the store's prices. It must stay in
  // the list at the service's price and be reported in the log.
  skus.push_back({.id = "6f1c2a3b-4d5e-4f60-8a7b-9c0d1e2f3a03", .name = "Bare", .desc = "no config", .price = 100,
                  .loc_price = "¥1.00", .pay_type = 6});
  env.Pay().SetSkus(skus);
  ScriptedPayAgent::Current().meta.push_back(
      Prices({{.id = "gem_60", .price = "4.985", .isoCurrencyCode = "USD"},
              {.id = "gem_300", .price = "24.99", .isoCurrencyCode = "USD", .localizedPrice = "US$24.99"}}));
  auto answer = env.AwaitOne(env.payment->ListSku(false));
  ASSERT_TRUE(answer->IsOk()) << answer->Error().ToString();
  ASSERT_EQ(answer->Data().size(), 3u);
  // No localized text was given, so 4.985 is rounded to even and put after the currency code.
  EXPECT_EQ(answer->Data()[0].Loc_price, "USD 4.98");
  EXPECT_EQ(answer->Data()[1].Loc_price, "US$24.99");
  EXPECT_EQ(answer->Data()[2].Loc_price, "¥1.00");
  EXPECT_THAT(env.log.Messages(),
              ::testing::Contains("GM sku id6f1c2a3b-4d5e-4f60-8a7b-9c0d1e2f3a03的itemConfig为null，"
                                  "或者其Item_config的ProductId为空，请检查"));
}

TEST(ListSku, StorePricesAreReadInTheDevicesNumberFormat) {
  struct Case {
    const char* culture;
    const char* price;
    const char* shown;
  };
  // The device's culture decides what the marks mean. Under de-DE the dot groups and the comma
  // separates decimals, so "1.299,005" is a tie that rounds to the even 0 and shows as 1299,00.
  for (const Case& c : {Case{"en-US", "1,299.00", "USD 1299.00"}, Case{"en-US", "4.", "USD 4"},
                        Case{"de-DE", "1.299,005", "USD 1299,00"}, Case{"de-DE", "4,99", "USD 4,99"}}) {
    SCOPED_TRACE(std::string(c.culture) + " " + c.price);
    PaymentEnvironment env(Testing::kScriptedSetup);
    Platform::Application::SetCultureName(c.culture);
    ScriptedPayAgent::Current().meta.push_back(Prices({{.id = "gem_60", .price = c.price, .isoCurrencyCode = "USD"}}));
    auto answer = env.AwaitOne(env.payment->ListSku(false));
    ASSERT_TRUE(answer->IsOk()) << answer->Error().ToString();
    EXPECT_EQ(answer->Data().at(0).Loc_price, c.shown);
  }
}

// The aggregated agent sells through the store when the list has store SKUs, else through web
// pay at the service's own prices.
TEST(ListSku, WithTheAggregatedAgentTheStoresSkusWinElsePayerMaxsAtTheServicesPrice) {
  namespace Build = Halvern::Agent::Testing;
  // The product id goes into item_config, which ties a SKU to a store product. In this test pay
  // type 6 marks store SKUs and 18 web pay ones.
  auto sku = [](const char* id, const char* product, int32_t payType) {
    return Sandbox::SandboxSku{.id = id, .name = product, .desc = product, .price = 99, .loc_price = "¥0.99",
                               .item_config = std::string(R"({"productId":")") + product + R"(","propId":"gem"})",
                               .pay_type = payType};
  };
  struct Case {
    const char* name;
    std::vector<Sandbox::SandboxSku> skus;
    std::vector<std::string> kept;  // ids, in order
    const char* shown;
  };
  const Case cases[] = {
      {"store and PayerMax SKUs",
       {sku(Build::kGemGooglePlay, "gem_60", 6), sku(Build::kGemPayerMax, "gem_60_pm", 18),
        sku(Build::kChestGooglePlay, "chest", 6)},
       {Build::kGemGooglePlay, Build::kChestGooglePlay},
       "$0.99"},
      {"PayerMax SKUs only", {sku(Build::kGemPayerMax, "gem_60_pm", 18)}, {Build::kGemPayerMax}, "¥0.99"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PaymentEnvironment env({.channel = "GooglePlayPay",
                            .pay_type = "GlobalAggregation",
                            .pay_agent_configs = std::string("[") + Build::kAggregationEntry + "," +
                                                 Build::kGooglePlayEntry + "," + Build::kPayerMaxEntry + "]"});
    // The store offers prices in both cases, so the ¥0.99 of the second shows that web pay SKUs
    // keep the service's price.
    env.Channel().Update([](auto& script) {
      script.products = {{.id = "gem_60", .price = "0.99", .iso_currency_code = "USD", .localized_price = "$0.99"},
                         {.id = "chest", .price = "1.99", .iso_currency_code = "USD", .localized_price = "$1.99"}};
    });
    env.Pay().SetSkus(c.skus);
    auto answer = env.AwaitOne(env.payment->ListSku(false));
    ASSERT_TRUE(answer->IsOk()) << answer->Error().ToString();
    std::vector<std::string> kept;
    for (const auto& s : answer->Data()) kept.push_back(s.Id.ToString());
    // Compares the order too: dropping the web pay SKU from the middle must not reorder the
    // others.
    EXPECT_EQ(kept, c.kept);
    EXPECT_EQ(answer->Data().at(0).Loc_price, c.shown);
  }
}

TEST(ListSku, AnUnreadableStorePriceFailsTheList) {
  PaymentEnvironment env(Testing::kScriptedSetup);
  Platform::Application::SetCultureName("en-US");
  // The groups in "4,98,7" are not three digits long, so en-US has no reading for it. That one
  // price fails the whole list; the SKU does not fall back to the service's price.
  ScriptedPayAgent::Current().meta.push_back(Prices({{.id = "gem_60", .price = "4,98,7", .isoCurrencyCode = "USD"}}));
  auto answer = env.AwaitOne(env.payment->ListSku(false));
  ASSERT_FALSE(answer->IsOk());
  EXPECT_EQ(answer->Error().Error, ListSkuErrorKind::UnknownError);
}

TEST(ListSku, APurchaseBeforeTheFirstListingInstallsTheSkusItself) {
  PaymentEnvironment env(Testing::kScriptedSetup);
  // Refuses all three price attempts, so the installation that the purchase starts for itself ends
  // without a ready module.
  ScriptedPayAgent::Current().meta.push_back(Meta{});
  ScriptedPayAgent::Current().meta.push_back(Meta{});
  ScriptedPayAgent::Current().meta.push_back(Meta{});
  auto answer = env.AwaitOne(env.payment->Purchase(env.GemSku(), 1));
  ASSERT_FALSE(answer->IsOk());
  EXPECT_EQ(answer->Error().Error, PurchaseErrorKind::PaymentModuleNotReady);
  EXPECT_FALSE(Payment::isReady);
  // The purchase stops before the pre-pay step, so the player is never asked to pay.
  EXPECT_EQ(ScriptedPayAgent::Current().Count("callPrePayInfo"), 0u);
}

}  // namespace
}  // namespace Korvane::Services::Accounts::Features
