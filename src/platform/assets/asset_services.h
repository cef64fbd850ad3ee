// What the app hands the package manager when it initialises a package: where remote files
// come from (IRemoteServices), how bundle files are opened (IDecryptionServices), and which file
// systems a play mode uses.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "platform/assets/asset_bundle.h"
#include "platform/async/task.h"

namespace Platform::Assets {

// Addresses of a package's files on the download root.
class IRemoteServices {
 public:
  virtual ~IRemoteServices() = default;
  virtual std::string GetRemoteMainURL(const std::string& fileName) = 0;
  virtual std::string GetRemoteFallbackURL(const std::string& fileName) = 0;
};

// One bundle file as the package manager describes it to the decryption service.
struct DecryptFileInfo {
  std::string BundleName{};
  // Where the file is on the device.
  std::string FileLoadPath{};
  // The raw SHA-256 the whole file must have (from the verified manifest).
  std::string FileLoadCRC{};
};

// How bundle files are opened. Loading must check FileLoadCRC (AssetBundle::LoadFromFile does).
class IDecryptionServices {
 public:
  virtual ~IDecryptionServices() = default;
  virtual std::shared_ptr<AssetBundle> LoadAssetBundle(const DecryptFileInfo& fileInfo) = 0;
  virtual Task<std::shared_ptr<AssetBundle>> LoadAssetBundleAsync(const DecryptFileInfo& fileInfo) = 0;
  // A file's bytes or text through the service.
  virtual std::string ReadFileData(const DecryptFileInfo& fileInfo) = 0;
  virtual std::string ReadFileText(const DecryptFileInfo& fileInfo) = 0;
};

// Where a package's files are read from.
struct FileSystemParameters {
  enum class Kind { Editor, Buildin, Cache };
  Kind kind = Kind::Cache;
  // Editor: the simulated build's folder. Built-in: the package's folder in the streaming assets
  // (empty: "<StreamingAssetsPath>/Packages/<package>"). Cache: the package's cache folder (empty:
  // "<PersistentDataPath>/AssetPackages/<package>").
  std::string root{};
  std::shared_ptr<IRemoteServices> remote{};
  // None: bundles are read with AssetBundle::LoadFromFile at the manifest's offset.
  std::shared_ptr<IDecryptionServices> decryption{};

  static FileSystemParameters CreateDefaultEditorFileSystemParameters(std::string root);
  static FileSystemParameters CreateDefaultBuildinFileSystemParameters(std::shared_ptr<IDecryptionServices> decryption,
                                                                       std::string root = {});
  static FileSystemParameters CreateDefaultCacheFileSystemParameters(std::shared_ptr<IRemoteServices> remote,
                                                                     std::shared_ptr<IDecryptionServices> decryption,
                                                                     std::string root = {});
};

// The play modes' parameters.
struct EditorSimulateModeParameters {
  FileSystemParameters EditorFileSystemParameters{};
};
struct OfflinePlayModeParameters {
  FileSystemParameters BuildinFileSystemParameters{};
};
struct HostPlayModeParameters {
  // Bundles shipped with the app, used before the cache when present.
  std::optional<FileSystemParameters> BuildinFileSystemParameters{};
  FileSystemParameters CacheFileSystemParameters{};
};
using InitializeParameters = std::variant<EditorSimulateModeParameters, OfflinePlayModeParameters, HostPlayModeParameters>;

}  // namespace Platform::Assets
