#include "accounts/ui/window/account_login_view.h"

#include <gtest/gtest.h>

#include "accounts/sdk/state/account_state_manager.h"
#include "accounts/sdk/state/sdk_events.h"
#include "accounts/ui/phone_code_selector_component.h"
#include "accounts/ui/window/account_dropdown.h"
#include "accounts/ui/window/phone_registe_view.h"
#include "accounts/ui/window/testing/window_test.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/transform.h"

namespace Korvane::Services::Accounts::Sdk::UI {
namespace {

using Halvern::Config::UniversalSdkType;
using Testing::PasswordGrant;
using Testing::WindowConfig;
using Testing::WindowTest;

constexpr const char* kView = "AccountLoginView";
constexpr const char* kPhone = "AccountLoginContent/AccountContent/AccountInputField";
constexpr const char* kEmail = "AccountLoginContent/EmailContent/AccountInputField";
constexpr const char* kPassword = "AccountLoginContent/PasswordContent/PasswordInputField";
constexpr const char* kLogin = "AccountLoginContent/LoginBtn";
constexpr const char* kRegister = "SundryContent/GotoPhoneRegisteViewBtn";
constexpr const char* kForgot = "SundryContent/GotoChangePasswordViewBtn";
constexpr const char* kRedFrame = "AccountLoginContent/PrivacyTog/Background_Red";

class LoginViewTest : public WindowTest {
 public:
  explicit LoginViewTest(std::string config = WindowConfig()) : WindowTest(std::move(config)) {}
  AccountLoginView& Show() {
    auto& view = *Open()._accountLoginView;
    view.ShowView({});
    Settle();
    return view;
  }
  std::string Path(const char* part) { return At(kView, part); }
};

TEST_F(LoginViewTest, SignsInWithTheTrimmedFullNumberAndPutsTheAccountFirstOnce) {
  env.Core().Cache().SetUsedAccounts({"a@b.cd", "+86 13800138000"});
  env.Service().Reply("POST", "/UserAuth/Login", {.body = Reply(77, R"(,"phone":"+86 13800138000")")});
  Show();
  EXPECT_EQ(driver.TextOf(Path(kPhone)), "13800138000") << "the most recent phone account, without its code";
  EXPECT_EQ(driver.TextOf(Path(kEmail)), "a@b.cd");
  driver.Type(Path(kPassword), "  pass-word1 ");
  driver.Click(Path(kLogin));
  ASSERT_TRUE(engine.RunUntil([&] { return !driver.Shown(Path("")); }));
  const auto body = Sent("/UserAuth/Login").at(0).body;
  EXPECT_NE(body.find(R"("account":"+86 13800138000","password":"pass-word1")"), std::string::npos) << body;
  EXPECT_EQ(env.Core().Cache().UsedAccounts(), (std::vector<std::string>{"+86 13800138000", "a@b.cd"}));
  EXPECT_TRUE(log.Contains("Login result is (True, "));
  EXPECT_FALSE(log.Contains("pass-word1")) << "no password reaches a log";
}

TEST_F(LoginViewTest, AFailedSignInKeepsTheViewAndItsTrimmedFields) {
  env.Service().Reply("POST", "/UserAuth/Login", Refusal(10001));
  Show();
  driver.Click(Path("AccountLoginContent/LoginWayContent/SelectEmail"));
  driver.Type(Path(kEmail), " x@y.zz ");
  driver.Type(Path(kPassword), "pass-word1");
  driver.Click(Path(kLogin));
  ASSERT_TRUE(engine.RunUntil([&] { return !Sent("/UserAuth/Login").empty() && log.Contains("Login result is"); }));
  Settle();
  EXPECT_TRUE(driver.Shown(Path("")));
  EXPECT_EQ(driver.TextOf(Path(kEmail)), "x@y.zz");
  EXPECT_TRUE(log.Contains("Login result is (False, "));
}

TEST_F(LoginViewTest, ListsPhoneAndEmailAccountsApartAndChoosingOneSelectsItsCallingCode) {
  env.Core().Cache().SetUsedAccounts({"+84 0912345678", "13900139000", "a@b.cd", "", "+84 0912345678"});
  auto& view = Show();
  const auto& phones = view.phoneAccountDropdown->dropdown->Options();
  ASSERT_EQ(phones.size(), 2u);
  EXPECT_EQ(phones[0].text, "+84 0912345678");
  EXPECT_EQ(phones[1].text, "+86 13900139000") << "a bare mainland number is listed with +86";
  EXPECT_EQ(view.phoneAccountDropdown->dropdown->ListTemplate()->SizeDelta().y, 100);
  ASSERT_EQ(view.emailAccountDropdown->dropdown->Options().size(), 1u);
  EXPECT_EQ(view.emailAccountDropdown->dropdown->ListTemplate()->SizeDelta().y, 50);
  EXPECT_EQ(view.phoneCodeSelector->GetSelectedPhoneCode(), "84") << "the first account's code, not the default";
  driver.Choose(Path("AccountLoginContent/AccountContent/AccountDropdown"), 1);
  EXPECT_EQ(view.phoneCodeSelector->GetSelectedPhoneCode(), "86");
  EXPECT_EQ(driver.TextOf(Path(kPhone)), "13900139000");
}

TEST_F(LoginViewTest, TappingAnEmptyAccountListKeepsWhatWasTyped) {
  Show();
  driver.Type(Path(kPhone), "13800138000");
  driver.Tap(Path("AccountLoginContent/AccountContent/AccountDropdown"));
  driver.Choose(Path("AccountLoginContent/AccountContent/AccountDropdown"), 0);
  EXPECT_EQ(driver.TextOf(Path(kPhone)), "13800138000");
  driver.Click(Path("AccountLoginContent/LoginWayContent/SelectEmail"));
  driver.Type(Path(kEmail), "typed@b.cd");
  driver.Tap(Path("AccountLoginContent/EmailContent/AccountDropdown"));
  driver.Choose(Path("AccountLoginContent/EmailContent/AccountDropdown"), 0);
  EXPECT_EQ(driver.TextOf(Path(kEmail)), "typed@b.cd");
}

TEST(LoginViewConsent, AsksForTheConsentByShakingOnceAndTheToggleHidesTheRedFrame) {
  Testing::Held<LoginViewTest> t(WindowConfig("", R"(,"showPrivacyPolicy":0)"));
  t.Show();
  auto& d = t.driver;
  auto rect = d.Find(t.Path("AccountLoginContent")).GetComponent<Platform::UI::RectTransform>();
  const auto rest = rect->AnchoredPosition();
  d.Type(t.Path(kPhone), "13800138000");
  d.Type(t.Path(kPassword), "pass-word1");
  d.Click(t.Path(kLogin));
  d.Click(t.Path(kLogin));
  t.engine.RunFor(0.05);
  EXPECT_TRUE(t.engine.RunUntil([&] { return d.Shown(t.Path(kRedFrame)); }, {.seconds = 3}));
  t.engine.RunFor(2);
  EXPECT_EQ(rect->AnchoredPosition().x, rest.x);
  EXPECT_EQ(rect->AnchoredPosition().y, rest.y);
  EXPECT_TRUE(d.Shown(t.Path(kRedFrame))) << "left shown while the toggle is off";
  EXPECT_TRUE(t.Sent("/UserAuth/Login").empty());
  d.Toggle(t.Path("AccountLoginContent/PrivacyTog"), true);
  EXPECT_FALSE(d.Shown(t.Path(kRedFrame)));
}

TEST(LoginViewLayout, FollowsTheAcceptedKinds) {
  struct Case {
    const char* name;
    std::string grant;
    bool tabs, emailBlock, registerBtn;
  };
  const Case cases[] = {
      {"both, phone registration", PasswordGrant(2, 1), true, false, true},
      {"e-mail only, e-mail registration", PasswordGrant(0, 0), false, true, true},
      {"phone only, e-mail registration", PasswordGrant(1, 0), false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Testing::Held<LoginViewTest> f(WindowConfig(c.grant));
    auto& view = f.Show();
    auto& d = f.driver;
    EXPECT_EQ(d.Shown(f.Path("AccountLoginContent/LoginWayContent")), c.tabs);
    EXPECT_EQ(d.Shown(f.Path("AccountLoginContent/EmailContent")), c.emailBlock);
    EXPECT_EQ(d.Shown(f.Path("AccountLoginContent/AccountContent")), !c.emailBlock);
    EXPECT_EQ(d.Shown(f.Path(kRegister)), c.registerBtn);
    EXPECT_EQ(view.IsPhoneSelect, !c.emailBlock);
    auto content = d.Find(f.Path("AccountLoginContent")).GetComponent<Platform::UI::RectTransform>();
    if (!c.tabs) {
      EXPECT_EQ(content->SizeDelta().x, 600);
      EXPECT_EQ(content->SizeDelta().y, 324);
    }
  }
}

TEST_F(LoginViewTest, TheTabsKeepTheirAccountsAndClearThePasswordAndTheNextShowIsOnThePhoneTab) {
  auto& view = Show();
  driver.Type(Path(kPhone), "13800138000");
  driver.Type(Path(kPassword), "secret-1");
  driver.Click(Path("AccountLoginContent/LoginWayContent/SelectEmail"));
  EXPECT_EQ(driver.TextOf(Path(kPassword)), "");
  EXPECT_FALSE(driver.Interactable(Path("AccountLoginContent/LoginWayContent/SelectEmail")));
  EXPECT_FALSE(driver.Shown(Path(kRegister))) << "this distro registers phones only";
  view.HideView({});
  view.ShowView({});
  EXPECT_TRUE(view.IsPhoneSelect);
  EXPECT_EQ(driver.TextOf(Path(kPhone)), "13800138000");
}

TEST_F(LoginViewTest, LeadsToRegistrationAndToThePasswordResetOfTheTab) {
  auto& window = Open();
  auto& view = Show();
  driver.Type(Path(kPhone), "13800138000");
  driver.Click(Path(kRegister));
  EXPECT_FALSE(driver.Shown(Path("")));
  EXPECT_TRUE(driver.Shown(At("PhoneRegisteView")));
  window._phoneRegisteView->HideView({});

  view.ShowView({});
  Settle();
  EXPECT_FALSE(driver.Shown(Path(kForgot))) << "no profile lets the password be reset";
  view.ClickGotoChangePasswordViewBtn();
  EXPECT_TRUE(driver.Shown(At("AccountChangePasswordView")));
  EXPECT_EQ(driver.TextOf(At("AccountChangePasswordView", "Content/AccountInputField")), "13800138000");
  EXPECT_TRUE(driver.Shown(At("AccountChangePasswordView", "Content/SendSmsContent"))) << "the phone form";
}

TEST(LoginViewRegistration, AClosedRegistrationToastsItsWarningAndStays) {
  for (const auto& [extra, toast] : {std::pair<std::string, std::string>{R"(,"disabled":true)", "注册功能暂时关闭"},
                                     {R"(,"disabled":true,"disabledWarning":"维护中")", "维护中"}}) {
    Testing::Held<LoginViewTest> f(WindowConfig(PasswordGrant(2, 1, extra)));
    f.Show();
    f.driver.Click(f.Path(kRegister));
    EXPECT_TRUE(f.driver.Shown(f.Path("")));
    EXPECT_EQ(f.driver.Toasts(), std::vector<std::string>{toast});
  }
}

TEST_F(LoginViewTest, ARememberedSignInStartsOncePerShowWhileSignedOut) {
  env.Core().Cache().SetLastLoginSuccessAccount("+86 13800138000");
  env.Core().Cache().SetLastLoginSuccessPassword("pass-word1");
  env.Service().Reply("POST", "/UserAuth/Login", Refusal(10003));
  auto& view = Show();
  // Each sign-in is waited for until the window heard its answer, and then for the frames
  // that hand it back up: the reply's own log line comes from the transport's thread before
  // the sign-in has taken it, so one waited for by that alone may still run when the test ends.
  auto answered = [&](size_t n) { return engine.RunUntil([&] { return log.Count("OnLoginResult False") == n; }); };
  ASSERT_TRUE(answered(1));
  Settle(10);
  EXPECT_EQ(Sent("/UserAuth/Login").size(), 1u);
  view.HideView({});
  view.ShowView({});
  ASSERT_TRUE(answered(2));
  Settle(10);
  EXPECT_EQ(Sent("/UserAuth/Login").size(), 2u);
  EXPECT_EQ(log.Count("received response: BadRequest"), 2u);
  EXPECT_FALSE(log.Contains("pass-word1"));
}

TEST_F(LoginViewTest, ASignInWithoutAnAccountTextIsNotStoredAsAUsedAccount) {
  auto& view = Show();
  Manager().State()->View.LastLoginAccount.clear();
  // A renewal or a guest sign-in succeeds without a password account.
  Manager().Events().OnLoginResultAction(
      Core::Result<AccountSuccessResult, Core::Failure<AccountFailResult>>::Ok(AccountSuccessResult(UniversalSdkType::Guest, true)));
  EXPECT_TRUE(env.Core().Cache().UsedAccounts().empty());
  EXPECT_EQ(view.phoneAccountDropdown->dropdown->Options().size(), 1u);
}

}  // namespace
}  // namespace Korvane::Services::Accounts::Sdk::UI
