// Answers of the password flows that come after the sign-in they were asked for has ended: A's
// answer is held at the service while A signs out, and B perhaps signs in, then let go.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "accounts/sdk/password/account_sdk_controller.h"
#include "accounts/sdk/password/password_auth_service.h"
#include "accounts/sdk/state/cache.h"
#include "accounts/sdk/testing/held_answer.h"
#include "accounts/sdk/testing/password_flow_test.h"

namespace Korvane::Services::Accounts::Sdk {
namespace {

using Testing::HeldAnswer;
using ::testing::Contains;
using ::testing::Not;

constexpr const char* kPhone = Testing::kTestPhone;
// The service binds A's new phone number.
constexpr const char* kBoundReply = R"({"user":{"id":"42","phone":"+86 13800138000"},"player":{"id":"9"}})";
// B: another account with its own session.
constexpr const char* kReplyOfB =
    R"({"session":{"uid":"43","token":"tok-b","expire":"1700000000"},)"
    R"("user":{"id":"43","createdAt":"1600000000","email":"b@b.cd"},"player":{"id":"10"},"isNewUser":false})";
constexpr const char* kEnded = "came for a sign-in that has ended";

enum class Switch { None, SignOut, SignOutAndB };

class LateAnswerTest : public Testing::PasswordFlowTest {
 protected:
  using PasswordFlowTest::PasswordFlowTest;

  void SignInB() {
    env.Service().ReplyOnce("POST", "/UserAuth/Login", {.body = kReplyOfB});
    ASSERT_TRUE(Await(Service().BaseLogin("b@b.cd", "pass-word2", nullptr, true)).first);
  }
  void Play(Switch s) {
    if (s == Switch::None) return;
    Service().Logout();
    if (s == Switch::SignOutAndB) SignInB();
  }
  std::optional<std::string> StoredToken() {
    auto stored = Utils::Cache::GetSdkStateCache(env.Core().Cache());
    if (!stored) return std::nullopt;
    return stored->Session.Token;
  }
  // B as B's sign-in left it, or nobody at all.
  void ExpectLeftAsTheSwitchLeftIt(Switch s) {
    const auto& state = *Manager().State();
    if (s == Switch::SignOutAndB) {
      EXPECT_TRUE(Manager().HasLoggedIn());
      EXPECT_EQ(state.User.Id, 43);
      EXPECT_EQ(state.User.Email, "b@b.cd");
      EXPECT_EQ(state.Session.Token, "tok-b");
      EXPECT_EQ(StoredToken(), "tok-b");
    } else {
      EXPECT_FALSE(Manager().HasLoggedIn());
      EXPECT_EQ(state.User.Id, 0);
      EXPECT_EQ(StoredToken(), std::nullopt);
    }
    EXPECT_FALSE(state.User.Phone.has_value()) << "nothing of A's";
    EXPECT_EQ(events.Logouts(), std::vector<bool>{true}) << "the switch's own sign-out only";
  }
};

TEST_F(LateAnswerTest, APhoneBindingOrAccountChangeActsOnlyOnTheSignInItRanFor) {
  enum class Flow { BindPhone, ChangeAccount };
  // The switch comes while the answer is held, or after it, before the player presses the
  // success notice's button (which signs out).
  enum class When { BeforeTheAnswer, BeforeTheConfirm };
  struct Case {
    const char* name;
    Flow flow;
    Switch when_switch;
    When when;
  };
  const Case cases[] = {
      {"binding, nothing switches", Flow::BindPhone, Switch::None, When::BeforeTheAnswer},
      {"binding answered after a sign-out", Flow::BindPhone, Switch::SignOut, When::BeforeTheAnswer},
      {"binding answered after B signed in", Flow::BindPhone, Switch::SignOutAndB, When::BeforeTheAnswer},
      {"binding notice confirmed after a sign-out", Flow::BindPhone, Switch::SignOut, When::BeforeTheConfirm},
      {"binding notice confirmed by B", Flow::BindPhone, Switch::SignOutAndB, When::BeforeTheConfirm},
      {"change, nothing switches", Flow::ChangeAccount, Switch::None, When::BeforeTheAnswer},
      {"change answered after a sign-out", Flow::ChangeAccount, Switch::SignOut, When::BeforeTheAnswer},
      {"change answered after B signed in", Flow::ChangeAccount, Switch::SignOutAndB, When::BeforeTheAnswer},
      {"change notice confirmed after a sign-out", Flow::ChangeAccount, Switch::SignOut, When::BeforeTheConfirm},
      {"change notice confirmed by B", Flow::ChangeAccount, Switch::SignOutAndB, When::BeforeTheConfirm},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SignIn();  // A
    const bool binding = c.flow == Flow::BindPhone;
    const std::string succeeded = binding ? "手机号绑定成功" : "账户修改成功";
    const std::string failed = binding ? "绑定手机号失败:未知错误" : "修改账户失败:未知错误";
    HeldAnswer held(env.Service(), "/UserProfile/UpdatePasswordAuthInfo", {.body = kBoundReply});
    auto flow = binding ? AccountSdkController::EmailAccountBindPhone(kPhone, "pw", "123456")
                        : AccountSdkController::EmailChangeAccount("n@b.cd", "pw", "123456");
    ASSERT_TRUE(engine.RunUntil([&] { return held.Reached(); }));
    if (c.when == When::BeforeTheAnswer) Play(c.when_switch);
    held.Release();
    const ResultPair answer = Await(flow);

    if (c.when_switch == Switch::None) {
      EXPECT_EQ(answer, ResultPair(true, succeeded));
      if (binding) EXPECT_EQ(Manager().State()->User.Phone, kPhone);
      ASSERT_EQ(ui.Dialogs().size(), 1u);
      ui.Dialogs()[0].Confirm();
      EXPECT_FALSE(Manager().HasLoggedIn()) << "the notice signs its own sign-in out";
      EXPECT_EQ(events.Logouts(), std::vector<bool>{true});
    } else if (c.when == When::BeforeTheAnswer) {
      EXPECT_EQ(answer, ResultPair(false, failed));
      EXPECT_THAT(ToastTexts(), Not(Contains(succeeded)));
      EXPECT_TRUE(ui.Dialogs().empty()) << "no notice for a sign-in that has ended";
      EXPECT_TRUE(log.Contains(kEnded));
      ExpectLeftAsTheSwitchLeftIt(c.when_switch);
    } else {
      EXPECT_EQ(answer, ResultPair(true, succeeded));
      ASSERT_EQ(ui.Dialogs().size(), 1u);
      Play(c.when_switch);
      ui.Dialogs()[0].Confirm();
      ExpectLeftAsTheSwitchLeftIt(c.when_switch);
    }
    Service().Logout();
    log.Clear();
  }
}

TEST_F(LateAnswerTest, ARegistrationAnsweredAfterASignInLeavesThatSignInAsItWas) {
  enum class Start { SignedOut, SignedInAsB };
  struct Case {
    const char* name;
    bool by_phone;
    Start start;
    bool b_signs_in_meanwhile;
  };
  // The last row restarts the app after B's sign-out (a restart resets the events' listeners).
  const Case cases[] = {
      {"e-mail, nothing switches", false, Start::SignedOut, false},
      {"e-mail, B signs in meanwhile", false, Start::SignedOut, true},
      {"phone, nothing switches", true, Start::SignedOut, false},
      // A registration signs nobody in or out: B, signed in from the start, stays so.
      {"phone, started while B is signed in", true, Start::SignedInAsB, false},
      {"phone, B signs in meanwhile", true, Start::SignedOut, true},
  };
  const Case& last = cases[std::size(cases) - 1];
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.start == Start::SignedInAsB) SignInB();
    ui.Clear();
    events.Clear();
    const std::string account = c.by_phone ? std::string(kPhone) : std::string("new@b.cd");
    const std::string route = c.by_phone ? "/UserAuth/RegisterByPhone" : "/UserAuth/RegisterByEmail";
    HeldAnswer held(env.Service(), route,
                    {.body = c.by_phone ? std::string(R"({"session":{"token":"new"},"user":{"id":"5","phone":")") +
                                              kPhone + R"("}})"
                                        : std::string("{}")});
    auto registration = Service().BaseRegister(account, "123456", "Passw0rd", nullptr);
    ASSERT_TRUE(engine.RunUntil([&] { return held.Reached(); }));
    EXPECT_EQ(Manager().HasLoggedIn(), c.start == Start::SignedInAsB);
    if (c.b_signs_in_meanwhile) SignInB();
    held.Release();
    const ResultPair answer = Await(registration);
    const auto registered = Utils::Cache::GetNewUsers(env.Core().Cache()).value_or(std::vector<std::string>{});

    if (!c.b_signs_in_meanwhile) {
      EXPECT_TRUE(answer.first) << answer.second;
      EXPECT_THAT(registered, Contains(account));
      ASSERT_EQ(events.SignUps().size(), 1u);
      EXPECT_TRUE(events.SignUps()[0]->IsOk());
      const LoginStatus done = c.by_phone ? LoginStatus::RegisteSuccess : LoginStatus::UnLogin;
      EXPECT_EQ(Manager().State()->Status, c.start == Start::SignedInAsB ? LoginStatus::LoggedIn : done);
    } else {
      EXPECT_EQ(answer, ResultPair(false, "注册失败:未知错误"));
      EXPECT_THAT(registered, Not(Contains(account)));
      EXPECT_TRUE(events.SignUps().empty());
      EXPECT_TRUE(ui.Dialogs().empty());
      EXPECT_TRUE(log.Contains(kEnded));
      EXPECT_EQ(Manager().State()->Status, LoginStatus::LoggedIn);
    }
    if (c.start == Start::SignedInAsB || c.b_signs_in_meanwhile) {
      // B is signed in for real: a sign-out ends B's session, also across a restart.
      ASSERT_TRUE(Manager().HasLoggedIn());
      EXPECT_EQ(Manager().State()->User.Id, 43);
      EXPECT_EQ(AccountSdkController::LogoutAll(), ResultPair(true, "退出登录成功"));
      EXPECT_FALSE(Manager().HasLoggedIn());
      EXPECT_EQ(events.Logouts(), std::vector<bool>{true});
      if (&c == &last) {
        env.Restart();
        EXPECT_EQ(StoredToken(), std::nullopt);
        EXPECT_TRUE(Manager().State()->Session.Token.empty());
      }
    }
    Utils::Cache::RemoveUser(env.Core().Cache(), account);
    Manager().State()->Status = LoginStatus::UnLogin;
    log.Clear();
  }
}

}  // namespace
}  // namespace Korvane::Services::Accounts::Sdk
