// Runs the built korvane-package tool as the demo does, and has the client's manifest check read
// what it made.
#include <sys/stat.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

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
