// The asset packages one after another, the hand-over to the game logic and the game scene.
#include <filesystem>

#include "launcher/get_asset_bundle_new.h"
#include "launcher/hot_update_manager.h"
#include "platform/assets/asset_system.h"
#include "platform/base/errors.h"
#include "platform/engine/stored_settings.h"
#include "platform/ui/tween.h"

namespace Korvane::Launcher {

namespace Assets = Platform::Assets;
using Platform::Log;

namespace {
// The waits below are named: the compiler destroys a temporary wait object that carries
// captures twice when it is the operand of co_await in a routine.
constexpr const char* kGameScene = "Assets/Scenes/SablewickStartScene";
// EnterGameScene takes the game scene from this package, so it has to be among packageNames and be
// ready before the last package finishes.
constexpr const char* kGameScenePackage = "Main";
}  // namespace

// The bundle starts GetFileOffset() bytes into the file, 32 according to the tests. Nothing is
// decoded: the offset is handed on and the file is opened directly from disk.
std::shared_ptr<Assets::AssetBundle> GetAssetBundleNew::FileOffsetDecryption::LoadAssetBundle(
    const Assets::DecryptFileInfo& fileInfo) {
  return Assets::AssetBundle::LoadFromFile(fileInfo.FileLoadPath, fileInfo.FileLoadCRC, GetFileOffset());
}

Platform::Task<std::shared_ptr<Assets::AssetBundle>> GetAssetBundleNew::FileOffsetDecryption::LoadAssetBundleAsync(
    const Assets::DecryptFileInfo& fileInfo) {
  return Assets::AssetBundle::LoadFromFileAsync(fileInfo.FileLoadPath, fileInfo.FileLoadCRC, GetFileOffset());
}

// Throws instead of returning an empty string, so a caller that expects decoded bytes notices at
// once.
std::string GetAssetBundleNew::FileOffsetDecryption::ReadFileData(const Assets::DecryptFileInfo&) {
  throw Platform::NotImplementedException("The bundle files carry no cipher; read them as bundles.");
}

std::string GetAssetBundleNew::FileOffsetDecryption::ReadFileText(const Assets::DecryptFileInfo&) {
  throw Platform::NotImplementedException("The bundle files carry no cipher; read them as bundles.");
}

// The common end for failures the player is told about: the prompt appears and the status records
// why. Ends without a prompt go through Stall instead.
void GetAssetBundleNew::ShowPromptAndStop(PromptType type, std::string reason) {
  ShowPrompt(type);
  BootStatus::Update([&](BootStatus& s) {
    s.state = BootState::StoppedAtPrompt;
    s.reason = std::move(reason);
  });
}

// The package must exist before InitPackageInfo, which fetches it by name and does not create it.
void GetAssetBundleNew::UpdatePackage(const std::string& packageName) {
  InitAssetPackage(packageName);
  InitPackageInfo(packageName);
}

// Does nothing for a package that exists already, as in a second boot within the same process.
void GetAssetBundleNew::InitAssetPackage(const std::string& packageName) {
  if (!Assets::AssetSystem::TryGetPackage(packageName)) Assets::AssetSystem::CreatePackage(packageName);
}

// Picks the routine for the play mode. The three handled modes differ only in their parameters and
// all continue in InitializePackage.
void GetAssetBundleNew::InitPackageInfo(const std::string& packageName) {
  auto package = Assets::AssetSystem::GetPackage(packageName);
  Step(packageName + ": initialise");
  switch (playMode) {
    case EPlayMode::HostPlayMode:
      // Stops what is still running, the tip animation included, before the new chain starts;
      // tip_routine_ is zeroed so that it does not keep the id of a stopped routine. For a later
      // package this call comes from Download or its finish callback, so Download's own routine is
      // among those asked to stop.
      StopAllRoutines();
      tip_routine_ = 0;
      StartRoutine(HostInitializePackage(package));
      break;
    case EPlayMode::OfflinePlayMode:
      StopAllRoutines();
      tip_routine_ = 0;
      StartRoutine(OfflineInitializePackage(package));
      break;
    case EPlayMode::EditorSimulateMode:
      StopAllRoutines();
      tip_routine_ = 0;
      StartRoutine(EditorInitializePackage(package));
      break;
    default:
      // No routine is stopped on this path, so the tip keeps animating; Stall makes the end
      // visible in the status. For WebPlayMode the reason reads "play mode 3 is not handled".
      Stall("play mode " + std::to_string(static_cast<int>(playMode)) + " is not handled");
      break;
  }
}

Platform::Routine GetAssetBundleNew::EditorInitializePackage(std::shared_ptr<Assets::ResourcePackage> package) {
  // For the package "Main" this gives Bundles/Android/Main/Simulate below the current directory.
  std::string root = std::filesystem::current_path().string() + "/Bundles/Android/" + package->PackageName() + "/Simulate";
  return InitializePackage(package, Assets::EditorSimulateModeParameters{
                                        Assets::FileSystemParameters::CreateDefaultEditorFileSystemParameters(root)});
}

Platform::Routine GetAssetBundleNew::OfflineInitializePackage(std::shared_ptr<Assets::ResourcePackage> package) {
  auto decryption = std::make_shared<FileOffsetDecryption>();
  return InitializePackage(package, Assets::OfflinePlayModeParameters{
                                        Assets::FileSystemParameters::CreateDefaultBuildinFileSystemParameters(decryption)});
}

// Main and fallback address are both netPath, so a fallback request goes to the same root. netPath
// is read here and must be filled in before the package is initialised.
Platform::Routine GetAssetBundleNew::HostInitializePackage(std::shared_ptr<Assets::ResourcePackage> package) {
  auto remote = std::make_shared<RemoteServices>(netPath, netPath);
  auto decryption = std::make_shared<FileOffsetDecryption>();
  return InitializePackage(package,
                           Assets::HostPlayModeParameters{
                               .CacheFileSystemParameters =
                                   Assets::FileSystemParameters::CreateDefaultCacheFileSystemParameters(remote, decryption)});
}

// The arguments are taken by value because the routine goes on after its caller has returned; a
// reference could dangle after the first wait. The later routines take their strings by value for
// the same reason.
Platform::Routine GetAssetBundleNew::InitializePackage(std::shared_ptr<Assets::ResourcePackage> package,
                                                       Assets::InitializeParameters parameters) {
  // A package that was initialised by an earlier boot goes straight to the version request.
  if (package->InitializeStatus() != Assets::EOperationStatus::Succeed) {
    auto init = package->InitializeAsync(std::move(parameters));
    // The condition holds its own shared pointer to the operation, which keeps it alive while the
    // routine is suspended.
    Platform::Wait::Until done{[init] { return init->IsDone(); }};
    co_await done;
    if (init->Status() != Assets::EOperationStatus::Succeed) {
      Log::Error("资源包初始化失败：" + init->Error());
      // Ends without a prompt: only the status and the log tell that initialisation failed.
      Stall(package->PackageName() + ": initialisation failed: " + init->Error());
      co_return;
    }
  }
  Log::Info("资源包初始化成功！");
  UpdateAssetsBundleInfos(package->PackageName());
}

void GetAssetBundleNew::UpdateAssetsBundleInfos(const std::string& packageName) {
  StartRoutine(UpdatePackageVersion(packageName));
}

// First of three chained routines: version, manifest, download. Each starts the next only on
// success, and a failure here or in the manifest step shows the UpdatePackageError prompt.
Platform::Routine GetAssetBundleNew::UpdatePackageVersion(std::string packageName) {
  Step(packageName + ": version");
  auto package = Assets::AssetSystem::GetPackage(packageName);
  auto operation = package->RequestPackageVersionAsync(true, 60);
  Platform::Wait::Until done{[operation] { return operation->IsDone(); }};
  co_await done;
  if (operation->Status() == Assets::EOperationStatus::Succeed) {
    StartRoutine(UpdateMainfest(packageName, operation->PackageVersion));
  } else {
    ShowPromptAndStop(PromptType::UpdatePackageError, packageName + ": version request failed: " + operation->Error());
    Log::Error(operation->Error());
  }
}

// The version just received picks the manifest to fetch. The download step relies on that
// manifest, so it cannot be started earlier.
Platform::Routine GetAssetBundleNew::UpdateMainfest(std::string packageName, std::string targetPackageVersion) {
  Step(packageName + ": manifest");
  auto package = Assets::AssetSystem::GetPackage(packageName);
  Log::Info("packageMainfest.PackageName:" + package->PackageName());
  auto operation = package->UpdatePackageManifestAsync(targetPackageVersion, 60);
  Platform::Wait::Until done{[operation] { return operation->IsDone(); }};
  co_await done;
  if (operation->Status() == Assets::EOperationStatus::Succeed) {
    Log::Info("获取更新资源清单成功: " + packageName);
    // With autoDownload off the boot goes no further, and Stall records that so the status does
    // not look like one still at work.
    if (autoDownload)
      StartRoutine(Download(packageName));
    else
      Stall(packageName + ": autoDownload is off");
  } else {
    Log::Error(operation->Error());
    ShowPromptAndStop(PromptType::UpdatePackageError, packageName + ": manifest update failed: " + operation->Error());
  }
}

// Downloads what the package still needs. The routine itself handles only an empty download and a
// failed one; after a real download the finish callback moves the boot to the next package.
Platform::Routine GetAssetBundleNew::Download(std::string packageName) {
  Step(packageName + ": download");
  auto package = Assets::AssetSystem::GetPackage(packageName);
  auto downloader = package->CreateResourceDownloader(downloadingMaxNum, failedTryAgain, 60);
  // No download is begun here, so no finish callback will come; the next step has to be called
  // directly or the boot would stay at this package.
  if (downloader->TotalDownloadCount() == 0) {
    Log::Info("下载数量是0, 无事可做, 更新完成");
    SetProgressText(false);
    HandleDownloadPackageFinished();
    co_return;
  }
  SetUpdateTipText(true);
  SetProgressText(true);
  // Starts the counters again for this package, so the figures of the previous one do not linger.
  BootStatus::Update([&](BootStatus& s) {
    s.files_done = 0;
    s.files_total = downloader->TotalDownloadCount();
    s.bytes_done = 0;
    s.bytes_total = downloader->TotalDownloadBytes();
  });
  // The callbacks belong to the downloader and may run after the component is gone. A weak
  // reference lets them do nothing then, and does not keep the component alive.
  std::weak_ptr<GetAssetBundleNew> weak = Self();
  downloader->DownloadErrorCallback = [weak](const Assets::DownloadErrorData& d) {
    if (auto self = weak.lock()) self->OnDownloadErrorFunction(d);
  };
  downloader->DownloadUpdateCallback = [weak](const Assets::DownloadUpdateData& d) {
    if (auto self = weak.lock()) self->OnDownloadProgressUpdateFunction(d);
  };
  downloader->DownloadFinishCallback = [weak](const Assets::DownloaderFinishData& d) {
    if (auto self = weak.lock()) self->OnDownloadOverFunction(d);
  };
  downloader->DownloadFileBeginCallback = [weak](const Assets::DownloadFileData& d) {
    if (auto self = weak.lock()) self->OnStartDownloadFileFunction(d);
  };
  // Begun after all four callbacks are set, so that none of the early events is missed.
  downloader->BeginDownload();
  Log::Info("开始下载补丁包");
  Platform::Wait::Until done{[downloader] { return downloader->IsDone(); }};
  co_await done;
  // If the error callback has already stopped the boot, this sets the reason again, now with the
  // downloader's own error.
  if (downloader->Status() != Assets::EOperationStatus::Succeed) {
    ShowPromptAndStop(PromptType::BundleDownloadError, packageName + ": download failed: " + downloader->Error());
    Log::Info("下载失败");
  } else {
    Log::Info("下载完成");
  }
}

void GetAssetBundleNew::OnDownloadErrorFunction(const Assets::DownloadErrorData& data) {
  ShowPromptAndStop(PromptType::BundleDownloadError,
                    data.PackageName + ": " + data.FileName + " could not be downloaded: " + data.ErrorInfo);
  Log::Info("下载失败");
}

// Whole megabytes, rounded down: 5767168 bytes are 5.5 MB and show as 5M. The 64-bit constant
// keeps the division in 64 bits for totals beyond 4 GB.
std::string GetAssetBundleNew::ProgressText(const Assets::DownloadUpdateData& data) {
  constexpr int64_t kMegabyte = 1048576;
  return Platform::Text::FormatIndexed(
      "正在下载中:\n {0}/{1} - {2}M/{3}M",
      {std::to_string(data.CurrentDownloadCount), std::to_string(data.TotalDownloadCount),
       std::to_string(data.CurrentDownloadBytes / kMegabyte), std::to_string(data.TotalDownloadBytes / kMegabyte)});
}

void GetAssetBundleNew::OnDownloadProgressUpdateFunction(const Assets::DownloadUpdateData& data) {
  UpdateProgressText(ProgressText(data));
  Log::Info("正在下载中");
  BootStatus::Update([&](BootStatus& s) {
    s.files_done = data.CurrentDownloadCount;
    s.files_total = data.TotalDownloadCount;
    s.bytes_done = data.CurrentDownloadBytes;
    s.bytes_total = data.TotalDownloadBytes;
  });
}

void GetAssetBundleNew::OnStartDownloadFileFunction(const Assets::DownloadFileData&) { Log::Info("OnStartDownOne"); }

void GetAssetBundleNew::OnDownloadOverFunction(const Assets::DownloaderFinishData& data) {
  Log::Info("OnOver");
  // A failed download is left to Download, which sees the status after its wait and shows the
  // prompt.
  if (!data.Succeed) return;
  UpdateProgressText("下载完成!");
  HandleDownloadPackageFinished();
}

// Makes both texts visible before writing; a scene without a progress text simply shows none.
void GetAssetBundleNew::UpdateProgressText(const std::string& text) {
  SetProgressText(true);
  SetUpdateTipText(true);
  if (progressText) progressText->SetText(text);
}

// Runs once for each finished package and either starts the next or hands over to the game logic.
// With Main and HotUpdate the first call logs 1/2 and starts HotUpdate, the second logs 2/2 and
// goes on. finishedPackageNums must be below the number of packages on entry; at() throws
// otherwise.
void GetAssetBundleNew::HandleDownloadPackageFinished() {
  const std::string& finished = packageNames.at(static_cast<size_t>(finishedPackageNums));
  Log::Info(Platform::Text::FormatIndexed("{0}更新成功, 进度已完成{1}/{2}",
                                          {finished, std::to_string(finishedPackageNums + 1),
                                           std::to_string(packageNames.size())}));
  // Counted up after the log line, which adds 1 itself, and before the test for a next package.
  ++finishedPackageNums;
  if (static_cast<size_t>(finishedPackageNums) < packageNames.size()) {
    const std::string& next = packageNames[static_cast<size_t>(finishedPackageNums)];
    InitAssetPackage(next);
    InitPackageInfo(next);
    return;
  }

  Step("game logic");
  try {
    // The result is ignored on purpose of the flow below: with the switch off both calls return
    // without throwing, and the boot continues without game logic.
    HotUpdateManager::TryGetRawFileFromBundle();
    HotUpdateManager::LoadDll();
  } catch (const Platform::CryptographicException& e) {
    // Bytes that are not what the signed manifest promised never run.
    Log::Exception(std::current_exception());
    // A failed check is shown to the player as a download error, so the boot stops at a prompt.
    ShowPromptAndStop(PromptType::BundleDownloadError, std::string("the game logic failed its check: ") + e.what());
    return;
  } catch (...) {
    // Other failures, such as a metadata name absent from the map, stall without a prompt.
    auto error = std::current_exception();
    Log::Exception(error);
    Stall("the game logic could not be loaded: " + Platform::DescribeException(error));
    return;
  }
  // Stored only after the game logic step has passed, so a failed boot leaves the previous version
  // in place. If the server sent no appVersion, an empty string is stored.
  auto version = InfoFromServer.find("appVersion");
  std::string value = version == InfoFromServer.end() ? std::string() : version->second;
  Platform::StoredSettings::SetString("appVersion", value);
  Platform::StoredSettings::Save();
  Log::Info("更新了版本号" + value);
  // With autoEnterGame off, GameLogicLoaded is the final state and the launcher scene stays
  // active.
  if (autoEnterGame)
    StartRoutine(EnterGameScene());
  else
    BootStatus::Update([](BootStatus& s) { s.state = BootState::GameLogicLoaded; });
}

namespace {

// A free task rather than a routine of the component, because the launcher scene is replaced by
// the one being loaded. It owns the scene handle, and InGame is set only once loading has
// succeeded.
Platform::Task<void> WatchGameScene(std::shared_ptr<Assets::SceneHandle> scene) {
  co_await scene->Completion();
  if (scene->Status() == Assets::EOperationStatus::Succeed) {
    Log::Info("进入游戏场景: " + scene->SceneName);
    BootStatus::Update([](BootStatus& s) {
      s.state = BootState::InGame;
      s.step = "game";
    });
  } else {
    Log::Error("The game scene could not be loaded: " + scene->Error());
    BootStatus::Update([&](BootStatus& s) {
      s.state = BootState::Stalled;
      s.reason = "the game scene could not be loaded: " + scene->Error();
    });
  }
}

}  // namespace

Platform::Routine GetAssetBundleNew::EnterGameScene() {
  Step("entering the game");
  SetUpdateTipText(false);
  co_await Platform::Wait::NextFrame{};
  // Captures nothing, so the tween can call it after this routine has ended.
  auto load = [] {
    auto package = Assets::AssetSystem::GetPackage(kGameScenePackage);
    auto scene = package->LoadSceneAsync(kGameScene, Assets::LoadSceneMode::Single, Assets::LocalPhysicsMode::None,
                                         false, 0);
    Platform::Forget(WatchGameScene(scene), "game scene");
  };
  // Without a mask there is nothing to fade, and the scene loads at once.
  if (!mask) {
    load();
    co_return;
  }
  // The mask is activated first and then faded in; the load starts on completion, so the launcher
  // is covered before the scenes change.
  mask->Object()->SetActive(true);
  Platform::UI::Tweens::Fade(*mask, 1, 0.5).SetEase(Platform::UI::Ease::InSine).OnComplete(load);
}

}  // namespace Korvane::Launcher
