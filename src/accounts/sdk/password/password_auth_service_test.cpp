#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "accounts/sdk/password/account_sdk_controller.h"
#include "accounts/sdk/state/cache.h"
#include "accounts/sdk/text/email_util.h"
#include "accounts/sdk/password/password_auth_service.h"
#include "accounts/sdk/testing/password_flow_test.h"
#include "platform/engine/application.h"
#include "platform/engine/stored_settings.h"
#include "service_core/protected_text.h"

namespace Korvane::Services::Accounts::Sdk {
namespace {

using Kind = Testing::UiRequest::Kind;
using Platform::Testing::HttpReply;
using Testing::PasswordFlowTest;
using Platform::Testing::TestEngine;
using Testing::AccountEnvironment;
using Utils::CommonUiUtil;

constexpr const char* kPhone = Testing::kTestPhone;

// A distro whose password sign-in asks e-mail accounts for a phone.
constexpr const char* kPhoneRequiredConfig =
    R"({"id":"7","name":"Test","version":"1.4.0","distro":{"id":"d1",)"
    R"("grantTypes":[{"type":"Password","allowLogin":2,"allowRegister":{"accountType":1}},{"type":"Guest"}],)"
    R"("profiles":{"phone":{"editable":1,"required":true}}}})";

class PasswordServiceTest : public Testing::PasswordFlowTest {
 protected:
  using PasswordFlowTest::PasswordFlowTest;
  ResultPair Login(const std::string& account, bool activeCall = true) {
    return Await(Service().BaseLogin(account, "pass-word1", nullptr, activeCall));
  }
};

TEST_F(PasswordServiceTest, LoginSendsTheTrimmedPasswordAndRemembersTheAccount) {
  env.Service().ReplyOnce("POST", "/UserAuth/Login", {.body = AccountEnvironment::LoginReplyJson(42, "tok")});
  // Trimmed of Unicode white space too, as an input method's ideographic space.
  auto answer = Await(Service().BaseLogin("a@b.cd", " pass-word1\xE3\x80\x80", nullptr, true));
  EXPECT_EQ(answer, ResultPair(true, "登录成功"));
  EXPECT_EQ(Sent("/UserAuth/Login").at(0).body, R"({"loginType":"Email","account":"a@b.cd","password":"pass-word1"})");
  EXPECT_EQ(Manager().State()->View.LastLoginAccount, "a@b.cd");
  ASSERT_EQ(events.Logins().size(), 1u);
  EXPECT_TRUE(events.Logins()[0]->IsOk());
  EXPECT_EQ(events.Logins()[0]->Data().SdkType, UniversalSdkType::Email);
  EXPECT_FALSE(events.Logins()[0]->Data().IsRenew);
  ASSERT_EQ(ui.Toasts().size(), 1u);
  EXPECT_EQ(ui.Toasts()[0].text, "登录成功");
  EXPECT_FALSE(log.Contains("pass-word1"));
}

TEST_F(PasswordServiceTest, RefusedCredentialsForgetTheRememberedPairWhoeverAsked) {
  auto& cache = env.Core().Cache();
  const std::string stored_key = cache.StoredKey(std::string(Core::Libs::SdkCache::kLastLoginSuccessPassword));
  for (bool activeCall : {false, true}) {
    SCOPED_TRACE(activeCall);
    cache.SetLastLoginSuccessAccount("a@b.cd");
    cache.SetLastLoginSuccessPassword("remembered-secret");
    // Only the protected form is ever at rest.
    const std::string at_rest = Platform::StoredSettings::GetString(stored_key);
    EXPECT_TRUE(Core::Libs::ProtectedText::IsProtected(at_rest));
    EXPECT_THAT(at_rest, ::testing::Not(::testing::HasSubstr("remembered-secret")));
    ASSERT_EQ(cache.LastLoginSuccessPassword(), "remembered-secret");

    ui.Clear();
    events.Clear();
    env.Service().ReplyOnce("POST", "/UserAuth/Login", Refusal(10001));
    auto answer = Login("a@b.cd", activeCall);
    EXPECT_FALSE(answer.first);
    EXPECT_EQ(cache.LastLoginSuccessAccount(), "");
    EXPECT_EQ(cache.LastLoginSuccessPassword(), "");
    EXPECT_EQ(ui.Toasts().size(), 1u) << "the login notice shows either way";
    if (activeCall) {
      ASSERT_EQ(events.Logins().size(), 1u);
      const auto& failure = events.Logins()[0]->Error();
      EXPECT_EQ(failure.Error.ErrCode, 10001);
      EXPECT_EQ(failure.Error.SdkType, UniversalSdkType::Email);
      EXPECT_EQ(failure.Details.at("account"), "a@b.cd");
      EXPECT_EQ(failure.Error.OriginErrCode, "0");
    } else {
      EXPECT_TRUE(events.Logins().empty());
    }
  }
  EXPECT_FALSE(log.Contains("remembered-secret"));
}

class PhoneRequiredTest : public PasswordServiceTest {
 protected:
  PhoneRequiredTest() : PasswordServiceTest(kPhoneRequiredConfig) {}
};

TEST_F(PhoneRequiredTest, AnEmailAccountWithoutPhoneIsAskedToBindBeforeTheLoginIsAnnounced) {
  for (const std::string answer : {"later", "bind", "dialog closed"}) {
    SCOPED_TRACE(answer);
    ui.Clear();
    events.Clear();
    env.Service().ReplyOnce("POST", "/UserAuth/Login", {.body = AccountEnvironment::LoginReplyJson(42, "tok")});
    EXPECT_TRUE(Login("a@b.cd").first);
    auto dialogs = ui.Dialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].title, "警告");
    EXPECT_EQ(dialogs[0].option, CommonUiUtil::DialogOption::Both);
    EXPECT_TRUE(events.Logins().empty()) << "not before the player answered";
    if (answer == "bind") {
      dialogs[0].Confirm();
      auto views = ui.Of(Kind::BindPhone);
      ASSERT_EQ(views.size(), 1u);
      EXPECT_TRUE(events.Logins().empty()) << "not while the bind view is open";
      views[0].Confirm();  // the view has closed
    } else if (answer == "later") {
      dialogs[0].Cancel();
    } else {
      dialogs[0].Close();  // gone with neither button pressed
    }
    ASSERT_EQ(events.Logins().size(), 1u);
    EXPECT_TRUE(events.Logins()[0]->IsOk());

    // Answered after that sign-in ended: no binding view for nobody, and no login announced.
    ui.Clear();
    events.Clear();
    env.Service().ReplyOnce("POST", "/UserAuth/Login", {.body = AccountEnvironment::LoginReplyJson(42, "tok")});
    EXPECT_TRUE(Login("a@b.cd").first);
    dialogs = ui.Dialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    Service().Logout();
    if (answer == "bind") dialogs[0].Confirm();
    else if (answer == "later") dialogs[0].Cancel();
    else dialogs[0].Close();
    EXPECT_TRUE(ui.Of(Kind::BindPhone).empty());
    EXPECT_TRUE(events.Logins().empty());
    EXPECT_EQ(events.Logouts(), std::vector<bool>{true});
  }
  // Without activeCall there is no dialog.
  ui.Clear();
  env.Service().ReplyOnce("POST", "/UserAuth/Login", {.body = AccountEnvironment::LoginReplyJson(42, "tok")});
  EXPECT_TRUE(Login("a@b.cd", false).first);
  EXPECT_TRUE(ui.Dialogs().empty());
}

TEST_F(PasswordServiceTest, EmailRegistrationMailsALinkAndSignsNobodyIn) {
  env.Service().ReplyOnce("POST", "/UserAuth/RegisterByEmail", {.body = "{}"});
  auto answer = Await(Service().BaseRegister("new@b.cd", "", "Passw0rd", nullptr));
  const std::string content = "验证邮件已发送到邮箱：new@b.cd，请在1h内点击邮件中的链接完成注册";
  EXPECT_EQ(answer, ResultPair(true, content));
  EXPECT_EQ(Sent("/UserAuth/RegisterByEmail").at(0).body, R"({"email":"new@b.cd","password":"Passw0rd"})");
  EXPECT_EQ(Manager().State()->Status, LoginStatus::UnLogin);
  EXPECT_THAT(Utils::Cache::GetNewUsers(env.Core().Cache()).value_or(std::vector<std::string>{}),
              ::testing::Contains("new@b.cd"));
  ASSERT_EQ(events.SignUps().size(), 1u);
  EXPECT_EQ(events.SignUps()[0]->Data().SdkType, UniversalSdkType::Email);
  EXPECT_FALSE(events.SignUps()[0]->Data().IsRenew);
  auto dialogs = ui.Dialogs();
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].option, CommonUiUtil::DialogOption::OnlyAgreeBtn);
  EXPECT_EQ(dialogs[0].ParentAs<std::string>(), "canvas");
  dialogs[0].Confirm();
  ASSERT_EQ(ui.Of(Kind::OpenUrl).size(), 1u);
  EXPECT_EQ(ui.Of(Kind::OpenUrl)[0].text, Utils::EmailUtil::GetEmailMainUrl("new@b.cd"));
  EXPECT_FALSE(log.Contains("Passw0rd"));
}

TEST_F(PasswordServiceTest, PhoneRegistrationRemembersTheNumberAndSaysIsRenew) {
  env.Service().ReplyOnce("POST", "/UserAuth/RegisterByPhone",
                          {.body = R"({"session":{"token":"unused"},"user":{"id":"5","phone":"+86 13800138000"}})"});
  auto answer = Await(Service().BaseRegister(kPhone, "123456", "Passw0rd", nullptr));
  EXPECT_EQ(answer, ResultPair(true, "注册成功"));
  EXPECT_EQ(Sent("/UserAuth/RegisterByPhone").at(0).body,
            R"({"phone":"+86 13800138000","password":"Passw0rd","verification_code":"123456"})");
  EXPECT_EQ(Manager().State()->Status, LoginStatus::RegisteSuccess);
  EXPECT_TRUE(Manager().State()->Session.Token.empty()) << "registration does not sign in";
  EXPECT_THAT(*Utils::Cache::GetNewUsers(env.Core().Cache()), ::testing::Contains(kPhone));
  ASSERT_EQ(events.SignUps().size(), 1u);
  EXPECT_EQ(events.SignUps()[0]->Data().SdkType, UniversalSdkType::Phone);
  EXPECT_TRUE(events.SignUps()[0]->Data().IsRenew);
  EXPECT_FALSE(log.Contains("123456"));
  EXPECT_TRUE(log.Contains("Regeiste  +86 138****8000"));
  EXPECT_FALSE(log.Contains("13800138000"));
}

TEST_F(PasswordServiceTest, RegistrationRefusalsHaveTheirTexts) {
  struct Case {
    const char* account;
    const char* route;
    int32_t error;
    std::string message;
  };
  const Case cases[] = {
      {"new@b.cd", "/UserAuth/RegisterByEmail", 1, "该账号已经被注册了"},
      {"new@b.cd", "/UserAuth/RegisterByEmail", 3, "无法连接到服务器，请稍后重试"},
      {"new@b.cd", "/UserAuth/RegisterByEmail", 2, "注册失败:未知错误"},
      {kPhone, "/UserAuth/RegisterByPhone", 1, "该账号已经被注册了"},
      {kPhone, "/UserAuth/RegisterByPhone", 3, "无法连接到服务器，请稍后重试"},
      {kPhone, "/UserAuth/RegisterByPhone", 2, ""},  // the key has no translation here
      {kPhone, "/UserAuth/RegisterByPhone", 9, "注册失败:未知错误"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.route) + " " + std::to_string(c.error));
    events.Clear();
    env.Service().ReplyOnce("POST", c.route, Refusal(c.error));
    EXPECT_EQ(Await(Service().BaseRegister(c.account, "123456", "Passw0rd", nullptr)), ResultPair(false, c.message));
    EXPECT_EQ(Manager().State()->Status, LoginStatus::Registing) << "a failed registration stays Registing";
    ASSERT_EQ(events.SignUps().size(), 1u);
    EXPECT_EQ(events.SignUps()[0]->Error().Error.ErrCode, c.error);
    EXPECT_EQ(events.SignUps()[0]->Error().Error.ErrMsg, "server says no");
  }
}

TEST_F(PasswordServiceTest, RegistrationOfAnUnknownKind) {
  EXPECT_EQ(Await(Service().BaseRegister("abc", "", "Passw0rd", nullptr)),
            ResultPair(false, "当前配置不支持此账号类型进行注册"));
  EXPECT_TRUE(env.Service().Requests().empty());
}

TEST(PasswordServiceOAuthOnlyTest, RegistrationOfAnUnknownKindWithoutPasswordLogin) {
  TestEngine engine;
  AccountEnvironment env(engine, R"({"id":"7","name":"Test","version":"1.0.0","distro":{"id":"d1",)"
                                 R"("grantTypes":[{"type":"Guest"}]}})");
  auto answer = Testing::AwaitTask(engine, AccountSdkController::_agent().BaseRegister("abc", "", "pw", nullptr));
  EXPECT_EQ(answer, ResultPair(false, ""));
}

TEST_F(PasswordServiceTest, CodesAnswerOneTextForEveryFailure) {
  env.Service().Reply("POST", "/UserAuth/SendVerificationCode", {.body = "{}"});
  env.Service().Reply("POST", "/UserAuth/ValidateVerificationCode", {.body = "{}"});
  EXPECT_EQ(Await(Service().SendSmsCode(kPhone, nullptr)), ResultPair(true, "验证码已发送"));
  EXPECT_EQ(Await(Service().SendEmailVerificationCode("a@b.cd", nullptr)), ResultPair(true, "验证码已发送"));
  EXPECT_EQ(Await(Service().VerifySmsCode(kPhone, "654321", nullptr)), ResultPair(true, "验证成功"));
  auto sent = Sent("/UserAuth/SendVerificationCode");
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].body, R"({"type":2,"account":"+86 13800138000"})");
  EXPECT_EQ(sent[1].body, R"({"type":1,"account":"a@b.cd"})");
  EXPECT_EQ(Sent("/UserAuth/ValidateVerificationCode").at(0).body, R"({"account":"+86 13800138000","code":"654321"})");
  EXPECT_FALSE(log.Contains("654321"));
  EXPECT_TRUE(log.Contains("VerifySmsCode +86 138****8000"));
  EXPECT_FALSE(log.Contains("13800138000"));
  EXPECT_FALSE(log.Contains("a@b.cd"));

  // A refusal and a device without network answer the same texts.
  env.Service().Reply("POST", "/UserAuth/SendVerificationCode", Refusal(1));
  env.Service().Reply("POST", "/UserAuth/ValidateVerificationCode", Refusal(1));
  for (bool offline : {false, true}) {
    SCOPED_TRACE(offline ? "offline" : "refused");
    if (offline) Platform::Application::SetInternetReachability(Platform::NetworkReachability::NotReachable);
    EXPECT_EQ(Await(Service().SendSmsCode(kPhone, nullptr)), ResultPair(false, "未知错误"));
    EXPECT_EQ(Await(Service().SendEmailVerificationCode("a@b.cd", nullptr)), ResultPair(false, "未知错误"));
    EXPECT_EQ(Await(Service().VerifySmsCode(kPhone, "654321", nullptr)),
              ResultPair(false, "验证码错误，请重新获取验证码"));
  }
}

TEST_F(PasswordServiceTest, PasswordResets) {
  struct Case {
    bool by_phone;
    HttpReply reply;
    ResultPair answer;
  };
  const Case cases[] = {
      {false, {.body = "{}"}, {true, "已发送邮件到绑定的邮箱，请在邮箱中确认修改操作"}},
      {false, Refusal(1), {false, "该账号未注册，请注册后重试"}},
      {false, Refusal(2), {false, "重置密码失败：系统邮件无法送达到该邮箱，请联系客服人员"}},
      {false, Refusal(3), {false, "重置密码失败:未知错误"}},
      {true, {.body = "{}"}, {true, "密码修改成功"}},
      {true, Refusal(1), {false, "该账号未注册，请注册后重试"}},
      {true, Refusal(3), {false, "重置密码失败：验证码错误"}},
      {true, Refusal(2), {false, "手机重置密码失败"}},
      {true, Refusal(4), {false, "重置密码失败:未知错误"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer.second);
    ui.Clear();
    env.Service().ReplyOnce("POST", c.by_phone ? "/UserAuth/ResetPasswordByPhone" : "/UserAuth/ResetPasswordByEmail",
                            c.reply);
    auto task = c.by_phone ? Service().ResetPasswordByPhone(kPhone, "NewPassw0rd", "123456", nullptr)
                           : Service().ResetPasswordByEmail("a@qq.com", "NewPassw0rd", nullptr);
    EXPECT_EQ(Await(task), c.answer);
    ASSERT_EQ(ui.Dialogs().size(), c.answer.first ? 1u : 0u);
    if (c.answer.first) {
      EXPECT_EQ(ui.Dialogs()[0].ParentAs<std::string>(), "cloud");
      EXPECT_EQ(ui.Dialogs()[0].text, c.answer.second);
      ui.Dialogs()[0].Confirm();
      EXPECT_EQ(ui.Of(Kind::OpenUrl).size(), c.by_phone ? 0u : 1u) << "the e-mail notice opens the mail page";
    }
  }
  EXPECT_EQ(Sent("/UserAuth/ResetPasswordByPhone").at(0).body,
            R"({"phone":"+86 13800138000","password":"NewPassw0rd","code":"123456"})");
  EXPECT_FALSE(log.Contains("NewPassw0rd"));
}

TEST_F(PasswordServiceTest, PhoneBindingNeedsASessionAndUpdatesTheUser) {
  EXPECT_EQ(Await(Service().EmailAccountBindPhone(kPhone, "pw", "123456", true, true, nullptr)),
            ResultPair(false, "您尚未登录，请先登录"));
  EXPECT_TRUE(env.Service().Requests().empty());

  SignIn();
  const std::string bound = R"({"user":{"id":"42","phone":"+86 13800138000"},"player":{"id":"9"}})";
  env.Service().ReplyOnce("POST", "/UserProfile/UpdatePasswordAuthInfo", {.body = bound});
  EXPECT_EQ(Await(Service().EmailAccountBindPhone(kPhone, "pw", "123456", true, false, nullptr)),
            ResultPair(true, "手机号绑定成功"));
  EXPECT_EQ(Sent("/UserProfile/UpdatePasswordAuthInfo").at(0).body,
            R"({"updateInput":{"phone":"+86 13800138000"},"doubleCheck":{"password":"pw","verificationBy":0,)"
            R"("verificationCode":"123456"}})");
  EXPECT_EQ(Manager().State()->User.Phone, kPhone);
  EXPECT_TRUE(ui.Dialogs().empty()) << "no dialog, so no sign-out, even with autoLogout";
  EXPECT_TRUE(Manager().HasLoggedIn());

  env.Service().ReplyOnce("POST", "/UserProfile/UpdatePasswordAuthInfo", {.body = bound});
  EXPECT_TRUE(Await(Service().EmailAccountBindPhone(kPhone, "pw", "123456", true, true, nullptr)).first);
  ASSERT_EQ(ui.Dialogs().size(), 1u);
  EXPECT_EQ(ui.Dialogs()[0].ParentAs<std::string>(), "cloud");
  ui.Dialogs()[0].Confirm();
  EXPECT_FALSE(Manager().HasLoggedIn()) << "its button signs out";
  EXPECT_EQ(events.Logouts(), std::vector<bool>{true});
}

TEST_F(PasswordServiceTest, PhoneBindingRefusalsHaveTheirTexts) {
  SignIn();
  const std::pair<int32_t, std::string> table[] = {
      {1, "绑定手机号失败:缺少验证码"},
      {2, "绑定手机号失败:缺少密码"},
      {3, "绑定手机号失败:无效的账号类型"},
      {4, "验证码错误，请重新获取验证码"},
      {5, "绑定手机号失败:账号或密码错误"},
      {6, "绑定手机号失败:该邮箱账户已被绑定"},
      {7, "绑定手机号失败:该手机号被占用,请更换手机号"},
      {8, "该手机号被占用，请更换手机号"},
      {0, "绑定手机号失败:未知错误"},
      {9, "绑定手机号失败:未知错误"},
  };
  for (const auto& [code, message] : table) {
    SCOPED_TRACE(code);
    env.Service().ReplyOnce("POST", "/UserProfile/UpdatePasswordAuthInfo", Refusal(code));
    EXPECT_EQ(Await(Service().EmailAccountBindPhone(kPhone, "pw", "123456", false, true, nullptr)),
              ResultPair(false, message));
  }
  EXPECT_FALSE(Manager().State()->User.Phone.has_value());
}

TEST_F(PasswordServiceTest, AccountChange) {
  EXPECT_EQ(Await(Service().BaseChangeAccount("n@b.cd", "pw", "123456", nullptr)),
            ResultPair(false, "您尚未登录，请先登录"));
  SignIn();
  struct Case {
    std::string account;
    HttpReply reply;
    ResultPair answer;
  };
  const Case cases[] = {
      {"n@b.cd", Refusal(4), {false, "验证码错误，请重新获取验证码"}},
      {"n@b.cd", Refusal(5), {false, "密码错误"}},
      {kPhone, Refusal(8), {false, "该手机号被占用，请更换手机号"}},
      {"n@b.cd", Refusal(8), {false, "该邮箱被占用，请更换邮箱"}},
      {"abc", Refusal(8), {false, ""}},
      {"n@b.cd", Refusal(1), {false, "修改账户失败:未知错误"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.account + " " + c.reply.body);
    env.Service().ReplyOnce("POST", "/UserProfile/UpdatePasswordAuthInfo", c.reply);
    EXPECT_EQ(Await(Service().BaseChangeAccount(c.account, "pw", "123456", nullptr)), c.answer);
  }
  auto sent = Sent("/UserProfile/UpdatePasswordAuthInfo");
  EXPECT_THAT(sent[0].body, ::testing::StartsWith(R"({"updateInput":{"email":"n@b.cd"},)"));
  EXPECT_THAT(sent[2].body, ::testing::StartsWith(R"({"updateInput":{"phone":"+86 13800138000"},)"));
  EXPECT_THAT(sent[4].body, ::testing::StartsWith(R"({"updateInput":{},)"));

  env.Service().ReplyOnce("POST", "/UserProfile/UpdatePasswordAuthInfo", {.body = R"({"user":{"id":"42"}})"});
  EXPECT_EQ(Await(Service().BaseChangeAccount("n@b.cd", "pw", "123456", nullptr)), ResultPair(true, "账户修改成功"));
  EXPECT_EQ(Manager().State()->User.Email, "a@b.cd") << "the state is left alone";
  ASSERT_EQ(ui.Dialogs().size(), 1u);
  ui.Dialogs()[0].Confirm();
  EXPECT_FALSE(Manager().HasLoggedIn());
}

TEST_F(PasswordServiceTest, LogoutAlwaysSucceeds) {
  EXPECT_EQ(Service().Logout(), ResultPair(true, "退出登录成功"));
  SignIn();
  EXPECT_EQ(Service().Logout(), ResultPair(true, "退出登录成功"));
  EXPECT_FALSE(Manager().HasLoggedIn());
  EXPECT_EQ(events.Logouts(), (std::vector<bool>{true}));
  EXPECT_TRUE(log.Contains("Logout end (True, 退出登录成功)"));
}

}  // namespace
}  // namespace Korvane::Services::Accounts::Sdk
