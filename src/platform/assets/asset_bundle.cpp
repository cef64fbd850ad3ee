/*
 * Loads a bundle file into a map from location to entry, refusing it when its digest differs, and
 * answers lookups from memory.
 */
#include "platform/assets/asset_bundle.h"

#include "platform/async/thread_pool.h"
#include "platform/base/errors.h"
#include "platform/base/files.h"
#include "platform/crypto/digest.h"

namespace Platform::Assets {

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::string& path, std::string_view sha256,
                                                       uint64_t offset) {
  std::string bytes = Files::ReadAll(path);
  // The digest covers the whole file, the bytes before offset included, and is compared before
  // ReadBundle parses any of it.
  if (Crypto::Sha256(bytes) != sha256)
    throw CryptographicException("The bundle file " + path + " does not match its SHA-256.");
  return std::make_shared<AssetBundle>(ReadBundle(bytes, offset));
}

Task<std::shared_ptr<AssetBundle>> AssetBundle::LoadFromFileAsync(std::string path, std::string sha256,
                                                                  uint64_t offset) {
  // The lambda owns its strings, since the caller's may be gone when the pool runs it.
  return RunOnThreadPool([path = std::move(path), sha256 = std::move(sha256), offset] {
    return LoadFromFile(path, sha256, offset);
  });
}

AssetBundle::AssetBundle(std::vector<BundleEntry> entries) {
  for (auto& entry : entries) {
    std::string location = entry.location;
    // The first entry wins when a location repeats. The key is a separate string, so the stored
    // entry keeps its own location.
    entries_.emplace(std::move(location), std::move(entry));
  }
}

bool AssetBundle::Contains(std::string_view location) const { return entries_.find(location) != entries_.end(); }

std::optional<BundleEntry> AssetBundle::Find(std::string_view location) const {
  auto it = entries_.find(location);
  if (it == entries_.end()) return std::nullopt;
  return it->second;
}

}  // namespace Platform::Assets
