/*
 * Ties one package together: where its files live, which manifest is current, and how assets are
 * loaded from its bundles. The calls build on each other: initialising picks the mode and folders,
 * the version request finds a version, the manifest update verifies and installs its manifest, the
 * downloader fills the cache in Host mode, and loads then look up locations in that manifest. Each
 * asynchronous step returns an operation at once and completes it on the main thread, with
 * failures turned into its error text. Loads check the asset's bytes against the manifest before
 * they use them.
 */
#include "platform/assets/resource_package.h"

#include <filesystem>

#include "platform/assets/asset_settings.h"
#include "platform/assets/package_files.h"
#include "platform/async/main_thread.h"
#include "platform/base/clock.h"
#include "platform/base/date_time.h"
#include "platform/base/errors.h"
#include "platform/base/files.h"
#include "platform/base/text.h"
#include "platform/crypto/digest.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/ui/templates.h"

namespace Platform::Assets {
namespace {

// Joins several lambdas into one object for std::visit, which picks the one whose parameter type
// matches the alternative held.
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

std::string Join(const std::string& folder, const std::string& name) { return folder + "/" + name; }

// Widened to 64 bits before multiplying, since 3000000 seconds in milliseconds would no longer fit
// an int.
std::chrono::milliseconds Seconds(int seconds) { return std::chrono::milliseconds(int64_t{seconds} * 1000); }

bool IsWebUrl(const std::string& url) {
  std::string lower = Text::ToLowerAscii(url.substr(0, 8));
  return lower.starts_with("http://") || lower.starts_with("https://");
}

std::string TimeTicks() { return std::to_string(DateTime::UtcNow().Ticks()); }

// Checks the asset's own bytes, apart from the digest of the whole bundle, so it also covers data
// that came through a decryption service.
void CheckAsset(const ManifestAsset& asset, const std::string& data) {
  if (data.size() != asset.Size || Crypto::Hex(Crypto::Sha256(data)) != asset.Sha256)
    throw CryptographicException("The asset " + asset.Location + " does not match its SHA-256.");
}

}  // namespace

FileSystemParameters FileSystemParameters::CreateDefaultEditorFileSystemParameters(std::string root) {
  return {.kind = Kind::Editor, .root = std::move(root)};
}
FileSystemParameters FileSystemParameters::CreateDefaultBuildinFileSystemParameters(
    std::shared_ptr<IDecryptionServices> decryption, std::string root) {
  return {.kind = Kind::Buildin, .root = std::move(root), .decryption = std::move(decryption)};
}
FileSystemParameters FileSystemParameters::CreateDefaultCacheFileSystemParameters(
    std::shared_ptr<IRemoteServices> remote, std::shared_ptr<IDecryptionServices> decryption, std::string root) {
  return {.kind = Kind::Cache, .root = std::move(root), .remote = std::move(remote), .decryption = std::move(decryption)};
}

ResourcePackage::ResourcePackage(std::string name) : name_(std::move(name)) {}

EOperationStatus ResourcePackage::InitializeStatus() const { return init_ ? init_->Status() : EOperationStatus::None; }

std::shared_ptr<InitializationOperation> ResourcePackage::InitializeAsync(InitializeParameters parameters) {
  auto op = std::make_shared<InitializationOperation>();
  // Stored before anything can fail, so InitializeStatus reports this attempt. The old manifest
  // goes too, since it belonged to the earlier mode and folders.
  init_ = op;
  manifest_.reset();
  std::string error;
  try {
    if (!IsSafeFileName(name_)) throw ArgumentException("The package name " + name_ + " is not a safe file name.");
    // The alternative held by the parameters decides the mode. Each branch sets the fields its
    // mode uses.
    std::visit(Overloaded{
                   [&](const EditorSimulateModeParameters& p) {
                     if (p.EditorFileSystemParameters.root.empty())
                       throw ArgumentException("The editor file system needs a root.");
                     mode_ = Mode::Editor;
                     root_ = p.EditorFileSystemParameters.root;
                     decryption_ = p.EditorFileSystemParameters.decryption;
                   },
                   [&](const OfflinePlayModeParameters& p) {
                     mode_ = Mode::Offline;
                     const auto& fs = p.BuildinFileSystemParameters;
                     // In this mode the built-in folder is the root itself, so loads and manifest
                     // reads go straight to it.
                     root_ = fs.root.empty() ? Application::StreamingAssetsPath() + "/Packages/" + name_ : fs.root;
                     decryption_ = fs.decryption;
                   },
                   [&](const HostPlayModeParameters& p) {
                     const auto& cache = p.CacheFileSystemParameters;
                     // Checked before any Host field is set, because later steps in this mode call
                     // the remote services without testing for null.
                     if (!cache.remote) throw ArgumentException("The cache file system needs remote services.");
                     mode_ = Mode::Host;
                     remote_ = cache.remote;
                     decryption_ = cache.decryption;
                     if (cache.root.empty()) {
                       std::string packages = Application::PersistentDataPath() + "/AssetPackages";
                       // The shared parent is made private first, and the package's own folder
                       // below it a few lines on.
                       Files::EnsurePrivateFolder(packages);
                       root_ = packages + "/" + name_;
                     } else {
                       root_ = cache.root;
                     }
                     Files::EnsurePrivateFolder(root_);
                     // Cleared first, so a folder from an earlier initialisation is not searched
                     // when this one names none.
                     buildin_root_.clear();
                     if (p.BuildinFileSystemParameters) {
                       const auto& buildin = *p.BuildinFileSystemParameters;
                       buildin_root_ = buildin.root.empty()
                                           ? Application::StreamingAssetsPath() + "/Packages/" + name_
                                           : buildin.root;
                     }
                   },
               },
               parameters);
  } catch (...) {
    // A branch may have set its mode before it threw, for instance when a folder could not be
    // made. Going back to None makes the later requests fail with a clear message.
    mode_ = Mode::None;
    error = DescribeException(std::current_exception());
  }
  // Posted even when the result is already known, so the caller gets the operation before it
  // completes.
  MainThread::Post([op, error] { error.empty() ? op->Succeed() : op->Fail(error); });
  return op;
}

// The source of the version, manifest and signature files. Outside Host mode they are read from
// the root folder. In Host mode the main address is tried once, then the fallback once. No size is
// passed on, as none is known yet for these files.
Task<std::string> ResourcePackage::FetchPackageFile(std::string fileName, std::chrono::milliseconds timeout,
                                                    bool noCache) const {
  if (mode_ != Mode::Host) return detail::ReadLocal(Join(root_, fileName));
  auto remote = remote_;
  // Captures copies and not this, so the fetch does not depend on the package staying alive.
  auto fetch = [remote, fileName, timeout, noCache](bool fallback) {
    std::string url = fallback ? remote->GetRemoteFallbackURL(fileName) : remote->GetRemoteMainURL(fileName);
    // The changing query value keeps caches from answering with an old copy. File addresses are
    // left out because there the added text would become part of the path. An address that already
    // has a query gets "&t=".
    if (noCache && IsWebUrl(url)) url += (url.find('?') == std::string::npos ? "?t=" : "&t=") + TimeTicks();
    return detail::FetchUrl(url, timeout);
  };
  struct Run {
    // The fetch function is a parameter, so it is copied into the coroutine frame. A coroutine
    // lambda would leave its captures in an object that is gone once the outer function returns.
    static Task<std::string> Go(decltype(fetch) fetch) {
      std::exception_ptr first;
      try {
        co_return co_await fetch(false);
      } catch (...) {
        // Only stored here, because co_await is not allowed inside a catch block. The fallback
        // therefore has a try of its own.
        first = std::current_exception();
      }
      try {
        co_return co_await fetch(true);
      } catch (...) {
      }
      // When both addresses fail, the main one's error is reported and the fallback's is dropped.
      std::rethrow_exception(first);
    }
  };
  return Run::Go(std::move(fetch));
}

std::shared_ptr<RequestPackageVersionOperation> ResourcePackage::RequestPackageVersionAsync(bool appendTimeTicks,
                                                                                            int timeoutSeconds) {
  auto op = std::make_shared<RequestPackageVersionOperation>();
  Forget(RunVersion(op, appendTimeTicks, Seconds(timeoutSeconds)), "package version");
  return op;
}

// Reads the version file and leaves the trimmed text in the operation. That text is not signed,
// but a manifest for it must still verify in RunManifest.
Task<void> ResourcePackage::RunVersion(std::shared_ptr<RequestPackageVersionOperation> op, bool appendTimeTicks,
                                       std::chrono::milliseconds timeout) {
  // Keeps the package alive until the request ends, even if the caller lets go of it.
  auto self = shared_from_this();
  std::string error;
  try {
    if (self->mode_ == Mode::None) throw InvalidOperationException("The package is not initialised.");
    std::string text = co_await self->FetchPackageFile(VersionFileName(self->name_), timeout, appendTimeTicks);
    std::string version(Text::Trim(text));
    // The version becomes part of the manifest's file name, so text with unsuitable characters
    // must stop here.
    if (!IsSafeFileName(version)) throw FormatException("The package version is not a safe file name.");
    op->PackageVersion = version;
  } catch (...) {
    error = DescribeException(std::current_exception());
  }
  // Both outcomes meet here, outside the catch block where co_await could not stand, so the
  // operation completes on the main thread.
  co_await SwitchToMainThread{};
  error.empty() ? op->Succeed() : op->Fail(error);
}

std::shared_ptr<UpdatePackageManifestOperation> ResourcePackage::UpdatePackageManifestAsync(std::string packageVersion,
                                                                                            int timeoutSeconds) {
  auto op = std::make_shared<UpdatePackageManifestOperation>();
  Forget(RunManifest(op, std::move(packageVersion), Seconds(timeoutSeconds)), "package manifest");
  return op;
}

// Installs the manifest of one version, from the cache if that copy verifies, otherwise through
// FetchPackageFile. Every mode goes through VerifyManifest, local folders included. On failure the
// manifest already in use stays in place.
Task<void> ResourcePackage::RunManifest(std::shared_ptr<UpdatePackageManifestOperation> op, std::string version,
                                        std::chrono::milliseconds timeout) {
  auto self = shared_from_this();
  std::string error;
  try {
    if (self->mode_ == Mode::None) throw InvalidOperationException("The package is not initialised.");
    // Checked before the version goes into any path, as it comes straight from the caller.
    if (!IsSafeFileName(version)) throw FormatException("The package version is not a safe file name.");
    const std::string key = AssetSettings::ManifestPublicKey();
    const std::string manifest_name = ManifestFileName(self->name_, version);
    const std::string signature_name = SignatureFileName(self->name_, version);
    std::optional<PackageManifest> manifest;
    if (self->mode_ == Mode::Host) {
      // A manifest cached by an earlier run is used when it still verifies.
      try {
        std::string bytes = Files::ReadAll(Join(self->root_, manifest_name));
        std::string signature = Files::ReadAll(Join(self->root_, signature_name));
        // A missing, damaged or wrongly signed copy only leaves the manifest empty, and the fetch
        // below then replaces it.
        manifest = VerifyManifest(bytes, signature, key, self->name_, version);
      } catch (...) {
      }
    }
    if (!manifest) {
      std::string bytes = co_await self->FetchPackageFile(manifest_name, timeout, false);
      std::string signature = co_await self->FetchPackageFile(signature_name, timeout, false);
      // Passing the version on makes a root that answers with another version's signed manifest
      // fail here.
      manifest = VerifyManifest(bytes, signature, key, self->name_, version);
      // Written only after verifying, and with the exact bytes received, because the signature
      // covers those bytes and not the parsed record.
      if (self->mode_ == Mode::Host) {
        Files::WriteAtomic(Join(self->root_, manifest_name), bytes, 0600);
        Files::WriteAtomic(Join(self->root_, signature_name), signature, 0600);
      }
    }
    // The switch comes before the assignment because loads and the downloader read this pointer on
    // the main thread without a lock.
    co_await SwitchToMainThread{};
    self->manifest_ = std::make_shared<const PackageManifest>(std::move(*manifest));
  } catch (...) {
    error = DescribeException(std::current_exception());
  }
  co_await SwitchToMainThread{};
  error.empty() ? op->Succeed() : op->Fail(error);
}

// Lists the bundles that neither the cache nor the built-in folder holds intact. In other modes,
// or without a manifest, the list is empty and the downloader simply succeeds once started.
std::shared_ptr<ResourceDownloaderOperation> ResourcePackage::CreateResourceDownloader(int downloadingMaxNumber,
                                                                                       int failedTryAgain,
                                                                                       int timeoutSeconds) {
  std::vector<DownloadItem> items;
  if (mode_ == Mode::Host && manifest_) {
    for (const auto& bundle : manifest_->Bundles) {
      // Turned into raw bytes, the form the downloader compares. VerifyManifest has already
      // required 64 hex digits, so the empty value does not come up for an accepted manifest.
      std::string sha = Crypto::FromHex(bundle.Sha256).value_or("");
      auto present = [&](const std::string& folder) {
        // The built-in folder is optional, and joining an empty one would give a path at the file
        // system root.
        if (folder.empty()) return false;
        std::string path = Join(folder, bundle.Name);
        std::error_code ec;
        // The cheap size test comes before reading and hashing the file. A missing file sets ec
        // and counts as absent.
        if (std::filesystem::file_size(path, ec) != bundle.Size || ec) return false;
        try {
          return Crypto::Sha256(Files::ReadAll(path)) == sha;
        } catch (...) {
          // A file that cannot be read is treated as absent and downloaded again, so one bad file
          // does not stop the listing.
          return false;
        }
      };
      if (present(root_) || present(buildin_root_)) continue;
      items.push_back({.file_name = bundle.Name,
                       .main_url = remote_->GetRemoteMainURL(bundle.Name),
                       .fallback_url = remote_->GetRemoteFallbackURL(bundle.Name),
                       .destination = Join(root_, bundle.Name),
                       .size = bundle.Size,
                       .sha256 = sha});
    }
  }
  return std::make_shared<ResourceDownloaderOperation>(name_, std::move(items), downloadingMaxNumber, failedTryAgain,
                                                       Seconds(timeoutSeconds));
}

// The pointers lead into the current manifest, so a caller that suspends must copy what it needs
// first. A location of the other kind counts as not found.
ResourcePackage::Located ResourcePackage::Locate(const std::string& location, AssetKind kind) const {
  if (!manifest_) throw FileNotFoundException("Package " + name_ + " has no manifest yet.");
  auto [bundle, asset] = manifest_->FindAsset(location);
  if (!asset || asset->Kind != kind)
    throw FileNotFoundException("Package " + name_ + " holds no " + (kind == AssetKind::Scene ? "scene" : "raw file") +
                                " at " + location + ".");
  return {bundle, asset};
}

// A file in the cache wins over the built-in one. If neither exists, the cache path is returned
// and the load fails on it. Only existence is tested here; the content is covered by the digest
// passed along in FileInfo.
std::string ResourcePackage::BundlePath(const ManifestBundle& bundle) const {
  std::string path = Join(root_, bundle.Name);
  if (mode_ == Mode::Host && !buildin_root_.empty() && !Files::Exists(path) &&
      Files::Exists(Join(buildin_root_, bundle.Name)))
    return Join(buildin_root_, bundle.Name);
  return path;
}

// FileLoadCRC carries the 32 raw bytes of the bundle's SHA-256, decoded from the manifest's 64 hex
// digits.
DecryptFileInfo ResourcePackage::FileInfo(const ManifestBundle& bundle) const {
  return {.BundleName = bundle.Name, .FileLoadPath = BundlePath(bundle),
          .FileLoadCRC = Crypto::FromHex(bundle.Sha256).value_or("")};
}

// Throws on any failure instead of returning an empty handle, unlike LoadSceneAsync, which reports
// through its operation.
RawFileHandle ResourcePackage::LoadRawFileSync(const std::string& location) {
  Located found = Locate(location, AssetKind::Raw);
  DecryptFileInfo info = FileInfo(*found.bundle);
  // A decryption service gets only the file info and opens the bundle by itself. The plain loader
  // is also told how many leading bytes to skip.
  auto bundle = decryption_ ? decryption_->LoadAssetBundle(info)
                            : AssetBundle::LoadFromFile(info.FileLoadPath, info.FileLoadCRC, manifest_->BundleOffset);
  // A null bundle and a missing entry end in the same error. The kind is compared again because
  // the manifest and the bundle each state their own.
  auto entry = bundle ? bundle->Find(location) : std::nullopt;
  if (!entry || entry->kind != AssetKind::Raw)
    throw FormatException("The bundle " + found.bundle->Name + " lacks the raw file " + location + ".");
  CheckAsset(*found.asset, entry->data);
  return RawFileHandle(std::move(entry->data));
}

// Looks the scene up at once, then loads, checks and builds it in a coroutine. The returned handle
// succeeds only after the scene's objects exist.
std::shared_ptr<SceneHandle> ResourcePackage::LoadSceneAsync(const std::string& location, LoadSceneMode sceneMode,
                                                             LocalPhysicsMode, bool, uint32_t) {
  auto op = std::make_shared<SceneHandle>();
  op->SceneName = location;
  struct Run {
    // The asset entry is taken by value, since a manifest update during the load could free the
    // one the lookup pointed to.
    static Task<void> Go(std::shared_ptr<SceneHandle> op, Task<std::shared_ptr<AssetBundle>> load,
                         ManifestAsset asset, LoadSceneMode mode) {
      std::string error;
      try {
        auto bundle = co_await load;
        auto entry = bundle ? bundle->Find(asset.Location) : std::nullopt;
        if (!entry || entry->kind != AssetKind::Scene)
          throw FormatException("The bundle lacks the scene " + asset.Location + ".");
        CheckAsset(asset, entry->data);
        auto tpl = UI::Template::Parse(asset.Location, entry->data);
        // Shared between this coroutine and the copies of build, because the registered one can
        // outlive this call.
        auto failure = std::make_shared<std::exception_ptr>();
        auto build = [tpl, failure] {
          try {
            auto root = UI::Instantiate(tpl);
            root->SetName(tpl->Root().name);
          } catch (...) {
            *failure = std::current_exception();
            throw;
          }
        };
        // Instantiating objects and changing scenes belong on the main thread, while the load may
        // have resumed this coroutine elsewhere.
        co_await SwitchToMainThread{};
        // Single goes through the engine, which gets the scene under its location and then
        // switches to it. Any other mode builds the objects directly, in addition to what is
        // already there.
        if (mode == LoadSceneMode::Single) {
          Engine::RegisterScene(asset.Location, build);
          Engine::LoadScene(asset.Location);
        } else {
          build();
        }
        // Reached after LoadScene has returned, so a failed build fails the operation instead of
        // passing as a success.
        if (*failure) std::rethrow_exception(*failure);
      } catch (...) {
        error = DescribeException(std::current_exception());
      }
      co_await SwitchToMainThread{};
      error.empty() ? op->Succeed() : op->Fail(error);
    }
  };
  try {
    Located found = Locate(location, AssetKind::Scene);
    DecryptFileInfo info = FileInfo(*found.bundle);
    auto load = decryption_ ? decryption_->LoadAssetBundleAsync(info)
                            : AssetBundle::LoadFromFileAsync(info.FileLoadPath, info.FileLoadCRC, manifest_->BundleOffset);
    // Only here does the coroutine take over. Errors thrown before this point, such as an unknown
    // location, go to the catch below.
    Forget(Run::Go(op, std::move(load), *found.asset, sceneMode), "scene load");
  } catch (...) {
    // Posted so that even an immediate failure arrives after the caller has the handle, as every
    // other outcome does.
    MainThread::Post([op, error = DescribeException(std::current_exception())] { op->Fail(error); });
  }
  return op;
}

}  // namespace Platform::Assets
