/*
 * Builds signed packages under a temp folder and hands the results to tests. Content goes into one
 * source folder per package name, while the built files of every package share one flat output
 * folder, which serving, copying, reading and overwriting work on. A build therefore has to come
 * before there is anything to serve or copy.
 */
#include "platform/assets/testing/package_source.h"

#include <filesystem>

#include "platform/assets/asset_settings.h"
#include "platform/base/files.h"
#include "platform/base/settings.h"
#include "platform/crypto/digest.h"

namespace Platform::Assets::Testing {

PackageSource::PackageSource(const Platform::Testing::TempDir& dir)
    : keys_(Crypto::Ed25519Generate()), source_(dir.Path() + "/package-source"), output_(dir.Path() + "/package-www") {
  AssetSettings::Define();
  // The public half of the pair whose private half Build passes on, so what this object signs
  // verifies under the overridden key.
  Settings::Override(std::string(kManifestPublicKey), Crypto::Hex(keys_.public_key));
  Settings::Override(std::string(kAllowInsecureRoot), "true");
  // Made here because iterating a missing folder throws, which Serve and CopyTo would otherwise do
  // before the first build.
  std::filesystem::create_directories(output_);
}

void PackageSource::Add(const std::string& package, const std::string& path, const std::string& data) {
  Files::WriteAtomic(source_ + "/" + package + "/" + path, data);
}

PackageManifest PackageSource::Build(const std::string& package, const std::string& version) {
  return BuildPackage({.package = package,
                       .version = version,
                       .source_folder = source_ + "/" + package,
                       .output_folder = output_,
                       .private_key = keys_.private_key});
}

void PackageSource::Serve(Platform::Testing::HttpServer& server, const std::string& prefix) const {
  for (const auto& entry : std::filesystem::directory_iterator(output_)) {
    if (!entry.is_regular_file()) continue;
    server.Reply("GET", prefix + "/" + entry.path().filename().string(),
                 {.body = Files::ReadAll(entry.path().string()), .content_type = "application/octet-stream"});
  }
}

void PackageSource::Overwrite(const std::string& file_name, const std::string& data) const {
  Files::WriteAtomic(output_ + "/" + file_name, data);
}

std::string PackageSource::Read(const std::string& file_name) const { return Files::ReadAll(output_ + "/" + file_name); }

void PackageSource::CopyTo(const std::string& folder) const {
  std::filesystem::create_directories(folder);
  // Takes the files of every package built so far. A repeated copy replaces the earlier files,
  // where copy_file would by default fail on an existing one.
  for (const auto& entry : std::filesystem::directory_iterator(output_))
    std::filesystem::copy_file(entry.path(), folder + "/" + entry.path().filename().string(),
                               std::filesystem::copy_options::overwrite_existing);
}

}  // namespace Platform::Assets::Testing
