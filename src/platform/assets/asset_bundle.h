// A loaded bundle: the engine's view of a bundle file, read whole into memory and checked
// before anything in it is used.
//
//   auto bundle = AssetBundle::LoadFromFile(path, sha256, 32);   // throws when it does not check out
//   std::string bytes = bundle->LoadRaw("Assets/ResourcesNew/HotUpdateDlls/MainScripts.dll.bytes");
//
// LoadFromFile reads the file, compares the SHA-256 of all its bytes with the expected digest
// (the raw 32 bytes, from a verified manifest) and reads the container from offset. Failures:
// FileNotFoundException / IOException for the file, CryptographicException when the digest
// differs, FormatException for a damaged container. LoadFromFileAsync does the same on the
// thread pool. Loaded bundles are plain values: any thread.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/assets/bundle_format.h"
#include "platform/async/task.h"

namespace Platform::Assets {

class AssetBundle {
 public:
  static std::shared_ptr<AssetBundle> LoadFromFile(const std::string& path, std::string_view sha256, uint64_t offset);
  static Task<std::shared_ptr<AssetBundle>> LoadFromFileAsync(std::string path, std::string sha256, uint64_t offset);

  explicit AssetBundle(std::vector<BundleEntry> entries);

  bool Contains(std::string_view location) const;
  // The entry at location; nullopt when the bundle has none.
  std::optional<BundleEntry> Find(std::string_view location) const;

 private:
  std::map<std::string, BundleEntry, std::less<>> entries_;
};

}  // namespace Platform::Assets
