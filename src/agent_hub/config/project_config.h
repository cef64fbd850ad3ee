// The project configuration (root of "project.bytes" in the streaming assets, under the
// project key): the game's id, name, age rating and behaviour tags.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "agent_hub/config/config_rules.h"
#include "platform/json/record.h"

namespace Halvern::Config {

struct ProjectConfig {
  std::optional<std::string> gameId{};
  // The game name the real-name verification uses.
  std::optional<std::string> gameName{};
  // The game's age rating.
  int32_t ageCADPA = 0;
  std::vector<std::string> tags{};

  // The file's path: the streaming-assets path joined with "project.bytes".
  static std::string Path();
  // The file read under the project key; null when it is missing or does not load.
  static std::shared_ptr<ProjectConfig> ReadFile();
  // The file's configuration, loaded on the first read that finds none held. Null (and
  // tried again at the next read) when the file is missing or does not load. Independent of
  // SdkConfigManager::projectConfig.
  static std::shared_ptr<ProjectConfig> config();
  static void config(std::shared_ptr<ProjectConfig> value);
};
CONFIG_RECORD(ProjectConfig, gameId, gameName, ageCADPA, tags);

}  // namespace Halvern::Config
