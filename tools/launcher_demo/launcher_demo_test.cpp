// The demo's boot end to end, in-process: packages built from the demo's content and signed with
// a key made here, the sandbox backend's routes on a free loopback port, the real facade over
// the real HTTP stack, the demo game-logic module loaded from its checked bytes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <sstream>

#include "account_window_tour.h"
#include "agent_hub/config/config_crypt_file.h"
#include "demo_client.h"
#include "purchase_tour.h"
#include "facade/korvane_service.h"
#include "launcher/get_asset_bundle_new.h"
#include "launcher/hot_update_manager.h"
#include "platform/assets/package_builder.h"
#include "platform/base/files.h"
#include "platform/crypto/digest.h"
#include "platform/crypto/signature.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform_services/consent/privacy_view_manager.h"
#include "sandbox_server.h"
#include "testing/log_capture.h"
#include "testing/test_engine.h"

namespace Korvane::Demo {
namespace {

namespace fs = std::filesystem;
using Launcher::BootState;
using Launcher::BootStatus;
using Launcher::HotUpdateManager;
using Platform::Testing::LogCapture;
using Platform::Testing::TestEngine;

// The demo's two packages in www, signed with private_key: the start scene and some art in
// "Main", the module and its metadata images in "HotUpdate".
void BuildDemoPackages(const fs::path& work, const std::string& private_key, const fs::path& www) {
  const fs::path content = work / "content";
  fs::create_directories(work);
  fs::copy(DEMO_CONTENT, content, fs::copy_options::recursive);
  for (const char* art : {"background", "characters", "music"})
    Platform::Files::WriteAtomic(content / "Main/Assets/Art" / (std::string(art) + ".bytes"),
                                 std::string(700 * 1024, art[0]));
  const fs::path dlls = content / "HotUpdate" / HotUpdateManager::kRawFolder;
  fs::create_directories(dlls);
  Platform::Files::WriteAtomic(dlls / HotUpdateManager::kMainScripts, Platform::Files::ReadAll(DEMO_MODULE));
  for (const auto& image : HotUpdateManager::AOTMetaAssemblyFiles())
    Platform::Files::WriteAtomic(dlls / image, "metadata image of " + image + "\n");
  for (const char* package : {"Main", "HotUpdate"})
    Platform::Assets::BuildPackage({.package = package,
                                    .version = "1.0.0",
                                    .source_folder = content / package,
                                    .output_folder = www,
                                    .private_key = private_key});
}

// The demo's last part: a phone account registered and signed in through the account window,
// its outline printed at each step with the password masked.
void ExpectAccountWindowTour(TestEngine& engine, int port) {
  AccountWindowTour window({.backend_port = port, .password = "demo-pass1"});
  ASSERT_TRUE(engine.RunUntil([&] { return window.Done(); }, {.real_seconds = 60}));
  std::string text;
  for (const auto& line : window.Lines()) text += line + "\n";
  EXPECT_TRUE(window.Succeeded()) << text;
  for (const char* expected : {"[window] the login view", "[window] the sandbox's mailbox: the code for +86 13800138000 is ",
                               "[Input \"13800138000\"", "[Input \"••••\" password]", "[window] signed in as +86 13800138000",
                               "[window] signed out of the phone account"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  EXPECT_EQ(text.find("demo-pass1"), std::string::npos) << "the outline masks the password";
}

TEST(LauncherDemo, TheDevicesFoldersAreTheAppsAlone) {
  TestEngine engine;
  const std::string device = engine.Dir() / "device";
  fs::create_directories(device + "/streaming");  // as the demo script leaves it
  PrepareDemo({.data_folder = device, .backend_port = 1});
  for (const char* folder : {"", "/persistent", "/streaming", "/files"}) {
    struct stat info {};
    ASSERT_EQ(::stat((device + folder).c_str(), &info), 0) << folder;
    EXPECT_EQ(info.st_mode & 0777, 0700u) << folder;
  }
  EXPECT_EQ(Platform::Application::PersistentDataPath(), device + "/persistent");
}

TEST(LauncherDemo, BootsThroughEveryStepToTheStartSceneWhereTheGameLogicReachesTheFacade) {
  TestEngine engine;
  LogCapture log;
  const fs::path work = engine.Dir() / "demo";
  const fs::path www = work / "www";
  auto keys = Platform::Crypto::Ed25519Generate();
  BuildDemoPackages(work, keys.private_key, www);
  Platform::Files::WriteAtomic(engine.StreamingPath() + "/distroConfig.bytes",
                               Halvern::Config::ConfigCryptFile::Encrypt(Platform::Files::ReadAll(DEMO_DISTRO),
                                                                         Halvern::Config::ConfigFileKind::Distro));

  std::ostringstream requests;
  std::mutex requests_lock;
  Sandbox::SandboxServer sandbox({.www = www.string()}, [&](const std::string& line) {
    std::lock_guard lock(requests_lock);
    requests << line << "\n";
  });
  const int port = sandbox.Bind(0);
  sandbox.Start();

  PrepareDemo({.backend_port = port, .manifest_key = Platform::Crypto::Hex(keys.public_key)});
  std::ostringstream trace_text;
  {
    DemoTrace trace(trace_text);
    // As the app boots: the start-up hooks, then the launcher scene.
    Platform::Engine::Boot(Launcher::kLauncherScene);
    ASSERT_TRUE(engine.RunUntil(DemoFinished, {.real_seconds = 120})) << trace_text.str();
    trace.Finish();
  }
  const std::string trace = trace_text.str();
  ASSERT_TRUE(DemoSucceeded()) << trace;
  EXPECT_EQ(GameLogicStarts(), 1);

  // The trace tells every step, the download and the end.
  size_t at = 0;
  for (const char* expected :
       {"[boot] services", "[boot] privacy gate", "[boot] version check", "netPath: http://sandbox.korvane.test/cdn",
        "[boot] Main: download", "[download] [", "Main更新成功, 进度已完成1/2", "HotUpdate更新成功, 进度已完成2/2",
        "成功加载新的 DLL: MainScripts", "[game logic] 欢迎来到 Sablewick", "[boot] ended: InGame",
        "the start scene Assets/Scenes/SablewickStartScene is open"}) {
    size_t found = trace.find(expected, at);
    ASSERT_NE(found, std::string::npos) << "missing or out of order: " << expected << "\n" << trace;
    at = found;
  }
  EXPECT_NE(trace.find("] 4/4 files  2.1/2.1 MB"), std::string::npos) << trace;
  EXPECT_NE(trace.find("[download] [########################]"), std::string::npos) << trace;
  EXPECT_EQ(trace.find("正在下载中"), std::string::npos) << "the bar replaces the progress lines";
  // The channel's agents announced themselves at boot: the core found the hub ready at once.
  EXPECT_TRUE(log.Contains("Called and retrying... True")) << trace;
  EXPECT_FALSE(log.Contains("agentHub not ready")) << trace;

  // The game logic saw the facade of this boot.
  EXPECT_TRUE(log.Contains("[game logic] KorvaneService::GetSdk: game 7 \"Sablewick\", distro "
                           "3f5c2a9e-8d41-4b7a-9c1e-2b6f0d8a4e17 (Official), backend http://sandbox.korvane.test/"))
      << trace;
  EXPECT_TRUE(log.Contains("[game logic] App: ready, Agreement: ready")) << trace;

  // The services started through the facade in the boot's order; the features this build lacks
  // are named, and the consent flow got the facade's agreement client.
  std::vector<std::string> order;
  for (const auto& line : log.Messages())
    for (const char* step : {"AddAccountsIntegration:", "[MT] Detected the current game gateway", "隐私V2功能", "AddMailIntegration:",
                             "AddPaymentIntegration:", "configs:"})
      if (line.starts_with(step) && (order.empty() || order.back() != step)) order.push_back(step);
  EXPECT_EQ(order, (std::vector<std::string>{"AddAccountsIntegration:", "[MT] Detected the current game gateway", "隐私V2功能",
                                             "AddMailIntegration:", "AddPaymentIntegration:", "configs:"}));
  auto sdk = Generated::KorvaneSdkClient::KorvaneService::GetSdk();
  ASSERT_NE(sdk->Agreement, nullptr);
  EXPECT_EQ(Privacy::PrivacyViewManager::Instance()->GetCommonHttpClient(), sdk->Agreement);

  // The sandbox answered the core's start-up, the version check and the downloads.
  {
    std::lock_guard lock(requests_lock);
    const std::string served = requests.str();
    for (const char* line : {"POST /Distro/Setting 200", "POST /App/CheckAppVersion 200", "GET /cdn/Main.version 200",
                             "GET /cdn/HotUpdate.version 200"})
      EXPECT_NE(served.find(line), std::string::npos) << line << "\n" << served;
  }

  // What the game logic fetches first arrives through the facade and decodes.
  PlayerDataTour tour;
  ASSERT_TRUE(engine.RunUntil([&] { return tour.Done(); }, {.real_seconds = 30}));
  EXPECT_TRUE(tour.Succeeded());
  const auto lines = tour.Lines();
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_TRUE(lines[0].starts_with("[account] signed in as a guest, user id 1")) << lines[0];
  // The real-name check, passed through the identity form as the player would.
  EXPECT_EQ(lines[1], "[real-name] no identity on record: the identity form opened");
  EXPECT_TRUE(lines[2].starts_with("[real-name] passed as an adult (")) << lines[2];
  // The anti-addiction check after it, and the poller's first heartbeat.
  EXPECT_TRUE(lines[3].starts_with("[anti-addiction] AntiAddiction Check Success")) << lines[3];
  EXPECT_EQ(lines[5], "[anti-addiction] the poller's first heartbeat reached the identity-check service");
  EXPECT_EQ(sandbox.State().identity.script.CallCount("/Idcheck/SessionHeartBeat"), 1u);
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 6, lines.end()), (std::vector<std::string>{"[data] save: gold 1200, gems 35, energy 28, 2 roles",
                                                    "[data] mailbox: 3 mails, 1 claimed",
                                                    "[data] configuration tables: 2 tables, 3 rows",
                                                    "[mail] mail service: 1 mails, 1 with attachments",
                                                    "[mail] claimed the attachments of \"Welcome\" (60 gem): Ok"}));
  EXPECT_TRUE(sandbox.State().mail.Mails().at(0).accepted) << "claimed at the mail service";

  // The demo's purchase: products listed, the first bought through the distro's channel agent,
  // claimed with the sandbox's pay service and delivered; a second round gives nothing twice.
  auto joined = [](const std::vector<std::string>& all) {
    std::string text;
    for (const auto& line : all) text += line + "\n";
    return text;
  };
  for (int round = 0; round < 2; ++round) {
    PurchaseTour purchase(DemoAndroidSide());
    ASSERT_TRUE(engine.RunUntil([&] { return purchase.Done(); }, {.real_seconds = 30}));
    const auto bought = purchase.Lines();
    EXPECT_TRUE(purchase.Succeeded()) << joined(bought);
    ASSERT_GE(bought.size(), 5u) << joined(bought);
    EXPECT_EQ(bought[0], round == 0 ? "[pay] restore: 0 orders on the pay service, 0 delivered now"
                                    : "[pay] restore: 1 orders on the pay service, 0 delivered now");
    EXPECT_EQ(bought[1], "[pay] product: 60 Gems  ¥6.00");
    EXPECT_TRUE(bought[3].starts_with("[pay] bought 60 Gems through HuaWeiPayAgent: order ")) << bought[3];
    EXPECT_TRUE(bought[4].starts_with("[pay] delivered order ")) << bought[4];
    EXPECT_NE(bought[4].find("1 x gem (gem_60, 60 Gems)"), std::string::npos) << bought[4];
  }

  ExpectAccountWindowTour(engine, port);

  auto done = Generated::KorvaneSdkClient::KorvaneService::Shutdown();
  EXPECT_TRUE(engine.RunUntil([&] { return done.IsCompleted(); }));
}

}  // namespace
}  // namespace Korvane::Demo
