#include "agent_hub/log/log_utils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "agent_hub/log/secret_redaction.h"
#include "platform/base/files.h"
#include "platform/base/text.h"
#include "platform/crypto/base64.h"
#include "platform/engine/application.h"
#include "testing/log_capture.h"
#include "testing/test_engine.h"

namespace Halvern {
namespace {

namespace fs = std::filesystem;
using Platform::Log;
using Platform::LogType;
using Platform::Testing::LogCapture;
using Platform::Testing::TestEngine;

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::string DecodeBase64(const std::string& text) {
  auto bytes = Platform::Crypto::Base64Decode(text);
  EXPECT_TRUE(bytes) << "not Base64: " << text;
  return bytes.value_or("");
}

class LogCacheTest : public ::testing::Test {
 protected:
  // Runs frames (each moves the manual clock, and with it the writer's waits) until the cache
  // file holds at least one batch.
  std::string WaitForCacheFile() {
    EXPECT_TRUE(engine.RunUntil([] { return fs::exists(LogUtils::LogPath()) && fs::file_size(LogUtils::LogPath()) > 0; }));
    return Platform::Files::ReadAll(LogUtils::LogPath());
  }

  TestEngine engine;
  LogCapture logs;
};

TEST(LogUtilsTest, ModuleSwitchesFilterShowLog) {
  TestEngine engine;
  LogCapture logs;
  LogUtils::ShowLog("Payment", "hidden");
  LogUtils::ShowLog("UnityIAP", "hidden");
  LogUtils::ShowLog("hidden: the global switch is off");
  LogUtils::ShowLog("WebviewProxy", "shown");
  LogUtils::SetLogEnbale("Payment", true);
  LogUtils::ShowLog("Payment", "now shown");
  LogUtils::SetLogEnbale("WebviewProxy", false);
  LogUtils::ShowLog("WebviewProxy", "hidden");
  EXPECT_EQ(logs.Messages(), (std::vector<std::string>{"[MT] WebviewProxy shown", "[MT] Payment now shown"}));
  EXPECT_EQ(logs.Lines().at(0).type, LogType::Log);
}

TEST_F(LogCacheTest, BatchIsChargedTwiceItsCharactersAndWrittenAsBase64OfItsBytes) {
  LogUtils::StartLogCache(100, 1 << 20);
  // 298 characters in 398 bytes; with its two line breaks the batch is 300 characters.
  std::string message;
  for (int i = 0; i < 100; ++i) message += "é";
  message += std::string(198, 'a');
  Log::Info(message);
  std::string file = WaitForCacheFile();
  EXPECT_EQ(DecodeBase64(file), message + "\n\n");
  EXPECT_EQ(file.size(), 536u);  // Base64 of 400 bytes
  EXPECT_EQ(LogUtils::HasCacheCount(), 600);

  Log::Write(LogType::Error, "second", "at Frame()");
  ASSERT_TRUE(engine.RunUntil([] { return fs::file_size(LogUtils::LogPath()) > 536; }));
  EXPECT_EQ(DecodeBase64(Platform::Files::ReadAll(LogUtils::LogPath()).substr(536)), "second\nat Frame()\n");
  EXPECT_EQ(LogUtils::HasCacheCount(), 600 + 2 * 18);

  LogUtils::StopLogCache();
  EXPECT_FALSE(LogUtils::IsLogCacheEnabled());
  EXPECT_EQ(logs.Count(LogType::Warning, "[MT] Waiting cancelled."), 1u);
}

TEST_F(LogCacheTest, ZeroSizeEndsTheWriterAtOnceAndCaptureStops) {
  LogUtils::StartLogCache(100, 0);
  ASSERT_TRUE(engine.RunUntil([&] { return logs.Contains("Has Cache Limit"); }));
  EXPECT_TRUE(logs.Contains("[MT] Has Cache Limit.hasCacheCount:0log.Length:0MAX_LOG_SIZE:0"));
  EXPECT_FALSE(fs::exists(LogUtils::LogPath()));

  // Still counted as started: a second start only takes the new values.
  LogUtils::StartLogCache(50, 1 << 20);
  EXPECT_TRUE(logs.Contains("[MT] LogCache Has Enabled"));
  EXPECT_EQ(LogUtils::MaxLogSize(), 1 << 20);
  EXPECT_TRUE(LogUtils::IsLogCacheEnabled());

  // Lines after the writer ended are not kept for a later writer.
  Log::Info("after the limit");
  LogUtils::StopLogCache();
  LogUtils::StartLogCache(50, 1 << 20);
  Log::Info("fresh");
  EXPECT_EQ(DecodeBase64(WaitForCacheFile()), "fresh\n\n");
  LogUtils::StopLogCache();
}

TEST_F(LogCacheTest, BatchReachingTheLimitIsDroppedAndTheCountIsKeptAcrossRestarts) {
  LogUtils::StartLogCache(100, 30);
  Log::Info("0123456789");  // 12 characters: charged 24
  WaitForCacheFile();
  EXPECT_EQ(LogUtils::HasCacheCount(), 24);
  Log::Info("01");  // 4 characters: 24 + 8 reaches 30
  ASSERT_TRUE(engine.RunUntil([&] { return logs.Contains("Has Cache Limit"); }));
  EXPECT_TRUE(logs.Contains("[MT] Has Cache Limit.hasCacheCount:24log.Length:8MAX_LOG_SIZE:30"));
  EXPECT_EQ(DecodeBase64(Platform::Files::ReadAll(LogUtils::LogPath())), "0123456789\n\n");
  LogUtils::StopLogCache();

  // A restart moves the file aside and goes on counting from 24.
  LogUtils::StartLogCache(100, 60);
  EXPECT_EQ(DecodeBase64(Platform::Files::ReadAll(LogUtils::BackupPath())), "0123456789\n\n");
  EXPECT_FALSE(fs::exists(LogUtils::LogPath()));
  Log::Info("abc");
  WaitForCacheFile();
  EXPECT_EQ(LogUtils::HasCacheCount(), 24 + 10);
  LogUtils::StopLogCache();
}

TEST_F(LogCacheTest, StartRotatesAndClearDeletesBothFiles) {
  WriteFile(LogUtils::LogPath(), "previous run");
  WriteFile(LogUtils::BackupPath(), "the run before");
  LogUtils::StartLogCache(100, 1 << 20);
  EXPECT_EQ(Platform::Files::ReadAll(LogUtils::BackupPath()), "previous run");
  Log::Info("this run");
  WaitForCacheFile();
  LogUtils::ClearLogCache();
  EXPECT_FALSE(fs::exists(LogUtils::LogPath()));
  EXPECT_FALSE(fs::exists(LogUtils::BackupPath()));
  EXPECT_FALSE(LogUtils::IsLogCacheEnabled());
}

TEST_F(LogCacheTest, StopAndClearBeforeAnyStartReturnAtOnce) {
  WriteFile(LogUtils::LogPath(), "stale");
  LogUtils::StopLogCache();
  LogUtils::ClearLogCache();
  EXPECT_FALSE(fs::exists(LogUtils::LogPath()));
  EXPECT_FALSE(LogUtils::IsLogCacheEnabled());
  EXPECT_FALSE(logs.Contains("Exception occurred"));
}

TEST_F(LogCacheTest, WriteFailureEndsTheWriterAndCapture) {
  // "mt" cannot be made in a folder that does not exist.
  Platform::Application::SetPersistentDataPath(engine.Dir() / "missing");
  LogUtils::StartLogCache(100, 1 << 20);
  Log::Info("lost");
  ASSERT_TRUE(engine.RunUntil([&] { return logs.Contains("Write operation cancelled."); }));
  EXPECT_EQ(logs.Count(LogType::Warning, "[MT] Write operation cancelled."), 1u);
  EXPECT_TRUE(LogUtils::IsLogCacheEnabled());
  LogUtils::StopLogCache();
  EXPECT_EQ(LogUtils::HasCacheCount(), 0);
}

TEST_F(LogCacheTest, CredentialsAreMaskedBeforeTheyAreKept) {
  LogUtils::StartLogCache(100, 1 << 20);
  Log::Info("Authorization: Bearer eyJhbGciOi.J9-x_y=");
  EXPECT_EQ(DecodeBase64(WaitForCacheFile()), "Authorization: Bearer ***\n\n");
  LogUtils::StopLogCache();
}

TEST(SecretRedactionTest, MasksTheCredentialAfterBearerOnly) {
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"no secrets here", "no secrets here"},
      {"Bearer abc.DEF-1", "Bearer ***"},
      {"authorization=bearer  tok/en== next", "authorization=bearer  *** next"},
      {"Bearer a, BEARER b", "Bearer ***, BEARER ***"},
      {"Bearer", "Bearer"},
      {"Bearer ", "Bearer "},
      {"Bearers are fine", "Bearers are fine"},
  };
  for (const auto& c : cases) EXPECT_EQ(RedactSecrets(c.text), c.expected) << c.text;
}

}  // namespace
}  // namespace Halvern
