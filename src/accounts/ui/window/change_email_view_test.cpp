/*
 * Drives the change e-mail view through a test window and checks what the player sees and what
 * reaches the account service. A test signs in, scripts the service's replies, opens the view,
 * types and clicks by object path, and waits for requests, toasts or log lines. Sending a code and
 * confirming the change are separate steps, and the send must have ended before the change is
 * clicked.
 */
#include "accounts/ui/window/change_email_view.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "accounts/sdk/password/account_sdk_controller.h"
#include "accounts/sdk/password/frequent_check_util.h"
#include "accounts/ui/window/testing/window_test.h"
#include "platform/ui/input_field.h"
#include "platform/ui/selectable.h"

namespace Korvane::Services::Accounts::Sdk::UI {
namespace {

using Testing::WindowTest;

constexpr const char* kCurrent = "EmailLoginRegisteContent/Content/EmailInputField";
constexpr const char* kNew = "EmailLoginRegisteContent/Content/NewEmailInputField";
constexpr const char* kPassword = "EmailLoginRegisteContent/Content/PasswordInputField";
constexpr const char* kCode = "EmailLoginRegisteContent/Content/VerificationCodeContent/VerificationCodeInputField";
constexpr const char* kSend = "EmailLoginRegisteContent/Content/VerificationCodeContent/SendVerificationCodeBtn";
constexpr const char* kChange = "EmailLoginRegisteContent/Content/ChangeEmailBtn";

class ChangeEmailTest : public WindowTest {
 public:
  // Settle lets the work started by opening finish before a test reads or clicks.
  ChangeEmailView& Show() {
    auto& window = Open();
    window.OpenChangeEmailView();
    Settle();
    return *window._changeEmailView;
  }
  std::string Path(const char* part) { return At("ChangeEmailView", part); }
  // Waits until the code's mail went out and the view's send has ended: the loading window
  // alone also makes the button inert, and a send still running when the test ends is left
  // half-done.
  void MailSent() {
    const std::string sent = "已发送邮件到绑定的邮箱，请在邮箱中确认修改操作";
    ASSERT_TRUE(engine.RunUntil([&] {
      const auto toasts = driver.Toasts();
      return std::find(toasts.begin(), toasts.end(), sent) != toasts.end();
    }));
    Settle();
  }
};

TEST_F(ChangeEmailTest, WithoutASignedInUserNoCurrentAddressShows) {
  auto& view = Show();
  EXPECT_FALSE(driver.Shown(Path(kCurrent)));
  // The address is read in ShowView, so the same view has to be hidden and shown again to pick up
  // the sign-in.
  view.HideView({});
  SignIn(42, "a@b.cd");
  view.ShowView({});
  EXPECT_TRUE(driver.Shown(Path(kCurrent)));
  EXPECT_EQ(driver.TextOf(Path(kCurrent)), "a@b.cd");
}

TEST_F(ChangeEmailTest, SendsACodeToTheNewAddressOnlyAndChangesWithIt) {
  SignIn(42, "a@b.cd");
  env.Service().Reply("POST", "/UserAuth/SendVerificationCode", {.body = "{}"});
  env.Service().Reply("POST", "/UserProfile/UpdatePasswordAuthInfo", {.body = Reply(42, R"(,"email":"new@b.cd")")});
  Show();
  driver.Type(Path(kNew), "a@b.cd");
  driver.Click(Path(kSend));
  EXPECT_EQ(driver.Toasts().back(), "请修改不同的邮箱");
  EXPECT_TRUE(Sent("/UserAuth/SendVerificationCode").empty());

  driver.Erase(Path(kNew), 6);
  driver.Type(Path(kNew), "new@b.cd");
  EXPECT_EQ(driver.TextOf(Path(kNew)), "new@b.cd");
  driver.Click(Path(kSend));
  ASSERT_TRUE(engine.RunUntil([&] { return !Sent("/UserAuth/SendVerificationCode").empty(); }));
  EXPECT_EQ(Sent("/UserAuth/SendVerificationCode")[0].body, R"({"type":1,"account":"new@b.cd"})");
  ASSERT_TRUE(engine.RunUntil([&] { return !driver.Interactable(Path(kSend)); })) << "the shared countdown";
  MailSent();

  driver.Type(Path(kCode), "123456");
  driver.Type(Path(kPassword), "pass-word1");
  driver.Click(Path(kChange));
  ASSERT_TRUE(engine.RunUntil([&] { return !driver.Shown(Path("")); }));
  EXPECT_FALSE(driver.Shown(At("AccountInformationView"))) << "the core's notice leads on, not this view";
  ASSERT_FALSE(driver.Dialogs().empty());
  driver.Press(driver.Dialogs().back().buttons.back());
  EXPECT_FALSE(Manager().HasLoggedIn()) << "the notice signs out";
}

TEST_F(ChangeEmailTest, APastedAddressIsSentWithoutItsLineFeed) {
  SignIn(42, "a@b.cd");
  env.Service().Reply("POST", "/UserAuth/SendVerificationCode", {.body = "{}"});
  env.Service().Reply("POST", "/UserProfile/UpdatePasswordAuthInfo", {.body = Reply(42, R"(,"email":"new@b.cd")")});
  auto& view = Show();
  // SetText puts the line feed into the field as a paste could, which keeps this case apart from
  // typed input.
  view.NewEmailInputField->SetText("a@b.cd\n");
  driver.Click(Path(kSend));
  EXPECT_EQ(driver.Toasts().back(), "请修改不同的邮箱") << "the same address, pasted";
  view.NewEmailInputField->SetText("new@b.cd\n");
  driver.Click(Path(kSend));
  ASSERT_TRUE(engine.RunUntil([&] { return !Sent("/UserAuth/SendVerificationCode").empty(); }));
  EXPECT_EQ(Sent("/UserAuth/SendVerificationCode")[0].body, R"({"type":1,"account":"new@b.cd"})");
  EXPECT_EQ(driver.TextOf(Path(kNew)), "new@b.cd");
  MailSent();
  // The send has already put the trimmed text back into the field, so a new line ending, this time
  // CR LF, is set to prove that the change trims too.
  view.NewEmailInputField->SetText("new@b.cd\r\n");
  driver.Type(Path(kCode), "123456");
  driver.Type(Path(kPassword), "pass-word1");
  driver.Click(Path(kChange));
  // The log line marks the end of the change, so the request is there when index 0 is read below.
  ASSERT_TRUE(engine.RunUntil([&] { return log.Contains("EmailChangeAccount result"); }));
  const auto body = Sent("/UserProfile/UpdatePasswordAuthInfo")[0].body;
  EXPECT_NE(body.find(R"("email":"new@b.cd")"), std::string::npos) << body;
}

// Nothing typed is compared with no address at all: the player hears the core's format error,
// not that the address must differ.
TEST(ChangeEmailEmptyField, ShowsTheFormatErrorAndSendsNothing) {
  for (bool hasEmail : {false, true}) {
    SCOPED_TRACE(hasEmail);
    Testing::Held<ChangeEmailTest> t;
    // Without an e-mail the account is a phone one, so the empty field equals the empty current
    // address; with one the two differ. Both passes must end in the same error.
    if (hasEmail) t.SignIn(42, "a@b.cd");
    else t.SignIn(42, "", "+86 13800138000", Halvern::Config::UniversalSdkType::Phone);
    t.Show();
    t.driver.Click(t.Path(kSend));
    t.Settle();
    ASSERT_FALSE(t.driver.Toasts().empty());
    EXPECT_EQ(t.driver.Toasts().back(), "邮箱格式错误，请输入正确的邮箱格式");
    EXPECT_TRUE(t.Sent("/UserAuth/SendVerificationCode").empty());
  }
}

TEST_F(ChangeEmailTest, HidingKeepsTheCurrentAddressAndExitReturnsToTheInformation) {
  SignIn(42, "a@b.cd");
  Show();
  driver.Type(Path(kNew), "new@b.cd");
  driver.Type(Path(kCode), "123456");
  driver.Click(Path("Title/ExitBtn"));
  EXPECT_TRUE(driver.Shown(At("AccountInformationView")));
  // The texts are read while the view is hidden: the exit empties the new address and the code but
  // leaves the current address.
  EXPECT_EQ(driver.TextOf(Path(kCurrent)), "a@b.cd");
  EXPECT_EQ(driver.TextOf(Path(kNew)), "");
  EXPECT_EQ(driver.TextOf(Path(kCode)), "");
}

TEST_F(ChangeEmailTest, ACodeSentFromAnotherViewBlocksTheSendButtonWhenTheWindowIsMade) {
  // The first check for the tag answers false, not too frequent, and starts the countdown as a
  // send elsewhere would. It must run before Show, because the view looks for a running countdown
  // when it is made.
  ASSERT_FALSE(Utils::FrequentCheckUtil::CheckFrequent(std::string(AccountSdkController::SendSmsCodeTag)).first);
  auto& view = Show();
  EXPECT_FALSE(view.SendVerificationCodeBtn->Interactable());
}

}  // namespace
}  // namespace Korvane::Services::Accounts::Sdk::UI
