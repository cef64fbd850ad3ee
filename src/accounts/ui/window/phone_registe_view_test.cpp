#include "accounts/ui/window/phone_registe_view.h"

#include <gtest/gtest.h>

#include "accounts/sdk/password/account_sdk_controller.h"
#include "accounts/sdk/password/frequent_check_util.h"
#include "accounts/sdk/ui_hubs/cloud_save_ui_util.h"
#include "accounts/sdk/ui_hubs/event_system.h"
#include "accounts/ui/phone_code_selector_component.h"
#include "accounts/ui/window/testing/window_test.h"
#include "platform/ui/input_field.h"
#include "platform/ui/selectable.h"

namespace Korvane::Services::Accounts::Sdk::UI {
namespace {

using Testing::PasswordGrant;
using Testing::WindowConfig;
using Testing::WindowTest;

constexpr const char* kView = "PhoneRegisteView";
constexpr const char* kNumber = "TwoStepRegiste/Step1/PhoneNumberInputField";
constexpr const char* kSms = "TwoStepRegiste/Step1/SmsInputField";
constexpr const char* kSend = "TwoStepRegiste/Step1/SendSmsBtn";
constexpr const char* kVerify = "TwoStepRegiste/Step1/ConfirmSmsBtn";
constexpr const char* kPassword = "TwoStepRegiste/Step2/PasswordInputField";
constexpr const char* kConfirm = "TwoStepRegiste/Step2/ConfirmPasswordInputField";
constexpr const char* kRegister = "TwoStepRegiste/Step2/SetPasswordBtn";

class PhoneRegisterTest : public WindowTest {
 public:
  explicit PhoneRegisterTest(std::string config = WindowConfig()) : WindowTest(std::move(config)) {}
  PhoneRegisteView& Show() {
    auto& window = Open();
    window.OpenPhoneRegisteView();
    Settle();
    return *window._phoneRegisteView;
  }
  std::string Path(const char* part) { return At(kView, part); }
  // A code sent to the full number (the player confirms the number first). The number is
  // pasted: the field takes only digits when typed into.
  void SendCode(const std::string& number) {
    driver.Find(Path(kNumber)).GetComponent<Platform::UI::InputField>()->SetText(number);
    ASSERT_EQ(driver.TextOf(Path(kNumber)), number) << "pasted as it is";
    driver.Click(Path(kSend));
    ASSERT_TRUE(engine.RunUntil([&] { return !driver.Dialogs().empty(); }));
    driver.Press("确定");
    ASSERT_TRUE(engine.RunUntil([&] { return log.Contains("ClickTwoStep1SendSmsBtn result is"); }));
  }
};

TEST_F(PhoneRegisterTest, SendsVerifiesAndRegistersTheVerifiedNumberThenBringsTheLoginViewBack) {
  env.Service().Reply("POST", "/UserAuth/SendVerificationCode", {.body = "{}"});
  env.Service().Reply("POST", "/UserAuth/ValidateVerificationCode", {.body = "{}"});
  env.Service().Reply("POST", "/UserAuth/RegisterByPhone", {.body = Reply(88, R"(,"phone":"+86 13800138000")")});
  Show();
  EXPECT_TRUE(driver.Shown(Path("TwoStepRegiste/Step1")));
  EXPECT_FALSE(driver.Shown(Path("TwoStepRegiste/Step2")));
  SendCode(" 13800138000 ");
  EXPECT_EQ(driver.TextOf(Path(kNumber)), "13800138000") << "trimmed in the field";
  EXPECT_NE(Sent("/UserAuth/SendVerificationCode")[0].body.find(R"("account":"+86 13800138000")"), std::string::npos);
  EXPECT_FALSE(driver.Interactable(Path(kSend))) << "the resend countdown runs";
  EXPECT_EQ(driver.TextOf(Path(kSend)), "(60)秒后重新获取");
  EXPECT_NE(driver.TextOf(Path("TwoStepRegiste/Step1/StepText")).find("2.输入验证码</color>"), std::string::npos);

  driver.Type(Path(kSms), "123456");
  driver.Click(Path(kVerify));
  ASSERT_TRUE(engine.RunUntil([&] { return driver.Shown(Path("TwoStepRegiste/Step2")); }));
  EXPECT_FALSE(driver.Shown(Path("TwoStepRegiste/Step1")));

  driver.Type(Path(kPassword), "pass-word1");
  driver.Type(Path(kConfirm), "pass-word1");
  driver.Click(Path(kRegister));
  ASSERT_TRUE(engine.RunUntil([&] { return !driver.Shown(Path("")); }));
  EXPECT_EQ(Sent("/UserAuth/RegisterByPhone").at(0).body,
            R"({"phone":"+86 13800138000","password":"pass-word1","verification_code":"123456"})");
  EXPECT_TRUE(driver.Shown(At("AccountLoginView")));
  EXPECT_EQ(env.Core().Cache().UsedAccounts().front(), "+86 13800138000");
  EXPECT_EQ(driver.TextOf(At("AccountLoginView", "AccountLoginContent/AccountContent/AccountInputField")),
            "13800138000");
}

TEST_F(PhoneRegisterTest, DifferentPasswordsStayOnStepTwoWithBothMarkers) {
  env.Service().Reply("POST", "/UserAuth/ValidateVerificationCode", {.body = "{}"});
  Show();
  driver.Type(Path(kNumber), "13800138000");
  driver.Type(Path(kSms), "123456");
  driver.Click(Path(kVerify));
  ASSERT_TRUE(engine.RunUntil([&] { return driver.Shown(Path("TwoStepRegiste/Step2")); }));
  driver.Type(Path(kPassword), "pass-word1");
  driver.Type(Path(kConfirm), "pass-word2");
  driver.Click(Path(kRegister));
  const std::string marker = std::string(kPassword) + "/DiffImage";
  ASSERT_TRUE(engine.RunUntil([&] { return driver.Shown(Path(marker.c_str())); }));
  EXPECT_TRUE(driver.Shown(Path("TwoStepRegiste/Step2")));
  EXPECT_TRUE(Sent("/UserAuth/RegisterByPhone").empty());
  engine.RunFor(2.1);
  EXPECT_FALSE(driver.Shown(Path(marker.c_str())));
}

TEST_F(PhoneRegisterTest, ASuggestedFullNumberSelectsItsCodeOnceAndAnotherTextIsNotKept) {
  auto& view = Show();
  view.HideView({});
  Utils::CloudSaveUiUtil::OnSetRegisteViewAccountAction("not a number");
  EXPECT_TRUE(view.suggestRegisteAccount.empty());
  Utils::CloudSaveUiUtil::OnSetRegisteViewAccountAction("+84 0912345678");
  view.ShowView({});
  EXPECT_EQ(view.phoneCodeSelector->GetSelectedPhoneCode(), "84");
  EXPECT_EQ(driver.TextOf(Path(kNumber)), "0912345678");
  view.HideView({});
  view.ShowView({});
  EXPECT_EQ(driver.TextOf(Path(kNumber)), "") << "used once; hiding emptied the field";
}

TEST_F(PhoneRegisterTest, ReturnGoesBackToTheLoginViewFromEitherStep) {
  auto& view = Show();
  view.SetStep(TwoStep::SetPassword);
  driver.Type(Path(kPassword), "secret");
  driver.Click(Path("Title/ExitBtn"));
  EXPECT_FALSE(driver.Shown(Path("")));
  EXPECT_TRUE(driver.Shown(At("AccountLoginView")));
  view.ShowView({});
  EXPECT_EQ(view.currectStep, TwoStep::VerifyCellPhone);
  EXPECT_EQ(driver.TextOf(Path(kPassword)), "");
}

TEST(PhoneRegisterConsent, VerifyingWithoutTheConsentShakesAndSendsNothing) {
  Testing::Held<PhoneRegisterTest> t(WindowConfig("", R"(,"showPrivacyPolicy":0)"));
  t.Show();
  t.driver.Type(t.Path(kNumber), "13800138000");
  t.driver.Type(t.Path(kSms), "123456");
  t.driver.Click(t.Path(kVerify));
  ASSERT_TRUE(t.engine.RunUntil([&] { return t.driver.Shown(t.Path("TwoStepRegiste/Step1/PrivacyTog/Background_Red")); },
                                {.seconds = 3}));
  t.engine.RunFor(1);
  EXPECT_TRUE(t.Sent("/UserAuth/ValidateVerificationCode").empty());
  t.driver.Toggle(t.Path("TwoStepRegiste/Step1/PrivacyTog"), true);
  EXPECT_FALSE(t.driver.Shown(t.Path("TwoStepRegiste/Step1/PrivacyTog/Background_Red")));
}

TEST(PhoneRegisterGrant, WithoutAPasswordGrantSendingDoesNothingAndLogs) {
  Testing::Held<PhoneRegisterTest> t(WindowConfig(R"({"type":"Guest"})"));
  t.Show();
  t.driver.Type(t.Path(kNumber), "13800138000");
  t.driver.Click(t.Path(kSend));
  t.Settle();
  EXPECT_TRUE(t.driver.Dialogs().empty());
  EXPECT_TRUE(t.driver.Toasts().empty());
  EXPECT_TRUE(t.log.Contains("PhoneRegisteView: the distro has no password grant"));
}

TEST_F(PhoneRegisterTest, AViewSetUpWhileTheSendThrottleIsFrozenResumesTheCountdown) {
  // A code sent before the window was made freezes the shared send throttle.
  ASSERT_FALSE(Utils::FrequentCheckUtil::CheckFrequent(std::string(AccountSdkController::SendSmsCodeTag)).first);
  engine.RunFor(18);
  auto& view = Show();
  EXPECT_FALSE(view.SendSmsBtn->Interactable());
  engine.RunFor(1.5);
  EXPECT_EQ(driver.TextOf(Path(kSend)), "(41)秒后重新获取") << "about 40.5 s are left";
  engine.RunFor(41);
  EXPECT_TRUE(view.SendSmsBtn->Interactable());
  EXPECT_EQ(driver.TextOf(Path(kSend)), "获取验证码");
}

TEST(PhoneRegisterClosed, AClosedRegistrationRefusesTheSendButNotTheVerification) {
  Testing::Held<PhoneRegisterTest> t(WindowConfig(PasswordGrant(2, 1, R"(,"disabled":true)")));
  t.env.Service().Reply("POST", "/UserAuth/ValidateVerificationCode", {.body = "{}"});
  t.Show();
  t.driver.Type(t.Path(kNumber), "13800138000");
  t.driver.Click(t.Path(kSend));
  t.Settle();
  EXPECT_EQ(t.driver.Toasts(), std::vector<std::string>{"注册功能暂时关闭"});
  EXPECT_TRUE(t.driver.Dialogs().empty()) << "no confirmation of the number";
  t.driver.Type(t.Path(kSms), "123456");
  t.driver.Click(t.Path(kVerify));
  ASSERT_TRUE(t.engine.RunUntil([&] { return t.driver.Shown(t.Path("TwoStepRegiste/Step2")); }));
  EXPECT_TRUE(t.Sent("/UserAuth/SendVerificationCode").empty());
}

TEST_F(PhoneRegisterTest, ARefusedCodeKeepsStepOneAndItsFields) {
  env.Service().Reply("POST", "/UserAuth/ValidateVerificationCode", Refusal(10004));
  auto& view = Show();
  driver.Type(Path(kNumber), "13800138000");
  driver.Type(Path(kSms), "000000");
  driver.Click(Path(kVerify));
  ASSERT_TRUE(engine.RunUntil([&] { return log.Contains("ClickThreeStep2ConfirmSmsBtn result is (False"); }));
  EXPECT_TRUE(driver.Shown(Path("TwoStepRegiste/Step1")));
  EXPECT_FALSE(driver.Shown(Path("TwoStepRegiste/Step2")));
  EXPECT_EQ(driver.TextOf(Path(kSms)), "000000");
  EXPECT_EQ(driver.TextOf(Path(kNumber)), "13800138000");
  EXPECT_TRUE(view.lastVerifySuccessPhoneNumber.empty());
}

TEST_F(PhoneRegisterTest, AThrottleThawedBeforeTheViewWasMadeStartsNoCountdown) {
  ASSERT_FALSE(Utils::FrequentCheckUtil::CheckFrequent(std::string(AccountSdkController::SendSmsCodeTag)).first);
  engine.RunFor(61);
  auto& view = Show();
  EXPECT_TRUE(view.SendSmsBtn->Interactable());
  EXPECT_EQ(driver.TextOf(Path(kSend)), "获取验证码");
}

}  // namespace
}  // namespace Korvane::Services::Accounts::Sdk::UI
