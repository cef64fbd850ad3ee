/*
 * Runs the launcher's boot against two small packages served over loopback HTTP and checks where
 * it ends: the boot status, the log, the loaded modules and the active scene. A boot test creates
 * the engine, then a Game on top of it, loads the world and waits for the boot to end before it
 * checks anything. Failures are provoked by replacing one server reply, by changing a cached file
 * or by setting a field of the launcher. The last two tests call helpers directly, without a boot.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "launcher/get_asset_bundle_new.h"
#include "launcher/hot_update_manager.h"
#include "launcher/testing/launcher_world.h"
#include "platform/assets/asset_settings.h"
#include "platform/assets/package_manifest.h"
#include "platform/base/settings.h"
#include "platform/crypto/digest.h"
#include "platform/engine/application.h"
#include "platform/json/json.h"
#include "platform/assets/testing/package_source.h"
#include "platform/base/files.h"
#include "platform/engine/engine.h"
#include "platform/engine/stored_settings.h"
#include "platform/modules/module_runtime.h"
#include "platform/ui/testing/ui_driver.h"
#include "testing/http_server.h"
#include "testing/log_capture.h"
#include "testing/test_engine.h"

namespace Korvane::Launcher {
namespace {

using Platform::Assets::Testing::PackageSource;
using Platform::Testing::HttpServer;
using Platform::Testing::LogCapture;
using Platform::Testing::TestEngine;
using Platform::UI::Testing::UiDriver;
using Testing::LauncherWorld;

constexpr const char* kStartScene = "Assets/Scenes/SablewickStartScene";
// Needs a component named StartSceneProbe, whose log line shows that the game logic was in place
// when the scene started.
constexpr const char* kProbeScene =
    "SablewickStartScene\n  Probe StartSceneProbe(greeting=\"from the start scene\")\n";
// Uses only a plain Text, for the boot that loads no module and so has no StartSceneProbe.
constexpr const char* kPlainScene = "SablewickStartScene\n  Title Text(text=\"Sablewick\")\n";

// The two packages of the game on a loopback download root: the start scene in "Main", the
// test module and its metadata images in "HotUpdate" (the last image empty).
struct Game {
  // Declared first because packages and world are initialised from it; the TestEngine itself must
  // outlive the Game.
  TestEngine& engine;
  PackageSource packages{engine.Dir()};
  HttpServer server;
  LauncherWorld world{engine};

  explicit Game(TestEngine& e, const char* scene = kProbeScene) : engine(e) {
    packages.Add("Main", std::string(kStartScene) + ".scene", scene);
    packages.Add("Main", "Assets/Art/background.png", std::string(4096, 'p'));
    const std::string folder = HotUpdateManager::kRawFolder;
    packages.Add("HotUpdate", folder + HotUpdateManager::kMainScripts, Platform::Files::ReadAll(KORVANE_LAUNCHER_TEST_MODULE));
    // The image of Std.Core.dll is left empty, so a boot with the switch on also passes through
    // the branch for empty metadata.
    for (const auto& name : HotUpdateManager::AOTMetaAssemblyFiles())
      packages.Add("HotUpdate", folder + name, name == "Std.Core.dll" ? "" : "metadata of " + name);
    // Both packages are built after their last Add and before Serve puts them under /cdn.
    packages.Build("Main", "1.0.0");
    packages.Build("HotUpdate", "1.0.0");
    packages.Serve(server, "/cdn");
    // Plays the server's version map: the download root points at the loopback server, and
    // appVersion is the value the boot should store at its end.
    world.services->net_path = {{"AndroidBundlePath", server.BaseUrl() + "/cdn"}, {"appVersion", "0.5.3"}};
  }
  // Files are served and cached under bundle names, so a test that wants to touch an asset's file
  // has to look its bundle up in the built manifest.
  std::string BundleOf(const std::string& package, const std::string& location) {
    auto manifest = Platform::Json::Parse<Platform::Assets::PackageManifest>(
        packages.Read(Platform::Assets::ManifestFileName(package, "1.0.0")));
    return manifest.FindAsset(location).first->Name;
  }
  // Each comparison adds 0 or 1. Matching by suffix lets a test count one file or a whole kind,
  // such as ".bundle".
  size_t Requests(const std::string& suffix) const {
    size_t n = 0;
    for (const auto& r : server.Requests()) n += r.path.ends_with(suffix);
    return n;
  }
  // Where a downloaded bundle lies on disk; there is nothing at this path before the boot has
  // fetched it.
  std::string CacheFile(const std::string& package, const std::string& bundle) const {
    return engine.PersistentPath() + "/AssetPackages/" + package + "/" + bundle;
  }
};

TEST(Packages, TheBootGoesThroughEveryPackageToTheStartScene) {
  TestEngine engine;
  LogCapture log;
  Game game(engine);
  game.world.Load();
  ASSERT_TRUE(game.world.RunUntilEnded());
  ASSERT_EQ(BootStatus::Current().state, BootState::InGame) << BootStatus::Current().reason;
  engine.RunFrames(2);  // the start scene's components start in its first frame

  for (const char* line : {"资源包初始化成功！", "packageMainfest.PackageName:Main", "获取更新资源清单成功: Main",
                           "开始下载补丁包", "OnStartDownOne", "正在下载中", "OnOver",
                           "Main更新成功, 进度已完成1/2", "HotUpdate更新成功, 进度已完成2/2",
                           "从AB包获取元数据: MainScripts.dll.bytes", "从AB包获取元数据: Std.Core.dll",
                           "[AOT] 补充元数据成功: Tweens.Runtime.dll mode:SuperSet ret:0", "AOT补充元数据完成: 10",
                           "成功加载新的 DLL: MainScripts", "更新了版本号0.5.3", "start scene probe: from the start scene"})
    EXPECT_TRUE(log.Contains(line)) << line;
  // Exactly one error, from the empty image, and the boot still reached the game.
  EXPECT_EQ(log.Count(Platform::LogType::Error, "[AOT] 补充元数据失败: Std.Core.dll 数据为空！"), 1u);
  EXPECT_FALSE(log.Contains("已经加载"));
  EXPECT_EQ(Platform::StoredSettings::GetString("appVersion"), "0.5.3");
  EXPECT_EQ(Platform::Engine::ActiveSceneName(), kStartScene);
  // The start scene was loaded in Single mode, so the launcher scene must be gone.
  EXPECT_EQ(Platform::Engine::Find("LauncherScene"), nullptr);
  EXPECT_NE(Platform::Engine::Find("SablewickStartScene/Probe"), nullptr);
  EXPECT_EQ(Platform::Modules::ModuleRuntime::Loaded().size(), 1u);
  EXPECT_EQ(Platform::Modules::ModuleRuntime::Metadata("Tweens.Runtime.dll"), "metadata of Tweens.Runtime.dll");
  ASSERT_FALSE(game.server.Requests().empty());
  // The first request is for the version of the first package, with a query after the name.
  EXPECT_TRUE(game.server.Requests()[0].target.starts_with("/cdn/Main.version?t="));

  // Again in the same process: everything is cached, and the module loads as a second copy.
  log.Clear();
  game.world.Load();
  ASSERT_TRUE(game.world.RunUntilEnded());
  EXPECT_EQ(BootStatus::Current().state, BootState::InGame) << BootStatus::Current().reason;
  // Once for each package: neither has anything left to fetch.
  EXPECT_EQ(log.Count("下载数量是0, 无事可做, 更新完成"), 2u);
  EXPECT_EQ(log.Count(Platform::LogType::Warning, "MainScripts.dll 已经加载，无法直接卸载，将加载新的副本..."), 1u);
  // The first copy stays loaded, so the list grows to two and the newest carries copy number 2.
  EXPECT_EQ(Platform::Modules::ModuleRuntime::Loaded().size(), 2u);
  EXPECT_EQ(Platform::Modules::ModuleRuntime::Loaded().back()->Copy(), 2);
}

TEST(Packages, AFileThatFailsItsRetriesStopsTheBootAtBundleDownloadError) {
  TestEngine engine;
  Game game(engine);
  UiDriver ui;
  const std::string bundle = game.BundleOf("Main", kStartScene);
  std::string broken = game.packages.Read(bundle);
  // Flips one bit in the middle. The size stays the same, so only a check of the content can tell
  // the file from the right one.
  broken[broken.size() / 2] ^= 1;
  game.server.Reply("GET", "/cdn/" + bundle, {.body = broken});
  game.world.Load();
  ASSERT_TRUE(game.world.RunUntilEnded());
  EXPECT_EQ(BootStatus::Current().state, BootState::StoppedAtPrompt);
  EXPECT_EQ(BootStatus::Current().prompt, PromptType::BundleDownloadError);
  EXPECT_EQ(ui.TextOf("LauncherScene/Prompt/Message"), "游戏资源下载失败\n请检查网络连接并退出重试");
  // The first attempt and three retries make four requests.
  EXPECT_EQ(game.Requests("/" + bundle), 4u);
  // The second package is started only after the first has finished, so its version is never asked
  // for.
  EXPECT_EQ(game.Requests("/HotUpdate.version"), 0u);
  EXPECT_TRUE(Platform::Modules::ModuleRuntime::Loaded().empty());
  EXPECT_EQ(Platform::Engine::ActiveSceneName(), kLauncherScene);
  // The prompt's button ends the application instead of trying again.
  ui.Click("LauncherScene/Prompt/ConfirmButton");
  EXPECT_TRUE(Platform::Application::QuitRequested());
}

TEST(Packages, AManifestSignedByAnotherKeyStopsTheBootAtUpdatePackageError) {
  TestEngine engine;
  Game game(engine);
  // Built with the same package name and version, so its signature file carries the name the
  // launcher will ask for.
  PackageSource other(engine.Dir());
  other.Add("Main", "x.bytes", "x");
  other.Build("Main", "1.0.0");
  // Fixes the expected public key to the one the game's packages were signed with; the signature
  // served below comes from the other source.
  Platform::Settings::Override(std::string(Platform::Assets::kManifestPublicKey),
                               Platform::Crypto::Hex(game.packages.Keys().public_key));
  const std::string sig = Platform::Assets::SignatureFileName("Main", "1.0.0");
  game.server.Reply("GET", "/cdn/" + sig, {.body = other.Read(sig)});
  game.world.Load();
  ASSERT_TRUE(game.world.RunUntilEnded());
  EXPECT_EQ(BootStatus::Current().prompt, PromptType::UpdatePackageError);
  EXPECT_NE(BootStatus::Current().reason.find("signature does not verify"), std::string::npos);
  // The manifest is refused before the download step, so not one bundle is requested.
  EXPECT_EQ(game.Requests(".bundle"), 0u);
}

TEST(Packages, AModuleChangedAfterItWasCheckedNeverRuns) {
  TestEngine engine;
  LogCapture log;
  Game game(engine);
  const std::string location = std::string(HotUpdateManager::kRawFolder) + HotUpdateManager::kMainScripts;
  // Only the path is worked out here; the file itself appears during the boot.
  const std::string cached = game.CacheFile("HotUpdate", game.BundleOf("HotUpdate", location));
  // Between the first read and the load the file on disk changes by one byte.
  HotUpdateManager::FetchFromBundleComplete().Add([&] {
    std::string bytes = Platform::Files::ReadAll(cached);
    // Changes one bit 100 bytes before the end and keeps the length. The handler runs after the
    // first pass has read everything and before LoadDll reads the module again, so the second read
    // gets the altered bytes.
    bytes[bytes.size() - 100] ^= 1;
    Platform::Files::WriteAtomic(cached, bytes);
  });
  game.world.Load();
  ASSERT_TRUE(game.world.RunUntilEnded());
  EXPECT_EQ(BootStatus::Current().state, BootState::StoppedAtPrompt);
  // The CryptographicException thrown by the load surfaces as the download-error prompt.
  EXPECT_EQ(BootStatus::Current().prompt, PromptType::BundleDownloadError);
  EXPECT_TRUE(Platform::Modules::ModuleRuntime::Loaded().empty());
  EXPECT_FALSE(log.Contains("成功加载新的 DLL"));
  EXPECT_EQ(Platform::Engine::ActiveSceneName(), kLauncherScene);
}

// Covers the ends that show no prompt. Each row changes one field of the launcher and names the
// state expected, plus a text to find in the status reason or in the log.
TEST(Packages, TheSilentEndsAreVisibleInTheBootStatus) {
  struct Row {
    const char* name;
    std::function<void(GetAssetBundleNew&)> configure;
    BootState state;
    const char* reason_or_log;
  };
  const Row rows[] = {
      {"play mode 3", [](GetAssetBundleNew& l) { l.playMode = EPlayMode::WebPlayMode; }, BootState::Stalled,
       "play mode 3"},
      {"no download", [](GetAssetBundleNew& l) { l.autoDownload = false; }, BootState::Stalled, "autoDownload is off"},
      {"a package that does not initialise", [](GetAssetBundleNew& l) { l.packageNames = {"Main Package"}; },
       BootState::Stalled, "资源包初始化失败："},
      {"no game scene", [](GetAssetBundleNew& l) { l.autoEnterGame = false; }, BootState::GameLogicLoaded,
       "更新了版本号0.5.3"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A fresh engine, log and game for each row, so that one boot's state does not reach the next.
    TestEngine engine;
    LogCapture log;
    Game game(engine);
    game.world.Load(row.configure);
    ASSERT_TRUE(game.world.RunUntilEnded());
    EXPECT_EQ(BootStatus::Current().state, row.state) << BootStatus::Current().reason;
    // Either place will do, because GameLogicLoaded is set without a reason and that row can be
    // recognised only by its log line.
    EXPECT_TRUE(BootStatus::Current().reason.find(row.reason_or_log) != std::string::npos || log.Contains(row.reason_or_log));
    EXPECT_EQ(Platform::Engine::ActiveSceneName(), kLauncherScene);
    EXPECT_FALSE(BootStatus::Current().prompt.has_value());
  }
}

// An unhandled play mode stops no routine, so the tip must still be cycling after the boot has
// ended.
TEST(Packages, PlayModeThreeLeavesTheResourceTipAnimating) {
  TestEngine engine;
  Game game(engine);
  UiDriver ui;
  game.world.Load([](GetAssetBundleNew& l) { l.playMode = EPlayMode::WebPlayMode; });
  ASSERT_TRUE(game.world.RunUntilEnded());
  std::set<std::string> seen;
  // Samples the tip over 80 frames. The set drops repeats, so the comparison demands all three
  // texts and no other.
  for (int i = 0; i < 80; ++i, engine.RunFrames(1)) seen.insert(ui.TextOf("LauncherScene/TipText"));
  EXPECT_EQ(seen, (std::set<std::string>{"加载资源系统.", "加载资源系统..", "加载资源系统..."}));
}

TEST(Packages, WithHotfixOffTheGameSceneIsEnteredWithoutGameLogic) {
  TestEngine engine;
  LogCapture log;
  Game game(engine, kPlainScene);
  game.world.Load([](GetAssetBundleNew&) {
    // Sets the field and the static switch, so the outcome does not depend on whether OnCreate has
    // copied one to the other yet.
    Platform::Engine::FindObjectOfType<HotUpdateManager>()->enableScriptHotfix = false;
    HotUpdateManager::enableHotUpdate(false);
  });
  ASSERT_TRUE(game.world.RunUntilEnded());
  EXPECT_EQ(BootStatus::Current().state, BootState::InGame);
  EXPECT_TRUE(log.Contains("热更新开关没有启用, 不需要从AB包获取DLL"));
  EXPECT_EQ(log.Count(Platform::LogType::Warning, "热更新开关没有启用, 没有从AB包加载DLL"), 1u);
  // The version is stored even though no game logic was loaded.
  EXPECT_EQ(Platform::StoredSettings::GetString("appVersion"), "0.5.3");
  EXPECT_TRUE(Platform::Modules::ModuleRuntime::Loaded().empty());
  EXPECT_NE(Platform::Engine::Find("SablewickStartScene/Title"), nullptr);
}

TEST(Packages, TheProgressLineCountsFilesAndWholeMegabytes) {
  // 5767168 / 1048576 is 5.5 and is cut to 5; 10485760 is exactly 10.
  Platform::Assets::DownloadUpdateData data{.TotalDownloadCount = 10,
                                            .CurrentDownloadCount = 3,
                                            .TotalDownloadBytes = 10485760,
                                            .CurrentDownloadBytes = 5767168};
  EXPECT_EQ(GetAssetBundleNew::ProgressText(data), "正在下载中:\n 3/10 - 5M/10M");
  // One byte short of a megabyte, so it shows as 0M.
  data.CurrentDownloadBytes = 1048575;
  // 5 * 2^32 = 21474836480 bytes, which is 20480 MB and would not fit in 32 bits.
  data.TotalDownloadBytes = int64_t{5} << 32;
  EXPECT_EQ(GetAssetBundleNew::ProgressText(data), "正在下载中:\n 3/10 - 0M/20480M");
}

TEST(Packages, TheLaunchersOwnServicesForThePackageManager) {
  // Two different roots, so that a mix-up of main and fallback address would show; each is joined
  // to the file name with a slash.
  GetAssetBundleNew::RemoteServices remote("https://cdn.test/a", "https://backup.test/b");
  EXPECT_EQ(remote.GetRemoteMainURL("x.bundle"), "https://cdn.test/a/x.bundle");
  EXPECT_EQ(remote.GetRemoteFallbackURL("x.bundle"), "https://backup.test/b/x.bundle");
  GetAssetBundleNew::FileOffsetDecryption decryption;
  EXPECT_EQ(GetAssetBundleNew::FileOffsetDecryption::GetFileOffset(), 32u);
  EXPECT_THROW(decryption.ReadFileData({}), Platform::NotImplementedException);
  EXPECT_THROW(decryption.ReadFileText({}), Platform::NotImplementedException);
  // No boot has filled the map here, so the lookup throws instead of returning empty bytes.
  EXPECT_THROW(HotUpdateManager::ReadBytesFromStreamingAssets("none.dll"), Platform::KeyNotFoundException);
}

}  // namespace
}  // namespace Korvane::Launcher
