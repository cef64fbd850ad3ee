// One asset package: initialised in a play mode, brought to a version (its manifest), its
// missing files downloaded, its raw files and scenes loaded. Made by AssetSystem.
//
//   auto package = AssetSystem::CreatePackage("Main");
//   auto init = package->InitializeAsync(HostPlayModeParameters{.CacheFileSystemParameters = ...});
//   ... each operation ends in a later frame (async_operation.h) ...
//   auto version = package->RequestPackageVersionAsync();
//   auto manifest = package->UpdatePackageManifestAsync(version->PackageVersion);
//   auto downloader = package->CreateResourceDownloader(10, 3, 60);
//   RawFileHandle file = package->LoadRawFileSync("Assets/Data/x.bytes");
//
// Trust: a manifest is used only when its signature verifies under the build's key
// (asset_settings.h); every bundle file is checked against the manifest's SHA-256 after it is
// downloaded and again each time it is opened, and every asset against its own SHA-256 when it is
// taken out. Remote files come only from https roots unless the trust settings allow http and
// file roots. Names from the remote side become file names only when they are safe names.
// The cache folders are mode 0700 and their files 0600.
//
// Host mode: the version and manifest from the download root (the remote services), bundles
// cached under the cache root. Offline and editor modes: the same files from a local folder,
// nothing downloaded. Main thread only; the operations' work runs on the thread pool.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "platform/assets/asset_services.h"
#include "platform/assets/async_operation.h"
#include "platform/assets/package_manifest.h"
#include "platform/assets/resource_downloader.h"

namespace Platform::Assets {

enum class LoadSceneMode { Single = 0, Additive = 1 };
enum class LocalPhysicsMode { None = 0, Physics2D = 1, Physics3D = 2 };

class ResourcePackage : public std::enable_shared_from_this<ResourcePackage> {
 public:
  explicit ResourcePackage(std::string name);
  ResourcePackage(const ResourcePackage&) = delete;
  ResourcePackage& operator=(const ResourcePackage&) = delete;

  const std::string& PackageName() const { return name_; }
  // None before InitializeAsync, then the initialisation's status.
  EOperationStatus InitializeStatus() const;

  std::shared_ptr<InitializationOperation> InitializeAsync(InitializeParameters parameters);
  // appendTimeTicks adds "?t=<ticks>" to a remote request so no cache answers it.
  std::shared_ptr<RequestPackageVersionOperation> RequestPackageVersionAsync(bool appendTimeTicks = true,
                                                                             int timeoutSeconds = 60);
  std::shared_ptr<UpdatePackageManifestOperation> UpdatePackageManifestAsync(std::string packageVersion,
                                                                             int timeoutSeconds = 60);
  // The active manifest's missing files (host mode); empty in the other modes and before a
  // manifest is active.
  std::shared_ptr<ResourceDownloaderOperation> CreateResourceDownloader(int downloadingMaxNumber, int failedTryAgain,
                                                                        int timeoutSeconds = 60);

  // The checked bytes of a raw file. FileNotFoundException for a location the manifest does not
  // hold as a raw file (or no manifest yet), CryptographicException for bytes that fail their
  // check, FormatException for a damaged bundle, IOException when the file cannot be read.
  RawFileHandle LoadRawFileSync(const std::string& location);
  // Builds the scene at location (its template) in a later frame. Single replaces the open
  // scenes, Additive adds to them. The handle fails with why when the scene cannot be loaded.
  std::shared_ptr<SceneHandle> LoadSceneAsync(const std::string& location, LoadSceneMode sceneMode = LoadSceneMode::Single,
                                              LocalPhysicsMode physicsMode = LocalPhysicsMode::None,
                                              bool suspendLoad = false, uint32_t priority = 0);

  // The active manifest; null before UpdatePackageManifestAsync succeeded.
  std::shared_ptr<const PackageManifest> ActiveManifest() const { return manifest_; }

 private:
  enum class Mode { None, Editor, Offline, Host };
  struct Located {
    const ManifestBundle* bundle = nullptr;
    const ManifestAsset* asset = nullptr;
  };

  Task<std::string> FetchPackageFile(std::string fileName, std::chrono::milliseconds timeout, bool noCache) const;
  Task<void> RunVersion(std::shared_ptr<RequestPackageVersionOperation> op, bool appendTimeTicks,
                        std::chrono::milliseconds timeout);
  Task<void> RunManifest(std::shared_ptr<UpdatePackageManifestOperation> op, std::string version,
                         std::chrono::milliseconds timeout);
  Located Locate(const std::string& location, AssetKind kind) const;
  std::string BundlePath(const ManifestBundle& bundle) const;
  DecryptFileInfo FileInfo(const ManifestBundle& bundle) const;

  std::string name_;
  Mode mode_ = Mode::None;
  std::shared_ptr<InitializationOperation> init_;
  // The folder files are read from: editor or built-in root, or the cache root in host mode.
  std::string root_;
  std::string buildin_root_;
  std::shared_ptr<IRemoteServices> remote_;
  std::shared_ptr<IDecryptionServices> decryption_;
  std::shared_ptr<const PackageManifest> manifest_;
};

}  // namespace Platform::Assets
