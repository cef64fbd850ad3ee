#include "platform/assets/package_builder.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "platform/assets/asset_settings.h"
#include "platform/base/errors.h"
#include "platform/base/files.h"
#include "platform/crypto/base64.h"
#include "platform/crypto/digest.h"
#include "platform/crypto/random.h"
#include "platform/crypto/signature.h"
#include "platform/json/json.h"

namespace Platform::Assets {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSceneSuffix = ".scene";

std::string BundleNameOf(const std::string& location) {
  std::string name;
  for (char c : location)
    name.push_back(IsSafeNameCharacter(c) ? static_cast<char>(std::tolower(static_cast<unsigned char>(c))) : '_');
  // Long locations keep a readable start and a digest, within the name limit.
  if (name.size() > 100) name = name.substr(0, 80) + "-" + Crypto::Hex(Crypto::Sha256(location)).substr(0, 16);
  return name + ".bundle";
}

}  // namespace

PackageManifest BuildPackage(const PackageBuildOptions& options) {
  if (!IsSafeFileName(options.package)) throw ArgumentException("The package name is not a safe file name.", "package");
  if (!IsSafeFileName(options.version)) throw ArgumentException("The version is not a safe file name.", "version");
  if (options.private_key.size() != Crypto::kEd25519KeySize)
    throw ArgumentException("The signing key is not a 32-byte Ed25519 key.", "private_key");

  std::vector<std::string> relative;
  std::error_code error;
  for (fs::recursive_directory_iterator it(options.source_folder, error), end; !error && it != end; it.increment(error))
    if (it->is_regular_file()) relative.push_back(fs::relative(it->path(), options.source_folder).generic_string());
  if (error) throw IOException("The source folder " + options.source_folder + " cannot be read: " + error.message());
  if (relative.empty()) throw ArgumentException("The source folder holds no files.", "source_folder");
  std::sort(relative.begin(), relative.end());

  PackageManifest manifest{.Package = options.package, .Version = options.version,
                           .BundleOffset = options.leading_bytes};
  std::set<std::string> names;
  for (const auto& path : relative) {
    std::string data = Files::ReadAll(options.source_folder + "/" + path);
    BundleEntry entry{.location = path, .kind = AssetKind::Raw, .data = data};
    if (path.size() > kSceneSuffix.size() && path.ends_with(kSceneSuffix)) {
      entry.location = path.substr(0, path.size() - kSceneSuffix.size());
      entry.kind = AssetKind::Scene;
    }
    std::string name = BundleNameOf(entry.location);
    for (int n = 2; !names.insert(name).second; ++n) name = BundleNameOf(entry.location + "-" + std::to_string(n));
    std::string file = WriteBundle({entry}, Crypto::RandomBytes(options.leading_bytes));
    Files::WriteAtomic(options.output_folder + "/" + name, file);
    manifest.Bundles.push_back({.Name = name,
                                .Size = file.size(),
                                .Sha256 = Crypto::Hex(Crypto::Sha256(file)),
                                .Assets = {{.Location = entry.location,
                                            .Kind = entry.kind,
                                            .Size = data.size(),
                                            .Sha256 = Crypto::Hex(Crypto::Sha256(data))}}});
  }

  std::string manifest_text = Json::Write(manifest, {.indent = true});
  std::string signature = Crypto::Base64Encode(Crypto::Ed25519Sign(options.private_key, manifest_text));
  Files::WriteAtomic(options.output_folder + "/" + ManifestFileName(options.package, options.version), manifest_text);
  Files::WriteAtomic(options.output_folder + "/" + SignatureFileName(options.package, options.version), signature + "\n");
  Files::WriteAtomic(options.output_folder + "/" + VersionFileName(options.package), options.version + "\n");
  return manifest;
}

}  // namespace Platform::Assets
