#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "accounts/sdk/password/account_sdk_controller.h"
#include "accounts/sdk/testing/password_flow_test.h"

namespace Korvane::Services::Accounts::Sdk {
namespace {

using Halvern::Config::LoginType;
using Kind = Testing::UiRequest::Kind;
using Testing::AccountEnvironment;
using Testing::kTestPhone;

class LoginFlowTest : public Testing::PasswordFlowTest {};

TEST_F(LoginFlowTest, InputChecks) {
  struct AccountCase {
    std::string text;
    bool valid;
    LoginType kind;
  };
  const AccountCase accounts[] = {
      {kTestPhone, true, LoginType::Phone},
      {"a@b.cd", true, LoginType::Email},
      {"13800138000", false, LoginType::Unknown},  // a phone account needs "+86 " in front
      {"abc", false, LoginType::Unknown},
  };
  for (const auto& c : accounts) {
    SCOPED_TRACE(c.text);
    std::string message = "kept";
    EXPECT_EQ(AccountSdkController::CheckAccountValid(c.text, message), std::make_pair(c.valid, c.kind));
    EXPECT_EQ(message, c.valid ? "kept" : "账号格式不正确");
  }
  const std::pair<std::string, std::string> passwords[] = {
      {"", "密码格式错误，请确保密码中不含空格"},
      {"      ", "密码格式错误，请确保密码中不含空格"},
      // Ideographic, no-break and thin spaces are blank too.
      {"\xE3\x80\x80\xE3\x80\x80\xE3\x80\x80\xE3\x80\x80\xE3\x80\x80\xE3\x80\x80", "密码格式错误，请确保密码中不含空格"},
      {"\xC2\xA0\xE2\x80\x89\xC2\xA0\xE2\x80\x89\xC2\xA0\xE2\x80\x89", "密码格式错误，请确保密码中不含空格"},
      {"12345", "密码长度过短，至少需要6位"},
      {"123456", ""},
      {"12 456", ""},
      {"12\xE3\x80\x80" "456", ""},  // white space inside passes
      {std::string(32, 'a'), ""},
      {std::string(33, 'a'), "密码长度过长，不能超过32位"},
      {"密码密码密码", ""},  // six characters, eighteen bytes
  };
  for (const auto& [password, expected] : passwords) {
    SCOPED_TRACE(password);
    std::string message;
    EXPECT_EQ(AccountSdkController::CheckLoginPasswordValid(password, message), expected.empty());
    EXPECT_EQ(message, expected);
  }
}

TEST_F(LoginFlowTest, InvalidInputNeverReachesTheService) {
  struct Case {
    std::string account, password, reason, message;
  };
  const Case cases[] = {
      {kTestPhone, "12345", "InvalidPassword", "密码长度过短，至少需要6位"},
      {"abc", "", "InvalidAccount&Password", "密码格式错误，请确保密码中不含空格"},
      {"abc", "pass-word1", "InvalidAccount", "账号格式不正确"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    ui.Clear();
    events.Clear();
    EXPECT_EQ(Await(AccountSdkController::EmailOrPhoneLogin(c.account, c.password)), ResultPair(false, c.message));
    ASSERT_EQ(events.Logins().size(), 1u);
    EXPECT_EQ(events.Logins()[0]->Error().Error.ErrMsg, c.reason);
    EXPECT_EQ(events.Logins()[0]->Error().Error.ErrCode, 0);
    EXPECT_EQ(ToastTexts(), std::vector<std::string>{c.message});
    EXPECT_EQ(ui.Toasts()[0].ParentAs<std::string>(), "canvas");
  }
  EXPECT_EQ(events.Logins()[0]->Error().Error.SdkType, UniversalSdkType::Unknown);
  EXPECT_TRUE(env.Service().Requests().empty());
}

TEST_F(LoginFlowTest, ALoginUnderItsOwnLoadingWindow) {
  env.Service().ReplyOnce("POST", "/UserAuth/Login", {.body = AccountEnvironment::LoginReplyJson(42, "tok")});
  EXPECT_EQ(Await(AccountSdkController::EmailOrPhoneLogin("a@b.cd", "pass-word1")), ResultPair(true, "登录成功"));
  const auto& shown = ui.Requests();
  ASSERT_GE(shown.size(), 3u);
  EXPECT_EQ(shown.front().kind, Kind::ShowLoading);
  EXPECT_EQ(shown.front().seconds, 15);
  EXPECT_EQ(shown.back().kind, Kind::HideLoading);
  EXPECT_EQ(ToastTexts(), std::vector<std::string>{"登录成功"}) << "only the login notice";
  EXPECT_TRUE(Manager().HasLoggedIn());
}

TEST_F(LoginFlowTest, RepeatedLoginClicksAreFrozen) {
  env.Service().Reply("POST", "/UserAuth/Login", Refusal(10001));
  for (int i = 0; i < 2; ++i) Await(AccountSdkController::BaseLogin(kTestPhone, "pass-word1", nullptr, true));
  engine.Advance(1);
  ui.Clear();
  events.Clear();
  env.Service().ClearRequests();

  EXPECT_EQ(Await(AccountSdkController::BaseLogin(kTestPhone, "pass-word1", nullptr, true)),
            ResultPair(false, "操作频繁，请稍后重试"));
  EXPECT_TRUE(env.Service().Requests().empty());
  ASSERT_EQ(ui.Requests().size(), 1u) << "a blocking window and no toast";
  EXPECT_EQ(ui.Requests()[0].kind, Kind::ShowLoading);
  EXPECT_EQ(ui.Requests()[0].seconds, 5);
  EXPECT_EQ(ui.Requests()[0].ParentAs<std::string>(), "canvas");
  ASSERT_EQ(events.Logins().size(), 1u);
  EXPECT_EQ(events.Logins()[0]->Error().Error.ErrMsg, "FrequentClick");
  EXPECT_EQ(events.Logins()[0]->Error().Error.SdkType, UniversalSdkType::Phone);
}

TEST_F(LoginFlowTest, DefaultLoginUsesTheRememberedPair) {
  EXPECT_EQ(Await(AccountSdkController::DefaultLogin()), ResultPair(false, "默认登录失败：没有缓存数据"));
  EXPECT_EQ(ToastTexts(), std::vector<std::string>{"默认登录失败：没有缓存数据"});
  EXPECT_TRUE(env.Service().Requests().empty());

  env.Core().Cache().SetLastLoginSuccessAccount("a@b.cd");
  env.Core().Cache().SetLastLoginSuccessPassword("remembered-1");
  env.Service().ReplyOnce("POST", "/UserAuth/Login", {.body = AccountEnvironment::LoginReplyJson(42, "tok")});
  EXPECT_TRUE(Await(AccountSdkController::DefaultLogin()).first);
  EXPECT_THAT(Sent("/UserAuth/Login").at(0).body, ::testing::HasSubstr(R"("password":"remembered-1")"));
  EXPECT_FALSE(log.Contains("remembered-1"));
}

TEST_F(LoginFlowTest, LogoutAllOfAPasswordAccount) {
  EXPECT_EQ(AccountSdkController::LogoutAll(), ResultPair(true, "退出登录成功"));
  EXPECT_TRUE(ui.Requests().empty()) << "nobody signed in: nothing shows";
  EXPECT_TRUE(events.Logouts().empty());

  SignIn();
  EXPECT_EQ(AccountSdkController::LogoutAll(), ResultPair(true, "退出登录成功"));
  EXPECT_FALSE(Manager().HasLoggedIn());
  EXPECT_EQ(events.Logouts(), std::vector<bool>{true});
  ASSERT_EQ(ui.Requests().size(), 3u);
  EXPECT_EQ(ui.Requests()[0].kind, Kind::ShowLoading);
  EXPECT_EQ(ui.Requests()[0].seconds, 1);
  EXPECT_EQ(ui.Requests()[1].kind, Kind::HideLoading);
  EXPECT_EQ(ui.Requests()[2].text, "退出登录成功");
}

TEST_F(LoginFlowTest, ExternalLogoutOfAPasswordAccountRaisesNoEvent) {
  SignIn();
  AccountSdkController::ExternalLogout();
  EXPECT_FALSE(Manager().HasLoggedIn());
  EXPECT_TRUE(Manager().State()->Session.Token.empty());
  EXPECT_TRUE(events.Logouts().empty());
  EXPECT_EQ(ToastTexts(), std::vector<std::string>{"退出登录成功"});
  EXPECT_TRUE(ui.Of(Kind::ShowLoading).empty());
}

}  // namespace
}  // namespace Korvane::Services::Accounts::Sdk
