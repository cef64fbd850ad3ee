// Answers that come after the sign-in they were asked for has ended: a renewal's reply and a
// channel agent's answers, held across a sign-out, or a sign-out and another player's sign-in,
// then released. Each acts only on its own sign-in; otherwise nothing of it is applied.
#include <gmock/gmock.h>

#include "accounts/sdk/account_sdk.h"
#include "accounts/sdk/password/account_sdk_controller.h"
#include "accounts/sdk/state/account_state_manager.h"
#include "accounts/sdk/testing/held_answer.h"
#include "accounts/sdk/testing/sdk_flow_test.h"
#include "platform/android/fake_android.h"
#include "service_core/data_helper.h"
#include "testing/gate.h"

namespace Korvane::Services::Accounts {
namespace {

using Halvern::Config::UniversalSdkType;
using Halvern::Sdk::Agent::Param::SdkError;
using Platform::Testing::HttpReply;
using Sdk::AccountSdkController;
using Testing::AccountEnvironment;
using ::testing::Contains;
using ::testing::Not;
using Code = AccountSdk::LoginErrorCode;

constexpr const char* kLogin = "/UserAuth/Login";
constexpr const char* kProfile = "/UserProfile/GetUserProfile";
constexpr const char* kLoggedOut = "退出登录成功";

class LateAnswerTest : public Testing::SdkFlowTest {
 protected:
  static std::string StoredEntry() { return Core::Libs::DataHelper::Instance().GetString("SdkStateCache#7", ""); }
  static size_t OppoLogouts() {
    return Platform::Android::FakeAndroid::Get().Calls("com.korvane.sdk.agent.OppoAccountAgent", "callLogout").size();
  }
  // A signed in as a guest through the state, with a stored session the next guest login renews.
  void SignInA() {
    Manager().Login(UniversalSdkType::Guest,
                    Platform::Json::Parse<UserAuthService::LoginReply>(AccountEnvironment::LoginReplyJson(42, "token-a")));
  }
  // A signed in through the Oppo channel.
  void SignInAThroughOppo() {
    env.Service().ReplyOnce("POST", kLogin, {.body = AccountEnvironment::LoginReplyJson(42, "token-a")});
    auto login = Start(sdk->Login(UniversalSdkType::Oppo));
    Hub().Callback().OnLogin("{}", Agent(UniversalSdkType::Oppo));
    ASSERT_TRUE(Finish(*login)->IsOk());
  }
  // B signs in as a fresh guest.
  void SignInB() {
    env.Service().ReplyOnce("POST", kLogin, {.body = AccountEnvironment::LoginReplyJson(43, "token-b")});
    ASSERT_TRUE(AwaitLogin(sdk->Login(UniversalSdkType::Guest, false))->IsOk());
  }
  void ExpectB() {
    EXPECT_TRUE(Manager().HasLoggedIn());
    EXPECT_EQ(Manager().State()->User.Id, 43);
    EXPECT_EQ(env.Core().Context()->Token(), "token-b");
    EXPECT_TRUE(sdk->HasSession());
  }
  // The route answers reply once the test opens the gate.
  std::shared_ptr<Platform::Testing::Gate> Hold(const char* route, HttpReply reply) {
    auto gate = std::make_shared<Platform::Testing::Gate>();
    env.Service().Handle("POST", route, [gate, reply](const Platform::Testing::RecordedRequest&) {
      gate->Pass();
      return reply;
    });
    return gate;
  }
  void Fresh() {
    Manager().ExternalLogout();
    events.Clear();
    ui.Clear();
  }
};

// The sign-in's renewal road: A is signed in and its login renews the stored session.
TEST_F(LateAnswerTest, ARenewalAnsweredAfterItsSignInEndedLeavesWhatCameAfter) {
  const HttpReply renewed{.body = AccountEnvironment::LoginReplyJson(42, "")};
  struct Row {
    const char* name;
    HttpReply reply;
    bool signOut;
    bool signInB;
  };
  const Row rows[] = {
      {"nothing switches", renewed, false, false},
      {"renewed after a sign-out", renewed, true, false},
      {"renewed after B signed in", renewed, true, true},
      {"refused after B signed in", Refusal(10001), true, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Fresh();
    SignInA();
    auto gate = Hold(kProfile, row.reply);
    auto login = Start(sdk->Login(UniversalSdkType::Guest));
    ASSERT_TRUE(gate->WaitReached());
    if (row.signOut) Manager().Logout();
    if (row.signInB) SignInB();
    const std::string stored = StoredEntry();
    const auto logins = events.Logins().size();
    const auto logouts = events.Logouts().size();
    ui.Clear();
    gate->Open();
    auto result = Finish(*login);
    ASSERT_TRUE(result);
    EXPECT_EQ(OppoLogouts(), 0u) << "no channel is asked to log out";
    if (!row.signOut) {
      ASSERT_TRUE(result->IsOk());
      EXPECT_EQ(Manager().State()->User.Id, 42);
      EXPECT_EQ(events.Renewals().size(), 1u);
      continue;
    }
    ASSERT_FALSE(result->IsOk());
    EXPECT_EQ(result->Error().Error, Code::Cancelled);
    if (row.signInB) {
      ExpectB();
    } else {
      EXPECT_FALSE(Manager().HasLoggedIn());
      EXPECT_EQ(Manager().State()->User.Id, 0);
      EXPECT_EQ(env.Core().Context()->Token(), "");
    }
    EXPECT_EQ(StoredEntry(), stored);
    EXPECT_TRUE(events.Renewals().empty());
    EXPECT_EQ(events.Logins().size(), logins);
    EXPECT_EQ(events.Logouts().size(), logouts);
    EXPECT_TRUE(ToastTexts().empty());
  }
}

// A logout asked of the Oppo agent, answered after B signed in, leaves B signed in; answered
// while the sign-in it was asked for is current, it ends that sign-in.
TEST_F(LateAnswerTest, AChannelsLogoutAnswerActsOnlyOnTheSignInItWasAskedFor) {
  struct Row {
    const char* name;
    std::function<void()> ask;
    bool signInB;
  };
  const std::function<void()> external = [this] {
    SignInAThroughOppo();
    AccountSdkController::ExternalLogout();
  };
  const std::function<void()> throughChannel = [this] {
    SignInAThroughOppo();
    AccountSdkController::LogoutAll();
  };
  const std::function<void()> refusedRenewal = [this] {
    SignInA();
    env.Service().Reply("POST", kProfile, Refusal(10001));
    ASSERT_EQ(AwaitLogin(sdk->Login(UniversalSdkType::Guest))->Error().Error, Code::Unauthenticated);
  };
  const Row rows[] = {
      {"external logout, nothing switches", external, false},
      {"external logout, B signs in", external, true},
      {"logout through the channel, nothing switches", throughChannel, false},
      {"logout through the channel, B signs in", throughChannel, true},
      {"a refused renewal's logout, B signs in", refusedRenewal, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Fresh();
    const size_t asked = OppoLogouts();
    row.ask();
    ASSERT_EQ(OppoLogouts(), asked + 1);
    if (row.signInB) SignInB();
    events.Clear();
    ui.Clear();
    Hub().Callback().OnLogout(Agent(UniversalSdkType::Oppo));
    if (row.signInB) {
      ExpectB();
      EXPECT_TRUE(events.Logouts().empty());
      EXPECT_THAT(ToastTexts(), Not(Contains(kLoggedOut)));
    } else {
      EXPECT_FALSE(Manager().HasLoggedIn());
      EXPECT_FALSE(sdk->HasSession());
      EXPECT_EQ(events.Logouts(), std::vector<bool>{true});
      EXPECT_THAT(ToastTexts(), Contains(kLoggedOut));
    }
  }
}

// A channel login whose screen was closed without a callback answers after the player signed
// in as a guest: the guest stays, and the channel login ends unapplied and unshown.
TEST_F(LateAnswerTest, AChannelLoginAnsweredAfterAGuestSignedInIsDropped) {
  struct Row {
    const char* name;
    bool signInB;
    bool succeeds;
  };
  const Row rows[] = {
      {"answered, nothing switches", false, true},
      {"answered after the guest", true, true},
      {"refused after the guest", true, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Fresh();
    auto channel = Start(sdk->Login(UniversalSdkType::Oppo));
    if (row.signInB) SignInB();
    env.Service().ClearRequests();
    events.Clear();
    ui.Clear();
    if (!row.signInB) env.Service().ReplyOnce("POST", kLogin, {.body = AccountEnvironment::LoginReplyJson(42, "token-a")});
    if (row.succeeds)
      Hub().Callback().OnLogin("{}", Agent(UniversalSdkType::Oppo));
    else
      Hub().Callback().OnLoginFail(SdkError("E1"), Agent(UniversalSdkType::Oppo));
    auto result = Finish(*channel);
    ASSERT_TRUE(result);
    if (!row.signInB) {
      ASSERT_TRUE(result->IsOk());
      EXPECT_EQ(Manager().State()->User.Id, 42);
      continue;
    }
    ASSERT_FALSE(result->IsOk());
    EXPECT_EQ(result->Error().Error, Code::Cancelled);
    ExpectB();
    EXPECT_TRUE(Sent(kLogin).empty());
    EXPECT_TRUE(events.Logins().empty());
    EXPECT_TRUE(ToastTexts().empty());
  }
}

// The account service's answer to a guest or password login, held while the player signs out or
// another player signs in: whoever is signed in then stays, and the login raises and shows
// nothing. Answered while its sign-in holds, it signs in as always.
TEST_F(LateAnswerTest, AnAccountServiceLoginAnsweredAfterItsSignInEndedRaisesAndShowsNothing) {
  struct Road {
    const char* name;
    std::function<std::function<bool()>()> start;  // starts the login; answers whether it succeeded once done
  };
  const Road roads[] = {
      {"guest",
       [this] {
         auto login = std::shared_ptr<Pending>(Start(sdk->Login(UniversalSdkType::Guest, false)));
         return std::function<bool()>([this, login] {
           auto result = Finish(*login);
           return result && result->IsOk();
         });
       }},
      {"password",
       [this] {
         auto task = AccountSdkController::_agent().BaseLogin("a@b.cd", "pass-word1", nullptr, true);
         return std::function<bool()>([this, task] {
           EXPECT_TRUE(engine.RunUntil([&] { return task.IsCompleted(); }));
           return task.IsCompleted() && task.Result().first;
         });
       }},
  };
  const std::pair<const char*, HttpReply> answers[] = {
      {"signed in", {.body = AccountEnvironment::LoginReplyJson(42, "token-a")}},
      {"refused", Refusal(10002)},
  };
  for (const auto& road : roads) {
    for (const auto& [answer, reply] : answers) {
      for (bool switched : {false, true}) {
        SCOPED_TRACE(std::string(road.name) + ", " + answer + (switched ? ", B signs in meanwhile" : ""));
        Fresh();
        Testing::HeldAnswer held(env.Service(), kLogin, reply);
        auto finish = road.start();
        ASSERT_TRUE(engine.RunUntil([&] { return held.Reached(); }));
        if (switched) {
          Manager().Login(UniversalSdkType::Guest, Platform::Json::Parse<UserAuthService::LoginReply>(
                                                       AccountEnvironment::LoginReplyJson(43, "token-b")));
          events.Clear();
          ui.Clear();
        }
        held.Release();
        const bool succeeded = finish();
        if (!switched) {
          EXPECT_EQ(succeeded, std::string(answer) == "signed in");
          EXPECT_EQ(events.Logins().size(), 1u) << "the login's own result is raised";
          continue;
        }
        EXPECT_FALSE(succeeded);
        ExpectB();
        EXPECT_TRUE(events.Logins().empty());
        EXPECT_THAT(ToastTexts(), ::testing::IsEmpty());
      }
    }
  }
}

}  // namespace
}  // namespace Korvane::Services::Accounts
