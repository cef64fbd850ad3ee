#include <gtest/gtest.h>

#include "agent_hub/agents/special_channel_agents.h"
#include "agent_hub/testing/hub_test_fixture.h"

namespace Halvern::Agent {
namespace {

class SpecialAgentTest : public HubFixture {
 protected:
  std::shared_ptr<BaseSpecialAgent> Start(const std::string& agent, const std::string& twin) {
    WriteBuildConfig(R"({"specialAgentConfigs": [{"unityAgent": ")" + agent +
                     R"(", "androidAgentInfo": {"androidAgent": ")" + twin + R"("}}]})");
    hub_ = StartHub();
    AnnounceAndroidAgents();
    return hub_->Special();
  }
  std::shared_ptr<AgentHub> hub_;
};

TEST_F(SpecialAgentTest, TapTapForwardsAndReportsDlcResults) {
  InstallAndroid({.channel_id = "77", .announce_agents = false, .can_show_exit_dialog = true});
  auto agent = Start("TapTapSpecialAgent", "TapTapSpecial");
  agent->callQueryDLC({"a", "b", "c"});
  agent->callPurchaseDLC("dlc-1");
  EXPECT_EQ(TwinCalls("TapTapSpecial", "callQueryDLC").at(0).Text(0), "a, b, c");
  EXPECT_EQ(TwinCalls("TapTapSpecial", "callPurchaseDLC").at(0).Text(0), "dlc-1");
  // As the Android special agent for the rest.
  EXPECT_EQ(agent->callGetChannelId(), "77");
  EXPECT_TRUE(agent->callCanShowExitDialog());
  agent->callCustomerService("vip");
  EXPECT_EQ(TwinCalls("TapTapSpecial", "callCustomerService").at(0).Text(0), "vip");

  std::vector<std::string> seen;
  auto& cb = hub_->Callback();
  auto s1 = cb.onDLCQueryResult.Subscribe([&](const std::string& t) { seen.push_back("query:" + t); });
  auto s2 = cb.onDLCPurchaseResult.Subscribe([&](const std::string& t) { seen.push_back("purchase:" + t); });
  auto s3 = cb.onCancelUpdate.Subscribe([&](const std::string& t) { seen.push_back("cancel:" + t); });
  side_->SendFromTwin(Twin("TapTapSpecial"), "recvDLCQueryResult", "q");
  side_->SendFromTwin(Twin("TapTapSpecial"), "recvDLCPurchaseResult", "p");
  side_->SendFromTwin(Twin("TapTapSpecial"), "recvCancelUpdate", "c");
  engine_.RunFrames(1);
  EXPECT_EQ(seen, (std::vector<std::string>{"query:q", "purchase:p", "cancel:c"}));
}

TEST_F(SpecialAgentTest, ChannelAgentsForwardOnlyTheirOwnCall) {
  auto google = Start("GooglePlaySpecialAgent", "GooglePlaySpecial");
  google->callReview();
  google->callCheckUpdate();
  google->callPrivacyAgree();
  EXPECT_EQ(TwinCalls("GooglePlaySpecial", "callReview").size(), 1u);
  EXPECT_EQ(TwinCalls("GooglePlaySpecial", "callCheckUpdate").size(), 0u);
  EXPECT_EQ(TwinCalls("GooglePlaySpecial", "callPrivacyAgree").size(), 0u);
  EXPECT_FALSE(google->callCanShowExitDialog());
  EXPECT_EQ(google->callGetChannelId(), "");

  auto made = Platform::SceneObject::Create("Other")->AddComponent<Game4399SpecialAgent>();
  made->callCheckUpdate();  // unlinked: logged, nothing sent
  EXPECT_EQ(log_.Count(Platform::LogType::Error, "Game4399SpecialAgent's AndroidAgent not linked"), 1u);
}

// A channel agent's own capture and share handlers are what the twin's messages reach.
class SharingAgent : public BaseSpecialAgent {
 public:
  std::vector<std::string> seen;
  void recvCaptureImage() override { seen.push_back("capture"); }
  void recvDoShare() override { seen.push_back("share"); }
  void recvShareSuccess() override { seen.push_back("shared"); }
};

TEST(SpecialAgentCallbacks, ReachTheSubclassFromTheJavaSide) {
  Platform::Testing::TestEngine engine;
  auto object = Platform::SceneObject::Create("Sharing");
  auto agent = object->AddComponent<SharingAgent>();
  for (const char* name : {"recvCaptureImage", "recvDoShare", "recvShareSuccess"})
    Platform::Engine::SendMessage(object->Path(), name, "ignored");
  engine.RunFrames(1);
  agent->InvokeSdkMethod("recvDoShare", "");
  EXPECT_EQ(agent->seen, (std::vector<std::string>{"capture", "share", "shared", "share"}));
}

}  // namespace
}  // namespace Halvern::Agent
