// The engine-side settings of each SDK wrapper kind (the Android libraries it brings), cached
// before a build into the persistent data path so that a build step that has no asset access
// can read them. Headless there is no asset database: the build tooling registers the settings
// assets it has with RegisterAsset.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "agent_hub/config/config_enums.h"
#include "agent_hub/config/config_rules.h"
#include "platform/json/record.h"

namespace Halvern::Config {

struct UnitySdkConfig {
  UnitySdkType sdkType = UnitySdkType::None;
  std::vector<std::string> gradleDependencies{};

  // The persistent data path joined with "Build", and the cache file in it,
  // "unity_sdk_configs.json" (plain JSON: an object keyed by wrapper name).
  static std::string CachePath();
  static std::string CacheFile();

  // The settings of a wrapper kind: in the editor, the registered asset; elsewhere the cache's
  // entry, the cache being read from CacheFile while it is empty. Null for None, for a
  // missing or unreadable cache file and for a kind without an entry.
  static std::shared_ptr<UnitySdkConfig> GetConfig(UnitySdkType sdkType);
  // Build tooling: makes CachePath, starts an empty cache, puts in it every kind that has an
  // asset, and writes the cache to CacheFile.
  static void CacheConfigBeforeBuild();

  // The cache as it is now (empty at first).
  static std::map<UnitySdkType, std::shared_ptr<UnitySdkConfig>> SdkConfigsBuildCache();
  static void ClearSdkConfigsBuildCache();

  // The settings asset of a wrapper kind (replacing an earlier one), and the removal of all.
  static void RegisterAsset(UnitySdkConfig asset);
  static void ClearAssets();
};
CONFIG_RECORD(UnitySdkConfig, sdkType, gradleDependencies);

}  // namespace Halvern::Config
