#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <barrier>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/base/files.h"
#include "platform/engine/stored_settings.h"
#include "testing/log_capture.h"
#include "testing/test_engine.h"

namespace Platform {
namespace {

using Testing::TestEngine;
using ::testing::PrintToString;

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

// A damaged file is kept aside, never over an earlier kept one, and the log names the damage
// by its kind and place, not by the text (which holds the session).
TEST(StoredSettings, ADamagedFileIsMovedAsideAndTheValuesStartAnew) {
  const std::string cases[] = {
      "{\"values\": {\"session\": {\"type\": \"string\", \"value\": \"secret-token\"",  // cut short
      "[\"secret-token\"]",                                                                // not an object
      "{\"values\": {\"guest\": {\"type\": \"int\", \"value\": \"secret-token\"}}}",     // wrong type
      "",
  };
  TestEngine engine;
  const std::string path = StoredSettings::FilePath();
  std::vector<std::string> kept;
  for (const auto& text : cases) {
    SCOPED_TRACE(text);
    { std::ofstream(path) << text; }
    StoredSettings::Reload();
    Testing::LogCapture capture;
    EXPECT_FALSE(StoredSettings::HasKey("guest"));
    kept.push_back(path + ".unreadable" + (kept.empty() ? "" : "." + std::to_string(kept.size() + 1)));
    EXPECT_TRUE(capture.Contains("Stored settings unreadable (json error ")) << PrintToString(capture.Messages());
    EXPECT_TRUE(capture.Contains("kept aside as " + kept.back()));
    EXPECT_FALSE(capture.Contains("secret-token"));
    EXPECT_EQ(Files::ReadIfPresent(kept.back()), text);
    // The file's place is free again: the values start anew and save.
    StoredSettings::SetString("guest", "new");
    StoredSettings::Save();
    StoredSettings::Reload();
    EXPECT_EQ(StoredSettings::GetString("guest"), "new");
  }
  EXPECT_FALSE(Files::Exists(path + ".corrupt"));
}

// A file that is there but cannot be read (an I/O error, not damage) holds the guest account
// for a later run: nothing moves or saves over it, and this run keeps its values in memory.
TEST(StoredSettings, AFileThatCannotBeReadIsNeverMovedOrSavedOver) {
  TestEngine engine;
  const std::string path = StoredSettings::FilePath();
  StoredSettings::SetString("guest", "guest-7");
  StoredSettings::Save();
  const std::string saved = path + ".saved";
  std::filesystem::rename(path, saved);
  // Reads of a process's own memory at offset 0 fail with EIO, also for root.
  std::filesystem::create_symlink("/proc/self/mem", path);
  StoredSettings::Reload();

  Testing::LogCapture capture;
  EXPECT_FALSE(StoredSettings::HasKey("guest"));
  EXPECT_TRUE(capture.Contains("Stored settings could not be read; the file stays as it is and is not saved over"));
  StoredSettings::SetString("guest", "guest-8");
  StoredSettings::Save();
  StoredSettings::DeleteAll();
  StoredSettings::SetInt("round", 2);
  StoredSettings::Save();
  EXPECT_EQ(capture.Count(LogType::Error, "Stored settings not saved"), 2u);
  EXPECT_EQ(StoredSettings::GetInt("round"), 2) << "the values live on in memory";
  EXPECT_TRUE(std::filesystem::is_symlink(path)) << "saved over";
  EXPECT_EQ(std::filesystem::read_symlink(path), "/proc/self/mem");
  std::set<std::string> names;
  for (auto& e : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()))
    if (e.path().filename().string().starts_with("stored_settings")) names.insert(e.path().filename().string());
  EXPECT_EQ(names, (std::set<std::string>{"stored_settings.json", "stored_settings.json.saved"})) << "moved aside";

  // A later run that reads it finds the guest account.
  std::filesystem::remove(path);
  std::filesystem::rename(saved, path);
  StoredSettings::Reload();
  EXPECT_EQ(StoredSettings::GetString("guest"), "guest-7");
}

// Saves from several threads reach the file in order: after each round in which every thread
// sets its value and saves at once, the file holds every thread's value, never an older set
// written after a newer one.
TEST(StoredSettings, SavesFromSeveralThreadsLoseNoValue) {
  TestEngine engine;
  constexpr int kThreads = 4;
  constexpr int kRounds = 60;
  std::barrier round_start(kThreads + 1);
  std::barrier round_end(kThreads + 1);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int round = 1; round <= kRounds; ++round) {
        round_start.arrive_and_wait();
        StoredSettings::SetInt("writer" + std::to_string(t), round);
        StoredSettings::Save();
        round_end.arrive_and_wait();
      }
    });
  Testing::LogCapture capture;
  int stale_rounds = 0;
  for (int round = 1; round <= kRounds; ++round) {
    round_start.arrive_and_wait();
    round_end.arrive_and_wait();
    const auto file = nlohmann::json::parse(Files::ReadAll(StoredSettings::FilePath()));
    for (int t = 0; t < kThreads; ++t)
      if (file["values"]["writer" + std::to_string(t)]["value"] != round) {
        ++stale_rounds;
        break;
      }
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(stale_rounds, 0);
  EXPECT_FALSE(capture.Contains("Stored settings could not be saved"));
  StoredSettings::Reload();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(StoredSettings::GetInt("writer" + std::to_string(t)), kRounds) << t;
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
