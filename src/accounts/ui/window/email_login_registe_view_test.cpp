#include "accounts/ui/window/email_login_registe_view.h"

#include <gtest/gtest.h>

#include "accounts/sdk/ui_hubs/cloud_save_ui_util.h"
#include "accounts/sdk/ui_hubs/event_system.h"
#include "accounts/ui/window/testing/window_test.h"
#include "platform/ui/input_field.h"

namespace Korvane::Services::Accounts::Sdk::UI {
namespace {

using Testing::PasswordGrant;
using Testing::WindowConfig;
using Testing::WindowTest;

constexpr const char* kView = "EmailLoginRegisteView";
constexpr const char* kLoginPane = "EmailLoginRegisteContent/LoginView";
constexpr const char* kRegisterPane = "EmailLoginRegisteContent/RegisteView";
constexpr const char* kLoginEmail = "EmailLoginRegisteContent/LoginView/LoginEmailInputField";
constexpr const char* kLoginPassword = "EmailLoginRegisteContent/LoginView/LoginPasswordInputField";
constexpr const char* kRegisterEmail = "EmailLoginRegisteContent/RegisteView/RegisteEmailContent/RegisteEmailInputField";
constexpr const char* kNewPassword =
    "EmailLoginRegisteContent/RegisteView/RegistePasswordContent/RegistePasswordInputField";
constexpr const char* kConfirmPassword = "EmailLoginRegisteContent/RegisteView/RegisteConfirmPasswordInputField";

// An e-mail-only distro (its login plane is this view), registering e-mail addresses.
class EmailViewTest : public WindowTest {
 public:
  explicit EmailViewTest(std::string config = WindowConfig(PasswordGrant(0, 0))) : WindowTest(std::move(config)) {}
  EmailLoginRegisteView& Show() {
    auto& window = Open();
    window.ShowPasswordLoginUI();
    Settle();
    return *window._emailLoginRegisteView;
  }
  std::string Path(const char* part) { return At(kView, part); }
  std::string Title() { return driver.TextOf(Path("Title/Text")); }
  void Register(const std::string& email, const std::string& password, const std::string& again) {
    driver.Type(Path(kRegisterEmail), email);
    driver.Type(Path(kNewPassword), password);
    driver.Type(Path(kConfirmPassword), again);
    driver.Click(Path("EmailLoginRegisteContent/RegisteView/RegisteBtn"));
  }
};

TEST_F(EmailViewTest, RegistersWithoutACodeAndReturnsToTheLoginPaneWithTheAddress) {
  env.Service().Reply("POST", "/UserAuth/RegisterByEmail", {.body = "{}"});
  Show();
  ASSERT_TRUE(EmailLoginRegisteView::passwordAuth());
  EXPECT_FALSE(EmailLoginRegisteView::DisabledRegister());
  EXPECT_EQ(Title(), "登录");
  driver.Click(Path("EmailLoginRegisteContent/LoginView/RegisteViewBtn"));
  EXPECT_TRUE(driver.Shown(Path(kRegisterPane)));
  EXPECT_EQ(Title(), "注册");
  Register("new@b.cd", "pass-word1", "pass-word1");
  ASSERT_TRUE(engine.RunUntil([&] { return driver.Shown(Path(kLoginPane)); }));
  EXPECT_EQ(driver.TextOf(Path(kLoginEmail)), "new@b.cd");
  EXPECT_EQ(Sent("/UserAuth/RegisterByEmail").at(0).body, R"({"email":"new@b.cd","password":"pass-word1"})");
  ASSERT_FALSE(driver.Dialogs().empty()) << "the core tells of the mailed link";
  EXPECT_NE(driver.Dialogs().back().content.find("new@b.cd"), std::string::npos);
  EXPECT_FALSE(Manager().HasLoggedIn());
  ASSERT_TRUE(engine.RunUntil([&] { return log.Contains("ClickRegisteBtn result is"); }));
  EXPECT_TRUE(log.Contains("ClickRegisteBtn result is (True, 验证邮件已发送到邮箱：n***@b.cd，"));
  EXPECT_TRUE(log.Contains("Regeiste  n***@b.cd"));
  EXPECT_FALSE(log.Contains("new@b.cd")) << "the address is masked in every log line";
}

TEST_F(EmailViewTest, DifferentPasswordsShowBothMarkersForTwoSecondsOnlyWhileShown) {
  Show();
  driver.Click(Path("EmailLoginRegisteContent/LoginView/RegisteViewBtn"));
  Register("new@b.cd", "pass-word1", "pass-word2");
  const std::string marker = std::string(kNewPassword) + "/DiffImage";
  const std::string confirmMarker = std::string(kConfirmPassword) + "/DiffImage";
  ASSERT_TRUE(engine.RunUntil([&] { return driver.Shown(Path(marker.c_str())); }));
  EXPECT_TRUE(driver.Shown(Path(confirmMarker.c_str())));
  EXPECT_TRUE(Sent("/UserAuth/RegisterByEmail").empty());
  engine.RunFor(2.1);
  EXPECT_FALSE(driver.Shown(Path(marker.c_str())));
  EXPECT_TRUE(driver.Shown(Path(kRegisterPane))) << "the entries stay for a correction";

  Open()._emailLoginRegisteView->HideView({});
  Utils::CloudSaveUiUtil::OnPasswordDiffAction();
  Open()._emailLoginRegisteView->ShowView({});
  driver.Click(Path("EmailLoginRegisteContent/LoginView/RegisteViewBtn"));
  EXPECT_FALSE(driver.Shown(Path(marker.c_str()))) << "no markers for a hidden view";
}

// A pasted address goes out without the line feed or blanks it came with, in both panes.
TEST_F(EmailViewTest, APastedAddressIsSentWithoutItsLineFeed) {
  env.Service().Reply("POST", "/UserAuth/Login", Refusal(0));
  env.Service().Reply("POST", "/UserAuth/RegisterByEmail", {.body = "{}"});
  Show();
  auto paste = [&](const char* field, const std::string& text) {
    driver.Find(Path(field)).GetComponent<Platform::UI::InputField>()->SetText(text);
  };
  paste(kLoginEmail, " who@b.cd\n");
  driver.Type(Path(kLoginPassword), "pass-word1");
  driver.Click(Path("EmailLoginRegisteContent/LoginView/LoginBtn"));
  ASSERT_TRUE(engine.RunUntil([&] { return log.Contains("Login result is (False"); }));
  ASSERT_EQ(Sent("/UserAuth/Login").size(), 1u) << "the address is accepted";
  EXPECT_NE(Sent("/UserAuth/Login").at(0).body.find(R"("who@b.cd")"), std::string::npos);
  EXPECT_EQ(driver.TextOf(Path(kLoginEmail)), "who@b.cd");
  driver.Click(Path("EmailLoginRegisteContent/LoginView/RegisteViewBtn"));
  driver.Type(Path(kNewPassword), "pass-word1");
  driver.Type(Path(kConfirmPassword), "pass-word1");
  paste(kRegisterEmail, "new@b.cd\r\n");
  driver.Click(Path("EmailLoginRegisteContent/RegisteView/RegisteBtn"));
  // The view's answer, not the request alone: a registration still running when the test ends
  // is left half-done.
  ASSERT_TRUE(engine.RunUntil([&] { return log.Contains("ClickRegisteBtn result is (True"); }));
  ASSERT_EQ(Sent("/UserAuth/RegisterByEmail").size(), 1u);
  EXPECT_EQ(Sent("/UserAuth/RegisterByEmail").at(0).body, R"({"email":"new@b.cd","password":"pass-word1"})");
}

TEST_F(EmailViewTest, AnUnregisteredSignInOffersItsAddressToTheRegisterPaneOnce) {
  env.Service().Reply("POST", "/UserAuth/Login", Refusal(0));
  Show();
  driver.Type(Path(kLoginEmail), "who@b.cd");
  driver.Type(Path(kLoginPassword), "pass-word1");
  driver.Click(Path("EmailLoginRegisteContent/LoginView/LoginBtn"));
  ASSERT_TRUE(engine.RunUntil([&] { return log.Contains("Login result is (False"); }));
  EXPECT_TRUE(driver.Shown(Path(kLoginPane))) << "the view stays on its pane";
  driver.Click(Path("EmailLoginRegisteContent/LoginView/RegisteViewBtn"));
  EXPECT_EQ(driver.TextOf(Path(kRegisterEmail)), "who@b.cd");
  driver.Type(Path(kRegisterEmail), "x");
  driver.Click(Path("Title/ExitBtn"));
  EXPECT_TRUE(driver.Shown(Path(kLoginPane))) << "one accepted kind: back to the login pane";
  driver.Click(Path("EmailLoginRegisteContent/LoginView/RegisteViewBtn"));
  EXPECT_EQ(driver.TextOf(Path(kRegisterEmail)), "who@b.cdx") << "offered once: the field stays as the player left it";
}

TEST_F(EmailViewTest, ExitOnTheLoginPaneClosesTheWindowsSignInAndAShowPrefersTheLatestAddress) {
  env.Core().Cache().SetUsedAccounts({"+86 13800138000", "last@b.cd", "old@b.cd"});
  auto& view = Show();
  EXPECT_EQ(driver.TextOf(Path(kLoginEmail)), "last@b.cd");
  driver.Type(Path(kLoginEmail), "-typed");
  view.HideView({});
  view.ShowView({});
  EXPECT_EQ(driver.TextOf(Path(kLoginEmail)), "last@b.cd") << "the most recent address replaces the typed one";
  int closed = 0;
  auto count = Utils::EventSystem::Callback<>([&] { ++closed; });
  Utils::EventSystem::AddListener(NewUIEventEnum::CloseCloudSaveView, count);
  driver.Click(Path("Title/ExitBtn"));
  Utils::EventSystem::RemoveListener(NewUIEventEnum::CloseCloudSaveView, count);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(driver.Shown(Path("")));
}

TEST_F(EmailViewTest, TappingAnEmptyAccountListKeepsWhatWasTyped) {
  Show();
  driver.Type(Path(kLoginEmail), "typed@b.cd");
  driver.Tap(Path("EmailLoginRegisteContent/LoginView/AccountDropdown"));
  driver.Choose(Path("EmailLoginRegisteContent/LoginView/AccountDropdown"), 0);
  EXPECT_EQ(driver.TextOf(Path(kLoginEmail)), "typed@b.cd");
}

TEST(EmailViewPanes, WithPhoneAndEmailSignInTheRegisterPaneLeadsBackToTheLoginViewOfThePlane) {
  Testing::Held<EmailViewTest> f(WindowConfig(PasswordGrant(2, 0)));
  auto& window = f.Open();
  Utils::EventSystem::Broadcast(NewUIEventEnum::OpenEmailRegisteView);
  EXPECT_TRUE(f.driver.Shown(f.Path(kRegisterPane)));
  f.driver.Click(f.Path("Title/ExitBtn"));
  EXPECT_FALSE(f.driver.Shown(f.Path("")));
  EXPECT_TRUE(f.driver.Shown(WindowTest::At("AccountLoginView"))) << "OpenLoginView shows the plane's login view";
  (void)window;
}

TEST(EmailViewPanes, AClosedRegistrationKeepsTheLoginPane) {
  Testing::Held<EmailViewTest> f(WindowConfig(PasswordGrant(0, 0, R"(,"disabled":true)")));
  f.Show();
  ASSERT_TRUE(EmailLoginRegisteView::passwordAuth());
  EXPECT_TRUE(EmailLoginRegisteView::DisabledRegister());
  f.driver.Click(f.Path("EmailLoginRegisteContent/LoginView/RegisteViewBtn"));
  EXPECT_TRUE(f.driver.Shown(f.Path(kLoginPane)));
  EXPECT_EQ(f.driver.Toasts(), std::vector<std::string>{"注册功能暂时关闭"});
}

TEST(EmailViewPanes, WithoutAPasswordGrantNothingIsRegisteredAndNothingBreaks) {
  Testing::Held<EmailViewTest> f(WindowConfig(R"({"type":"Guest"})"));
  auto& view = *f.Open()._emailLoginRegisteView;
  EXPECT_FALSE(EmailLoginRegisteView::passwordAuth());
  EXPECT_FALSE(EmailLoginRegisteView::DisabledRegister());
  view.ShowView({});
  view.ClickRegisteViewBtn1();
  view.ClickRegisteBtn();
  EXPECT_FALSE(f.driver.Shown(f.Path(kRegisterPane)));
  EXPECT_TRUE(f.driver.Toasts().empty());
  EXPECT_TRUE(f.log.Contains("the distro has no password grant; registration is not offered."));
}

TEST_F(EmailViewTest, HoldingTheInfoButtonExplainsTheAddressField) {
  Show();
  driver.Click(Path("EmailLoginRegisteContent/LoginView/RegisteViewBtn"));
  const std::string explain = std::string(kRegisterPane) + "/RegisteEmailContent/Explain";
  driver.Hold(Path("EmailLoginRegisteContent/RegisteView/RegisteEmailContent/infoBtn"), 0.1);
  EXPECT_FALSE(driver.Shown(Path(explain.c_str()))) << "a short tap explains nothing";
  driver.PressDown(Path("EmailLoginRegisteContent/RegisteView/RegisteEmailContent/infoBtn"));
  engine.RunFor(0.5);
  EXPECT_TRUE(driver.Shown(Path(explain.c_str())));
  EXPECT_EQ(driver.TextOf(Path(explain.c_str())), "账号仅支持邮箱输入，且确保为有效正确的邮箱");
  driver.Release(Path("EmailLoginRegisteContent/RegisteView/RegisteEmailContent/infoBtn"));
  EXPECT_FALSE(driver.Shown(Path(explain.c_str())));
}

// Leaving the register pane: with e-mail sign-in alone the view keeps itself on its login
// pane; with phone and e-mail both accepted it hands over to the plane's login view.
TEST(EmailViewPanes, LeavingTheRegisterPaneByExitOrSuccessFollowsTheAcceptedKinds) {
  struct Case {
    int allowLogin;
    bool registers;
    bool handsOver;
  };
  for (const auto& c : {Case{0, false, false}, Case{0, true, false}, Case{2, false, true}, Case{2, true, true}}) {
    SCOPED_TRACE(testing::Message() << "allowLogin " << c.allowLogin << (c.registers ? ", registered" : ", exit"));
    Testing::Held<EmailViewTest> f(WindowConfig(PasswordGrant(c.allowLogin, 0)));
    f.env.Service().Reply("POST", "/UserAuth/RegisterByEmail", {.body = "{}"});
    f.Open();
    std::vector<std::string> handed;
    auto record = Utils::EventSystem::Callback<std::string>([&](const std::string& account) { handed.push_back(account); });
    Utils::EventSystem::AddListener(NewUIEventEnum::OpenLoginView, record);
    Utils::EventSystem::Broadcast(NewUIEventEnum::OpenEmailRegisteView);
    ASSERT_TRUE(f.driver.Shown(f.Path(kRegisterPane)));
    if (c.registers) {
      f.Register("new@b.cd", "pass-word1", "pass-word1");
      ASSERT_TRUE(f.engine.RunUntil([&] { return f.log.Contains("ClickRegisteBtn result is (True"); }));
    } else {
      f.driver.Click(f.Path("Title/ExitBtn"));
    }
    Utils::EventSystem::RemoveListener(NewUIEventEnum::OpenLoginView, record);
    EXPECT_EQ(handed, c.handsOver ? std::vector<std::string>{""} : std::vector<std::string>{});
    EXPECT_EQ(f.driver.Shown(f.Path("")), !c.handsOver);
    if (!c.handsOver) {
      EXPECT_TRUE(f.driver.Shown(f.Path(kLoginPane)));
      EXPECT_EQ(f.Title(), "登录");
    }
    if (c.registers) {
      EXPECT_EQ(f.driver.TextOf(f.Path(kLoginEmail)), "new@b.cd");
    }
  }
}

TEST_F(EmailViewTest, ASuccessfulSignInHidesTheViewAndNoUsedAddressKeepsTheTypedOne) {
  env.Core().Cache().SetUsedAccounts({"+86 13800138000"});
  env.Service().Reply("POST", "/UserAuth/Login", {.body = Reply(42, R"(,"email":"a@b.cd")")});
  auto& view = Show();
  driver.Type(Path(kLoginEmail), "a@b.cd");
  view.HideView({});
  view.ShowView({});
  EXPECT_EQ(driver.TextOf(Path(kLoginEmail)), "a@b.cd") << "a phone number is no used e-mail address";
  driver.Type(Path(kLoginPassword), "pass-word1");
  driver.Click(Path("EmailLoginRegisteContent/LoginView/LoginBtn"));
  ASSERT_TRUE(engine.RunUntil([&] { return log.Contains("Login result is (True"); }));
  EXPECT_TRUE(Manager().HasLoggedIn());
  EXPECT_FALSE(driver.Shown(Path("")));
  EXPECT_FALSE(log.Contains("pass-word1"));
}

TEST_F(EmailViewTest, TheEyeButtonsUnmaskTheirPasswordsAndAHideMasksAndEmptiesThemAgain) {
  auto& view = Show();
  driver.Type(Path(kLoginPassword), "pass-word1");
  EXPECT_TRUE(view.LoginPasswordInputField->IsMasked());
  driver.Click(Path("EmailLoginRegisteContent/LoginView/NotSee"));
  EXPECT_FALSE(view.LoginPasswordInputField->IsMasked());
  EXPECT_TRUE(driver.Shown(Path("EmailLoginRegisteContent/LoginView/See")));
  EXPECT_FALSE(driver.Shown(Path("EmailLoginRegisteContent/LoginView/NotSee")));
  driver.Click(Path("EmailLoginRegisteContent/LoginView/RegisteViewBtn"));
  driver.Click(Path("EmailLoginRegisteContent/RegisteView/RegistePasswordContent/NotSee"));
  EXPECT_FALSE(view.RegistePasswordInputField->IsMasked());
  EXPECT_FALSE(view.RegisteConfirmPasswordInputField->IsMasked()) << "one pair of buttons for both";
  EXPECT_TRUE(view.LoginPasswordInputField->IsSensitive()) << "unmasked, still kept out of the outline";
  driver.Type(Path(kNewPassword), "pass-word2");

  view.HideView({});
  for (auto* field : {view.LoginPasswordInputField.get(), view.RegistePasswordInputField.get(),
                      view.RegisteConfirmPasswordInputField.get()}) {
    EXPECT_TRUE(field->IsMasked());
    EXPECT_EQ(field->GetText(), "");
  }
  EXPECT_EQ(driver.Outline().find("pass-word"), std::string::npos);
}

TEST(EmailViewConsent, TheRegisterButtonWithoutConsentBlinksOnlyTheRegisterPanesFrame) {
  Testing::Held<EmailViewTest> f(WindowConfig(PasswordGrant(0, 0), R"(,"showPrivacyPolicy":0)"));
  f.Show();
  f.driver.Click(f.Path("EmailLoginRegisteContent/LoginView/RegisteViewBtn"));
  const std::string registerFrame = std::string(kRegisterPane) + "/PrivacyTog/Background_Red";
  const std::string loginFrame = std::string(kLoginPane) + "/PrivacyTog/Background_Red";
  auto& loginRed = f.driver.Find(f.Path(loginFrame.c_str()));
  loginRed.SetActive(false);
  f.Register("new@b.cd", "pass-word1", "pass-word1");
  bool blinked = false;
  ASSERT_TRUE(f.engine.RunUntil(
      [&] {
        blinked |= !f.driver.Shown(f.Path(registerFrame.c_str()));
        return blinked && f.driver.Shown(f.Path(registerFrame.c_str()));
      },
      {.seconds = 3}));
  f.engine.RunFor(1.5);
  EXPECT_TRUE(f.driver.Shown(f.Path(registerFrame.c_str()))) << "the toggle is still off";
  EXPECT_FALSE(loginRed.ActiveSelf()) << "the login pane's frame is left alone";
  EXPECT_TRUE(f.Sent("/UserAuth/RegisterByEmail").empty());
  f.driver.Toggle(f.Path("EmailLoginRegisteContent/RegisteView/PrivacyTog"), true);
  EXPECT_FALSE(f.driver.Shown(f.Path(registerFrame.c_str())));
}

TEST(EmailViewGrant, WithoutAPasswordGrantTheRegisterPaneAndButtonDoNothingAndLog) {
  Testing::Held<EmailViewTest> f(WindowConfig(R"({"type":"Guest"})"));
  auto& view = *f.Open()._emailLoginRegisteView;
  view.ShowView({});
  view.ClickRegisteViewBtn1();
  view.ClickRegisteBtn();
  f.Settle();
  EXPECT_TRUE(f.driver.Toasts().empty());
  EXPECT_TRUE(f.Sent("/UserAuth/RegisterByEmail").empty());
  EXPECT_TRUE(f.log.Contains("EmailLoginRegisteView: the distro has no password grant"));
}

TEST(EmailViewReset, ForgotPasswordShowsOnlyWhenThePasswordIsAlwaysEditableAndOpensTheEmailForm) {
  for (const bool editable : {false, true}) {
    SCOPED_TRACE(editable ? "editable" : "no profile");
    Testing::Held<EmailViewTest> f(
        WindowConfig(PasswordGrant(0, 0), editable ? R"(,"profiles":{"password":{"editable":1}})" : ""));
    f.Show();
    const std::string forgot = f.Path("EmailLoginRegisteContent/LoginView/GotoChangePasswordBtn");
    ASSERT_EQ(f.driver.Shown(forgot), editable);
    if (!editable) continue;
    f.driver.Type(f.Path(kLoginEmail), "a@b.cd");
    f.driver.Click(forgot);
    EXPECT_FALSE(f.driver.Shown(f.Path("")));
    EXPECT_TRUE(f.driver.Shown(WindowTest::At("AccountChangePasswordView")));
    EXPECT_EQ(f.driver.TextOf(WindowTest::At("AccountChangePasswordView", "Content/AccountInputField")), "a@b.cd");
    EXPECT_FALSE(f.driver.Shown(WindowTest::At("AccountChangePasswordView", "Content/SendSmsContent")))
        << "the e-mail form";
  }
}

}  // namespace
}  // namespace Korvane::Services::Accounts::Sdk::UI
