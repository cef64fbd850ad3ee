// The phone step of the Vietnam check: the account SDK with this build's account window over a
// loopback account service, the real-name client against the sandbox's identity-check routes.
// A player without a phone gets the account window's bind-phone view; the check goes on once
// a phone is bound or the view is closed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "accounts/sdk/testing/account_environment.h"
#include "accounts/ui/window/testing/window_test.h"
#include "agent_hub/config/sdk_config_manager.h"
#include "identity_check_store.h"
#include "platform/json/json.h"
#include "real_name/real_name_client.h"
#include "real_name/real_name_settings.h"
#include "real_name/server_time_poller.h"
#include "real_name/testing/sign_in_switch.h"
#include "sandbox_server.h"
#include "testing/gate.h"

namespace Korvane::RealName::Client {
namespace {

using Halvern::Config::RealNameCheckPolicy;
using Halvern::Config::RealNameSourcePolicy;
using Halvern::Config::UniversalSdkType;
using Testing::Describe;
using Testing::Switch;
using ::testing::HasSubstr;

// Sent as the bearer token and also used as the key of the stored identity. The two must match for
// the sandbox to find the identity.
constexpr const char* kToken = "player-vn";
constexpr const char* kProfileRoute = "/UserProfile/GetUserProfile";
constexpr const char* kBindView = "CommonPhoneVerifyView";

// Joins two servers in one fixture: the account service behind env answers profile requests, and
// the sandbox answers identity lookups. Tests sign in with Email because that is the login type
// the settings map to the Vietnam policies.
class PhoneStepTest : public Services::Accounts::Sdk::UI::Testing::WindowTest {
 protected:
  PhoneStepTest() {
    sandbox.Bind(0);
    sandbox.Start();
    http->DefaultHeaders().Set("Authorization", std::string("Bearer ") + kToken);
    Config::RealNameSettings::Define();
    // realName is built with the other members, before Bind and Start have run, so its address is
    // set again now that the server is listening.
    realName->Client->SetBaseUrl(sandbox.BaseUrl());
    auto& settings = Halvern::SdkConfigManager::gameConfig()->Distro.RealNameChannelConfig.emplace();
    settings.isEnabled = true;
    settings.openVnOpt = true;
    settings.relationConfig = {
        {UniversalSdkType::Email, RealNameSourcePolicy::KorvaneServerVietnam, RealNameCheckPolicy::KorvaneServerVietnam}};
    sandbox.State().identity.SetVietnamIdentity(
        kToken, {.full_name = "Nguyễn Văn An", .identify_number = "001090012345", .birthday = 631152000});
  }
  // Releases replies still held at the gate. The time-limit test never opens it itself.
  ~PhoneStepTest() override { gate.Open(); }

  Halvern::Config::RealNameChannelConfig& Settings() {
    return *Halvern::SdkConfigManager::gameConfig()->Distro.RealNameChannelConfig;
  }
  // Starts a check and returns a slot that stays empty until the answer arrives. The callback
  // shares ownership of the slot, so a late answer still has somewhere to go.
  std::shared_ptr<std::optional<CheckStatusAnswer>> StartCheck() {
    auto slot = std::make_shared<std::optional<CheckStatusAnswer>>();
    realName->CheckStatus(Utils::ServerTimePoller::Instance()->GetCurrentTime()).Subscribe([slot](const CheckStatusAnswer& a) {
      *slot = a;
    });
    return slot;
  }
  void Profile(const std::string& phone) {
    // Without a phone the key is left out rather than sent empty: Profile("") answers
    // {"user":{"id":"42"}}.
    env.Service().Reply("POST", kProfileRoute,
                        {.body = R"({"user":{"id":"42")" + (phone.empty() ? "" : R"(,"phone":")" + phone + "\"") + "}}"});
  }
  // Looks for the view first, so Shown is asked only about an object that exists.
  bool BindViewShown() { return driver.TryFind(At(kBindView)) && driver.Shown(At(kBindView)); }
  // The count runs on for the whole test, so a test with several rounds compares it with an
  // earlier value.
  size_t Lookups() { return sandbox.State().identity.script.CallCount("/Idcheck/GetIdentityVN"); }
  // Waits in real seconds, as the answer comes from a real loopback server. A failed ASSERT here
  // leaves only this helper, and the calling test goes on.
  void ExpectPassed(const std::shared_ptr<std::optional<CheckStatusAnswer>>& result) {
    ASSERT_TRUE(engine.RunUntil([&] { return result->has_value(); }, {.real_seconds = 10})) << driver.Outline();
    EXPECT_TRUE((**result)->IsOk());
    EXPECT_EQ(realName->GetCurrentRealNameInfo()->Name, "Nguyễn Văn An");
  }

  Sandbox::SandboxServer sandbox{{}};
  std::shared_ptr<Platform::Http::HttpClient> http = std::make_shared<Platform::Http::HttpClient>();
  std::shared_ptr<RealNameClient> realName = std::make_shared<RealNameClient>(http, sandbox.BaseUrl());
  Platform::Testing::Gate gate;
};

TEST_F(PhoneStepTest, APhoneOnTheAccountOrInTheRefreshedProfileLeavesTheBindViewClosed) {
  SignIn(42, "a@b.cd", "+84 912345678", UniversalSdkType::Email);
  auto result = StartCheck();
  ExpectPassed(result);
  EXPECT_TRUE(Sent(kProfileRoute).empty()) << "the account has a phone: no refresh";

  // Clears only the stored phone and keeps the sign-in, so the second check has to ask for the
  // profile.
  Manager().State()->User.Phone = "";
  Profile("+84 987654321");
  result = StartCheck();
  ExpectPassed(result);
  ASSERT_EQ(Sent(kProfileRoute).size(), 1u);
  EXPECT_THAT(Sent(kProfileRoute)[0].body, HasSubstr(R"("Phone"])")) << "the phone grant is asked for too";
  EXPECT_EQ(Manager().State()->User.Phone, "+84 987654321");
  EXPECT_FALSE(BindViewShown());
}

TEST_F(PhoneStepTest, WithoutAPhoneTheBindViewOpensAndTheCheckGoesOnOnceAPhoneIsBound) {
  SignIn(42, "a@b.cd", "", UniversalSdkType::Email);
  Profile("");
  auto result = StartCheck();
  ASSERT_TRUE(engine.RunUntil([&] { return BindViewShown(); }, {.real_seconds = 10})) << driver.Outline();
  EXPECT_EQ(Lookups(), 0u) << "the identity lookup waits on the player";
  // The slot is still empty: the check is suspended, neither passed nor failed.
  EXPECT_FALSE(*result);
  Settle();  // the view's first frames (its calling-code selector)

  // The reply is in place before the button is clicked. The phone expected in the account state at
  // the end, with its +86 prefix, is the one from this reply, not the bare digits typed below.
  env.Service().Reply("POST", "/UserProfile/UpdatePasswordAuthInfo",
                      {.body = Reply(42, R"(,"email":"a@b.cd","phone":"+86 13900139000")")});
  driver.Type(At(kBindView, "Content/PhoneNumberInputField"), "13900139000");
  driver.Type(At(kBindView, "Content/SmsContent/SmsInputField"), "123456");
  driver.Type(At(kBindView, "Content/PasswordInputField"), "pass-word1");
  driver.Click(At(kBindView, "Content/VerifySmsCodeBtn"));
  ExpectPassed(result);
  EXPECT_EQ(Sent("/UserProfile/UpdatePasswordAuthInfo").size(), 1u);
  EXPECT_EQ(Lookups(), 1u);
  EXPECT_FALSE(BindViewShown());
  EXPECT_EQ(Manager().State()->User.Phone, "+86 13900139000");
}

TEST_F(PhoneStepTest, AProfileThatDoesNotAnswerInTimeOpensTheBindViewWhichMayBeClosed) {
  struct Case {
    bool skipAllowed;
    double limit;
  };
  // Allowing the skip shortens the wait for the profile from 10 seconds to 5. With the limit at 5,
  // the view must be absent at 4.5 and shown by 6.5.
  for (const Case& c : {Case{true, 5}, Case{false, 10}}) {
    SCOPED_TRACE(c.limit);
    Settings().isAllowSkip = c.skipAllowed;
    SignIn(42, "a@b.cd", "", UniversalSdkType::Email);
    // The gate stays closed throughout, so only the time limit can end the wait.
    env.Service().Reply("POST", kProfileRoute, Platform::Testing::HeldReply(gate, 200, R"({"user":{"id":"42"}})"));
    auto result = StartCheck();
    engine.RunFor(c.limit - 0.5);
    EXPECT_FALSE(BindViewShown()) << "not before the time limit";
    ASSERT_TRUE(engine.RunUntil([&] { return BindViewShown(); }, {.seconds = 2})) << driver.Outline();
    driver.Click(At(kBindView, "Title/CloseBtn"));
    ExpectPassed(result);
    // Drops the identity just obtained, so the next round does not start with it.
    realName->ClearRunTimeRealNameInfo();
  }

  // The agent hub's object disabled ends the wait at once, as an exit.
  env.Service().Reply("POST", kProfileRoute, Platform::Testing::HeldReply(gate, 200, R"({"user":{"id":"42"}})"));
  auto result = StartCheck();
  engine.RunFrames(3);
  // The skip is still disallowed from the last round, so the limit is 10 seconds. The view opening
  // within one more second can therefore not be the time limit's doing.
  Hub().Object()->SetActive(false);
  ASSERT_TRUE(engine.RunUntil([&] { return BindViewShown(); }, {.seconds = 1})) << driver.Outline();
  Hub().Object()->SetActive(true);
  driver.Click(At(kBindView, "Title/CloseBtn"));
  ExpectPassed(result);
}

// The profile answer comes once A has signed out, or signed out and B (no phone either) has
// signed in: A's phone is copied nowhere, no bind-phone view opens for B or for nobody, and A's
// check ends not passed without a lookup.
TEST_F(PhoneStepTest, AProfileAnsweredAfterTheSignInEndedCopiesNoPhoneAndOpensNoBindView) {
  // Logins as the account SDK records them (the login flow's throttle would refuse a third).
  auto login = [this](int64_t id) {
    Manager().Login(UniversalSdkType::Email,
                    Platform::Json::Parse<Services::UserAuthService::LoginReply>(
                        Services::Accounts::Testing::AccountEnvironment::LoginReplyJson(id, "token-" + std::to_string(id))));
  };
  // The round without a switch is the control. The same held reply then fills in the phone and
  // leads to one lookup, which shows that the other rounds fail because the sign-in ended.
  for (Switch change : {Switch::None, Switch::SignOut, Switch::SignOutAndB}) {
    SCOPED_TRACE(Describe(change));
    login(42);
    // Without this, the log line looked for below could be one left by an earlier round.
    log.Clear();
    // Each round has its own gate, shared with the handler. The handler stops in Pass until Open,
    // which fixes the order: request received, account switched, reply sent.
    auto held = std::make_shared<Platform::Testing::Gate>();
    env.Service().Handle("POST", kProfileRoute, [held](const Platform::Testing::RecordedRequest&) {
      held->Pass();
      return Platform::Testing::HttpReply{.body = R"({"user":{"id":"42","phone":"+84 912345678"}})"};
    });
    const size_t lookups = Lookups();
    auto result = StartCheck();
    // The account may change only after the request has reached the service; earlier, the check
    // might not yet have asked for A's profile.
    ASSERT_TRUE(held->WaitReached());
    if (change != Switch::None) Manager().Logout();
    if (change == Switch::SignOutAndB) login(43);
    held->Open();
    ASSERT_TRUE(engine.RunUntil([&] { return result->has_value(); }, {.real_seconds = 10})) << driver.Outline();
    // Shows that the reply was processed. Otherwise the missing phone and view below could simply
    // mean that nothing had arrived.
    ASSERT_TRUE(log.Contains("[VerifyPhoneNumber] refresh user profile")) << "the answer itself was read";
    if (change == Switch::None) {
      EXPECT_TRUE((**result)->IsOk());
      EXPECT_EQ(Manager().State()->User.Phone, "+84 912345678");
      EXPECT_EQ(Lookups(), lookups + 1);
      continue;
    }
    ASSERT_FALSE((**result)->IsOk());
    EXPECT_EQ((**result)->Error().StatusCode, Model::kSignInEnded);
    // Holds for B as well as for nobody signed in; an absent phone and an empty one count the
    // same.
    EXPECT_EQ(Manager().State()->User.Phone.value_or(""), "");
    EXPECT_FALSE(BindViewShown()) << driver.Outline();
    EXPECT_EQ(Lookups(), lookups);
  }
}

}  // namespace
}  // namespace Korvane::RealName::Client
