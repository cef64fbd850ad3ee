/*
 * Boots the facade in a test engine and checks how it is published, how it wires its features
 * together and which settings reach the wire. Bootstrap comes first and GetSdk hands out its
 * result; the integration calls then fill the facade's fields with clients that share one HTTP
 * client. That sharing runs through the tests: a base address or default header set on the shared
 * client affects the game clients made from it. Where a test needs to see what a feature is built
 * from, it puts its own functions into the hand-over hooks and compares the identity of what comes
 * back.
 */
#include "facade/korvane_service.h"
#include "real_name/anti_addiction_client.h"
#include "real_name/anti_addiction_policy_china_mainland.h"
#include "real_name/anti_addiction_policy_vietnam.h"
#include "real_name/real_name_client.h"
#include "real_name/real_name_info_source_policy.h"
#include "real_name/real_name_settings.h"
#include "real_name/real_name_verification_policy.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "accounts/sdk/account_sdk.h"
#include "accounts/sdk/account_sdk_config_builder.h"
#include "accounts/sdk/state/account_state_manager.h"
#include "agent_hub/config/grant_types.h"
#include "agent_hub/config/sdk_config_manager.h"
#include "facade/loom.h"
#include "payment/service/real_name_state_manager.h"
#include "facade/testing/facade_environment.h"
#include "game_api/adventure/battle_client.h"
#include "game_api/adventure/challenge_client.h"
#include "game_api/adventure/dungeon_client.h"
#include "game_api/adventure/explore_client.h"
#include "game_api/adventure/foretell_client.h"
#include "game_api/adventure/heritage_client.h"
#include "game_api/adventure/relics_client.h"
#include "game_api/adventure/saga_client.h"
#include "game_api/economy/currency_client.h"
#include "game_api/economy/energy_client.h"
#include "game_api/economy/exotic_client.h"
#include "game_api/economy/merchandise_client.h"
#include "game_api/economy/platform_notify_client.h"
#include "game_api/economy/store_client.h"
#include "game_api/economy/summon_client.h"
#include "game_api/growth/equip_client.h"
#include "game_api/growth/role_client.h"
#include "game_api/growth/rune_client.h"
#include "game_api/growth/team_client.h"
#include "game_api/player/common_data_client.h"
#include "game_api/player/game_data_table_client.h"
#include "game_api/player/game_save_client.h"
#include "game_api/player/gift_code_client.h"
#include "game_api/player/guild_client.h"
#include "game_api/player/mail_box_client.h"
#include "game_api/player/test_client.h"
#include "game_api/progression/achievement_client.h"
#include "game_api/progression/alchemy_client.h"
#include "game_api/progression/battle_pass_client.h"
#include "game_api/progression/chest_client.h"
#include "game_api/progression/dex_client.h"
#include "game_api/progression/intro_progress_client.h"
#include "game_api/progression/seven_days_client.h"
#include "game_api/progression/special_item_client.h"
#include "game_api/progression/task_client.h"
#include "mail/mail.h"
#include "platform/base/errors.h"
#include "platform/base/settings.h"
#include "platform/localization/localization_manager.h"
#include "platform_services/consent/privacy_view_manager.h"
#include "service_core/clients/agreement_client.h"
#include "service_core/korvane_service_core.h"
#include "service_core/rest/testing/api_failure.h"
#include "testing/http_server.h"
#include "testing/log_capture.h"
#include "testing/test_engine.h"
#include "testing/test_pki.h"

namespace Generated::KorvaneSdkClient {
namespace {

using Platform::LogType;
using Platform::Testing::HttpServer;
using Platform::Testing::LogCapture;
using Platform::Testing::TestEngine;
using Platform::Testing::TestPki;
using Testing::FacadeEnvironment;
using ::testing::HasSubstr;

// An account agent whose SDK reports ready only once the Android side announces its agents, so
// the core's start-up waits for the test.
constexpr const char* kChannelGameConfig =
    R"({"id":"7","distro":{"id":"d1","buildConfig":{"accountAgentConfigs":[{"unityAgent":"AndroidAccountAgent",)"
    R"("androidAgentInfo":{"androidAgent":"GoogleAccount"}}]}}})";

// Stands for a feature object whose type this build does not have: only its identity counts.
template <typename T>
std::shared_ptr<T> Marker(int& tag) {
  // Uses the aliasing constructor with an empty owner: the pointer is not null and compares equal
  // to the tag's address, but it owns nothing and deletes nothing. The object behind it is just an
  // int, so the result may be compared but not dereferenced, and the tag must outlive it.
  return std::shared_ptr<T>(std::shared_ptr<int>(), reinterpret_cast<T*>(&tag));
}

// The HTTPS game backend, trusted through the test PKI, reached as "game.test".
class FacadeTest : public ::testing::Test {
 protected:
  // The members are built before this body runs, so the bundle's path exists here. The setting has
  // to be in place before a test makes the client that connects to the backend.
  FacadeTest() { Platform::Settings::Override("platform.http.ca_bundle", pki.CaBundlePath()); }

  TestEngine engine;
  LogCapture logs;
  // The certificate carries the backend's host name, which the client checks against the name it
  // connects to. It must stay declared above the server, whose certificate and key paths are taken
  // from it.
  TestPki pki{{.dns_names = {FacadeEnvironment::kBackendHost}}};
  HttpServer backend{{.cert_chain_path = pki.Leaf().chain_path, .key_path = pki.Leaf().key_path}};
};

TEST_F(FacadeTest, GetSdkBeforeBootstrapIsRefusedWithTheText) {
  try {
    KorvaneService::GetSdk();
    // Leaves the test function at once if no exception was thrown, so the log check below is not
    // reached in that case.
    FAIL() << "GetSdk answered before Bootstrap";
  } catch (const Platform::InvalidOperationException& e) {
    EXPECT_EQ(std::string(e.what()), "先调用初始化");
  }
  // The text is expected in both places: in the exception for the caller, and once in the log as
  // an error.
  EXPECT_EQ(logs.Count(LogType::Error, "先调用初始化"), 1u);
}

// Awaits Bootstrap as a game's own coroutine would. The value returned is whether the code after
// the await runs on the main thread.
Platform::Task<bool> BootstrapResumesOnMain() {
  co_await KorvaneService::Bootstrap(ClientLanguage::ChineseSimplified);
  co_return Platform::MainThread::IsCurrent();
}

TEST_F(FacadeTest, BootstrapPublishesTheFacadeBeforeTheStartUpEnds) {
  FacadeEnvironment env(engine, {.game_config = kChannelGameConfig});
  // The task is needed while it is unfinished, so Bootstrap is called directly. No frame runs
  // before the GetSdk on the next line, which shows that the facade is published within the call
  // itself.
  auto boot = KorvaneService::Bootstrap(ClientLanguage::ChineseSimplified);
  auto sdk = KorvaneService::GetSdk();
  // This line proves that the start-up has reached the wait for the channel SDKs. Without it, the
  // check that the task is unfinished could pass merely because nothing had run yet.
  ASSERT_TRUE(engine.RunUntil([&] { return logs.Contains("agentHub not ready... False"); }));
  EXPECT_FALSE(boot.IsCompleted()) << "the core is still waiting for the channel SDKs";
  EXPECT_EQ(KorvaneService::GetSdk(), sdk);

  // Ends the wait set up by the channel configuration; from here on the start-up can finish.
  env.Android().AnnounceAgents();
  ASSERT_TRUE(engine.RunUntil([&] { return boot.IsCompleted(); }));
  ASSERT_TRUE(boot.IsCompletedSuccessfully());
  EXPECT_EQ(boot.Result(), sdk);

  // What the constructor made: one shared client with the context's headers and the 10 s limit.
  EXPECT_EQ(sdk->Config, Halvern::Config::SdkConfigManager::gameConfig());
  EXPECT_EQ(sdk->Core->GameConfig(), sdk->Config);
  EXPECT_EQ(sdk->Core->Context()->GameLang(), "ChineseSimplified");
  // Three ways to the same object. If the core or its context had a client of its own, a header or
  // base address set through the facade would not reach its requests.
  EXPECT_EQ(sdk->HttpClient, sdk->Core->Client().Client().AsHttpClient());
  EXPECT_EQ(sdk->HttpClient, sdk->Core->Context()->HttpClient());
  EXPECT_EQ(sdk->HttpClient->Timeout(), std::chrono::seconds(10));
  EXPECT_EQ(sdk->HttpClient->DefaultHeaders().Values("x-game-id"), std::vector<std::string>{"7"});
  EXPECT_TRUE(Platform::Http::ServerCertificateValidation::GlobalCallback()) << "the process-wide strict check";
  EXPECT_NE(Loom::Current(), nullptr) << "the push queue exists before the first push";

  // A caller awaiting on the main thread resumes there.
  auto resumed = BootstrapResumesOnMain();
  ASSERT_TRUE(engine.RunUntil([&] { return resumed.IsCompleted(); }));
  EXPECT_TRUE(resumed.Result());
}

TEST_F(FacadeTest, ASecondBootstrapReplacesTheFacadeAndTheFirstStillWorks) {
  FacadeEnvironment env(engine);
  auto first = env.Boot();
  auto second = env.Boot();
  ASSERT_TRUE(first && second);
  EXPECT_NE(first, second);
  EXPECT_EQ(KorvaneService::GetSdk(), second);
  // Each facade has its own client, so settings made on the second do not change the first.
  EXPECT_NE(first->HttpClient, second->HttpClient);

  backend.Reply("POST", "/App/CheckAppVersion", {.body = R"({"netPath":{"appVersion":"1.4.0"}})"});
  first->EmberwakeIntegration();
  // Set after the integration has made the clients. They have an empty base URL and take the
  // address from the shared client at the time of the request, so the order does not matter here.
  first->HttpClient->SetBaseAddress(backend.BaseUrl(FacadeEnvironment::kBackendHost) + "/");
  // Sent through the replaced facade, to show that being unpublished does not stop its clients
  // from working.
  auto reply = first->App->CheckAppVersionAsync();
  ASSERT_TRUE(engine.RunUntil([&] { return reply.IsCompleted(); }));
  EXPECT_EQ(reply.Result().NetPath->at("appVersion"), "1.4.0");
}

TEST_F(FacadeTest, AFacadeThatCannotBeMadeFaultsBootstrapAndKeepsThePublishedOne) {
  FacadeEnvironment env(engine);
  auto first = env.Boot();
  ASSERT_TRUE(first);
  auto unreadable = KorvaneService::Bootstrap("Configs/missing", Platform::SystemLanguage::English);
  // No frame has run since the call, so a completed task means that the failure came from the part
  // before the first await. The new facade was therefore not published, and the earlier one is
  // still the answer.
  ASSERT_TRUE(unreadable.IsCompleted()) << "nothing is awaited before the facade exists";
  EXPECT_THROW(unreadable.Result(), Platform::ArgumentNullException);
  EXPECT_EQ(KorvaneService::GetSdk(), first);

  // Both places the configuration could come from are emptied: the loaded object and the file.
  // With the object left in place, Bootstrap would not depend on the file and could succeed.
  Halvern::Config::SdkConfigManager::gameConfig(nullptr);
  std::remove((engine.StreamingPath() + "/distroConfig.bytes").c_str());
  auto no_config = KorvaneService::Bootstrap(ClientLanguage::English);
  ASSERT_TRUE(no_config.IsCompleted());
  EXPECT_TRUE(no_config.IsFaulted());
  EXPECT_EQ(KorvaneService::GetSdk(), first);
}

TEST_F(FacadeTest, CheckAppVersionEndToEndThroughTheFacade) {
  FacadeEnvironment env(engine);
  ASSERT_TRUE(env.Boot());
  env.Connect(backend.BaseUrl(FacadeEnvironment::kBackendHost));
  backend.Reply("POST", "/App/CheckAppVersion",
                {.body = R"({"netPath":{"AndroidBundlePath":"https://cdn.test/b","appVersion":"1.4.2"}})"});

  auto sdk = KorvaneService::GetSdk();
  // The integration returns the facade itself, which is what makes chained calls possible.
  EXPECT_EQ(&sdk->EmberwakeIntegration(), sdk.get());
  EXPECT_TRUE(logs.Contains("Client地址: "));
  ASSERT_TRUE(sdk->App);
  EXPECT_EQ(sdk->App->BaseUrl(), "");
  EXPECT_EQ(sdk->App->HttpClient(), sdk->HttpClient);
  EXPECT_FALSE(sdk->App->GetRequestToken()) << "the facade sets no hook";
  // Every other game-backend client: one each, on the shared client, with an empty base URL and
  // no hooks.
  const std::shared_ptr<Korvane::Services::Emberwake::GameApiClient> clients[] = {
      sdk->Achievement, sdk->Alchemy, sdk->Battle, sdk->BattlePass, sdk->Challenge, sdk->Chest,
      sdk->CommonData, sdk->Currency, sdk->Dex, sdk->Dungeon, sdk->Energy, sdk->Equip, sdk->Exotic,
      sdk->Explore, sdk->Foretell, sdk->GameDataTable, sdk->GameSave, sdk->GiftCode, sdk->Guild,
      sdk->Heritage, sdk->IntroProgress, sdk->MailBox, sdk->Merchandise, sdk->PlatformNotify, sdk->Relics,
      sdk->Role, sdk->Rune, sdk->Saga, sdk->SevenDays, sdk->SpecialItem, sdk->Store, sdk->Summon, sdk->Task,
      sdk->Team, sdk->Test};
  for (const auto& client : clients) {
    // Stops at a client that was not made; the lines below would dereference it.
    ASSERT_TRUE(client);
    EXPECT_EQ(client->BaseUrl(), "");
    EXPECT_EQ(client->HttpClient(), sdk->HttpClient);
    EXPECT_FALSE(client->GetRequestToken());
    EXPECT_FALSE(client->ResetRequestToken());
  }
  auto reply = sdk->App->CheckAppVersionAsync();
  // Requests complete while frames run, so the reply is waited for by driving the engine and not
  // by blocking on the task.
  ASSERT_TRUE(engine.RunUntil([&] { return reply.IsCompleted(); }));
  EXPECT_EQ(reply.Result().NetPath->at("AndroidBundlePath"), "https://cdn.test/b");

  const auto request = backend.Requests().at(0);
  EXPECT_EQ(request.target, "/App/CheckAppVersion");
  EXPECT_EQ(request.Header("x-game-id"), "7") << "the shared client's default headers";
  EXPECT_EQ(request.Header("x-distro-id"), "d1");
  EXPECT_EQ(request.Header("x-game-lang"), "ChineseSimplified");
  // The server name sent in the TLS handshake is the host name and not the local address the
  // server listens on. It is also the name the test certificate was issued for.
  EXPECT_EQ(request.sni, FacadeEnvironment::kBackendHost);
}

TEST_F(FacadeTest, RealNameGatewayFollowsTheBackendHost) {
  FacadeEnvironment env(engine);
  auto sdk = env.Boot();
  ASSERT_TRUE(sdk);
  using Korvane::RealName::Config::RealNameSettings;
  struct Case {
    const char* host;
    std::string gateway;
  };
  // The gateway follows the end of the host name: ".tech" gives the test gateway, ".room" the
  // internal one, and other hosts the China-mainland one. The last two rows mark the limits:
  // "tech" has no dot before it, and in "api.tech.com" the word is not at the end.
  const Case cases[] = {
      {"api.emberwake.tech", RealNameSettings::TestGateway()},
      {"api.emberwake.room", RealNameSettings::InternalGateway()},
      {"api.emberwake.com", RealNameSettings::ChinaMainlandGateway()},
      {"tech", RealNameSettings::ChinaMainlandGateway()},
      {"api.tech.com", RealNameSettings::ChinaMainlandGateway()},
  };
  // What the hooks below were given. They are captured by reference, so they have to live as long
  // as the hooks may be called.
  std::string made_on;
  std::shared_ptr<Platform::Http::HttpClient> made_with;
  int real_name_tag = 0;
  int anti_addiction_tag = 0;
  std::shared_ptr<Korvane::RealName::Client::RealNameClient> given_to_anti_addiction;
  std::function<Platform::Rx::Observable<Platform::DateTime>()> time_source;
  auto& hand_over = KorvaneService::HandOver();
  // Takes the place of the real client's construction and records its two ingredients. The marker
  // it returns is enough here, as the test compares its address alone.
  hand_over.MakeRealNameClient = [&](auto http, const std::string& gateway) {
    made_with = http;
    made_on = gateway;
    return Marker<Korvane::RealName::Client::RealNameClient>(real_name_tag);
  };
  hand_over.MakeAntiAddictionClient = [&](auto realName) {
    given_to_anti_addiction = realName;
    return Marker<Korvane::RealName::Client::AntiAddictionClient>(anti_addiction_tag);
  };
  hand_over.SetAutoSyncServerTimeFunc = [&](auto source) { time_source = std::move(source); };

  for (const auto& c : cases) {
    SCOPED_TRACE(c.host);
    // The line is expected once per host, so the lines of the previous host have to go first.
    logs.Clear();
    // Must come before the integration, which reads the host from the shared client when it is
    // called and picks the gateway at that point.
    sdk->HttpClient->SetBaseAddress(std::string("https://") + c.host + "/");
    sdk->AddRealNameIntegration();
    EXPECT_EQ(sdk->RealNameGateWay(), c.gateway);
    EXPECT_EQ(made_on, c.gateway);
    EXPECT_EQ(logs.Count("[MT] Detected the current game gateway as: " + std::string(c.host) +
                         ", automatically adjusting the real-name gateway to: " + c.gateway + "."),
              1u);
  }
  EXPECT_EQ(made_with, sdk->HttpClient);
  EXPECT_EQ(sdk->RealName.get(), reinterpret_cast<Korvane::RealName::Client::RealNameClient*>(&real_name_tag));
  // The anti-addiction client has to be made after the real-name client and be given that same
  // object, not a second one.
  EXPECT_EQ(given_to_anti_addiction, sdk->RealName);
  EXPECT_EQ(sdk->AntiAddiction.get(),
            reinterpret_cast<Korvane::RealName::Client::AntiAddictionClient*>(&anti_addiction_tag));
  EXPECT_TRUE(time_source) << "the real-name clock synchronises from the core's server time";
}

// The policies' first switch keeps the gateway of the build's kind: a test or internal build is
// never moved to production.
TEST_F(FacadeTest, EveryPolicySwitchKeepsTheGatewayOfTheBuildsKind) {
  FacadeEnvironment env(engine);
  auto sdk = env.Boot();
  ASSERT_TRUE(sdk);
  namespace RealName = Korvane::RealName;
  using RealName::Config::RealNameSettings;
  // One backend host and the gateway expected after each country's policy. The two differ for the
  // production host alone; the internal and test rows name the same gateway twice.
  struct Kind {
    const char* host;
    std::string china;    // after a China-mainland policy
    std::string vietnam;  // after a Vietnam policy
  };
  const Kind kinds[] = {
      {"api.emberwake.com", RealNameSettings::ChinaMainlandGateway(), RealNameSettings::VietnamGateway()},
      {"api.emberwake.room", RealNameSettings::InternalGateway(), RealNameSettings::InternalGateway()},
      {"api.emberwake.tech", RealNameSettings::TestGateway(), RealNameSettings::TestGateway()},
  };
  // One change of policy: its name for failure messages, the country whose gateway should follow,
  // and the call that installs it on a facade.
  struct Switch {
    const char* policy;
    bool vietnam;
    std::function<void(KorvaneService&)> install;
  };
  // China and Vietnam alternate, so with the production host each step has to move the gateway
  // away from where the step before left it. A switch that did nothing would therefore be noticed.
  const Switch switches[] = {
      {"China info source", false,
       [](KorvaneService& f) {
         f.RealName->SetRealNameInfoSourcePolicy(
             std::make_shared<RealName::RealNameInfoSourcePolicy::RealNameInfoSourcePolicy_KorvaneServer>(), false,
             std::nullopt);
       }},
      {"Vietnam verification", true,
       [](KorvaneService& f) {
         f.RealName->SetRealNameVerificationPolicy(
             std::make_shared<RealName::RealNameVerificationPolicy::RealNameVerificationPolicy_Vietnam>(), false,
             std::nullopt);
       }},
      {"China anti-addiction", false,
       [](KorvaneService& f) {
         f.AntiAddiction->SetAntiAddictionPolicy(
             std::make_shared<RealName::AntiAddictionPolicy::AntiAddictionPolicy_ChinaMainLand>());
       }},
      {"Vietnam anti-addiction", true,
       [](KorvaneService& f) {
         f.AntiAddiction->SetAntiAddictionPolicy(std::make_shared<RealName::AntiAddictionPolicy::AntiAddictionPolicy_Vietnam>());
       }},
      {"China verification", false,
       [](KorvaneService& f) {
         f.RealName->SetRealNameVerificationPolicy(
             std::make_shared<RealName::RealNameVerificationPolicy::RealNameVerificationPolicy_KorvaneServer>(), false,
             std::nullopt);
       }},
  };
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.host);
    sdk->HttpClient->SetBaseAddress(std::string("https://") + kind.host + "/");
    // Run again for each host, so the first switch starts from the gateway chosen for that host
    // and not from the last policy of the previous one.
    sdk->AddRealNameIntegration();
    for (const auto& step : switches) {
      SCOPED_TRACE(step.policy);
      step.install(*sdk);
      // Read from the real-name client even after an anti-addiction policy was installed: that
      // client has to follow too. For "api.emberwake.com" the expected gateways run China,
      // Vietnam, China, Vietnam, China; for "api.emberwake.room" it is the internal one five
      // times.
      EXPECT_EQ(sdk->RealName->Client->BaseUrl(), step.vietnam ? kind.vietnam : kind.china);
    }
  }
}

TEST_F(FacadeTest, IntegrationsHandTheirFeaturesOverOrSayTheyAreMissing) {
  FacadeEnvironment env(engine);
  auto sdk = env.Boot();
  ASSERT_TRUE(sdk);

  // Nothing handed over: each integration names what is missing and leaves its field empty.
  sdk->AddAgreementIntegration().AddRealNameIntegration();
  sdk->AddMailIntegration().AddPaymentIntegration(false);
  // Payment depends on the account SDK, which this facade has not been given yet. The call still
  // returns normally; the empty field and the single warning are the signs of it.
  EXPECT_FALSE(sdk->Payment);
  EXPECT_EQ(logs.Count(LogType::Warning, "AddPaymentIntegration: the payment feature needs the account SDK; Payment stays empty"), 1u);
  // The real-name clients are this build's own, on the chosen gateway over the shared client.
  ASSERT_TRUE(sdk->RealName);
  ASSERT_TRUE(sdk->AntiAddiction);
  EXPECT_EQ(sdk->AntiAddiction->RealName(), sdk->RealName);
  // The anti-addiction client is the purchase gate: the gate is not found missing.
  RealNameStateManager::Instance().CanPurchase(100).Subscribe([](const RealNameStateManager::Answer&) {});
  EXPECT_EQ(logs.Count("This channel has not found any anti-addiction library implementation"), 0u);
  EXPECT_EQ(sdk->RealName->HttpClient(), sdk->HttpClient);
  EXPECT_EQ(sdk->RealName->Client->BaseUrl(), Korvane::RealName::Config::RealNameSettings::ChinaMainlandGateway());
  EXPECT_EQ(logs.Count(LogType::Warning, "AddRealNameIntegration: the real-name module is not part of this build"), 0u);
  // The agreement client, the consent manager and the mail feature are this build's own; the
  // mail service is reached under the shared client's base address.
  ASSERT_TRUE(sdk->Agreement);
  EXPECT_EQ(sdk->Agreement->HttpClient(), sdk->HttpClient);
  EXPECT_EQ(sdk->Agreement->BaseUrl(), "");
  EXPECT_EQ(Korvane::Privacy::PrivacyViewManager::Instance()->GetCommonHttpClient(), sdk->Agreement);
  EXPECT_EQ(Korvane::Privacy::PrivacyViewManager::Instance()->GetWebviewClient(), sdk->Core->WebViewClient());
  ASSERT_TRUE(sdk->Mail);
  EXPECT_EQ(sdk->Mail->Client()->HttpClient(), sdk->HttpClient);
  // Mail takes over the shared client's base address, whereas the agreement client above keeps an
  // empty base URL.
  EXPECT_EQ(sdk->Mail->Client()->BaseUrl(), sdk->HttpClient->BaseAddress());
  EXPECT_EQ(logs.Count("AddMailIntegration: the mail feature is started"), 1u);

  // Handed over: each call gets what the feature is made of.
  int accounts_tag = 0, mail_tag = 0, payment_tag = 0;
  // Each hook adds its name, so the list records both that a hook ran and in which order.
  std::vector<std::string> calls;
  auto& hand_over = KorvaneService::HandOver();
  // This hook and those below replace the built-in construction for the integration calls that
  // follow. They capture the facade and the tags by reference.
  hand_over.BuildAccountSdkConfig = [&](Halvern::Config::GameConfig& config, const auto& options) {
    calls.push_back("build");
    EXPECT_EQ(&config, sdk->Config.get()) << "the options edit the facade's own configuration";
    EXPECT_TRUE(options);
  };
  hand_over.BootstrapAccountSdk = [&](auto core, auto config) {
    calls.push_back("accounts");
    EXPECT_EQ(core, sdk->Core);
    EXPECT_EQ(config, sdk->Config);
    return Marker<Korvane::Services::Accounts::AccountSdk>(accounts_tag);
  };
  hand_over.SetUpPrivacyViewManager = [&](auto agreement, auto webView) {
    calls.push_back("privacy");
    EXPECT_EQ(webView, sdk->Core->WebViewClient());
    EXPECT_TRUE(agreement);
  };
  hand_over.MakeMail = [&](auto http) {
    calls.push_back("mail");
    EXPECT_EQ(http, sdk->HttpClient);
    return Marker<Korvane::Services::Accounts::Features::Mail>(mail_tag);
  };
  hand_over.MakePayment = [&](auto http, bool disableLoadingScreen) {
    calls.push_back(disableLoadingScreen ? "payment without loading screen" : "payment");
    EXPECT_EQ(http, sdk->HttpClient);
    return Marker<Korvane::Services::Accounts::Features::Payment>(payment_tag);
  };
  // The same integrations run a second time on the same facade, so the fields filled by the first
  // half must be replaced by the markers.
  sdk->AddAccountsIntegration([](auto&) {}).AddAgreementIntegration().AddMailIntegration().AddPaymentIntegration(true);
  // "build" has to stand before "accounts": the options edit the configuration the account SDK is
  // then started with. The last entry also shows that the loading-screen flag was passed through.
  EXPECT_EQ(calls, (std::vector<std::string>{"build", "accounts", "privacy", "mail", "payment without loading screen"}));
  EXPECT_EQ(sdk->Accounts.get(), reinterpret_cast<Korvane::Services::Accounts::AccountSdk*>(&accounts_tag));
  EXPECT_EQ(sdk->Mail.get(), reinterpret_cast<Korvane::Services::Accounts::Features::Mail*>(&mail_tag));
  EXPECT_EQ(sdk->Payment.get(), reinterpret_cast<Korvane::Services::Accounts::Features::Payment*>(&payment_tag));
}

TEST_F(FacadeTest, TheAccountsIntegrationBootstrapsTheAccountSdkOnTheFacadesConfiguration) {
  FacadeEnvironment env(engine);
  auto sdk = env.Boot();
  ASSERT_TRUE(sdk);
  using Korvane::Services::Accounts::AccountSdkConfigBuilder;
  using Korvane::Services::Accounts::Sdk::AccountStateManager;
  // No hook is set in this test, so the real account SDK is made and the builder edits real
  // options.
  sdk->AddAccountsIntegration([](AccountSdkConfigBuilder& builder) {
    builder.UsePasswordAuthAccountType(Halvern::Config::PasswordAuthAccountType::Phone);
  });
  ASSERT_TRUE(sdk->Accounts);
  ASSERT_TRUE(AccountStateManager::Instance());
  EXPECT_EQ(AccountStateManager::Instance(), sdk->Accounts->StateManager);
  EXPECT_EQ(&AccountStateManager::Instance()->Config(), sdk->Config.get()) << "one configuration, edited in place";
  // Read back through the facade's configuration and not through the account SDK. The option set
  // in the builder shows up here because both use the same object.
  auto password = Halvern::Config::GrantTypesExtension::GetPasswordAuth(sdk->Config->Distro.GrantTypes);
  ASSERT_TRUE(password);
  EXPECT_EQ(password->AllowLogin, Halvern::Config::PasswordAuthAccountType::Phone);

  // Again: a new SDK and state, nothing doubled.
  auto first = sdk->Accounts;
  sdk->AddAccountsIntegration();
  EXPECT_NE(sdk->Accounts, first);
  // The process-wide state must move to the new SDK as well; otherwise account events would still
  // go through the state of the replaced one.
  EXPECT_EQ(AccountStateManager::Instance(), sdk->Accounts->StateManager);
}

TEST_F(FacadeTest, SdkLanguageSetsTheHeaderAndTheInterfaceLanguage) {
  FacadeEnvironment env(engine);
  auto sdk = env.Boot();
  ASSERT_TRUE(sdk);
  using Platform::Localization::LocalizationManager;
  // These are the interface languages on offer. Japanese is left out on purpose of the table
  // below, which needs one language without an interface of its own.
  for (const char* language : {"Chinese", "English", "ArabicEgypt"}) LocalizationManager::AddLanguage(language);
  Platform::Application::SetLanguage(Platform::SystemLanguage::English);

  struct Case {
    std::function<void()> set;
    const char* header;
    const char* interface_language;
  };
  // The header and the interface language are decided separately. Japanese is sent as it is while
  // the interface shows English, and Arabic is sent as "Arabic" while the interface uses
  // "ArabicEgypt". Neighbouring rows differ in the header, so a call that changed nothing would
  // fail.
  const Case cases[] = {
      {[&] { sdk->SetSDKLanguage(ClientLanguage::ChineseSimplified); }, "ChineseSimplified", "Chinese"},
      {[&] { sdk->SetSDKLanguage(ClientLanguage::Japanese); }, "Japanese", "English"},
      {[&] { sdk->SetSDKLanguage(ClientLanguage::ArabicEgypt); }, "ArabicEgypt", "ArabicEgypt"},
      {[&] { sdk->SetSDKLanguage(Platform::SystemLanguage::Arabic); }, "Arabic", "ArabicEgypt"},
      {[&] { sdk->SetSDKLanguage(Platform::SystemLanguage::ChineseSimplified); }, "ChineseSimplified", "Chinese"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.header);
    c.set();
    // Compares the whole list of values: a language added beside the old one, and not in its
    // place, would give two entries.
    EXPECT_EQ(sdk->HttpClient->DefaultHeaders().Values("x-game-lang"), std::vector<std::string>{c.header});
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), c.interface_language);
  }
}

TEST_F(FacadeTest, AddContextReplacesOneDefaultHeader) {
  FacadeEnvironment env(engine);
  auto sdk = env.Boot();
  ASSERT_TRUE(sdk);
  sdk->AddContext("x-channel", "first");
  sdk->AddContext("x-channel", "second");
  EXPECT_EQ(sdk->HttpClient->DefaultHeaders().Values("x-channel"), std::vector<std::string>{"second"});
  // The facade's own headers can be replaced in the same way: this one was "7" from the game's
  // configuration.
  sdk->AddContext("x-game-id", "8");
  EXPECT_EQ(sdk->HttpClient->DefaultHeaders().Values("x-game-id"), std::vector<std::string>{"8"});

  // A value that would start a header of its own is refused and changes nothing.
  EXPECT_THROW(sdk->AddContext("x-channel", "a\r\nx-admin: 1"), Platform::ArgumentException);
  EXPECT_EQ(sdk->HttpClient->DefaultHeaders().Values("x-channel"), std::vector<std::string>{"second"});
  EXPECT_FALSE(sdk->HttpClient->DefaultHeaders().Contains("x-admin"));
}

}  // namespace
}  // namespace Generated::KorvaneSdkClient
