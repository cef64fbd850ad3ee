/*
 * Drives the fake Android side through the same Java bridge calls that calling code makes, then
 * checks the answers on both sides. Messages travel from the fake to scene objects by path and
 * arrive as engine frames run, so the tests pump frames with RunUntil before they look at results.
 * Callbacks on the fake UI and Java threads share state with the test thread through mutexes and
 * an atomic flag. Each install starts from a reset fake, so an activity fetched earlier has to be
 * fetched again.
 */
#include "platform/android/default_android_side.h"

#include <atomic>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "platform/android/java_bridge.h"
#include "platform/async/main_thread.h"
#include "platform/engine/application.h"
#include "platform/engine/scene_object.h"
#include "testing/test_engine.h"

namespace Platform::Android {
namespace {

using Testing::TestEngine;

const std::string kAccountTwin = "com.korvane.sdk.agent.AndroidAccountAgent";
const std::string kPayTwin = "com.korvane.sdk.agent.Game4399PayAgent";

class DefaultSideTest : public ::testing::Test {
 protected:
  // engine_ is destroyed after this returns, so work still queued on the fake's threads is given
  // the chance to finish while the engine exists.
  void TearDown() override { FakeAndroid::Get().WaitUntilIdle(); }
  TestEngine engine_;
};

// A stand-in for the hub: links its twins when the Android side announces them, as the agent
// hub does, and asks for the SDK start.
class MiniHub : public Component {
 public:
  // The message finds this component by its scene object, which therefore has to be named
  // "AgentHub".
  MiniHub() {
    RegisterMessage("recvAndroidAgentCreated", [this](const std::string&) { Link(); });
  }
  std::vector<std::pair<std::string, std::string>> agents;  // twin name, child path

 private:
  // Requests each twin by class name and gives it the path its callbacks should go to. A null twin
  // is skipped, so a listed class that does not exist leaves the rest linked.
  void Link() {
    auto activity = JavaBridge::CurrentActivity();
    for (const auto& [twin_name, path] : agents) {
      auto twin = activity->Call<std::shared_ptr<JavaObject>>("getUnlinkAgent", twin_name);
      if (twin) twin->Call("callLinkAgent", path, R"({"appKey":"k"})");
    }
    // Has to follow the loop: the start message goes to linked twins, so a twin linked after this
    // call would get no "recvSdkInitSuccess".
    activity->Call("callInitSdk");
  }
};

class MiniAgent : public Component {
 public:
  MiniAgent() {
    // Arrives when a twin was linked with this object's path, so the flag proves both the link and
    // the addressing.
    RegisterMessage("recvSdkInitSuccess", [this](const std::string&) { inited = true; });
  }
  bool inited = false;
};

TEST_F(DefaultSideTest, AnnouncedTwinsAreLinkedAndReportTheirSdkStart) {
  auto hub = SceneObject::Create("AgentHub");
  auto mini_hub = hub->AddComponent<MiniHub>();
  auto account = SceneObject::Create("AndroidAccountAgent_0", hub.get());
  auto account_agent = account->AddComponent<MiniAgent>();
  auto pay = SceneObject::Create("Game4399PayAgent_0", hub.get());
  auto pay_agent = pay->AddComponent<MiniAgent>();
  // Filled before the install, because Link reads the list when the announcement arrives. The
  // paths include the parent, as in "AgentHub/AndroidAccountAgent_0".
  mini_hub->agents = {{kAccountTwin, account->Path()}, {kPayTwin, pay->Path()}};

  auto& side = InstallDefaultAndroidSide();  // announces the agents in the next frame
  // One wait covers the whole chain: announcement, Link, callInitSdk, then one success message per
  // twin.
  ASSERT_TRUE(engine_.RunUntil([&] { return account_agent->inited && pay_agent->inited; }));
  EXPECT_EQ(side.LinkedPath(kAccountTwin), "AgentHub/AndroidAccountAgent_0");
  EXPECT_EQ(side.LinkParams(kAccountTwin), R"({"appKey":"k"})");
  EXPECT_EQ(side.LinkedPath(kPayTwin), "AgentHub/Game4399PayAgent_0");

  // Twins now address their callbacks to their agent.
  bool logged_in = false;
  // Compares the text as well as noting the arrival, so the flag stays false if the payload
  // changed on its way from SendFromTwin.
  struct Login : Component {
    explicit Login(bool* flag) {
      RegisterMessage("recvLogin", [flag](const std::string& text) { *flag = text == "{}"; });
    }
  };
  account->AddComponent<Login>(&logged_in);
  side.SendFromTwin(kAccountTwin, "recvLogin", "{}");
  ASSERT_TRUE(engine_.RunUntil([&] { return logged_in; }));
  // This twin was never given a path by callLinkAgent, so there is nowhere to send to and the call
  // itself throws.
  EXPECT_THROW(side.SendFromTwin("com.korvane.sdk.agent.TapTapSpecialAgent", "recvX", ""),
               InvalidOperationException);

  // No twin is announced or initialised twice.
  EXPECT_EQ(FakeAndroid::Get().CallCount("callInitSdk"), 1u);
  // Each comparison adds 0 or 1. Two linked twins and a single callInitSdk make 1 + 1 = 2; a
  // second start would raise the sum to 4.
  auto init_messages = 0;
  for (const auto& m : FakeAndroid::Get().SentMessages())
    init_messages += m.method == "recvSdkInitSuccess";
  EXPECT_EQ(init_messages, 2);
}

TEST_F(DefaultSideTest, GetUnlinkAgentAnswersTheTwinsThatExist) {
  auto& side = InstallDefaultAndroidSide({.announce_agents = false});
  auto activity = JavaBridge::CurrentActivity();
  // Captures activity by reference, so once activity is reassigned after the second install, the
  // same lambda queries the new side.
  auto twin = [&](const std::string& name) {
    return activity->Call<std::shared_ptr<JavaObject>>("getUnlinkAgent", name);
  };
  EXPECT_NE(twin(kAccountTwin), nullptr);
  EXPECT_NE(twin("com.korvane.sdk.agent.ShangYouAdAgent"), nullptr);
  // The name needs the package prefix, one simple name and the "Agent" suffix. This one lacks the
  // suffix; the next three have a further package level, another package and no text.
  EXPECT_EQ(twin("com.korvane.sdk.agent.ShangYouAd"), nullptr);
  EXPECT_EQ(twin("com.korvane.sdk.agent.sub.XAgent"), nullptr);
  EXPECT_EQ(twin("com.other.AndroidAccountAgent"), nullptr);
  EXPECT_EQ(twin(""), nullptr);
  // The same twin object each time.
  auto first = twin(kAccountTwin);
  // The account twin has been requested twice by now, yet one object exists, so state such as its
  // linked path is not split between copies.
  EXPECT_EQ(FakeAndroid::Get().Objects(kAccountTwin).size(), 1u);
  EXPECT_EQ(side.Twin(kAccountTwin), FakeAndroid::Get().Objects(kAccountTwin).front());

  // Twin calls are checked against their signatures.
  EXPECT_THROW(first->Call("callLinkAgent", "AgentHub/X_0"), JavaException);
  EXPECT_FALSE(first->Call<bool>("callIsAdReady", "ad-1", "RewardVideo"));
  EXPECT_NO_THROW(first->Call("callSetAdPersonalized", true));
  // A number is accepted where Java has a boolean, but the text "1" in the next call is not
  // converted and raises the Java error.
  EXPECT_NO_THROW(first->Call("callSetAdPersonalized", 1));
  EXPECT_THROW(first->Call("callSetAdPersonalized", "1"), JavaException);
  EXPECT_TRUE(first->Get<bool>("hasSendPurchaseFinish"));

  // A configured set of twins, and a build without Google Play.
  InstallDefaultAndroidSide({.twins = std::set<std::string>{kPayTwin},
                             .announce_agents = false,
                             .google_play_class_present = false});
  activity = JavaBridge::CurrentActivity();
  EXPECT_NE(twin(kPayTwin), nullptr);
  EXPECT_EQ(twin(kAccountTwin), nullptr);
  // Caught by hand rather than with EXPECT_THROW so that the Java error class can be checked too.
  // Constructing JavaClass is what looks the class up.
  try {
    JavaClass(std::string(kGooglePlaySpecialAgentClassName));
    ADD_FAILURE() << "the class should be absent";
  } catch (const JavaException& e) {
    EXPECT_TRUE(e.Is(JavaErrors::kClassNotFound));
  }
}

TEST_F(DefaultSideTest, ActivityAndBridgeClassesAnswer) {
  auto& side = InstallDefaultAndroidSide({.channel_id = "23",
                                          .android_id = "aid-9",
                                          .announce_agents = false,
                                          .dns = {{"api.example.test", "10.0.0.1;10.0.0.2"}},
                                          .country = "VN",
                                          .permissions = {{"android.permission.CAMERA", false}}});
  // Set after the install and still reported below: until callSetGameVersion stores a value, the
  // answer follows the app's current version.
  Application::SetVersion("1.4.2");
  auto activity = JavaBridge::CurrentActivity();
  ASSERT_NE(activity, nullptr);
  EXPECT_EQ(activity->Call<std::string>("callGetChannelId"), "23");
  EXPECT_EQ(activity->CallStatic<std::string>("getAndroidID"), "aid-9");
  EXPECT_EQ(activity->GetClass().CallStatic<std::string>("getAndroidID"), "aid-9");
  EXPECT_EQ(activity->Call<std::shared_ptr<JavaObject>>("getFilesDir")->Call<std::string>("toString"),
            Application::InternalFilesPath());
  EXPECT_NE(activity->Call<std::shared_ptr<JavaObject>>("getApplicationContext"), nullptr);
  EXPECT_EQ(activity->Call<std::string>("callGetGameVersion"), "1.4.2");
  activity->Call("callSetGameVersion", "1.5.0");
  EXPECT_EQ(activity->Call<std::string>("callGetGameVersion"), "1.5.0");
  EXPECT_EQ(side.GameVersion(), "1.5.0");
  EXPECT_FALSE(activity->Call<bool>("callCanShowExitDialog"));
  EXPECT_THROW(activity->Call("toast", 5), JavaException);

  JavaClass dns("com.korvane.sdk.wrapper.AlipdnsWrapper");
  EXPECT_EQ(dns.CallStatic<std::string>("getIPsV4ByHost", "api.example.test"), "10.0.0.1;10.0.0.2");
  EXPECT_EQ(dns.CallStatic<std::string>("getIPsV4ByHost", "unknown.example.test"), "");

  JavaClass version("android.os.Build$VERSION");
  EXPECT_EQ(version.GetStatic<int32_t>("SDK_INT"), 30);
  side.Update([](DefaultAndroidSideOptions& o) { o.sdk_int = 25; });
  // The JavaClass handle was made before the update, so this shows the static field is read afresh
  // instead of being kept from the first read.
  EXPECT_EQ(version.GetStatic<int32_t>("SDK_INT"), 25);

  auto locale = JavaClass("java.util.Locale").CallStatic<std::shared_ptr<JavaObject>>("getDefault");
  EXPECT_EQ(locale->Call<std::string>("getCountry"), "VN");
  EXPECT_EQ(JavaClass("android.R$style").GetStatic<int32_t>("Theme_DeviceDefault_Light_Dialog_Alert"),
            kDialogAlertTheme);

  JavaClass permissions("com.korvanesdk.sdkbridge.util.PermissionUtil");
  EXPECT_TRUE(permissions.CallStatic<bool>("checkPermissions", "android.permission.RECORD_AUDIO"));
  // Names are separated by ";" and must all be granted. RECORD_AUDIO is unlisted and falls back to
  // the default, true; CAMERA is listed as false, so the whole answer is false.
  EXPECT_FALSE(permissions.CallStatic<bool>(
      "checkPermissions", "android.permission.RECORD_AUDIO;android.permission.CAMERA"));

  JavaClass native("com.korvanesdk.sdkbridge.util.NativeUtil");
  native.CallStatic("copyToClipboard", "copied", activity);
  EXPECT_EQ(native.CallStatic<std::string>("getClipboardContent", activity), "copied");
  EXPECT_GT(native.CallStatic<int64_t>("getTotalMemory"), 0);
  EXPECT_EQ(JavaClass("com.korvane.sdk.wrapper.AndroidOAIDWrapper").CallStatic<std::string>("getOAID"),
            "fake-oaid-0001");
  // The class is present by default while google_play_services defaults to false, so the call
  // succeeds and answers false.
  EXPECT_FALSE(JavaClass(std::string(kGooglePlaySpecialAgentClassName))
                   .CallStatic<bool>("isGooglePlayServicesAvailable"));
}

// The date picker as the system shows it: built and shown through runOnUiThread.
struct PickerProbe {
  // Guards date and on_ui, which the UI thread writes and the test thread reads. answered is
  // atomic so that RunUntil can poll it without the lock.
  std::mutex mu;
  std::vector<int32_t> date;
  bool on_ui = false;
  std::atomic<bool> answered{false};
};

// Hands the work to the UI thread, so callers wait for the dialog or the answer instead of
// expecting it on return. The listener keeps its own share of probe.
std::shared_ptr<JavaProxy> ShowPicker(std::shared_ptr<PickerProbe> probe) {
  auto listener = std::make_shared<JavaProxy>("android.app.DatePickerDialog$OnDateSetListener");
  listener->On("onDateSet", [probe](const JavaArgs& a) {
    std::lock_guard lock(probe->mu);
    // Argument 0 is the picker itself; year, month and day follow.
    probe->date = {a.at(1).Int(), a.at(2).Int(), a.at(3).Int()};
    probe->on_ui = FakeAndroid::Get().OnUiThread() && a.at(0).Object() != nullptr;
    // Set last, so a poller that sees true knows date and on_ui have been written.
    probe->answered = true;
  });
  auto activity = JavaBridge::CurrentActivity();
  auto run = std::make_shared<JavaProxy>("java.lang.Runnable");
  // Captured by value, because the Runnable may run after this function has returned and its
  // locals are gone.
  run->On("run", [activity, listener] {
    int32_t theme = JavaClass("android.R$style").GetStatic<int32_t>("Theme_DeviceDefault_Light_Dialog_Alert");
    JavaObject::New("android.app.DatePickerDialog", activity, theme, listener, 2001, 6, 15)->Call("show");
  });
  activity->Call("runOnUiThread", run);
  return listener;
}

TEST_F(DefaultSideTest, DatePickerWorksOnTheUiThreadOnly) {
  auto& side = InstallDefaultAndroidSide({.announce_agents = false});
  auto activity = JavaBridge::CurrentActivity();
  auto listener = std::make_shared<JavaProxy>("android.app.DatePickerDialog$OnDateSetListener");
  try {
    // Runs on the test thread, where merely constructing the dialog already raises the runtime
    // error; show is not needed to trigger it.
    JavaObject::New("android.app.DatePickerDialog", activity, kDialogAlertTheme, listener, 2001, 6, 15);
    ADD_FAILURE() << "made off the UI thread";
  } catch (const JavaException& e) {
    EXPECT_TRUE(e.Is(JavaErrors::kRuntime));
  }

  auto probe = std::make_shared<PickerProbe>();
  ShowPicker(probe);
  ASSERT_TRUE(engine_.RunUntil([&] { return side.ShownDatePickers() == 1; }));
  // No date_choice is configured, so the shown dialog stays unanswered until ChooseDate.
  EXPECT_FALSE(probe->answered);
  // Months count from 0, so this is 29 February 2024, and the listener must receive the 1
  // unchanged.
  side.ChooseDate({2024, 1, 29});
  ASSERT_TRUE(engine_.RunUntil([&] { return probe->answered.load(); }));
  {
    std::lock_guard lock(probe->mu);
    EXPECT_EQ(probe->date, (std::vector<int32_t>{2024, 1, 29}));
    EXPECT_TRUE(probe->on_ui);
  }

  // With a choice configured, showing answers at once.
  InstallDefaultAndroidSide({.announce_agents = false, .date_choice = FakeDate{1999, 11, 31}});
  auto auto_probe = std::make_shared<PickerProbe>();
  ShowPicker(auto_probe);
  ASSERT_TRUE(engine_.RunUntil([&] { return auto_probe->answered.load(); }));
  std::lock_guard lock(auto_probe->mu);
  EXPECT_EQ(auto_probe->date, (std::vector<int32_t>{1999, 11, 31}));
  // The dialog is built inside a Runnable on the UI thread, where an exception would not reach
  // this test's own stack, so the fake's record of uncaught errors is checked.
  EXPECT_TRUE(FakeAndroid::Get().UncaughtErrors().empty());
}

TEST_F(DefaultSideTest, LogCollectorDeliversLogcatLinesOnAJavaThread) {
  auto& side = InstallDefaultAndroidSide({.announce_agents = false});
  std::mutex mu;
  std::vector<std::string> lines;
  bool on_java_thread = true;
  auto listener = std::make_shared<JavaProxy>("com.korvane.logcollector.LogListener");
  // Captures the test's locals by reference and runs on another thread, hence the lock and the
  // waits for idle before the test reads them or returns.
  listener->On("OnLogReceived", [&](const JavaArgs& a) {
    std::lock_guard lock(mu);
    lines.push_back(a.at(0).Text());
    // Combined with the earlier value, so a single delivery on the wrong thread leaves it false
    // for good.
    on_java_thread = on_java_thread && FakeAndroid::OnJavaThread() && !MainThread::IsCurrent();
  });
  auto collector = JavaObject::New("com.korvane.logcollector.LogCollector");
  EXPECT_TRUE(collector->Call<bool>("canReadFromLogcat"));
  // The collector exists but Start has not been called, so it is not counted and the line is
  // dropped, not kept for later.
  EXPECT_EQ(side.PushLogcatLines({"before start"}), 0u);
  collector->Call("Start", listener, JavaValue::NullText());
  // The result counts started collectors, not lines: two lines to one collector give 1.
  EXPECT_EQ(side.PushLogcatLines({"line 1", "line 2"}), 1u);
  ASSERT_TRUE(FakeAndroid::Get().WaitUntilIdle());
  collector->Call("Stop");
  EXPECT_EQ(side.PushLogcatLines({"after stop"}), 0u);
  // Without this wait, a line wrongly delivered after Stop could arrive after the comparison and
  // go unnoticed.
  ASSERT_TRUE(FakeAndroid::Get().WaitUntilIdle());
  std::lock_guard lock(mu);
  EXPECT_EQ(lines, (std::vector<std::string>{"line 1", "line 2"}));
  EXPECT_TRUE(on_java_thread);
}

}  // namespace
}  // namespace Platform::Android
