/*
 * Runs the device, permission and area helpers against a fake Java side. A test installs the
 * default Android side with the options it needs, may replace single Java methods with fixed
 * answers or exceptions, then checks both what the helpers return and which calls the fake
 * recorded. Work that crosses threads, such as the date picker, is awaited by running engine
 * frames until a condition holds, and log lines serve as proof that a step was reached.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "agent_hub/util/area_detect_util.h"
#include "agent_hub/util/native_util.h"
#include "agent_hub/util/permission_util.h"
#include "platform/android/default_android_side.h"
#include "platform/android/java_bridge.h"
#include "platform/async/main_thread.h"
#include "platform/base/errors.h"
#include "platform/engine/application.h"
#include "testing/log_capture.h"
#include "testing/test_engine.h"

namespace Halvern {
namespace {

using Platform::Application;
using Platform::DateTime;
using Platform::LogType;
using Platform::Android::DefaultAndroidSide;
using Platform::Android::FakeAndroid;
using Platform::Android::FakeCallContext;
using Platform::Android::FakeDate;
using Platform::Android::InstallDefaultAndroidSide;
namespace JavaErrors = Platform::Android::JavaErrors;
using Platform::Testing::LogCapture;
using Platform::Testing::TestEngine;

constexpr const char* kBridge = "com.korvanesdk.sdkbridge.util.NativeUtil";

class NativeUtilTest : public ::testing::Test {
 protected:
  // Takes the options by value so that announce_agents is off whatever a test passes. A test may
  // call it again to give the calls that follow a different Android side.
  DefaultAndroidSide& Side(Platform::Android::DefaultAndroidSideOptions options = {}) {
    options.announce_agents = false;
    return InstallDefaultAndroidSide(std::move(options));
  }

  // The log capture below is made after the engine and destroyed before it, as members are
  // destroyed in reverse order.
  TestEngine engine;
  FakeAndroid& fake = FakeAndroid::Get();
  LogCapture logs;
};

TEST_F(NativeUtilTest, UniqueIdIsTheAndroidIdOnADevice) {
  Side({.android_id = "a1b2c3"});
  Platform::Device::SetUniqueIdentifier("device-1");
  // The Java side gives a real id, so the engine's id set above must not show through.
  EXPECT_EQ(NativeUtil::GetUniqueId(), "a1b2c3");
  EXPECT_EQ(NativeUtil::GetUUID(), "a1b2c3");
  EXPECT_EQ(fake.CallCount("getAndroidID"), 1u);  // kept after the first read
}

// The editor has no Android id: the engine's device id, hashed (MD5 twice, Base64, "==" cut).
TEST_F(NativeUtilTest, TheEditorUsesTheHashedDeviceId) {
  Side({.android_id = "a1b2c3"});
  Platform::Device::SetUniqueIdentifier("device-1");
  // Has to come before the first identifier call, because GetAndroidID keeps whatever it answered
  // first.
  Application::SetEditor(true);
  EXPECT_EQ(NativeUtil::GetAndroidID(), "default_device_id");
  // Depends on "device-1", the two rounds and the cut of two characters; a change to one of them
  // gives devices another id and fails here.
  EXPECT_EQ(NativeUtil::GetUniqueId(), "fRnfn3rhgiHVIKDuLfInog");
  EXPECT_EQ(fake.CallCount("getAndroidID"), 0u);
}

// A device that itself answers the placeholder gets the hash too.
TEST_F(NativeUtilTest, ADeviceAnsweringThePlaceholderUsesTheHashedDeviceId) {
  Side({.android_id = "default_device_id"});
  Platform::Device::SetUniqueIdentifier("device-1");
  // The same value as in the editor test: the hash depends on the engine's id alone, not on why
  // the Android id was passed over.
  EXPECT_EQ(NativeUtil::GetUniqueId(), "fRnfn3rhgiHVIKDuLfInog");
  EXPECT_EQ(NativeUtil::GetIOS_UUID(), "default_device_id");
  // DetectComparesWithTheDeviceAsAsked builds on this empty identifier.
  EXPECT_EQ(NativeUtil::GetLocaleIdentifier(), "");
}

TEST_F(NativeUtilTest, IdentifierFailuresReachTheCallerAndALaterCallTriesAgain) {
  Side();
  // The activity comes from the player class, so the lookup throws before getAndroidID is ever
  // asked.
  fake.RemoveClass(std::string(Platform::Android::kPlayerClassName));
  EXPECT_THROW(NativeUtil::GetAndroidID(), Platform::Android::JavaException);
  Side({.android_id = "later"});
  // Works only because the failed call stored nothing; a kept empty or default id would come back
  // here instead.
  EXPECT_EQ(NativeUtil::GetAndroidID(), "later");
}

TEST_F(NativeUtilTest, BridgeCallsPassTheirArgumentsAndAnswers) {
  auto& side = Side();
  // 5 << 32 has nothing in its low 32 bits, so an answer cut to 32 bits anywhere on the way would
  // arrive as 0. The total of 8 << 30 has the same property.
  fake.Class(kBridge).OnStatic("getAvailMemory", int64_t{5} << 32);
  EXPECT_EQ(NativeUtil::getAppMemory(), int64_t{256} << 20);
  EXPECT_EQ(NativeUtil::getTotalMemory(), int64_t{8} << 30);
  EXPECT_EQ(NativeUtil::getAvailMemory(), int64_t{5} << 32);

  // Text outside ASCII shows that the string conversion holds in both directions.
  NativeUtil::SetClipboardText("copied 文字");
  EXPECT_EQ(side.Clipboard(), "copied 文字");
  EXPECT_EQ(NativeUtil::GetClipboardText(), "copied 文字");
  auto copy = fake.Calls(kBridge, "copyToClipboard").at(0);
  // The activity is the second argument when copying, after the text, but the first one when
  // reading.
  EXPECT_EQ(copy.args.at(1).Object(), side.Activity());
  EXPECT_EQ(fake.Calls(kBridge, "getClipboardContent").at(0).args.at(0).Object(), side.Activity());

  EXPECT_EQ(NativeUtil::GetSignaturSHA1Hash(), "0F:1E:2D:3C:4B:5A:69:78:87:96:A5:B4:C3:D2:E1:F0:01:12:23:34");
  EXPECT_EQ(NativeUtil::GetSignaturSHA256Hash(), "00112233445566778899AABBCCDDEEFF00112233445566778899AABBCCDDEEFF");
  EXPECT_EQ(NativeUtil::GetSignatureMD5Hash(), "0123456789ABCDEF0123456789ABCDEF");
  EXPECT_EQ(fake.References(kBridge).classes_open, 0u) << "class handles are released after each call";

  // Failures of these calls are the caller's.
  fake.Class(kBridge).OnStatic("getTotalMemory", [](FakeCallContext& c) { c.Throw(JavaErrors::kRuntime, "boom"); });
  EXPECT_THROW(NativeUtil::getTotalMemory(), Platform::Android::JavaException);
}

TEST_F(NativeUtilTest, DeepLinksCheckTheUrlBeforeAskingJava) {
  Side();
  // A fixed false makes Java's own refusal, checked further down, differ from the default side's
  // answer.
  fake.Class(kBridge).OnStatic("canOpenDeepLink", false);
  struct Case {
    std::optional<std::string_view> url;
    const char* warning;
  };
  const Case refused[] = {
      {std::nullopt, "[MT] CanOpenDeepLink: URL is null or empty"},
      {"", "[MT] CanOpenDeepLink: URL is null or empty"},
      {"example.com/page", "[MT] CanOpenDeepLink: Invalid URL format - example.com/page"},
  };
  for (const auto& c : refused) {
    // The first two cases share one warning, so without clearing the second would count 2.
    logs.Clear();
    EXPECT_FALSE(NativeUtil::CanOpenDeepLink(c.url));
    EXPECT_EQ(logs.Count(LogType::Warning, c.warning), 1u) << c.warning;
  }
  logs.Clear();
  EXPECT_FALSE(NativeUtil::OpenDeepLink("no-scheme"));
  EXPECT_EQ(logs.Count(LogType::Warning, "[MT] OpenDeepLink: Invalid URL format - no-scheme"), 1u);
  // The false results alone would not prove this, since canOpenDeepLink is set to answer false as
  // well.
  EXPECT_EQ(fake.CallCount("canOpenDeepLink") + fake.CallCount("openDeepLink"), 0u);

  EXPECT_FALSE(NativeUtil::CanOpenDeepLink("game://x"));  // Java's own answer
  EXPECT_TRUE(NativeUtil::OpenDeepLink("game://x"));
  // The url reaches Java unchanged.
  EXPECT_EQ(fake.Calls(kBridge, "openDeepLink").at(0).Text(0), "game://x");

  fake.Class(kBridge).OnStatic("openDeepLink", [](FakeCallContext& c) { c.Throw(JavaErrors::kRuntime, "no app"); });
  logs.Clear();
  EXPECT_FALSE(NativeUtil::OpenDeepLink("game://x"));
  // The error names the Java method, "openDeepLink", while the warnings above name the C++ one,
  // "OpenDeepLink".
  EXPECT_EQ(logs.Count(LogType::Error, "[MT] Exception when calling openDeepLink: "), 1u);
  EXPECT_TRUE(logs.Contains("no app"));
}

TEST_F(NativeUtilTest, GooglePlayPresenceAnswersFalseWithoutTheClassOrOnFailure) {
  // Without the class the lookup itself fails, which takes the Info path and not the error one.
  Side({.google_play_class_present = false});
  EXPECT_FALSE(NativeUtil::callIsGooglePlayServicesAvailable());
  EXPECT_TRUE(logs.Contains("[MT] GooglePlaySpecialAgent class not found,api: isGooglePlayServicesAvailable "
                            "将默认返回false。如果当前不是谷歌包体实机运行，请忽略"));
  EXPECT_FALSE(NativeUtil::callIsGooglePlayGamesInstalled());
  EXPECT_TRUE(logs.Contains("api: isGooglePlayGamesInstalled 将默认返回false"));

  // The class is looked up on each call and its absence is not remembered, so the same calls now
  // reach Java. The two answers differ so that mixed-up method names would show.
  Side({.google_play_class_present = true, .google_play_services = true, .google_play_games = false});
  EXPECT_TRUE(NativeUtil::callIsGooglePlayServicesAvailable());
  EXPECT_FALSE(NativeUtil::callIsGooglePlayGamesInstalled());

  // Here the class exists and the method throws, which leads to the outer catch.
  fake.Class(std::string(NativeUtil::kGooglePlaySpecialAgentClass))
      .OnStatic("isGooglePlayServicesAvailable", [](FakeCallContext& c) { c.Throw(JavaErrors::kIllegalState, "no gms"); });
  logs.Clear();
  EXPECT_FALSE(NativeUtil::callIsGooglePlayServicesAvailable());
  auto lines = logs.Messages();
  // Exactly one line: the failure is logged as an error and the "class not found" line does not
  // appear beside it.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_THAT(lines[0], ::testing::StartsWith("[MT] Exception when calling isGooglePlayServicesAvailable: "));
  EXPECT_THAT(lines[0], ::testing::HasSubstr("no gms"));
  EXPECT_THAT(lines[0], ::testing::EndsWith(",如果当前不是谷歌包体实机运行。请忽略"));
}

TEST_F(NativeUtilTest, DatePickerReportsTheChosenDateOnceOnTheMainThreadWithTheMonthFromOne) {
  auto& side = Side();
  std::vector<DateTime> reported;
  // Atomic because the failure looked for, a callback on another thread, would write it while the
  // test thread goes on.
  std::atomic<bool> on_main{false};
  NativeUtil::CallShowDatePicker(
      [&](const DateTime& date) {
        on_main = Platform::MainThread::IsCurrent();
        reported.push_back(date);
      },
      DateTime(2000, 3, 15));
  // The dialog is made on the UI thread after the call has returned, so frames run until the fake
  // reports it.
  ASSERT_TRUE(engine.RunUntil([&] { return side.ShownDatePickers() == 1; }));
  auto made = fake.Calls("android.app.DatePickerDialog", "<init>").at(0);
  EXPECT_TRUE(made.on_ui_thread);
  // The constructor arguments are activity, theme, listener, year, month and day; index 2, the
  // listener, is not compared.
  EXPECT_EQ(made.args.at(0).Object(), side.Activity());
  EXPECT_EQ(made.args.at(1).Int(), Platform::Android::kDialogAlertTheme);
  EXPECT_EQ(made.args.at(3).Int(), 2000);
  EXPECT_EQ(made.args.at(4).Int(), 2);  // March, counted from 0
  EXPECT_EQ(made.args.at(5).Int(), 15);

  // FakeDate counts months from 0 as the Android picker does, so {2024, 0, 31} has to arrive as 31
  // January.
  side.ChooseDate(FakeDate{2024, 0, 31});
  ASSERT_TRUE(engine.RunUntil([&] { return !reported.empty(); }));
  EXPECT_EQ(reported[0], DateTime(2024, 1, 31));
  EXPECT_TRUE(on_main);
  EXPECT_EQ(logs.Count("[MT] onDateSet Executed on main thread"), 1u);

  // The picker reports once: a second choice reaches nobody.
  side.ChooseDate(FakeDate{2024, 5, 1});
  // The second choice still logs its line on the main thread. Waiting for a count of 2 proves it
  // was handled, so the unchanged size below means dropped and not merely late.
  ASSERT_TRUE(engine.RunUntil([&] { return logs.Count("[MT] onDateSet Executed on main thread") == 2; }));
  engine.RunFrames(2);
  EXPECT_EQ(reported.size(), 1u);
}

TEST_F(NativeUtilTest, DatePickerAnswerGoesThroughTheHandoffWhenOneIsSet) {
  // With date_choice set, the fake answers by itself once the dialog is shown; month 11 is
  // December.
  auto& side = Side({.date_choice = FakeDate{1999, 11, 31}});
  std::vector<std::function<void()>> handed;
  std::mutex mu;
  // Must be set before the picker is asked for, since the listener takes the handoff when it is
  // made.
  NativeUtil::SetMainThreadHandoff([&](std::function<void()> work) {
    std::lock_guard lock(mu);
    handed.push_back(std::move(work));
  });
  std::optional<DateTime> reported;
  NativeUtil::ShowDatePickerAndoird([&](const DateTime& d) { reported = d; }, DateTime(1999, 12, 1));
  // Waits for the fake's own threads. No engine frame is run, so nothing but the handoff can carry
  // the answer.
  ASSERT_TRUE(fake.WaitUntilIdle());
  EXPECT_EQ(side.ShownDatePickers(), 1u);
  std::lock_guard lock(mu);
  ASSERT_EQ(handed.size(), 1u);
  // The work was handed over but not run: the date arrives only when the receiver of the handoff
  // calls it.
  EXPECT_FALSE(reported);
  handed[0]();
  EXPECT_EQ(reported, DateTime(1999, 12, 31));
}

TEST_F(NativeUtilTest, DatePickerThatCannotBeShownLogsAndDropsTheCallback) {
  // A date choice is ready, so a picker that did appear would report it and set called.
  auto& side = Side({.date_choice = FakeDate{2020, 1, 2}});
  bool called = false;
  // Posting to the UI thread fails.
  fake.Class(std::string(Platform::Android::kActivityClassName))
      .On("runOnUiThread", [](FakeCallContext& c) { c.Throw(JavaErrors::kIllegalState, "activity finishing"); });
  NativeUtil::CallShowDatePicker([&](const DateTime&) { called = true; }, DateTime(2020, 1, 1));
  // Posting throws on the calling thread, so the error is already logged when the call returns and
  // no waiting is needed.
  EXPECT_EQ(logs.Count(LogType::Error, "[MT] Exception when calling ShowDatePickerAndoird: "), 1u);
  EXPECT_TRUE(logs.Contains("activity finishing"));
  engine.RunFrames(3);
  EXPECT_FALSE(called);
  EXPECT_EQ(side.ShownDatePickers(), 0u);
}

TEST_F(NativeUtilTest, DatePickerThatFailsOnTheUiThreadLogsAndDropsTheCallback) {
  auto& side = Side({.date_choice = FakeDate{2020, 1, 2}});
  bool called = false;
  // Posting succeeds this time and the constructor fails inside the runnable, so the catch on the
  // UI thread has to log and drop the callback.
  fake.Class("android.app.DatePickerDialog").OnConstruct([](FakeCallContext& c) {
    c.Throw(JavaErrors::kIllegalArgument, "bad theme");
  });
  NativeUtil::CallShowDatePicker([&](const DateTime&) { called = true; }, DateTime(2020, 1, 1));
  // The failure happens on another thread, so its log line is awaited before anything is counted.
  ASSERT_TRUE(engine.RunUntil([&] { return logs.Contains("bad theme"); }));
  EXPECT_EQ(logs.Count(LogType::Error, "[MT] Exception when calling ShowDatePickerAndoird: "), 1u);
  engine.RunFrames(3);
  EXPECT_FALSE(called);
  EXPECT_EQ(side.ShownDatePickers(), 0u);
}

TEST_F(NativeUtilTest, DateCallbackDropsAnImpossibleDateAndADisposedCallback) {
  bool called = false;
  // Made without a handoff, so the answer takes the platform's main-thread queue and needs engine
  // frames to arrive.
  auto listener = std::make_shared<DateCallback>([&](const DateTime&) { called = true; });
  Side();
  fake.InvokeProxy(listener, "onDateSet", {fake.NewObject("android.widget.DatePicker"), 2023, 1, 30});  // Feb 30
  // The log line proves that the date was looked at and refused; only then does an unset flag mean
  // something.
  ASSERT_TRUE(engine.RunUntil([&] { return logs.Contains("[MT] onDateSet: not a date"); }));
  EXPECT_FALSE(called);

  auto disposed = std::make_shared<DateCallback>([&](const DateTime&) { called = true; });
  disposed->Dispose();
  EXPECT_FALSE(disposed->HasOnDateSet());
  // 1 February 2023 is a real date, so nothing but the disposal can keep it from the callback.
  fake.InvokeProxy(disposed, "onDateSet", {fake.NewObject("android.widget.DatePicker"), 2023, 1, 1});
  engine.RunFrames(3);
  EXPECT_FALSE(called);
}

TEST_F(NativeUtilTest, PermissionsAreAskedJoinedBySemicolons) {
  // Only the camera is refused; the other permissions asked for below count as granted.
  Side({.permissions = {{std::string(PermissionUtil::AndroidPermissions::CAMERA), false}}});
  EXPECT_EQ(PermissionUtil::AndroidPermissions::READ_CALENDAR, "android.permission.READ_CALENDAR");
  EXPECT_EQ(PermissionUtil::AndroidPermissions::WRITE_EXTERNAL_STORAGE, "android.permission.WRITE_EXTERNAL_STORAGE");

  using P = PermissionUtil::AndroidPermissions;
  EXPECT_TRUE(PermissionUtil::CheckPermissions({std::string(P::RECORD_AUDIO), std::string(P::READ_SMS)}));
  // The names keep the order of the list.
  EXPECT_EQ(fake.Calls("checkPermissions").at(0).Text(0), "android.permission.RECORD_AUDIO;android.permission.READ_SMS");
  // One refused permission makes the whole answer false.
  EXPECT_FALSE(PermissionUtil::CheckPermissions({std::string(P::RECORD_AUDIO), std::string(P::CAMERA)}));
  EXPECT_THROW(PermissionUtil::CheckPermissions({}), Platform::ArgumentException);
  // Still 2: the empty list was refused before Java was asked.
  EXPECT_EQ(fake.CallCount("checkPermissions"), 2u);
}

TEST_F(NativeUtilTest, ScreenNoticesRunTheirActionsWhenSet) {
  // The actions are members of the instance, unlike the static device calls, so the test goes
  // through Inst.
  auto util = NativeUtil::Inst();
  int shots = 0;
  util->OnTakeScreenShot();  // nothing set: nothing happens
  util->OnTakeScreenAction = [&] { ++shots; };
  util->OnTakeScreenShot();
  // Has no action of its own, so shots stays at 1: a recording does not run the screenshot's
  // action.
  util->OnRecordVideo();
  EXPECT_EQ(shots, 1);
  EXPECT_FALSE(NativeUtil::IsRecordVideo());
  EXPECT_FALSE(NativeUtil::IsiOSAppOnMac());
}

TEST_F(NativeUtilTest, AreaTestsByCountryCodeCultureAndSystemLanguage) {
  using S = AreaDetectUtil::CountryDetectionStrategy;
  struct CountryCase {
    const char* country;
    bool china_android, mainland_android, china_ios, mainland_ios;
  };
  // The lower-case rows tell the two paths apart: the Android tests want the code in capitals, the
  // iOS ones take any case. So "tw" passes IsChinaByNativeIOS but not IsChina(S::Native).
  const CountryCase countries[] = {
      {"CN", true, true, true, true},   {"cn", false, false, true, true},
      {"HK", true, false, true, false}, {"tw", false, false, true, false},
      {"US", false, false, false, false},
  };
  for (const auto& c : countries) {
    // The country is fixed when a side is installed, so each row installs its own; GetCountryCode
    // keeps nothing, so the new one counts at once.
    Side({.country = std::string(c.country)});
    EXPECT_EQ(AreaDetectUtil::IsChina(S::Native), c.china_android) << c.country;
    EXPECT_EQ(AreaDetectUtil::IsChinaMainLand(S::Native), c.mainland_android) << c.country;
    EXPECT_EQ(AreaDetectUtil::IsChinaByNativeIOS(), c.china_ios) << c.country;
    EXPECT_EQ(AreaDetectUtil::IsChinaMainLandByNativeIOS(), c.mainland_ios) << c.country;
  }
  EXPECT_TRUE(logs.Contains("IsChinaByNativeAndroid:cn"));
  EXPECT_TRUE(logs.Contains("IsChinaMainLandByNativeAndroid:HK"));
  EXPECT_TRUE(logs.Contains("IsChinaByNativeIOS countryCode:US, localIdentifier:"));

  struct CultureCase {
    const char* culture;
    bool china, mainland;
  };
  for (const auto& c : {CultureCase{"zh-CN", true, true}, CultureCase{"zh-TW", true, false},
                        CultureCase{"en-US", false, false}}) {
    Application::SetCultureName(c.culture);
    EXPECT_EQ(AreaDetectUtil::IsChina(S::CultureInfo), c.china) << c.culture;
    EXPECT_EQ(AreaDetectUtil::IsChinaMainLand(S::CultureInfo), c.mainland) << c.culture;
  }

  using L = Platform::SystemLanguage;
  struct LanguageCase {
    L language;
    bool china, mainland;
  };
  // Plain Chinese counts as mainland together with the simplified form; only the traditional form
  // separates the two tests.
  for (const auto& c : {LanguageCase{L::Chinese, true, true}, LanguageCase{L::ChineseSimplified, true, true},
                        LanguageCase{L::ChineseTraditional, true, false}, LanguageCase{L::Japanese, false, false}}) {
    Application::SetLanguage(c.language);
    EXPECT_EQ(AreaDetectUtil::IsChina(S::SystemLanguage), c.china) << Platform::ToString(c.language);
    EXPECT_EQ(AreaDetectUtil::IsChinaMainLand(S::SystemLanguage), c.mainland) << Platform::ToString(c.language);
  }
  // With this language the SystemLanguage strategy would say yes, so the two false answers show
  // that an unknown strategy does not fall back on it.
  Application::SetLanguage(L::Chinese);
  EXPECT_FALSE(AreaDetectUtil::IsChina(static_cast<S>(7)));
  EXPECT_FALSE(AreaDetectUtil::IsChinaMainLand(static_cast<S>(-1)));
}

TEST_F(NativeUtilTest, DetectComparesWithTheDeviceAsAsked) {
  // Country, language and culture are set to values that disagree, so a Detect overload that read
  // the wrong source would answer differently.
  Side({.country = std::string("cn")});
  Application::SetLanguage(Platform::SystemLanguage::Korean);
  Application::SetCultureName("ko-KR");
  EXPECT_TRUE(AreaDetectUtil::Detect(Platform::SystemLanguage::Korean));
  EXPECT_FALSE(AreaDetectUtil::Detect(Platform::SystemLanguage::English));
  EXPECT_TRUE(AreaDetectUtil::Detect("ko-KR"));
  // Culture names are compared with exact case.
  EXPECT_FALSE(AreaDetectUtil::Detect("ko-kr"));
  EXPECT_FALSE(AreaDetectUtil::Detect("CN", false, ""));  // exact case without the identifier
  EXPECT_TRUE(AreaDetectUtil::Detect("cn", false, ""));
  EXPECT_TRUE(AreaDetectUtil::Detect("CN", true, "zh_CN"));  // any case with it
  // Not the country, but the locale identifier is empty here, so an empty one matches.
  EXPECT_TRUE(AreaDetectUtil::Detect("US", true, ""));
  // Neither part matches: the country is "cn", and "en_US" is not the empty identifier.
  EXPECT_FALSE(AreaDetectUtil::Detect("US", true, "en_US"));
}

}  // namespace
}  // namespace Halvern
