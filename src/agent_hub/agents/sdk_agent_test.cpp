/*
 * Exercises the shared agent base through real agents: calls without a twin, callbacks coming from
 * the twin, the release of Java handles, and a native agent that lives outside the hub. Each test
 * starts a hub from a configuration written inline and links twins only where it announces them.
 * The fake Android side records calls and open references, which is what most checks read.
 */
#include <gtest/gtest.h>

#include "agent_hub/agents/android_account_agent.h"
#include "agent_hub/agents/base_native_agent.h"
#include "agent_hub/agents/special_channel_agents.h"
#include "agent_hub/testing/hub_environment.h"
#include "platform/base/files.h"
#include "platform/engine/application.h"

namespace Halvern::Agent {
namespace {

using Platform::Android::FakeAndroid;

class SdkAgentTest : public ::testing::Test {
 protected:
  HubEnvironment env;

  // Does not announce the Android agents, so agents are unlinked when this returns.
  void StartWith(const std::string& build) {
    env.WriteBuildConfig(build);
    hub_ = env.StartHub();
  }
  std::shared_ptr<AgentHub> hub_;
};

TEST_F(SdkAgentTest, AnUnlinkedAgentLogsAndAnswersDefaults) {
  StartWith(R"({"accountAgentConfigs": [{"unityAgent": "AndroidAccountAgent",
                                         "androidAgentInfo": {"androidAgent": "OppoAccount"}}],
                "specialAgentConfigs": [{"unityAgent": "GooglePlaySpecialAgent",
                                         "androidAgentInfo": {"androidAgent": "GooglePlaySpecial"}}]})");
  auto account = hub_->Account<AndroidAccountAgent>();
  ASSERT_FALSE(account->Linked());
  account->callLogin("x");
  // Each return type has its own default: false, an empty text, an optional without a value, and 0
  // for references and numbers.
  EXPECT_FALSE(account->Call<bool>("callIsAnything"));
  EXPECT_EQ(account->Call<std::string>("callGetChannelId"), "");
  EXPECT_FALSE(account->Call<std::optional<std::string>>("callGetChannelId").has_value());
  EXPECT_EQ(account->GetRawObject(), 0u);
  EXPECT_EQ(account->Get<int32_t>("field"), 0);
  hub_->Special()->callReview();
  // The three Call lines, GetRawObject and Get each ask for the twin once and log once, which
  // makes five; callLogin may add to that, so the check is a lower bound.
  EXPECT_GE(env.log.Count(Platform::LogType::Error,
                       "AndroidAccountAgent's AndroidAgent not linked, but still try to access it. "), 5u);
  EXPECT_EQ(env.log.Count(Platform::LogType::Error,
                       "GooglePlaySpecialAgent's AndroidAgent not linked, but still try to access it. "), 1u);
  // Logging alone would not prove that nothing went out, so the fake's own call counters are
  // checked as well.
  EXPECT_EQ(FakeAndroid::Get().CallCount("callLogin"), 0u);
  EXPECT_EQ(FakeAndroid::Get().CallCount("callReview"), 0u);
}

TEST_F(SdkAgentTest, TheTwinReachesOnlyRegisteredCallbacks) {
  StartWith(R"({"accountAgentConfigs": [{"unityAgent": "AndroidAccountAgent",
                                         "androidAgentInfo": {"androidAgent": "OppoAccount"}}]})");
  env.AnnounceAndroidAgents();
  auto account = hub_->Account<AndroidAccountAgent>();
  int logins = 0, logouts = 0;
  auto s1 = hub_->Callback().onLogin.Subscribe([&](const std::string&, const auto&) { ++logins; });
  auto s2 = hub_->Callback().onLogout.Subscribe([&](const auto&) { ++logouts; });

  // A name that is an operation of the agent, but no callback: the engine drops it.
  env.Side().SendFromTwin(env.Twin("OppoAccount"), "callLogout", "");
  // Sent after the unregistered name, which shows that a dropped message does not hold up the ones
  // behind it.
  env.Side().SendFromTwin(env.Twin("OppoAccount"), "recvLogin", "{}");
  env.engine.RunFrames(1);
  EXPECT_EQ(logins, 1);
  EXPECT_EQ(FakeAndroid::Get().CallCount("callLogout"), 0u);

  // InvokeSdkMethod delivers directly, so the count is checked without running a frame.
  account->InvokeSdkMethod("recvLogout", "");
  EXPECT_EQ(logouts, 1);
  // callLogout is a public method of the agent but was not registered as a callback, so it is
  // refused here by name as it was from the twin.
  account->InvokeSdkMethod("callLogout", "");
  EXPECT_EQ(env.log.Count(Platform::LogType::Error, "Method not found : callLogout in AndroidAccountAgent"), 1u);
  EXPECT_EQ(FakeAndroid::Get().CallCount("callLogout"), 0u);
}

TEST_F(SdkAgentTest, RelinkingReplacesTheTwinAndDestructionReleasesIt) {
  StartWith(R"({"accountAgentConfigs": [{"unityAgent": "AndroidAccountAgent",
                                         "androidAgentInfo": {"androidAgent": "OppoAccount"}}]})");
  env.AnnounceAndroidAgents();
  // A second announcement links the agent again with a new handle to the same twin. LinkAgent must
  // dispose the first, or two references would stay open.
  env.AnnounceAndroidAgents();
  auto& fake = FakeAndroid::Get();
  auto refs = fake.References(env.Twin("OppoAccount"));
  EXPECT_EQ(refs.objects_open, 1u) << "the first handle was released when the second came";
  // The new link also repeats callLinkAgent, so the twin gets the path and parameters each time.
  EXPECT_EQ(env.TwinCalls("OppoAccount", "callLinkAgent").size(), 2u);

  // Agents sit on child objects of the hub and go with it. The frame lets the destruction happen,
  // and OnDestroy then disposes the last handle.
  Platform::Engine::Destroy(hub_->Object());
  env.engine.RunFrames(1);
  EXPECT_EQ(fake.References(env.Twin("OppoAccount")).objects_open, 0u);
}

TEST_F(SdkAgentTest, NativeAgentHandlesActivityEventsWhereverItLives) {
  // No agents are configured; the hub is started for its callback events, which the native agent
  // raises.
  StartWith("{}");
  auto native = Platform::SceneObject::Create("Native")->AddComponent<BaseNativeAgent>();
  // The object was created as "Native" and renamed when the component was added. It has no
  // siblings to clash with, so it gets number 0, and the messages below must use the new name.
  EXPECT_EQ(native->Name(), "BaseNativeAgent_0");

  std::vector<std::string> seen;
  auto s1 = hub_->Callback().onDetectScreenShot.Subscribe([&](const std::string& p) { seen.push_back("shot:" + p); });
  auto s2 = hub_->Callback().onMediaChange.Subscribe([&](const std::string& u) { seen.push_back("media:" + u); });
  auto s3 = hub_->Callback().onScreenShotNoPermission.Subscribe([&](const std::string& e) { seen.push_back("perm:" + e); });
  auto& fake = FakeAndroid::Get();
  fake.SendToEngine("BaseNativeAgent_0", "recvDetectScreenShot", "/sdcard/1.png");
  fake.SendToEngine("BaseNativeAgent_0", "recvMediaChange", "content://m/1");
  fake.SendToEngine("BaseNativeAgent_0", "recvScreenShotNoPermission", "x");
  fake.SendToEngine("BaseNativeAgent_0", "onStartGame", "");
  fake.SendToEngine("BaseNativeAgent_0", "showExitDialog", "bye");
  env.engine.RunFrames(1);
  EXPECT_EQ(seen, (std::vector<std::string>{"shot:/sdcard/1.png", "media:content://m/1", "perm:x"}));
  // The effect of onStartGame: the file in the persistent path holds "0" afterwards.
  EXPECT_EQ(Platform::Files::ReadAll(env.engine.PersistentPath() + "/order_restore_times"), "0");
  EXPECT_EQ(fake.Calls("showExitDialog").at(0).Text(0), "bye");
  EXPECT_EQ(native->getAndroidID(), env.Side().Options().android_id);
  EXPECT_EQ(native->getDeviceId(), "");

  native->InitScreenShotUtil(true);
  // Installed after the first InitScreenShotUtil, so that call succeeds and only the second meets
  // the Java exception.
  fake.Class(BaseNativeAgent::kScreenShotUtilClass).OnStatic("Init", [](Platform::Android::FakeCallContext& c) {
    c.Throw(Platform::Android::JavaErrors::kRuntime, "no permission");
  });
  EXPECT_THROW(native->InitScreenShotUtil(false), Platform::Android::JavaException);
  auto refs = fake.References(BaseNativeAgent::kScreenShotUtilClass);
  EXPECT_EQ(refs.classes_open, 0u) << "the class handle is released, also on error";
  // One release for the call that worked and one for the call that threw.
  EXPECT_EQ(refs.classes_released, 2u);

  // Kept for the end because it asks the application to quit.
  fake.SendToEngine("BaseNativeAgent_0", "recvConfirmExit", "");
  env.engine.RunFrames(1);
  EXPECT_TRUE(Platform::Application::QuitRequested());
}

}  // namespace
}  // namespace Halvern::Agent
