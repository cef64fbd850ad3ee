// Runs the built korvane-package tool as the demo does, and has the client's manifest check read
// what it made.
#include <sys/stat.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "platform/assets/package_manifest.h"
#include "platform/base/files.h"
#include "platform/base/text.h"
#include "platform/crypto/digest.h"
#include "testing/temp_dir.h"
#include "testing/tool_run.h"

namespace Platform::Assets {
namespace {

using ::testing::HasSubstr;
using Testing::ToolRun;

ToolRun RunPackageTool(const Testing::TempDir& dir, std::vector<std::string> args) {
  return Testing::RunTool(PACKAGE_TOOL, dir.Path(), std::move(args));
}

TEST(PackageTool, MakesAKeyAndASignedPackageTheClientAccepts) {
  Testing::TempDir dir;
  const std::string key = dir / "signing.pem";
  ToolRun keygen = RunPackageTool(dir, {"keygen", key});
  ASSERT_EQ(keygen.exit_code, 0) << keygen.err;
  const std::string public_hex(Text::Trim(keygen.out));
  EXPECT_EQ(public_hex.size(), 64u);
  struct stat info {};
  ASSERT_EQ(stat(key.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u) << "the private key is the owner's alone";
  ToolRun shown = RunPackageTool(dir, {"public-key", key});
  EXPECT_EQ(Text::Trim(shown.out), public_hex);

  std::filesystem::create_directories(dir / "content/Assets/Scenes");
  Files::WriteAtomic(dir / "content/Assets/Scenes/Start.scene", "Start\n");
  Files::WriteAtomic(dir / "content/Assets/Art/logo.png", std::string(1000, 'p'));
  ToolRun build = RunPackageTool(dir, {"build", "--key", key, "--package", "Main", "--version", "1.0.2", "--source",
                            dir / "content", "--out", dir / "www"});
  ASSERT_EQ(build.exit_code, 0) << build.err;
  EXPECT_THAT(build.out, HasSubstr("package Main 1.0.2: 2 bundles,"));

  EXPECT_EQ(Files::ReadAll(dir / ("www/" + VersionFileName("Main"))), "1.0.2\n");
  auto manifest = VerifyManifest(Files::ReadAll(dir / ("www/" + ManifestFileName("Main", "1.0.2"))),
                                 Text::Trim(Files::ReadAll(dir / ("www/" + SignatureFileName("Main", "1.0.2")))),
                                 *Crypto::FromHex(public_hex), "Main", "1.0.2");
  ASSERT_EQ(manifest.Bundles.size(), 2u);
  EXPECT_EQ(manifest.FindAsset("Assets/Scenes/Start").second->Kind, AssetKind::Scene);
  EXPECT_EQ(manifest.FindAsset("Assets/Art/logo.png").second->Size, 1000u);
}

// The regular files directly in folder, with their bytes.
std::map<std::string, std::string> FilesOf(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.is_regular_file()) files[entry.path().filename().string()] = Files::ReadAll(entry.path().string());
  return files;
}

TEST(PackageTool, ANewVersionGoesInBesideThePublishedOneAndAFailedBuildLeavesTheRootAsItWas) {
  Testing::TempDir dir;
  const std::string key = dir / "signing.pem";
  ToolRun keygen = RunPackageTool(dir, {"keygen", key});
  ASSERT_EQ(keygen.exit_code, 0) << keygen.err;
  const std::string public_key = *Crypto::FromHex(Text::Trim(keygen.out));
  const std::string www = dir / "www";
  auto build = [&](const char* version) {
    return RunPackageTool(dir, {"build", "--key", key, "--package", "Main", "--version", version, "--source",
                                dir / "content", "--out", www});
  };
  auto verified = [&](const char* version) {
    return VerifyManifest(Files::ReadAll(www + "/" + ManifestFileName("Main", version)),
                          Text::Trim(Files::ReadAll(www + "/" + SignatureFileName("Main", version))), public_key,
                          "Main", version);
  };
  Files::WriteAtomic(dir / "content/Assets/Scenes/Start.scene", "Start\n");
  Files::WriteAtomic(dir / "content/Assets/Art/logo.png", std::string(1000, 'p'));
  ASSERT_EQ(build("1.0.0").exit_code, 0);
  const auto first = FilesOf(www);

  // The next version, built into the live root, leaves every file of the first as it was.
  Files::WriteAtomic(dir / "content/Assets/Art/logo.png", std::string(1200, 'q'));
  ToolRun second = build("1.0.1");
  ASSERT_EQ(second.exit_code, 0) << second.err;
  for (const auto& [name, bytes] : first) {
    if (name != VersionFileName("Main")) {
      EXPECT_EQ(Files::ReadAll(www + "/" + name), bytes) << name;
    }
  }
  std::set<std::string> old_names;
  for (const auto& bundle : verified("1.0.0").Bundles) {
    old_names.insert(bundle.Name);
    EXPECT_EQ(Crypto::Hex(Crypto::Sha256(Files::ReadAll(www + "/" + bundle.Name))), bundle.Sha256) << bundle.Name;
  }
  for (const auto& bundle : verified("1.0.1").Bundles) {
    EXPECT_FALSE(old_names.contains(bundle.Name)) << bundle.Name;
    EXPECT_EQ(Crypto::Hex(Crypto::Sha256(Files::ReadAll(www + "/" + bundle.Name))), bundle.Sha256) << bundle.Name;
  }
  EXPECT_EQ(Files::ReadAll(www + "/" + VersionFileName("Main")), "1.0.1\n");

  // Builds that fail, before or while moving in, leave the root as it was and nothing beside it:
  // a published manifest that cannot be read, and a folder where the second new bundle goes
  // (the first is in by then).
  const auto published = FilesOf(www);
  Files::WriteAtomic(www + "/Other_1.manifest", "not a manifest");
  ToolRun unreadable = build("1.0.2");
  EXPECT_EQ(unreadable.exit_code, 1);
  EXPECT_THAT(unreadable.err, HasSubstr("Other_1.manifest cannot be read"));
  std::filesystem::remove(www + "/Other_1.manifest");
  std::filesystem::create_directory(www + "/assets_scenes_start-3.bundle");
  ToolRun blocked = build("1.0.2");
  EXPECT_EQ(blocked.exit_code, 1);
  EXPECT_THAT(blocked.err, HasSubstr("could not be moved into"));
  EXPECT_EQ(FilesOf(www), published);
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
    EXPECT_FALSE(entry.path().filename().string().starts_with(".www.staging")) << entry.path();
}

TEST(PackageTool, WrongCommandsAndBadInputsFailWithoutOutput) {
  Testing::TempDir dir;
  const std::string key = dir / "signing.pem";
  ASSERT_EQ(RunPackageTool(dir, {"keygen", key}).exit_code, 0);
  Files::WriteAtomic(dir / "not-a-key.pem", "-----BEGIN PRIVATE KEY-----\nAAAA\n-----END PRIVATE KEY-----\n");
  std::filesystem::create_directories(dir / "content");
  Files::WriteAtomic(dir / "content/a.bytes", "a");
  std::filesystem::create_directories(dir / "empty");

  struct Row {
    std::vector<std::string> args;
    int exit_code;
    const char* message;
  };
  auto build = [&](std::string key_file, std::string package, std::string source) {
    return std::vector<std::string>{"build", "--key", key_file, "--package", package, "--version", "1.0.0",
                                    "--source", source, "--out", dir / "www"};
  };
  const Row rows[] = {
      {{}, 2, "usage"},
      {{"sign", key}, 2, "usage"},
      {{"build", "--key", key, "--package", "Main"}, 2, "usage"},
      {build(dir / "not-a-key.pem", "Main", dir / "content"), 1, "korvane-package: "},
      {build(dir / "missing.pem", "Main", dir / "content"), 1, "korvane-package: "},
      {build(key, "../Main", dir / "content"), 1, "not a safe file name"},
      {build(key, "Main", dir / "empty"), 1, "holds no files"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.args.empty() ? "no arguments" : Text::Join(row.args, " "));
    ToolRun run = RunPackageTool(dir, row.args);
    EXPECT_EQ(run.exit_code, row.exit_code);
    EXPECT_THAT(run.err, HasSubstr(row.message));
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "www")) << "a failed build writes nothing";
}

}  // namespace
}  // namespace Platform::Assets
