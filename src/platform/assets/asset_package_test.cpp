#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/assets/asset_settings.h"
#include "platform/assets/asset_system.h"
#include "platform/assets/bundle_format.h"
#include "platform/assets/testing/package_source.h"
#include "platform/base/errors.h"
#include "platform/base/files.h"
#include "platform/base/settings.h"
#include "platform/crypto/base64.h"
#include "platform/crypto/digest.h"
#include "platform/crypto/signature.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/json/json.h"
#include "testing/http_server.h"
#include "testing/test_engine.h"

namespace Platform::Assets {
namespace {

using Platform::Testing::HttpServer;
using Platform::Testing::TestEngine;
using Testing::PackageSource;

// Must equal the location of the first asset that HostSetup adds, because the tests look that
// asset up by this name.
constexpr const char* kModule = "Assets/ResourcesNew/HotUpdateDlls/MainScripts.dll.bytes";

class RootServices : public IRemoteServices {
 public:
  RootServices(std::string main, std::string fallback) : main_(std::move(main)), fallback_(std::move(fallback)) {}
  std::string GetRemoteMainURL(const std::string& name) override { return main_ + "/" + name; }
  std::string GetRemoteFallbackURL(const std::string& name) override { return fallback_ + "/" + name; }

 private:
  std::string main_, fallback_;
};

// The mask drops the file type and special bits, so a regular file's 0100600 compares as 0600. If
// stat fails, the failure is recorded and the zeroed struct gives mode 0.
int ModeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 0777;
}

// True means that the operation ended, not that it succeeded; callers check Status() separately.
bool Done(TestEngine& engine, const std::shared_ptr<AsyncOperationBase>& op) {
  return engine.RunUntil([&] { return op->IsDone(); });
}

// A package on a loopback root, initialised in host mode.
struct HostSetup {
  // Declared first because the initializer of packages reads it, and members are initialised in
  // order of declaration.
  TestEngine& engine;
  PackageSource packages{engine.Dir()};
  HttpServer server;
  std::shared_ptr<ResourcePackage> package;

  // Adds two assets, which become two bundles, and leaves the package created but not initialised.
  // Tests can therefore change settings or replace server replies before they call Init.
  explicit HostSetup(TestEngine& e) : engine(e) {
    packages.Add("HotUpdate", "Assets/ResourcesNew/HotUpdateDlls/MainScripts.dll.bytes", "module bytes");
    packages.Add("HotUpdate", "Assets/ResourcesNew/HotUpdateDlls/mscorlib.dll", "metadata");
    packages.Build("HotUpdate", "1.0.0");
    packages.Serve(server, "/cdn");
    AssetSystem::Initialize();
    package = AssetSystem::CreatePackage("HotUpdate");
  }
  std::string Root() const { return server.BaseUrl() + "/cdn"; }
  // Uses one root as both main and fallback. An ASSERT here returns from Init alone: the failure
  // is recorded, but the calling test goes on.
  void Init(const std::string& root) {
    auto remote = std::make_shared<RootServices>(root, root);
    auto init = package->InitializeAsync(HostPlayModeParameters{
        .CacheFileSystemParameters = FileSystemParameters::CreateDefaultCacheFileSystemParameters(remote, nullptr)});
    ASSERT_TRUE(Done(engine, init));
    ASSERT_EQ(init->Status(), EOperationStatus::Succeed) << init->Error();
  }
  // The version answer names the manifest to ask for, so that request must finish first and is
  // expected to succeed. The manifest operation is returned whatever its status, since some tests
  // want it to fail. EXPECT is used because ASSERT needs a function returning void.
  std::shared_ptr<UpdatePackageManifestOperation> Manifest() {
    auto version = package->RequestPackageVersionAsync();
    EXPECT_TRUE(Done(engine, version));
    EXPECT_EQ(version->Status(), EOperationStatus::Succeed) << version->Error();
    auto manifest = package->UpdatePackageManifestAsync(version->PackageVersion);
    EXPECT_TRUE(Done(engine, manifest));
    return manifest;
  }
  std::string CacheFolder() const { return engine.PersistentPath() + "/AssetPackages/HotUpdate"; }
};

TEST(AssetNames, OnlySafeNamesBecomeFileNames) {
  for (const char* ok : {"Main", "HotUpdate_1.0.2", "a-b.c", "x"}) EXPECT_TRUE(IsSafeFileName(ok)) << ok;
  for (const char* bad : {"", ".", "..", "a/b", "..\\x", "a b", "ü", "a%2e"}) EXPECT_FALSE(IsSafeFileName(bad)) << bad;
  // Length counts too: 129 characters are refused although each of them is allowed.
  EXPECT_FALSE(IsSafeFileName(std::string(129, 'a')));
}

TEST(BundleFormat, ReadsBehindItsLeadingBytesAndRefusesDamage) {
  // The length is passed explicitly because the data starts with a zero byte; built from the bare
  // literal, the string would be empty.
  std::vector<BundleEntry> entries{{"Assets/a.bytes", AssetKind::Raw, std::string("\0\1\2", 3)},
                                   {"Assets/Scenes/S", AssetKind::Scene, "S Text"}};
  // Puts 32 filler bytes before the container, so reads have to start at offset 32.
  std::string file = WriteBundle(entries, std::string(32, '\xAB'));
  auto read = ReadBundle(file, 32);
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0].data, std::string("\0\1\2", 3));
  EXPECT_EQ(read[1].kind, AssetKind::Scene);

  EXPECT_THROW(ReadBundle(file, 0), FormatException);              // the leading bytes are no container
  // One byte too few, one byte too many and an offset past the end must each be refused, so the
  // container has to end exactly where the file does.
  EXPECT_THROW(ReadBundle(file.substr(0, file.size() - 1), 32), FormatException);
  EXPECT_THROW(ReadBundle(file + "x", 32), FormatException);
  EXPECT_THROW(ReadBundle(file, file.size() + 1), FormatException);
  std::string huge = file;
  // Index 40 is eight bytes into the container. The inflated count must end in a FormatException;
  // a failed allocation would throw another type and fail the test.
  huge[32 + 8] = '\xff';  // entry count far beyond the bytes present
  EXPECT_THROW(ReadBundle(huge, 32), FormatException);
}

TEST(PackageManifest, UsedOnlyWhenItsSignatureVerifiesAndItsNamesAreSafe) {
  auto keys = Crypto::Ed25519Generate();
  // The signature covers the exact bytes of the text, so the same string has to be passed to
  // VerifyManifest, not one written anew.
  auto sign = [&](const std::string& text) { return Crypto::Base64Encode(Crypto::Ed25519Sign(keys.private_key, text)); };
  PackageManifest good{.Package = "Main", .Version = "1.0.0",
                       .Bundles = {{.Name = "a.bundle", .Size = 1, .Sha256 = std::string(64, 'a'),
                                    .Assets = {{.Location = "Assets/a", .Size = 1, .Sha256 = std::string(64, 'b')}}}}};
  std::string text = Json::Write(good);
  EXPECT_EQ(VerifyManifest(text, sign(text), keys.public_key, "Main", "1.0.0").Bundles.size(), 1u);

  // Returns the refusal's message, or "accepted" if there was none, so each case can check which
  // rule refused it. Only FormatException is caught; another type would leave the lambda and fail
  // the test.
  auto refused = [&](const std::string& manifest, const std::string& signature, const std::string& key,
                     const std::string& version) {
    try {
      VerifyManifest(manifest, signature, key, "Main", version);
    } catch (const FormatException& e) {
      return std::string(e.what());
    }
    return std::string("accepted");
  };
  std::string forged = text;
  forged.replace(forged.find("1.0.0"), 5, "1.0.1");
  // Asks for 1.0.1, the forged version, so the version matches and the old signature is what gives
  // the change away.
  EXPECT_NE(refused(forged, sign(text), keys.public_key, "1.0.1").find("signature does not verify"), std::string::npos);
  EXPECT_NE(refused(text, sign(text), "", "1.0.0").find("no manifest key"), std::string::npos);
  EXPECT_NE(refused(text, sign(text), Crypto::Ed25519Generate().public_key, "1.0.0").find("signature"), std::string::npos);
  // A valid signature is not enough: a manifest signed as 1.0.0 is refused when 2.0.0 was asked
  // for.
  EXPECT_NE(refused(text, sign(text), keys.public_key, "2.0.0").find("another version"), std::string::npos);

  // Changes a copy of the good manifest and signs it again with the right key, so the signature
  // holds and the changed field must cause the refusal. It asks for m.Version, so the "../1" case
  // fails on its name and not as another version.
  auto with = [&](auto change) {
    PackageManifest m = good;
    change(m);
    std::string t = Json::Write(m);
    return refused(t, sign(t), keys.public_key, m.Version);
  };
  EXPECT_NE(with([](auto& m) { m.Bundles[0].Name = "../../evil"; }).find("safe file name"), std::string::npos);
  EXPECT_NE(with([](auto& m) { m.Version = "../1"; }).find("safe file name"), std::string::npos);
  EXPECT_NE(with([](auto& m) { m.Package = "Other"; }).find("another package"), std::string::npos);
  EXPECT_NE(with([](auto& m) { m.Bundles.push_back(m.Bundles[0]); }).find("repeats"), std::string::npos);
  EXPECT_NE(with([](auto& m) { m.Bundles[0].Sha256 = "xyz"; }).find("SHA-256"), std::string::npos);
  // Correctly signed JSON that lacks the manifest's fields is still refused.
  EXPECT_NE(refused("{\"format\":1}", sign("{\"format\":1}"), keys.public_key, "1.0.0").find("not a manifest"),
            std::string::npos);
}

TEST(ResourcePackage, HostModeDownloadsCheckedFilesIntoAPrivateCacheOnce) {
  TestEngine engine;
  HostSetup host(engine);
  host.Init(host.Root());
  auto manifest = host.Manifest();
  ASSERT_EQ(manifest->Status(), EOperationStatus::Succeed) << manifest->Error();
  // The version file is the first thing fetched. Its target carries a "t" query, which path leaves
  // out.
  auto version_request = host.server.Requests().at(0);
  EXPECT_EQ(version_request.path, "/cdn/HotUpdate.version");
  EXPECT_TRUE(version_request.target.starts_with("/cdn/HotUpdate.version?t=")) << version_request.target;

  auto downloader = host.package->CreateResourceDownloader(10, 3, 60);
  EXPECT_EQ(downloader->TotalDownloadCount(), 2);
  // The callbacks capture these locals by reference, so they must outlive the download, and they
  // are set before BeginDownload so that no event is missed.
  std::vector<DownloadUpdateData> updates;
  std::vector<std::string> begun;
  std::optional<bool> finished;
  downloader->DownloadUpdateCallback = [&](const DownloadUpdateData& d) { updates.push_back(d); };
  downloader->DownloadFileBeginCallback = [&](const DownloadFileData& d) { begun.push_back(d.FileName); };
  downloader->DownloadFinishCallback = [&](const DownloaderFinishData& d) { finished = d.Succeed; };
  downloader->BeginDownload();
  ASSERT_TRUE(Done(engine, downloader));
  EXPECT_EQ(downloader->Status(), EOperationStatus::Succeed) << downloader->Error();
  EXPECT_EQ(finished, true);
  EXPECT_EQ(begun.size(), 2u);
  // One update arrives per finished file, and the last one must account for both files and the
  // full byte total.
  ASSERT_EQ(updates.size(), 2u);
  EXPECT_EQ(updates.back().CurrentDownloadCount, 2);
  EXPECT_EQ(updates.back().CurrentDownloadBytes, downloader->TotalDownloadBytes());

  EXPECT_EQ(host.package->LoadRawFileSync(kModule).GetRawFileData(), "module bytes");
  EXPECT_THROW(host.package->LoadRawFileSync("Assets/none"), FileNotFoundException);
  // Folders are open to the owner alone (0700) and so are the files in them (0600); a new kind of
  // cached file has to keep to this too.
  EXPECT_EQ(ModeOf(engine.PersistentPath() + "/AssetPackages"), 0700);
  EXPECT_EQ(ModeOf(host.CacheFolder()), 0700);
  for (const auto& entry : std::filesystem::directory_iterator(host.CacheFolder()))
    EXPECT_EQ(ModeOf(entry.path().string()), 0600) << entry.path();

  // Everything is cached and checks out: nothing to fetch, and the manifest comes from the cache.
  size_t requests = host.server.RequestCount();
  auto again = host.Manifest();
  EXPECT_EQ(again->Status(), EOperationStatus::Succeed);
  // Counts what is still missing from the cache, so a fully cached package gives 0 and sends no
  // request.
  EXPECT_EQ(host.package->CreateResourceDownloader(10, 3, 60)->TotalDownloadCount(), 0);
  EXPECT_EQ(host.server.RequestCount(), requests + 1);  // only the version

  // A cached bundle changed on disk is refused when read and fetched again by the next download.
  auto bundle = host.package->ActiveManifest()->FindAsset(kModule).first->Name;
  std::string cached = Files::ReadAll(host.CacheFolder() + "/" + bundle);
  // Flips one bit and keeps the length, so a comparison of sizes would not notice; the digest has
  // to.
  cached[cached.size() - 2] ^= 1;
  Files::WriteAtomic(host.CacheFolder() + "/" + bundle, cached);
  EXPECT_THROW(host.package->LoadRawFileSync(kModule), CryptographicException);
  // The count is 1 and not 2: the damaged bundle is wanted again, while the untouched one still
  // counts as cached.
  EXPECT_EQ(host.package->CreateResourceDownloader(10, 3, 60)->TotalDownloadCount(), 1);
}

TEST(ResourcePackage, AFileThatNeverChecksOutFailsTheDownloadAfterItsRetries) {
  TestEngine engine;
  HostSetup host(engine);
  // Read from the build output, since the test needs a bundle's name before the package has loaded
  // its manifest.
  auto manifest = Json::Parse<PackageManifest>(host.packages.Read(ManifestFileName("HotUpdate", "1.0.0")));
  const std::string bad_bundle = manifest.Bundles[0].Name;
  std::string bytes = host.packages.Read(bad_bundle);
  // Again one flipped bit at the same length, so the file arrives complete and fails on its
  // content.
  bytes.back() ^= 1;
  host.server.Reply("GET", "/cdn/" + bad_bundle, {.body = bytes});
  // The fallback root fails in another way, with a 404, so neither address can ever deliver the
  // file.
  host.server.Reply("GET", "/bad/" + bad_bundle, {.status = 404});
  auto remote = std::make_shared<RootServices>(host.Root(), host.server.BaseUrl() + "/bad");
  host.package->InitializeAsync(HostPlayModeParameters{
      .CacheFileSystemParameters = FileSystemParameters::CreateDefaultCacheFileSystemParameters(remote, nullptr)});
  ASSERT_EQ(host.Manifest()->Status(), EOperationStatus::Succeed);

  // One slot and three retries: the single slot makes it certain that the bad bundle, first in the
  // manifest, is tried before the other.
  auto downloader = host.package->CreateResourceDownloader(1, 3, 60);
  std::vector<DownloadErrorData> errors;
  std::optional<bool> finished;
  downloader->DownloadErrorCallback = [&](const DownloadErrorData& d) { errors.push_back(d); };
  downloader->DownloadFinishCallback = [&](const DownloaderFinishData& d) { finished = d.Succeed; };
  downloader->BeginDownload();
  ASSERT_TRUE(Done(engine, downloader));
  EXPECT_EQ(downloader->Status(), EOperationStatus::Failed);
  EXPECT_EQ(finished, false);
  // Four failed tries are reported as one error, after the last retry.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].FileName, bad_bundle);
  size_t tries = 0;
  // Matches on the end of the path, so requests under /cdn and under /bad both count: two of each
  // make the four.
  for (const auto& r : host.server.Requests()) tries += r.path.ends_with("/" + bad_bundle);
  EXPECT_EQ(tries, 4u);  // the first try and 3 retries, main and fallback in turn
  // With one slot, the file after the failed one is never started.
  EXPECT_EQ(downloader->CurrentDownloadCount(), 0);
  // Bytes that failed the check must not stay under the bundle's name, where a later run would
  // look for them.
  EXPECT_FALSE(Files::Exists(host.CacheFolder() + "/" + bad_bundle));
}

TEST(ResourcePackage, ABundleOfAnotherSizeThanSignedIsRefusedBeforeItIsRead) {
  // Runs the same case over both kinds of root, each with a fresh engine and server, so nothing
  // cached in the first round can help the second.
  for (bool local : {false, true}) {
    SCOPED_TRACE(local ? "file:// root" : "http root");
    TestEngine engine;
    HostSetup host(engine);
    std::string root = host.Root();
    if (local) {
      root = engine.Dir() / "root";
      // Works on a copy, so that the oversized file replaces one in this root and not in the build
      // output.
      std::filesystem::copy(host.packages.Output(), root);
    }
    host.Init(local ? "file://" + root : root);
    ASSERT_EQ(host.Manifest()->Status(), EOperationStatus::Succeed);
    const ManifestBundle& bundle = *host.package->ActiveManifest()->FindAsset(kModule).first;
    // Far more than signed: what a hostile or broken root might send.
    std::string larger = host.packages.Read(bundle.Name) + std::string(4 << 20, 'x');
    if (local)
      Files::WriteAtomic(root + "/" + bundle.Name, larger);
    else
      host.server.Reply("GET", "/cdn/" + bundle.Name, {.body = larger, .content_type = "application/octet-stream"});

    // With no retries the first refusal is final, which gives exactly one error to look at.
    auto downloader = host.package->CreateResourceDownloader(10, 0, 60);
    std::vector<DownloadErrorData> errors;
    downloader->DownloadErrorCallback = [&](const DownloadErrorData& d) { errors.push_back(d); };
    downloader->BeginDownload();
    ASSERT_TRUE(Done(engine, downloader));
    EXPECT_EQ(downloader->Status(), EOperationStatus::Failed);
    ASSERT_EQ(errors.size(), 1u);
    // The message must carry both sizes. The real one is the signed size plus the added 4 << 20 =
    // 4194304 bytes, if the served file had its signed size to begin with.
    const std::string expected = std::to_string(larger.size()) + " bytes where " + std::to_string(bundle.Size) +
                                 " were expected.";
    EXPECT_NE(errors[0].ErrorInfo.find(expected), std::string::npos) << errors[0].ErrorInfo;
  }
}

TEST(ResourcePackage, RemoteRootsMustBeHttpsUnlessInsecureRootsAreAllowed) {
  TestEngine engine;
  HostSetup host(engine);
  // Set after HostSetup and before Init, so it is in force for everything the package does with
  // its root.
  Settings::Override(std::string(kAllowInsecureRoot), "false");
  // Init itself still succeeds with a plain http root; the refusal comes with the first request
  // made through it.
  host.Init(host.Root());
  auto version = host.package->RequestPackageVersionAsync();
  ASSERT_TRUE(Done(engine, version));
  EXPECT_EQ(version->Status(), EOperationStatus::Failed);
  EXPECT_NE(version->Error().find("must be https"), std::string::npos) << version->Error();
  // Zero requests shows that the root was refused before anything was sent, not after an answer
  // came back.
  EXPECT_EQ(host.server.RequestCount(), 0u);

  // A file:// root is as local as it gets, and still needs the setting.
  Settings::Override(std::string(kAllowInsecureRoot), "true");
  host.Init("file://" + host.packages.Output());
  auto manifest = host.Manifest();
  EXPECT_EQ(manifest->Status(), EOperationStatus::Succeed) << manifest->Error();
}

TEST(ResourcePackage, AForgedManifestIsRefused) {
  TestEngine engine;
  HostSetup host(engine);
  // The manifest of another key, and then the right manifest with a signature over other bytes.
  PackageSource other(engine.Dir());
  other.Add("HotUpdate", "x.bytes", "x");
  auto foreign = other.Build("HotUpdate", "1.0.0");
  // Pins the key to the one that signed the served manifest, whatever the second PackageSource may
  // have set. With the other key in force, the test would be refusing the manifest for a different
  // reason.
  Settings::Override(std::string(kManifestPublicKey), Crypto::Hex(host.packages.Keys().public_key));
  // Replaces the signature file alone. It is a genuine signature for the same package name and
  // version, but made over another manifest's bytes.
  host.server.Reply("GET", "/cdn/" + SignatureFileName("HotUpdate", "1.0.0"),
                    {.body = other.Read(SignatureFileName("HotUpdate", "1.0.0"))});
  host.Init(host.Root());
  auto manifest = host.Manifest();
  EXPECT_EQ(manifest->Status(), EOperationStatus::Failed);
  EXPECT_NE(manifest->Error().find("signature does not verify"), std::string::npos) << manifest->Error();
  // A refused manifest leaves the package without an active one. Asking for a downloader is still
  // allowed then and gives an empty one.
  EXPECT_EQ(host.package->ActiveManifest(), nullptr);
  EXPECT_EQ(host.package->CreateResourceDownloader(10, 3, 60)->TotalDownloadCount(), 0);
  // Had the refused manifest been cached, a later update could find it there, so it must not be
  // written at all.
  EXPECT_FALSE(Files::Exists(host.CacheFolder() + "/" + ManifestFileName("HotUpdate", "1.0.0")));
}

TEST(ResourcePackage, OfflineModeLoadsScenesFromTheBuiltInFiles) {
  TestEngine engine;
  PackageSource packages(engine.Dir());
  // Indentation nests scene objects: Title stands below StartRoot, hence the path
  // "StartRoot/Title" further down. The ".scene" ending is not part of the location used to load
  // it.
  packages.Add("Main", "Assets/Scenes/Start.scene", "StartRoot\n  Title Text(text=\"hello\")\n");
  packages.Build("Main", "7");
  // Offline mode reads from this folder under the streaming path, so the files must be in place
  // before the package is initialised.
  packages.CopyTo(engine.StreamingPath() + "/Packages/Main");
  AssetSystem::Initialize();
  auto package = AssetSystem::CreatePackage("Main");
  ASSERT_TRUE(Done(engine, package->InitializeAsync(OfflinePlayModeParameters{})));
  auto version = package->RequestPackageVersionAsync(false);
  ASSERT_TRUE(Done(engine, version));
  // The builder ends a version file with a newline; the version must be given without it, as it
  // becomes part of the manifest's name.
  EXPECT_EQ(version->PackageVersion, "7");
  ASSERT_TRUE(Done(engine, package->UpdatePackageManifestAsync("7")));
  EXPECT_EQ(package->CreateResourceDownloader(10, 3)->TotalDownloadCount(), 0);

  // Stands for the scene that was there before, to show that loading replaces the old objects and
  // does not add to them.
  auto before = SceneObject::Create("LauncherRoot");
  auto scene = package->LoadSceneAsync("Assets/Scenes/Start");
  ASSERT_TRUE(Done(engine, scene));
  EXPECT_EQ(scene->Status(), EOperationStatus::Succeed) << scene->Error();
  EXPECT_EQ(Engine::ActiveSceneName(), "Assets/Scenes/Start");
  EXPECT_FALSE(before->IsAlive());
  ASSERT_NE(Engine::Find("StartRoot/Title"), nullptr);

  // A missing scene is reported through the operation's status, unlike LoadRawFileSync, which
  // throws.
  auto missing = package->LoadSceneAsync("Assets/Scenes/None");
  ASSERT_TRUE(Done(engine, missing));
  EXPECT_EQ(missing->Status(), EOperationStatus::Failed);
  // The location exists, but as a scene; a raw read treats an entry of another kind as not found.
  EXPECT_THROW(package->LoadRawFileSync("Assets/Scenes/Start"), FileNotFoundException);
}

TEST(PackageBuilder, NamesBundlesByLocationAndMarksScenes) {
  TestEngine engine;
  PackageSource packages(engine.Dir());
  packages.Add("Main", "Assets/Scenes/Sablewick Start.scene", "S");
  packages.Add("Main", "Assets/Data/a.bytes", "abc");
  auto manifest = packages.Build("Main", "1.2.3");
  ASSERT_EQ(manifest.Bundles.size(), 2u);
  // Names come from the location in lower case, with slashes and spaces turned into underscores:
  // "Assets/Data/a.bytes" gives "assets_data_a.bytes.bundle". The scene was added first yet comes
  // second, so the order of adding does not decide the order in the manifest.
  EXPECT_EQ(manifest.Bundles[0].Name, "assets_data_a.bytes.bundle");
  EXPECT_EQ(manifest.Bundles[1].Name, "assets_scenes_sablewick_start.bundle");
  EXPECT_EQ(manifest.Bundles[1].Assets[0].Location, "Assets/Scenes/Sablewick Start");
  EXPECT_EQ(manifest.Bundles[1].Assets[0].Kind, AssetKind::Scene);
  std::string file = packages.Read(manifest.Bundles[0].Name);
  // The signed size is that of the whole file, including the 32 bytes in front of the container
  // that the next read skips.
  EXPECT_EQ(file.size(), manifest.Bundles[0].Size);
  EXPECT_EQ(ReadBundle(file, 32).at(0).data, "abc");
  EXPECT_EQ(packages.Read("Main.version"), "1.2.3\n");
  // A bad name given to the builder is the caller's mistake and raises ArgumentException, where
  // the same fault in a manifest being read raises FormatException.
  EXPECT_THROW(BuildPackage({.package = "../x", .version = "1", .private_key = packages.Keys().private_key}),
               ArgumentException);
}

}  // namespace
}  // namespace Platform::Assets
