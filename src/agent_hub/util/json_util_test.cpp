/*
 * Exercises the util classes against a test engine, with real files under its folders. Tests that
 * need paths or scene objects create the TestEngine first and build their paths from it. A
 * LogCapture is started or cleared just before the step under test, so that its counts cover that
 * step alone.
 */
#include <sys/stat.h>

#include <filesystem>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "agent_hub/util/crypt_settings.h"
#include "agent_hub/util/file_util.h"
#include "agent_hub/util/json_extensions.h"
#include "agent_hub/util/json_util.h"
#include "agent_hub/util/reflection_util.h"
#include "agent_hub/util/serialized_data.h"
#include "agent_hub/util/singleton.h"
#include "agent_hub/util/testing/wrong_key.h"
#include "platform/android/default_android_side.h"
#include "platform/android/java_bridge.h"
#include "platform/base/files.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/json/record.h"
#include "testing/log_capture.h"
#include "testing/test_engine.h"

namespace Halvern::Testing {

// One plain field and two optional ones, so that the written text shows both a value and nulls.
// The defaulted equality lets a round trip be compared as a whole.
struct SampleProjectRecord {
  int32_t gameId = 0;
  std::optional<std::string> gameName{};
  std::optional<std::vector<std::string>> tags{};
  bool operator==(const SampleProjectRecord&) const = default;
};
JSON_RECORD(SampleProjectRecord, gameId, gameName, tags);

}  // namespace Halvern::Testing

namespace Halvern {

// The default level of 1 is what a failed load must fall back to. The type's namespace and name
// also turn up in lower case in the expected file name.
struct SaveSlot {
  int32_t level = 1;
};
JSON_RECORD(SaveSlot, level);

namespace {

using Testing::SampleProjectRecord;
using Platform::Testing::LogCapture;
using Platform::Testing::TestEngine;

// Passes false for isPretty and still expects indented text, which pins down that the flag has no
// effect. Absent optionals are written as null, and fields missing from the input are accepted on
// reading.
TEST(JsonUtil, WritesIndentedWithNullsAndReadsNullAsNothing) {
  SampleProjectRecord config{.gameId = 7};
  EXPECT_EQ(JsonUtil::ToJson(config, false), "{\n  \"gameId\": 7,\n  \"gameName\": null,\n  \"tags\": null\n}");
  EXPECT_EQ(JsonUtil::ToJson(static_cast<const SampleProjectRecord*>(nullptr)), "null");
  EXPECT_EQ(JsonUtil::ParseJson<SampleProjectRecord>("null"), std::nullopt);
  EXPECT_EQ(JsonUtil::ParseJson<SampleProjectRecord>(R"({"gameId":3})")->gameId, 3);
  EXPECT_THROW(JsonUtil::ParseJson<SampleProjectRecord>("{"), Platform::JsonReaderException);
}

// Saves one encrypted record and then loads it under each kind of failure: another key, no file,
// an empty file, valid padding with garbage, and valid JSON of the wrong shape. The failures
// differ in what they log, so the log is checked along with the empty result.
TEST(JsonUtil, CryptFileRoundTripAndItsFailures) {
  TestEngine engine;
  const std::string path = engine.PersistentPath() + "/state/unity_state";
  SampleProjectRecord config{.gameId = 42, .gameName = "游戏", .tags = std::vector<std::string>{"a"}};
  std::string key = CryptSettings::DistroKey();
  JsonUtil::SaveJsonWithCrypt(config, path, key);

  // One line of standard Base64, no terminator, the DES of the indented JSON.
  std::string file = Platform::Files::ReadAll(path);
  EXPECT_EQ(file.find('\n'), std::string::npos);
  EXPECT_EQ(EncryptHandler::Decrypt(file, key), JsonUtil::ToJson(config));
  EXPECT_EQ(JsonUtil::LoadJsonWithCrypt<SampleProjectRecord>(path, key), config);

  LogCapture log;
  EXPECT_EQ(JsonUtil::LoadJsonWithCrypt<SampleProjectRecord>(path, "other-key"), std::nullopt);
  // One failed load must give exactly one log line, so the decryption and the JSON layer may not
  // both report it.
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines().at(0).type, Platform::LogType::Error);

  log.Clear();
  EXPECT_EQ(JsonUtil::LoadJsonWithCrypt<SampleProjectRecord>(engine.PersistentPath() + "/missing", key), std::nullopt);
  EXPECT_TRUE(log.Lines().empty()) << "a missing file is silent";

  Platform::Files::WriteAtomic(engine.PersistentPath() + "/empty", "");
  EXPECT_EQ(JsonUtil::LoadJsonWithCrypt<SampleProjectRecord>(engine.PersistentPath() + "/empty", key), std::nullopt);
  EXPECT_TRUE(log.Contains("File content is empty:" + engine.PersistentPath() + "/empty"));

  // A wrong key that happens to leave valid padding gives bytes that are no JSON: that is a
  // decryption failure too.
  log.Clear();
  // The helper is given the ciphertext and the right key to work from, since a wrong key chosen at
  // random would mostly fail at the padding and never reach the JSON parse.
  const std::string wrong = Testing::WrongKeyWithValidPadding(file, key);
  EXPECT_EQ(JsonUtil::LoadJsonWithCrypt<SampleProjectRecord>(path, wrong), std::nullopt);
  EXPECT_EQ(log.Count(Platform::LogType::Error, "SystemException: 密钥错误,数据包解密失败."), 1u);

  // A crypt file of text that is not the record: logged, nothing handed out.
  log.Clear();
  // "[1,2]" decrypts and parses without trouble, so the failure first comes when the array is
  // fitted to the record. That is why a JsonSerializationException is expected here and not the
  // decryption message.
  Platform::Files::WriteAtomic(engine.PersistentPath() + "/wrong", EncryptHandler::Encrypt("[1,2]", key));
  EXPECT_EQ(JsonUtil::LoadJsonWithCrypt<SampleProjectRecord>(engine.PersistentPath() + "/wrong", key), std::nullopt);
  EXPECT_TRUE(log.Contains("JsonSerializationException"));

  // Streaming assets are read through the engine's asset reader.
  Platform::Files::WriteAtomic(engine.StreamingPath() + "/project.bytes",
                               EncryptHandler::Encrypt(JsonUtil::ToJson(config), CryptSettings::ProjectKey()));
  EXPECT_EQ(JsonUtil::LoadJsonWithCrypt<SampleProjectRecord>(engine.StreamingPath() + "/project.bytes",
                                                       CryptSettings::ProjectKey()),
            config);
}

// Runs both write methods over the same paths, since their rules differ: one refuses a single
// folder, the other refuses everything outside a single folder.
TEST(FileUtil, WriteRefusalsCompareWholeComponents) {
  TestEngine engine;
  const std::string persistent = engine.PersistentPath();
  const std::string streaming = engine.StreamingPath();
  struct Case {
    std::string path;
    bool text_written;   // WriteFile: refused inside the streaming assets
    bool bytes_written;  // WriteByte: only inside the persistent data path
  };
  // The ".." cases show that folding comes before the comparison: the path through "../streaming"
  // starts with the persistent folder's text yet lands in the streaming assets, so both methods
  // refuse it. The folders with "2" appended catch a comparison by bare string prefix.
  const Case cases[] = {
      {persistent + "/a.txt", true, true},
      {persistent + "/sub/../b.txt", true, true},
      {persistent + "/../escaped.txt", true, false},
      {persistent + "2/sibling.txt", true, false},
      {streaming + "/c.txt", false, false},
      {persistent + "/../streaming/d.txt", false, false},
      {streaming + "2/e.txt", true, false},
  };
  for (const auto& c : cases) {
    LogCapture log;
    std::error_code ec;
    // Clears what an earlier run may have left. The error_code overload keeps a missing file from
    // throwing.
    std::filesystem::remove(c.path, ec);
    FileUtil::WriteFile(c.path, "text");
    EXPECT_EQ(Platform::Files::Exists(c.path), c.text_written) << c.path;
    EXPECT_EQ(log.Contains("无法在非编辑器平台中向streamingAssetsPath写入数据"), !c.text_written) << c.path;
    // Without this removal the file from WriteFile would still be there, and a refused WriteByte
    // would look as if it had written.
    std::filesystem::remove(c.path, ec);
    // The length is given because the data starts with a zero byte; built from the bare literal,
    // the string would be empty.
    FileUtil::WriteByte(c.path, std::string("\0\1", 2));
    EXPECT_EQ(Platform::Files::Exists(c.path), c.bytes_written) << c.path;
    EXPECT_EQ(log.Contains("无法在非编辑器平台中向persistentDataPath以外的路径写入数据"), !c.bytes_written) << c.path;
    std::filesystem::remove(c.path, ec);
  }
  // Plain reads and the MD5 of a file.
  EXPECT_THROW(FileUtil::ReadFile(persistent + "/none"), Platform::FileNotFoundException);
  EXPECT_EQ(FileUtil::GetMD5HashFromFile(persistent + "/none"), "");
  FileUtil::WriteFile(persistent + "/abc", "abc");
  // This is the well-known MD5 test value for "abc", in upper case.
  EXPECT_EQ(FileUtil::GetMD5HashFromFile(persistent + "/abc"), "900150983CD24FB0D6963F7D28E17F72");
  struct stat info {};
  ASSERT_EQ(::stat((persistent + "/abc").c_str(), &info), 0);
  // The mask drops the file type bits that st_mode also carries.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  // A missing streaming asset reads as empty and does not exist.
  EXPECT_EQ(FileUtil::ReadFile(streaming + "/none"), "");
  EXPECT_FALSE(FileUtil::Exists(streaming + "/none"));
}

// The default Android side is installed first and supplies an activity. Its static field is then
// overwritten with an empty value, so the second call takes the fallback.
TEST(FileUtil, InternalPersistentPathAsksTheActivityAndFallsBack) {
  TestEngine engine;
  Platform::Android::InstallDefaultAndroidSide({.announce_agents = false});
  EXPECT_EQ(FileUtil::InternalPersistentPath(), engine.FilesPath());
  // No activity: logged, the persistent data path instead.
  Platform::Android::FakeAndroid::Get()
      .Class(std::string(Platform::Android::kPlayerClassName))
      .StaticField(std::string(Platform::Android::kCurrentActivityField), Platform::Android::FakeValue());
  LogCapture log;
  EXPECT_EQ(FileUtil::InternalPersistentPath(), engine.PersistentPath());
  EXPECT_EQ(log.Count(Platform::LogType::Error, ""), 1u);
}

TEST(JsonExtensions, IsValidJson) {
  struct Case {
    std::optional<std::string> text;
    bool valid;
  };
  // "{]" falls at the bracket check, whereas "[1,]" and "{} {}" have matching ends and need the
  // parser to refuse them.
  const Case cases[] = {{" [1] ", true}, {"{\"a\":{}}\n", true}, {"1", false},       {"\"x\"", false},
                        {"{]", false},   {"[1,]", false},        {"   ", false},     {std::nullopt, false},
                        {"{} {}", false}, {"[\"a\"]", true}};
  for (const auto& c : cases) EXPECT_EQ(JsonExtensions::IsValidJson(c.text), c.valid) << c.text.value_or("(null)");
}

// Follows one slot through a failed load, a save and a reload. An index of -1 gives the bare file
// name, and 2 puts the number before the extension.
TEST(SerializedData, PathsLoadFailureAndSave) {
  TestEngine engine;
  Platform::Android::InstallDefaultAndroidSide({.announce_agents = false});
  using Data = SerializedData<SaveSlot>;
  const std::string base = engine.FilesPath() + "/halvern.saveslot.data";
  EXPECT_EQ(Data::GetPath(-1), base);
  EXPECT_EQ(Data::GetPath(2), engine.FilesPath() + "/halvern.saveslot2.data");

  LogCapture log;
  Platform::Files::WriteAtomic(Data::GetPath(0), "{ not json");
  Data::Load(0);
  EXPECT_EQ(Data::data().level, 1);
  EXPECT_TRUE(log.Contains("Load Data SaveSlot Fail, Create New. "));
  Data::data().level = 9;
  // Save takes no index; the next line expects the text in slot 0, the one loaded last.
  Data::Save();
  EXPECT_EQ(Platform::Files::ReadAll(Data::GetPath(0)), "{\n  \"level\": 9\n}");
  // Puts the value in memory back to 1, so that the 9 expected below can only have come from the
  // file.
  Data::data().level = 1;
  Data::Load(0);
  EXPECT_EQ(Data::data().level, 9);
}

// Lives in the unnamed namespace, hence the "{anonymous}" part of the object name expected below.
class Probe : public Singleton<Probe> {};

TEST(Singleton, InstMakesOnePersistentObjectUntilQuit) {
  TestEngine engine;
  auto first = Probe::Inst();
  EXPECT_EQ(Probe::Inst(), first);
  EXPECT_EQ(first->Name(), "(singleton) Halvern.{anonymous}.Probe");
  EXPECT_TRUE(first->Object()->IsPersistent());
  EXPECT_EQ(Platform::Engine::FindObjectsOfType<Probe>().size(), 1u);

  // Quit destroys the instance; the next Inst finds what the scene holds, logs when that is
  // more than one, and keeps the first.
  Platform::Engine::Quit();
  engine.RunFrames(1);
  EXPECT_FALSE(first->IsAlive());
  Platform::SceneObject::Create("extra")->AddComponent<Probe>();
  Platform::SceneObject::Create("extra2")->AddComponent<Probe>();
  LogCapture log;
  // Two probes exist by now, neither made by Inst, so this one call must both pick "extra" and log
  // the error.
  EXPECT_EQ(Probe::Inst()->Name(), "extra");
  EXPECT_EQ(log.Count(Platform::LogType::Error,
                      "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
                      "Reopening the scene might fix it."),
            1u);
}

// A small hierarchy for the lookups: AccountAgent derives from Agent, Marker is an empty tag, and
// Plain is no component and unrelated to both.
struct Agent : Platform::Component {};
struct AccountAgent : Agent {};
struct Marker {};
struct Plain {
  int value = 5;
};

TEST(ReflectionUtil, TypesByFullName) {
  TestEngine engine;
  // The marker is registered with the base alone; AccountAgent is registered without it and must
  // still be found by it.
  ReflectionUtil::Register<Agent, Marker>("Halvern.Agent.BaseAgent");
  ReflectionUtil::Register<AccountAgent>("Halvern.Agent.AccountAgent");
  ReflectionUtil::Register<Plain>("Halvern.Plain");

  const RegisteredType* account = ReflectionUtil::GetTypeInAllAssembly("Halvern.Agent.AccountAgent");
  ASSERT_NE(account, nullptr);
  EXPECT_EQ(account->Name(), "AccountAgent");
  EXPECT_TRUE(account->IsSubclassOf<Agent>());
  // The relation is strict: a type does not count as its own subclass.
  EXPECT_FALSE(account->IsSubclassOf<AccountAgent>());
  EXPECT_FALSE(ReflectionUtil::GetTypeInAllAssembly("Halvern.Plain")->IsSubclassOf<Agent>());
  EXPECT_EQ(ReflectionUtil::GetTypeInAllAssembly("Halvern.Plain")->Create<Plain>()->value, 5);
  // Asking for an unrelated type gives null and does not throw.
  EXPECT_EQ(ReflectionUtil::GetTypeInAllAssembly("Halvern.Plain")->Create<Agent>(), nullptr);

  auto object = Platform::SceneObject::Create("AgentHub");
  auto added = account->AddTo(*object);
  EXPECT_NE(std::dynamic_pointer_cast<AccountAgent>(added), nullptr);

  // Markers are inherited from a registered base.
  auto marked = ReflectionUtil::GetAllTypesWithAttribute<Marker>();
  ASSERT_EQ(marked.size(), 2u);
  EXPECT_EQ(marked[0]->FullName(), "Halvern.Agent.BaseAgent");
  EXPECT_EQ(marked[1]->FullName(), "Halvern.Agent.AccountAgent");

  LogCapture log;
  EXPECT_EQ(ReflectionUtil::GetTypeInAllAssembly("Halvern.Agent.Missing"), nullptr);
  EXPECT_TRUE(log.Contains("Cannot Find Type Halvern.Agent.Missing"));
}

}  // namespace
}  // namespace Halvern
