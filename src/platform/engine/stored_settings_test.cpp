#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <barrier>
#include <bit>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/base/files.h"
#include "platform/base/log.h"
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
      "{\"values\": [\"secret-token\"]}",                                                // no entries object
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

// The file of a guest: its id, its session and a float, as a save writes them, with one more
// entry under "bad".
std::string GuestFileWith(const std::string& bad_entry) {
  return R"({"version": 1, "values": {"guestId": {"type": "int", "value": 10001},)"
         R"( "session": {"type": "string", "value": "session-7"},)"
         R"( "volume": {"type": "float", "value": 0.5}, "bad": )" +
         bad_entry + "}}";
}

void ExpectTheGuestStands() {
  EXPECT_EQ(StoredSettings::GetInt("guestId"), 10001);
  EXPECT_EQ(StoredSettings::GetString("session"), "session-7");
  EXPECT_EQ(StoredSettings::GetFloat("volume"), 0.5f);
}

TEST(StoredSettings, EveryFloatTheSetterTakesReadsBackAfterARestart) {
  using L = std::numeric_limits<float>;
  const float cases[] = {L::quiet_NaN(), L::infinity(), -L::infinity(), L::max(), L::lowest(),
                         L::denorm_min(), -0.0f, 0.1f};
  TestEngine engine;
  for (float value : cases) {
    SCOPED_TRACE(value);
    StoredSettings::SetInt("guestId", 10001);
    StoredSettings::SetString("session", "session-7");
    StoredSettings::SetFloat("volume", 0.5f);
    StoredSettings::SetFloat("value", value);
    Testing::LogCapture capture;
    StoredSettings::Save();
    StoredSettings::Reload();
    ExpectTheGuestStands();
    const float read = StoredSettings::GetFloat("value", 7);
    if (std::isnan(value))
      EXPECT_TRUE(std::isnan(read)) << read;
    else
      EXPECT_EQ(std::bit_cast<uint32_t>(read), std::bit_cast<uint32_t>(value)) << read;
    EXPECT_FALSE(Files::Exists(StoredSettings::FilePath() + ".unreadable"));
    EXPECT_TRUE(capture.Messages().empty()) << PrintToString(capture.Messages());
  }
  // JSON has no number for them: the file holds their names.
  const auto file = nlohmann::json::parse(Files::ReadAll(StoredSettings::FilePath()));
  EXPECT_EQ(file["values"]["value"]["value"], 0.1f);
  StoredSettings::SetFloat("value", -L::infinity());
  StoredSettings::Save();
  EXPECT_EQ(nlohmann::json::parse(Files::ReadAll(StoredSettings::FilePath()))["values"]["value"]["value"], "-Infinity");
}

// An entry that does not read as its type is left out, logged by key and kind (never by its
// value), and the guest beside it reads. The first save keeps the file as read aside before it
// drops the entry; the file it writes then reads cleanly.
TEST(StoredSettings, OneEntryThatDoesNotReadCostsThatEntryAlone) {
  struct Case {
    std::string entry;
    std::string why;
  };
  const Case cases[] = {
      {R"({"type": "float", "value": null})", "a float that is null"},  // NaN or infinity of earlier versions
      {R"({"type": "float", "value": 1e300})", "a number out of float range"},
      {R"({"type": "float", "value": -3.4028236e+38})", "a number out of float range"},  // rounds to infinity
      {R"({"type": "float", "value": "secret-token"})", "a float that is an unknown text"},
      {R"({"type": "float", "value": [1]})", "a float that is not a number"},
      {R"({"type": "int", "value": "secret-token"})", "an int that is not a number"},
      {R"({"type": "int", "value": true})", "an int that is not a number"},
      {R"({"type": "int", "value": 2147483648})", "a number that is no 32-bit integer"},
      {R"({"type": "int", "value": -2147483649})", "a number that is no 32-bit integer"},
      {R"({"type": "int", "value": 2.5})", "a number that is no 32-bit integer"},
      {R"({"type": "string", "value": 7})", "a string that is not a text"},
      {R"({"type": "bool", "value": true})", "an unknown type"},
      {R"({"type": "float"})", "not a typed entry"},
      {R"("secret-token")", "not a typed entry"},
  };
  TestEngine engine;
  const std::string path = StoredSettings::FilePath();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    const std::string text = GuestFileWith(c.entry);
    Files::WriteAtomic(path, text, 0600);
    StoredSettings::Reload();
    Testing::LogCapture capture;
    ExpectTheGuestStands();
    EXPECT_FALSE(StoredSettings::HasKey("bad"));
    EXPECT_EQ(StoredSettings::GetFloat("bad", -1), -1);
    EXPECT_TRUE(capture.Contains("Stored settings entry \"bad\" does not read (" + c.why + ")"))
        << PrintToString(capture.Messages());
    EXPECT_FALSE(capture.Contains("secret-token"));
    EXPECT_FALSE(capture.Contains("unreadable")) << "the file is not taken as damaged";
    EXPECT_EQ(Files::ReadAll(path), text) << "reading changes no file";

    StoredSettings::SetInt("guestId", 10001);
    StoredSettings::Save();
    EXPECT_TRUE(capture.Contains("kept aside as " + path + ".unreadable"));
    EXPECT_EQ(Files::ReadIfPresent(path + ".unreadable"), text);
    capture.Clear();
    StoredSettings::Reload();
    ExpectTheGuestStands();
    EXPECT_FALSE(StoredSettings::HasKey("bad"));
    StoredSettings::Save();
    EXPECT_TRUE(capture.Messages().empty()) << PrintToString(capture.Messages());
    EXPECT_FALSE(Files::Exists(path + ".unreadable.2")) << "kept aside once";
    std::filesystem::remove(path + ".unreadable");
  }
}

// Numbers at the edges of their type read as that type.
TEST(StoredSettings, EdgeNumbersInTheFileReadAsTheirType) {
  struct Case {
    std::string entry;
    double expected;
  };
  const Case cases[] = {
      {R"({"type": "float", "value": 3.4028235e+38})", std::numeric_limits<float>::max()},  // its shortest text
      {R"({"type": "float", "value": -3.40282356e+38})", std::numeric_limits<float>::lowest()},  // rounds to it
      {R"({"type": "float", "value": 1e-50})", 0},
      {R"({"type": "float", "value": 2})", 2},
      {R"({"type": "int", "value": -2147483648})", -2147483648.0},
      {R"({"type": "int", "value": 2147483647})", 2147483647},
      {R"({"type": "int", "value": 3.0})", 3},
  };
  TestEngine engine;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    Files::WriteAtomic(StoredSettings::FilePath(), GuestFileWith(c.entry), 0600);
    StoredSettings::Reload();
    Testing::LogCapture capture;
    ExpectTheGuestStands();
    if (c.entry.find("float") != std::string::npos)
      EXPECT_EQ(StoredSettings::GetFloat("bad", -1), static_cast<float>(c.expected));
    else
      EXPECT_EQ(StoredSettings::GetInt("bad", -1), static_cast<int32_t>(c.expected));
    EXPECT_TRUE(capture.Messages().empty()) << PrintToString(capture.Messages());
  }
}

// A save that would drop an entry that did not read and cannot keep it aside does not save; one
// whose entry was set again since has nothing to keep.
TEST(StoredSettings, WhatDidNotReadIsNeverDroppedUnseen) {
  TestEngine engine;
  const std::string path = StoredSettings::FilePath();
  const std::string text = GuestFileWith(R"({"type": "float", "value": null})");
  Files::WriteAtomic(path, text, 0600);
  StoredSettings::Reload();
  // Every name a copy could take is held.
  std::vector<std::string> held;
  for (int n = 1; n <= 1000; ++n) {
    held.push_back(path + ".unreadable" + (n == 1 ? std::string() : "." + std::to_string(n)));
    std::ofstream(held.back()) << "earlier";
  }
  Testing::LogCapture capture;
  StoredSettings::SetString("session", "session-8");
  StoredSettings::Save();
  EXPECT_EQ(capture.Count(LogType::Error, "Stored settings not saved: entries that do not read could not be kept aside"), 1u)
      << PrintToString(capture.Messages());
  EXPECT_EQ(Files::ReadAll(path), text);
  EXPECT_EQ(StoredSettings::GetString("session"), "session-8") << "the values live on in memory";
  for (const auto& name : held) std::filesystem::remove(name);
  StoredSettings::Save();
  EXPECT_EQ(Files::ReadIfPresent(path + ".unreadable"), text);
  StoredSettings::Reload();
  EXPECT_EQ(StoredSettings::GetString("session"), "session-8");
  std::filesystem::remove(path + ".unreadable");

  for (bool delete_all : {false, true}) {
    SCOPED_TRACE(delete_all);
    Files::WriteAtomic(path, text, 0600);
    StoredSettings::Reload();
    delete_all ? StoredSettings::DeleteAll() : StoredSettings::SetFloat("bad", 2);
    StoredSettings::Save();
    EXPECT_FALSE(Files::Exists(path + ".unreadable"));
    StoredSettings::Reload();
    EXPECT_EQ(StoredSettings::GetFloat("bad", -1), delete_all ? -1 : 2);
  }
}

// A save killed after it kept the file as read aside and before it wrote meets the same file at
// the next start: the copy is not made again, and the save that is not killed goes through.
TEST(StoredSettings, ASaveKilledBetweenItsCopyAndItsWriteLeavesOneCopy) {
  TestEngine engine;
  const std::string path = StoredSettings::FilePath();
  const std::string text = GuestFileWith(R"({"type": "float", "value": null})");
  Files::WriteAtomic(path, text, 0600);
  auto kept = [&] {
    std::set<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()))
      if (e.path().filename().string().starts_with("stored_settings.json.unreadable"))
        names.insert(e.path().filename().string());
    return names;
  };
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(round);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      StoredSettings::Reload();
      auto killer = Log::Subscribe([](const std::string& message, const std::string&, LogType) {
        if (message.find("kept aside as") != std::string::npos) ::kill(::getpid(), SIGKILL);
      });
      StoredSettings::SetString("session", "session-8");
      StoredSettings::Save();
      ::_exit(0);  // never run the test's teardown in the child
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "killed between the copy and the write";
    EXPECT_EQ(Files::ReadAll(path), text);
    EXPECT_EQ(kept(), std::set<std::string>{"stored_settings.json.unreadable"});
  }
  EXPECT_EQ(Files::ReadIfPresent(path + ".unreadable"), text);

  StoredSettings::Reload();
  StoredSettings::SetString("session", "session-8");
  StoredSettings::Save();
  StoredSettings::Reload();
  EXPECT_EQ(StoredSettings::GetString("session"), "session-8");
  EXPECT_EQ(StoredSettings::GetInt("guestId"), 10001);
  EXPECT_EQ(kept(), std::set<std::string>{"stored_settings.json.unreadable"});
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
