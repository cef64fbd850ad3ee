// The one distro build configuration of the process, and the project configuration, read from
// the app's streaming assets on first use. Every reader gets the same object for the life of
// the process and may change it in place (the service core sets the blended distro's id and the
// registration rule); nothing is written back. A read that finds no configuration held loads
// again, so a failed load is retried at the next read.
//
//   auto config = Halvern::SdkConfigManager::gameConfig();   // ArgumentNullException when missing
//   if (config && config->Distro.IsBlendDistro()) ...
//
// Any thread may read; the first read normally happens on the main thread before the first scene.
#pragma once

#include <memory>
#include <string>

#include "agent_hub/config/game_config.h"
#include "agent_hub/config/project_config.h"
#include "agent_hub/util/json_util.h"

namespace Halvern::Config {

class SdkConfigManager {
 public:
  // The configuration, loaded first (LoadGameConfig) while none is held. Null when the file
  // does not decrypt or parse (logged); ArgumentNullException "没有配置游戏配置，请勾选配置完的
  // 渠道并点击同步Editor配置按钮" when the file is missing.
  static std::shared_ptr<GameConfig> gameConfig();
  // Replaces the held configuration (null: the next read loads again).
  static void gameConfig(std::shared_ptr<GameConfig> value);

  // The streaming-assets path followed by "/distroConfig.bytes".
  static std::string GameConfigPath();
  // Loads GameConfigPath under the distro key and holds the result (null included); raises as
  // gameConfig does when the file is missing, and then holds nothing new.
  static void LoadGameConfig();
  // A distro configuration from any path under the distro key; null after logging "Can not
  // find GameConfig file: " + path when the file is missing, null when it does not load.
  static std::shared_ptr<GameConfig> GetTargetGameConfigByPath(const std::string& path);
  // Writes any configuration object as a crypt file under the distro key (as the app reads
  // it), with the refusals of FileUtil::WriteFile.
  template <Platform::Json::JsonType T>
  static void SaveConfig(const T& config, const std::string& path) {
    JsonUtil::SaveJsonWithCrypt(config, path, secretKey());
  }
  // The distro key, built at run time from the settings (CryptSettings::DistroKey).
  static std::string secretKey();

  // The project configuration, loaded first (LoadProjectConfig) while none is held: a new
  // empty one when "project.bytes" is missing, null when it does not load.
  static std::shared_ptr<ProjectConfig> projectConfig();
  static void projectConfig(std::shared_ptr<ProjectConfig> value);
  // Loads "project.bytes" under the project key and holds the result.
  static void LoadProjectConfig();
};

}  // namespace Halvern::Config

namespace Halvern {
// Callers name it from the kit's namespace too.
using Config::SdkConfigManager;
}  // namespace Halvern
