/*
 * Checks which calls the special agents pass on to their twins and how the twins' messages come
 * back, as hub events or as overridden handlers. The fixture starts a hub with a single special
 * agent and links it at once. The last test needs no hub and sends engine messages straight to an
 * agent's object.
 */
#include <gtest/gtest.h>

#include "agent_hub/agents/special_channel_agents.h"
#include "agent_hub/testing/hub_environment.h"

namespace Halvern::Agent {
namespace {

class SpecialAgentTest : public ::testing::Test {
 protected:
  HubEnvironment env;

  // Both names are pasted into the JSON as they are, so they must not hold quotes or backslashes.
  std::shared_ptr<BaseSpecialAgent> Start(const std::string& agent, const std::string& twin) {
    env.WriteBuildConfig(R"({"specialAgentConfigs": [{"unityAgent": ")" + agent +
                     R"(", "androidAgentInfo": {"androidAgent": ")" + twin + R"("}}]})");
    hub_ = env.StartHub();
    env.AnnounceAndroidAgents();
    return hub_->Special();
  }
  std::shared_ptr<AgentHub> hub_;
};

TEST_F(SpecialAgentTest, TapTapForwardsAndReportsDlcResults) {
  // Comes before Start, so the channel id and the dialog answer are in place when the hub comes
  // up. announce_agents is off because Start announces the agents itself.
  env.InstallAndroid({.channel_id = "77", .announce_agents = false, .can_show_exit_dialog = true});
  auto agent = Start("TapTapSpecialAgent", "TapTapSpecial");
  agent->callQueryDLC({"a", "b", "c"});
  agent->callPurchaseDLC("dlc-1");
  // The ids travel as a single text joined with a comma and a space, not as an array.
  EXPECT_EQ(env.TwinCalls("TapTapSpecial", "callQueryDLC").at(0).Text(0), "a, b, c");
  EXPECT_EQ(env.TwinCalls("TapTapSpecial", "callPurchaseDLC").at(0).Text(0), "dlc-1");
  // As the Android special agent for the rest.
  EXPECT_EQ(agent->callGetChannelId(), "77");
  EXPECT_TRUE(agent->callCanShowExitDialog());
  agent->callCustomerService("vip");
  EXPECT_EQ(env.TwinCalls("TapTapSpecial", "callCustomerService").at(0).Text(0), "vip");

  std::vector<std::string> seen;
  auto& cb = hub_->Callback();
  auto s1 = cb.onDLCQueryResult.Subscribe([&](const std::string& t) { seen.push_back("query:" + t); });
  auto s2 = cb.onDLCPurchaseResult.Subscribe([&](const std::string& t) { seen.push_back("purchase:" + t); });
  auto s3 = cb.onCancelUpdate.Subscribe([&](const std::string& t) { seen.push_back("cancel:" + t); });
  env.Side().SendFromTwin(env.Twin("TapTapSpecial"), "recvDLCQueryResult", "q");
  env.Side().SendFromTwin(env.Twin("TapTapSpecial"), "recvDLCPurchaseResult", "p");
  env.Side().SendFromTwin(env.Twin("TapTapSpecial"), "recvCancelUpdate", "c");
  // All three messages wait for this frame, and the check below expects them in the order they
  // were sent.
  env.engine.RunFrames(1);
  EXPECT_EQ(seen, (std::vector<std::string>{"query:q", "purchase:p", "cancel:c"}));
}

TEST_F(SpecialAgentTest, ChannelAgentsForwardOnlyTheirOwnCall) {
  auto google = Start("GooglePlaySpecialAgent", "GooglePlaySpecial");
  // Of these three calls only callReview belongs to this agent. The other two must end quietly on
  // this side, as the zero counts show.
  google->callReview();
  google->callCheckUpdate();
  google->callPrivacyAgree();
  EXPECT_EQ(env.TwinCalls("GooglePlaySpecial", "callReview").size(), 1u);
  EXPECT_EQ(env.TwinCalls("GooglePlaySpecial", "callCheckUpdate").size(), 0u);
  EXPECT_EQ(env.TwinCalls("GooglePlaySpecial", "callPrivacyAgree").size(), 0u);
  // The queries that the agent does not forward answer with false and an empty text.
  EXPECT_FALSE(google->callCanShowExitDialog());
  EXPECT_EQ(google->callGetChannelId(), "");

  // Added by hand to an object of its own, so the hub never links it to a twin.
  auto made = Platform::SceneObject::Create("Other")->AddComponent<Game4399SpecialAgent>();
  made->callCheckUpdate();  // unlinked: logged, nothing sent
  EXPECT_EQ(env.log.Count(Platform::LogType::Error, "Game4399SpecialAgent's AndroidAgent not linked"), 1u);
}

// A channel agent's own capture and share handlers are what the twin's messages reach.
class SharingAgent : public BaseSpecialAgent {
 public:
  // Records the order in which the handlers ran; the subclass registers no callback names itself.
  std::vector<std::string> seen;
  void recvCaptureImage() override { seen.push_back("capture"); }
  void recvDoShare() override { seen.push_back("share"); }
  void recvShareSuccess() override { seen.push_back("shared"); }
};

TEST(SpecialAgentCallbacks, ReachTheSubclassFromTheJavaSide) {
  Platform::Testing::TestEngine engine;
  auto object = Platform::SceneObject::Create("Sharing");
  auto agent = object->AddComponent<SharingAgent>();
  // These handlers take no argument, so the text sent along is dropped.
  for (const char* name : {"recvCaptureImage", "recvDoShare", "recvShareSuccess"})
    Platform::Engine::SendMessage(object->Path(), name, "ignored");
  engine.RunFrames(1);
  agent->InvokeSdkMethod("recvDoShare", "");
  // The first three entries come from the queued messages and the last "share" from the direct
  // InvokeSdkMethod call, so both ways end in the subclass's override.
  EXPECT_EQ(agent->seen, (std::vector<std::string>{"capture", "share", "shared", "share"}));
}

}  // namespace
}  // namespace Halvern::Agent
