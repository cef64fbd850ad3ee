// Reads a distro build configuration from a text resource of the app, for the facade's
// start-up from a resource path instead of the configuration the agent hub loaded.
//
//   auto config = ConfigManager::From("Configs/distro");   // null when it cannot be read
//
// The grant types are made by GrantTypeConverter from their "type" text; a type name carried
// in the data never picks a class. The log line it writes shows the configuration with the
// values of every appParams and sdkParams entry masked.
#pragma once

#include <memory>
#include <string>

#include "agent_hub/config/game_config.h"
#include "agent_hub/config/grant_types.h"

namespace Korvane::Services::Core {

class ConfigManager {
 public:
  // "Password" items become PasswordAuthGrantType, every other item NativeAuthGrantType.
  using GrantTypeConverter = Halvern::Config::GrantTypeConverter;

  // Logs "{ label = [game-config][dynamic-object], src = <path>, json = <text>, serialized =
  // <configuration> }". Any failure (no such resource, bad JSON) logs "game config parse
  // failed" and the exception and gives null.
  static std::shared_ptr<Halvern::Config::GameConfig> From(const std::string& resourcePath);
};

}  // namespace Korvane::Services::Core
