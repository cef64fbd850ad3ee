/*
 * Drives the consent gate, its retrying read and the parsers beside it against a fake Android
 * side. A flow test creates a TestEngine and then a Consent, which installs the Android side,
 * loads a configuration and hands a client to the PrivacyViewManager singleton. The test then
 * starts a task, pumps frames until it completes, and reads the outcome from the log, the
 * grant-state file, the recorded Android calls or the UI outline. The manager and the grant file
 * are reached through static calls, so the engine has to exist first. The network, text and
 * configuration tests at the end need no Consent.
 */
#include <gtest/gtest.h>

#include "accounts/sdk/one_key/one_key_auth.h"
#include "agent_hub/config/config_crypt_file.h"
#include "agent_hub/config/sdk_config_manager.h"
#include "platform/android/default_android_side.h"
#include "platform/base/files.h"
#include "platform/base/settings.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/engine/time.h"
#include "platform/http/http_client.h"
#include "platform/json/json.h"
#include "platform/ui/outline.h"
#include "platform/ui/testing/ui_driver.h"
#include "service_core/clients/agreement_client.h"
#include "platform_services/consent/game_config_parse.h"
#include "platform_services/consent/localize_manager.h"
#include "platform_services/consent/privacy_view_manager.h"
#include "service_core/testing/core_environment.h"
#include "testing/http_server.h"
#include "testing/log_capture.h"
#include "testing/test_engine.h"

namespace Korvane::Privacy {
namespace {

using Platform::Testing::LogCapture;
using Platform::Testing::TestEngine;
using Platform::UI::Testing::UiDriver;

// The showPrivacyPolicy rule decides whether the gate asks Android for a document at all.
constexpr const char* kSwitchedOn = R"({"id":"7","distro":{"id":"d1","additionalRules":{"showPrivacyPolicy":true}}})";
constexpr const char* kSwitchedOff = R"({"id":"7","distro":{"id":"d1","additionalRules":{"showPrivacyPolicy":false}}})";
// Without additionalRules the outcome depends on the reader: Setup reports a parse error, Init
// throws, and GameConfigParse::GetPrivacySwitch answers false.
constexpr const char* kNoRules = R"({"id":"7","distro":{"id":"d1"}})";
// The usePDns switch makes Setup start a public-DNS lookup, which the retry test needs for its
// error code.
constexpr const char* kOnWithPdns =
    R"({"id":"7","distro":{"id":"d1","additionalRules":{"showPrivacyPolicy":true},"buildConfig":{"usePDns":true}}})";

// Three forms of isAuthorized: a true boolean, a false boolean and the string "True". The first
// and third count as authorized, and the third has an extra member to show that unknown members
// survive.
constexpr const char* kThreeAgreements = R"({"id":"v1","agreements":[
  {"name":"用户协议","url":"https://a.test/u","isAuthorized":true},
  {"name":"隐私政策","url":"https://a.test/p","isAuthorized":false},
  {"name":"儿童隐私","url":"https://a.test/c","isAuthorized":"True","extra":1}],"modalConfig":{"modalVisible":true}})";

// The Android side, the configuration (unless none) and a client handed to the manager, on an
// engine the test holds.
struct Consent {
  // Held by reference, so the engine is declared before the Consent in each test and outlives it.
  TestEngine& engine;
  // Set by the constructor. Tests use it to change the document between two reads.
  Platform::Android::DefaultAndroidSide* side = nullptr;
  std::shared_ptr<Agreement::V1::AgreementClient> client;
  UiDriver ui;

  // The protocols argument replaces any protocols_json in android, so a caller who passes options
  // still gives the document separately. A null config loads nothing, which is how the "no
  // configuration" row is made.
  Consent(TestEngine& e, const char* config, std::string protocols = {},
          Platform::Android::DefaultAndroidSideOptions android = {})
      : engine(e) {
    // The expected dialog texts are Chinese, so the culture is fixed instead of being left to the
    // machine.
    Platform::Application::SetCultureName("zh-CN");
    android.announce_agents = false;
    android.protocols_json = std::move(protocols);
    side = &Platform::Android::InstallDefaultAndroidSide(android);
    if (config) Services::Core::Testing::CoreEnvironment::LoadConfig(engine, config);
    auto http = std::make_shared<Platform::Http::HttpClient>();
    http->SetBaseAddress("https://platform.korvane.test/");
    client = std::make_shared<Agreement::V1::AgreementClient>("", http);
    // The manager and the tests share this one client, so a call on client reaches the same gate
    // that Manager() reports on.
    PrivacyViewManager::Instance()->SetCommonHttpClient(client);
  }
  // Uses EXPECT because an ASSERT cannot be used in a function that returns a value.
  PrivacyResult Setup() {
    auto task = client->Setup();
    EXPECT_TRUE(engine.RunUntil([&] { return task.IsCompleted(); }));
    return task.Result();
  }
  // Counts the calls the fake recorded on the activity class, including those whose handler threw.
  static size_t AndroidCalls(const char* method) {
    return Platform::Android::FakeAndroid::Get().Calls(std::string(Platform::Android::kActivityClassName), method).size();
  }
  static std::shared_ptr<PrivacyViewManager> Manager() { return PrivacyViewManager::Instance(); }
  // An ASSERT that fails here leaves only Run; the calling test goes on to its own checks.
  void Run() {
    auto task = Manager()->HandleHasNetWork();
    ASSERT_TRUE(engine.RunUntil([&] { return task.IsCompleted(); }));
  }
  static void Cache(const std::string& document) { Manager()->SetCachePrivacy(document); }
  // Writes the file directly, so a test can start from a stored decision without going through the
  // agree or refuse handlers.
  static void Grant(const char* state) { Platform::Files::WriteAtomic(PrivacyViewManager::GrantStatePath(), state); }
};

// Once the switch is on, an empty document, one that is not an object and a failing activity all
// still open the gate with isOK true. Only an unusable configuration keeps it closed, and that
// raises the error dialog.
TEST(ConsentFlow, SetupOutcomes) {
  struct Row {
    const char* name;
    const char* config;
    std::string protocols;
    bool throws;
    PrivacyResult expected;
    bool ready;
    // Expected number of callGetProtocolsJson calls: 0 when the flow ends before asking Android,
    // otherwise 1, even when that call throws.
    size_t android_reads;
    const char* log;
  };
  const Row rows[] = {
      {"switch off", kSwitchedOff, kThreeAgreements, false,
       {true, "隐私V2 无法在Eidtor下的Android 平台测试，请知悉！默认通过！"}, true, 0, "隐私V2 在当前渠道配置已关闭！"},
      {"document", kSwitchedOn, kThreeAgreements, false, {true, "安卓原生"}, true, 1, "隐私V2功能 在当前渠道配置已开启！"},
      {"empty document", kSwitchedOn, "", false, {true, "安卓原生"}, true, 1, "获取到安卓的隐私配置为空"},
      {"not an object", kSwitchedOn, "[1,2]", false, {true, "安卓原生"}, true, 1, "从安卓原生解析隐私数据错误"},
      {"the activity fails", kSwitchedOn, "", true, {true, "安卓原生"}, true, 1, "RuntimeException"},
      {"no rules", kNoRules, "", false, {false, "游戏配置解析错误"}, false, 0, "隐私V2 游戏配置解析错误"},
      {"no configuration", nullptr, "", false, {false, "游戏配置解析错误"}, false, 0, "隐私V2 游戏配置解析错误"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row has its own engine. The last two rows expect a closed gate although the rows before
    // them opened theirs, so nothing may carry over.
    TestEngine engine;
    LogCapture log;
    Consent consent(engine, row.config, row.protocols);
    // The throwing handler goes in after Consent has installed the Android side and before Setup
    // makes its read.
    if (row.throws)
      Platform::Android::FakeAndroid::Get().Class(std::string(Platform::Android::kActivityClassName))
          .On("callGetProtocolsJson", [](Platform::Android::FakeCallContext& c) -> Platform::Android::FakeValue {
            c.Throw("java.lang.RuntimeException", "no privacy activity");
          });
    PrivacyResult result = consent.Setup();
    EXPECT_EQ(result.isOK, row.expected.isOK);
    EXPECT_EQ(result.extra, row.expected.extra);
    EXPECT_EQ(Consent::Manager()->HasReady(), row.ready);
    EXPECT_EQ(Consent::AndroidCalls("callGetProtocolsJson"), row.android_reads);
    EXPECT_TRUE(log.Contains(row.log));
    bool dialog = Platform::UI::Outline().find("游戏配置解析错误") != std::string::npos;
    // The dialog is tied to failure in both directions: a passing row must not show one.
    EXPECT_EQ(dialog, !row.expected.isOK);
    if (dialog) {
      EXPECT_NE(Platform::UI::Outline().find("title [Text \"错误\"]"), std::string::npos);
      // With no usable configuration there is nothing to retry, so confirming the dialog asks the
      // application to quit.
      consent.ui.Click("Vex_PopWindow(Clone)/content/confirmButton");
      EXPECT_TRUE(Platform::Application::QuitRequested());
    }
  }
}

// Init differs from Setup in two ways: with the switch off, its result carries the switch message
// itself, and a configuration without rules raises an exception instead of returning a failed
// result.
TEST(ConsentFlow, TheOlderStartTellsTheSwitchAndRaisesAConfigurationFailure) {
  struct Row {
    const char* config;
    PrivacyResult expected;
    const char* log;
  };
  const Row rows[] = {
      {kSwitchedOn, {true, "安卓原生"}, "隐私V2功能 在当前渠道配置已开启！如需关闭请前往中台配置面板取消勾选 ShowPrivacyPolicy 开关！"},
      {kSwitchedOff, {true, "隐私V2 在当前渠道配置已关闭！如需开启请前往中台配置面板勾选 ShowPrivacyPolicy 开关！"},
       "隐私V2 在当前渠道配置已关闭！如需开启请前往中台配置面板勾选 ShowPrivacyPolicy 开关！"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.config);
    TestEngine engine;
    LogCapture log;
    Consent c(engine, row.config, kThreeAgreements);
    auto task = c.Manager()->Init();
    ASSERT_TRUE(engine.RunUntil([&] { return task.IsCompleted(); }));
    EXPECT_EQ(task.Result().isOK, row.expected.isOK);
    EXPECT_EQ(task.Result().extra, row.expected.extra);
    EXPECT_TRUE(c.Manager()->HasReady());
    // Counted rather than searched for, so telling the switch state twice would fail.
    EXPECT_EQ(log.Count(Platform::LogType::Log, row.log), 1u);
  }
  TestEngine engine;
  Consent c(engine, kNoRules);
  // The exception leaves the call itself. No frames are run and no task is awaited.
  EXPECT_THROW(c.Manager()->Init(), Platform::NullReferenceException);
}

// The authorized list is a filtered copy of the document: of the three agreements the first and
// third remain, in document order, with "True" still a string and extra still present.
TEST(ConsentFlow, AuthorizedAgreementsKeepTheirOrderAndEveryMember) {
  TestEngine engine;
  LogCapture log_;
  Consent c(engine, kSwitchedOn, kThreeAgreements);
  EXPECT_EQ(c.Manager()->GetAuthorizedPrivacyJson(), "");  // before the gate
  EXPECT_TRUE(log_.Contains("中台 隐私模块 行为：GetAuthorizedPrivacyJson Reason:还未获取到隐私数据!"));
  c.Setup();
  EXPECT_EQ(c.Manager()->GetAuthorizedPrivacyJson(),
            R"([{"name":"用户协议","url":"https://a.test/u","isAuthorized":true},)"
            R"({"name":"儿童隐私","url":"https://a.test/c","isAuthorized":"True","extra":1}])");
  // The one-key login reads the same text.
  ASSERT_TRUE(Services::Features::Accounts::OneKeyAuth::AuthorizedPrivacyJson);
  EXPECT_EQ(Services::Features::Accounts::OneKeyAuth::AuthorizedPrivacyJson(), c.Manager()->GetAuthorizedPrivacyJson());

  // Neither document has an authorized agreement: "yes" does not count, a missing flag does not
  // count, and the second has no list at all. The answer is then an empty string, not an empty
  // JSON array.
  for (const char* document : {R"({"agreements":[{"name":"a","isAuthorized":"yes"},{"name":"b"},{"isAuthorized":false}]})",
                               R"({"id":"x"})"}) {
    SCOPED_TRACE(document);
    // The new document takes effect only with the Setup that follows, since that is what reads the
    // Android side again.
    c.side->Update([&](auto& o) { o.protocols_json = document; });
    c.Setup();
    EXPECT_EQ(c.Manager()->GetAuthorizedPrivacyJson(), "");
  }
}

// Before the gate has a document, a reader logs its own name with the reason and returns. It does
// not throw, reach Android or run the callback.
TEST(ConsentFlow, ReadersBeforeTheGateLogAndAnswerNothing) {
  TestEngine engine;
  LogCapture log_;
  Consent c(engine, kSwitchedOn, kThreeAgreements);
  bool called = false;
  EXPECT_EQ(c.client->GetPrivacyJson(), std::nullopt);
  c.client->ShowPopWindow(5, [&] { called = true; });
  c.client->ShowPrivacyPage(5, [&] { called = true; });
  for (const char* op : {"GetAssetJObject", "ShowPopWindow", "ShowPrivacyPage"})
    EXPECT_TRUE(log_.Contains(std::string("中台 隐私模块 行为：") + op + " Reason:还未获取到隐私数据!")) << op;
  EXPECT_EQ(c.AndroidCalls("callShowPrivacy"), 0u);

  c.Setup();
  ASSERT_TRUE(c.client->GetPrivacyJson().has_value());
  EXPECT_EQ((*c.client->GetPrivacyJson())["id"], "v1");
  c.client->ShowPopWindow(5, [&] { called = true; });
  engine.RunFrames(2);
  EXPECT_EQ(c.AndroidCalls("callShowPrivacy"), 1u);
  // Showing the window does not run the callback by itself.
  EXPECT_FALSE(called);

  // A window the Android side could not show is the caller's to know.
  Platform::Android::FakeAndroid::Get()
      .Class(std::string(Platform::Android::kActivityClassName))
      .On("callShowPrivacy", [](Platform::Android::FakeCallContext& ctx) -> Platform::Android::FakeValue {
        ctx.Throw("java.lang.IllegalStateException", "activity finishing");
      });
  EXPECT_THROW(c.client->ShowPopWindow(5, nullptr), Platform::Android::JavaException);
}

// The grant state is a small text file. A missing file reads as no consent, and a value counts as
// consent if it is "true" in either tested case, even with a line break after it; "yes" does not.
TEST(ConsentFlow, TheWindowsDecisionsAreRecordedInTheGrantState) {
  TestEngine engine;
  LogCapture log_;
  Consent c(engine, kSwitchedOn, kThreeAgreements);
  EXPECT_FALSE(c.Manager()->GetLocalGrantState());
  EXPECT_TRUE(log_.Contains("未获取到隐私的缓存，可能是第一次安装或者清除了数据！"));
  for (auto [text, expected] : {std::pair{"true", true}, {"True\n", true}, {"yes", false}, {"False", false}}) {
    Platform::Files::WriteAtomic(PrivacyViewManager::GrantStatePath(), text);
    EXPECT_EQ(c.Manager()->GetLocalGrantState(), expected) << text;
  }

  // The first decision after a start is the flow's result; a later one only changes what is stored.
  Platform::Files::WriteAtomic(PrivacyViewManager::GrantStatePath(), "False");
  // The decision is made before a frame has run, so the pending task has to pick up an answer that
  // came early.
  auto first = c.Manager()->InitWithCommonHttpClient();
  c.Manager()->OnAgreeBtnClick();
  EXPECT_EQ(Platform::Files::ReadAll(PrivacyViewManager::GrantStatePath()), "True");
  c.Manager()->OnRefuseBtnClick();
  EXPECT_EQ(Platform::Files::ReadAll(PrivacyViewManager::GrantStatePath()), "False");
  EXPECT_TRUE(Platform::Application::QuitRequested());
  ASSERT_TRUE(engine.RunUntil([&] { return first.IsCompleted(); }));
  // Still true although the refusal came before the task was awaited: agreeing had already settled
  // the result, and the refusal changed only the file and asked to quit.
  EXPECT_TRUE(first.Result().isOK);
}

// The ids match (v1 and v1) and consent is stored, so no window is needed. The cache is still
// overwritten with the fresh text, which drops the "old" member. Attempts are numbered from 0.
TEST(RetryingAcquisition, ASameVersionWithConsentGivenPassesAndRefreshesTheCache) {
  TestEngine engine;
  LogCapture log_;
  Consent c(engine, kSwitchedOn, kThreeAgreements);
  c.Cache(R"({"id":"v1","old":true})");
  c.Grant("True");
  c.Run();
  EXPECT_TRUE(log_.Contains("当前第0次尝试拉取数据,结果True"));
  EXPECT_EQ(c.AndroidCalls("callShowPrivacy"), 0u);
  EXPECT_EQ(*c.Manager()->GetCachePrivacy(), kThreeAgreements);
  EXPECT_TRUE(c.Manager()->HasReady());
}

// The cached id v0 differs from v1, so the stored "True" no longer covers the document: it is
// reset to "False" and the native window is requested once.
TEST(RetryingAcquisition, ANewVersionWithdrawsTheConsentAndAsksForTheWindow) {
  TestEngine engine;
  Consent c(engine, kSwitchedOn, kThreeAgreements);
  c.Cache(R"({"id":"v0"})");
  c.Grant("True");
  c.Run();
  EXPECT_EQ(Platform::Files::ReadAll(PrivacyViewManager::GrantStatePath()), "False");
  EXPECT_EQ(c.AndroidCalls("callShowPrivacy"), 1u);
}

TEST(RetryingAcquisition, FailedReadsWaitThreeSecondsThenOfferRetryWithTheDnsCode) {
  TestEngine engine;
  LogCapture log_;
  Platform::Android::DefaultAndroidSideOptions android;
  // The lookup for the platform host is answered from this table, so no real DNS is involved.
  android.dns = {{"platform.korvane.test", "10.0.0.7;10.0.0.8"}};
  Consent c(engine, kOnWithPdns, "", android);
  c.Setup();  // starts the public-DNS lookup
  // Consent is refused here, so the run cannot pass on a stored grant as it does in the cache test
  // below.
  c.Grant("False");
  double started = Platform::Time::UnscaledTime();
  c.Run();
  // Two failed attempts with a wait of three seconds after each: 2 x 3 = 6 seconds before the
  // dialog appears.
  EXPECT_GE(Platform::Time::UnscaledTime() - started, 6.0);
  EXPECT_TRUE(log_.Contains("当前第0次尝试拉取数据,结果False"));
  EXPECT_TRUE(log_.Contains("当前第1次尝试拉取数据,结果False"));
  EXPECT_EQ(log_.Count(Platform::LogType::Error, "失败,等待3S后重试"), 2u);
  engine.RunFrames(1);
  EXPECT_NE(Platform::UI::Outline().find("Text [Text \"隐私配置解析错误，错误码：7 7\"]"), std::string::npos)
      << Platform::UI::Outline();

  // Retry reads again, which passes.
  c.side->Update([](auto& o) { o.protocols_json = kThreeAgreements; });
  c.ui.Click("Vex_PopWindow(Clone)/content/confirmButton");
  // Checked without running another frame, so the retry has read the document by the time the
  // click returns.
  EXPECT_TRUE(c.Manager()->GetAssetJObject().has_value());
}

// With stored consent and a cached document, a failed read does not lock the player out: the
// cached document becomes the manager's, so the authorized list is not empty.
TEST(RetryingAcquisition, FailedReadsWithConsentGivenFallBackToTheCache) {
  TestEngine engine;
  LogCapture log_;
  Consent c(engine, kSwitchedOn, "");
  // Zero retries skips the attempt loop, which is why no attempt line is logged below.
  c.Manager()->SetRetryTimes(0, [] { FAIL() << "nothing raises the retry callbacks"; });
  c.Cache(kThreeAgreements);
  c.Grant("True");
  c.Run();
  EXPECT_TRUE(log_.Contains("本地存在隐私授权缓存，允许进入游戏"));
  EXPECT_FALSE(log_.Contains("次尝试拉取数据"));
  EXPECT_EQ(c.Manager()->GetAuthorizedPrivacyJson().empty(), false);
}

// Destroying the manager's object must cancel the wait and still complete the task; otherwise
// whoever awaits it would never continue.
TEST(RetryingAcquisition, DestroyingTheManagerEndsAWait) {
  TestEngine engine;
  LogCapture log_;
  Consent c(engine, kSwitchedOn, "");
  auto task = c.Manager()->HandleHasNetWork();
  engine.RunFrames(2);
  Platform::Engine::Destroy(c.Manager()->Object());
  ASSERT_TRUE(engine.RunUntil([&] { return task.IsCompleted(); }));
  EXPECT_TRUE(log_.Contains("FetchPrivacyTask cancelled"));
}

TEST(ConsentFlow, NetworkCheckProbesUntilTheInternetAnswersOrTimeIsUp) {
  TestEngine engine;
  LogCapture log;
  Platform::Testing::HttpServer probe;
  // The probe address comes from a setting, so the test can point it at its own local server.
  Platform::Settings::Define(PrivacyViewManager::kProbeUrlSetting, "");
  Platform::Settings::Override(PrivacyViewManager::kProbeUrlSetting, probe.BaseUrl() + "/generate_204");
  auto manager = PrivacyViewManager::Instance();

  // The device claims to have no network, so a true result can only come from the probe's 204
  // answer.
  Platform::Application::SetInternetReachability(Platform::NetworkReachability::NotReachable);
  probe.Reply("/generate_204", 204, "");
  auto reachable = manager->NetworkCheck();
  ASSERT_TRUE(engine.RunUntil([&] { return reachable.IsCompleted(); }));
  EXPECT_TRUE(reachable.Result());
  EXPECT_EQ(probe.RequestCount(), 1u);
  EXPECT_TRUE(log.Contains("Internet Reachable: True"));

  // Nothing answers and the device reports no network: 20 rounds while focused, then false.
  probe.Reply("/generate_204", 500, "");
  Platform::Engine::SetFocus(true);
  auto unreachable = manager->NetworkCheck();
  ASSERT_TRUE(engine.RunUntil([&] { return unreachable.IsCompleted(); }));
  EXPECT_FALSE(unreachable.Result());
  // One request from the first check plus one for each of the 20 rounds makes 21.
  EXPECT_EQ(probe.RequestCount(), 1u + 20u);
  EXPECT_TRUE(log.Contains("Network error: HTTP 500"));
}

// The language part of the culture picks the text: zh-TW and zh-CN share one, and de, which has
// none, is logged and falls back to en. An unknown id gives an empty string and a log line.
TEST(LocalizeManager, TextsByDeviceLanguage) {
  TestEngine engine;
  LogCapture log;
  for (auto [culture, expected] : {std::pair{"vi-VN", "Thử lại"}, {"zh-TW", "重试"}, {"zh-CN", "重试"},
                                   {"de-DE", "Retry"}, {"en-US", "Retry"}}) {
    Platform::Application::SetCultureName(culture);
    EXPECT_EQ(Common::Utils::LocalizeManager::Instance().GetLocalTextById(6), expected) << culture;
  }
  EXPECT_TRUE(log.Contains("字体 ID:6language:de版本不存在！已使用默认语言en"));
  EXPECT_EQ(Common::Utils::LocalizeManager::Instance().GetLocalTextById(9), "");
  EXPECT_TRUE(log.Contains("字体ID9不存在！"));
}

TEST(GameConfigParse, ReadsThePrivacySwitchFromEitherFile) {
  TestEngine engine;
  LogCapture log;
  // Encrypts the text as a distro file before writing it, because the parser decrypts what it
  // finds in the streaming folder.
  auto write = [&](const char* name, const std::string& json) {
    Platform::Files::WriteAtomic(engine.StreamingPath() + "/" + name,
                                 Halvern::Config::ConfigCryptFile::Encrypt(json, Halvern::Config::ConfigFileKind::Distro));
  };
  EXPECT_FALSE(GameConfigParse::GetPrivacySwitch());
  EXPECT_TRUE(log.Contains("在V2和V1的配置路径下都未读取到配置"));
  EXPECT_TRUE(log.Contains("V2和V1的配置不存在"));

  write("abo.bytes", kSwitchedOn);
  EXPECT_TRUE(GameConfigParse::GetPrivacySwitch());
  // Only abo.bytes exists, so the parser must have moved on to the older path and remembered it.
  EXPECT_EQ(GameConfigParse::m_currentPath(), GameConfigParse::GameConfigPathOld());
  EXPECT_EQ(GameConfigParse::GetDistroId(), "");
}

// The file exists but has no additionalRules, so the switch is off without the log line that
// reports missing files.
TEST(GameConfigParse, AMissingSwitchIsOff) {
  TestEngine engine;
  Platform::Files::WriteAtomic(engine.StreamingPath() + "/distroConfig.bytes",
                               Halvern::Config::ConfigCryptFile::Encrypt(kNoRules, Halvern::Config::ConfigFileKind::Distro));
  LogCapture log;
  EXPECT_FALSE(GameConfigParse::GetPrivacySwitch());
  EXPECT_FALSE(log.Contains("V2和V1的配置不存在"));
}

TEST(GameConfigParse, AFileThatDoesNotDecryptRaises) {
  TestEngine engine;
  // Written without ConfigCryptFile::Encrypt, so decryption has to fail.
  Platform::Files::WriteAtomic(engine.StreamingPath() + "/distroConfig.bytes", "bm90IGEgY29uZmln");
  // A try block instead of EXPECT_THROW, because the message is checked as well as the type.
  try {
    GameConfigParse::GetPrivacySwitch();
    FAIL() << "a file that does not decrypt must raise";
  } catch (const Platform::Exception& e) {
    EXPECT_STREQ(e.what(), "密钥错误,数据包解密失败.");
  }
}

}  // namespace
}  // namespace Korvane::Privacy
