// The launcher: the component of the launcher scene that boots the app. When the scene starts it
// runs the boot on the main thread: an optional partner logo, the services (facade bootstrap and
// integrations), the privacy gate, the version check with retries, then the asset packages one
// after another, the game logic and the game's first scene.
//
//   Launcher::RegisterLauncherScene();          // once, before the engine boots
//   Platform::Engine::Boot(Launcher::kLauncherScene);
//   ... frames ...; BootStatus::Current().state == BootState::InGame
//
// Every failure it reports is one modal prompt with one button (ShowPrompt); nothing retries
// after a prompt and the button quits, closes the prompt or opens the store page. A version
// reply without its map, its download root or a valid app version ends at UpdatePackageError
// (unless another prompt already tells why). Where the boot stops without a prompt (an exception
// while starting the services, a package that does not initialise, play mode 3, autoDownload
// off) the tip keeps animating and BootStatus says why.
//
// Main thread only; the network requests run where the services run them.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "launcher/boot_status.h"
#include "launcher/launcher_services.h"
#include "launcher/prompt_type.h"
#include "platform/assets/asset_services.h"
#include "platform/assets/resource_downloader.h"
#include "platform/assets/resource_package.h"
#include "platform/async/task.h"
#include "platform/base/log.h"
#include "platform/base/text.h"
#include "platform/engine/frame_waits.h"
#include "platform/engine/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/easing.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "service_core/clients/privacy_result.h"

namespace Korvane::Launcher {

// How packages are initialised.
enum class EPlayMode : int32_t { EditorSimulateMode = 0, OfflinePlayMode = 1, HostPlayMode = 2, WebPlayMode = 3 };

class GetAssetBundleNew : public Platform::Component {
 public:
  // Download addresses: the root, "/", the file name.
  class RemoteServices : public Platform::Assets::IRemoteServices {
   public:
    RemoteServices(std::string defaultHostServer, std::string fallbackHostServer)
        : _defaultHostServer(std::move(defaultHostServer)), _fallbackHostServer(std::move(fallbackHostServer)) {}
    std::string GetRemoteMainURL(const std::string& fileName) override { return _defaultHostServer + "/" + fileName; }
    std::string GetRemoteFallbackURL(const std::string& fileName) override {
      return _fallbackHostServer + "/" + fileName;
    }

   private:
    std::string _defaultHostServer;
    std::string _fallbackHostServer;
  };

  // Bundle files begin 32 bytes late; there is no cipher.
  class FileOffsetDecryption : public Platform::Assets::IDecryptionServices {
   public:
    std::shared_ptr<Platform::Assets::AssetBundle> LoadAssetBundle(const Platform::Assets::DecryptFileInfo& fileInfo) override;
    Platform::Task<std::shared_ptr<Platform::Assets::AssetBundle>> LoadAssetBundleAsync(
        const Platform::Assets::DecryptFileInfo& fileInfo) override;
    // NotImplementedException.
    std::string ReadFileData(const Platform::Assets::DecryptFileInfo& fileInfo) override;
    std::string ReadFileText(const Platform::Assets::DecryptFileInfo& fileInfo) override;
    static uint64_t GetFileOffset() { return 32; }
  };

  // ---- the scene's values (the scene may set them) ----
  bool autoDownload = false;
  bool autoEnterGame = true;
  EPlayMode playMode = EPlayMode::EditorSimulateMode;
  std::vector<std::string> packageNames{"Main", "HotUpdate"};
  std::shared_ptr<Platform::UI::Text> UpdateTipText;
  std::shared_ptr<Platform::UI::Text> progressText;
  std::shared_ptr<Platform::UI::Image> _4399Logo;
  std::shared_ptr<Platform::UI::Image> mask;
  std::weak_ptr<Platform::SceneObject> prompt;
  std::shared_ptr<Platform::UI::Text> promptText;
  std::shared_ptr<Platform::UI::Button> comfirmBuuton;
  float promptDistance = 0;
  float promptTweenDuration = 0;
  Platform::UI::Ease promptEase = Platform::UI::Ease::Linear;

  // ---- the program's own ----
  std::string netPath;
  int32_t finishedPackageNums = 0;
  std::string apkVersion = "0.5";
  std::map<std::string, std::string> InfoFromServer;
  // The facade, through the launcher's view of it.
  std::shared_ptr<LauncherServices> _sdk;
  bool canButtonInteract = true;
  int32_t downloadingMaxNum = 10;
  int32_t failedTryAgain = 3;

  // The services the next launcher uses; the facade's unless a test sets others.
  static void SetServicesFactory(LauncherServicesFactory factory);

  // ---- the boot (boot.cpp) ----
  Platform::Task<void> Boot();
  Platform::Task<void> InitSDK();
  // The server's version map; none when the reply (or the maintenance error) carries none.
  Platform::Task<std::optional<std::map<std::string, std::string>>> GetNetPathFromServer();
  // Retries with pauses of min(2000, delay * 2^n) ms and raises the last failure when it gives up
  // (showing TimeOut first for the network kinds of failure).
  template <typename T>
  Platform::Task<T> ExecuteWithRetryAsync(std::function<Platform::Task<T>()> operation, int maxRetries,
                                          int delayMilliseconds);
  // A failure that no prompt answered on the way ends behind UpdatePackageError.
  Platform::Task<bool> CheckGameVersion();
  bool NeedReDownloadAPK(const std::string& serverVersion);
  const Privacy::PrivacyResult& PrivacyResult() const { return privacy_result_; }

  // ---- prompts and the tip (prompt.cpp) ----
  void ShowPrompt(PromptType promptType);
  Platform::Routine StartCountdown(int countdownTime);
  Platform::Routine UpdateTipTextCoroutine(std::string text);
  void SetProgressText(bool active);
  void SetUpdateTipText(bool active);
  void ForceQuit();
  void ClosePrompt();
  void UpdateAPK();
  void BackToHotUpdate();
  // Stops the tip animation and starts it with text.
  void RestartTip(std::string text);

  // ---- packages (packages.cpp) ----
  void UpdatePackage(const std::string& packageName);
  void InitAssetPackage(const std::string& packageName);
  void InitPackageInfo(const std::string& packageName);
  Platform::Routine EditorInitializePackage(std::shared_ptr<Platform::Assets::ResourcePackage> package);
  Platform::Routine OfflineInitializePackage(std::shared_ptr<Platform::Assets::ResourcePackage> package);
  Platform::Routine HostInitializePackage(std::shared_ptr<Platform::Assets::ResourcePackage> package);
  void UpdateAssetsBundleInfos(const std::string& packageName);
  Platform::Routine UpdatePackageVersion(std::string packageName);
  Platform::Routine UpdateMainfest(std::string packageName, std::string targetPackageVersion);
  Platform::Routine Download(std::string packageName);
  void OnDownloadErrorFunction(const Platform::Assets::DownloadErrorData& data);
  void OnDownloadProgressUpdateFunction(const Platform::Assets::DownloadUpdateData& data);
  void OnDownloadOverFunction(const Platform::Assets::DownloaderFinishData& data);
  void OnStartDownloadFileFunction(const Platform::Assets::DownloadFileData& data);
  void UpdateProgressText(const std::string& text);
  void HandleDownloadPackageFinished();
  Platform::Routine EnterGameScene();

  static std::string ProgressText(const Platform::Assets::DownloadUpdateData& data);

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  std::shared_ptr<GetAssetBundleNew> Self();
  // Boot steps 1 to 4: the pause, the partner logo, the mask, the prompt and the lines.
  Platform::Task<void> ShowLogoAndReset();
  Platform::UI::Text* ButtonLabel() const;
  void Run(PromptAction action);
  Platform::Routine InitializePackage(std::shared_ptr<Platform::Assets::ResourcePackage> package,
                                      Platform::Assets::InitializeParameters parameters);
  void ShowPromptAndStop(PromptType type, std::string reason);
  // A version reply the boot cannot go on with: UpdatePackageError unless a prompt shows
  // already, then FormatException with what.
  [[noreturn]] void RefuseVersionReply(std::string what);
  static void Stall(std::string reason);
  static void Step(std::string step);
  static bool IsNetworkFailure(const std::exception_ptr& error);
  static std::string MessageOf(const std::exception_ptr& error);

  Privacy::PrivacyResult privacy_result_;
  Platform::RoutineId tip_routine_ = 0;
  // What failed of the version request that ended in an empty version map; empty otherwise.
  std::string version_failure_;
};

template <typename T>
Platform::Task<T> GetAssetBundleNew::ExecuteWithRetryAsync(std::function<Platform::Task<T>()> operation, int maxRetries,
                                                           int delayMilliseconds) {
  auto self = Self();
  int retryCount = 0;
  const int64_t maxDelay = 2000;
  while (true) {
    std::exception_ptr error;
    try {
      co_return co_await operation();
    } catch (...) {
      error = std::current_exception();
    }
    Platform::Log::Exception(error);
    ++retryCount;
    if (retryCount > maxRetries) {
      if (IsNetworkFailure(error)) {
        self->ShowPrompt(PromptType::TimeOut);
        Platform::Log::Error(MessageOf(error));
      } else {
        Platform::Log::Error(
            Platform::Text::FormatIndexed("Max retries reached. Error: {0}", {Platform::DescribeException(error)}));
      }
      std::rethrow_exception(error);
    }
    int64_t pause = std::min<int64_t>(maxDelay, int64_t{delayMilliseconds} << retryCount);
    Platform::Log::Warning(Platform::Text::FormatIndexed("Operation failed. Retrying in {0} ms. Exception: {1}",
                                                         {std::to_string(pause), Platform::DescribeException(error)}));
    co_await Platform::WaitUnscaledSecondsAsync(static_cast<double>(pause) / 1000);
  }
}

// The launcher scene's name, its template and component types, and the start-up hooks of the
// agent hub, the public-DNS bridge and the orientation watcher; registered before the engine
// boots (or before a test loads the scene).
inline constexpr const char* kLauncherScene = "LauncherScene";
void RegisterLauncherScene();

}  // namespace Korvane::Launcher
