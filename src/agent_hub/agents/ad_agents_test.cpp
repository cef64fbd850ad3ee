/*
 * Checks how the ad agents find slots, hold result callbacks and talk to their Java twins. A test
 * builds a config with AdBuild, starts the hub through Start and reads the twin's recorded calls.
 * Twin reports are simulated by calling the recv methods directly. Result callbacks are posted
 * rather than run at once, so a frame must run before the counters in runs_ change. The ShangYou
 * tests install their channel id before the hub starts, because the slots sent at link depend on
 * it.
 */
#include <gtest/gtest.h>

#include "agent_hub/agents/android_ad_agent.h"
#include "agent_hub/agents/empty_agents.h"
#include "agent_hub/agents/game4399_ad_agent.h"
#include "agent_hub/agents/shang_you_ad_agent.h"
#include "agent_hub/testing/hub_environment.h"
#include "platform/json/json.h"

namespace Halvern::Agent {
namespace {

using Platform::Android::FakeAndroid;

// One slot of each of two ad types, with spaces and capitals in the names for the lookup tests.
constexpr const char* kSlots = R"([
  {"adType": "RewardVideo", "adName": "Daily Chest", "adId": "rv-1", "sceneId": "sc-1"},
  {"adType": "Interstitial", "adName": "Level End", "adId": "in-1", "sceneId": "sc-2"}
])";

// The slots text is pasted in as it is, so it must be a valid JSON array.
std::string AdBuild(const std::string& agent, const std::string& twin, const std::string& slots = kSlots) {
  return R"({"adAgentConfigs": [{"unityAgent": ")" + agent + R"(", "androidAgentInfo": {"androidAgent": ")" +
         twin + R"("}, "ads": )" + slots + "}]}";
}

class AdAgentTest : public ::testing::Test {
 protected:
  HubEnvironment env;

  // T must match the agent class named in the build.
  template <typename T>
  std::shared_ptr<T> Start(const std::string& build) {
    env.WriteBuildConfig(build);
    hub_ = env.StartHub();
    env.AnnounceAndroidAgents();
    return hub_->Ad<T>();
  }
  // Callbacks that count their runs under a name.
  BaseAdAgent::AdCallback Counter(const std::string& name) {
    // A name enters runs_ only when its callback first runs, so an empty map means none has run.
    return [this, name] { ++runs_[name]; };
  }
  std::shared_ptr<AgentHub> hub_;
  std::map<std::string, int> runs_;
};

TEST_F(AdAgentTest, SlotsAreFoundByNameIgnoringSpacesAndCase) {
  auto ad = Start<AndroidAdAgent>(AdBuild("AndroidAdAgent", "OppoAd"));
  EXPECT_EQ(ad->GetAdByName("dailychest").adId, "rv-1");
  // Spaces and case are dropped on both sides, so " LEVEL  end " and "Level End" compare equal.
  EXPECT_EQ(ad->GetAdByName(" LEVEL  end ").adId, "in-1");
  // A miss logs an error and returns a default slot with an empty id, so callers get no failure
  // signal.
  auto miss = ad->GetAdByName("Nope");
  EXPECT_EQ(miss.adType, Config::AdType::RewardVideo);
  EXPECT_EQ(miss.adId, "");
  EXPECT_EQ(miss.adName, "");
  EXPECT_EQ(env.log.Count(Platform::LogType::Error, "Can't  find ad by Name : Nope"), 1u);
  EXPECT_EQ(ad->GetAdById("in-1")->adName, "Level End");
  // Ids, unlike names, must match exactly.
  EXPECT_FALSE(ad->GetAdById("IN-1"));
}

TEST_F(AdAgentTest, ResultCallbacksRunOnceInTheNextFrame) {
  auto ad = Start<AndroidAdAgent>(AdBuild("AndroidAdAgent", "OppoAd"));
  ad->callShowAd("Daily Chest", Counter("complete-1"), Counter("fail-1"), Counter("close-1"));
  // A second show before any result replaces the complete and fail callbacks. The null close
  // callback does not replace close-1.
  ad->callShowAd("Daily Chest", Counter("complete-2"), Counter("fail-2"), nullptr);
  EXPECT_EQ(ad->curAdName, "Daily Chest");

  ad->recvAdComplete("rv-1");
  EXPECT_TRUE(runs_.empty()) << "posted, not run inside the callback";
  env.engine.RunFrames(1);
  EXPECT_EQ(runs_, (std::map<std::string, int>{{"complete-2", 1}}));

  // complete-2 was used up by the first report, so this one runs nothing and its count stays 1.
  ad->recvAdComplete("rv-1");
  ad->recvAdShow("rv-1");  // after an event the show entry exists, empty
  ad->recvAdFail("rv-1");  // the earlier event emptied the failure callback
  ad->recvAdClose("rv-1");  // the close callback left out the second time is the first one
  env.engine.RunFrames(1);
  EXPECT_EQ(runs_, (std::map<std::string, int>{{"complete-2", 1}, {"close-1", 1}}));
  ad->recvAdClose("rv-1");
  env.engine.RunFrames(1);
  EXPECT_EQ(runs_["close-1"], 1);
}

TEST_F(AdAgentTest, AShowBeforeAnyOtherEventFindsNoEntry) {
  auto ad = Start<AndroidAdAgent>(AdBuild("AndroidAdAgent", "OppoAd"));
  ad->callShowAd("Daily Chest", Counter("complete"), Counter("fail"), nullptr);
  // With no show entry yet, this event leaves the other callbacks in place, so the failure that
  // follows still runs. In the test above an earlier event had emptied it.
  ad->recvAdShow("rv-1");
  ad->recvAdFail("rv-1");
  env.engine.RunFrames(1);
  EXPECT_EQ(runs_, (std::map<std::string, int>{{"fail", 1}}));
}

TEST_F(AdAgentTest, TheAndroidAgentForwardsBySlotAndThrottlesLoads) {
  auto ad = Start<AndroidAdAgent>(AdBuild("AndroidAdAgent", "OppoAd"));
  // Linking alone sends the slots; no ad call has been made yet.
  auto sync = env.TwinCalls("OppoAd", "callSyncAdConfigs");
  ASSERT_EQ(sync.size(), 1u);
  auto slots = Platform::Json::ParseDocument(sync[0].Text(0));
  EXPECT_EQ(slots, Platform::Json::ParseDocument(kSlots)) << "the slots with their type names";

  ad->callLoadAd("Daily Chest");
  // The throttle is shared by all slots, so a load of one blocks a load of another.
  ad->callLoadAd("Level End");
  auto loads = env.TwinCalls("OppoAd", "callLoadAd");
  ASSERT_EQ(loads.size(), 1u) << "the second load within the throttle's window is dropped";
  EXPECT_EQ(loads[0].Text(0), "rv-1");
  EXPECT_EQ(loads[0].Text(1), "RewardVideo");
  // 1.2 seconds outlasts the one-second window plus the 100 ms lock, 1.1 seconds together.
  env.engine.RunFor(1.2);
  ad->callLoadAd("Level End");
  EXPECT_EQ(env.TwinCalls("OppoAd", "callLoadAd").size(), 2u);
  // Without a lock only the throttle's clock step (the hub's fixed step) opens a new window.
  env.engine.RunFor(1.2);
  ad->callLoadAd("Level End");
  EXPECT_EQ(env.TwinCalls("OppoAd", "callLoadAd").size(), 3u);

  ad->callShowAd("level end", nullptr, nullptr, nullptr);
  EXPECT_EQ(env.TwinCalls("OppoAd", "callShowAd").at(0).Text(1), "Interstitial");
  // The agent keeps the slot of its latest lookup, here the one found for "level end".
  EXPECT_EQ(ad->adConfig.adId, "in-1");
  ad->callEntryAdScenario("Unknown");
  EXPECT_EQ(env.TwinCalls("OppoAd", "callEntryAdScenario").at(0).Text(0), "") << "an unknown name sends an empty id";
  EXPECT_FALSE(ad->callIsAdReady("Daily Chest"));
  ad->callLoadAllAd();
  EXPECT_EQ(env.TwinCalls("OppoAd", "callLoadAllAd").at(0).Text(0), sync[0].Text(0));

  // Only "0" is sent as true; "1" and the empty text both become false.
  ad->callSetAdPersonalized("0");
  ad->callSetAdPersonalized("1");
  ad->callSetAdPersonalized("");
  auto personalized = env.TwinCalls("OppoAd", "callSetAdPersonalized");
  ASSERT_EQ(personalized.size(), 3u);
  EXPECT_TRUE(personalized[0].args[0].Bool());
  EXPECT_FALSE(personalized[1].args[0].Bool());
  EXPECT_FALSE(personalized[2].args[0].Bool());
}

TEST_F(AdAgentTest, The4399AgentLoadsEveryTime) {
  auto ad = Start<Game4399AdAgent>(AdBuild("Game4399AdAgent", "Game4399Ad"));
  EXPECT_EQ(env.TwinCalls("Game4399Ad", "callSyncAdConfigs").size(), 1u);
  ad->callLoadAd("Daily Chest");
  // The same slot again with no time passed: both loads reach the twin, as this agent has no
  // throttle.
  ad->callLoadAd("Daily Chest");
  EXPECT_EQ(env.TwinCalls("Game4399Ad", "callLoadAd").size(), 2u);
  ad->callSetAdPersonalized("0");
  EXPECT_EQ(FakeAndroid::Get().CallCount("callSetAdPersonalized"), 0u);
}

TEST_F(AdAgentTest, ShowOrLoadUsesTheHubsFirstAdAgent) {
  env.WriteBuildConfig(R"({"adAgentConfigs": [{"unityAgent": "EmptyAdAgent"},
      {"unityAgent": "AndroidAdAgent", "androidAgentInfo": {"androidAgent": "OppoAd"}, "ads": )" +
                   std::string(kSlots) + "}]}");
  hub_ = env.StartHub();
  env.AnnounceAndroidAgents();
  auto android = hub_->GetAgent<AndroidAdAgent>();
  // The Android twin reports ready, so a false result below can only come from the other agent
  // being asked.
  FakeAndroid::Get().Class(env.Twin("OppoAd")).On("callIsAdReady", true);
  // The callback captures this local by reference, which works because it runs before the call
  // returns.
  bool not_ready = false;
  EXPECT_FALSE(android->callShowAdOrLoad("Daily Chest", Counter("complete"), [&] { not_ready = true; }, nullptr));
  EXPECT_TRUE(not_ready) << "the first ad agent is the empty one, never ready";
  EXPECT_EQ(env.TwinCalls("OppoAd", "callShowAd").size(), 0u);
  EXPECT_TRUE(runs_.empty());
}

TEST_F(AdAgentTest, ShowOrLoadShowsAReadyAd) {
  auto ad = Start<AndroidAdAgent>(AdBuild("AndroidAdAgent", "OppoAd"));
  FakeAndroid::Get().Class(env.Twin("OppoAd")).On("callIsAdReady", true);
  EXPECT_TRUE(ad->callShowAdOrLoad("Daily Chest", Counter("complete"), Counter("not ready"), nullptr));
  EXPECT_EQ(env.TwinCalls("OppoAd", "callShowAd").size(), 1u);
  // The complete callback given to callShowAdOrLoad is stored like one given to callShowAd, so the
  // usual report runs it.
  ad->recvAdComplete("rv-1");
  env.engine.RunFrames(1);
  EXPECT_EQ(runs_, (std::map<std::string, int>{{"complete", 1}}));
}

TEST_F(AdAgentTest, ShangYouServesOnlyItsChannelsSlots) {
  // Announcing is left to Start, after the hub exists. Channel "11" gives the name OPPO, so only
  // slots ending in "_OPPO" are served.
  env.InstallAndroid({.channel_id = "11", .announce_agents = false});
  auto ad = Start<ShangYouAdAgent>(AdBuild("ShangYouAdAgent", "ShangYouAd", R"([
    {"adType": "RewardVideo", "adName": "chest_OPPO", "adId": "oppo-1"},
    {"adType": "RewardVideo", "adName": "chest_VIVO", "adId": "vivo-1"}])"));
  EXPECT_EQ(ad->ChannelName, "OPPO");
  auto sync = Platform::Json::ParseDocument(env.TwinCalls("ShangYouAd", "callSyncAdConfigs").at(0).Text(0));
  ASSERT_EQ(sync.size(), 1u);
  EXPECT_EQ(sync[0]["adId"], "oppo-1");

  // The agent appends the channel: "chest" is looked up as "chest_OPPO".
  ad->callShowAd("chest", Counter("complete"), nullptr, nullptr);
  EXPECT_EQ(env.TwinCalls("ShangYouAd", "callShowAd").at(0).Text(0), "oppo-1");
  EXPECT_EQ(ad->curAdName, "chest_OPPO");
  ad->recvAdComplete("oppo-1");
  env.engine.RunFrames(1);
  EXPECT_EQ(runs_["complete"], 1);

  ad->callSetAdPersonalized("2");
  // This agent sends the type as an integer, not as the boolean the generic agent sends, so text
  // that is no number throws.
  EXPECT_EQ(env.TwinCalls("ShangYouAd", "callSetAdPersonalized").at(0).args[0].Int(), 2);
  EXPECT_THROW(ad->callSetAdPersonalized("yes"), Platform::FormatException);
  EXPECT_EQ(ad->callGetChannelId(), "11");
}

TEST_F(AdAgentTest, ShangYouWithoutAKnownChannelAsksAgainEachTime) {
  // An unknown id gives an empty channel name, so "chest" is looked up as "chest_".
  env.InstallAndroid({.channel_id = "999", .announce_agents = false});
  auto ad = Start<ShangYouAdAgent>(AdBuild("ShangYouAdAgent", "ShangYouAd", R"([
    {"adType": "RewardVideo", "adName": "chest_", "adId": "bare"},
    {"adType": "RewardVideo", "adName": "chest_VIVO", "adId": "vivo-1"}])"));
  EXPECT_EQ(ad->GetChannelName(), "");
  auto sync = Platform::Json::ParseDocument(env.TwinCalls("ShangYouAd", "callSyncAdConfigs").at(0).Text(0));
  ASSERT_EQ(sync.size(), 1u) << "only names ending in a bare \"_\"";
  // Linking has already asked for the id, so the test compares with this count instead of a fixed
  // number.
  const size_t asked = env.TwinCalls("ShangYouAd", "callGetChannelId").size();
  ad->callLoadAd("chest");
  EXPECT_EQ(env.TwinCalls("ShangYouAd", "callGetChannelId").size(), asked + 1);
  EXPECT_EQ(env.TwinCalls("ShangYouAd", "callLoadAd").at(0).Text(0), "bare");
}

}  // namespace
}  // namespace Halvern::Agent
