#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "accounts/sdk/password/account_sdk_controller.h"
#include "accounts/sdk/testing/password_flow_test.h"
#include "platform/base/errors.h"

namespace Korvane::Services::Accounts::Sdk {
namespace {

using Kind = Testing::UiRequest::Kind;
using Testing::kTestPhone;

class RegisterFlowTest : public Testing::PasswordFlowTest {
 protected:
  // Opens the send-code dialog for kTestPhone; the flow waits for the player.
  Platform::Task<ResultPair> OpenSendCodeDialog() {
    ui.Clear();
    auto flow = AccountSdkController::SendSmsCode(kTestPhone);
    EXPECT_FALSE(flow.IsCompleted());
    return flow;
  }
  Testing::UiRequest Dialog() {
    auto dialogs = ui.Dialogs();
    EXPECT_EQ(dialogs.size(), 1u);
    return dialogs.empty() ? Testing::UiRequest{} : dialogs.back();
  }
};

TEST_F(RegisterFlowTest, DifferentPasswordsStopBeforeTheThrottle) {
  EXPECT_EQ(Await(AccountSdkController::BaseRegeiste("new@b.cd", "", "Passw0rd", "Passw0rx", nullptr)),
            ResultPair(false, "两次输入密码不一致，请检查密码"));
  EXPECT_EQ(ui.Of(Kind::PasswordDiff).size(), 1u);
  EXPECT_TRUE(ui.Toasts().empty());
  ASSERT_EQ(events.SignUps().size(), 1u);
  EXPECT_EQ(events.SignUps()[0]->Error().Error.ErrMsg, "PasswordDifferent");
  EXPECT_EQ(events.SignUps()[0]->Error().Error.SdkType, UniversalSdkType::Email);

  // The refused attempt counted no click: two registrations pass, the third is frozen.
  env.Service().Reply("POST", "/UserAuth/RegisterByEmail", Refusal(1));
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(Await(AccountSdkController::BaseRegeiste("new@b.cd", "", "Passw0rd", "Passw0rd", nullptr)).second,
              "该账号已经被注册了");
  events.Clear();
  EXPECT_EQ(Await(AccountSdkController::BaseRegeiste("new@b.cd", "", "Passw0rd", "Passw0rd", nullptr)),
            ResultPair(false, "操作频繁，请稍后重试"));
  EXPECT_EQ(Sent("/UserAuth/RegisterByEmail").size(), 2u);
  ASSERT_EQ(events.SignUps().size(), 1u);
  EXPECT_EQ(events.SignUps()[0]->Error().Error.ErrMsg, "FrequentClick");
}

TEST_F(RegisterFlowTest, InvalidRegistrationsNeverReachTheService) {
  struct Case {
    std::function<Platform::Task<ResultPair>()> flow;
    std::string message;
    const char* reason;  // none: no event
    UniversalSdkType kind;
    std::string detail_account;
  };
  const Case cases[] = {
      {[] { return AccountSdkController::EmailRegiste("abc", "", "Passw0rd", "Passw0rd"); },
       "邮箱格式不正确，请输入正确的邮箱格式", "InvalidEmail", UniversalSdkType::Email, "abc"},
      {[] { return AccountSdkController::EmailRegiste("n@b.cd\n", "", "Passw0rd", "Passw0rd"); },
       "邮箱格式不正确，请输入正确的邮箱格式", "InvalidEmail", UniversalSdkType::Email, "n@b.cd\n"},
      {[] { return AccountSdkController::EmailRegiste("n@b.cd", "", "short", "short"); },
       "密码不少于八个字符，必须包含字母和数字", "InvalidPassword", UniversalSdkType::Email, "n@b.cd"},
      {[] { return AccountSdkController::PhoneRegiste("abc", "123456", "Passw0rd", "Passw0rd"); }, "账号格式不正确",
       "InvalidAccount", UniversalSdkType::Phone, ""},
      {[] { return AccountSdkController::PhoneRegiste("abc", "123456", "short", "short"); },
       "密码不少于八个字符，必须包含字母和数字", "InvalidAccount&Password", UniversalSdkType::Phone, ""},
      {[] { return AccountSdkController::PhoneRegiste("n@b.cd", "123456", "Passw0rd", "Passw0rd"); },
       "手机号格式不正确，请输入正确的手机号格式", nullptr, UniversalSdkType::Phone, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    ui.Clear();
    events.Clear();
    EXPECT_EQ(Await(c.flow()), ResultPair(false, c.message));
    EXPECT_EQ(ToastTexts(), std::vector<std::string>{c.message});
    if (!c.reason) {
      EXPECT_TRUE(events.SignUps().empty());
      continue;
    }
    ASSERT_EQ(events.SignUps().size(), 1u);
    const auto& failure = events.SignUps()[0]->Error();
    EXPECT_EQ(failure.Error.ErrMsg, c.reason);
    EXPECT_EQ(failure.Error.SdkType, c.kind);
    if (!c.detail_account.empty()) EXPECT_EQ(failure.Details.at("account"), c.detail_account);
  }
  EXPECT_TRUE(env.Service().Requests().empty());
}

TEST_F(RegisterFlowTest, PhoneRegistrationThroughTheFlow) {
  env.Service().ReplyOnce("POST", "/UserAuth/RegisterByPhone",
                          {.body = R"({"user":{"id":"5","phone":"+86 13800138000"}})"});
  EXPECT_EQ(Await(AccountSdkController::CommonRegiste(kTestPhone, "123456", "Passw0rd", "Passw0rd")),
            ResultPair(true, "注册成功"));
  EXPECT_EQ(ToastTexts(), std::vector<std::string>{"注册成功"});
  auto loading = ui.Of(Kind::ShowLoading);
  ASSERT_EQ(loading.size(), 1u);
  EXPECT_EQ(loading[0].seconds, 15);
  EXPECT_EQ(ui.Of(Kind::HideLoading).size(), 1u);

  // A bare mainland number is routed to the phone flow, which wants the "+86 " form.
  EXPECT_EQ(Await(AccountSdkController::CommonRegiste("13800138000", "123456", "Passw0rd", "Passw0rd")),
            ResultPair(false, "账号格式不正确"));
  auto other = AccountSdkController::CommonRegiste("player-1", "", "Passw0rd", "Passw0rd");
  ASSERT_TRUE(other.IsFaulted());
  EXPECT_THROW(std::rethrow_exception(other.Exception()), Platform::NotImplementedException);
}

TEST_F(RegisterFlowTest, SendingAnSmsCodeIsConfirmedFirst) {
  env.Service().Reply("POST", "/UserAuth/SendVerificationCode", {.body = "{}"});
  auto flow = OpenSendCodeDialog();
  auto dialog = Dialog();
  EXPECT_EQ(dialog.kind, Kind::LabelledDialog);
  EXPECT_EQ(dialog.ParentAs<std::string>(), "cloud");
  EXPECT_EQ(dialog.title, "确认手机号码");
  EXPECT_EQ(dialog.text, "我们将发送验证码短信到这个号码  +86 13800138000");
  EXPECT_EQ(dialog.confirm.first, "确定");
  EXPECT_EQ(dialog.cancel.first, "取消");
  EXPECT_TRUE(env.Service().Requests().empty());

  dialog.Confirm();
  EXPECT_EQ(Await(flow), ResultPair(true, "验证码已发送"));
  EXPECT_EQ(Sent("/UserAuth/SendVerificationCode").size(), 1u);
  auto loading = ui.Of(Kind::ShowLoading);
  ASSERT_EQ(loading.size(), 1u);
  EXPECT_EQ(loading[0].seconds, 15);
  EXPECT_EQ(loading[0].ParentAs<std::string>(), "cloud");
  EXPECT_EQ(ui.Of(Kind::HideLoading).size(), 1u);
  ASSERT_EQ(ui.Of(Kind::WaitSms).size(), 1u);
  EXPECT_EQ(ui.Of(Kind::WaitSms)[0].seconds, 60);
  EXPECT_EQ(ToastTexts(), std::vector<std::string>{"验证码已发送"});

  // Again inside the freeze: a short blocking window, the too-often toast, nothing sent.
  engine.Advance(30);
  flow = OpenSendCodeDialog();
  Dialog().Confirm();
  EXPECT_EQ(Await(flow), ResultPair(false, "操作频繁，请稍后重试"));
  EXPECT_EQ(Sent("/UserAuth/SendVerificationCode").size(), 1u);
  loading = ui.Of(Kind::ShowLoading);
  ASSERT_EQ(loading.size(), 1u);
  EXPECT_GE(loading[0].seconds, 1);
  EXPECT_LT(loading[0].seconds, 2);
  EXPECT_EQ(ToastTexts(), std::vector<std::string>{"操作频繁，请稍后重试"});

  // The e-mail code shares the tag.
  ui.Clear();
  EXPECT_EQ(Await(AccountSdkController::SendEmailCode("a@b.cd")), ResultPair(false, "操作频繁，请稍后重试"));
  EXPECT_EQ(Sent("/UserAuth/SendVerificationCode").size(), 1u);
  EXPECT_FALSE(ui.Of(Kind::ShowLoading).empty());
}

TEST_F(RegisterFlowTest, ASendCodeDialogCancelledOrClosedSendsNothing) {
  for (bool close : {false, true}) {
    SCOPED_TRACE(close ? "closed unanswered" : "cancelled");
    auto flow = OpenSendCodeDialog();
    auto dialog = Dialog();
    close ? dialog.Close() : dialog.Cancel();
    EXPECT_EQ(Await(flow), ResultPair(false, "取消发送"));
    EXPECT_EQ(ToastTexts(), std::vector<std::string>{"取消发送"});
    // A late button press changes nothing.
    dialog.Cancel();
  }
  EXPECT_TRUE(env.Service().Requests().empty());
  // Neither counted a click.
  env.Service().Reply("POST", "/UserAuth/SendVerificationCode", {.body = "{}"});
  EXPECT_EQ(Await(AccountSdkController::SendEmailCode("a@b.cd")), ResultPair(true, "验证码已发送"));
}

TEST_F(RegisterFlowTest, AConfirmedDialogIsNotCancelledByItsClosing) {
  env.Service().Reply("POST", "/UserAuth/SendVerificationCode", {.body = "{}"});
  auto flow = OpenSendCodeDialog();
  auto dialog = Dialog();
  dialog.Confirm();
  dialog.Close();
  EXPECT_EQ(Await(flow), ResultPair(true, "验证码已发送"));
}

TEST_F(RegisterFlowTest, EmailCodesShowTwoToasts) {
  EXPECT_EQ(Await(AccountSdkController::SendEmailCode("abc")), ResultPair(false, "邮箱格式错误，请输入正确的邮箱格式"));
  EXPECT_EQ(Await(AccountSdkController::SendEmailCode("a@b.cd\n")),
            ResultPair(false, "邮箱格式错误，请输入正确的邮箱格式"));
  EXPECT_TRUE(env.Service().Requests().empty()) << "a pasted line feed is no address to send to";
  ui.Clear();
  env.Service().Reply("POST", "/UserAuth/SendVerificationCode", {.body = "{}"});
  EXPECT_EQ(Await(AccountSdkController::SendEmailCode("a@b.cd")), ResultPair(true, "验证码已发送"));
  EXPECT_EQ(ToastTexts(),
            (std::vector<std::string>{"已发送邮件到绑定的邮箱，请在邮箱中确认修改操作", "验证码已发送"}));
  EXPECT_EQ(ui.Of(Kind::WaitSms).size(), 1u);
}

TEST_F(RegisterFlowTest, VerifyingACode) {
  EXPECT_EQ(Await(AccountSdkController::VerifySmsCode("abc", "123456")),
            ResultPair(false, "手机号格式不正确，请输入正确的手机号格式"));
  for (int i = 0; i < 3; ++i)  // refused input counts no click
    EXPECT_EQ(Await(AccountSdkController::VerifySmsCode(kTestPhone, "12345")),
              ResultPair(false, "请输入您收到的六位数字验证码"));
  EXPECT_TRUE(env.Service().Requests().empty());

  env.Service().Reply("POST", "/UserAuth/ValidateVerificationCode", Refusal(1));
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(Await(AccountSdkController::VerifySmsCode(kTestPhone, "123456")),
              ResultPair(false, "验证码错误，请重新获取验证码"));
  ui.Clear();
  EXPECT_EQ(Await(AccountSdkController::VerifySmsCode(kTestPhone, "123456")), ResultPair(false, "操作频繁，请稍后重试"));
  ASSERT_EQ(ui.Of(Kind::ShowLoading).size(), 1u);
  EXPECT_EQ(ui.Of(Kind::ShowLoading)[0].seconds, 5);
  EXPECT_EQ(ui.Of(Kind::ShowLoading)[0].ParentAs<std::string>(), "cloud");
  EXPECT_EQ(Sent("/UserAuth/ValidateVerificationCode").size(), 2u);
}

}  // namespace
}  // namespace Korvane::Services::Accounts::Sdk
