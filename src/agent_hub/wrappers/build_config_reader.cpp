/*
 * Answers wrapper questions from the distro configuration, fetched anew for every question. An
 * exception while fetching is logged and becomes a null config, which the callers turn into false
 * or none.
 */
#include "agent_hub/wrappers/build_config_reader.h"

#include "agent_hub/config/sdk_config_manager.h"
#include "platform/base/log.h"

namespace Halvern {
namespace {

std::shared_ptr<Config::GameConfig> ReadConfig() {
  try {
    return Config::SdkConfigManager::gameConfig();
  } catch (...) {
    Platform::Log::Exception(std::current_exception(), "The distro configuration could not be read");
    return nullptr;
  }
}

}  // namespace

bool BuildListsUnitySdk(Config::UnitySdkType sdkType) {
  auto config = ReadConfig();
  if (!config) return false;
  for (const auto& sdk : config->Distro.BuildConfig.unitySdks)
    if (sdk.sdkType == sdkType) return true;
  return false;
}

std::optional<std::string> BuildAppParam(const std::string& key) {
  auto config = ReadConfig();
  if (!config) return std::nullopt;
  // The reference points into config, which this function holds until it returns; the caller
  // receives a copy of the value.
  const auto& params = config->Distro.BuildConfig.appParams;
  auto it = params.find(key);
  if (it == params.end()) return std::nullopt;
  return it->second;
}

}  // namespace Halvern
