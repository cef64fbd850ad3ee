#include "service_core/config_manager.h"

#include "platform/base/errors.h"
#include "platform/base/log.h"
#include "platform/engine/resources.h"
#include "platform/json/json.h"

namespace Korvane::Services::Core {

std::shared_ptr<Halvern::Config::GameConfig> ConfigManager::From(const std::string& resourcePath) {
  try {
    auto text = Platform::Resources::LoadText(resourcePath);
    if (!text) throw Platform::FileNotFoundException("No text resource at that path.");
    Platform::Json::Document document = Platform::Json::ParseDocument(*text);
    auto config = std::make_shared<Halvern::Config::GameConfig>(
        Platform::Json::FromDocument<Halvern::Config::GameConfig>(document));
    Platform::Log::Info("{ label = [game-config][dynamic-object], src = " + resourcePath +
                        ", json = " + Halvern::Config::GameConfig::ToLogText(document) +
                        ", serialized = " + config->ToLogText() + " }");
    return config;
  } catch (...) {
    Platform::Log::Error("game config parse failed");
    Platform::Log::Exception(std::current_exception());
    return nullptr;
  }
}

}  // namespace Korvane::Services::Core
