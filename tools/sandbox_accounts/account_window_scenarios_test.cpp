// The account window end to end: the facade's account SDK with this build's account window,
// over the real HTTP stack, against the sandbox's account service on loopback. Each scenario
// is played as a player would play it (typing, clicking, reading the code the sandbox "sent"),
// and a few of its screens are held against golden text outlines in golden/ (regenerate them
// with KORVANE_UPDATE_GOLDEN=1 after a deliberate change of the window).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "accounts/sdk/account_sdk.h"
#include "accounts/sdk/password/account_sdk_controller.h"
#include "accounts/sdk/state/account_state_manager.h"
#include "accounts/sdk/testing/account_environment.h"
#include "accounts/ui/window/account_sdk_ui_facade.h"
#include "facade/testing/facade_environment.h"
#include "platform/engine/application.h"
#include "platform/rx/testing/test_recorder.h"
#include "platform/ui/outline.h"
#include "platform/ui/testing/ui_driver.h"
#include "sandbox_accounts/testing/account_service.h"
#include "testing/golden.h"
#include "testing/log_capture.h"
#include "testing/test_engine.h"

namespace Korvane::Sandbox {
namespace {

using Halvern::Config::UniversalSdkType;
using Services::Accounts::AccountSdk;
using Services::Accounts::Sdk::AccountSdkController;
using Services::Accounts::Sdk::AccountSdkUIFacade;

constexpr const char* kConfig =
    R"({"id":"7","name":"Test","version":"1.4.0","distro":{"id":"d1","deliveryPlatform":"store",)"
    R"("grantTypes":[{"type":"Password","allowLogin":2,"allowRegister":{"accountType":2}},{"type":"Guest"}],)"
    R"("profiles":{"phone":{"editable":1},"email":{"editable":1},"password":{"editable":1}},"buildConfig":{}}})";

constexpr const char* kWindow = "AccountsCanvas/LoginWindow(Clone)";
constexpr const char* kPhone = "+86 13800138000";
constexpr const char* kPassword = "first-pass1";

std::string At(const std::string& path) { return std::string(kWindow) + "/" + path; }
const std::string kLogin = At("AccountLoginView/AccountLoginContent/");

class WindowScenario : public ::testing::Test {
 protected:
  WindowScenario() {
    Platform::Screen::SetSize(1080, 1920);
    Platform::Screen::SetOrientation(Platform::ScreenOrientation::Portrait);
    Platform::Screen::SetSafeArea({0, 0, 1080, 1920});
    facade = env.Boot();
    env.Connect(service.BaseUrl());
    facade->AddAccountsIntegration();
    sdk = facade->Accounts;
  }

  // The player's password sign-in: the SDK's login opens the window on its login view.
  void StartSignIn() {
    signIn = std::make_shared<Platform::Rx::Testing::Recorder<AccountSdk::LoginResult>>();
    subscription = sdk->Login(UniversalSdkType::Phone, false).Subscribe(signIn->Observe());
    ASSERT_TRUE(engine.RunUntil([&] { return ui.Shown(At("AccountLoginView")); }));
    engine.RunFrames(2);
  }
  // The sign-in's one result, once the login view's own step has ended too.
  AccountSdk::LoginResult SignInResult() {
    EXPECT_TRUE(engine.RunUntil([&] { return signIn->Ended() && log.Contains("Login result is"); }));
    EXPECT_EQ(signIn->Values().size(), 1u) << "one result";
    return signIn->Values().empty() ? nullptr : signIn->Values().front();
  }
  // What the player sees now: the window with the toasts, dialogs and loading windows over it.
  std::string Screen() { return Platform::UI::Outline(); }
  void ExpectGolden(const std::string& name) { Platform::Testing::ExpectGolden(GOLDEN_DIR, name, Screen()); }
  // Taps a send-code button, confirms the number when asked, and waits for the code the
  // sandbox sent to `to` and for the window to say it was sent.
  std::string SendCode(const std::string& button, const std::string& to, bool confirmNumber) {
    const size_t before = service.Store().Mailbox(to).size();
    auto sentToasts = [&] {
      const auto toasts = ui.Toasts();
      return std::count(toasts.begin(), toasts.end(), std::string("验证码已发送"));
    };
    const auto toastsBefore = sentToasts();
    ui.Click(button);
    if (confirmNumber) {
      EXPECT_TRUE(engine.RunUntil([&] { return !ui.Dialogs().empty(); }));
      ui.Press("确定");
    }
    EXPECT_TRUE(engine.RunUntil([&] { return service.Store().Mailbox(to).size() > before; }));
    EXPECT_TRUE(engine.RunUntil([&] { return sentToasts() > toastsBefore; }));
    return service.Store().LastCode(to);
  }
  // The one shown dialog's confirm button, once the dialog is there.
  void ConfirmNotice(const std::string& contains) {
    ASSERT_TRUE(engine.RunUntil([&] { return !ui.Dialogs().empty(); }));
    EXPECT_NE(ui.Dialogs().back().content.find(contains), std::string::npos) << ui.Dialogs().back().content;
    ui.Press(ui.Dialogs().back().buttons.back());
    engine.RunFrames(2);
  }
  // An account made straight through the service, as an earlier session would have left it.
  void RegisterPhone(const std::string& phone, const std::string& password) {
    ASSERT_EQ(service.Post("/UserAuth/SendVerificationCode", R"({"type":2,"account":")" + phone + "\"}"), 200);
    const std::string code = service.Store().LastCode(phone);
    ASSERT_EQ(service.Post("/UserAuth/RegisterByPhone", R"({"phone":")" + phone + R"(","password":")" + password +
                                                            R"(","verification_code":")" + code + "\"}"),
              200);
  }
  void RegisterEmail(const std::string& email, const std::string& password) {
    ASSERT_EQ(service.Post("/UserAuth/RegisterByEmail", R"({"email":")" + email + R"(","password":")" + password + "\"}"),
              200);
    ASSERT_EQ(service.Get("/Sandbox/Accounts/Confirm?token=" + service.Store().Mailbox(email).back().token), 200);
  }
  bool SignedInWith(const std::string& account, const std::string& password) {
    auto answer = Services::Accounts::Testing::AwaitTask(engine, AccountSdkController::EmailOrPhoneLogin(account, password));
    // The login throttle allows two quick sign-ins; a scenario's later ones come after a pause,
    // in which the sign-in's toast comes and goes.
    engine.RunFor(0.3);
    engine.Advance(6);
    engine.RunFor(0.3);
    EXPECT_TRUE(ui.Toasts().empty()) << Screen();
    return answer.first;
  }
  // The screens, the engine's log and the sandbox's log never carry a password.
  void ExpectNoPasswordShown(const std::string& password) {
    EXPECT_EQ(Screen().find(password), std::string::npos);
    EXPECT_FALSE(log.Contains(password));
    for (const auto& line : service.Lines()) EXPECT_EQ(line.find(password), std::string::npos) << line;
  }

  // Short frames: what a golden holds that lasts a while on screen (a toast's 4 s, a countdown's
  // first second) is still there however many frames a busy machine spends waiting on loopback.
  Platform::Testing::TestEngine engine{{.frame_seconds = 1.0 / 600}};
  Platform::Testing::LogCapture log;
  Testing::SandboxAccountService service;
  Generated::KorvaneSdkClient::Testing::FacadeEnvironment env{engine, {.game_config = kConfig}};
  Platform::UI::Testing::UiDriver ui{engine};
  std::shared_ptr<Generated::KorvaneSdkClient::KorvaneService> facade;
  std::shared_ptr<AccountSdk> sdk;
  std::shared_ptr<Platform::Rx::Testing::Recorder<AccountSdk::LoginResult>> signIn;
  Platform::Rx::Disposable subscription;
};

TEST_F(WindowScenario, RegisterByPhoneThenSignInWithThePassword) {
  StartSignIn();
  ExpectGolden("login_view");
  ui.Click(At("AccountLoginView/SundryContent/GotoPhoneRegisteViewBtn"));
  engine.RunFrames(2);
  const std::string step1 = At("PhoneRegisteView/TwoStepRegiste/Step1/");
  ui.Type(step1 + "PhoneNumberInputField", "13800138000");
  const std::string code = SendCode(step1 + "SendSmsBtn", kPhone, true);
  ASSERT_EQ(code.size(), 6u);
  EXPECT_NE(std::find(service.Lines().begin(), service.Lines().end(), std::string("SMS to +86 13800138000: 验证码 ") + code),
            service.Lines().end())
      << "the code is in the sandbox's log, as a test mailbox shows it";
  ui.Type(step1 + "SmsInputField", code);
  ui.Click(step1 + "ConfirmSmsBtn");
  const std::string step2 = At("PhoneRegisteView/TwoStepRegiste/Step2/");
  ASSERT_TRUE(engine.RunUntil([&] { return ui.Shown(step2); }));
  ui.Type(step2 + "PasswordInputField", kPassword);
  ui.Type(step2 + "ConfirmPasswordInputField", kPassword);
  ExpectGolden("phone_register_password");
  ui.Click(step2 + "SetPasswordBtn");

  ASSERT_TRUE(engine.RunUntil([&] { return ui.Shown(At("AccountLoginView")); }));
  EXPECT_EQ(ui.TextOf(kLogin + "AccountContent/AccountInputField"), "13800138000");
  ui.Type(kLogin + "PasswordContent/PasswordInputField", kPassword);
  ui.Click(kLogin + "LoginBtn");
  auto result = SignInResult();
  ASSERT_TRUE(result && result->IsOk());
  EXPECT_EQ(result->Data()->User.Phone.value_or(""), kPhone);
  engine.RunFrames(3);
  EXPECT_FALSE(ui.Shown(At("AccountLoginView")));
  ExpectNoPasswordShown(kPassword);
}

TEST_F(WindowScenario, RegisterByEmailOpenTheMailedLinkThenSignIn) {
  StartSignIn();
  ui.Click(kLogin + "LoginWayContent/SelectEmail");
  ui.Click(At("AccountLoginView/SundryContent/GotoPhoneRegisteViewBtn"));
  const std::string pane = At("EmailLoginRegisteView/EmailLoginRegisteContent/RegisteView/");
  ASSERT_TRUE(ui.Shown(pane));
  ui.Type(pane + "RegisteEmailContent/RegisteEmailInputField", "ann@mail.test");
  ui.Type(pane + "RegistePasswordContent/RegistePasswordInputField", kPassword);
  ui.Type(pane + "RegisteConfirmPasswordInputField", kPassword);
  ExpectGolden("email_register");
  ui.Click(pane + "RegisteBtn");
  ASSERT_TRUE(engine.RunUntil([&] { return ui.Shown(At("AccountLoginView")) && !ui.Toasts().empty(); }))
      << "both kinds sign in: the login view of the plane";
  ExpectGolden("email_register_mailed");
  ConfirmNotice("ann@mail.test");

  // The mail program opens the link, as the player would.
  const auto mail = service.Store().Mailbox("ann@mail.test");
  ASSERT_EQ(mail.size(), 1u);
  ASSERT_EQ(service.Get("/Sandbox/Accounts/Confirm?token=" + mail[0].token), 200);

  ui.Click(kLogin + "LoginWayContent/SelectEmail");
  ui.Type(kLogin + "EmailContent/AccountInputField", "ann@mail.test");
  ui.Type(kLogin + "PasswordContent/PasswordInputField", kPassword);
  ui.Click(kLogin + "LoginBtn");
  auto result = SignInResult();
  ASSERT_TRUE(result && result->IsOk());
  EXPECT_EQ(result->Data()->User.Email.value_or(""), "ann@mail.test");
  ExpectNoPasswordShown(kPassword);
}

TEST_F(WindowScenario, ResetAPasswordByPhoneAndSignInWithTheNewOne) {
  RegisterPhone(kPhone, kPassword);
  StartSignIn();
  ui.Type(kLogin + "AccountContent/AccountInputField", "13800138000");
  ui.Click(At("AccountLoginView/SundryContent/GotoChangePasswordViewBtn"));
  const std::string view = At("AccountChangePasswordView/Content/");
  ASSERT_TRUE(ui.Shown(view + "SendSmsContent"));
  EXPECT_EQ(ui.TextOf(view + "AccountInputField"), "13800138000");
  const std::string code = SendCode(view + "SendSmsContent/SendSmsBtn", kPhone, true);
  ui.Type(view + "SendSmsContent/SmsInputField", code);
  ui.Type(view + "PasswordContent/PasswordInputField", "second-pass2");
  ui.Type(view + "ConfirmPasswordInputField", "second-pass2");
  ui.Click(view + "ConfirmChangePasswordBtn");
  ConfirmNotice("密码修改成功");

  ASSERT_TRUE(engine.RunUntil([&] { return ui.Shown(At("AccountLoginView")); }));
  EXPECT_EQ(ui.TextOf(kLogin + "AccountContent/AccountInputField"), "13800138000") << "the login view opens pre-filled";
  ui.Type(kLogin + "PasswordContent/PasswordInputField", "second-pass2");
  ui.Click(kLogin + "LoginBtn");
  auto result = SignInResult();
  ASSERT_TRUE(result && result->IsOk());
  ExpectNoPasswordShown("second-pass2");
}

TEST_F(WindowScenario, ChangeTheEmailAndSignInWithTheNewAddress) {
  RegisterEmail("old@mail.test", kPassword);
  ASSERT_TRUE(SignedInWith("old@mail.test", kPassword));
  sdk->ShowUiView().ShowAccountData();
  engine.RunFrames(2);
  ui.Click(At("AccountInformationView/BtnContent/ChangeEmailBtn"));
  const std::string view = At("ChangeEmailView/EmailLoginRegisteContent/Content/");
  ASSERT_TRUE(ui.Shown(view));
  EXPECT_EQ(ui.TextOf(view + "EmailInputField"), "old@mail.test");
  ui.Type(view + "NewEmailInputField", "new@mail.test");
  const std::string code = SendCode(view + "VerificationCodeContent/SendVerificationCodeBtn", "new@mail.test", false);
  ASSERT_TRUE(engine.RunUntil([&] { return !ui.Interactable(view + "VerificationCodeContent/SendVerificationCodeBtn"); }))
      << "the resend countdown starts once the code is sent";
  ExpectGolden("change_email");
  ui.Type(view + "VerificationCodeContent/VerificationCodeInputField", code);
  ui.Type(view + "PasswordInputField", kPassword);
  ui.Click(view + "ChangeEmailBtn");
  ConfirmNotice("账户修改成功");
  EXPECT_FALSE(sdk->StateManager->HasLoggedIn()) << "the notice signs out";

  EXPECT_FALSE(SignedInWith("old@mail.test", kPassword));
  EXPECT_TRUE(SignedInWith("new@mail.test", kPassword));
  ExpectNoPasswordShown(kPassword);
}

TEST_F(WindowScenario, BindAPhoneToAnEmailAccountAndSignInWithIt) {
  RegisterEmail("bob@mail.test", kPassword);
  ASSERT_TRUE(SignedInWith("bob@mail.test", kPassword));
  sdk->ShowUiView().ShowAccountData();
  engine.RunFrames(2);
  ui.Click(At("AccountInformationView/BtnContent/BindPhoneBtn"));
  engine.RunFrames(2);
  const std::string view = At("CommonPhoneVerifyView/Content/");
  ASSERT_TRUE(ui.Shown(view));
  EXPECT_NE(ui.TextOf(view + "GuideText").find("bob@mail.test"), std::string::npos);
  ui.Type(view + "PhoneNumberInputField", "13900139000");
  const std::string code = SendCode(view + "SmsContent/SendSmsBtn", "+86 13900139000", true);
  ui.Type(view + "SmsContent/SmsInputField", code);
  ui.Type(view + "PasswordInputField", kPassword);
  ui.Click(view + "VerifySmsCodeBtn");
  ConfirmNotice("手机号绑定成功");
  EXPECT_TRUE(engine.RunUntil([&] { return !ui.Shown(At("CommonPhoneVerifyView")); }));

  EXPECT_TRUE(SignedInWith("+86 13900139000", kPassword));
  EXPECT_EQ(sdk->StateManager->State()->User.Email.value_or(""), "bob@mail.test");
  ExpectNoPasswordShown(kPassword);
}

TEST_F(WindowScenario, AWrongPasswordEndsTheSignInWithItsErrorAndKeepsTheLoginView) {
  RegisterPhone(kPhone, kPassword);
  StartSignIn();
  ui.Type(kLogin + "AccountContent/AccountInputField", "13800138000");
  ui.Type(kLogin + "PasswordContent/PasswordInputField", "wrong-pass1");
  ui.Click(kLogin + "LoginBtn");
  ASSERT_EQ(ui.LoadingWindows().size(), 1u) << "the sign-in waits under a loading window";
  ExpectGolden("login_signing_in");
  auto result = SignInResult();
  ASSERT_TRUE(result && !result->IsOk());
  EXPECT_EQ(result->Error().Error, AccountSdk::LoginErrorCode::Unauthenticated);
  engine.RunFrames(3);
  EXPECT_TRUE(ui.Shown(At("AccountLoginView"))) << "the player may try again";
  EXPECT_EQ(ui.Toasts(), std::vector<std::string>{"登录失败: 账号或密码错误"});
  ExpectGolden("login_wrong_password");
}

}  // namespace
}  // namespace Korvane::Sandbox
