#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "accounts/sdk/state/account_state_manager.h"
#include "accounts/sdk/text/concrete_localization.h"
#include "accounts/sdk/text/localization.h"
#include "accounts/sdk/testing/account_environment.h"
#include "accounts/sdk/testing/held_answer.h"
#include "accounts/sdk/state/user_auth_extensions.h"
#include "platform/engine/application.h"
#include "testing/gate.h"
#include "testing/log_capture.h"

namespace Korvane::Services::Accounts {
namespace {

using Code = AccountSdk::LoginErrorCode;
using Halvern::Config::UniversalSdkType;
using Platform::Testing::HttpReply;
using Platform::Testing::TestEngine;
using Testing::AccountEnvironment;
using Testing::AwaitOne;
using ::testing::HasSubstr;
using ::testing::Not;

class LoginCallsTest : public ::testing::Test {
 protected:
  Sdk::AccountStateManager& Manager() { return *env.Manager(); }
  const std::shared_ptr<UserAuthService::UserAuthClient>& Auth() { return Manager().Client().UserAuth(); }
  AccountSdk::LoginResult LoginWith(HttpReply reply) {
    env.Service().ReplyOnce("POST", "/UserAuth/Login", std::move(reply));
    return AwaitOne(engine, UserAuthExtensions::LoginByCredential(Auth(), UniversalSdkType::Guest, "credential"));
  }
  static HttpReply Refusal(int32_t error, const std::string& details = "") {
    std::string body = R"({"error":)" + std::to_string(error) + R"(,"msg":"m")";
    if (!details.empty()) body += R"(,"errordetails":)" + details;
    return {.status = 400, .body = body + "}"};
  }

  // Where a reply holds in the middle of its body; it outlives the service's threads.
  Platform::Testing::Gate held;
  TestEngine engine;
  Platform::Testing::LogCapture log;
  AccountEnvironment env{engine};
};

TEST_F(LoginCallsTest, EachCredentialKindSignsInAndTellsTheChannel) {
  struct Case {
    const char* name;
    std::function<Platform::Rx::Observable<AccountSdk::LoginResult>()> login;
    const char* route;
    std::string body;
    std::string native_user;
    UniversalSdkType recorded;
    std::string reported_id, reported_name, extra;
  };
  const std::string native = R"(,"nativeUser":{"type":"GooglePlay","id":"n-1","name":"Nia","extra":"x"})";
  const std::vector<Case> cases = {
      {"guest, whose channel user is not reported",
       [&] { return UserAuthExtensions::LoginByCredential(Auth(), UniversalSdkType::Guest, "guest-cred"); },
       "/UserAuth/Login", R"({"loginType":"Guest","credential":"guest-cred"})", native, UniversalSdkType::Guest, "42",
       "", ""},
      {"channel credential",
       [&] { return UserAuthExtensions::LoginByCredential(Auth(), UniversalSdkType::GooglePlay, "gp-cred"); },
       "/UserAuth/Login", R"({"loginType":"GooglePlay","credential":"gp-cred"})", native, UniversalSdkType::GooglePlay,
       "n-1", "Nia", "x"},
      {"one-key, recorded as phone",
       [&] { return UserAuthExtensions::LoginByPNVS(Auth(), UniversalSdkType::OneKey, "carrier-token"); },
       "/UserAuth/PNVSLogin", R"({"loginType":"OneKey","credential":"carrier-token"})", "", UniversalSdkType::Phone,
       "42", "", ""},
      {"password",
       [&] { return UserAuthExtensions::LoginByPassword(Auth(), UniversalSdkType::Email, "a@b.cd", "pass-word"); },
       "/UserAuth/Login", R"({"loginType":"Email","account":"a@b.cd","password":"pass-word"})", "",
       UniversalSdkType::Email, "42", "", ""},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(c.name);
    const std::string token = "token-" + std::to_string(i);
    env.Service().ReplyOnce("POST", c.route, {.body = AccountEnvironment::LoginReplyJson(42, token, c.native_user)});
    env.Service().ClearRequests();
    auto result = AwaitOne(engine, c.login());
    ASSERT_TRUE(result && result->IsOk());
    EXPECT_EQ(result->Data(), Manager().State()) << "the one state itself";
    EXPECT_EQ(Manager().State()->Session.Token, token);
    EXPECT_EQ(Manager().State()->Session.LoginBy, c.recorded);
    auto sent = env.Service().Requests().at(0);
    EXPECT_EQ(sent.path, c.route);
    EXPECT_EQ(sent.body, c.body);

    auto confirmed = env.ConfirmedLogins();
    ASSERT_EQ(confirmed.size(), i + 1);
    auto user_info = Platform::Json::ParseDocument(confirmed.back().Text(0));
    EXPECT_EQ(user_info["UserId"], c.reported_id);
    EXPECT_EQ(user_info["UserName"], c.reported_name);
    EXPECT_EQ(confirmed.back().Text(1), c.extra);

    // The next request carries the new session.
    env.Service().Reply("POST", "/UserProfile/GetUserProfile", {.body = "{}"});
    auto next = Manager().Client().UserProfile()->GetUserProfileAsync(UserAuthService::GetUserProfileWhereInput{});
    ASSERT_TRUE(engine.RunUntil([&] { return next.IsCompleted(); }));
    EXPECT_EQ(env.Service().Requests().back().Header("Authorization"), "Bearer " + token);
  }
  for (const char* secret : {"guest-cred", "gp-cred", "carrier-token", "pass-word", "token-"})
    EXPECT_FALSE(log.Contains(secret)) << secret;
  EXPECT_TRUE(log.Contains("login success, type: OneKey"));
}

TEST_F(LoginCallsTest, ServerErrorsBecomeLoginErrors) {
  struct Case {
    int32_t server;
    Code login;
  };
  const Case table[] = {
      {0, Code::UserNotExists},        {2, Code::UserNotExists},       {1, Code::InvalidArgument},
      {3, Code::UnExpectError},        {4, Code::ServiceUnavailable},  {5, Code::CloseServices},
      {30, Code::NetworkUnavailable},  {32, Code::NetworkUnavailable}, {31, Code::Timeout},
      {33, Code::UnExpectError},       {34, Code::UnExpectError},      {100, Code::InternalError},
      {10000, Code::InvalidArgument},  {10001, Code::Unauthenticated}, {10002, Code::UnExpectError},
      {10005, Code::UnExpectError},    {10007, Code::UnExpectError},   {10009, Code::LoginAttemptThrottled},
      {10010, Code::PlayerBetaAccessNotAvailable}, {10013, Code::CloseServices},
      {10014, Code::UnExpectError},    {10016, Code::DistroLoginNotAllowed},
      {10017, Code::DistroNewPlayerNotAllowed},    {10018, Code::AccountDeactivating},
      {429, Code::PNVSLoginThrottled}, {100015, Code::InternalError}, {-1, Code::UnExpectError},
  };
  for (const auto& c : table) EXPECT_EQ(UserAuthExtensions::LoginErrorOf(c.server), c.login) << c.server;

  // Over the wire: the record's details, the text, and a state left alone.
  Manager().Login(UniversalSdkType::Phone, Platform::Json::Parse<UserAuthService::LoginReply>(
                                               AccountEnvironment::LoginReplyJson(7, "kept")));
  auto not_found = LoginWith(Refusal(2));
  ASSERT_FALSE(not_found->IsOk());
  EXPECT_EQ(not_found->Error().Error, Code::UserNotExists);
  EXPECT_EQ(not_found->Error().Description, "该账号未注册，请注册后重新登录");
  EXPECT_THROW(std::rethrow_exception(not_found->Error().Exception),
               Core::Errors::ApiException<Core::Errors::ErrorResponse>);
  auto localized = LoginWith(Refusal(2, R"({"localizedDetail":"Not here","k":null})"));
  EXPECT_EQ(localized->Error().Description, "Not here");
  EXPECT_EQ(localized->Error().Details.at("k"), "");
  EXPECT_EQ(LoginWith(Refusal(1, R"({"localizedDetail":""})"))->Error().Description, "") << "even empty";
  EXPECT_EQ(LoginWith(Refusal(10000))->Error().Description, "账号或密码错误");
  EXPECT_EQ(Manager().State()->Session.Token, "kept");
  EXPECT_TRUE(log.Contains("login failed, type: Guest"));

  // A transport failure is -1 with error 30 on the record: no network for the player.
  env.Service().Reply("POST", "/UserAuth/Login", {.action = HttpReply::Action::Close});
  auto dropped = AwaitOne(engine, UserAuthExtensions::LoginByCredential(Auth(), UniversalSdkType::Guest, "c"));
  EXPECT_EQ(dropped->Error().Error, Code::NetworkUnavailable);
}

// What a guest sign-in answers when the service fails it, before or after the reply's head: a
// reply that breaks off is no network, one that stalls a time-out, wherever it happens.
TEST_F(LoginCallsTest, FailedRepliesBecomeLoginErrorsWhereverTheyBreak) {
  const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 2007\r\n\r\n";
  const std::string start = R"({"user":{"id":)";
  struct Row {
    const char* name;
    HttpReply reply;
    Code login;
  };
  const Row rows[] = {
      {"HTTP 500", {.status = 500, .body = "stack trace"}, Code::InternalError},
      {"a stall before the head", {.action = HttpReply::Action::Stall}, Code::Timeout},
      {"bad JSON", {.body = R"({"user":{"id":oops}})"}, Code::InternalError},
      {"a body cut short", {.raw = head + start}, Code::NetworkUnavailable},
      {"a stall in the body",
       {.raw = head + start, .raw_hold_at = head.size() + start.size(), .hold = [this] { held.Pass(); }},
       Code::Timeout},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Short where the row waits for it; elsewhere long, so a loaded machine's slow head is
    // never taken for a stall.
    const bool stalls = row.reply.action == HttpReply::Action::Stall || row.reply.hold;
    Auth()->HttpClient()->SetTimeout(std::chrono::milliseconds(stalls ? 500 : 10000));
    auto result = LoginWith(row.reply);
    ASSERT_TRUE(result && !result->IsOk());
    EXPECT_EQ(result->Error().Error, row.login) << Platform::DescribeException(result->Error().Exception);
    EXPECT_THROW(std::rethrow_exception(result->Error().Exception),
                 Core::Errors::ApiException<Core::Errors::ErrorResponse>);
  }
  EXPECT_TRUE(held.WaitReached(std::chrono::milliseconds(0))) << "the stalled reply had its head";
  held.Open();
}

TEST_F(LoginCallsTest, ABanFailsTheLoginAndMarksTheCurrentUser) {
  struct Case {
    std::string details;
    Code code;
    int64_t time_left;
    int64_t id;
  };
  const Case cases[] = {
      {R"({"timeLeft":"3600","uid":"42"})", Code::PlayerHasBeenBanned, 3600, 42},
      {"", Code::PlayerHasBeenBanned, -1, 0},
      {R"({"timeLeft":"abc"})", Code::UnExpectError, -1, 0},
  };
  Localize::Localization::Instance().Inject(std::make_shared<ConcreteLocalization>());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.details);
    Manager().State()->User = Sdk::User{};
    auto result = LoginWith(Refusal(10004, c.details));
    ASSERT_FALSE(result->IsOk());
    EXPECT_EQ(result->Error().Error, c.code);
    EXPECT_TRUE(Manager().State()->User.Banned);
    if (c.code == Code::PlayerHasBeenBanned) {
      EXPECT_EQ(Manager().State()->User.RemainingBanTime, c.time_left);
      EXPECT_EQ(Manager().State()->User.Id, c.id);
    } else {
      EXPECT_EQ(result->Error().Description, "网络异常，请稍后尝试") << "the text of Net_err_try_again";
    }
  }
  EXPECT_TRUE(log.Contains("login failed and got unknown exception, type: Guest"));
}

// A login's answer belongs to the sign-in it was sent for: held while the player signs out, or
// signs out and B signs in, it records nothing, marks nobody banned and tells the channel nothing.
TEST_F(LoginCallsTest, AnAnswerAfterASignOutOrAnotherSignInIsDropped) {
  struct Kind {
    const char* name;
    const char* route;
    std::function<Platform::Rx::Observable<AccountSdk::LoginResult>()> login;
  };
  const Kind kinds[] = {
      {"guest credential", "/UserAuth/Login",
       [&] { return UserAuthExtensions::LoginByCredential(Auth(), UniversalSdkType::Guest, "cred"); }},
      {"one-key", "/UserAuth/PNVSLogin",
       [&] { return UserAuthExtensions::LoginByPNVS(Auth(), UniversalSdkType::OneKey, "carrier-token"); }},
      {"password", "/UserAuth/Login",
       [&] { return UserAuthExtensions::LoginByPassword(Auth(), UniversalSdkType::Email, "a@b.cd", "pass-word"); }},
  };
  enum class Switch { None, SignOut, SignOutAndB };
  const std::pair<const char*, HttpReply> replies[] = {
      {"signed in", {.body = AccountEnvironment::LoginReplyJson(42, "token-a")}},
      {"banned", Refusal(10004, R"({"timeLeft":"60","uid":"42"})")},
  };
  for (const auto& kind : kinds) {
    for (const auto& [answer, reply] : replies) {
      for (Switch change : {Switch::None, Switch::SignOut, Switch::SignOutAndB}) {
        SCOPED_TRACE(std::string(kind.name) + ", " + answer + ", switch " + std::to_string(static_cast<int>(change)));
        Manager().Login(UniversalSdkType::Guest, Platform::Json::Parse<UserAuthService::LoginReply>(
                                                     AccountEnvironment::LoginReplyJson(41, "token-before")));
        Testing::HeldAnswer held(env.Service(), kind.route, reply);
        Platform::Rx::Testing::Recorder<AccountSdk::LoginResult> recorder;
        auto subscription = kind.login().Subscribe(recorder.Observe());
        ASSERT_TRUE(engine.RunUntil([&] { return held.Reached(); }));
        if (change != Switch::None) Manager().Logout();
        if (change == Switch::SignOutAndB)
          Manager().Login(UniversalSdkType::Guest, Platform::Json::Parse<UserAuthService::LoginReply>(
                                                       AccountEnvironment::LoginReplyJson(43, "token-b")));
        const size_t confirmed = env.ConfirmedLogins().size();
        held.Release();
        ASSERT_TRUE(engine.RunUntil([&] { return recorder.Ended(); }));
        ASSERT_EQ(recorder.Values().size(), 1u);
        const auto result = recorder.Values().front();
        const auto& state = *Manager().State();
        if (change == Switch::None) {
          EXPECT_EQ(result->IsOk(), std::string(answer) == "signed in");
          EXPECT_EQ(state.User.Id, 42);
          EXPECT_EQ(state.User.Banned, !result->IsOk()) << "a ban marks the user of its own sign-in";
          continue;
        }
        ASSERT_FALSE(result->IsOk());
        EXPECT_EQ(result->Error().Error, Code::Cancelled);
        EXPECT_FALSE(state.User.Banned);
        EXPECT_EQ(env.ConfirmedLogins().size(), confirmed) << "the channel is told of nobody";
        if (change == Switch::SignOutAndB) {
          EXPECT_EQ(state.User.Id, 43);
          EXPECT_EQ(env.Core().Context()->Token(), "token-b");
        } else {
          EXPECT_FALSE(Manager().HasLoggedIn());
          EXPECT_EQ(state.User.Id, 0);
          EXPECT_EQ(env.Core().Context()->Token(), "");
        }
      }
    }
  }
}

TEST_F(LoginCallsTest, APasswordLoginIsCheckedBeforeAnythingIsSent) {
  Platform::Application::SetInternetReachability(Platform::NetworkReachability::NotReachable);
  auto steam = AwaitOne(engine, UserAuthExtensions::LoginByPassword(Auth(), UniversalSdkType::Steam, "a", "p"));
  EXPECT_EQ(steam->Error().Error, Code::InvalidArgument) << "the type is refused before the network is asked";
  EXPECT_EQ(steam->Error().Description, "暂时不支持此账号类型进行登录");
  auto offline = AwaitOne(engine, UserAuthExtensions::LoginByPassword(Auth(), UniversalSdkType::Phone, "a", "p"));
  EXPECT_EQ(offline->Error().Error, Code::NetworkUnavailable);
  EXPECT_EQ(env.Service().RequestCount(), 0u);

  // A reply without a player is refused whole.
  Platform::Application::SetInternetReachability(Platform::NetworkReachability::ReachableViaLocalAreaNetwork);
  auto no_player = LoginWith({.body = R"({"session":{"token":"t"},"user":{"id":"1"}})"});
  EXPECT_EQ(no_player->Error().Error, Code::UnExpectError);
  EXPECT_FALSE(Manager().HasLoggedIn());
  EXPECT_TRUE(env.ConfirmedLogins().empty());
}

TEST_F(LoginCallsTest, RevokingTheSessionUsesTheTokenOfTheMomentAndNeverFails) {
  Manager().Login(UniversalSdkType::Guest, Platform::Json::Parse<UserAuthService::LoginReply>(
                                               AccountEnvironment::LoginReplyJson(7, "old-session")));
  env.Service().ReplyOnce("POST", "/UserProfile/Logout", {.status = 500});
  UserAuthExtensions::RevokeLatestSessionOrDefault(Manager().Client().UserProfile());
  Manager().Core().Context()->SetToken("new-session");
  ASSERT_TRUE(env.Service().WaitForRequests(1));
  EXPECT_EQ(env.Service().Requests().at(0).Header("Authorization"), "Bearer old-session");
  ASSERT_TRUE(engine.RunUntil([&] { return log.Contains("RevokeLatestSessionOrDefault failed: "); }));
  EXPECT_EQ(log.Count(Platform::LogType::Warning, "RevokeLatestSessionOrDefault failed: "), 1u);
}

}  // namespace
}  // namespace Korvane::Services::Accounts
