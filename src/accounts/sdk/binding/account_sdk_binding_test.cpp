/*
 * Drives binding, inspection, profile reads and the phone check through a fake service, fake
 * channel agents and a fake account window. The fixture signs in guest account 42; a test then
 * subscribes to an operation, plays the channel's or the window's part, and runs the engine until
 * the stream ends. The last test repeats these operations while the player signs out or another
 * account signs in, to show that a late answer touches nobody else's state.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "accounts/clients/user_auth_records.h"
#include "accounts/sdk/account_sdk.h"
#include "accounts/sdk/state/account_state_manager.h"
#include "accounts/sdk/state/sdk_state.h"
#include "accounts/sdk/testing/held_answer.h"
#include "accounts/sdk/testing/sdk_flow_test.h"
#include "agent_hub/agents/base_account_agent.h"
#include "agent_hub/sdk_error.h"
#include "platform/android/fake_android.h"
#include "platform/engine/engine.h"
#include "platform/rx/testing/test_recorder.h"

namespace Korvane::Services::Accounts {
namespace {

using Halvern::Config::UniversalSdkType;
using Halvern::Sdk::Agent::Param::SdkError;
using Kind = AccountSdk::BindErrorKind;
using Testing::AccountEnvironment;
using Testing::HeldAnswer;
using ::testing::HasSubstr;

// Google first, so it is the distro's default grant; Google, Apple and HuaWei with agents.
std::string BindingConfig() {
  // Steam is a grant without an agent, which gives the tests a type whose channel login cannot
  // start. Phone is absent from the grants, so its presence in a request shows that the phone
  // check added it.
  return R"({"id":"7","name":"Test","version":"1.4.0","distro":{"id":"d1","name":"TestDistro",)"
         R"("grantTypes":[{"type":"Google"},{"type":"Apple"},{"type":"Guest"},{"type":"HuaWei"},{"type":"Steam"}],)"
         R"("buildConfig":{"accountAgentConfigs":[)"
         R"({"unityAgent":"AndroidAccountAgent","universalType":"Google","androidAgentInfo":{"androidAgent":"GoogleAccount"}},)"
         R"({"unityAgent":"AndroidAccountAgent","universalType":"Apple","androidAgentInfo":{"androidAgent":"IOS"}},)"
         R"({"unityAgent":"AndroidAccountAgent","universalType":"HuaWei","androidAgentInfo":{"androidAgent":"HuaweiAccount"}}]}}})";
}

class BindingTest : public Testing::SdkFlowTest {
 protected:
  BindingTest() : SdkFlowTest(BindingConfig()) {
    // The tests answer in the name of these agents, so all three must exist and be linked before
    // any test body runs.
    EXPECT_TRUE(engine.RunUntil([&] {
      for (auto type : {UniversalSdkType::Google, UniversalSdkType::Apple, UniversalSdkType::HuaWei})
        if (!Agent(type) || !Agent(type)->Linked()) return false;
      return true;
    }));
    // A standing reply, not a single one, because the last test signs in as account 42 again for
    // each of its rows.
    env.Service().Reply("POST", "/UserAuth/Login", {.body = AccountEnvironment::LoginReplyJson(42, "tok")});
    EXPECT_TRUE(AwaitLogin(sdk->Login(UniversalSdkType::Guest))->IsOk());
  }
  // Subscribes now, so a channel answer given next reaches the operation.
  template <typename T>
  std::shared_ptr<Platform::Rx::Testing::Recorder<T>> Watch(const Platform::Rx::Observable<T>& stream) {
    auto recorder = std::make_shared<Platform::Rx::Testing::Recorder<T>>();
    // The subscription is stored in the fixture, so it is held beyond this call while the test
    // plays the channel.
    subscriptions.push_back(stream.Subscribe(recorder->Observe()));
    return recorder;
  }
  template <typename T>
  T One(Platform::Rx::Testing::Recorder<T>& recorder) {
    // Waits for the end of the stream and not for its first value, so a stream that gives a value
    // and never completes fails here. Without values the result is T{}, a null pointer for the
    // shared answers.
    EXPECT_TRUE(engine.RunUntil([&] { return recorder.Ended(); }));
    EXPECT_FALSE(recorder.Error()) << "the stream failed";
    auto values = recorder.Values();
    return values.empty() ? T{} : values.front();
  }
  // Plays the channel's success callback. Call it after Watch, since the operation has to be
  // waiting for the answer.
  void Answer(UniversalSdkType type, const std::string& json) { Hub().Callback().OnLogin(json, Agent(type)); }
  // Counts the calls the fake platform recorded for one method. The class name is put together
  // from the twin, so "GoogleAccount" looks up the class ending in "GoogleAccountAgent".
  static size_t Calls(const char* twin, const char* method) {
    return Platform::Android::FakeAndroid::Get().Calls(std::string("com.korvane.sdk.agent.") + twin + "Agent", method).size();
  }
  // A profile whose user has this phone number.
  static std::string ProfileWithPhone(const std::string& phone) {
    return R"({"session":{"uid":"42","token":"tok","expire":"1700000000"},)"
           R"("user":{"id":"42","createdAt":"1600000000","phone":")" + phone + R"("},"player":{"id":"9","betaAccess":true}})";
  }
  // Plays the channel's failure callback with a code and no message.
  void Refuse(UniversalSdkType type, const std::string& code) { Hub().Callback().OnLoginFail(SdkError(code), Agent(type)); }

  std::vector<Platform::Rx::Disposable> subscriptions;
};

// Follows the identity from channel to state: the channel's token must appear in the request body,
// and the service's reply, not the channel's answer, must end up in the user.
TEST_F(BindingTest, AChannelIdentityIsBoundFromTheChannelsOwnLoginAnswer) {
  env.Service().Reply("POST", "/UserProfile/BindingWithGooglePlay", {.body = R"({"openId":"g-1"})"});
  env.Service().Reply("POST", "/UserProfile/BindingWithAppleId", {.body = R"({"sub":"a-1"})"});

  // No type: the distro's default grant, Google.
  auto google = Watch(sdk->Bind(UniversalSdkType::Unknown, "x"));
  Answer(UniversalSdkType::Google, R"({"token":"gt","uid":"u","email":"e@x.test"})");
  auto bound = One(*google);
  ASSERT_TRUE(bound && bound->IsOk());
  // Compares pointers: the answer is the live state itself, not a copy.
  EXPECT_EQ(bound->Data(), Manager().State());
  EXPECT_EQ(Manager().State()->User.GooglePlay->OpenId, "g-1");
  EXPECT_THAT(Sent("/UserProfile/BindingWithGooglePlay").at(0).body, HasSubstr(R"("token":"gt")"));
  EXPECT_TRUE(log.Contains("send bind request, type: Google"));
  EXPECT_TRUE(log.Contains("bind success, type: Google"));

  auto apple = Watch(sdk->Bind(UniversalSdkType::Apple, ""));
  Answer(UniversalSdkType::Apple, R"({"identityToken":"it"})");
  ASSERT_TRUE(One(*apple)->IsOk());
  EXPECT_EQ(Manager().State()->User.Apple->Sub, "a-1");
}

// Separates three ways to fail: a failure result with a kind, a stream that ends in an error, and
// an exception thrown from the Bind call itself.
TEST_F(BindingTest, BindFailuresKeepTheirKindAndArgumentsThatCannotWorkThrowAtOnce) {
  env.Service().ReplyOnce("POST", "/UserProfile/BindingWithGooglePlay", Refusal(10007));
  auto refused = Watch(sdk->Bind(UniversalSdkType::Google, ""));
  Answer(UniversalSdkType::Google, R"({"token":"gt"})");
  auto answer = One(*refused);
  ASSERT_FALSE(answer->IsOk());
  // Compared as a number because the service's code is cast to the enum whether or not a member
  // has that value.
  EXPECT_EQ(static_cast<int32_t>(answer->Error().Error), 10007) << "the service's own code";

  auto channel = Watch(sdk->Bind(UniversalSdkType::Google, ""));
  Refuse(UniversalSdkType::Google, "E9");
  answer = One(*channel);
  ASSERT_FALSE(answer->IsOk());
  EXPECT_EQ(answer->Error().Error, Kind::NativeClientError);
  // The channel's own code travels inside the exception. An exception of another type is not
  // caught here and fails the test.
  try {
    std::rethrow_exception(answer->Error().Exception);
  } catch (const AccountSdk::NativeClientException& e) {
    EXPECT_EQ(e.ErrorCode(), "E9");
  }

  // The fake service closes the connection without replying, so there is no error body to take a
  // code from.
  env.Service().ReplyOnce("POST", "/UserProfile/BindingWithGooglePlay", {.action = Platform::Testing::HttpReply::Action::Close});
  auto broken = Watch(sdk->Bind(UniversalSdkType::Google, ""));
  Answer(UniversalSdkType::Google, R"({"token":"gt"})");
  EXPECT_EQ(static_cast<int32_t>(One(*broken)->Error().Error), 100) << "a transport failure is the service's 100";

  // A channel the service cannot bind, and an answer that is not the record, end the stream.
  auto unsupported = Watch(sdk->Bind(UniversalSdkType::HuaWei, ""));
  Answer(UniversalSdkType::HuaWei, "{}");
  ASSERT_TRUE(engine.RunUntil([&] { return unsupported->Ended(); }));
  EXPECT_TRUE(unsupported->Error());
  auto garbled = Watch(sdk->Bind(UniversalSdkType::Apple, ""));
  Answer(UniversalSdkType::Apple, "not json");
  ASSERT_TRUE(engine.RunUntil([&] { return garbled->Ended(); }));
  EXPECT_TRUE(garbled->Error());

  // Counted before and after the calls that must throw, since the earlier steps of this test have
  // already made Google logins.
  const size_t logins = Calls("GoogleAccount", "callLogin");
  EXPECT_THROW(sdk->Bind(UniversalSdkType::Phone, ""), Platform::NotImplementedException);
  EXPECT_THROW(sdk->Bind(UniversalSdkType::Email, ""), Platform::NotImplementedException);
  // Steam passes the type checks in Bind and fails when its channel login is to start.
  EXPECT_THROW(sdk->Bind(UniversalSdkType::Steam, ""), Platform::InvalidOperationException) << "no agent";
  EXPECT_EQ(Calls("GoogleAccount", "callLogin"), logins) << "no channel login was started";
}

// The outer IsOk says whether the question could be asked, the inner Ok whether the identity is
// usable.
TEST_F(BindingTest, InspectAnswersWhetherTheIdentityIsUsableAndNeverFailsOnceItAsked) {
  env.Service().ReplyOnce("POST", "/UserProfile/InspectWithAppleId", {.body = R"({"ok":true})"});
  auto usable = Watch(sdk->Inspect(UniversalSdkType::Apple));
  Answer(UniversalSdkType::Apple, R"({"identityToken":"it"})");
  auto answer = One(*usable);
  ASSERT_TRUE(answer->IsOk());
  EXPECT_TRUE(answer->Data().Ok);

  // A refusal by the service still gives an outer Ok with the inner Ok false, whereas the
  // channel's refusal further down is a real failure.
  env.Service().ReplyOnce("POST", "/UserProfile/InspectWithGooglePlay", Refusal(10001));
  auto refused = Watch(sdk->Inspect(UniversalSdkType::Google));
  Answer(UniversalSdkType::Google, R"({"token":"gt"})");
  answer = One(*refused);
  ASSERT_TRUE(answer->IsOk());
  EXPECT_FALSE(answer->Data().Ok);

  auto channel = Watch(sdk->Inspect(UniversalSdkType::Google));
  Refuse(UniversalSdkType::Google, "E1");
  answer = One(*channel);
  ASSERT_FALSE(answer->IsOk());
  EXPECT_EQ(answer->Error().Error, UserAuthService::InspectErrorKind::NativeClientError);
  // The type is checked before the agent is looked for, so the exception differs from the one Bind
  // throws for Steam.
  EXPECT_THROW(sdk->Inspect(UniversalSdkType::Steam), Platform::NotSupportedException);
}

TEST_F(BindingTest, TheProfileIsReadFreshOrAsHeld) {
  // Compared as a difference, because the fixture's sign-in has already sent requests.
  const size_t sent = env.Service().RequestCount();
  auto local = Testing::AwaitOne(engine, sdk->GetUserProfile(AccountSdk::GetUserProfileMode::Local));
  EXPECT_EQ(local, Manager().State());
  EXPECT_EQ(env.Service().RequestCount(), sent) << "Local sends nothing";
  EXPECT_EQ(sdk->GetUserInfo().Id, 42);

  env.Service().ReplyOnce("POST", "/UserProfile/GetUserProfile",
                          {.body = ReplyWithNativeUser(42, "tok", "n-1")});
  auto remote = Testing::AwaitOne(engine, sdk->GetUserProfile(AccountSdk::GetUserProfileMode::Remote));
  EXPECT_TRUE(remote->User.NativeUserInfo);
  EXPECT_TRUE(log.Contains("[nativeUserInfo] refresh user profile, nativeUser is null: False"));
  // The grants go out in the order of the configuration. The text stops after Guest, so it does
  // not pin down what follows.
  EXPECT_THAT(Sent("/UserProfile/GetUserProfile").back().body, HasSubstr(R"("grantTypes":["Google","Apple","Guest")"));

  env.Service().ReplyOnce("POST", "/UserProfile/GetUserProfile", {.action = Platform::Testing::HttpReply::Action::Stall});
  auto late = Watch(sdk->GetUserProfile(AccountSdk::GetUserProfileMode::Remote));
  // 9.5 seconds is just under the limit of 10, so the stream must still be open; the run after it
  // crosses the limit and must see the stream end.
  engine.RunFor(9.5);
  EXPECT_FALSE(late->Ended());
  ASSERT_TRUE(engine.RunUntil([&] { return late->Ended(); }));
  EXPECT_TRUE(late->Error()) << "no answer within 10 s ends the stream";
}

// Walks the phone check through its outcomes in turn: number fetched, number already held, timeout
// followed by the view, and refusal followed by the hub's end. The steps share one state, so their
// order matters.
TEST_F(BindingTest, APhoneNumberIsFetchedFirstAndOtherwiseBoundInTheAccountWindow) {
  // The profile now holds a phone: Ok, no view; the request asks for the phone grant too.
  env.Service().ReplyOnce("POST", "/UserProfile/GetUserProfile", {.body = ProfileWithPhone("+86 138")});
  auto fetched = Testing::AwaitOne(engine, sdk->VerifyPhoneNumber());
  ASSERT_TRUE(fetched->IsOk());
  EXPECT_EQ(Manager().State()->User.Phone, "+86 138");
  // The closing bracket in the pattern shows that Phone is the last grant, added behind the
  // configured ones.
  EXPECT_THAT(Sent("/UserProfile/GetUserProfile").back().body, HasSubstr(R"("Phone"])"));
  EXPECT_TRUE(window->calls.empty() || window->calls.back() != "ShowCommonPhoneVerifyView");
  const size_t sent = env.Service().RequestCount();
  ASSERT_TRUE(Testing::AwaitOne(engine, sdk->VerifyPhoneNumber())->IsOk());
  EXPECT_EQ(env.Service().RequestCount(), sent) << "a phone held needs no request";

  // No phone and no answer within 10 s: the phone-binding view, whose close answers Ok.
  Manager().State()->User.Phone.reset();
  env.Service().ReplyOnce("POST", "/UserProfile/GetUserProfile", {.action = Platform::Testing::HttpReply::Action::Stall});
  auto viewed = Watch(sdk->VerifyPhoneNumber());
  // The fake window holds this callback once the view has been opened, so its presence tells the
  // test that the view is up.
  ASSERT_TRUE(engine.RunUntil([&] { return static_cast<bool>(window->phone_verify_closed); }));
  EXPECT_TRUE(log.Contains("[VerifyPhoneNumber] get user profile timeout: "));
  EXPECT_THAT(window->calls, ::testing::IsSupersetOf({"Show", "ShowCommonPhoneVerifyView"}));
  // An open view keeps the check pending; it is the callback that decides it.
  EXPECT_FALSE(viewed->Ended());
  window->phone_verify_closed();
  auto answer = One(*viewed);
  ASSERT_TRUE(answer->IsOk());
  // The view was closed without binding anything, and the answer is Ok all the same.
  EXPECT_FALSE(Manager().State()->User.Phone.has_value());

  // The agent hub going first ends it with Exit.
  window->phone_verify_closed = nullptr;
  env.Service().ReplyOnce("POST", "/UserProfile/GetUserProfile", Refusal(10003));
  auto abandoned = Watch(sdk->VerifyPhoneNumber());
  ASSERT_TRUE(engine.RunUntil([&] { return static_cast<bool>(window->phone_verify_closed); }));
  EXPECT_TRUE(log.Contains("[VerifyPhoneNumber] get user profile error: "));
  // The view is open at this point and its callback is never called, so the answer can come from
  // nowhere but the hub's end.
  Platform::Engine::Destroy(Hub().Object());
  answer = One(*abandoned);
  ASSERT_FALSE(answer->IsOk());
  EXPECT_EQ(answer->Error().Error, AccountSdk::VerifyErrorKind::Exit);
}

// Here the hub goes while the profile request is still unanswered, where the test above destroys
// it with the view already open.
TEST_F(BindingTest, ThePhoneCheckAnswersExitAsSoonAsTheAgentHubGoesAndOpensNothingAfterwards) {
  Manager().State()->User.Phone.reset();
  env.Service().ReplyOnce("POST", "/UserProfile/GetUserProfile", {.action = Platform::Testing::HttpReply::Action::Stall});
  const size_t asked = Sent("/UserProfile/GetUserProfile").size();
  auto pending = Watch(sdk->VerifyPhoneNumber());
  // Waits until the request has reached the service; destroying the hub earlier would not show
  // that a request under way is given up.
  ASSERT_TRUE(engine.RunUntil([&] { return Sent("/UserProfile/GetUserProfile").size() > asked; }));
  Platform::Engine::Destroy(Hub().Object());
  // Three frames are far short of the request's 10 seconds, so a check that waited for the request
  // to time out fails here.
  ASSERT_TRUE(engine.RunUntil([&] { return pending->Ended(); }, {.frames = 3})) << "not after the profile's 10 s";
  auto answer = One(*pending);
  ASSERT_FALSE(answer->IsOk());
  EXPECT_EQ(answer->Error().Error, AccountSdk::VerifyErrorKind::Exit);

  // Runs past the 10 second limit, so a refresh still alive would have had time to log its timeout
  // and open the view.
  engine.RunFor(11);
  EXPECT_THAT(window->calls, ::testing::Not(::testing::Contains("ShowCommonPhoneVerifyView")));
  EXPECT_THAT(window->calls, ::testing::Not(::testing::Contains("Show")));
  EXPECT_FALSE(log.Contains("[VerifyPhoneNumber] get user profile")) << "the request went with the hub";
}

// Crosses the operations with what happens to the sign-in while their answer is outstanding. The
// rows where nothing switches prove that the setup works, so the failures in the other rows come
// from the switch and not from a broken arrangement.
TEST_F(BindingTest, AnAnswerForASignInThatHasEndedChangesNothingOfWhoeverIsSignedInNow) {
  enum class Op { Profile, PhoneCheck, PhoneView, GoogleBind, GoogleChannel };
  enum class Switch { None, SignOut, SignOutAndB };
  struct Case {
    const char* name;
    Op op;
    Switch when_switch;
  };
  // Each row holds A's answer (the service's, the account window's or the channel's) while A
  // signs out, and B perhaps signs in.
  const Case cases[] = {
      {"profile refresh, nothing switches", Op::Profile, Switch::None},
      {"profile refresh after a sign-out", Op::Profile, Switch::SignOut},
      {"profile refresh after B signed in", Op::Profile, Switch::SignOutAndB},
      {"phone check, nothing switches", Op::PhoneCheck, Switch::None},
      {"phone check after a sign-out", Op::PhoneCheck, Switch::SignOut},
      {"phone check after B signed in", Op::PhoneCheck, Switch::SignOutAndB},
      {"phone view, nothing switches", Op::PhoneView, Switch::None},
      {"phone view closed after B signed in", Op::PhoneView, Switch::SignOutAndB},
      {"Google bind, nothing switches", Op::GoogleBind, Switch::None},
      {"Google bind after a sign-out", Op::GoogleBind, Switch::SignOut},
      {"Google bind after B signed in", Op::GoogleBind, Switch::SignOutAndB},
      {"Google channel answering after B signed in", Op::GoogleChannel, Switch::SignOutAndB},
  };
  const std::string a_phone = "+86 13800138000";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row starts from a new sign-in, so a phone or a binding stored by the row before cannot
    // pass for this row's result.
    Manager().Logout();
    ASSERT_TRUE(AwaitLogin(sdk->Login(UniversalSdkType::Guest))->IsOk());  // A, account 42
    ASSERT_EQ(Manager().State()->User.Id, 42);
    window->calls.clear();
    window->phone_verify_closed = nullptr;
    // The final check looks for a log line that earlier rows also write, so their text must be
    // gone.
    log.Clear();

    // Stays empty for the phone view, where the window's callback is what gets held back.
    std::optional<HeldAnswer> held;
    std::function<bool()> ended, succeeded;
    // The operations answer with different types. This hides the type behind two functions, so the
    // rest of the loop can treat the rows alike.
    auto watch = [&](auto stream, auto ok) {
      auto recorder = Watch(stream);
      ended = [recorder] { return recorder->Ended(); };
      succeeded = [recorder, ok] { return !recorder->Error() && !recorder->Values().empty() && ok(recorder->Values()[0]); };
    };
    auto is_ok = [](const auto& answer) { return answer->IsOk(); };
    switch (c.op) {
      case Op::Profile:
      case Op::PhoneCheck:
        held.emplace(env.Service(), "/UserProfile/GetUserProfile", Platform::Testing::HttpReply{.body = ProfileWithPhone(a_phone)});
        if (c.op == Op::Profile)
          watch(sdk->GetUserProfile(AccountSdk::GetUserProfileMode::Remote), [](const auto&) { return true; });
        else
          watch(sdk->VerifyPhoneNumber(), is_ok);
        break;
      case Op::PhoneView:
        // An empty number counts as none, so the reply sends the check on to the view.
        env.Service().ReplyOnce("POST", "/UserProfile/GetUserProfile", {.body = ProfileWithPhone("")});
        watch(sdk->VerifyPhoneNumber(), is_ok);
        ASSERT_TRUE(engine.RunUntil([&] { return static_cast<bool>(window->phone_verify_closed); }));
        break;
      case Op::GoogleBind:
      case Op::GoogleChannel:
        held.emplace(env.Service(), "/UserProfile/BindingWithGooglePlay", Platform::Testing::HttpReply{.body = R"({"openId":"g-a"})"});
        watch(sdk->Bind(UniversalSdkType::Google, ""), is_ok);
        // In the channel row the answer is held back until after the switch; in the bind row it is
        // given now, so that the service's reply is what arrives late.
        if (c.op == Op::GoogleBind) Answer(UniversalSdkType::Google, R"({"token":"gt-a"})");
        break;
    }
    // The channel row is left out because its bind request must never be sent, and waiting for it
    // would fail.
    if (held && c.op != Op::GoogleChannel) ASSERT_TRUE(engine.RunUntil([&] { return held->Reached(); }));

    // Taken before the switch, so the channel row can show that the late answer added no request.
    const size_t binds = Sent("/UserProfile/BindingWithGooglePlay").size();
    if (c.when_switch != Switch::None) Manager().Logout();
    if (c.when_switch == Switch::SignOutAndB) {
      // B gets account 43 and a token of its own, which makes B's state distinguishable from A's,
      // 42 and "tok".
      env.Service().ReplyOnce("POST", "/UserAuth/Login", {.body = AccountEnvironment::LoginReplyJson(43, "tok-b")});
      ASSERT_TRUE(AwaitLogin(sdk->Login(UniversalSdkType::Guest))->IsOk());
    }
    // From here on A's outstanding answers are let through, after the switch is complete; any
    // earlier and they would still belong to the current sign-in.
    if (c.op == Op::GoogleChannel) Answer(UniversalSdkType::Google, R"({"token":"gt-a"})");
    if (c.op == Op::PhoneView) window->phone_verify_closed();
    if (held) held->Release();
    ASSERT_TRUE(engine.RunUntil(ended));

    const auto& user = Manager().State()->User;
    if (c.when_switch == Switch::None) {
      EXPECT_TRUE(succeeded());
      if (c.op == Op::Profile || c.op == Op::PhoneCheck) EXPECT_EQ(user.Phone, a_phone);
      if (c.op == Op::GoogleBind) EXPECT_EQ(user.GooglePlay->OpenId, "g-a");
      continue;
    }
    // Covers both kinds of ending: the profile refresh fails its stream, while the phone check and
    // the bind give a failure result.
    EXPECT_FALSE(succeeded()) << "a failure for the sign-in that asked";
    // After a plain sign-out the state is that of nobody, with id 0 and an empty token; with B
    // signed in it must be B's own, unchanged.
    EXPECT_EQ(user.Id, c.when_switch == Switch::SignOutAndB ? 43 : 0);
    EXPECT_EQ(Manager().State()->Session.Token, c.when_switch == Switch::SignOutAndB ? "tok-b" : "");
    EXPECT_FALSE(user.Phone.has_value() && !user.Phone->empty()) << "nothing of A's";
    EXPECT_FALSE(user.GooglePlay);
    // In the phone view rows A's own view was opened before the switch, so the call is rightly in
    // the list.
    if (c.op != Op::PhoneView)
      EXPECT_THAT(window->calls, ::testing::Not(::testing::Contains("ShowCommonPhoneVerifyView")));
    if (c.op == Op::GoogleChannel)
      EXPECT_EQ(Sent("/UserProfile/BindingWithGooglePlay").size(), binds) << "A's identity goes to nobody's account";
    EXPECT_TRUE(log.Contains("came for a sign-in that has ended"));
  }
}

}  // namespace
}  // namespace Korvane::Services::Accounts
