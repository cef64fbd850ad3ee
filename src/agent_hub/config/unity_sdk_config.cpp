#include "agent_hub/config/unity_sdk_config.h"

#include <filesystem>
#include <mutex>

#include "agent_hub/util/file_util.h"
#include "agent_hub/util/json_util.h"
#include "platform/base/log.h"
#include "platform/base/process_state.h"
#include "platform/engine/application.h"

namespace Halvern::Config {
namespace {

using Cache = std::map<UnitySdkType, std::shared_ptr<UnitySdkConfig>>;

struct State {
  std::mutex mu;
  Cache cache;
  std::map<UnitySdkType, UnitySdkConfig> assets;
};

State& Held() {
  static State* state = new State;
  return *state;
}

const bool registered = Platform::ProcessState::Register("agent_hub.unity_sdk_config", [] {
  UnitySdkConfig::ClearAssets();
  UnitySdkConfig::ClearSdkConfigsBuildCache();
});

std::shared_ptr<UnitySdkConfig> Asset(UnitySdkType sdkType) {
  auto& state = Held();
  std::lock_guard lock(state.mu);
  auto it = state.assets.find(sdkType);
  return it == state.assets.end() ? nullptr : std::make_shared<UnitySdkConfig>(it->second);
}

// The cache file as written by CacheConfigBeforeBuild; empty when missing or unreadable.
Cache ReadCacheFile() {
  std::string path = UnitySdkConfig::CacheFile();
  if (!FileUtil::Exists(path)) return {};
  try {
    auto read = JsonUtil::LoadJson<std::map<UnitySdkType, UnitySdkConfig>>(path);
    Cache cache;
    if (read)
      for (auto& [type, config] : *read) cache.emplace(type, std::make_shared<UnitySdkConfig>(std::move(config)));
    return cache;
  } catch (const std::exception&) {
    Platform::Log::Error(Platform::DescribeException(std::current_exception()));
    return {};
  }
}

}  // namespace

std::string UnitySdkConfig::CachePath() { return Platform::Application::PersistentDataPath() + "/Build"; }

std::string UnitySdkConfig::CacheFile() { return CachePath() + "/unity_sdk_configs.json"; }

std::shared_ptr<UnitySdkConfig> UnitySdkConfig::GetConfig(UnitySdkType sdkType) {
  if (sdkType == UnitySdkType::None) return nullptr;
  if (Platform::Application::IsEditor()) return Asset(sdkType);
  auto& state = Held();
  bool empty;
  {
    std::lock_guard lock(state.mu);
    empty = state.cache.empty();
  }
  if (empty) {
    Cache read = ReadCacheFile();
    std::lock_guard lock(state.mu);
    if (state.cache.empty()) state.cache = std::move(read);
  }
  std::lock_guard lock(state.mu);
  auto it = state.cache.find(sdkType);
  return it == state.cache.end() ? nullptr : it->second;
}

void UnitySdkConfig::CacheConfigBeforeBuild() {
  std::filesystem::create_directories(CachePath());
  std::map<UnitySdkType, UnitySdkConfig> written;
  Cache cache;
  for (const auto& [type, name] : KorvaneJsonEnum(Platform::Json::Tag<UnitySdkType>{}).Entries()) {
    if (type == UnitySdkType::None) continue;
    if (auto asset = Asset(type)) {
      written.emplace(type, *asset);
      cache.emplace(type, std::move(asset));
    }
  }
  {
    auto& state = Held();
    std::lock_guard lock(state.mu);
    state.cache = std::move(cache);
  }
  JsonUtil::SaveJson(written, CacheFile());
}

std::map<UnitySdkType, std::shared_ptr<UnitySdkConfig>> UnitySdkConfig::SdkConfigsBuildCache() {
  auto& state = Held();
  std::lock_guard lock(state.mu);
  return state.cache;
}

void UnitySdkConfig::ClearSdkConfigsBuildCache() {
  auto& state = Held();
  std::lock_guard lock(state.mu);
  state.cache.clear();
}

void UnitySdkConfig::RegisterAsset(UnitySdkConfig asset) {
  auto& state = Held();
  std::lock_guard lock(state.mu);
  state.assets.insert_or_assign(asset.sdkType, std::move(asset));
}

void UnitySdkConfig::ClearAssets() {
  auto& state = Held();
  std::lock_guard lock(state.mu);
  state.assets.clear();
}

}  // namespace Halvern::Config
