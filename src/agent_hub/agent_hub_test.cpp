/*
 * Runs the hub end to end on the engine, with a fake Android side that records Java calls and
 * sends messages back. A typical test writes a build configuration, starts the hub, reports the
 * Android agents, lets frames run, and then checks child objects, log lines and recorded calls.
 * The order matters: agents are created during start-up, so the configuration has to be written
 * first, and linking waits for the Android report. Messages from the Android side reach the hub
 * only when a frame runs, so assertions about them come after RunFrames or RunUntil.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "agent_hub/agents/agent_linker.h"
#include "agent_hub/agents/base_pay_agent.h"
#include "agent_hub/agents/empty_agents.h"
#include "agent_hub/agents/empty_pay_agent.h"
#include "agent_hub/korvane_main_thread_dispatcher.h"
#include "agent_hub/testing/hub_environment.h"
#include "agent_hub/util/native_util.h"
#include "agent_hub/util/reflection_util.h"

namespace Halvern {
namespace {

using Platform::Android::FakeAndroid;
using ::testing::ElementsAre;

// A build with one Android twin of each kind; the account and pay twins carry parameters.
constexpr const char* kAndroidBuild = R"({
  "accountAgentConfigs": [{"unityAgent": "AndroidAccountAgent", "universalType": "Google",
                           "androidAgentInfo": {"androidAgent": "GoogleAccount"},
                           "sdkParams": {"app_id": "g-1", "appSecret": "s3cr3t-value"}}],
  "payAgentConfigs": [{"unityAgent": "AndroidPayAgent", "universalType": "GooglePlay",
                       "androidAgentInfo": {"androidAgent": "GooglePlayPay"}}],
  "adAgentConfigs": [{"unityAgent": "AndroidAdAgent", "androidAgentInfo": {"androidAgent": "OppoAd"}}],
  "specialAgentConfigs": [{"unityAgent": "AndroidSpecialAgent",
                           "androidAgentInfo": {"androidAgent": "GooglePlaySpecial"}}]
})";

// Gives the names in child order, which the tests compare with the order of creation. The result
// of Find is dereferenced unchecked, so the hub object must already exist.
std::vector<std::string> ChildNames() {
  std::vector<std::string> names;
  for (const auto& child : Platform::Engine::Find("AgentHub")->Children()) names.push_back(child->Name());
  return names;
}

class AgentHubTest : public ::testing::Test {
 protected:
  // As a fixture member it is built anew for each test and outlives the locals of the test body,
  // so a test's hub pointer is released before the environment goes.
  HubEnvironment env;
};

TEST_F(AgentHubTest, StartUpWithoutBuildConfigurationMakesOneEmptyAgentPerKind) {
  env.WriteGameConfig(R"({"id":"1001","distro":{"id":"d1"}})");
  // Boots by hand instead of through env.StartHub, so that the hook itself is exercised. It has to
  // be registered before Boot, because it runs ahead of the first scene.
  AgentHub::RegisterStartupHook();
  Platform::Engine::Boot();

  auto hub = AgentHub::Instance();
  ASSERT_TRUE(hub);
  EXPECT_TRUE(env.log.Contains("[MT]Get MainThread Finish Current ThreadID:"));
  EXPECT_EQ(AgentHub::mainThread(), std::this_thread::get_id());
  EXPECT_TRUE(env.log.Contains("[中台] 添加 KorvaneMainThreadDispatcher"));
  EXPECT_TRUE(hub->Object()->GetComponent<KorvaneMainThreadDispatcher>());
  EXPECT_THAT(ChildNames(), ElementsAre("EmptyAccountAgent_0", "EmptyPayAgent_0", "EmptyAdAgent_0", "EmptySpecialAgent_0"));
  EXPECT_TRUE(env.log.Contains("Create Agent EmptyPayAgent : EmptyPayAgent_0"));
  EXPECT_TRUE(hub->unityAgentsCreated());
  EXPECT_TRUE(hub->Inited()) << "empty agents are initialised at once";
  EXPECT_TRUE(hub->Pay<Agent::EmptyPayAgent>());
  EXPECT_EQ(FakeAndroid::Get().CallCount("getUnlinkAgent"), 0u);

  env.AnnounceAndroidAgents();
  EXPECT_EQ(FakeAndroid::Get().CallCount("getUnlinkAgent"), 0u) << "Empty agents have no twin";
  // The SDK start does not depend on a linked twin: no agent was looked up here, yet the request
  // is still sent once.
  EXPECT_EQ(FakeAndroid::Get().CallCount("callInitSdk"), 1u);
  EXPECT_EQ(env.log.Count("callInitSdk"), 1u);

  Platform::Engine::RegisterScene("Next", [] {});
  ASSERT_TRUE(Platform::Engine::LoadScene("Next"));
  env.engine.RunFrames(1);
  // Compares pointers because a null check would prove nothing: on the main thread Instance makes
  // a new hub when the old one is gone.
  EXPECT_EQ(AgentHub::Instance(), hub) << "the hub survives scene loads";
}

TEST_F(AgentHubTest, NamesAgentsByClassAndSkipsEntriesItCannotMake) {
  // A registered class of the wrong kind under a pay agent's name.
  Agent::AgentLinker::RegisterAgentClass<Agent::EmptySpecialAgent>("GooglePlayPayAgent");
  // Each list mixes outcomes. Of the three account entries the middle one names an unregistered
  // class, so the third becomes EmptyAccountAgent_1, not _2: a skipped entry uses up no number.
  // None of the three pay entries can be made, and because the list is not empty no EmptyPayAgent
  // takes their place.
  env.WriteBuildConfig(R"({
    "accountAgentConfigs": [{"unityAgent": "EmptyAccountAgent"}, {"unityAgent": "IOSAccountAgent"},
                            {"unityAgent": "EmptyAccountAgent"}],
    "payAgentConfigs": [{"unityAgent": "SteamPayAgent"}, {"unityAgent": "GooglePlayPayAgent"}, {"unityAgent": 99}]
  })");
  auto hub = env.StartHub();
  // The registration was made through a static call and not through env, so the test takes it back
  // itself. This can happen as soon as StartHub returns, since the agents have been created by
  // then.
  ReflectionUtil::Unregister("Halvern.Agent.GooglePlayPayAgent");

  EXPECT_THAT(ChildNames(), ElementsAre("EmptyAccountAgent_0", "EmptyAccountAgent_1", "EmptyAdAgent_0",
                                        "EmptySpecialAgent_0"));
  EXPECT_EQ(env.log.Count(Platform::LogType::Error, "Class Not Fount: Halvern.Agent.SteamPayAgent"), 1u);
  EXPECT_EQ(env.log.Count(Platform::LogType::Error, "Class Not Fount: Halvern.Agent.IOSAccountAgent"), 1u);
  EXPECT_EQ(env.log.Count("Class Not Fount: Halvern.Agent.GooglePlayPayAgent"), 0u) << "wrong kind: nothing logged";
  EXPECT_EQ(env.log.Count("Class Not Fount"), 2u) << "a value naming no class: nothing logged";
  // Configured entries are no guarantee of an agent: the lookup sees only those that were made,
  // and here the pay kind has none.
  EXPECT_THROW(hub->Pay(), Platform::InvalidOperationException);
  EXPECT_EQ(hub->GetAgents<Agent::BaseAccountAgent>().size(), 2u);
  // A kind without agents cannot hold readiness back, so the two Empty account agents decide the
  // result alone.
  EXPECT_TRUE(hub->Inited());
}

TEST_F(AgentHubTest, NullItemsAreReportedAndMakeNoAgent) {
  // A null item is no configuration: no agent (one would never become ready), and since the
  // list is not empty, no Empty agent either.
  env.WriteBuildConfig(R"({"accountAgentConfigs": [null], "payAgentConfigs": [null, {"unityAgent": "EmptyPayAgent"}]})");
  auto hub = env.StartHub();
  // The null in front of the pay entry takes no number either, so the agent behind it is still _0.
  EXPECT_THAT(ChildNames(), ElementsAre("EmptyPayAgent_0", "EmptyAdAgent_0", "EmptySpecialAgent_0"));
  EXPECT_EQ(env.log.Count(Platform::LogType::Error, "Try Create BaseAccountAgent with null config"), 1u);
  EXPECT_EQ(env.log.Count(Platform::LogType::Error, "Try Create BasePayAgent with null config"), 1u);
  EXPECT_THROW(hub->Account(), Platform::InvalidOperationException);
  env.AnnounceAndroidAgents();
  // With no account agent and an Empty pay agent that is ready from the start, nothing reports an
  // uninitialised SDK.
  EXPECT_TRUE(hub->Inited());
}

TEST_F(AgentHubTest, UnreadableConfigurationLeavesAReadyHubWithoutAgents) {
  auto hub = env.StartHub();  // no distroConfig.bytes at all
  ASSERT_TRUE(hub);
  EXPECT_EQ(AgentHub::Instance(), hub);
  EXPECT_TRUE(env.log.Contains("没有配置游戏配置")) << "the engine logs the configuration error";
  EXPECT_FALSE(hub->unityAgentsCreated());
  // Readiness is also true for a hub with no agents at all, so Inited alone does not show that
  // creation succeeded; unityAgentsCreated tells the two cases apart.
  EXPECT_TRUE(hub->Inited());
  EXPECT_THROW(hub->Account(), Platform::InvalidOperationException);
  EXPECT_THROW(hub->Special(), Platform::InvalidOperationException);

  // The Android side's report only sets its flag while the agents do not exist.
  env.AnnounceAndroidAgents();
  EXPECT_TRUE(hub->androidAgentsCreated());
  EXPECT_EQ(FakeAndroid::Get().CallCount("callInitSdk"), 0u);

  // Once creation completes, its end runs the link.
  env.WriteBuildConfig(kAndroidBuild);
  // The failed attempt at start-up left unityAgentsCreated false, so creation can still run. The
  // Android flag is already set from the report above, which is why this call links and starts the
  // SDKs without a second report.
  hub->CreateAgents();
  EXPECT_EQ(FakeAndroid::Get().CallCount("callInitSdk"), 1u);
  EXPECT_TRUE(env.Side().LinkedPath(env.Twin("GoogleAccount")));
}

TEST_F(AgentHubTest, LinksEveryTwinThenInitialisesAndBecomesReady) {
  env.WriteBuildConfig(kAndroidBuild);
  auto hub = env.StartHub();
  EXPECT_EQ(FakeAndroid::Get().CallCount("getUnlinkAgent"), 0u) << "no link before the Android side reports";
  // The account and pay agents are real Android agents here and, unlike Empty ones, have to wait
  // for their SDK reports.
  EXPECT_FALSE(hub->Inited());

  env.AnnounceAndroidAgents();
  // Collects the first argument of each lookup, the twin's full class name. The expected order is
  // that of the kinds: account, pay, ad, special.
  std::vector<std::string> asked;
  for (const auto& call : FakeAndroid::Get().Calls("getUnlinkAgent")) asked.push_back(call.Text(0));
  EXPECT_THAT(asked, ElementsAre(env.Twin("GoogleAccount"), env.Twin("GooglePlayPay"), env.Twin("OppoAd"), env.Twin("GooglePlaySpecial")));
  EXPECT_TRUE(env.log.Contains("Try get android agent : com.korvane.sdk.agent.GoogleAccountAgent"));
  EXPECT_EQ(env.Side().LinkedPath(env.Twin("GoogleAccount")), "AgentHub/AndroidAccountAgent_0");
  // An exact match, so the two-space indentation and the order of the keys are checked as well as
  // the values.
  EXPECT_EQ(env.Side().LinkParams(env.Twin("GoogleAccount")),
            "{\n  \"app_id\": \"g-1\",\n  \"appSecret\": \"s3cr3t-value\"\n}");
  // An entry without sdkParams sends an empty JSON object, not an empty string.
  EXPECT_EQ(env.Side().LinkParams(env.Twin("GooglePlayPay")), "{}");
  EXPECT_TRUE(env.log.Contains("AndroidAccountAgent Path Is AgentHub/AndroidAccountAgent_0"));
  EXPECT_FALSE(env.log.Contains("s3cr3t-value")) << "agent parameters are never logged";

  // Every link comes before the SDK start.
  auto calls = FakeAndroid::Get().Calls();
  // last_link is overwritten by every link call and ends as the sequence number of the last one,
  // so a single comparison covers all the twins. If callInitSdk were missing, init would stay 0
  // and the check would fail.
  uint64_t last_link = 0, init = 0;
  for (const auto& call : calls) {
    if (call.method == "callLinkAgent") last_link = call.sequence;
    if (call.method == "callInitSdk") init = call.sequence;
  }
  EXPECT_GT(init, last_link);

  // The default Android side answers "callInitSdk" with recvSdkInitSuccess to every twin.
  EXPECT_FALSE(hub->Inited()) << "the answers are engine messages of a later frame";
  ASSERT_TRUE(env.engine.RunUntil([&] { return hub->Inited(); }, {.frames = 10}));

  // A second report links everything again and starts the SDKs again.
  env.AnnounceAndroidAgents();
  // The link step has no once-only guard: each report links the twins again, so the count goes
  // from one to two.
  EXPECT_EQ(env.TwinCalls("GoogleAccount", "callLinkAgent").size(), 2u);
  EXPECT_EQ(FakeAndroid::Get().CallCount("callInitSdk"), 2u);
  EXPECT_TRUE(hub->Inited()) << "SdkInited is never cleared";
}

TEST_F(AgentHubTest, ReadinessCountsOnlyAccountAndPayAgents) {
  // Turns off the automatic answers to callInitSdk so that the test can send each twin's report
  // itself and look at readiness in between.
  env.InstallAndroid({.announce_agents = false, .init_success_on_init_sdk = false});
  env.WriteBuildConfig(kAndroidBuild);
  auto hub = env.StartHub();
  env.AnnounceAndroidAgents();
  EXPECT_FALSE(hub->Inited());
  env.Side().SendFromTwin(env.Twin("GoogleAccount"), "recvSdkInitSuccess", "");
  // The report is delivered in a frame. Without this one the next check would hold merely because
  // the message had not arrived, and would say nothing about the pay agent.
  env.engine.RunFrames(1);
  EXPECT_FALSE(hub->Inited()) << "the pay agent has not reported";
  env.Side().SendFromTwin(env.Twin("GooglePlayPay"), "recvSdkInitSuccess", "");
  env.engine.RunFrames(1);
  EXPECT_TRUE(hub->Inited()) << "the ad and special twins never answered, and do not count";
}

TEST_F(AgentHubTest, ATwinTheAndroidSideDoesNotHaveStaysUnlinked) {
  // The fake knows three of the four twins that the build asks for; the one for GoogleAccount is
  // left out.
  env.InstallAndroid({.twins = std::set<std::string>{env.Twin("GooglePlayPay"), env.Twin("OppoAd"), env.Twin("GooglePlaySpecial")},
                  .announce_agents = false});
  env.WriteBuildConfig(kAndroidBuild);
  auto hub = env.StartHub();
  env.AnnounceAndroidAgents();
  EXPECT_EQ(env.log.Count(Platform::LogType::Error, "AndroidAccountAgent_0 Link Failed : AndroidAgent is Null!"), 1u);
  // Asks for the agent as an SdkAgent to reach Linked. The accessor casts dynamically and would
  // give null for an agent of another type.
  auto account = hub->Account<Agent::SdkAgent>();
  EXPECT_FALSE(account->Linked());
  EXPECT_TRUE(hub->Pay<Agent::SdkAgent>()->Linked());
  EXPECT_EQ(FakeAndroid::Get().CallCount("callInitSdk"), 1u) << "the other agents go on";
}

TEST_F(AgentHubTest, LooksAgentsUpByKindAndUniversalType) {
  env.WriteBuildConfig(R"({
    "accountAgentConfigs": [{"unityAgent": "EmptyAccountAgent", "universalType": "Phone"},
                            {"unityAgent": "EmptyAccountAgent", "universalType": "Google"}],
    "payAgentConfigs": [{"unityAgent": "EmptyPayAgent", "universalType": "GooglePlay"}],
    "specialAgentConfigs": [{"unityAgent": "EmptySpecialAgent", "universalType": "TapTap"}]
  })");
  auto hub = env.StartHub();
  // The type matches the second account entry, hence _1, while the plain accessor on the next line
  // takes the first entry whatever its type.
  EXPECT_EQ(hub->GetAccountAgent(Config::UniversalSdkType::Google), env.AgentNamed<Agent::BaseAccountAgent>("EmptyAccountAgent_1"));
  EXPECT_EQ(hub->Account(), env.AgentNamed<Agent::BaseAccountAgent>("EmptyAccountAgent_0"));
  EXPECT_TRUE(hub->GetPayAgent(Config::UniversalSdkType::GooglePlay));
  EXPECT_FALSE(hub->GetPayAgent(Config::UniversalSdkType::Apple));
  // TapTap is configured, but on the special agent: a lookup by type stays within its own kind.
  // The Empty ad agent made for the missing list does not match either.
  EXPECT_FALSE(hub->GetAdAgent(Config::UniversalSdkType::TapTap));
  EXPECT_TRUE(hub->GetPaySpecialAgent(Config::UniversalSdkType::TapTap)) << "a special agent, by its name";
  // Five is two account agents, one pay agent, one special agent and the Empty ad agent that fills
  // the kind with no entries.
  EXPECT_EQ(hub->GetAgents<Agent::SdkAgent>().size(), 5u);
  EXPECT_EQ(hub->GetAgent<Agent::EmptyAdAgent>(), hub->Ad());
  EXPECT_TRUE(hub->GetInterfaces<Agent::ManagedAgent>().size() == 5u);
}

TEST_F(AgentHubTest, GameEventsMergeIntoUserInfoAndSendItWhole) {
  env.WriteBuildConfig("{}");
  auto hub = env.StartHub();
  // Set directly and not through a game event, yet it has to appear in the next event, because
  // each event sends the whole of userInfo.
  hub->userInfo.SetUserId("u-9");
  hub->callEnterServer("s1", "Server One");
  hub->callCreateRole("r1", "Aria");
  hub->callEnterGame("12", "", "r1");
  hub->callRoleLevelUp("13");
  EXPECT_EQ(hub->userInfo.GetRoleName(), "Aria") << "an empty value leaves the member";
  EXPECT_EQ(hub->userInfo.GetRoleLevel(), "13");

  auto& fake = FakeAndroid::Get();
  ASSERT_EQ(fake.Calls("callEnterGame").size(), 1u);
  const std::string sent = fake.Calls("callEnterGame")[0].Text(0);
  EXPECT_NE(sent.find("\"RoleName\": \"Aria\""), std::string::npos);
  // The text was fixed when the event was sent: it still says 12 although userInfo has since moved
  // on to 13.
  EXPECT_NE(sent.find("\"RoleLevel\": \"12\""), std::string::npos);
  EXPECT_NE(sent.find("\"ServerName\": \"Server One\""), std::string::npos);
  EXPECT_NE(sent.find("\"UserId\": \"u-9\""), std::string::npos);
  // Comparing with the current userInfo works because the level-up was the last change made to it.
  EXPECT_EQ(fake.Calls("callRoleLevelUp")[0].Text(0), hub->userInfo.ToString());
}

TEST_F(AgentHubTest, ActivityCallsAnswerWhatTheAndroidSideSays) {
  // The two boolean answers are deliberately different, so a call that returned a constant could
  // not satisfy both checks below.
  env.InstallAndroid({.channel_id = "23", .channel_tag = "tag-x", .product = "prod", .announce_agents = false,
                  .can_show_exit_dialog = true, .audio_focus_granted = false,
                  .privacy_json_info = {{"policy", "{\"v\":1}"}}, .protocols_json = "[1]", .old_history_orders = "[]"});
  env.WriteBuildConfig("{}");
  auto hub = env.StartHub();
  EXPECT_EQ(hub->callGetChannelId(), "23");
  EXPECT_EQ(hub->callGetChannelTag(), "tag-x");
  EXPECT_EQ(hub->callGetProduct(), "prod");
  EXPECT_TRUE(hub->callCanShowExitDialog());
  EXPECT_FALSE(hub->callRequestAudioFocus());
  EXPECT_EQ(hub->callGetPrivacyJsonInfo("policy"), "{\"v\":1}");
  EXPECT_EQ(hub->callGetProtocolsJson(), "[1]");
  EXPECT_EQ(hub->callGetOldHistoryOrderList(), "[]");
  hub->callSetGameVersion("1.2.3");
  EXPECT_EQ(hub->callGetGameVersion(), "1.2.3");
  hub->toast("hello");
  hub->callShowPrivacy();
  hub->callInitAudioFocusAgent();
  hub->callAbandonAudioFocus();
  auto& fake = FakeAndroid::Get();
  EXPECT_EQ(fake.Calls("toast").at(0).Text(0), "hello");
  for (const char* method : {"callShowPrivacy", "callInitAudioFocusAgent", "callAbandonAudioFocus"})
    EXPECT_EQ(fake.CallCount(method), 1u) << method;
  // The player class is needed only to fetch the activity, so its handle must not stay open
  // afterwards.
  EXPECT_EQ(fake.References(std::string(Platform::Android::kPlayerClassName)).classes_open, 0u);
  // Fourteen hub calls were made above, and all of them went through the one activity fetched by
  // the first.
  EXPECT_EQ(fake.Calls(std::string(Platform::Android::kPlayerClassName), "currentActivity").size(), 1u)
      << "the activity is taken once and kept";
}

TEST_F(AgentHubTest, CallbacksToTheHubRaiseTheirEvents) {
  env.WriteBuildConfig("{}");
  auto hub = env.StartHub();
  std::vector<std::string> seen;
  // The inner lambda runs after record has returned, so it copies tag, a parameter of the outer
  // call, and refers only to seen, which lives as long as the test.
  auto record = [&](const char* tag) { return [&seen, tag](const std::string& text) { seen.push_back(tag + text); }; };
  auto& cb = hub->Callback();
  auto s1 = cb.onAudioFocus.Subscribe(record("focus:"));
  auto s2 = cb.onDisAgreePrivacy.Subscribe(record("privacy:"));
  auto s3 = cb.onCancelUpdate.Subscribe(record("update:"));
  auto s4 = cb.onConfigurationChanged.Subscribe(record("config:"));
  auto& fake = FakeAndroid::Get();
  fake.SendToEngine("AgentHub", "recvAudioFocusResult", "1");
  fake.SendToEngine("AgentHub", "recvDisAgreePrivacy", "2");
  fake.SendToEngine("AgentHub", "recvCancelUpdate", "3");
  fake.SendToEngine("AgentHub", "recvConfigurationChanged", "4");
  fake.SendToEngine("AgentHub", "callInitSdk", "");  // not a callback: never reaches the hub
  env.engine.RunFrames(1);
  EXPECT_THAT(seen, ElementsAre("focus:1", "privacy:2", "update:3", "config:4"));
  // This test never reports the Android agents, so the link step sends no callInitSdk of its own.
  // A count above zero could only come from the message.
  EXPECT_EQ(fake.CallCount("callInitSdk"), 0u);
}

TEST_F(AgentHubTest, OtherThreadsNeverMakeTheHub) {
  env.WriteBuildConfig("{}");
  std::shared_ptr<AgentHub> before;
  // Has to run before StartHub, while there is no hub to read. The join makes it fine to look at
  // the result without a lock.
  std::thread([&] { before = AgentHub::Instance(); }).join();
  EXPECT_FALSE(before);
  EXPECT_EQ(env.log.Count(Platform::LogType::Error, "AgentHub.Instance read off the main thread"), 1u);
  // The read must leave no half-made object behind, besides returning null.
  EXPECT_FALSE(Platform::Engine::Find("AgentHub"));

  auto hub = env.StartHub();
  std::shared_ptr<AgentHub> after;
  std::thread([&] { after = AgentHub::Instance(); }).join();
  EXPECT_EQ(after, hub);
}

TEST_F(AgentHubTest, ADestroyedHubRunsDoDestroyAndIsMadeAnew) {
  env.WriteBuildConfig("{}");
  auto hub = env.StartHub();
  // The activity is fetched on first use. Without this call no handle would be open, and the
  // release check further down would pass without proving anything.
  hub->callGetChannelId();  // takes the activity
  int destroyed = 0;
  auto sub = AgentHub::doDestroy().Subscribe([&] { ++destroyed; });
  const std::string activity_class(Platform::Android::kActivityClassName);
  EXPECT_EQ(FakeAndroid::Get().References(activity_class).objects_open, 1u);

  Platform::Engine::Destroy(hub->Object());
  // Gives the engine a frame to finish the destruction before its effects are checked.
  env.engine.RunFrames(1);
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(FakeAndroid::Get().References(activity_class).objects_open, 0u) << "the activity handle is released";

  auto next = AgentHub::Instance();
  // The old pointer is still held, so its memory cannot be reused and two different addresses
  // really mean two hubs.
  EXPECT_NE(next, hub);
  EXPECT_TRUE(next->Pay()) << "with new agents";
  EXPECT_EQ(Platform::Engine::Find("AgentHub/EmptyPayAgent_0"), next->Pay()->Object());
}

// Reads the hub from its Init, which agents must not do; the hub answers with itself.
class CuriousSpecialAgent : public Agent::EmptySpecialAgent {
 public:
  // Static because the hub creates the agent from its class name, so the test has no instance to
  // ask.
  static inline std::shared_ptr<AgentHub> seen;

 protected:
  // Runs while the hub is still creating its agents. Instance must already know that hub;
  // otherwise this read would start making a second one.
  void Init() override { seen = AgentHub::Instance(); }
};

TEST_F(AgentHubTest, ReadingInstanceDuringCreationGivesTheHubBeingMade) {
  // Takes over the name that the hub uses for a kind without entries. The configuration below
  // lists no special agents, so the hub makes this class instead.
  Agent::AgentLinker::RegisterAgentClass<CuriousSpecialAgent>("EmptySpecialAgent");
  env.WriteBuildConfig("{}");
  auto hub = env.StartHub();
  EXPECT_EQ(CuriousSpecialAgent::seen, hub);
  EXPECT_EQ(Platform::Engine::RootObjects().size(), 1u) << "no second hub";
  // The static pointer would otherwise keep the hub alive after the test.
  CuriousSpecialAgent::seen = nullptr;
}

TEST_F(AgentHubTest, JavaCallsFromOtherThreadsAttachForTheCall) {
  env.WriteBuildConfig("{}");
  auto hub = env.StartHub();
  // Records the test's thread as the main thread, which is what CallJNIWithSafeThread compares the
  // caller with.
  AgentHub::InitMainThread();
  auto& fake = FakeAndroid::Get();

  AgentHub::CallJNIWithSafeThread([&] { hub->callGetChannelId(); });
  EXPECT_TRUE(fake.AttachEvents().empty()) << "the main thread is never attached";

  std::thread([&] {
    AgentHub::CallJNIWithSafeThread([] { Platform::Android::JavaClass("java.util.Locale"); });
    // The exception has to reach the caller, but only after the thread has been detached.
    EXPECT_THROW(AgentHub::CallJNIWithSafeThread([] { throw std::runtime_error("boom"); }), std::runtime_error);
    EXPECT_FALSE(fake.IsAttached()) << "detached also after a failure";
  }).join();
  auto events = fake.AttachEvents();
  // Two calls on the worker thread, each with one attach and one detach; the call on the main
  // thread added none.
  ASSERT_EQ(events.size(), 4u);
  EXPECT_TRUE(events[0].attach);
  EXPECT_FALSE(events[1].attach);
  EXPECT_TRUE(fake.RefusedCalls().empty());

  fake.SetAttachThrows(true);
  // False tells the caller that there is nothing to detach, even though the attach itself threw.
  std::thread([&] { EXPECT_FALSE(AgentHub::TryAttachCurrentThreadToJvm()); }).join();
  events = fake.AttachEvents();
  ASSERT_EQ(events.size(), 5u) << "a failed attach is never detached";
  EXPECT_TRUE(events[4].attach);
  EXPECT_NE(events[4].status, 0);
}

// The hub's operations refuse other threads; Instance reads the existing hub.
TEST_F(AgentHubTest, OperationsRefuseOtherThreads) {
  env.WriteBuildConfig("{}");
  auto hub = env.StartHub();
  std::shared_ptr<AgentHub> seen;
  // A plain int is enough: only the worker writes it, and it is read after the join.
  int refused = 0;
  std::thread([&] {
    seen = AgentHub::Instance();
    for (const auto& operation : std::vector<std::function<void()>>{
             [&] { hub->Inited(); }, [&] { hub->Account(); }, [&] { hub->GetAgents<Agent::SdkAgent>(); },
             [&] { hub->callGetChannelId(); }, [&] { hub->callEnterGame("1", "Aria", "r1"); },
             [&] { hub->LinkAgents(); }}) {
      // Only the expected type is caught. Any other exception would leave the thread function and
      // terminate the whole test program.
      try {
        operation();
      } catch (const Platform::InvalidOperationException&) {
        ++refused;
      }
    }
  }).join();
  EXPECT_EQ(seen, hub);
  EXPECT_EQ(refused, 6);
  // callEnterGame would have merged "r1" into userInfo. The unset role id shows that the thread
  // check comes before the merge, not just before the Java call.
  EXPECT_FALSE(hub->userInfo.GetRoleId()) << "nothing changed before the refusal";
  EXPECT_TRUE(Platform::Android::FakeAndroid::Get().Calls("callEnterGame").empty());
}

}  // namespace
}  // namespace Halvern

namespace Halvern {
namespace {

// While a hub lives, the date picker's answer comes through the hub's dispatcher: with the hub's
// object inactive its dispatcher does not drain, so the answer waits.
TEST_F(AgentHubTest, DatePickerAnswersThroughTheHubsDispatcher) {
  env.WriteBuildConfig("{}");
  auto hub = env.StartHub();
  // Android's date picker counts months from 0, so month 1 is February and the answer is expected
  // as 29 February 2024, a valid day because 2024 is a leap year.
  env.InstallAndroid({.announce_agents = false, .date_choice = Platform::Android::FakeDate{2024, 1, 29}});
  std::optional<Platform::DateTime> chosen;
  // Done before the picker is opened, so the answer cannot slip through while the dispatcher is
  // still draining.
  hub->Object()->SetActive(false);
  NativeUtil::CallShowDatePicker([&](const Platform::DateTime& date) { chosen = date; },
                                 Platform::DateTime(2024, 1, 1));
  // Running out of frames is the expected outcome here: after 30 of them the answer is still
  // queued.
  EXPECT_FALSE(env.engine.RunUntil([&] { return chosen.has_value(); }, {.frames = 30}));
  // Reactivating the object lets the dispatcher drain again, and the waiting answer arrives
  // without the picker being opened a second time.
  hub->Object()->SetActive(true);
  ASSERT_TRUE(env.engine.RunUntil([&] { return chosen.has_value(); }));
  EXPECT_EQ(*chosen, Platform::DateTime(2024, 2, 29));
}

}  // namespace
}  // namespace Halvern
