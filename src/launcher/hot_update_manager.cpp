/*
 * Moves the game-logic module from the asset package into the running process. A first pass reads
 * the module and its metadata images into one process-wide map and raises the fetch event. LoadDll
 * then registers the images from that map, reads the module afresh from the package and loads it
 * against the manifest's digest. The fetch has to come before the load, because the images are
 * taken only from the map. Both passes return early while the static switch is off, and OnCreate
 * copies that switch from the component.
 */
#include "launcher/hot_update_manager.h"

#include "platform/assets/asset_system.h"
#include "platform/base/errors.h"
#include "platform/base/log.h"
#include "platform/base/process_state.h"
#include "platform/base/text.h"
#include "platform/crypto/digest.h"
#include "platform/modules/module_runtime.h"

namespace Korvane::Launcher {
namespace {

using Platform::Log;

struct State {
  bool enable = false;
  std::map<std::string, std::string> datas;
  HotUpdateManager::LoadDllEvent fetched;
  HotUpdateManager::LoadDllEvent loaded;
};

// Allocated once and never deleted, so no static destructor can remove the state while other code
// still uses it at exit.
State& Get() {
  static State* state = new State;
  return *state;
}

// The initialiser does the registering; the reset returns the switch, the map and both events to
// their empty start, dropping subscribers too.
const bool registered = Platform::ProcessState::Register(
    "launcher.hot_update",
    [] {
      Get().enable = false;
      Get().datas.clear();
      Get().fetched.Clear();
      Get().loaded.Clear();
    },
    Platform::ProcessState::kFeatures);

// Reuses the package the boot has already set up under this name and creates one only when there
// is none.
std::shared_ptr<Platform::Assets::ResourcePackage> RawPackage() {
  const std::string name = HotUpdateManager::HotUpdateRawAssetBundleName();
  if (auto package = Platform::Assets::AssetSystem::TryGetPackage(name)) return package;
  return Platform::Assets::AssetSystem::CreatePackage(name);
}

}  // namespace

bool HotUpdateManager::enableHotUpdate() {
  (void)registered;
  return Get().enable;
}
void HotUpdateManager::enableHotUpdate(bool value) { Get().enable = value; }
std::string HotUpdateManager::HotUpdateRawAssetBundleName() { return "HotUpdate"; }
std::map<std::string, std::string>& HotUpdateManager::s_assetDatas() { return Get().datas; }
HotUpdateManager::LoadDllEvent& HotUpdateManager::FetchFromBundleComplete() { return Get().fetched; }
HotUpdateManager::LoadDllEvent& HotUpdateManager::LoadComplete() { return Get().loaded; }

const std::vector<std::string>& HotUpdateManager::AOTMetaAssemblyFiles() {
  static const std::vector<std::string> files{
      "Tweens.Runtime.dll",
      "Json.Runtime.dll",
      "Std.CoreExtensions.dll",
      "Std.System.dll",
      "Rx.Runtime.dll",
      "Engine.CoreModule.dll",
      "AssetPackages.Runtime.dll",
      "com.korvane.service.core.Runtime.dll",
      "com.korvane.service.types.Runtime.dll",
      "Std.Core.dll",
  };
  return files;
}

void HotUpdateManager::OnCreate() { enableHotUpdate(enableScriptHotfix); }

bool HotUpdateManager::TryGetRawFileFromBundle() {
  if (!enableHotUpdate()) {
    Log::Info("热更新开关没有启用, 不需要从AB包获取DLL");
    return false;
  }
  auto package = RawPackage();
  // The module goes first, then the images in list order; every name serves both as map key and as
  // file name under kRawFolder.
  std::vector<std::string> names{kMainScripts};
  names.insert(names.end(), AOTMetaAssemblyFiles().begin(), AOTMetaAssemblyFiles().end());
  for (const auto& name : names) {
    auto file = package->LoadRawFileSync(kRawFolder + name);
    // A second boot in the same process replaces the bytes of the first; a plain insert would keep
    // the old ones.
    s_assetDatas().insert_or_assign(name, file.GetRawFileData());
    Log::Info("从AB包获取元数据: " + name);
  }
  // Raised after the last read, so subscribers find the map full; a read that throws skips the
  // event.
  if (!FetchFromBundleComplete().Empty()) FetchFromBundleComplete().Raise();
  return true;
}

void HotUpdateManager::LoadDll() {
  if (!enableHotUpdate()) {
    Log::Warning("热更新开关没有启用, 没有从AB包加载DLL");
    return;
  }
  // The map's copy of the module is not used below: only the images come from the map.
  LoadMetadataForAOTAssemblies();
  auto package = RawPackage();
  const std::string location = std::string(kRawFolder) + kMainScripts;
  // Read again and checked again, then checked a last time inside the memory the module runs
  // from.
  std::string bytes = package->LoadRawFileSync(location).GetRawFileData();
  auto manifest = package->ActiveManifest();
  // FindAsset gives a pair whose second part is the asset. No manifest, no asset or an unreadable
  // digest all leave the digest empty, and the load is refused.
  auto asset = manifest ? manifest->FindAsset(location).second : nullptr;
  auto digest = asset ? Platform::Crypto::FromHex(asset->Sha256) : std::nullopt;
  if (!digest) throw Platform::CryptographicException("The game-logic module has no digest to be checked against.");
  // Only a warning: the load goes on and adds another copy beside the first.
  if (Platform::Modules::ModuleRuntime::Find("MainScripts"))
    Log::Warning("MainScripts.dll 已经加载，无法直接卸载，将加载新的副本...");
  auto module = Platform::Modules::ModuleRuntime::Load(bytes, *digest);
  Log::Info("成功加载新的 DLL: " + module->Name());
  if (!LoadComplete().Empty()) LoadComplete().Raise();
}

void HotUpdateManager::LoadMetadataForAOTAssemblies() {
  using Platform::Modules::MetadataMode;
  const MetadataMode mode = MetadataMode::SuperSet;
  for (const auto& entry : AOTMetaAssemblyFiles()) {
    // A name absent from the map throws and ends the loop, while an empty image is logged as an
    // error and the loop continues.
    std::string bytes = ReadBytesFromStreamingAssets(entry);
    if (!bytes.empty()) {
      auto result = Platform::Modules::ModuleRuntime::RegisterMetadata(entry, bytes, mode);
      Log::Info(Platform::Text::FormatIndexed("[AOT] 补充元数据成功: {0} mode:{1} ret:{2}",
                                              {entry, Platform::Modules::ToString(mode),
                                               std::to_string(static_cast<int>(result))}));
    } else {
      Log::Error("[AOT] 补充元数据失败: " + entry + " 数据为空！");
    }
  }
  // Reports the length of the list, so it says 10 even when one of the ten images was empty.
  Log::Info(Platform::Text::FormatIndexed("AOT补充元数据完成: {0}", {std::to_string(AOTMetaAssemblyFiles().size())}));
}

std::string HotUpdateManager::ReadBytesFromStreamingAssets(const std::string& dllName) {
  auto it = s_assetDatas().find(dllName);
  if (it == s_assetDatas().end())
    throw Platform::KeyNotFoundException("The given key '" + dllName + "' was not present in the dictionary.");
  return it->second;
}

}  // namespace Korvane::Launcher
