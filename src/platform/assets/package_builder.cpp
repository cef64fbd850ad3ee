#include "platform/assets/package_builder.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <utility>
#include <vector>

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

// Bundle names that the manifests already in folder give (other versions, other packages): a
// new build leaves those files as they are. A manifest that cannot be read leaves its files
// unknown, so the build stops rather than risk them.
std::set<std::string> PublishedBundleNames(const fs::path& folder) {
  std::set<std::string> names;
  std::error_code error;
  if (!fs::is_directory(folder, error)) return names;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (it->path().extension() != ".manifest" || !it->is_regular_file()) continue;
    PackageManifest published;
    try {
      published = Json::Parse<PackageManifest>(Files::ReadAll(it->path().string()));
    } catch (const std::exception& e) {
      throw IOException("The published manifest " + it->path().filename().string() +
                        " cannot be read, so the files it names cannot be kept safe: " + e.what());
    }
    for (const auto& bundle : published.Bundles) names.insert(bundle.Name);
  }
  if (error) throw IOException("The output folder " + folder.string() + " cannot be read: " + error.message());
  return names;
}

// A folder of its own beside the output (the same file system, so its files move in by
// rename), removed with whatever is left in it.
class Staging {
 public:
  explicit Staging(const fs::path& output) {
    std::error_code error;
    fs::create_directories(output.parent_path(), error);
    for (int attempt = 0; attempt < 8 && path_.empty(); ++attempt) {
      fs::path candidate =
          output.parent_path() / ("." + output.filename().string() + ".staging-" + Crypto::Hex(Crypto::RandomBytes(6)));
      if (fs::create_directory(candidate, error) && !error) path_ = candidate;
    }
    if (path_.empty())
      throw IOException("No staging folder can be made beside " + output.string() +
                        (error ? ": " + error.message() : "."));
  }
  ~Staging() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  Staging(const Staging&) = delete;
  Staging& operator=(const Staging&) = delete;

  fs::path File(const std::string& name) const { return path_ / name; }
  // Where a file that a move replaced waits until the build has succeeded.
  fs::path Replaced(const std::string& name) const { return path_ / (".replaced." + name); }

 private:
  fs::path path_;
};

// Moves the staged files into the output in order (the version file last, so clients see the
// new version only once everything it needs is there). On a failure the files moved so far go
// back: new ones are removed, replaced ones restored.
void Publish(const Staging& staging, const fs::path& output, const std::vector<std::string>& order) {
  std::error_code error;
  const bool made_output = !fs::exists(output, error);
  std::vector<std::pair<std::string, bool>> moved;  // name, whether it replaced a file
  try {
    fs::create_directories(output);
    for (const auto& name : order) {
      const fs::path target = output / name;
      const bool replaces = fs::is_regular_file(target, error);
      if (replaces) fs::create_hard_link(target, staging.Replaced(name));
      fs::rename(staging.File(name), target);
      moved.emplace_back(name, replaces);
    }
  } catch (const std::exception& e) {
    for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
      if (it->second)
        fs::rename(staging.Replaced(it->first), output / it->first, error);
      else
        fs::remove(output / it->first, error);
    }
    if (made_output) fs::remove(output, error);
    throw IOException("The package could not be moved into " + output.string() + ": " + e.what());
  }
  // Make the moves themselves durable.
  int fd = ::open(output.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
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

  fs::path output = fs::absolute(options.output_folder).lexically_normal();
  if (!output.has_filename()) output = output.parent_path();
  const std::set<std::string> published = PublishedBundleNames(output);
  Staging staging(output);

  PackageManifest manifest{.Package = options.package, .Version = options.version,
                           .BundleOffset = options.leading_bytes};
  std::set<std::string> names;
  std::vector<std::string> order;
  for (const auto& path : relative) {
    std::string data = Files::ReadAll(options.source_folder + "/" + path);
    BundleEntry entry{.location = path, .kind = AssetKind::Raw, .data = data};
    if (path.size() > kSceneSuffix.size() && path.ends_with(kSceneSuffix)) {
      entry.location = path.substr(0, path.size() - kSceneSuffix.size());
      entry.kind = AssetKind::Scene;
    }
    std::string name = BundleNameOf(entry.location);
    for (int n = 2; published.contains(name) || !names.insert(name).second; ++n)
      name = BundleNameOf(entry.location + "-" + std::to_string(n));
    std::string file = WriteBundle({entry}, Crypto::RandomBytes(options.leading_bytes));
    Files::WriteAtomic(staging.File(name), file);
    order.push_back(name);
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
  for (auto [name, text] : {std::pair{ManifestFileName(options.package, options.version), manifest_text},
                             {SignatureFileName(options.package, options.version), signature + "\n"},
                             {VersionFileName(options.package), options.version + "\n"}}) {
    Files::WriteAtomic(staging.File(name), text);
    order.push_back(name);
  }
  Publish(staging, output, order);
  return manifest;
}

}  // namespace Platform::Assets
