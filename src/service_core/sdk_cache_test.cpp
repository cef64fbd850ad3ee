/*
 * Runs SdkCache, DataHelper and ProtectedText with the real JSON, log and data agents on top of a
 * test engine, and checks results both through the API and in the stored settings or files beneath
 * it. The fixture installs those agents into process-wide singletons before each test, so a test
 * may replace them without harming the next. A restart of the app is played by making a new
 * SdkCache with the same id, and another game by a different id.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <thread>

#include "platform/android/default_android_side.h"
#include "platform/android/java_bridge.h"
#include "platform/base/errors.h"
#include "platform/base/files.h"
#include "platform/engine/application.h"
#include "platform/engine/stored_settings.h"
#include "platform/json/record.h"
#include "service_core/concrete_data_file_agent.h"
#include "service_core/concrete_log.h"
#include "service_core/data_helper.h"
#include "service_core/json_helper.h"
#include "service_core/log_helper.h"
#include "service_core/protected_text.h"
#include "service_core/sdk_cache.h"
#include "testing/log_capture.h"
#include "testing/test_engine.h"

namespace Korvane::Services::Core::Libs {

// A plain JSON_RECORD, whose members appear in JSON under the names they have here. Equality lets
// a test compare a whole round trip at once.
struct OrderEntry {
  std::string id{};
  int32_t amount = 0;
  std::vector<std::string> items{};
  bool operator==(const OrderEntry&) const = default;
};
JSON_RECORD(OrderEntry, id, amount, items);

// A game record: its family's form is {"orderId": "5"}.
struct PendingOrder {
  int64_t OrderId = 0;
  std::optional<std::string> Sku{};
  bool operator==(const PendingOrder&) const = default;
};
GAME_RECORD(PendingOrder, OrderId, Sku);

namespace {

using Platform::StoredSettings;
using Platform::Testing::LogCapture;
using Platform::Testing::TestEngine;

class SdkCacheTest : public ::testing::Test {
 protected:
  // The members below are already built when this body runs, so the engine exists before any agent
  // is installed.
  SdkCacheTest() {
    Platform::Android::InstallDefaultAndroidSide({.announce_agents = false});
    JsonHelper::Instance().Inject(std::make_shared<ConcreteJson>());
    LogHelper::Instance().Init(std::make_shared<ConcreteLog>(), true);
    LogHelper::IsShowLog = true;
    // Forced, because DataHelper outlives the test: without it, Init would be refused after the
    // first test, and agents left null by an earlier one would stay. One object serves as both
    // agents.
    DataHelper::Instance().Init(agent, agent, true);
  }

  // What the stored settings file on disk holds.
  std::string SettingsFile() { return Platform::Files::ReadAll(StoredSettings::FilePath()); }
  std::string Persistent(const std::string& name) { return engine.PersistentPath() + "/" + name; }
  std::string Streaming(const std::string& name) { return engine.StreamingPath() + "/" + name; }

  // Declared first, so it is destroyed last and outlives the log capture and the fixture's hold on
  // the agent.
  TestEngine engine;
  LogCapture logs;
  std::shared_ptr<ConcreteDataFileAgent> agent = std::make_shared<ConcreteDataFileAgent>();
};

TEST_F(SdkCacheTest, KeysAreScopedToTheGame) {
  // Both caches share one store; nothing but the key keeps them apart. The value goes in as
  // Orders#7, while game8 looks for Orders#8 and finds nothing.
  SdkCache game7("7"), game8("8");
  game7.SetString("Orders", "v");
  EXPECT_TRUE(StoredSettings::HasKey("Orders#7"));
  EXPECT_THAT(SettingsFile(), ::testing::HasSubstr("Orders#7"));  // saved at once
  EXPECT_EQ(game7.GetString("Orders"), "v");
  EXPECT_EQ(game8.GetString("Orders"), "");
  EXPECT_EQ(game8.GetString("Orders", "fallback"), "fallback");
  EXPECT_EQ(game7.StoredKey("UsedAccounts"), "UsedAccounts#7");

  game7.SetLastLoginSuccessAccount("player@x");
  EXPECT_EQ(game7.LastLoginSuccessAccount(), "player@x");
  EXPECT_EQ(game8.LastLoginSuccessAccount(), "");
  game7.Delete("Orders");
  EXPECT_FALSE(StoredSettings::HasKey("Orders#7"));
  EXPECT_THAT(SettingsFile(), ::testing::Not(::testing::HasSubstr("Orders#7")));
}

TEST_F(SdkCacheTest, ObjectsAreStoredAsIndentedJson) {
  SdkCache cache("7");
  OrderEntry order{"o-1", 30, {"gem", "coin"}};
  cache.SaveObject("Order", order);
  std::string stored = StoredSettings::GetString("Order#7");
  // The line break and two spaces are part of the match, so compact JSON would fail here.
  EXPECT_THAT(stored, ::testing::HasSubstr("\n  \"id\": \"o-1\""));
  EXPECT_EQ(cache.GetObject<OrderEntry>("Order"), order);

  // With an optional or a pointer a caller can tell a missing entry from a stored one; with the
  // plain record it gets a default-made value that might as well have been stored.
  EXPECT_EQ(cache.GetObject<std::optional<OrderEntry>>("Never"), std::nullopt);
  EXPECT_EQ(cache.GetObject<std::shared_ptr<OrderEntry>>("Never"), nullptr);
  EXPECT_EQ(cache.GetObject<OrderEntry>("Never"), OrderEntry{});

  // Written by the writer's defaults; what an earlier build stored in the family's form reads.
  cache.SaveObject("Pending", PendingOrder{.OrderId = 5});
  // The match runs across the line break, so it also fixes the member order, and it shows that an
  // absent Sku is written as null rather than left out.
  EXPECT_THAT(StoredSettings::GetString("Pending#7"), ::testing::HasSubstr("\"OrderId\": 5,\n  \"Sku\": null"));
  EXPECT_EQ(cache.GetObject<PendingOrder>("Pending"), PendingOrder{.OrderId = 5});
  // Differs from the stored form above in two ways, lower-case first letters and the number as
  // text: "6" must still read as 6.
  cache.SetString("Earlier", R"({"orderId":"6","sku":"gem"})");
  EXPECT_EQ(cache.GetObject<PendingOrder>("Earlier"), (PendingOrder{.OrderId = 6, .Sku = "gem"}));

  // The two failures have different types: text that is no JSON at all fails in the reader, while
  // well-formed JSON with a word where amount needs a number fails in the decoding.
  cache.SetString("Broken", "{not json");
  EXPECT_THROW(cache.GetObject<OrderEntry>("Broken"), Platform::JsonReaderException);
  cache.SetString("Mismatch", R"({"amount":"lots"})");
  EXPECT_THROW(cache.GetObject<OrderEntry>("Mismatch"), Platform::JsonSerializationException);
}

TEST_F(SdkCacheTest, UsedAccountsAreReadOnceAndKept) {
  {
    // The block ends this cache's life, so the next one can know the list only from storage.
    SdkCache cache("7");
    EXPECT_TRUE(cache.UsedAccounts().empty());
    EXPECT_EQ(StoredSettings::GetString("UsedAccounts#7"), "[]");  // made and stored on the first read
    // Changes memory alone; the save on the next line stores it. The entry goes from [] to
    // ["alice"], and SetUsedAccounts then replaces it with both names in one step.
    cache.UpdateUsedAccounts([](std::vector<std::string>& list) { list.push_back("alice"); });
    cache.SaveUsedAccounts();
    cache.SetUsedAccounts({"alice", "bob"});
  }
  SdkCache restarted("7");
  EXPECT_EQ(restarted.UsedAccounts(), (std::vector<std::string>{"alice", "bob"}));

  // Deleting removes the stored entry only; the kept list stays until the app restarts.
  restarted.DeleteUsedAccounts();
  EXPECT_FALSE(StoredSettings::HasKey("UsedAccounts#7"));
  EXPECT_EQ(restarted.UsedAccounts(), (std::vector<std::string>{"alice", "bob"}));
  // Has no kept list, so it finds the entry gone and stores [] again.
  SdkCache again("7");
  EXPECT_TRUE(again.UsedAccounts().empty());
  EXPECT_EQ(StoredSettings::GetString("UsedAccounts#7"), "[]");

  // Saving a list never read stores what is stored, not an empty list.
  StoredSettings::SetString("UsedAccounts#9", R"(["carol"])");
  SdkCache other("9");
  // Loads ["carol"] before storing. Without that load there would be no list to write, and the
  // account would be lost or the save would fail.
  other.SaveUsedAccounts();
  EXPECT_EQ(SdkCache("9").UsedAccounts(), std::vector<std::string>{"carol"});

  // Valid JSON of the wrong shape: the error must reach the caller instead of being taken for an
  // empty list.
  StoredSettings::SetString("UsedAccounts#5", R"({"not":"a list"})");
  SdkCache broken("5");
  EXPECT_THROW(broken.UsedAccounts(), Platform::JsonSerializationException);
}

TEST_F(SdkCacheTest, UsedAccountsMayBeUsedFromSeveralThreads) {
  SdkCache cache("7");
  std::vector<std::thread> threads;
  // Four threads add 25 entries each, so exactly 100 must remain; a push lost to a race would
  // leave fewer.
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 25; ++i) {
        cache.UpdateUsedAccounts([&](std::vector<std::string>& list) {
          list.push_back(std::to_string(t) + "-" + std::to_string(i));
        });
        // The copy is thrown away: the call is here to read the list while other threads are
        // growing it.
        cache.UsedAccounts();
      }
    });
  // All threads must have ended before the save, or late entries would miss the stored list that
  // the last line counts.
  for (auto& thread : threads) thread.join();
  cache.SaveUsedAccounts();
  EXPECT_EQ(SdkCache("7").UsedAccounts().size(), 100u);
}

TEST_F(SdkCacheTest, PasswordIsStoredProtected) {
  // Mixes ASCII and multi-byte characters, so the round trip has to keep the bytes exact. The p@ss
  // part is what the settings file and the log are searched for.
  const std::string password = "p@ss-秘密-123";
  SdkCache cache("7");
  cache.SetLastLoginSuccessPassword(password);
  std::string stored = StoredSettings::GetString("LastLoginSuccessPassword#7");
  EXPECT_THAT(stored, ::testing::StartsWith(std::string(ProtectedText::kPrefix)));
  EXPECT_THAT(SettingsFile(), ::testing::Not(::testing::HasSubstr("p@ss")));
  EXPECT_EQ(cache.LastLoginSuccessPassword(), password);
  // A second cache has nothing in memory from the first, so this reading comes from the stored
  // entry alone.
  EXPECT_EQ(SdkCache("7").LastLoginSuccessPassword(), password);
  EXPECT_EQ(SdkCache("8").LastLoginSuccessPassword(), "");

  // The device key: 32 bytes, owner only.
  struct stat info {};
  ASSERT_EQ(::stat(ProtectedText::KeyFilePath().c_str(), &info), 0);
  // st_mode also carries the file type; the mask leaves the permission bits.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(info.st_size, 32);

  // The value copied to another game's entry does not read: it is bound to its own entry.
  StoredSettings::SetString("LastLoginSuccessPassword#8", stored);
  EXPECT_EQ(SdkCache("8").LastLoginSuccessPassword(), "");

  // A copy of the settings on another device (another key) gives nothing.
  std::filesystem::remove(ProtectedText::KeyFilePath());
  // Expects the sealed value to stop reading as soon as the key file is gone, so a key remembered
  // in memory after the removal would fail this.
  EXPECT_EQ(cache.LastLoginSuccessPassword(), "");
  EXPECT_TRUE(logs.Contains("LastLoginSuccessPassword does not read on this device"));

  // Clearing stores the empty text.
  cache.SetLastLoginSuccessPassword("");
  // The default differs from the expected text, which tells an entry stored as empty from one that
  // is missing.
  EXPECT_EQ(StoredSettings::GetString("LastLoginSuccessPassword#7", "unset"), "");
  // Comes last so that it covers every message captured in this test, the warning about the
  // unreadable value included.
  for (const auto& line : logs.Messages()) EXPECT_THAT(line, ::testing::Not(::testing::HasSubstr("p@ss")));
}

TEST_F(SdkCacheTest, LegacyPlainPasswordStillReadsAndIsProtectedFromThenOn) {
  // Written straight to the settings, past SdkCache, so that it carries no protection mark.
  StoredSettings::SetString("LastLoginSuccessPassword#7", "legacy-secret");
  SdkCache cache("7");
  EXPECT_EQ(cache.LastLoginSuccessPassword(), "legacy-secret");
  EXPECT_TRUE(ProtectedText::IsProtected(StoredSettings::GetString("LastLoginSuccessPassword#7")));
  EXPECT_THAT(SettingsFile(), ::testing::Not(::testing::HasSubstr("legacy-secret")));
  // The same text by another path: the first read returned the plain entry and rewrote it, this
  // one has to unprotect the result.
  EXPECT_EQ(cache.LastLoginSuccessPassword(), "legacy-secret");
}

TEST_F(SdkCacheTest, ProtectedTextAgreesOnOneDeviceKeyWhenMadeConcurrently) {
  // Sized before the threads start and not resized while they run, so each can fill its own
  // element without a lock.
  std::vector<std::string> sealed(6);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < sealed.size(); ++i)
    threads.emplace_back([&, i] { sealed[i] = ProtectedText::Protect("secret " + std::to_string(i), "b"); });
  for (auto& thread : threads) thread.join();
  // Had two threads sealed with different keys, at least one of these values would not read back.
  for (size_t i = 0; i < sealed.size(); ++i)
    EXPECT_EQ(ProtectedText::Unprotect(sealed[i], "b"), "secret " + std::to_string(i));
  EXPECT_EQ(ProtectedText::Unprotect(sealed[0], "other binding"), std::nullopt);
  EXPECT_NE(ProtectedText::Protect("same", "b"), ProtectedText::Protect("same", "b"));  // fresh nonce each time

  std::string tampered = sealed[0];
  // Changes one bit of one character well past the prefix; the whole value must be refused, not
  // returned slightly altered.
  tampered[ProtectedText::kPrefix.size() + 20] ^= 1;
  EXPECT_EQ(ProtectedText::Unprotect(tampered, "b"), std::nullopt);
  // Marked but empty, malformed or too short, and not marked at all: each gives no value rather
  // than an exception.
  for (const char* bad : {"protected:v1:", "protected:v1:!!!!", "protected:v1:AAAA", "plain"})
    EXPECT_EQ(ProtectedText::Unprotect(bad, "b"), std::nullopt) << bad;

  // A damaged key file is replaced: old values no longer read, new ones do.
  Platform::Files::WriteAtomic(ProtectedText::KeyFilePath(), "short", 0600);
  EXPECT_EQ(ProtectedText::Unprotect(sealed[1], "b"), std::nullopt);
  EXPECT_EQ(ProtectedText::Unprotect(ProtectedText::Protect("new", "b"), "b"), "new");
}

TEST_F(SdkCacheTest, DataHelperRefusesASecondInitWithoutForce) {
  EXPECT_TRUE(DataHelper::Instance().IsInit());
  // Null agents make the refusal visible: had they been taken, the SetInt and GetInt below could
  // not work.
  DataHelper::Instance().Init(nullptr, nullptr, false);
  EXPECT_EQ(logs.Count(Platform::LogType::Error,
                       "请勿重复设置数据代理，如果需要重置代理，请将force参数改为true强制设置，重复设置数据代理可能造成当前数据状态丢失"),
            1u);
  DataHelper::Instance().SetInt("n", 5);  // the first agents stay
  EXPECT_EQ(DataHelper::Instance().GetInt("n", 0), 5);

  // With force even null agents are taken, and each use then throws. GetInt and Exists are both
  // tried because stored values and files go through separate agents. The next fixture's forced
  // Init puts working ones back.
  DataHelper::Instance().Init(nullptr, nullptr, true);
  EXPECT_THROW(DataHelper::Instance().GetInt("n", 0), Platform::InvalidOperationException);
  EXPECT_THROW(DataHelper::Instance().Exists("x"), Platform::InvalidOperationException);
}

TEST_F(SdkCacheTest, DataAgentSavesEveryChangeAtOnce) {
  auto& data = DataHelper::Instance();
  data.SetInt("i", -3);
  data.SetFloat("f", 2.5f);
  data.SetString("s", "text");
  // Read right after the setters, with no save call between, so the values must already be on
  // disk. The quotes in the patterns keep a single letter from matching inside other text.
  auto file = SettingsFile();
  EXPECT_THAT(file, ::testing::AllOf(::testing::HasSubstr("\"i\""), ::testing::HasSubstr("\"f\""),
                                     ::testing::HasSubstr("\"s\"")));
  EXPECT_EQ(data.GetInt("i", 0), -3);
  EXPECT_EQ(data.GetFloat("f", 0), 2.5f);
  EXPECT_EQ(data.GetString("missing", "d"), "d");
  EXPECT_TRUE(data.HasKey("s"));
  data.DeleteKey("s");
  EXPECT_THAT(SettingsFile(), ::testing::Not(::testing::HasSubstr("\"s\"")));
  // The key s is already gone, so i shows that this clears entries nobody named.
  data.DeleteData();
  EXPECT_FALSE(data.HasKey("i"));
  EXPECT_THAT(SettingsFile(), ::testing::Not(::testing::HasSubstr("\"i\"")));
}

// The two writers keep different rules. WriteFile refuses just the streaming folder, so a text
// file may land elsewhere; WriteByte refuses whatever lies outside the persistent folder. Both
// must judge the path after its .. parts are resolved: sub/../../../h.bin first cancels sub, then
// climbs two levels above the persistent folder. The sibling case begins with the same characters
// as the persistent path, so comparing bare text prefixes would let it in.
TEST_F(SdkCacheTest, WritesOutsideTheirFoldersAreRefused) {
  const char* kStreamingRefusal = "无法在非编辑器平台中向streamingAssetsPath写入数据";
  const char* kPersistentRefusal = "无法在非编辑器平台中向persistentDataPath以外的路径写入数据";
  struct Case {
    std::string path;
    bool text;  // WriteFile, else WriteByte
    bool written;
  };
  const Case cases[] = {
      {Streaming("a.txt"), true, false},
      {Persistent("sub/../../streaming/b.txt"), true, false},  // lands in the streaming assets
      {Streaming("../elsewhere/c.txt"), true, true},            // leaves them
      {Persistent("new/dir/d.txt"), true, true},                // folders are made
      {Persistent("e.bin"), false, true},
      {Persistent("deep/er/f.bin"), false, true},
      {Persistent("../g.bin"), false, false},
      {Persistent("sub/../../../h.bin"), false, false},
      {engine.PersistentPath() + "2/i.bin", false, false},      // a sibling folder, not inside
      {Streaming("j.bin"), false, false},
  };
  auto& files = DataHelper::Instance();
  for (const auto& c : cases) {
    // Keeps the count below to the messages of this one case.
    logs.Clear();
    if (c.text)
      files.WriteFile(c.path, "contents");
    else
      files.WriteByte(c.path, std::string("\x00\x01\xff", 3));
    // Resolved as text, since the system cannot walk through sub/.. when no folder sub exists, and
    // a file that was written would then seem missing.
    auto normal = std::filesystem::path(c.path).lexically_normal().string();
    EXPECT_EQ(Platform::Files::Exists(normal), c.written) << c.path;
    // A refusal is logged once and a successful write logs none; each writer has its own message.
    EXPECT_EQ(logs.Count(Platform::LogType::Error, c.text ? kStreamingRefusal : kPersistentRefusal),
              c.written ? 0u : 1u)
        << c.path;
  }
  EXPECT_EQ(files.ReadFile(Persistent("new/dir/d.txt")), "contents");
  // The length is given because the contents begin with a zero byte, at which a plain C string
  // would end.
  EXPECT_EQ(files.ReadByte(Persistent("e.bin")), std::string("\x00\x01\xff", 3));
}

TEST_F(SdkCacheTest, FilesReadWriteAndDelete) {
  auto& files = DataHelper::Instance();
  // Put there through Files directly, because DataHelper refuses writes to the streaming folder.
  Platform::Files::WriteAtomic(Streaming("config/table.json"), R"({"id":"s","amount":1})");
  EXPECT_EQ(files.ReadFile(Streaming("config/table.json")), R"({"id":"s","amount":1})");
  EXPECT_EQ(files.ReadObject<OrderEntry>(Streaming("config/table.json")).id, "s");
  EXPECT_EQ(files.ReadByte(Streaming("config/table.json")).size(), 21u);

  // A missing file is an exception for ReadFile, but for ReadByte an empty result and a log line,
  // so a caller of ReadByte cannot tell missing from empty by the result.
  EXPECT_THROW(files.ReadFile(Persistent("missing.txt")), Platform::FileNotFoundException);
  EXPECT_EQ(files.ReadByte(Persistent("missing.bin")), "");
  EXPECT_TRUE(logs.Contains("ReadByte " + Persistent("missing.bin")));

  OrderEntry order{"o", 2, {"x"}};
  files.WriteObject(order, Persistent("orders/o.json"));
  EXPECT_THAT(files.ReadFile(Persistent("orders/o.json")), ::testing::HasSubstr("\n  \"amount\": 2"));
  EXPECT_EQ(files.ReadObject<OrderEntry>(Persistent("orders/o.json")), order);
  // An empty file is no JSON error when read as an optional: it gives no value.
  files.WriteFile(Persistent("empty.json"), "");
  EXPECT_EQ(files.ReadObject<std::optional<OrderEntry>>(Persistent("empty.json")), std::nullopt);

  EXPECT_TRUE(files.Exists(Persistent("orders/o.json")));
  files.DeleteFile(Persistent("orders/o.json"));
  EXPECT_FALSE(files.Exists(Persistent("orders/o.json")));
  EXPECT_NO_THROW(files.DeleteFile(Persistent("orders/o.json")));  // already gone
}

TEST_F(SdkCacheTest, InternalPersistentPathAsksTheActivityEachTime) {
  auto& files = DataHelper::Instance();
  EXPECT_EQ(files.InternalPersistentPath(), engine.FilesPath());
  // Moved after a first successful call, so a path remembered from that call would fail the next
  // check.
  Platform::Application::SetInternalFilesPath(engine.FilesPath() + "/moved");
  EXPECT_EQ(files.InternalPersistentPath(), engine.FilesPath() + "/moved");
  // With the player class gone the activity cannot be asked; the call then logs the Java exception
  // and falls back to the persistent path instead of throwing.
  Platform::Android::FakeAndroid::Get().RemoveClass(std::string(Platform::Android::kPlayerClassName));
  EXPECT_EQ(files.InternalPersistentPath(), engine.PersistentPath());
  EXPECT_TRUE(logs.Contains("ClassNotFoundException"));
}

}  // namespace
}  // namespace Korvane::Services::Core::Libs
