// The purchase gate end to end: the payment feature over the sandbox's pay service asks the
// anti-addiction client, whose China rules ask the sandbox's identity-check service for the
// month's total.
#include <gtest/gtest.h>

#include "accounts/sdk/testing/recording_ui.h"
#include "accounts/ui/testing/account_ui_environment.h"
#include "agent_hub/ui/common_ui_utils.h"
#include "agent_hub/config/sdk_config_manager.h"
#include "identity_check_store.h"
#include "payment/service/feature/testing/payment_environment.h"
#include "platform/base/settings.h"
#include "platform/ui/text.h"
#include "real_name/anti_addiction_client.h"
#include "real_name/anti_addiction_policy.h"
#include "real_name/anti_addiction_view.h"
#include "real_name/real_name_client.h"
#include "real_name/real_name_settings.h"
#include "real_name/server_time_poller.h"
#include "real_name/testing/await_value.h"
#include "testing/log_capture.h"

namespace Korvane::RealName::Client {
namespace {

using Halvern::Config::AntiAddictionCheckPolicy;
using Halvern::Config::UniversalSdkType;
using Platform::DateTime;
using Services::Accounts::Features::PurchaseErrorKind;

constexpr const char* kToken = "session-token";
constexpr const char* kPurchasedRoute = "/Idcheck/GetPurchasedAmount";
constexpr const char* kOrderRoute = "/v1/Pay/Purchase";
constexpr const char* kView = "AntiAddictionView(Clone)";

// Anti-addiction on, for the guest's login type by the given rules, the clients on the sandbox.
void TurnOnAntiAddiction(Services::Accounts::Features::Testing::PaymentEnvironment& env, AntiAddictionCheckPolicy rules) {
  env.http->DefaultHeaders().Set("Authorization", std::string("Bearer ") + kToken);
  Config::RealNameSettings::Define();
  Platform::Settings::Override(std::string(Config::RealNameSettings::kContentHostKey), env.sandbox.BaseUrl() + "/game");
  auto config = Halvern::Config::SdkConfigManager::gameConfig();
  config->Distro.AntiAddictionChannelConfig.emplace();
  config->Distro.AntiAddictionChannelConfig->isEnabled = true;
  config->Distro.AntiAddictionChannelConfig->relationConfig = {{UniversalSdkType::Guest, rules}};
}

TEST(AntiAddictionPurchase, AMinorOverTheMonthsLimitIsRefusedWithTheNoticeAndNoOrder) {
  Services::Accounts::Features::Testing::PaymentEnvironment env;
  Services::Accounts::Sdk::UI::Testing::AccountUiEnvironment ui(env.engine);
  Services::Accounts::Testing::RecordingUi hubs;
  auto& identity = env.sandbox.State().identity;
  TurnOnAntiAddiction(env, AntiAddictionCheckPolicy::KorvaneChinaMainland);

  auto realName = std::make_shared<RealNameClient>(env.http, env.sandbox.BaseUrl());
  auto antiAddiction = std::make_shared<AntiAddictionClient>(realName);
  // A Friday in the allowed hour, and a player of 15: 50 yuan a purchase, 200 a month.
  const DateTime now(2026, 3, 6, 20, 30, 0, 0, 8 * 60);
  Utils::ServerTimePoller::Instance()->SetServerTime(now);
  realName->SetRunTimeRealNameInfo(
      {.Uid = "10001", .BirthDateUnixTime = DateTime(2011, 1, 1, 0, 0, 0, 0, 8 * 60).ToUnixSeconds()});
  auto check = Testing::AwaitValue(env.engine, antiAddiction->CheckStatus(now));
  ASSERT_TRUE(check && (*check)->IsOk());

  identity.SetPurchasedAmount(kToken, 180);
  std::optional<Services::Accounts::Features::PurchaseAnswer> refused;
  auto subscription = env.payment->Purchase(env.GemSku(), 1, 3000).Subscribe([&](const auto& a) { refused = a; });
  ASSERT_TRUE(env.engine.RunUntil([&] { return refused.has_value(); }, {.real_seconds = 10}));
  // The month's total was asked for behind a loading window under the SDK canvas's object (the
  // account UI takes no component as a parent).
  const auto canvas = Common::UI::CommonUIUtils::GetSDKCanvas()->ObjectRef();
  std::vector<std::string> loading;
  for (const auto& request : hubs.Requests()) {
    using Kind = Services::Accounts::Testing::UiRequest::Kind;
    if (request.kind != Kind::ShowLoading && request.kind != Kind::HideLoading) continue;
    EXPECT_EQ(request.ParentAs<std::shared_ptr<Platform::SceneObject>>(), canvas);
    loading.push_back(request.kind == Kind::ShowLoading ? "show" : "hide");
  }
  EXPECT_EQ(loading, (std::vector<std::string>{"show", "hide"}));
  ASSERT_FALSE((*refused)->IsOk());
  EXPECT_EQ((*refused)->Error().Error, PurchaseErrorKind::AntiaddictionLimit);
  EXPECT_NE((*refused)->Error().Description.find("每月充值金额累计不得超过200元人民币"), std::string::npos)
      << (*refused)->Error().Description;
  EXPECT_EQ(identity.script.CallCount(kPurchasedRoute), 1u);
  EXPECT_EQ(env.Pay().script.CallCount(kOrderRoute), 0u);
  // The refusal's text as a notice the player acknowledges.
  ASSERT_TRUE(env.engine.RunUntil([&] { return ui.ui.TryFind(kView) && ui.ui.Shown(kView); }));
  env.engine.RunFrames(1);
  EXPECT_EQ(ui.ui.TextOf(std::string(kView) + "/content/description/label"), (*refused)->Error().Description);
  ui.ui.Press("我知道了");
  env.engine.RunFrames(1);
  EXPECT_FALSE(ui.ui.TryFind(kView));

  // Within the limits the purchase goes through.
  auto bought = env.AwaitOne(env.payment->Purchase(env.GemSku(), 1, 1000));
  ASSERT_TRUE(bought->IsOk()) << bought->Error().ToString();
  EXPECT_EQ(env.delivered.Count(), 1u);
}

// A channel that brings its own anti-addiction decides itself: the gate lets the purchase on.
TEST(AntiAddictionPurchase, WithTheChannelsOwnRulesThePurchaseGoesThrough) {
  Services::Accounts::Features::Testing::PaymentEnvironment env;
  Platform::Testing::LogCapture log;
  TurnOnAntiAddiction(env, AntiAddictionCheckPolicy::ThirdPartyChannel);
  auto realName = std::make_shared<RealNameClient>(env.http, env.sandbox.BaseUrl());
  auto antiAddiction = std::make_shared<AntiAddictionClient>(realName);
  antiAddiction->SetAntiAddictionPolicy(std::make_shared<AntiAddictionPolicy::AntiAddictionPolicy_Channel>());

  auto bought = env.AwaitOne(env.payment->Purchase(env.GemSku(), 1, 3000));
  ASSERT_TRUE(bought->IsOk()) << bought->Error().ToString();
  EXPECT_EQ(env.delivered.Count(), 1u);
  EXPECT_EQ(env.sandbox.State().identity.script.CallCount(kPurchasedRoute), 0u);
  EXPECT_TRUE(log.Contains("[AntiAddictionPolicy_Channel] CanPurchase the channel's own anti-addiction decides"));
}

}  // namespace
}  // namespace Korvane::RealName::Client
