#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include <gtest/gtest.h>

#include "platform/base/files.h"
#include "platform/engine/stored_settings.h"
#include "testing/log_capture.h"
#include "testing/test_engine.h"

namespace Platform {
namespace {

using Testing::TestEngine;

TEST(StoredSettings, TypedValuesRoundTripThroughTheFile) {
  TestEngine engine;
  StoredSettings::SetInt("count#7", 42);
  StoredSettings::SetFloat("volume", 0.25f);
  StoredSettings::SetString("appVersion", "1.2.3");
  StoredSettings::SetString("name", "中文");
  EXPECT_EQ(StoredSettings::GetString("count#7", "fallback"), "fallback");  // wrong type
  StoredSettings::DeleteKey("name");
  StoredSettings::Save();

  struct stat st {};
  ASSERT_EQ(::stat(StoredSettings::FilePath().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  StoredSettings::Reload();
  EXPECT_EQ(StoredSettings::GetInt("count#7"), 42);
  EXPECT_FLOAT_EQ(StoredSettings::GetFloat("volume"), 0.25f);
  EXPECT_EQ(StoredSettings::GetString("appVersion"), "1.2.3");
  EXPECT_FALSE(StoredSettings::HasKey("name"));
  EXPECT_EQ(StoredSettings::GetInt("missing", -1), -1);
  StoredSettings::DeleteAll();
  StoredSettings::Save();
  StoredSettings::Reload();
  EXPECT_FALSE(StoredSettings::HasKey("appVersion"));
}

TEST(StoredSettings, AnUnreadableFileIsSetAsideNotLost) {
  TestEngine engine;
  { std::ofstream(StoredSettings::FilePath()) << "{not json"; }
  Testing::LogCapture capture;
  EXPECT_FALSE(StoredSettings::HasKey("x"));
  EXPECT_TRUE(capture.Contains("Stored settings unreadable"));
  EXPECT_EQ(Files::ReadAll(StoredSettings::FilePath() + ".corrupt"), "{not json");
}

// A process killed while saving leaves a settings file that still reads, holding a complete
// earlier or later set of values.
TEST(StoredSettings, SaveSurvivesAProcessKilledMidWrite) {
  TestEngine engine;
  const std::string big(200000, 'x');
  StoredSettings::SetString("payload", big);
  StoredSettings::SetInt("round", -1);
  StoredSettings::Save();
  for (int round = 0; round < 10; ++round) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int i = 0;; ++i) {
        StoredSettings::SetInt("round", i);
        StoredSettings::SetString("payload", std::string(200000 + i % 7, 'y'));
        StoredSettings::Save();  // logs and returns on failure; never leaves the loop
      }
    }
    ::usleep(3000 + round * 2000);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    StoredSettings::Reload();
    ASSERT_TRUE(StoredSettings::HasKey("round")) << "settings lost in round " << round;
    std::string payload = StoredSettings::GetString("payload");
    int saved = StoredSettings::GetInt("round");
    if (saved >= 0) {
      EXPECT_EQ(payload, std::string(200000 + saved % 7, 'y'));
    }
  }
}

}  // namespace
}  // namespace Platform
