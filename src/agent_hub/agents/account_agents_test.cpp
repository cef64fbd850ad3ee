/*
 * Runs the account agents in a hub started from a JSON build config, with a fake Android side in
 * place of the Java twins. The fixture turns the hub's account callbacks into text entries, so a
 * test checks both which events came and in what order. Outgoing calls are read back from what the
 * twin recorded. Incoming reports go either straight into recvLogin, or through the twin followed
 * by one engine frame. The ShangYou fixture builds on the first one and adds checks on how the
 * login JSON fills userInfo.
 */
#include <gtest/gtest.h>

#include "agent_hub/agents/android_account_agent.h"
#include "agent_hub/agents/empty_agents.h"
#include "agent_hub/agents/shang_you_account_agent.h"
#include "agent_hub/testing/hub_environment.h"

namespace Halvern::Agent {
namespace {

using Platform::Android::FakeAndroid;

class AccountAgentTest : public ::testing::Test {
 protected:
  // Declared first, so it is destroyed last, after the hub and the subscriptions.
  HubEnvironment env;

  // Records the account events in order.
  void Listen() {
    auto& cb = hub_->Callback();
    subs_.push_back(cb.onLogin.Subscribe([this](const std::string& d, const auto& a) {
      events_.push_back("login:" + d);
      EXPECT_TRUE(a);
    }));
    // Code and message are joined by a colon, so a plain "bad password" from the twin appears as
    // "fail:DefaultError:bad password".
    subs_.push_back(cb.onLoginFail.Subscribe([this](const Sdk::Agent::Param::SdkError& e, const auto&) {
      events_.push_back("fail:" + e.errorCode + ":" + e.message);
    }));
    subs_.push_back(cb.onLogout.Subscribe([this](const auto&) { events_.push_back("logout"); }));
    subs_.push_back(cb.onSwitchUser.Subscribe([this](const std::string& d, const auto&) { events_.push_back("switch:" + d); }));
    subs_.push_back(cb.onRealNameResult.Subscribe([this](const std::string& d, const std::string& uid, const auto&) {
      events_.push_back("realname:" + d + ":" + uid);
    }));
    subs_.push_back(cb.onAddition.Subscribe([this](const std::string& d, const auto&) { events_.push_back("addition:" + d); }));
    subs_.push_back(cb.onSdkAccountIsNull.Subscribe([this](const std::string& d) { events_.push_back("null:" + d); }));
  }
  // The build config must be written before the hub starts. Listen needs hub_ and runs last, so
  // events raised during start-up are not recorded.
  void StartWith(const std::string& build) {
    env.WriteBuildConfig(build);
    hub_ = env.StartHub();
    env.AnnounceAndroidAgents();
    Listen();
  }

  std::shared_ptr<AgentHub> hub_;
  std::vector<std::string> events_;
  std::vector<Platform::Subscription> subs_;
};

// Includes a pay agent because confirming a login also reaches for the hub's first one.
constexpr const char* kAndroidAccount = R"({
  "accountAgentConfigs": [{"unityAgent": "AndroidAccountAgent", "androidAgentInfo": {"androidAgent": "OppoAccount"}}],
  "payAgentConfigs": [{"unityAgent": "AndroidPayAgent", "androidAgentInfo": {"androidAgent": "OppoPay"}}]
})";

TEST_F(AccountAgentTest, TheBaseLogoutClearsUserInfoAndReportsAtOnce) {
  // An empty build still yields an EmptyAccountAgent, which runs the base class's logout.
  StartWith("{}");
  hub_->userInfo.SetUserId("u1");
  hub_->userInfo.RoleName = "Aria";
  hub_->Account<EmptyAccountAgent>()->callLogout("");
  // No frame has run, so the logout event was raised inside the call itself.
  EXPECT_EQ(events_, std::vector<std::string>{"logout"});
  EXPECT_FALSE(hub_->userInfo.GetUserId());
  EXPECT_FALSE(hub_->userInfo.GetRoleName());
  EXPECT_TRUE(hub_->Account()->SdkInited());
  // sdkLogin follows uid: false while it is unset, true once it holds "7".
  EXPECT_FALSE(hub_->Account()->sdkLogin());
  hub_->Account()->uid = "7";
  EXPECT_TRUE(hub_->Account()->sdkLogin());
}

TEST_F(AccountAgentTest, TheAndroidAgentForwardsEveryCall) {
  StartWith(kAndroidAccount);
  auto account = hub_->Account();
  account->callLogin("l");
  account->callLogout("o");
  account->callSwitchUser("s");
  account->callVisitorBindAccount("v");
  account->callShowAccountSetting("not sent");
  account->callRealNameAuth();
  account->callRequestRealName();
  struct Expected {
    const char* method;
    std::vector<std::string> args;
  };
  for (const Expected& e : std::initializer_list<Expected>{{"callLogin", {"l"}},
                                                           {"callLogout", {"o"}},
                                                           {"callSwitchUser", {"s"}},
                                                           {"callVisitorBindAccount", {"v"}},
                                                           {"callShowAccountSetting", {}},
                                                           {"callRealNameAuth", {}},
                                                           {"callRequestRealName", {}}}) {
    auto calls = env.TwinCalls("OppoAccount", e.method);
    // Stops the test on a wrong count, because calls[0] is read next.
    ASSERT_EQ(calls.size(), 1u) << e.method;
    std::vector<std::string> args;
    for (size_t i = 0; i < calls[0].args.size(); ++i) args.push_back(calls[0].Text(i));
    EXPECT_EQ(args, e.args) << e.method;
  }
  EXPECT_TRUE(events_.empty()) << "the Android logout waits for the twin's report";
}

TEST_F(AccountAgentTest, ConfirmingALoginSendsUserInfoAndConsumesOrders) {
  StartWith(kAndroidAccount);
  hub_->userInfo.SetUserId("u1");
  hub_->Account()->callLoginConfirmSuccess("x");
  auto confirm = env.TwinCalls("OppoAccount", "callLoginConfirmSuccess");
  ASSERT_EQ(confirm.size(), 1u);
  // The user info comes first and extra second; the Java side receives them by position.
  EXPECT_EQ(confirm[0].Text(0), hub_->userInfo.ToString());
  EXPECT_EQ(confirm[0].Text(1), "x");
  // The Android pay agent keeps the base's empty callConsumeAllOrders.
  EXPECT_EQ(FakeAndroid::Get().CallCount("callConsumeAllOrders"), 0u);

  // Without any pay agent the confirmation still stands.
  env.WriteBuildConfig(R"({"accountAgentConfigs": [{"unityAgent": "AndroidAccountAgent",
                         "androidAgentInfo": {"androidAgent": "OppoAccount"}}],
                       "payAgentConfigs": [{"unityAgent": "SteamPayAgent"}]})");
  // The first hub is destroyed before another one starts from the rewritten config.
  Platform::Engine::DestroyImmediate(hub_->Object());
  hub_ = env.StartHub();
  env.AnnounceAndroidAgents();
  EXPECT_NO_THROW(hub_->Account()->callLoginConfirmSuccess("y"));
  // The fake keeps its records across hubs: "x" from the first and "y" from the second make two.
  EXPECT_EQ(env.TwinCalls("OppoAccount", "callLoginConfirmSuccess").size(), 2u);
}

TEST_F(AccountAgentTest, TwinReportsBecomeEvents) {
  StartWith(kAndroidAccount);
  // The real-name report carries only "R"; the agent adds its own uid, giving "realname:R:uid-5".
  hub_->Account()->uid = "uid-5";
  hub_->userInfo.SetUserId("u1");
  for (auto [method, text] : std::initializer_list<std::pair<const char*, const char*>>{
           {"recvLogin", "L"}, {"recvLoginFail", "bad password"}, {"recvSwitchUser", "S"},
           {"recvRealNameResult", "R"}, {"recvAddition", "A"}, {"recvLogout", ""}})
    env.Side().SendFromTwin(env.Twin("OppoAccount"), method, text);
  // One frame delivers all six reports in the order they were sent. recvLogout is last, and it is
  // what clears the user id checked below.
  env.engine.RunFrames(1);
  EXPECT_EQ(events_, (std::vector<std::string>{"login:L", "fail:DefaultError:bad password", "switch:S",
                                               "realname:R:uid-5", "addition:A", "logout"}));
  EXPECT_FALSE(hub_->userInfo.GetUserId());
}

class ShangYouLoginTest : public AccountAgentTest {
 protected:
  void SetUp() override {
    StartWith(R"({"accountAgentConfigs": [{"unityAgent": "ShangYouAccountAgent",
                                           "androidAgentInfo": {"androidAgent": "ShangYouAccount"}}]})");
    agent_ = hub_->Account<ShangYouAccountAgent>();
    ASSERT_TRUE(agent_);
    // This callback is a single assignable function, not an event to subscribe to, so Listen does
    // not cover it.
    hub_->Callback().showUmpPrivacyForm = [this] { events_.push_back("ump"); };
  }
  std::shared_ptr<ShangYouAccountAgent> agent_;
};

TEST_F(ShangYouLoginTest, FillsUserInfoFromTheLoginJson) {
  // The optional fields are the userInfo values expected after the login. ChannelUid becomes the
  // user id and UserId the third-party id, so the first case gives "ch-1" and "agg-1". A missing
  // UserId leaves the third-party id unset and an empty one stores "", but both raise the
  // null-account event.
  struct Case {
    const char* json;
    std::optional<std::string> user_id, third_party, extra;
    bool account_is_null;
  };
  const Case cases[] = {
      {R"({"UserId":"agg-1","ChannelUid":"ch-1","ChannelId":"23","SdkLoginDetail":{"openid":"o"}})", "ch-1", "agg-1",
       "{\n  \"openid\": \"o\"\n}", false},
      {R"({"UserId":"agg-2","ChannelUid":"ch-2","ChannelId":"11","SdkLoginDetail":"d"})", "ch-2", "agg-2", "keep",
       false},
      {R"({"ChannelUid":"ch-3","ChannelId":11})", "ch-3", std::nullopt, "keep", true},
      {R"({"UserId":"","ChannelUid":"ch-4","ChannelId":11})", "ch-4", "", "keep", true},
  };
  for (const Case& c : cases) {
    // Without this reset the third case would still see "agg-2" from the second. The "keep" text
    // shows whether a login overwrote Extra.
    hub_->userInfo = {};
    hub_->userInfo.Extra = "keep";
    events_.clear();
    // Called directly, so the events are there on return without running a frame.
    agent_->recvLogin(c.json);
    EXPECT_EQ(hub_->userInfo.GetUserId(), c.user_id) << c.json;
    EXPECT_EQ(hub_->userInfo.GetThirdPartyUserId(), c.third_party) << c.json;
    EXPECT_EQ(hub_->userInfo.GetExtra(), c.extra) << c.json;
    std::vector<std::string> expected{"login:" + std::string(c.json), "ump"};
    if (c.account_is_null) expected.push_back("null:" + std::string(c.json));
    EXPECT_EQ(events_, expected) << "onLogin comes first";
  }
  EXPECT_EQ(agent_->channelId, "11") << "a number member is read as its text";
}

TEST_F(ShangYouLoginTest, LoginDataThatIsNoObjectChangesNothing) {
  agent_->recvLogin(R"({"UserId":"agg-1","ChannelUid":"ch-1"})");
  // The first text fails to parse; the second parses but is an array, which gives the other
  // exception type counted below.
  for (const char* bad : {"not json", "[1,2]"}) {
    events_.clear();
    env.Side().SendFromTwin(env.Twin("ShangYouAccount"), "recvLogin", bad);
    env.engine.RunFrames(1);
    // The login event is raised before the text is parsed, so it still arrives; the privacy form
    // step after it is not reached.
    EXPECT_EQ(events_, std::vector<std::string>{"login:" + std::string(bad)});
    EXPECT_EQ(hub_->userInfo.GetUserId(), "ch-1");
    EXPECT_EQ(agent_->userId, "agg-1");
  }
  EXPECT_EQ(env.log.Count(Platform::LogType::Exception, "JsonReaderException"), 1u) << "the engine logs the error";
  EXPECT_EQ(env.log.Count(Platform::LogType::Exception, "JsonSerializationException"), 1u);
}

}  // namespace
}  // namespace Halvern::Agent
