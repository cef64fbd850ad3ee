#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "accounts/sdk/password/account_sdk_controller.h"
#include "accounts/sdk/testing/password_flow_test.h"

namespace Korvane::Services::Accounts::Sdk {
namespace {

using Kind = Testing::UiRequest::Kind;
using Testing::kTestPhone;

// A password sign-in by e-mail only, so the window's login plane is EmailOnly.
constexpr const char* kEmailOnlyConfig =
    R"({"id":"7","name":"Test","version":"1.4.0","distro":{"id":"d1",)"
    R"("grantTypes":[{"type":"Password","allowLogin":0,"allowRegister":{"accountType":0}}]}})";
// A password sign-in by phone only.
constexpr const char* kPhoneOnlyConfig =
    R"({"id":"7","name":"Test","version":"1.4.0","distro":{"id":"d1",)"
    R"("grantTypes":[{"type":"Password","allowLogin":1,"allowRegister":{"accountType":1}}]}})";

class AccountFlowTest : public Testing::PasswordFlowTest {
 protected:
  using PasswordFlowTest::PasswordFlowTest;
};

TEST_F(AccountFlowTest, ResetChecksComeBeforeTheThrottle) {
  struct Case {
    std::function<Platform::Task<ResultPair>()> flow;
    std::string message;
    bool password_diff;
  };
  const Case cases[] = {
      {[] { return AccountSdkController::CommonChangePassword("abc", "Passw0rd", "Passw0rd", ""); }, "账号格式不正确",
       false},
      {[] { return AccountSdkController::EmailChangePassword("abc", "Passw0rd", "Passw0rd"); },
       "邮箱格式不正确，请输入正确的邮箱格式", false},
      {[] { return AccountSdkController::EmailChangePassword("a@b.cd", "Passw0rd", "Passw0rx"); },
       "两次输入密码不一致，请检查密码", true},
      {[] { return AccountSdkController::EmailChangePassword("a@b.cd", "short", "short"); },
       "密码不少于八个字符，必须包含字母和数字", false},
      {[] { return AccountSdkController::PhoneChangePassword("abc", "Passw0rd", "Passw0rd", "123456"); },
       "手机号格式不正确，请输入正确的手机号格式", false},
      {[] { return AccountSdkController::PhoneChangePassword(kTestPhone, "Passw0rd", "Passw0rd", "12345"); },
       "请输入您收到的六位数字验证码", false},
      {[] { return AccountSdkController::PhoneChangePassword(kTestPhone, "Passw0rd", "Passw0rx", "123456"); },
       "两次输入密码不一致，请检查密码", true},
  };
  for (int round = 0; round < 2; ++round) {  // refused input counts no click
    for (const auto& c : cases) {
      SCOPED_TRACE(c.message);
      ui.Clear();
      EXPECT_EQ(Await(c.flow()), ResultPair(false, c.message));
      EXPECT_EQ(ToastTexts(), std::vector<std::string>{c.message});
      EXPECT_TRUE(ui.Of(Kind::ShowLoading).empty());
      if (c.password_diff) {
        ASSERT_EQ(ui.Requests().size(), 2u);
        EXPECT_EQ(ui.Requests()[0].kind, Kind::PasswordDiff) << "marked before the toast";
      }
    }
  }
  EXPECT_TRUE(env.Service().Requests().empty());
}

TEST_F(AccountFlowTest, ResetsAreThrottledTogether) {
  env.Service().Reply("POST", "/UserAuth/ResetPasswordByPhone", {.body = "{}"});
  env.Service().Reply("POST", "/UserAuth/ResetPasswordByEmail", {.body = "{}"});
  EXPECT_EQ(Await(AccountSdkController::CommonChangePassword(kTestPhone, "Passw0rd", "Passw0rd", "123456")),
            ResultPair(true, "密码修改成功"));
  auto loading = ui.Of(Kind::ShowLoading);
  ASSERT_EQ(loading.size(), 1u);
  EXPECT_EQ(loading[0].seconds, 10);
  EXPECT_EQ(loading[0].ParentAs<std::string>(), "canvas");
  EXPECT_EQ(ui.Of(Kind::HideLoading).size(), 1u);
  EXPECT_EQ(ToastTexts(), std::vector<std::string>{"密码修改成功"});
  EXPECT_EQ(Await(AccountSdkController::CommonChangePassword("a@b.cd", "Passw0rd", "Passw0rd", "")).second,
            "已发送邮件到绑定的邮箱，请在邮箱中确认修改操作");

  ui.Clear();
  EXPECT_EQ(Await(AccountSdkController::EmailChangePassword("a@b.cd", "Passw0rd", "Passw0rd")),
            ResultPair(false, "操作频繁，请稍后重试"));
  loading = ui.Of(Kind::ShowLoading);
  ASSERT_EQ(loading.size(), 1u);
  EXPECT_EQ(loading[0].seconds, 5);
  EXPECT_EQ(loading[0].ParentAs<std::string>(), "cloud");
  EXPECT_EQ(ToastTexts(), std::vector<std::string>{"操作频繁，请稍后重试"});
  EXPECT_EQ(env.Service().Requests().size(), 2u);
}

TEST_F(AccountFlowTest, AResetOfNeitherKindOpensAndClosesItsWindow) {
  EXPECT_EQ(Await(AccountSdkController::BaseChangePassword("abc", "Passw0rd", "", nullptr)), ResultPair(false, ""));
  ASSERT_EQ(ui.Requests().size(), 2u);
  EXPECT_EQ(ui.Requests()[0].kind, Kind::ShowLoading);
  EXPECT_EQ(ui.Requests()[1].kind, Kind::HideLoading);
  EXPECT_TRUE(env.Service().Requests().empty());
}

class PhoneOnlyFlowTest : public AccountFlowTest {
 protected:
  PhoneOnlyFlowTest() : AccountFlowTest(kPhoneOnlyConfig) {}
};

TEST_F(PhoneOnlyFlowTest, AnEmailResetOnAPhoneOnlyDistroIsRefused) {
  EXPECT_EQ(Await(AccountSdkController::CommonChangePassword("a@b.cd", "Passw0rd", "Passw0rd", "")),
            ResultPair(false, "账号格式不正确"));
  EXPECT_TRUE(env.Service().Requests().empty());
}

TEST_F(AccountFlowTest, TheTwoBindingFlows) {
  EXPECT_EQ(Await(AccountSdkController::AccountBindPhone("abc", "pw", "123456")),
            ResultPair(false, "手机号格式不正确，请输入正确的手机号格式"));
  SignIn();
  const std::string bound = R"({"user":{"id":"42","phone":"+86 13800138000"},"player":{"id":"9"}})";
  env.Service().Reply("POST", "/UserProfile/UpdatePasswordAuthInfo", {.body = bound});

  EXPECT_EQ(Await(AccountSdkController::AccountBindPhone(kTestPhone, "pw", "123456")),
            ResultPair(true, "手机号绑定成功"));
  EXPECT_TRUE(ui.Dialogs().empty()) << "the quiet form";
  EXPECT_EQ(ToastTexts(), std::vector<std::string>{"手机号绑定成功"});

  EXPECT_TRUE(Await(AccountSdkController::EmailAccountBindPhone(kTestPhone, "pw", "123456")).first);
  ASSERT_EQ(ui.Dialogs().size(), 1u);
  ui.Dialogs()[0].Confirm();
  EXPECT_FALSE(Manager().HasLoggedIn()) << "the notice form signs out";
}

TEST_F(AccountFlowTest, AccountChangeChecks) {
  EXPECT_EQ(Await(AccountSdkController::CommonChangeAccount(kTestPhone, "pw", "123456", "")),
            ResultPair(false, "您尚未登录，请先登录"));
  SignIn();  // as "a@b.cd", without a phone
  Manager().State()->User.Phone = kTestPhone;
  struct Case {
    std::function<Platform::Task<ResultPair>()> flow;
    std::string message;
  };
  const Case cases[] = {
      {[] { return AccountSdkController::EmailChangeAccount("a@b.cd", "pw", "123456"); }, "邮箱已被使用"},
      {[] { return AccountSdkController::EmailChangeAccount("", "pw", "123456"); }, "邮箱已被使用"},
      {[] { return AccountSdkController::EmailChangeAccount("abc", "pw", "123456"); }, "邮箱已被使用"},
      {[] { return AccountSdkController::EmailChangeAccount("n@b.cd\n", "pw", "123456"); }, "邮箱已被使用"},
      {[] { return AccountSdkController::EmailChangeAccount("n@b.cd", "pw", "12345"); },
       "请输入您收到的六位数字验证码"},
      {[] { return AccountSdkController::EmailChangeAccount("n@b.cd", "", "123456"); }, "密码不能为空"},
      {[] { return AccountSdkController::PhoneChangeAccount("", "pw", "123456"); },
       "手机号格式不正确，请输入正确的手机号格式"},
      {[] { return AccountSdkController::PhoneChangeAccount(kTestPhone, "pw", "123456"); }, "请修改不同的手机号"},
      {[] { return AccountSdkController::PhoneChangeAccount("+86 13900139000", "pw", "1234567"); },
       "请输入您收到的六位数字验证码"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    ui.Clear();
    EXPECT_EQ(Await(c.flow()), ResultPair(false, c.message));
    EXPECT_EQ(ToastTexts(), std::vector<std::string>{c.message});
  }
  EXPECT_TRUE(env.Service().Requests().empty());

  env.Service().ReplyOnce("POST", "/UserProfile/UpdatePasswordAuthInfo", Refusal(8));
  ui.Clear();
  EXPECT_EQ(Await(AccountSdkController::CommonChangeAccount("+86 13900139000", "pw", "123456", "")),
            ResultPair(false, "该手机号被占用，请更换手机号"));
  EXPECT_EQ(ToastTexts(), std::vector<std::string>{"该手机号被占用，请更换手机号"});
}

class EmailOnlyFlowTest : public AccountFlowTest {
 protected:
  EmailOnlyFlowTest() : AccountFlowTest(kEmailOnlyConfig) {}
};

TEST_F(EmailOnlyFlowTest, AnEmailOnlyWindowChangesTheEmail) {
  SignIn();
  env.Service().ReplyOnce("POST", "/UserProfile/UpdatePasswordAuthInfo", {.body = R"({"user":{"id":"42"}})"});
  EXPECT_EQ(Await(AccountSdkController::CommonChangeAccount("n@b.cd", "pw", "123456", "")),
            ResultPair(true, "账户修改成功"));
  EXPECT_THAT(Sent("/UserProfile/UpdatePasswordAuthInfo").at(0).body,
              ::testing::StartsWith(R"({"updateInput":{"email":"n@b.cd"})"));
}

TEST_F(AccountFlowTest, UnbindMacUnbindsNothing) {
  EXPECT_EQ(Await(AccountSdkController::UnbindMac()), ResultPair(false, ""));
}

}  // namespace
}  // namespace Korvane::Services::Accounts::Sdk
