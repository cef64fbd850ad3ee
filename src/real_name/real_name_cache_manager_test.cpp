/*
 * Exercises the cache manager on real files below the test engine's folder. Tests save through the
 * public methods, then check either what the loads return or the stored text itself, which the
 * fixture decrypts without going through the manager's loads. The manager is a singleton shared by
 * the tests, so what they expect to find or miss depends on the files under that folder. Log lines
 * are captured where the outcome none has several causes, because only the log tells them apart.
 */
#include "real_name/real_name_cache_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "agent_hub/util/encrypt_handler.h"
#include "platform/base/files.h"
#include "platform/base/settings.h"
#include "platform/json/json.h"
#include "real_name/real_name_settings.h"
#include "testing/log_capture.h"
#include "testing/test_engine.h"

namespace Korvane::RealName::Config {
namespace {

using Platform::Testing::LogCapture;

// IdCardNumber and Extra stay unset, which is why the stored JSON is expected to show them as
// null.
RealNameCacheDataItem China(std::string uid, std::string name, int64_t birthday) {
  return {.Version = "5", .Tag = "KorvaneServer", .DataFrom = Model::DataFrom::KorvaneServer, .BirthDay = birthday,
          .Name = std::move(name), .Uid = std::move(uid), .LastUpdateTime = 1767225600};
}

class RealNameCacheManagerTest : public ::testing::Test {
 protected:
  // Uses the manager's current key, so it can only read files written since that key was last
  // changed.
  std::string Plain(const std::string& path) {
    return Halvern::EncryptHandler::Decrypt(Platform::Files::ReadAll(path), RealNameCacheManager::secretKey());
  }

  // Must stay above path: members are initialised in declaration order, and path is built from the
  // engine's folder.
  Platform::Testing::TestEngine engine;
  RealNameCacheManager& caches = RealNameCacheManager::Instance();
  const std::string path = engine.Dir() / "files/RealName/Cache_KorvaneServer";
};

// The folders of identities and play times are the app's alone, also one an earlier version
// made readable to others.
TEST_F(RealNameCacheManagerTest, TheCacheFoldersArePrivate) {
  // The mask 0777 drops the file type bits, leaving the permissions to compare with 0700.
  auto mode = [](const std::filesystem::path& folder) {
    struct stat info {};
    EXPECT_EQ(::stat(folder.c_str(), &info), 0) << folder;
    return info.st_mode & 0777;
  };
  const std::filesystem::path antiAddiction = engine.Dir() / "files/AntiAddiction";
  // Made beforehand and opened to 0755, so the save below has to tighten an existing folder and
  // not just create one.
  std::filesystem::create_directories(antiAddiction);
  ::chmod(antiAddiction.c_str(), 0755);

  caches.SaveRealNameCacheData(China("42", "张三", 946656000), path);
  EXPECT_EQ(mode(std::filesystem::path(path).parent_path()), 0700u);
  caches.SaveAntiAddictionCacheData({.Version = "5", .Tag = "ChinaMainLand", .Uid = "42"},
                                    (antiAddiction / "Cache_ChinaMainLand").string());
  EXPECT_EQ(mode(antiAddiction), 0700u);
  const std::filesystem::path holidays = engine.Dir() / "files/Holidays/VacationAndWorkdayConfig.data";
  // Even a save of none, which writes no file, has to leave a private folder behind.
  caches.SaveNetHolidayConfigCache(holidays.string(), std::nullopt);
  EXPECT_EQ(mode(holidays.parent_path()), 0700u);
}

TEST_F(RealNameCacheManagerTest, EntriesOfManyUsersShareOneEncryptedFile) {
  LogCapture log;
  // Nothing has been saved yet, so the lookup takes the path for a missing file, which logs at
  // info level.
  EXPECT_FALSE(caches.LoadRealNameCacheDataByUid("42", path));
  EXPECT_TRUE(log.Contains("RealNameCacheData file not exist"));

  caches.SaveRealNameCacheData(China("42", "张三", 946656000), path);
  ASSERT_TRUE(std::filesystem::exists(path)) << "the folder is made";
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_TRUE(log.Contains("SaveRealNameCacheData success"));

  // The stored form: indented JSON with the declared names, nulls written, DataFrom by name.
  const std::string plain = Plain(path);
  // Pins the text itself: two-space indentation, Datas as the outer member and an unset member
  // written as null.
  EXPECT_THAT(plain, ::testing::HasSubstr("{\n  \"Datas\": {\n    \"42\": {\n      \"IdCardNumber\": null,"));
  // Compares parsed documents, so this check covers members and values but not the whitespace.
  EXPECT_EQ(Platform::Json::ParseDocument(plain), Platform::Json::Document::parse(R"({"Datas":{"42":{
      "IdCardNumber":null,"Version":"5","Tag":"KorvaneServer","DataFrom":"KorvaneServer","BirthDay":946656000,
      "Name":"张三","Uid":"42","LastUpdateTime":1767225600,"Extra":null}}})"));

  caches.SaveRealNameCacheData(China("7", "李四", 1), path);
  // User 42 is saved a second time, after user 7: the entry is replaced where it stands, so the
  // size stays 2 and 42 stays first.
  caches.SaveRealNameCacheData(China("42", "张三丰", 2), path);
  auto dict = caches.LoadRealNameCacheData(path);
  ASSERT_TRUE(dict);
  ASSERT_EQ(dict->Datas.size(), 2u);
  EXPECT_EQ(dict->Datas.begin()->first, "42") << "a user's entry keeps its place";
  auto first = caches.LoadRealNameCacheDataByUid("42", path);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->Name, "张三丰");
  EXPECT_EQ(first->BirthDay, 2);
  EXPECT_EQ(caches.LoadRealNameCacheDataByUid("7", path)->Name, "李四");

  // Cleared so that the error count below covers the lookup of user 99 alone.
  log.Clear();
  EXPECT_FALSE(caches.LoadRealNameCacheDataByUid("99", path));
  EXPECT_EQ(log.Count(Platform::LogType::Error, ""), 0u) << "a missing entry is no error";
  // Looking up 99 decrypts the entry of 42 as well. The name held there, 张三丰, begins with 张三, so
  // this substring would reveal it in a log line.
  for (const auto& line : log.Messages()) EXPECT_THAT(line, ::testing::Not(::testing::HasSubstr("张三")));
}

TEST_F(RealNameCacheManagerTest, AnUnreadableFileReadsAsNoneAndTheNextSaveReplacesIt) {
  // Written under another key, then under the right one: only the new entry survives.
  caches.SaveRealNameCacheData(China("1", "a", 1), path);
  // The key is derived from this setting at each use, so the file just written can no longer be
  // read.
  Platform::Settings::Override(std::string(RealNameSettings::kScrambledCacheKeyKey), "fYcx30");
  {
    LogCapture log;
    EXPECT_FALSE(caches.LoadRealNameCacheData(path));
    EXPECT_GE(log.Count(Platform::LogType::Error, ""), 1u);
    // This save cannot read the old dictionary and starts from an empty one, so user 1 is lost and
    // user 2 stands alone.
    caches.SaveRealNameCacheData(China("2", "b", 2), path);
  }
  auto dict = caches.LoadRealNameCacheData(path);
  ASSERT_TRUE(dict);
  EXPECT_EQ(dict->Datas.size(), 1u);
  EXPECT_TRUE(dict->Datas.contains("2"));

  // An entry that is null is logged and read as none.
  Platform::Files::WriteAtomic(path, Halvern::EncryptHandler::Encrypt(R"({"Datas":{"3":null}})",
                                                                      RealNameCacheManager::secretKey()));
  LogCapture log;
  // The id is present in the map but holds no value, which is a logged error, unlike an absent id.
  EXPECT_FALSE(caches.LoadRealNameCacheDataByUid("3", path));
  EXPECT_TRUE(log.Contains("RealNameCacheDataItem is null, but uid key exist in cache data"));

  // Entries from a newer format are ignored by readers; the next save replaces them.
  EXPECT_TRUE(IsIncompatibleVersion("6"));
  EXPECT_TRUE(IsIncompatibleVersion("five"));
  EXPECT_TRUE(IsIncompatibleVersion(std::nullopt));
  EXPECT_FALSE(IsIncompatibleVersion("5"));
  // Older entries stay readable; only a number above the current one is refused.
  EXPECT_FALSE(IsIncompatibleVersion("4"));
}

TEST_F(RealNameCacheManagerTest, PlayTimeAndSpendingEntries) {
  const std::string play = engine.Dir() / "files/AntiAddiction/Cache_Vietnam";
  AntiAddictionCacheDataItem item{.Version = "5", .Tag = "Vietnam", .Uid = "42"};
  // The session runs from 1000 to 1600, so it lasts 600 seconds, of which 60 are already reported.
  item.PlaytimeRecords.push_back({.HasReportedTimes = 60, .StartUnix = 1000, .EndUnix = 1600, .Playtime = 600});
  LogCapture log;
  caches.SaveAntiAddictionCacheData(item, play);
  EXPECT_TRUE(log.Contains("[MT]SaveAntiAddictionCacheData success"));
  auto held = caches.LoadAntiAddictionCacheDataByUid("42", play);
  ASSERT_TRUE(held);
  ASSERT_EQ(held->PlaytimeRecords.size(), 1u);
  EXPECT_EQ(held->PlaytimeRecords[0].Playtime, 600);
  EXPECT_TRUE(held->PurchaseRecords.empty());
  // An empty list is stored as [], not as null like an unset optional member.
  EXPECT_THAT(Plain(play), ::testing::HasSubstr(R"("PurchaseRecords": [])"));
  // The play-time entry went to another path, and no identity file has been saved in this test.
  EXPECT_FALSE(caches.LoadAntiAddictionCacheDataByUid("42", path)) << "the identity file is another kind";

  EXPECT_THROW(caches.SaveAntiAddictionCacheData(AntiAddictionCacheDataItem{}, play), Platform::ArgumentException)
      << "an entry needs its user id";
}

TEST_F(RealNameCacheManagerTest, TheHolidayFileIsPlainCompactJson) {
  const std::string file = engine.Dir() / "files/AntiAddiction/VacationAndWorkdayConfig.data";
  // Saving none makes the folder but no file, so the load that follows still reports a missing
  // file.
  caches.SaveNetHolidayConfigCache(file, std::nullopt);
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(file).parent_path()));

  LogCapture log;
  EXPECT_FALSE(caches.LoadNetHolidayConfigCache(file));
  EXPECT_TRUE(log.Contains("NetHolidayConfigCache file not exist"));

  caches.SaveNetHolidayConfigCache(file, Wrapper::VacationAndWorkdayConfig{.VacationDays = {{1759248000, 7}},
                                                                            .WorkingDays = {1759075200}});
  // The whole text is compared, so a space, a line break or another member order would fail here.
  EXPECT_EQ(Platform::Files::ReadAll(file),
            R"({"VacationDays":[{"Item1":1759248000,"Item2":7}],"WorkingDays":[1759075200]})");
  auto held = caches.LoadNetHolidayConfigCache(file);
  ASSERT_TRUE(held);
  EXPECT_EQ(held->VacationDays.at(0).Item2, 7);

  // The JSON is well formed, but 70000 exceeds the 65535 limit on a run. The load has to turn that
  // into none instead of letting the exception out.
  Platform::Files::WriteAtomic(file, R"({"VacationDays":[{"Item1":1,"Item2":70000}]})");
  EXPECT_FALSE(caches.LoadNetHolidayConfigCache(file)) << "a run longer than 65535 days";
  EXPECT_TRUE(log.Contains("LoadNetHolidayConfigCache error: "));
}

}  // namespace
}  // namespace Korvane::RealName::Config
