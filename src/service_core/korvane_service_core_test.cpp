#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "agent_hub/agent_hub.h"
#include "agent_hub/config/grant_types.h"
#include "platform/engine/application.h"
#include "platform/engine/resources.h"
#include "platform/rx/testing/test_recorder.h"
#include "platform/webview/testing/fake_web_view.h"
#include "service_core/config_manager.h"
#include "service_core/data_helper.h"
#include "service_core/json_helper.h"
#include "service_core/log_helper.h"
#include "service_core/testing/core_environment.h"
#include "testing/log_capture.h"
#include "testing/raw_http_server.h"

namespace Korvane::Services::Core {
namespace {

using Platform::LogType;
using Platform::Testing::HttpReply;
using Platform::Testing::LogCapture;
using Platform::Testing::RawHttpServer;
using Platform::Testing::TestEngine;
using Platform::WebView::GameOrientation;
using Platform::WebView::WebViewClient;
using Testing::CoreEnvironment;
using Testing::CoreSetup;
using ::testing::Contains;
using ::testing::HasSubstr;

// An Android account agent whose SDK reports ready only once the Android side announces its
// agents (the hub then links them and initialises the SDKs).
constexpr const char* kChannelGameConfig =
    R"({"id":"7","distro":{"id":"d1","buildConfig":{"accountAgentConfigs":[{"unityAgent":"AndroidAccountAgent",)"
    R"("androidAgentInfo":{"androidAgent":"GoogleAccount"}}]}}})";

std::shared_ptr<Halvern::Config::PasswordAuthGrantType> PasswordOf(const Halvern::Config::GameConfig& config) {
  return Halvern::Config::GrantTypesExtension::GetPasswordAuth(config.Distro.GrantTypes);
}

class CoreStartTest : public ::testing::Test {
 protected:
  void Start(CoreSetup setup = {}) {
    env = std::make_unique<CoreEnvironment>(engine, std::move(setup));
    http = env->Connect(backend.BaseUrl());
  }
  void Initialize() {
    auto done = env->Core().EnsureInitialized();
    ASSERT_TRUE(engine.RunUntil([&] { return done.IsCompleted(); }));
    EXPECT_TRUE(done.IsCompletedSuccessfully());
  }

  TestEngine engine;
  RawHttpServer backend;
  LogCapture logs;
  std::unique_ptr<CoreEnvironment> env;
  std::shared_ptr<Platform::Http::HttpClient> http;
};

TEST_F(CoreStartTest, ConstructionMakesTheContextTheHelpersAndTheWebView) {
  Platform::WebView::Testing::FakeWebView::Install();
  Platform::Application::SetVersion("1.2.3");
  Platform::Screen::SetSize(1080, 1920);
  Platform::Screen::SetOrientation(Platform::ScreenOrientation::Portrait);
  Start({.game_config = R"({"id":"7","version":"","distro":{"id":"d1","buildConfig":{"usePDns":true}}})"});
  auto& core = env->Core();

  EXPECT_EQ(core.Endpoint(), "http://game.test");
  EXPECT_EQ(core.Context()->GameVersion(), "1.2.3") << "an empty Version is the app's";
  EXPECT_EQ(core.Context()->GameId(), "7");
  EXPECT_EQ(core.Context()->DistroId(), "d1");
  EXPECT_EQ(core.Context()->GameLang(), "ChineseSimplified");
  EXPECT_EQ(core.Cache().CacheId(), "7");
  EXPECT_EQ(core.GameConfig(), env->Config());
  EXPECT_EQ(core.AgentAdaptor().AgentHub(), Halvern::AgentHub::Instance());
  EXPECT_TRUE(Libs::LogHelper::Instance().IsInit());
  EXPECT_TRUE(Libs::LogHelper::IsShowLog);
  EXPECT_TRUE(Libs::JsonHelper::Instance().Json());
  EXPECT_TRUE(Libs::DataHelper::Instance().IsInit());

  // The web view: the game's orientation and size (longer side first) and its defaults.
  EXPECT_EQ(WebViewClient::GAME_ORIENTATION(), GameOrientation::PortraitAuto);
  EXPECT_EQ(WebViewClient::GAMEWIDTH(), 1920);
  EXPECT_EQ(WebViewClient::GAMEHEIGHT(), 1080);
  EXPECT_TRUE(logs.Contains("Set SetGameOrientationAndSize PortraitAuto width:1920 height:1080"));
  const auto& setting = core.WebViewClient()->Setting();
  EXPECT_EQ(setting.UserAgent, " Vexwv/1.0.2 VexDistroId/d1 VexGameId/7 VexAppVersion/1.2.3");
  EXPECT_TRUE(setting.OpenPdns);
  EXPECT_TRUE(setting.IsFullScreen);
  EXPECT_TRUE(setting.IsShowToolBar);
  EXPECT_TRUE(setting.IsShowSpinnerWhileLoading);
  EXPECT_FALSE(setting.IsFade);

  // The proxy object is the agent hub's; a page's "close" message closes the view; other
  // messages are someone else's.
  EXPECT_EQ(core.WebViewClient()->Go()->Parent(), Halvern::AgentHub::Instance()->Object());
  ASSERT_TRUE(core.WebViewClient()->ShowOrCreateWebview("https://pages.test/x"));
  auto page = Platform::WebView::Testing::FakeWebView::Last();
  int closed = 0;
  auto on_closed = core.WebViewClient()->OnWebviewClosed.Subscribe([&](auto&) { ++closed; });
  page->EmitMessage("vexwv://send-message?a=1");
  EXPECT_TRUE(core.WebViewClient()->IsShowing());
  page->EmitMessage("vexwv://close");
  EXPECT_FALSE(core.WebViewClient()->IsShowing());
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(logs.Count("received close webview message"), 1u);

  // The shared client carries the context's headers.
  EXPECT_EQ(http->DefaultHeaders().Values("x-game-version"), std::vector<std::string>{"1.2.3"});
}

TEST_F(CoreStartTest, UserAgentTokensFollowTheConfiguration) {
  Platform::Application::SetVersion("2.0.0");
  Platform::Screen::SetSize(1920, 1080);
  Platform::Screen::SetOrientation(Platform::ScreenOrientation::LandscapeLeft);
  Start({.game_config = R"({"distro":{"additionalRules":{"useComplexPasswordCheck":true}}})"});
  EXPECT_EQ(env->Core().WebViewClient()->Setting().UserAgent, " Vexwv/1.0.2 ComplexPassword VexAppVersion/2.0.0");
  EXPECT_FALSE(env->Core().WebViewClient()->Setting().OpenPdns);
  EXPECT_EQ(WebViewClient::GAME_ORIENTATION(), GameOrientation::LandscapeAuto);
  EXPECT_EQ(WebViewClient::GAMEWIDTH(), 1920);
}

TEST_F(CoreStartTest, CaPolicyNamesAPolicyByExactNameOrNumber) {
  struct Case {
    const char* value;
    std::optional<RPC::CertificateValidationPolicy> policy;
  };
  using Policy = RPC::CertificateValidationPolicy;
  const Case cases[] = {{"Loose", Policy::Loose},  {"1", Policy::Loose},      {"TrustAll", Policy::TrustAll},
                        {"2", Policy::ValidateKorvaneHosts}, {"loose", std::nullopt}, {"x", std::nullopt},
                        {"7", std::nullopt},       {"", std::nullopt}};
  Start();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(KorvaneServiceCore::ParseCertificatePolicy(c.value), c.policy);
    logs.Clear();
    auto config = CoreEnvironment::LoadConfig(
        engine, std::string(R"({"id":"7","distro":{"buildConfig":{"appParams":{"CAPolicy":")") + c.value + R"("}}}})");
    KorvaneServiceCore core("http://game.test", "ChineseSimplified", config);
    if (c.policy)
      EXPECT_EQ(logs.Count(std::string("caPolicy:") + RPC::ToString(*c.policy)), 1u);
    else
      EXPECT_EQ(logs.Count("caPolicy:"), 0u) << "a value naming no policy is ignored silently";
  }
  EXPECT_THROW(KorvaneServiceCore("http://game.test", "ChineseSimplified", nullptr), Platform::ArgumentNullException);
}

TEST_F(CoreStartTest, DistroSettingsDecideRegistration) {
  struct Case {
    const char* name;
    HttpReply reply;
    bool disabled;
    std::optional<std::string> warning;
    const char* log;
  };
  const Case cases[] = {
      {"refused", {.body = R"({"allowNewPlayer":false,"newPlayerDenyMessage":"closed"})"}, true, "closed",
       "SyncDistroSetting completed: OK"},
      {"refused without a message", {.body = R"({"allowNewPlayer":false})"}, true, std::nullopt,
       "SyncDistroSetting completed: OK"},
      {"empty object", {.body = "{}"}, false, std::nullopt, "SyncDistroSetting completed: OK"},
      {"null", {.body = "null"}, false, std::nullopt, "SyncDistroSetting completed: OK"},
      {"empty body", {.body = ""}, false, std::nullopt, "SyncDistroSetting completed: OK"},
      {"503", {.status = 503, .body = R"({"allowNewPlayer":false})"}, false, std::nullopt,
       "SyncDistroSetting failed: ServiceUnavailable"},
      {"null message is refused", {.body = R"({"allowNewPlayer":false,"newPlayerDenyMessage":null})"}, false,
       std::nullopt, "Null is not a value of string"},
      {"not JSON", {.body = "<html/>"}, false, std::nullopt, "JsonReaderException"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    logs.Clear();
    backend.ReplyOnce("POST", "/Distro/Setting", c.reply);
    Start();
    Initialize();
    auto password = PasswordOf(*env->Config());
    ASSERT_TRUE(password && password->AllowRegister);
    EXPECT_EQ(password->AllowRegister->Disabled, c.disabled);
    EXPECT_EQ(password->AllowRegister->DisabledWarning, c.warning);
    EXPECT_TRUE(logs.Contains(c.log));
  }

  auto request = backend.Requests().at(0);
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.path, "/Distro/Setting");
  EXPECT_EQ(request.Header("Content-Length"), "0");
  EXPECT_EQ(request.Header("Content-Type"), "text/plain; charset=utf-8");
  EXPECT_EQ(request.Header("x-distro-id"), "d1") << "the settings request carries the default headers";

  // No answer at all: the defaults, and start-up goes on.
  backend.Stop();
  logs.Clear();
  auto done = env->Core().EnsureInitialized();
  ASSERT_TRUE(engine.RunUntil([&] { return done.IsCompleted(); }));
  EXPECT_TRUE(done.IsCompletedSuccessfully());
  EXPECT_EQ(logs.Count(LogType::Warning, "HttpRequestException"), 1u);
}

TEST_F(CoreStartTest, ADistroWithoutAPasswordSignInIsLeftAlone) {
  Start({.game_config = R"({"id":"7","distro":{"id":"d1","grantTypes":[{"type":"Guest"}]}})"});
  backend.Reply("POST", "/Distro/Setting", {.body = R"({"allowNewPlayer":false,"newPlayerDenyMessage":"closed"})"});
  Initialize();
  EXPECT_EQ(Platform::Json::Write(*env->Config()),
            Platform::Json::Write(*CoreEnvironment::LoadConfig(engine, R"({"id":"7","distro":{"id":"d1","grantTypes":[{"type":"Guest"}]}})")));
}

TEST_F(CoreStartTest, TheHubReadyOnTheFourthCheck) {
  Start({.game_config = kChannelGameConfig});
  backend.Reply("POST", "/Distro/Setting", {.body = "{}"});
  auto hub = Halvern::AgentHub::Instance();
  ASSERT_FALSE(hub->Inited());
  auto done = env->Core().EnsureInitialized();
  ASSERT_TRUE(engine.RunUntil([&] { return logs.Count("Called and retrying... False") == 3; }));
  const double third_check = Platform::Rx::Testing::Now();
  env->Android().AnnounceAgents();  // links the agents; their SDKs report ready
  ASSERT_TRUE(engine.RunUntil([&] { return done.IsCompleted(); }));
  EXPECT_TRUE(done.IsCompletedSuccessfully());
  EXPECT_TRUE(hub->Inited());
  EXPECT_EQ(logs.Count("Called and retrying... True"), 1u);
  EXPECT_EQ(logs.Count(LogType::Error, "agentHub not ready... False"), 3u);
  EXPECT_EQ(logs.Count("retrying... EnsureAgentHubInitializedRetryException"), 3u);
  EXPECT_NEAR(Platform::Rx::Testing::Now() - third_check, 0.5, 0.05) << "checks are 500 ms apart";
}

TEST_F(CoreStartTest, AHubNeverReadyStillEndsTheStart) {
  Start({.game_config = kChannelGameConfig});
  backend.Reply("POST", "/Distro/Setting", {.body = "{}"});
  const double start = Platform::Rx::Testing::Now();
  auto done = env->Core().EnsureInitialized();
  ASSERT_TRUE(engine.RunUntil([&] { return done.IsCompleted(); }));
  EXPECT_TRUE(done.IsCompletedSuccessfully());
  EXPECT_EQ(logs.Count(LogType::Error, "agentHub not ready... False"), 30u);
  EXPECT_EQ(logs.Count("Called and retrying... "), 30u);
  EXPECT_EQ(logs.Count(LogType::Exception, "EnsureAgentHubInitializedRetryException"), 1u);
  // 29 pauses of 500 ms, each starting a frame or two after the check that failed (a check's
  // answer may reach the main thread a frame late when the machine is busy).
  const double waited = Platform::Rx::Testing::Now() - start;
  EXPECT_GE(waited, 14.5);
  EXPECT_LT(waited, 14.5 + 30 * 4.0 / 60);

  // The schedule is the adaptor's own: a short one for the same answer.
  logs.Clear();
  env->Core().AgentAdaptor().SetRetrySchedule({.checks = 2, .interval = std::chrono::milliseconds(10)});
  Platform::Rx::Testing::Recorder<bool> ready;
  auto subscription = env->Core().AgentAdaptor().EnsureInitialized().Subscribe(ready.Observe());
  ASSERT_TRUE(engine.RunUntil([&] { return ready.Ended(); }));
  EXPECT_EQ(ready.Values(), std::vector<bool>{false});
  EXPECT_EQ(logs.Count("Called and retrying... "), 2u);
  env->Core().AgentAdaptor().Login();
  EXPECT_TRUE(logs.Contains("Login"));
}

TEST(CoreStart, ABlendedDistroTakesTheSubDistroOfItsChannel) {
  const std::string blended =
      R"({"id":"7","distro":{"id":"d1","subDistroIds":{"c1":{"id":"sub1","name":"One"},"c2":{"id":"sub2"},)"
      R"("c3":{"name":"no id"},"c4":{"id":null},"c5":{"id":""}}}})";
  // A sub-distro without an id keeps the build's id, as an unknown channel does.
  for (const char* channel : {"c1", "c9", "c3", "c4", "c5"}) {
    SCOPED_TRACE(channel);
    TestEngine engine;
    RawHttpServer backend;
    backend.Reply("POST", "/Distro/Setting", {.body = "{}"});
    CoreEnvironment env(engine, {.game_config = blended, .android = {.channel_id = channel, .announce_agents = false}});
    auto shared = env.Connect(backend.BaseUrl());
    auto done = env.Core().EnsureInitialized();
    ASSERT_TRUE(engine.RunUntil([&] { return done.IsCompleted(); }));
    const std::string expected = std::string(channel) == "c1" ? "sub1" : "d1";
    EXPECT_EQ(env.Config()->Distro.Id, expected);
    EXPECT_EQ(env.Core().Context()->DistroId(), expected);
    EXPECT_EQ(shared->DefaultHeaders().Values("x-distro-id"), std::vector<std::string>{expected});
  }
}

TEST_F(CoreStartTest, ConfigManagerReadsATextResourceAndLogsItMasked) {
  Platform::Resources::AddText(
      "Configs/distro.json",
      R"({"id":"9","distro":{"id":"d9","grantTypes":[{"type":"Password","$type":"Evil, Evil"},{"type":"Google"}],)"
      R"("buildConfig":{"appParams":{"accessKeySecret":"s3cr3t","CAPolicy":"1"}}}})");
  auto config = ConfigManager::From("Configs/distro");
  ASSERT_TRUE(config);
  EXPECT_EQ(config->Id, "9");
  ASSERT_TRUE(config->Distro.GrantTypes && config->Distro.GrantTypes->size() == 2);
  EXPECT_TRUE(std::dynamic_pointer_cast<Halvern::Config::PasswordAuthGrantType>((*config->Distro.GrantTypes)[0]));
  EXPECT_TRUE(std::dynamic_pointer_cast<Halvern::Config::NativeAuthGrantType>((*config->Distro.GrantTypes)[1]));
  EXPECT_EQ(config->Distro.BuildConfig.appParams.find("accessKeySecret")->second, "s3cr3t");
  EXPECT_EQ(logs.Count("{ label = [game-config][dynamic-object], src = Configs/distro, json = "), 1u);
  EXPECT_TRUE(logs.Contains(R"("accessKeySecret":"***")"));
  EXPECT_FALSE(logs.Contains("s3cr3t")) << "app parameter values never reach the log";

  for (const char* path : {"Configs/missing", "Configs/bad"}) {
    SCOPED_TRACE(path);
    Platform::Resources::AddText("Configs/bad.json", "{not json");
    logs.Clear();
    EXPECT_FALSE(ConfigManager::From(path));
    EXPECT_EQ(logs.Count(LogType::Error, "game config parse failed"), 1u);
    EXPECT_EQ(logs.Count(LogType::Exception, ""), 1u);
  }
}

}  // namespace
}  // namespace Korvane::Services::Core
