#include "agent_hub/config/sdk_config_manager.h"

#include <mutex>

#include "agent_hub/util/crypt_settings.h"
#include "agent_hub/util/file_util.h"
#include "platform/base/errors.h"
#include "platform/base/log.h"
#include "platform/engine/application.h"

namespace Halvern::Config {
namespace {

struct Held {
  std::mutex mu;
  std::shared_ptr<GameConfig> game;
  std::shared_ptr<ProjectConfig> project;
};

Held& State() {
  static Held* held = new Held;
  return *held;
}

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

std::shared_ptr<ProjectConfig> LoadProjectConfigFile() {
  std::string path = ProjectConfig::Path();
  if (!FileUtil::Exists(path)) return std::make_shared<ProjectConfig>();
  auto loaded = JsonUtil::LoadJsonWithCrypt<ProjectConfig>(path, CryptSettings::ProjectKey());
  return loaded ? std::make_shared<ProjectConfig>(std::move(*loaded)) : nullptr;
}

}  // namespace

// Loads run outside the lock: they log, and a log listener may read the configuration. Two
// first reads may both load; the first result stored is the one everybody gets.
std::shared_ptr<GameConfig> SdkConfigManager::gameConfig() {
  auto& state = State();
  {
    std::lock_guard lock(state.mu);
    if (state.game) return state.game;
  }
  auto loaded = LoadHeldGameConfig();
  std::lock_guard lock(state.mu);
  if (!state.game) state.game = std::move(loaded);
  return state.game;
}

void SdkConfigManager::gameConfig(std::shared_ptr<GameConfig> value) {
  auto& state = State();
  std::lock_guard lock(state.mu);
  state.game = std::move(value);
}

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
  auto& state = State();
  {
    std::lock_guard lock(state.mu);
    if (state.project) return state.project;
  }
  auto loaded = LoadProjectConfigFile();
  std::lock_guard lock(state.mu);
  if (!state.project) state.project = std::move(loaded);
  return state.project;
}

void SdkConfigManager::projectConfig(std::shared_ptr<ProjectConfig> value) {
  auto& state = State();
  std::lock_guard lock(state.mu);
  state.project = std::move(value);
}

void SdkConfigManager::LoadProjectConfig() { projectConfig(LoadProjectConfigFile()); }

}  // namespace Halvern::Config
