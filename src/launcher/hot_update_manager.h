// The hand-over to the game logic: the game-logic module "MainScripts.dll.bytes" and its
// supplementary metadata images read from the package "HotUpdate", the images registered, the
// module loaded (module_runtime.h) so its static initialisers register its components.
//
//   HotUpdateManager::TryGetRawFileFromBundle();
//   HotUpdateManager::LoadDll();
//
// Every byte used is checked against the package's signed manifest when it is read, and the
// module again inside the sealed memory it runs from; a failure raises CryptographicException
// and nothing of the module runs. The component carries the scene's switch; everything else is
// static. Main thread, except that the two events may be subscribed from any thread.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/base/event.h"
#include "platform/engine/scene_object.h"

namespace Korvane::Launcher {

class HotUpdateManager : public Platform::Component {
 public:
  using LoadDllEvent = Platform::Event<>;

  static constexpr const char* kRawFolder = "Assets/ResourcesNew/HotUpdateDlls/";
  static constexpr const char* kMainScripts = "MainScripts.dll.bytes";

  // The scene's switch: whether game logic is loaded from the package.
  bool enableScriptHotfix = false;

  static bool enableHotUpdate();
  static void enableHotUpdate(bool value);
  static std::string HotUpdateRawAssetBundleName();
  static std::map<std::string, std::string>& s_assetDatas();
  // The metadata images to register, in order.
  static const std::vector<std::string>& AOTMetaAssemblyFiles();
  static LoadDllEvent& FetchFromBundleComplete();
  static LoadDllEvent& LoadComplete();

  // Reads the module and the images into s_assetDatas; false (with a log) when the switch is off.
  static bool TryGetRawFileFromBundle();
  static void LoadDll();
  static void LoadMetadataForAOTAssemblies();
  // s_assetDatas's entry; KeyNotFoundException when there is none.
  static std::string ReadBytesFromStreamingAssets(const std::string& dllName);

 protected:
  void OnCreate() override;
};

}  // namespace Korvane::Launcher
