// Runs the built distro-config tool as a person would, and has the app read what it made.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "agent_hub/config/config_crypt_file.h"
#include "agent_hub/config/sdk_config_manager.h"
#include "agent_hub/util/testing/wrong_key.h"
#include "platform/base/files.h"
#include "testing/test_engine.h"
#include "testing/tool_run.h"

namespace Halvern::Config {
namespace {

using ::testing::HasSubstr;
using Platform::Testing::ToolRun;

ToolRun RunTool(const std::string& dir, std::vector<std::string> args) {
  return Platform::Testing::RunTool(DISTRO_CONFIG_TOOL, dir, std::move(args));
}

// One document serves both tests. The game id and the distro id let it pass the tool's
// RequireIdentity, AppleIAP is the sole pay type, the null agent entry is there for the round
// trip, and "hidden" is a marker that must not turn up in an error text.
constexpr const char* kDistroJson = R"({"id": "7", "distro": {"id": "d1",
  "grantTypes": [{"type": "Guest"}], "payTypes": [{"type": "AppleIAP"}],
  "buildConfig": {"channelType": "IOS", "appParams": {"gt_appSecret": "hidden"}, "payAgentConfigs": [null]}}})";

TEST(DistroConfigTool, WritesFilesTheAppReadsAndReadsThemBack) {
  Platform::Testing::TestEngine engine;
  const std::string dir = engine.Dir().Path();
  Platform::Files::WriteAtomic(dir + "/distro.json", kDistroJson);
  Platform::Files::WriteAtomic(dir + "/project.json", R"({"gameId": "7", "tags": ["Polymerize"]})");

  // No --distro is passed: the kind comes from the target's name, and whatever is not
  // "project.bytes" counts as the distro configuration.
  const std::string distro_out = engine.StreamingPath() + "/distroConfig.bytes";
  ToolRun encrypted = RunTool(dir, {"encrypt", dir + "/distro.json", distro_out});
  ASSERT_EQ(encrypted.exit_code, 0) << encrypted.err;
  // The kind follows the file name: this one is under the project key.
  ASSERT_EQ(RunTool(dir, {"encrypt", dir + "/project.json", engine.StreamingPath() + "/project.bytes"}).exit_code, 0);

  // Here the app's own manager reads the files, not the tool, so a key or record layout on which
  // the two disagree shows up at this point.
  auto config = SdkConfigManager::gameConfig();
  ASSERT_NE(config, nullptr);
  EXPECT_EQ(config->GetDefaultPayTypeKey(), UniversalSdkType::Apple);
  EXPECT_TRUE(config->Distro.BuildConfig.HasTag("international"));
  ASSERT_NE(ProjectConfig::config(), nullptr);
  EXPECT_EQ(ProjectConfig::config()->tags.at(0), "Polymerize");

  // decrypt gives the document as the app's writer put it.
  ToolRun decrypted = RunTool(dir, {"decrypt", distro_out});
  ASSERT_EQ(decrypted.exit_code, 0) << decrypted.err;
  // The tool ends its standard output with a newline but writes a file without one, hence the "\n"
  // here and none in the comparison with back.json.
  EXPECT_EQ(decrypted.out, JsonUtil::ToJson(*config) + "\n");
  ASSERT_EQ(RunTool(dir, {"decrypt", "--distro", distro_out, dir + "/back.json"}).exit_code, 0);
  EXPECT_EQ(Platform::Files::ReadAll(dir + "/back.json"), JsonUtil::ToJson(*config));
  // A null agent item survives the round trip as null.
  EXPECT_THAT(decrypted.out, HasSubstr("\"payAgentConfigs\": [\n        null\n      ]"));

  // An explicit key, both ways.
  ASSERT_EQ(RunTool(dir, {"encrypt", "--key", "k3y", dir + "/distro.json", dir + "/other.bytes"}).exit_code, 0);
  // The key changes the encryption and not the document, so the output equals that of the file
  // made with the default key.
  EXPECT_EQ(RunTool(dir, {"decrypt", "--key", "k3y", dir + "/other.bytes"}).out, decrypted.out);
}

TEST(DistroConfigTool, RefusesWhatTheAppCouldNotRead) {
  Platform::Testing::TestEngine engine;
  const std::string dir = engine.Dir().Path();
  // The number 5 stands where a string belongs. The document has no id either, yet the type error
  // comes first, since RequireIdentity parses the whole record before it looks at Id, and
  // EncryptFile is never reached.
  Platform::Files::WriteAtomic(dir + "/bad.json", R"({"distro": {"grantTypes": [{"type": 5}]}})");
  ToolRun bad = RunTool(dir, {"encrypt", dir + "/bad.json", dir + "/out.bytes"});
  EXPECT_EQ(bad.exit_code, 1);
  EXPECT_THAT(bad.err, HasSubstr("JsonSerializationException"));
  EXPECT_THAT(bad.err, HasSubstr("distro.grantTypes[0].type"));
  EXPECT_FALSE(Platform::Files::Exists(dir + "/out.bytes"));

  Platform::Files::WriteAtomic(dir + "/not.json", "{");
  EXPECT_EQ(RunTool(dir, {"encrypt", dir + "/not.json", dir + "/out.bytes"}).exit_code, 1);

  // Documents that read but are no configuration of this game.
  struct Row {
    const char* json;
    // The name also picks the kind, and with it the identity that is required: "{}" lacks an "id"
    // as out.bytes but a "gameId" as project.bytes.
    const char* out;
    const char* message;
  };
  // The third row is a project document under a distro name: its gameId does not count as the
  // game's "id". The fourth passes the game id check and fails on the distro's.
  const Row rows[] = {
      {"null", "out.bytes", "no game \"id\""},
      {"{}", "out.bytes", "no game \"id\""},
      {R"({"gameId":"7","tags":[]})", "out.bytes", "no game \"id\""},
      {R"({"id":"7","distro":{"name":"Official"}})", "out.bytes", "no \"distro\" with an \"id\""},
      {"{}", "project.bytes", "no \"gameId\""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.json) + " -> " + row.out);
    Platform::Files::WriteAtomic(dir + "/anonymous.json", row.json);
    ToolRun refused = RunTool(dir, {"encrypt", dir + "/anonymous.json", dir + "/" + row.out});
    EXPECT_EQ(refused.exit_code, 1);
    EXPECT_THAT(refused.err, HasSubstr(row.message));
    EXPECT_FALSE(Platform::Files::Exists(dir + "/" + row.out));
  }

  Platform::Files::WriteAtomic(dir + "/distro.json", kDistroJson);
  ASSERT_EQ(RunTool(dir, {"encrypt", "--key", "k3y", dir + "/distro.json", dir + "/other.bytes"}).exit_code, 0);
  // Without --key the tool tries the distro kind's own key on a file made with "k3y".
  ToolRun wrong_key = RunTool(dir, {"decrypt", dir + "/other.bytes"});
  EXPECT_EQ(wrong_key.exit_code, 1);
  EXPECT_THAT(wrong_key.err, HasSubstr("密钥错误,数据包解密失败."));
  EXPECT_THAT(wrong_key.err, ::testing::Not(HasSubstr("hidden")));

  // A wrong key that happens to leave valid padding decrypts to garbage: refused the same way,
  // and no file is written.
  const std::string wrong =
      Halvern::Testing::WrongKeyWithValidPadding(Platform::Files::ReadAll(dir + "/other.bytes"), "k3y");
  ToolRun garbage = RunTool(dir, {"decrypt", "--key", wrong, dir + "/other.bytes", dir + "/garbage.json"});
  EXPECT_EQ(garbage.exit_code, 1);
  EXPECT_THAT(garbage.err, HasSubstr("密钥错误,数据包解密失败."));
  EXPECT_FALSE(Platform::Files::Exists(dir + "/garbage.json"));

  // Exit code 2 means the command line was refused, with the usage text; 1 means the command was
  // understood but failed, as with the missing file in the last case.
  EXPECT_EQ(RunTool(dir, {}).exit_code, 2);
  EXPECT_EQ(RunTool(dir, {"encrypt", dir + "/distro.json"}).exit_code, 2);
  EXPECT_EQ(RunTool(dir, {"decrypt", "--nope", dir + "/other.bytes"}).exit_code, 2);
  EXPECT_EQ(RunTool(dir, {"decrypt", dir + "/missing.bytes"}).exit_code, 1);
}

}  // namespace
}  // namespace Halvern::Config
