/*
 * Drives the login and logout flows against a scripted service, fake Android agents and a recorded
 * UI, and checks what the caller, the event listeners and the player each get. A typical test
 * scripts the service's replies, starts a login, feeds in the agent callback or window event that
 * the login waits for, then compares the result with the recorded events, toasts and requests.
 * Logins that end without outside input go through AwaitLogin; the others are split into Start and
 * Finish, with the awaited answer injected in between. The derived fixtures vary the configuration
 * text handed to the constructor, and one also removes the account window.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <atomic>

#include "accounts/sdk/account_sdk.h"
#include "accounts/sdk/one_key/one_key_auth.h"
#include "accounts/sdk/password/account_sdk_controller.h"
#include "accounts/sdk/state/account_state_manager.h"
#include "accounts/sdk/ui_hubs/account_ui.h"
#include "accounts/sdk/ui_hubs/event_system.h"
#include "accounts/sdk/state/cache.h"
#include "accounts/sdk/testing/sdk_flow_test.h"
#include "accounts/sdk/text/localization.h"
#include "platform/android/fake_android.h"
#include "platform/base/files.h"
#include "platform/engine/stored_settings.h"

namespace Korvane::Services::Accounts {
namespace {

using Halvern::Config::UniversalSdkType;
using Halvern::Sdk::Agent::Param::SdkError;
using Testing::AccountEnvironment;
using Platform::Testing::HttpReply;
using Testing::UiRequest;
using Sdk::UI::NewUIEventEnum;
using Utils::EventSystem;
using ::testing::HasSubstr;
using Code = AccountSdk::LoginErrorCode;

class LoginRoadTest : public Testing::SdkFlowTest {
 protected:
  LoginRoadTest() = default;
  explicit LoginRoadTest(std::string config) : SdkFlowTest(std::move(config)) {}

  // The short name is expanded to a full Java class name, so "OppoAccount" looks up
  // com.korvane.sdk.agent.OppoAccountAgent. An expectation of zero calls is only as good as the
  // spelling of both arguments.
  size_t Calls(const char* twin, const char* method) {
    return Platform::Android::FakeAndroid::Get().Calls(std::string("com.korvane.sdk.agent.") + twin + "Agent", method).size();
  }
  size_t LoadingWindows(UiRequest::Kind kind) { return ui.Of(kind).size(); }
  // Shared body of the two tests on failed renewals. first is asked for the agent each time an
  // answer is injected; answersLater says whether the helper itself plays the agent's logout
  // answer after the renewal has returned.
  void PlayFailedRenewalsAfterASignIn(
      const std::function<std::shared_ptr<Halvern::Agent::BaseAccountAgent>()>& first, bool answersLater);
  // Runs frames until the password login view has been shown count times in all.
  bool PasswordViewShown(size_t count = 1) {
    // The count runs over all recorded window calls, so a test that opens the view a second time
    // has to ask for 2; asking for 1 would be met at once by the earlier opening.
    return engine.RunUntil(
        [&] { return std::count(window->calls.begin(), window->calls.end(), "ShowPasswordLoginUI") >= long(count); });
  }
};

TEST_F(LoginRoadTest, AGuestSignsInWithTheDeviceAndKeepsTheGuestIdForNextTime) {
  env.Service().Reply("POST", "/UserAuth/Login", {.body = ReplyWithNativeUser(42, "tok", "guest-7")});
  auto first = AwaitLogin(sdk->Login(UniversalSdkType::Guest));
  ASSERT_TRUE(first->IsOk());
  EXPECT_EQ(first->Data()->User.Id, 42);
  const std::string unique = env.Core().Context()->UniqueId();
  // The login payload is a JSON string nested in the request body, which is why its quotes are
  // escaped. The guest id is still empty, as nothing has been cached yet.
  EXPECT_THAT(Sent("/UserAuth/Login").at(0).body,
              HasSubstr(R"({\"UniqueId\":\")" + unique + R"(\",\"guestId\":\"\"})"));
  // The kept id comes from the reply, not from the request, and is filed under the key d1.
  EXPECT_EQ(Utils::Cache::GetGuestId(env.Core().Cache(), "d1"), "guest-7");
  ASSERT_EQ(events.Logins().size(), 1u);
  EXPECT_EQ(events.Logins()[0]->Data().SdkType, UniversalSdkType::Guest);
  EXPECT_EQ(ToastTexts(), std::vector<std::string>{"登录成功"});
  EXPECT_EQ(LoadingWindows(UiRequest::Kind::ShowLoading), 1u);
  EXPECT_EQ(LoadingWindows(UiRequest::Kind::HideLoading), 1u);
  EXPECT_EQ(ui.Of(UiRequest::Kind::ShowLoading)[0].seconds, 15);

  // Without renewal the next guest login sends the kept id.
  auto second = AwaitLogin(sdk->Login(UniversalSdkType::Guest, false));
  // The false matters: the first login left a stored session, and renewing it would send a profile
  // request instead of the second login request whose body is checked next.
  ASSERT_TRUE(second->IsOk());
  EXPECT_THAT(Sent("/UserAuth/Login").at(1).body, HasSubstr(R"(\"guestId\":\"guest-7\")"));
}

// The process dies while the game handles the guest's sign-in event: the file as it is then is
// what the next start finds, and the device still reaches that account.
TEST_F(LoginRoadTest, AGuestKilledWhileItsSignInIsAnnouncedKeepsItsAccount) {
  // The service knows the device's guest by its guest id; without one it opens a new account.
  auto opened = std::make_shared<std::atomic<int>>(0);
  // The handler holds its own share of the counter, so the counter lives as long as the service
  // can call the handler.
  env.Service().Handle("POST", "/UserAuth/Login", [opened](const Platform::Testing::RecordedRequest& r) {
    if (r.body.find(R"(\"guestId\":\"guest-42\")") != std::string::npos)
      return HttpReply{.body = ReplyWithNativeUser(42, "tok-again", "guest-42")};
    // The first new account gets id 42 and guest id guest-42, the next one 43. A lost guest id
    // therefore shows both as another user id and as a counter of 2.
    const int id = 42 + (*opened)++;
    return HttpReply{.body = ReplyWithNativeUser(id, "tok", "guest-" + std::to_string(id))};
  });
  env.Service().Reply("POST", "/UserProfile/GetUserProfile", {.body = ReplyWithNativeUser(42, "", "guest-42")});
  std::string atTheEvent;
  // The handler reads the settings file inside the event, so the copy holds only what had reached
  // the disk before the sign-in was announced. A guest id saved after the event would be absent
  // from it.
  decltype(Sdk::SdkEvents::LoginResultAction)::HandlerType copy([&](const Sdk::AccountEventResult&) {
    atTheEvent = Platform::Files::ReadAll(Platform::StoredSettings::FilePath());
  });
  Sdk::SdkEvents::LoginResultAction.Add(copy);
  ASSERT_TRUE(AwaitLogin(sdk->Login(UniversalSdkType::Guest))->IsOk());
  // Guards the rest of the test: an empty copy would mean that the event never came or that
  // nothing was on disk by then.
  ASSERT_FALSE(atTheEvent.empty());

  // The callback puts the captured bytes back over the file that the finished process left, so
  // whatever was written after the event is lost, as it would be in a kill.
  Restart([&] { Platform::Files::WriteAtomic(Platform::StoredSettings::FilePath(), atTheEvent, 0600); });
  ASSERT_TRUE(AwaitLogin(sdk->Login(UniversalSdkType::Guest))->IsOk()) << "the stored session renews";
  // Logging out drops the session but has to leave the guest id in the cache. The login after it
  // can reach account 42 only by sending guest-42.
  sdk->Logout(nullptr, false);
  ASSERT_FALSE(Manager().HasLoggedIn());
  auto again = AwaitLogin(sdk->Login(UniversalSdkType::Guest));
  ASSERT_TRUE(again->IsOk());
  EXPECT_EQ(again->Data()->User.Id, 42) << "the same account";
  EXPECT_EQ(*opened, 1);
}

TEST_F(LoginRoadTest, AGuestWithAStoredSessionRenewsAndAFailedRenewalIsTheAnswer) {
  StoreSession(UniversalSdkType::Guest);
  env.Service().ReplyOnce("POST", "/UserProfile/GetUserProfile", {.body = AccountEnvironment::LoginReplyJson(42, "tok")});
  bool renewed = false;
  AccountSdk::LoginOptions options;
  options.Type = UniversalSdkType::Guest;
  options.AutoRenew = true;
  options.DisableAutoLoginAfterAutoRenew = true;
  // AfterRenew receives the outcome of the renewal step itself, separately from the result of the
  // login.
  options.AfterRenew = [&](bool ok) { renewed = ok; };
  ASSERT_TRUE(AwaitLogin(sdk->Login(options))->IsOk());
  EXPECT_TRUE(renewed);
  // A successful renewal takes the place of the login, so the login endpoint is not called.
  EXPECT_TRUE(Sent("/UserAuth/Login").empty());

  // Refused as unauthenticated: the local state goes without a logout event, no fresh login.
  events.Clear();
  ui.Clear();
  env.Service().Reply("POST", "/UserProfile/GetUserProfile", Refusal(10001));
  // The session renewed above is still stored, so this call starts with a renewal. The code 10001
  // is not among the retried ones and is answered after a single request.
  auto refused = AwaitLogin(sdk->Login(UniversalSdkType::Guest));
  ASSERT_FALSE(refused->IsOk());
  EXPECT_EQ(refused->Error().Error, Code::Unauthenticated);
  EXPECT_TRUE(Sent("/UserAuth/Login").empty());
  EXPECT_FALSE(sdk->HasSession());
  EXPECT_TRUE(events.Logouts().empty());
  EXPECT_TRUE(ToastTexts().empty()) << "no notice for an unauthenticated renewal";
  EXPECT_EQ(Calls("OppoAccount", "callLogout"), 1u) << "the first account agent is told";
}

TEST_F(LoginRoadTest, LoginWithAutoRenewOnGoesOnWithAFreshLoginAfterAFailedRenewal) {
  StoreSession(UniversalSdkType::Guest);
  env.Service().Reply("POST", "/UserProfile/GetUserProfile", Refusal(10001));
  env.Service().Reply("POST", "/UserAuth/Login", {.body = AccountEnvironment::LoginReplyJson(43, "tok2")});
  // Passing true is not the same as leaving the argument out: Login(Guest) alone returns the
  // failed renewal as its answer, while this call goes on to a fresh login.
  auto result = AwaitLogin(sdk->Login(UniversalSdkType::Guest, true));
  ASSERT_TRUE(result->IsOk());
  // User 43 can come only from the login reply, as the profile request was refused.
  EXPECT_EQ(result->Data()->User.Id, 43);
  EXPECT_EQ(Sent("/UserAuth/Login").size(), 1u);

  // A phone login without renewal never renews, even with a session stored.
  env.Service().ClearRequests();
  // The window login ends only when something answers it, hence the sequence of Start, a wait for
  // the view, a broadcast and Finish. Broadcasting before the view is shown could miss the login's
  // subscription.
  auto phone = Start(sdk->Login(UniversalSdkType::Phone, false));
  ASSERT_TRUE(PasswordViewShown());
  EventSystem::Broadcast(NewUIEventEnum::CloseLoginView);
  Finish(*phone);
  // The requests were cleared before this login, so the guest's earlier renewal does not count
  // here.
  EXPECT_TRUE(Sent("/UserProfile/GetUserProfile").empty());
}

TEST_F(LoginRoadTest, AChannelLoginWaitsForItsOwnAgentAndSendsItsAnswer) {
  // Taken before the login subscribes, so that the comparison at the end reveals a handler left
  // behind on the hub's callback object, which outlives the login.
  const size_t listening = Hub().Callback().onLogin.Count();
  auto pending = Start(sdk->Login(UniversalSdkType::Oppo, "extra-1"));
  EXPECT_EQ(Calls("OppoAccount", "callLogin"), 1u) << "the agent is asked at once";
  env.Service().Reply("POST", "/UserAuth/Login", {.body = AccountEnvironment::LoginReplyJson(42, "tok")});

  // Another agent's answer is not this login's: ignored, the wait goes on.
  Hub().Callback().OnLogin(R"({"who":"huawei"})", Agent(UniversalSdkType::HuaWei));
  // Refusals are filtered by agent just like successes; otherwise one channel's failure would end
  // another channel's login.
  Hub().Callback().OnLoginFail(SdkError("E1"), Agent(UniversalSdkType::HuaWei));
  // A wrongly accepted answer might surface only on a later frame, so a few frames pass before the
  // checks that nothing happened.
  engine.RunFrames(3);
  EXPECT_TRUE(pending->recorder.Values().empty());
  EXPECT_TRUE(Sent("/UserAuth/Login").empty());

  Hub().Callback().OnLogin(R"({"who":"oppo"})", Agent(UniversalSdkType::Oppo));
  auto result = Finish(*pending);
  ASSERT_TRUE(result->IsOk());
  // The agent's JSON travels as a string inside the login body, so its quotes appear escaped.
  EXPECT_THAT(Sent("/UserAuth/Login").at(0).body, HasSubstr(R"(\"who\":\"oppo\")"));
  EXPECT_EQ(Hub().Callback().onLogin.Count(), listening) << "both callbacks are unsubscribed";
  ASSERT_EQ(events.Logins().size(), 1u);
  EXPECT_EQ(events.Logins()[0]->Data().SdkType, UniversalSdkType::Oppo);
  // The agent's answer must not be copied into the log; its key serves as the marker to look for.
  EXPECT_FALSE(log.Contains("who"));
}

TEST_F(LoginRoadTest, AChannelRefusalWithoutCodeToastsAndAnswers10008) {
  auto pending = Start(sdk->Login(UniversalSdkType::Oppo));
  // The first argument is the channel's code, empty here, and the second its message. The message
  // reaches listeners as OriginErrMsg, while the toast shows only the general text.
  Hub().Callback().OnLoginFail(SdkError("", "cancelled"), Agent(UniversalSdkType::Oppo));
  auto result = Finish(*pending);
  ASSERT_FALSE(result->IsOk());
  EXPECT_EQ(result->Error().Error, Code::NativeClientError);
  EXPECT_THAT(ToastTexts(), ::testing::Contains("登录失败"));
  ASSERT_EQ(events.Logins().size(), 1u);
  EXPECT_EQ(events.Logins()[0]->Error().Error.ErrCode, 10008);
  EXPECT_EQ(events.Logins()[0]->Error().Error.OriginErrMsg, "cancelled");

  // A second login of the same type can start once the first has ended. This refusal has a code,
  // which is appended to the toast: E42 gives the general text followed by ": E42".
  pending = Start(sdk->Login(UniversalSdkType::Oppo));
  Hub().Callback().OnLoginFail(SdkError("E42"), Agent(UniversalSdkType::Oppo));
  Finish(*pending);
  EXPECT_THAT(ToastTexts(), ::testing::Contains("登录失败: E42"));
}

TEST_F(LoginRoadTest, ArgumentsThatCannotWorkAreThrownAtCallTime) {
  // Two kinds of refusal exist side by side: Unknown and Vivo throw out of Login before there is
  // anything to subscribe to, while Steam yields a regular failed result. A caller has to be ready
  // for both.
  EXPECT_THROW(sdk->Login(UniversalSdkType::Unknown, false), Platform::InvalidOperationException);
  EXPECT_THROW(sdk->Login(UniversalSdkType::Vivo), Platform::InvalidOperationException);
  auto refused = AwaitLogin(sdk->Login(UniversalSdkType::Steam));
  ASSERT_FALSE(refused->IsOk());
  EXPECT_EQ(refused->Error().Error, Code::InvalidArgument);
  EXPECT_EQ(refused->Error().Description, "暂时不支持此账号类型进行登录");
}

TEST_F(LoginRoadTest, ThePasswordWindowAnswersWithItsLoginOrItsClosing) {
  auto closed = Start(sdk->Login(UniversalSdkType::Phone));
  EXPECT_TRUE(window->calls.empty()) << "the window opens on the next main-thread turn";
  ASSERT_TRUE(PasswordViewShown());
  EXPECT_EQ(window->calls, (std::vector<std::string>{"Show", "ShowPasswordLoginUI"}));
  // Closing the cloud save view ends the wait as well as CloseLoginView does, and both come out as
  // Cancelled.
  EventSystem::Broadcast(NewUIEventEnum::CloseCloudSaveView);
  auto cancelled = Finish(*closed);
  ASSERT_FALSE(cancelled->IsOk());
  EXPECT_EQ(cancelled->Error().Error, Code::Cancelled);

  auto signed_in = Start(sdk->Login(UniversalSdkType::Email, false));
  ASSERT_TRUE(PasswordViewShown(2));
  // The window refuses what the player typed and shows why; the player goes on typing there.
  EXPECT_FALSE(Testing::AwaitTask(engine, Sdk::AccountSdkController::EmailOrPhoneLogin("abc", "")).first);
  EXPECT_FALSE(Testing::AwaitTask(engine, Sdk::AccountSdkController::EmailOrPhoneLogin("a@b.cd", "12")).first);
  // Each refused input raises a login event of its own, so the pending login cannot take just any
  // failed login event as its answer. The cancelled login before them added no event.
  ASSERT_EQ(events.Logins().size(), 2u);
  engine.RunFrames(3);
  EXPECT_FALSE(signed_in->recorder.Ended()) << "a refused input is no outcome of the window";
  Core::Failure<Sdk::AccountFailResult> refusal;
  // The code 10009 in the event has to come back to the caller as LoginAttemptThrottled, and the
  // description has to arrive unchanged.
  refusal.Error = Sdk::AccountFailResult(UniversalSdkType::Email, false, 10009, "too often");
  refusal.Description = "稍后再试";
  // Raised directly on the manager's events, so the waiting login gets its outcome without a
  // service request.
  Manager().Events().OnLoginResultAction(
      Core::Result<Sdk::AccountSuccessResult, Core::Failure<Sdk::AccountFailResult>>::Err(refusal));
  EventSystem::Broadcast(NewUIEventEnum::CloseLoginView);  // after the answer: no effect
  auto result = Finish(*signed_in);
  ASSERT_FALSE(result->IsOk());
  EXPECT_EQ(result->Error().Error, Code::LoginAttemptThrottled);
  EXPECT_EQ(result->Error().Description, "稍后再试");
}

// Runs with the configuration in which the bootstrap also sets up the carrier's one-key login. A
// phone login then tries that road first and keeps the password window as its fallback.
class OneKeyLoginRoadTest : public LoginRoadTest {
 protected:
  OneKeyLoginRoadTest() : LoginRoadTest(Testing::SdkGameConfig(true)) {}
};

TEST_F(OneKeyLoginRoadTest, ACancelledOneKeyLoginIsTheAnswerAnyOtherFailureOpensThePasswordWindow) {
  // The bootstrap started the carrier set-up; a login overlapping it would replace its requests.
  ASSERT_TRUE(engine.RunUntil([&] { return log.Contains("OneKeyAuth AccelerateLoginPage End"); }));
  // The carrier layer's code picks the road: after 700010 the login ends as NativeClientCancel,
  // after 600011 the password window opens, and 600000 comes with a token that completes the
  // login.
  one_key.Answer("getLoginTokenWithTimeout", "700010");
  auto cancelled = AwaitLogin(sdk->Login(UniversalSdkType::Phone, false));
  ASSERT_FALSE(cancelled->IsOk());
  EXPECT_EQ(cancelled->Error().Error, Code::NativeClientCancel);
  EXPECT_THAT(window->calls, ::testing::Not(::testing::Contains("ShowPasswordLoginUI")));
  EXPECT_TRUE(ToastTexts().empty()) << "no notice for a cancel";

  one_key.Answer("getLoginTokenWithTimeout", "600011");
  auto fallback = Start(sdk->Login(UniversalSdkType::Phone, false));
  ASSERT_TRUE(PasswordViewShown());
  EventSystem::Broadcast(NewUIEventEnum::CloseLoginView);
  // This Cancelled comes from closing the window, whereas a cancel in the carrier's own page gives
  // NativeClientCancel, so a caller can tell the two apart.
  EXPECT_EQ(Finish(*fallback)->Error().Error, Code::Cancelled);

  // The one-key login alone: the token goes to the service.
  one_key.Answer("getLoginTokenWithTimeout", "600000", "carrier-token");
  // The carrier token has its own endpoint; a reply scripted for /UserAuth/Login would not serve
  // this login.
  env.Service().Reply("POST", "/UserAuth/PNVSLogin", {.body = AccountEnvironment::LoginReplyJson(42, "tok")});
  EXPECT_TRUE(AwaitLogin(sdk->TryOneKeyLogin({}))->IsOk());
}

TEST_F(OneKeyLoginRoadTest, ACarrierLayerThatNeverAnswersItsCheckStillGivesOneAnswer) {
  ASSERT_TRUE(engine.RunUntil([&] { return log.Contains("OneKeyAuth AccelerateLoginPage End"); }));
  // The held call gets no answer at all, so only the login's own time limit can move it on.
  one_key.Hold("checkEnvAvailableWithAuthType");
  auto pending = Start(sdk->Login(UniversalSdkType::Phone, false));
  // Stops half a second short of the limit, which shows that the window opens because the wait ran
  // out and not for some earlier reason.
  engine.RunFor(Features::Accounts::OneKeyAuth::kPrepareWaitSeconds - 0.5);
  EXPECT_THAT(window->calls, ::testing::Not(::testing::Contains("ShowPasswordLoginUI")));
  // No answer in time counts as not ready: the road a refused check takes, the password window.
  ASSERT_TRUE(PasswordViewShown());
  // Counted before the second call below, because the check is still held then and could be logged
  // again.
  EXPECT_EQ(log.Count(Platform::LogType::Warning, "CheckEnvAvailableWithAuthType: no answer in time"), 1u);
  EventSystem::Broadcast(NewUIEventEnum::CloseLoginView);
  EXPECT_EQ(Finish(*pending)->Error().Error, Code::Cancelled);

  // Called alone, the one-key login has no password window to fall back on, so the same silence is
  // reported as NativeClientError.
  auto alone = AwaitLogin(sdk->TryOneKeyLogin({}));
  ASSERT_FALSE(alone->IsOk());
  EXPECT_EQ(alone->Error().Error, Code::NativeClientError);
}

// A build without the account UI: the flows that wait on it still end.
class NoWindowTest : public LoginRoadTest {
 protected:
  // The base class needs the finished configuration text as its argument, so a lambda edits it
  // first. The window is removed in the constructor body, after the base has set itself up.
  NoWindowTest()
      : LoginRoadTest([] {
          // E-mail accounts are asked to bind a phone.
          std::string config = Testing::SdkGameConfig();
          // Replacing zero characters inserts the profiles object in front of the buildConfig key.
          // If the key were absent, find would return npos and replace would throw
          // std::out_of_range, so the edit cannot silently go missing.
          config.replace(config.find(R"("buildConfig")"), 0, R"("profiles":{"phone":{"editable":1,"required":true}},)");
          return config;
        }()) {
    Utils::AccountUi::Install(nullptr);
  }
};

TEST_F(NoWindowTest, FlowsThatWaitOnTheWindowEndWithAWarning) {
  // Sending a code waits for a dialog first. Without a UI that counts as the player's cancel: the
  // pair holds false and the cancel text, and no request goes out.
  auto sms = Testing::AwaitTask(engine, Sdk::AccountSdkController::SendSmsCode("+86 13800138000"));
  EXPECT_EQ(sms, std::make_pair(false, Localize::Localization::Instance().GetNetLocalization("cloudsave/user_cancel",
                                                                                          "取消发送")));
  EXPECT_TRUE(Sent("/UserAuth/SendVerificationCode").empty());
  EXPECT_EQ(log.Count(Platform::LogType::Warning, "The account UI is not part of this build; the dialog"), 1u);

  // The e-mail login's binding request cannot be shown: the login is announced all the same.
  env.Service().Reply("POST", "/UserAuth/Login", {.body = AccountEnvironment::LoginReplyJson(42, "tok")});
  // The service accepts the login, but the configuration requires a phone, so a binding step lies
  // between the reply and the announcement. That step must not swallow the login event when it
  // cannot be shown.
  EXPECT_TRUE(Testing::AwaitTask(engine, Sdk::AccountSdkController::EmailOrPhoneLogin("a@b.cd", "pass-word1")).first);
  ASSERT_EQ(events.Logins().size(), 1u);
  EXPECT_TRUE(events.Logins()[0]->IsOk());

  // The false rules out renewing a session left by the e-mail login, since a renewal treats Email
  // and Phone as the same kind.
  auto windowless = AwaitLogin(sdk->Login(UniversalSdkType::Phone, false));
  ASSERT_FALSE(windowless->IsOk());
  EXPECT_EQ(windowless->Error().Error, Code::Cancelled);
}

TEST_F(LoginRoadTest, OneChannelLogoutEndsTheSessionOnce) {
  env.Service().Reply("POST", "/UserAuth/Login", {.body = AccountEnvironment::LoginReplyJson(42, "tok")});
  // Signing in twice in one process checks that logout handlers do not pile up: a handler left
  // over from the first login would add a second logout event and a second toast.
  for (int i = 0; i < 2; ++i) {
    auto pending = Start(sdk->Login(UniversalSdkType::Oppo));
    Hub().Callback().OnLogin("{}", Agent(UniversalSdkType::Oppo));
    ASSERT_TRUE(Finish(*pending)->IsOk());
  }
  // Drops the toasts of the two sign-ins, so the exact comparison below sees only the logout's
  // own.
  ui.Clear();
  Hub().Callback().OnLogout(Agent(UniversalSdkType::Oppo));
  EXPECT_FALSE(Manager().HasLoggedIn());
  EXPECT_EQ(events.Logouts(), std::vector<bool>{true});
  EXPECT_EQ(ToastTexts(), std::vector<std::string>{"退出登录成功"});
  Hub().Callback().OnLogout(Agent(UniversalSdkType::Oppo));
  EXPECT_EQ(events.Logouts().size(), 1u) << "the handler went with the session";
}

// After an earlier sign-in in this process, a renewal that times out (10003) or is refused
// (10001) asks the first account agent to log out. That agent's answer, inside the call or
// later, ends no account session: 10003 keeps it, 10001 has cleared it without a logout event.
void LoginRoadTest::PlayFailedRenewalsAfterASignIn(
    const std::function<std::shared_ptr<Halvern::Agent::BaseAccountAgent>()>& first, bool answersLater) {
  struct Row {
    const char* name;
    HttpReply profile;
    Code code;
    bool keepsSession;
  };
  const Row rows[] = {
      {"refused", {.status = 400, .body = R"({"error":10001,"msg":"expired"})"}, Code::Unauthenticated, false},
      {"no answer", {.action = HttpReply::Action::Stall}, Code::UnExpectError, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    env.Service().Reply("POST", "/UserAuth/Login", {.body = AccountEnvironment::LoginReplyJson(42, "tok")});
    // The false forces a real login, so each row starts from a new session whatever the previous
    // row left. Events and toasts are cleared after it, and what they hold later comes from the
    // renewal.
    ASSERT_TRUE(AwaitLogin(sdk->Login(UniversalSdkType::Guest, false))->IsOk());
    env.Service().Reply("POST", "/UserProfile/GetUserProfile", row.profile);
    events.Clear();
    ui.Clear();
    // The stalled row runs into the renewal's time limit. That raises a timeout, which is no
    // service error, so it is not retried and ends as UnExpectError.
    auto renewal = AwaitLogin(sdk->Login(UniversalSdkType::Guest));
    ASSERT_FALSE(renewal->IsOk());
    EXPECT_EQ(renewal->Error().Error, row.code);
    // Plays an agent that answers after the renewal has returned. When answersLater is false, the
    // answer is expected to have come inside the call already.
    if (answersLater) Hub().Callback().OnLogout(first());
    EXPECT_EQ(Manager().HasLoggedIn(), row.keepsSession);
    // HasSession reads the stored cache while HasLoggedIn asks the manager, so the two checks make
    // sure that both agree.
    EXPECT_EQ(sdk->HasSession(), row.keepsSession);
    EXPECT_TRUE(events.Logouts().empty());
    EXPECT_THAT(ToastTexts(), ::testing::Not(::testing::Contains("退出登录成功")));
    // A refused renewal has already cleared the session, so there is nothing left for a channel
    // logout to end.
    if (!row.keepsSession) continue;
    // The channel's own logout still ends the session that stayed.
    Hub().Callback().OnLogout(first());
    EXPECT_FALSE(Manager().HasLoggedIn());
    // The same callback that was ignored as an answer now ends the session: the ignoring covers
    // the logout that the renewal asked for, not later ones.
    EXPECT_EQ(events.Logouts(), std::vector<bool>{true});
  }
}

TEST_F(LoginRoadTest, AChannelAgentsAnswerToTheLogoutAFailedRenewalAsksEndsNoSession) {
  PlayFailedRenewalsAfterASignIn([this] { return Agent(UniversalSdkType::Oppo); }, true);
  // One call for each row: the refused and the unanswered renewal both ask the agent. The
  // channel's own logout at the end of the second row is not sent back to it as another request.
  EXPECT_EQ(Calls("OppoAccount", "callLogout"), 2u);
}

class BaseAgentFirstTest : public LoginRoadTest {
 protected:
  // Inserts an EmptyAccountAgent entry right after the opening bracket of accountAgentConfigs,
  // which makes it the first account agent, ahead of the channel agents already listed.
  BaseAgentFirstTest()
      : LoginRoadTest([] {
          std::string config = Testing::SdkGameConfig();
          const std::string list = R"("accountAgentConfigs":[)";
          config.replace(config.find(list) + list.size(), 0, R"({"unityAgent":"EmptyAccountAgent"},)");
          return config;
        }()) {}
};

TEST_F(BaseAgentFirstTest, TheBaseAgentsAnswerToTheLogoutAFailedRenewalAsksEndsNoSession) {
  // Nothing is injected afterwards, because this agent gives its logout answer within the call.
  // The renewal has to be ready for that answer before it asks.
  PlayFailedRenewalsAfterASignIn([this] { return Hub().Account(); }, false);
  EXPECT_EQ(Calls("OppoAccount", "callLogout"), 0u) << "the base agent is the one asked";
}

TEST_F(LoginRoadTest, LogoutAsksFirstOnlyWhenAWarningIsWanted) {
  env.Service().Reply("POST", "/UserAuth/Login", {.body = AccountEnvironment::LoginReplyJson(42, "tok")});
  ASSERT_TRUE(AwaitLogin(sdk->Login(UniversalSdkType::Guest, false))->IsOk());
  int told = 0;
  // With the warning wanted, the call only opens a dialog: the session stays and the callback
  // waits until Confirm.
  sdk->Logout([&] { ++told; }, true);
  EXPECT_TRUE(Manager().HasLoggedIn());
  auto dialogs = ui.Dialogs();
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].title, "警告");
  EXPECT_EQ(dialogs[0].text, "确定退出登录？");
  EXPECT_EQ(dialogs[0].confirm.first, "确定");
  EXPECT_EQ(dialogs[0].cancel.first, "取消");
  dialogs[0].Cancel();
  EXPECT_TRUE(Manager().HasLoggedIn());
  dialogs[0].Confirm();
  EXPECT_FALSE(Manager().HasLoggedIn());
  // Both buttons were pressed on the same dialog, yet the count is 1, so the cancel did not run
  // the callback.
  EXPECT_EQ(told, 1);

  ASSERT_TRUE(AwaitLogin(sdk->Login(UniversalSdkType::Guest, false))->IsOk());
  // The callback may be null, and without a warning the session is gone by the time the call
  // returns.
  sdk->Logout(nullptr, false);
  EXPECT_FALSE(Manager().HasLoggedIn());
}

}  // namespace
}  // namespace Korvane::Services::Accounts
