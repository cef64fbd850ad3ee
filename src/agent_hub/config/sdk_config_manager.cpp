#include "agent_hub/config/sdk_config_manager.h"

#include "agent_hub/config/lazy_held.h"
#include "agent_hub/util/crypt_settings.h"
#include "agent_hub/util/file_util.h"
#include "platform/base/errors.h"
#include "platform/base/log.h"
#include "platform/base/process_state.h"
#include "platform/engine/application.h"

namespace Halvern::Config {
namespace {

struct Held {
  LazyHeld<GameConfig> game;
  LazyHeld<ProjectConfig> project;
};

Held& State() {
  static Held* held = new Held;
  return *held;
}

const bool registered = Platform::ProcessState::Register("agent_hub.config_held", [] {
  State().game.Set(nullptr);
  State().project.Set(nullptr);
});

std::shared_ptr<GameConfig> LoadGameConfigFile(const std::string& path) {
  auto loaded = JsonUtil::LoadJsonWithCrypt<GameConfig>(path, SdkConfigManager::secretKey());
  return loaded ? std::make_shared<GameConfig>(std::move(*loaded)) : nullptr;
}

// The held configuration's file, raising when it is missing.
std::shared_ptr<GameConfig> LoadHeldGameConfig() {
  std::string path = SdkConfigManager::GameConfigPath();
  if (!FileUtil::Exists(path))
    throw Platform::ArgumentNullException("没有配置游戏配置，请勾选配置完的渠道并点击同步Editor配置按钮");
  return LoadGameConfigFile(path);
}

// A missing file gives an empty configuration here (ProjectConfig::config keeps none).
std::shared_ptr<ProjectConfig> LoadProjectConfigFile() {
  if (!FileUtil::Exists(ProjectConfig::Path())) return std::make_shared<ProjectConfig>();
  return ProjectConfig::ReadFile();
}

}  // namespace

std::shared_ptr<GameConfig> SdkConfigManager::gameConfig() { return State().game.Get(&LoadHeldGameConfig); }

void SdkConfigManager::gameConfig(std::shared_ptr<GameConfig> value) { State().game.Set(std::move(value)); }

std::string SdkConfigManager::GameConfigPath() {
  return Platform::Application::StreamingAssetsPath() + "/distroConfig.bytes";
}

void SdkConfigManager::LoadGameConfig() {
  auto loaded = LoadHeldGameConfig();
  gameConfig(std::move(loaded));
}

std::shared_ptr<GameConfig> SdkConfigManager::GetTargetGameConfigByPath(const std::string& path) {
  if (!FileUtil::Exists(path)) {
    Platform::Log::Error("Can not find GameConfig file: " + path);
    return nullptr;
  }
  return LoadGameConfigFile(path);
}

std::string SdkConfigManager::secretKey() { return CryptSettings::DistroKey(); }

std::shared_ptr<ProjectConfig> SdkConfigManager::projectConfig() {
  return State().project.Get(&LoadProjectConfigFile);
}

void SdkConfigManager::projectConfig(std::shared_ptr<ProjectConfig> value) {
  State().project.Set(std::move(value));
}

void SdkConfigManager::LoadProjectConfig() { projectConfig(LoadProjectConfigFile()); }

}  // namespace Halvern::Config
