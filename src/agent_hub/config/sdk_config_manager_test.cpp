#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "agent_hub/config/config_crypt_file.h"
#include "agent_hub/config/sdk_config_manager.h"
#include "agent_hub/util/crypt_settings.h"
#include "agent_hub/util/encrypt_handler.h"
#include "platform/base/files.h"
#include "platform/base/settings.h"
#include "testing/log_capture.h"
#include "testing/test_engine.h"

namespace Halvern::Config {
namespace {

using Platform::Testing::LogCapture;
using Platform::Testing::TestEngine;

constexpr const char* kMissingText = "没有配置游戏配置，请勾选配置完的渠道并点击同步Editor配置按钮";

constexpr const char* kDistroJson = R"({
  "id": "7", "version": "2.0.1",
  "distro": {"id": "d1", "deliveryPlatform": "web",
             "grantTypes": [{"type": "Password", "allowLogin": 1}, {"type": "Guest"}],
             "subDistroIds": {"23": {"id": "d23"}},
             "buildConfig": {"channelType": "ShangYou", "appParams": {"CAPolicy": "1"},
                             "accountAgentConfigs": [{"unityAgent": "ShangYouAccountAgent",
                                                      "sdkParams": {"appKey": "k"}}]}}})";

// A temp app (streaming assets, persistent data) with no configuration held.
class SdkConfigManagerTest : public ::testing::Test {
 protected:
  // What the build tooling ships, made by the distro-config tool's code.
  void Ship(const std::string& json, const std::string& name = "distroConfig.bytes",
            std::optional<std::string_view> key = {}) {
    std::string path = engine_.StreamingPath() + "/" + name;
    Platform::Files::WriteAtomic(path, ConfigCryptFile::Encrypt(json, ConfigCryptFile::KindOfPath(path), key));
  }

  TestEngine engine_;
};

TEST_F(SdkConfigManagerTest, LoadsTheShippedFileOnceAndSharesTheObject) {
  EXPECT_EQ(SdkConfigManager::GameConfigPath(), engine_.StreamingPath() + "/distroConfig.bytes");
  Ship(kDistroJson);
  auto config = SdkConfigManager::gameConfig();
  ASSERT_NE(config, nullptr);
  EXPECT_EQ(config->Id, "7");
  EXPECT_EQ(config->GetDefaultGrantTypeKey(), UniversalSdkType::Phone);
  EXPECT_TRUE(config->Distro.BuildConfig.HasTag("polymerize"));
  EXPECT_EQ(config->Distro.BuildConfig.accountAgentConfigs.at(0)->sdkParams.at("appKey"), "k");

  // Changes in place are seen by every later reader and never written back.
  const std::string shipped = Platform::Files::ReadAll(SdkConfigManager::GameConfigPath());
  config->Distro.Id = "d23";
  GrantTypesExtension::GetPasswordAuth(config->Distro.GrantTypes)->AllowRegister.emplace().Disabled = true;
  Ship(R"({"id":"8"})");
  auto again = SdkConfigManager::gameConfig();
  EXPECT_EQ(again, config);
  EXPECT_EQ(again->Distro.Id, "d23");
  EXPECT_TRUE(GrantTypesExtension::GetPasswordAuth(again->Distro.GrantTypes)->AllowRegister->Disabled);
  EXPECT_NE(Platform::Files::ReadAll(SdkConfigManager::GameConfigPath()), shipped) << "only the test rewrote it";

  // An explicit load replaces the held object.
  SdkConfigManager::LoadGameConfig();
  EXPECT_EQ(SdkConfigManager::gameConfig()->Id, "8");
}

TEST_F(SdkConfigManagerTest, AMissingFileRaisesItsTextAndTheNextReadTriesAgain) {
  try {
    SdkConfigManager::gameConfig();
    ADD_FAILURE() << "no file";
  } catch (const Platform::ArgumentNullException& e) {
    EXPECT_EQ(e.Message(), kMissingText);
  }
  EXPECT_THROW(SdkConfigManager::LoadGameConfig(), Platform::ArgumentNullException);
  Ship(kDistroJson);
  ASSERT_NE(SdkConfigManager::gameConfig(), nullptr);
  EXPECT_EQ(SdkConfigManager::gameConfig()->Distro.Id, "d1");
}

TEST_F(SdkConfigManagerTest, AFileThatDoesNotLoadLogsGivesNullAndIsRetried) {
  LogCapture log;
  Ship(kDistroJson, "distroConfig.bytes", "wrongkey");
  EXPECT_EQ(SdkConfigManager::gameConfig(), nullptr);
  EXPECT_EQ(log.Count(Platform::LogType::Error, ""), 1u);

  log.Clear();
  Platform::Files::WriteAtomic(SdkConfigManager::GameConfigPath(), "");
  EXPECT_EQ(SdkConfigManager::gameConfig(), nullptr);
  EXPECT_TRUE(log.Contains("File content is empty:" + SdkConfigManager::GameConfigPath()));

  // Decrypts, but is no configuration.
  Platform::Files::WriteAtomic(SdkConfigManager::GameConfigPath(),
                               EncryptHandler::Encrypt(R"({"distro":{"grantTypes":[1]}})", SdkConfigManager::secretKey()));
  EXPECT_EQ(SdkConfigManager::gameConfig(), nullptr);

  Ship(kDistroJson);
  ASSERT_NE(SdkConfigManager::gameConfig(), nullptr);
  // Parameter values never reached the log.
  for (const auto& line : log.Messages()) EXPECT_THAT(line, ::testing::Not(::testing::HasSubstr("appKey\":\"k")));
}

TEST_F(SdkConfigManagerTest, KeysComeFromTheSettingsForTheToolAndTheApp) {
  // Another build's scrambled distro key: what the tool makes with it, the app reads with it,
  // and only with it.
  const std::string other_build(CryptSettings::kScrambledDistroKeyKey);
  const std::string built_in_key = SdkConfigManager::secretKey();
  Platform::Settings::Override(other_build, "Zq8#L1");
  const std::string other_key = SdkConfigManager::secretKey();
  ASSERT_NE(other_key, "");
  ASSERT_NE(other_key, built_in_key);
  Platform::Settings::ClearOverride(other_build);
  Ship(kDistroJson, "distroConfig.bytes", other_key);
  {
    LogCapture log;
    EXPECT_EQ(SdkConfigManager::gameConfig(), nullptr) << "not under the built-in key";
  }
  Platform::Settings::Override(other_build, "Zq8#L1");
  ASSERT_NE(SdkConfigManager::gameConfig(), nullptr);
  EXPECT_EQ(SdkConfigManager::gameConfig()->Id, "7");
}

TEST_F(SdkConfigManagerTest, ConfigurationsAtOtherPathsAndSaving) {
  const std::string elsewhere = engine_.PersistentPath() + "/tooling/distroConfig.bytes";
  LogCapture log;
  EXPECT_EQ(SdkConfigManager::GetTargetGameConfigByPath(elsewhere), nullptr);
  EXPECT_TRUE(log.Contains("Can not find GameConfig file: " + elsewhere));

  auto config = Platform::Json::Parse<GameConfig>(kDistroJson);
  SdkConfigManager::SaveConfig(config, elsewhere);
  auto read = SdkConfigManager::GetTargetGameConfigByPath(elsewhere);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(Platform::Json::Write(*read), Platform::Json::Write(config));
  // The tool writes the same file the manager saves.
  EXPECT_EQ(Platform::Files::ReadAll(elsewhere), ConfigCryptFile::Encrypt(kDistroJson, ConfigFileKind::Distro));

  // The app's own streaming assets are read-only.
  log.Clear();
  SdkConfigManager::SaveConfig(config, SdkConfigManager::GameConfigPath());
  EXPECT_FALSE(Platform::Files::Exists(SdkConfigManager::GameConfigPath()));
  EXPECT_EQ(log.Count(Platform::LogType::Error, ""), 1u);
}

TEST_F(SdkConfigManagerTest, ProjectConfigurationsAndTheirTwoHolders) {
  // Missing: the manager holds a new empty one; ProjectConfig::config stays null.
  auto empty = SdkConfigManager::projectConfig();
  ASSERT_NE(empty, nullptr);
  EXPECT_TRUE(empty->tags.empty());
  EXPECT_EQ(ProjectConfig::config(), nullptr);

  Ship(R"({"gameId":"7","gameName":"游戏","ageCADPA":12,"tags":["International"]})", "project.bytes");
  auto project = ProjectConfig::config();
  ASSERT_NE(project, nullptr) << "tried again at the next read";
  EXPECT_EQ(project->gameName, "游戏");
  EXPECT_EQ(project->ageCADPA, 12);
  EXPECT_EQ(SdkConfigManager::projectConfig(), empty) << "the two holders are independent";
  SdkConfigManager::LoadProjectConfig();
  EXPECT_EQ(SdkConfigManager::projectConfig()->gameId, "7");
}

TEST_F(SdkConfigManagerTest, AProjectFileUnderAnotherKeyLoadsNothing) {
  LogCapture log;
  Ship(R"({"gameId":"7"})", "project.bytes", SdkConfigManager::secretKey());
  EXPECT_EQ(ProjectConfig::config(), nullptr);
  EXPECT_EQ(SdkConfigManager::projectConfig(), nullptr);
}

TEST_F(SdkConfigManagerTest, ConcurrentFirstReadsShareOneObject) {
  Ship(kDistroJson);
  std::vector<std::shared_ptr<GameConfig>> seen(8);
  std::vector<std::thread> readers;
  for (auto& slot : seen) readers.emplace_back([&slot] { slot = SdkConfigManager::gameConfig(); });
  for (auto& reader : readers) reader.join();
  ASSERT_NE(seen[0], nullptr);
  for (const auto& config : seen) EXPECT_EQ(config, seen[0]);
}

}  // namespace
}  // namespace Halvern::Config
