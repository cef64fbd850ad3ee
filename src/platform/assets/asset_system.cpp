#include "platform/assets/asset_system.h"

#include <map>
#include <mutex>

#include "platform/base/errors.h"
#include "platform/base/process_state.h"

namespace Platform::Assets {
namespace {

struct State {
  std::mutex mu;
  bool initialized = false;
  std::map<std::string, std::shared_ptr<ResourcePackage>> packages;
};

State& Get() {
  static State* state = new State;
  return *state;
}

const bool registered = ProcessState::Register(
    "assets.system",
    [] {
      State& state = Get();
      std::lock_guard lock(state.mu);
      state.initialized = false;
      state.packages.clear();
    },
    ProcessState::kPlatform);

}  // namespace

void AssetSystem::Initialize() {
  (void)registered;
  State& state = Get();
  std::lock_guard lock(state.mu);
  if (state.initialized) throw InvalidOperationException("The asset system is initialised already.");
  state.initialized = true;
}

bool AssetSystem::Initialized() {
  State& state = Get();
  std::lock_guard lock(state.mu);
  return state.initialized;
}

std::shared_ptr<ResourcePackage> AssetSystem::CreatePackage(const std::string& packageName) {
  State& state = Get();
  std::lock_guard lock(state.mu);
  if (!state.initialized) throw InvalidOperationException("The asset system is not initialised.");
  if (state.packages.contains(packageName))
    throw InvalidOperationException("The package " + packageName + " exists already.");
  auto package = std::make_shared<ResourcePackage>(packageName);
  state.packages.emplace(packageName, package);
  return package;
}

std::shared_ptr<ResourcePackage> AssetSystem::GetPackage(const std::string& packageName) {
  auto package = TryGetPackage(packageName);
  if (!package) throw InvalidOperationException("There is no package " + packageName + ".");
  return package;
}

std::shared_ptr<ResourcePackage> AssetSystem::TryGetPackage(const std::string& packageName) {
  State& state = Get();
  std::lock_guard lock(state.mu);
  auto it = state.packages.find(packageName);
  return it == state.packages.end() ? nullptr : it->second;
}

bool AssetSystem::ContainsPackage(const std::string& packageName) { return TryGetPackage(packageName) != nullptr; }

}  // namespace Platform::Assets
