#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <thread>

#include "accounts/sdk/state/account_state_manager.h"
#include "accounts/sdk/state/cache.h"
#include "accounts/sdk/testing/account_environment.h"
#include "accounts/sdk/state/user_auth_extensions.h"
#include "platform/base/files.h"
#include "platform/engine/stored_settings.h"
#include "service_core/concrete_data_file_agent.h"
#include "service_core/data_helper.h"
#include "testing/gate.h"
#include "testing/log_capture.h"

namespace Korvane::Services::Accounts::Sdk {
namespace {

using Platform::Testing::HttpReply;
using Platform::Testing::TestEngine;
using Testing::AccountEnvironment;
using Testing::AwaitOne;
using UserAuthService::LoginReply;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr const char* kStoredKey = "SdkStateCache#7";

LoginReply Reply(int64_t id, const std::string& token) {
  return Platform::Json::Parse<LoginReply>(AccountEnvironment::LoginReplyJson(id, token));
}

class AccountStateTest : public ::testing::Test {
 protected:
  AccountStateManager& Manager() { return *env.Manager(); }
  static std::string Stored() { return Core::Libs::DataHelper::Instance().GetString(kStoredKey, ""); }
  // The Authorization header of a request the shared client sends now.
  std::optional<std::string> AuthorizationSent() {
    env.Service().Reply("POST", "/UserProfile/GetUserProfile", {.body = "{}"});
    env.Service().ClearRequests();
    auto fetch = Manager().Client().UserProfile()->GetUserProfileAsync(UserAuthService::GetUserProfileWhereInput{});
    EXPECT_TRUE(engine.RunUntil([&] { return fetch.IsCompleted(); }));
    return env.Service().Requests().at(0).Header("Authorization");
  }

  TestEngine engine;
  AccountEnvironment env{engine};
  Platform::Testing::LogCapture log;
};

TEST_F(AccountStateTest, ASignInIsKeptProtectedAndSurvivesARestart) {
  Manager().Login(UniversalSdkType::Email, Reply(42, "secret-token"));
  const auto& state = *Manager().State();
  EXPECT_TRUE(Manager().HasLoggedIn());
  EXPECT_EQ(state.User.Id, 42);
  EXPECT_EQ(state.User.PlayerId, 9);
  EXPECT_EQ(state.User.CreatedAt.ToUnixSeconds(), 1600000000);
  EXPECT_EQ(state.Session.Token, "secret-token");
  EXPECT_EQ(state.Session.LoginBy, UniversalSdkType::Email);
  EXPECT_EQ(state.CurrentLoginType, UniversalSdkType::Email);
  EXPECT_EQ(AuthorizationSent(), "Bearer secret-token");

  const std::string stored = Stored();
  EXPECT_THAT(stored, HasSubstr("protected:v1:"));
  EXPECT_THAT(stored, HasSubstr(R"("LoginBy": "Email")"));
  EXPECT_THAT(Platform::Files::ReadAll(Platform::StoredSettings::FilePath()), Not(HasSubstr("secret-token")));
  EXPECT_FALSE(log.Contains("secret-token"));

  env.Restart();
  const auto& restored = *Manager().State();
  EXPECT_EQ(restored.Session.Token, "secret-token");
  EXPECT_EQ(restored.Session.LoginBy, UniversalSdkType::Email);
  EXPECT_FALSE(Manager().HasLoggedIn()) << "the user is not restored, only the session";
  EXPECT_EQ(restored.User.Id, 0);
  EXPECT_EQ(AuthorizationSent(), "Bearer secret-token");
}

// A float the game stores beside the guest, whatever its value, costs no account at the next
// start.
TEST_F(AccountStateTest, TheGuestSurvivesARestartAfterANonFiniteFloatIsStored) {
  Manager().Login(UniversalSdkType::Guest, Reply(10001, "guest-token"));
  Utils::Cache::SaveGuestId(Manager().Core().Cache(), "d1", "guest-10001");
  using L = std::numeric_limits<float>;
  for (float value : {L::quiet_NaN(), L::infinity(), -L::infinity()}) {
    SCOPED_TRACE(value);
    Core::Libs::DataHelper::Instance().SetFloat("volume#7", value);
    env.Restart();
    EXPECT_EQ(Manager().State()->Session.Token, "guest-token");
    EXPECT_EQ(Manager().State()->Session.LoginBy, UniversalSdkType::Guest);
    EXPECT_EQ(Utils::Cache::GetGuestId(Manager().Core().Cache(), "d1"), "guest-10001");
    const float read = Core::Libs::DataHelper::Instance().GetFloat("volume#7", 0);
    EXPECT_TRUE(std::isnan(value) ? std::isnan(read) : read == value) << read;
  }
  EXPECT_FALSE(log.Contains("does not read"));
  EXPECT_FALSE(Platform::Files::Exists(Platform::StoredSettings::FilePath() + ".unreadable"));
}

TEST_F(AccountStateTest, AStoredTokenThatDoesNotReadBackIsAbsent) {
  Manager().Login(UniversalSdkType::Phone, Reply(42, "secret-token"));
  auto document = Platform::Json::ParseDocument(Stored());
  const std::string good = document["Session"]["Token"];
  // A character inside the ciphertext (the last ones may carry unused bits).
  std::string flipped = good;
  const size_t at = good.size() / 2;
  flipped[at] = flipped[at] == 'A' ? 'B' : 'A';
  // The guest id's protected form: valid, but bound to another entry.
  Utils::Cache::SaveGuestId(Manager().Core().Cache(), "d1", "secret-token");
  const std::string moved = Core::Libs::DataHelper::Instance().GetString("GUEST_ID#d1#7", "");
  for (const std::string& token : {flipped, moved, std::string("protected:v1:not-base64!")}) {
    SCOPED_TRACE(token);
    document["Session"]["Token"] = token;
    Core::Libs::DataHelper::Instance().SetString(kStoredKey, Platform::Json::Dump(document, true));
    env.Restart();
    EXPECT_EQ(Manager().State()->Session.Token, "");
    EXPECT_EQ(Manager().State()->Session.LoginBy, UniversalSdkType::Phone) << "the rest of the session stands";
    EXPECT_FALSE(AuthorizationSent());
    env.Service().ClearRequests();
    EXPECT_FALSE(AwaitOne(engine, Manager().Renew()));
    EXPECT_EQ(env.Service().RequestCount(), 0u) << "no renewal without a token";
  }
}

TEST_F(AccountStateTest, PlainValuesOfEarlierVersionsStillReadAndAreProtectedFromThenOn) {
  const std::string plain = R"({"User":{"Id":42,"LegacyGateway":{"host":"h","token":"legacy"},)"
                            R"("NativeUserInfo":{"type":"Guest","id":"guest-plain"}},)"
                            R"("Session":{"Token":"plain-token","Expire":"2023-11-14T22:13:20","LoginBy":"Guest"}})";
  Core::Libs::DataHelper::Instance().SetString(kStoredKey, plain);
  Core::Libs::DataHelper::Instance().SetString("GUEST_ID#d1#7", "guest-1");
  env.Restart();
  EXPECT_EQ(Manager().State()->Session.Token, "plain-token");
  EXPECT_EQ(Manager().State()->Session.Expire.ToUnixSeconds(), 1700000000);
  EXPECT_EQ(AuthorizationSent(), "Bearer plain-token");
  auto stored = Utils::Cache::GetSdkStateCache(Manager().Core().Cache());
  ASSERT_TRUE(stored && stored->User.LegacyGateway && stored->User.NativeUserInfo);
  EXPECT_EQ(stored->User.LegacyGateway->Token, "legacy");
  EXPECT_EQ(stored->User.NativeUserInfo->Id, "guest-plain");
  EXPECT_EQ(Utils::Cache::GetGuestId(Manager().Core().Cache(), "d1"), "guest-1");

  auto reply = Reply(42, "next-token");
  reply.LegacyGateway = UserAuthService::LegacyGateway{.Host = "h", .Token = "legacy"};
  Manager().Login(UniversalSdkType::Guest, reply);
  Utils::Cache::SaveGuestId(Manager().Core().Cache(), "d1", "guest-1");
  const std::string file = Platform::Files::ReadAll(Platform::StoredSettings::FilePath());
  for (const char* secret : {"next-token", "legacy", "guest-1"}) EXPECT_THAT(file, Not(HasSubstr(secret))) << secret;
  EXPECT_EQ(Utils::Cache::GetSdkStateCache(Manager().Core().Cache())->User.LegacyGateway->Token, "legacy");
  EXPECT_EQ(Utils::Cache::GetGuestId(Manager().Core().Cache(), "d1"), "guest-1");

  Core::Libs::DataHelper::Instance().SetString(kStoredKey, "{not json");
  EXPECT_FALSE(Utils::Cache::GetSdkStateCache(Manager().Core().Cache()));
}

TEST_F(AccountStateTest, AGuestsChannelUserIdIsStoredProtectedLikeTheGuestId) {
  auto with_native = [](const std::string& type, const std::string& id) {
    return Platform::Json::Parse<LoginReply>(AccountEnvironment::LoginReplyJson(
        42, "t", R"(,"nativeUser":{"type":")" + type + R"(","id":")" + id + R"("})"));
  };
  Manager().Login(UniversalSdkType::Guest, with_native("Guest", "guest-secret"));
  EXPECT_THAT(Platform::Files::ReadAll(Platform::StoredSettings::FilePath()), Not(HasSubstr("guest-secret")));
  EXPECT_EQ(Manager().State()->User.NativeUserInfo->Id, "guest-secret");
  env.Restart();
  auto stored = Utils::Cache::GetSdkStateCache(Manager().Core().Cache());
  ASSERT_TRUE(stored && stored->User.NativeUserInfo);
  EXPECT_EQ(stored->User.NativeUserInfo->Id, "guest-secret");

  // Another channel's user id is no credential and stays readable for the game logic.
  Manager().Login(UniversalSdkType::Oppo, with_native("Oppo", "oppo-7"));
  EXPECT_THAT(Stored(), HasSubstr("oppo-7"));
}

TEST_F(AccountStateTest, LogoutClearsEverythingAndOnlyLogoutRaisesTheEvent) {
  std::vector<bool> logouts;
  SdkEvents::LogoutAction.Add([&](bool e) { logouts.push_back(e); });
  for (bool external : {false, true}) {
    SCOPED_TRACE(external);
    Manager().Login(UniversalSdkType::Phone, Reply(42, "tok"));
    external ? Manager().ExternalLogout() : Manager().Logout();
    const auto& state = *Manager().State();
    EXPECT_EQ(state.Status, LoginStatus::UnLogin);
    EXPECT_EQ(state.User.Id, 0);
    EXPECT_EQ(state.Session.Token, "");
    EXPECT_EQ(state.Session.LoginBy, UniversalSdkType::Unknown);
    EXPECT_EQ(state.CurrentLoginType, UniversalSdkType::Phone) << "kept";
    EXPECT_EQ(Stored(), "");
    EXPECT_FALSE(AuthorizationSent());
  }
  EXPECT_EQ(logouts, std::vector<bool>{true});
}

TEST_F(AccountStateTest, ARefusedReplyChangesNothing) {
  auto& cache = Manager().Core().Cache();
  Manager().Login(UniversalSdkType::Phone, Reply(42, "tok"));
  const std::string stored = Stored();
  // The refused account was registered on this device: its first real login still counts as new.
  Utils::Cache::SaveNewUser(cache, "a@b.cd");
  auto without_session = Reply(7, "x");
  without_session.Session.reset();
  auto broken_token = Reply(7, "x");
  broken_token.Session->Token = "x\r\nX-Injected: 1";
  auto no_token = Reply(7, "");
  no_token.Session->Token.reset();
  struct Case {
    const char* name;
    LoginReply reply;
    bool null_reference;  // else a token that cannot go on a header
  };
  const Case cases[] = {
      {"no user", LoginReply{.Session = UserAuthService::SessionInfoLite{.Token = "x"}}, true},
      {"no session", without_session, true},
      {"token with a line break", broken_token, false},
      {"empty token", Reply(7, ""), false},
      {"no token", no_token, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.null_reference)
      EXPECT_THROW(Manager().Login(UniversalSdkType::Guest, c.reply), Platform::NullReferenceException);
    else
      EXPECT_THROW(Manager().Login(UniversalSdkType::Guest, c.reply), Platform::ArgumentException);
    const auto& state = *Manager().State();
    EXPECT_EQ(state.User.Id, 42);
    EXPECT_EQ(state.Session.Token, "tok");
    EXPECT_EQ(state.Session.LoginBy, UniversalSdkType::Phone);
    EXPECT_EQ(state.CurrentLoginType, UniversalSdkType::Phone);
    EXPECT_EQ(Stored(), stored);
    EXPECT_EQ(AuthorizationSent(), "Bearer tok");
    EXPECT_EQ(Utils::Cache::GetNewUsers(cache), std::vector<std::string>{"a@b.cd"});
  }
}

TEST_F(AccountStateTest, OnlyTheMainThreadChangesTheState) {
  std::exception_ptr refused;
  std::thread([&] {
    try {
      Manager().Login(UniversalSdkType::Phone, Reply(42, "tok"));
    } catch (...) {
      refused = std::current_exception();
    }
  }).join();
  EXPECT_THROW(std::rethrow_exception(refused), Platform::InvalidOperationException);
  EXPECT_FALSE(Manager().HasLoggedIn());
}

TEST_F(AccountStateTest, ARegisteredAccountCountsAsNewOnItsFirstLoginOnly) {
  auto& cache = Manager().Core().Cache();
  Utils::Cache::SaveNewUser(cache, "a@b.cd");
  Utils::Cache::SaveNewUser(cache, "a@b.cd");
  Utils::Cache::SaveNewUser(cache, "+86 13800000000");
  auto with_channel_user = Platform::Json::Parse<LoginReply>(
      AccountEnvironment::LoginReplyJson(42, "t", R"(,"nativeUser":{"type":"Guest","id":"n1"})"));
  Manager().Login(UniversalSdkType::Guest, with_channel_user);
  EXPECT_FALSE(Manager().State()->User.IsNewUser) << "a channel user leaves the list alone";
  EXPECT_EQ(Utils::Cache::GetNewUsers(cache)->size(), 2u);

  Manager().Login(UniversalSdkType::Email, Reply(42, "t"));
  EXPECT_TRUE(Manager().State()->User.IsNewUser);
  EXPECT_EQ(Utils::Cache::GetNewUsers(cache), (std::vector<std::string>{"+86 13800000000"}));
  Manager().Login(UniversalSdkType::Email, Reply(42, "t"));
  EXPECT_FALSE(Manager().State()->User.IsNewUser);
}

// Every write of the stored settings reaches the file at once, so a process killed after any of
// them leaves the file as it was then: records each of those files, entry texts by key.
class FileStates : public Core::Libs::ConcreteDataFileAgent {
 public:
  void SetString(const std::string& key, const std::string& value) override {
    ConcreteDataFileAgent::SetString(key, value);
    Keep();
  }
  void DeleteKey(const std::string& key) override {
    ConcreteDataFileAgent::DeleteKey(key);
    Keep();
  }
  void SetObjectDocument(const std::string& key, const Platform::Json::Document& document) override {
    ConcreteDataFileAgent::SetObjectDocument(key, document);
    Keep();
  }
  std::vector<std::map<std::string, std::string>> files;

 private:
  void Keep() {
    std::map<std::string, std::string> entries;
    auto file = nlohmann::json::parse(Platform::Files::ReadAll(Platform::StoredSettings::FilePath()));
    for (const auto& [key, entry] : file.at("values").items()) entries[key] = entry.at("value").dump();
    files.push_back(std::move(entries));
  }
};

// What a player can meet after a kill at any point of a sign-in is whole: a guest's session is
// never there without its guest id, and a registered account's new-user mark is never spent
// before its session is stored.
TEST_F(AccountStateTest, EveryFileASignInLeavesOnTheWayIsWhole) {
  auto states = std::make_shared<FileStates>();
  Core::Libs::DataHelper::Instance().Init(states, states, true);
  auto& cache = Manager().Core().Cache();
  const auto has = [](const std::map<std::string, std::string>& file, const char* key) { return file.contains(key); };

  Manager().Login(UniversalSdkType::Guest, Platform::Json::Parse<LoginReply>(AccountEnvironment::LoginReplyJson(
                                               42, "t", R"(,"nativeUser":{"type":"Guest","id":"guest-7"})")));
  ASSERT_FALSE(states->files.empty());
  for (const auto& file : states->files)
    if (has(file, kStoredKey)) EXPECT_TRUE(has(file, "GUEST_ID#d1#7"));
  EXPECT_EQ(Utils::Cache::GetGuestId(cache, "d1"), "guest-7");

  Manager().Logout();
  Utils::Cache::SaveNewUser(cache, "a@b.cd");
  states->files.clear();
  Manager().Login(UniversalSdkType::Email, Reply(42, "t"));
  EXPECT_TRUE(Manager().State()->User.IsNewUser);
  EXPECT_EQ(Utils::Cache::GetNewUsers(cache), std::vector<std::string>{});
  ASSERT_FALSE(states->files.empty());
  for (const auto& file : states->files) {
    const bool spent = !has(file, "NEW_USER_IDS#7") || file.at("NEW_USER_IDS#7").find("a@b.cd") == std::string::npos;
    if (spent) EXPECT_TRUE(has(file, kStoredKey));
  }
}

// A ticket outlives only what keeps its sign-in: a login or a sign-out ends it, a refused login
// and a renewal of the same session do not, and no ticket of an earlier start matches.
TEST_F(AccountStateTest, ASignInTicketEndsWithItsSignInOnly) {
  EXPECT_FALSE(SignIn().IsCurrent()) << "a ticket of no sign-in";
  const SignIn signedOut = SignIn::Current();
  EXPECT_TRUE(signedOut.IsCurrent());
  EXPECT_FALSE(signedOut.LoggedIn());

  Manager().Login(UniversalSdkType::Phone, Reply(42, "token-a"));
  EXPECT_FALSE(signedOut.IsCurrent()) << "a login ends the signed-out state";
  const SignIn a = SignIn::Current();
  EXPECT_TRUE(a.LoggedIn());
  EXPECT_EQ(a.UserId(), 42);

  LoginReply refused = Reply(43, "token-b");
  refused.Player.reset();
  EXPECT_ANY_THROW(Manager().Login(UniversalSdkType::Phone, refused));
  EXPECT_TRUE(a.IsCurrent()) << "a login that changed nothing keeps the sign-in";

  Manager().Login(UniversalSdkType::Phone, Reply(42, "token-a2"));
  EXPECT_FALSE(a.IsCurrent()) << "the same user signed in again is another sign-in";
  const SignIn again = SignIn::Current();
  Manager().ExternalLogout();
  EXPECT_FALSE(again.IsCurrent());
  EXPECT_FALSE(log.Contains("a sign-in that has ended"));
  EXPECT_FALSE(again.Holds("the test's fetch"));
  EXPECT_TRUE(log.Contains("The answer of the test's fetch came for a sign-in that has ended; it is dropped"));

  Manager().Login(UniversalSdkType::Phone, Reply(42, "token-a3"));
  const SignIn beforeRestart = SignIn::Current();
  env.Restart();
  EXPECT_FALSE(beforeRestart.IsCurrent()) << "a ticket of an earlier start";
  const SignIn restored = SignIn::Current();
  EXPECT_FALSE(restored.LoggedIn());
  env.Service().ReplyOnce("POST", "/UserProfile/GetUserProfile",
                          {.body = R"({"user":{"id":"42"},"player":{"id":"10"}})"});
  EXPECT_TRUE(AwaitOne(engine, Manager().Renew()));
  EXPECT_TRUE(restored.IsCurrent()) << "a renewal keeps the restored session's sign-in";
  Manager().Logout();
  EXPECT_FALSE(restored.IsCurrent());
}

TEST(SignInTicket, WithoutAnAccountStateATicketStaysCurrent) {
  TestEngine engine;
  ASSERT_EQ(AccountStateManager::Instance(), nullptr);
  const SignIn ticket = SignIn::Current();
  EXPECT_TRUE(ticket.IsCurrent());
  EXPECT_TRUE(ticket.Holds("a fetch"));
  AccountEnvironment env{engine};
  EXPECT_FALSE(ticket.IsCurrent()) << "an account state set up since";
}

class RenewTest : public AccountStateTest {
 protected:
  RenewTest() {
    Manager().Login(UniversalSdkType::Phone, Reply(42, "stored-token"));
    env.Restart();
    SdkEvents::RenewResultAction.Add([this](const AccountEventResult& r) { events.push_back({"renew", r}); });
    SdkEvents::LoginResultAction.Add([this](const AccountEventResult& r) { events.push_back({"login", r}); });
  }
  std::vector<std::pair<std::string, AccountEventResult>> events;
};

TEST_F(RenewTest, RenewingTheStoredSessionSignsTheUserInWithoutTouchingTheSession) {
  env.Service().ClearRequests();
  EXPECT_FALSE(AwaitOne(engine, Manager().Renew(UniversalSdkType::Guest)));
  EXPECT_EQ(env.Service().RequestCount(), 0u);
  EXPECT_TRUE(events.empty());

  env.Service().ReplyOnce("POST", "/UserProfile/GetUserProfile",
                          {.body = R"({"user":{"id":"43","phone":"+86 1"},"player":{"id":"10"}})"});
  const std::string stored = Stored();
  EXPECT_TRUE(AwaitOne(engine, Manager().Renew(UniversalSdkType::Email))) << "e-mail and phone renew each other";
  auto request = env.Service().Requests().at(0);
  EXPECT_EQ(request.Header("Authorization"), "Bearer stored-token");
  EXPECT_EQ(request.body, R"({"grantTypes":["Email","Guest"]})") << "every grant type of the distro";

  const auto& state = *Manager().State();
  EXPECT_TRUE(Manager().HasLoggedIn());
  EXPECT_EQ(state.User.Id, 43);
  EXPECT_EQ(state.CurrentLoginType, UniversalSdkType::Email);
  EXPECT_EQ(state.Session.Token, "stored-token");
  EXPECT_EQ(Stored(), stored) << "the stored entry stays";
  EXPECT_EQ(env.Manager()->Core().AgentAdaptor().AgentHub()->userInfo.UserId, "43");
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].first, "renew");
  EXPECT_EQ(events[1].first, "login");
  EXPECT_EQ(events[0].second, events[1].second) << "the same value";
  ASSERT_TRUE(events[0].second->IsOk());
  EXPECT_TRUE(events[0].second->Data().IsRenew);
  EXPECT_EQ(events[0].second->Data().SdkType, UniversalSdkType::Phone) << "the stored session's type";
}

TEST_F(RenewTest, ARefusedRenewalReportsTheServiceErrorAndABanMarksTheUser) {
  struct Case {
    std::string body;
    int32_t code;
    bool banned;
    int64_t time_left;
    int64_t id;
  };
  const Case cases[] = {
      {R"({"error":10004,"msg":"banned","errordetails":{"timeLeft":"3600","uid":"42"}})", 10004, true, 3600, 42},
      {R"({"error":10004,"msg":"banned"})", 10004, true, -1, 0},
      {R"({"error":10004,"errordetails":{"timeLeft":"soon","uid":"x"}})", 10004, true, -1, 0},
      {R"({"error":10001,"msg":"expired"})", 10001, false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    events.clear();
    Manager().State()->User = User{};
    env.Service().ReplyOnce("POST", "/UserProfile/GetUserProfile", {.status = 400, .body = c.body});
    EXPECT_FALSE(AwaitOne(engine, Manager().Renew()));
    const auto& user = Manager().State()->User;
    EXPECT_EQ(user.Banned, c.banned);
    EXPECT_EQ(user.RemainingBanTime, c.time_left);
    EXPECT_EQ(user.Id, c.id);
    ASSERT_EQ(events.size(), 1u) << "no login result for a failed renewal";
    ASSERT_FALSE(events[0].second->IsOk());
    const auto& fail = events[0].second->Error().Error;
    EXPECT_EQ(fail.ErrCode, c.code);
    EXPECT_TRUE(fail.IsRenew);
    EXPECT_EQ(fail.SdkType, UniversalSdkType::Phone);
    EXPECT_FALSE(Manager().HasLoggedIn());
  }
}

// A's renewal held until A signed out (and B signed in) changes nothing of what came after and
// raises nothing; with nothing in between it renews.
TEST_F(RenewTest, ARenewalAnsweredForASignInThatHasEndedChangesNothing) {
  const HttpReply renewed{.body = R"({"user":{"id":"42"},"player":{"id":"10"}})"};
  const HttpReply banned{.status = 400, .body = R"({"error":10004,"errordetails":{"timeLeft":"60","uid":"42"}})"};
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
      {"banned after B signed in", banned, true, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Manager().Login(UniversalSdkType::Phone, Reply(42, "token-a"));
    auto gate = std::make_shared<Platform::Testing::Gate>();
    env.Service().Handle("POST", "/UserProfile/GetUserProfile", [gate, reply = row.reply](const auto&) {
      gate->Pass();
      return reply;
    });
    Platform::Rx::Testing::Recorder<bool> answer;
    auto subscription = Manager().Renew().Subscribe(answer.Observe());
    ASSERT_TRUE(gate->WaitReached());
    if (row.signOut) Manager().Logout();
    if (row.signInB) Manager().Login(UniversalSdkType::Phone, Reply(43, "token-b"));
    const std::string stored = Stored();
    events.clear();
    gate->Open();
    ASSERT_TRUE(engine.RunUntil([&] { return answer.Ended(); }));
    EXPECT_EQ(answer.Values(), std::vector<bool>{!row.signOut});
    EXPECT_EQ(events.size(), row.signOut ? 0u : 2u);
    EXPECT_EQ(Manager().HasLoggedIn(), !row.signOut || row.signInB);
    EXPECT_EQ(Manager().State()->User.Id, row.signInB ? 43 : row.signOut ? 0 : 42);
    EXPECT_FALSE(Manager().State()->User.Banned);
    EXPECT_EQ(Manager().State()->Session.Token, row.signInB ? "token-b" : row.signOut ? "" : "token-a");
    EXPECT_EQ(Stored(), stored);
  }
}

TEST_F(RenewTest, ARenewalWithoutAnswerForTenSecondsFails) {
  env.Service().Reply("POST", "/UserProfile/GetUserProfile", {.action = HttpReply::Action::Stall});
  Platform::Rx::Testing::Recorder<bool> renewed;
  auto subscription = Manager().Renew().Subscribe(renewed.Observe());
  engine.RunFor(9.5);
  EXPECT_FALSE(renewed.Ended());
  ASSERT_TRUE(engine.RunUntil([&] { return renewed.Ended(); }));
  EXPECT_EQ(renewed.Values(), std::vector<bool>{false});
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].second->Error().Error.ErrCode, 0);
  EXPECT_EQ(events[0].second->Error().Error.ErrMsg, "");
}

TEST(AccountStateRules, WhatTheDistroAccepts) {
  struct Case {
    const char* name;
    const char* grants;  // the "grantTypes" member, or "" for none
    bool phone, email, guest, one_key_phone, register_phone, register_email, oauth_only;
    LoginPlaneType login_plane;
    RegisterPlaneType register_plane;
    bool closable;
  };
  const Case cases[] = {
      {"phone and e-mail", R"([{"type":"Password","allowLogin":2,"allowRegister":{"accountType":2}},{"type":"Guest"}])",
       true, true, true, false, true, true, false, LoginPlaneType::PhoneOrEmail, RegisterPlaneType::Email, true},
      {"e-mail only, forced", R"([{"type":"Password","allowLogin":0,"forceLogin":true,"enableOneKeyLogin":true,
          "allowRegister":{"accountType":1}}])",
       false, true, false, false, true, false, false, LoginPlaneType::EmailOnly, RegisterPlaneType::Phone, false},
      {"phone with one-key", R"([{"type":"Password","allowLogin":1,"enableOneKeyLogin":true,"allowRegister":{}}])",
       true, false, false, true, false, true, false, LoginPlaneType::PhoneOrEmail, RegisterPlaneType::Email, true},
      {"password without a register rule", R"([{"type":"Password","allowLogin":2}])", true, true, false, false, false,
       false, false, LoginPlaneType::PhoneOrEmail, RegisterPlaneType::Phone, true},
      {"channels only", R"([{"type":"Guest"},{"type":"GooglePlay"}])", false, false, true, false, false, false, true,
       LoginPlaneType::PhoneOrEmail, RegisterPlaneType::Phone, true},
      {"no grant list", "", false, false, false, false, false, false, true, LoginPlaneType::PhoneOrEmail,
       RegisterPlaneType::Phone, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestEngine engine;
    std::string grants = *c.grants ? std::string(R"("grantTypes":)") + c.grants + "," : "";
    AccountEnvironment env(engine, R"({"id":"7","distro":{"id":"d1",)" + grants + R"("buildConfig":{}}})");
    const auto& m = *env.Manager();
    EXPECT_EQ(m.AcceptLoginType(UniversalSdkType::Phone), c.phone);
    EXPECT_EQ(m.AcceptLoginType(UniversalSdkType::Email), c.email);
    EXPECT_EQ(m.AcceptLoginType(UniversalSdkType::Guest), c.guest);
    EXPECT_EQ(m.AcceptOneKeyLoginType(UniversalSdkType::Phone), c.one_key_phone);
    EXPECT_EQ(m.AcceptRegisterType(UniversalSdkType::Phone), c.register_phone);
    EXPECT_EQ(m.AcceptRegisterType(UniversalSdkType::Email), c.register_email);
    EXPECT_EQ(m.OnlyLoginByOAuth(), c.oauth_only);
    EXPECT_FALSE(m.AcceptLoginType(UniversalSdkType::Steam));
    EXPECT_EQ(m.State()->View.LoginPlaneType, c.login_plane);
    EXPECT_EQ(m.State()->View.RegisterPlaneType, c.register_plane);
    EXPECT_EQ(m.State()->View.Closable, c.closable);
  }
  using M = AccountStateManager;
  EXPECT_EQ(M::MatchAccountTypeByAccount(std::nullopt), UniversalSdkType::Unknown);
  EXPECT_EQ(M::MatchAccountTypeByAccount("a@b.cd"), UniversalSdkType::Email);
  EXPECT_EQ(M::MatchAccountTypeByAccount("+86 13800000000"), UniversalSdkType::Phone);
  EXPECT_EQ(M::MatchAccountTypeByAccount("13800000000"), UniversalSdkType::Unknown);
}

}  // namespace
}  // namespace Korvane::Services::Accounts::Sdk
