/*
 * Checks the file-backed keychain on a test engine: texts survive a restart, names map into one
 * folder, and nothing is written on Android. The Apple tests set the platform first, because
 * Keychain answers by the platform Application reports.
 */
#include <sys/stat.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "platform/engine/application.h"
#include "platform/engine/keychain.h"
#include "testing/test_engine.h"

namespace Platform {
namespace {

TEST(Keychain, AppleDevicesKeepTextsPerServiceInPrivateFilesThatSurviveARestart) {
  Testing::TestEngine engine;
  Application::SetRunningPlatform(RuntimePlatform::IPhone);
  ASSERT_TRUE(Keychain::Available());
  EXPECT_EQ(Keychain::Load("Orders"), "");

  Keychain::Save("Orders", R"({"a":1})");
  Keychain::Save("Other", "x");
  Keychain::Save("Orders", R"({"b":2})");
  engine.Restart();
  // Both Apple platforms use the same folder, so a text saved as one is read back as the other.
  Application::SetRunningPlatform(RuntimePlatform::MacOS);
  EXPECT_EQ(Keychain::Load("Orders"), R"({"b":2})");
  EXPECT_EQ(Keychain::Load("Other"), "x");

  struct stat st {};
  ASSERT_EQ(stat(Keychain::PathOf("Orders").c_str(), &st), 0);
  // st_mode also holds the file type, so the mask keeps just the permission bits.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(stat(std::filesystem::path(Keychain::PathOf("Orders")).parent_path().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  Keychain::Delete("Orders");
  EXPECT_EQ(Keychain::Load("Orders"), "");
  EXPECT_EQ(Keychain::Load("Other"), "x");
}

TEST(Keychain, ServiceNamesNeverLeaveTheFolder) {
  Testing::TestEngine engine;
  Application::SetRunningPlatform(RuntimePlatform::IPhone);
  const auto folder = std::filesystem::path(Keychain::PathOf("x")).parent_path();
  for (const char* service : {"..", ".", "../escape", "a/b", "/etc/passwd", ""}) {
    SCOPED_TRACE(service);
    EXPECT_EQ(std::filesystem::path(Keychain::PathOf(service)).parent_path(), folder);
    Keychain::Save(service, service);
    EXPECT_EQ(Keychain::Load(service), service);
  }
  // Joined unescaped, "../escape" would have put a file here, beside the folder.
  EXPECT_FALSE(std::filesystem::exists(folder.parent_path() / "escape"));
}

TEST(Keychain, AndroidHasNoneSoNothingIsKept) {
  Testing::TestEngine engine;
  ASSERT_EQ(Application::RunningPlatform(), RuntimePlatform::Android);
  EXPECT_FALSE(Keychain::Available());
  Keychain::Save("Orders", "x");
  EXPECT_EQ(Keychain::Load("Orders"), "");
  // PathOf gives a path on any platform; here it names a file that was never created.
  EXPECT_FALSE(std::filesystem::exists(Keychain::PathOf("Orders")));
}

}  // namespace
}  // namespace Platform
