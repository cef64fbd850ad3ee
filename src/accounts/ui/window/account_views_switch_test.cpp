// The account window's views across a sign-out, and across a sign-out and another account's
// sign-in: what A's sign-in showed, and what its dialogs, forms and late answers would do,
// never reaches B.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "accounts/sdk/password/account_sdk_controller.h"
#include "accounts/ui/window/account_change_password_options.h"
#include "accounts/ui/window/testing/window_test.h"
#include "testing/gate.h"

namespace Korvane::Services::Accounts::Sdk::UI {
namespace {

using Halvern::Config::UniversalSdkType;
using Testing::Held;
using Testing::WindowConfig;
using Testing::WindowTest;

constexpr const char* kAEmail = "a@b.cd";
constexpr const char* kAPhone = "+86 13800138000";
// B has an e-mail address and no phone: a row of A's left in a hidden field would show.
constexpr const char* kBEmail = "b@b.cd";
constexpr const char* kResetAccount = "Content/AccountInputField";
constexpr const char* kProfileRoute = "/UserProfile/UpdatePasswordAuthInfo";

// None and Renewal keep A's sign-in: the controls.
enum class Switch { None, Renewal, SignOut, ChannelSignOut, SignOutAndB };

const char* Name(Switch s) {
  switch (s) {
    case Switch::None: return "nothing switches";
    case Switch::Renewal: return "A's session renewed";
    case Switch::SignOut: return "a sign-out";
    case Switch::ChannelSignOut: return "a sign-out without an event";
    case Switch::SignOutAndB: return "a sign-out and B's sign-in";
  }
  return "";
}

class SwitchTest : public WindowTest {
 public:
  SwitchTest() : WindowTest(WindowConfig("", Testing::kEditableProfiles)) {}
  using WindowTest::sdk;

  void SignInA() { SignIn(42, kAEmail, kAPhone); }
  void Play(Switch s) {
    if (s == Switch::SignOut || s == Switch::SignOutAndB) AccountSdkController::LogoutAll();
    // The account has no channel agent: the state is cleared and no logout event is raised.
    if (s == Switch::ChannelSignOut) AccountSdkController::ExternalLogout();
    if (s == Switch::SignOutAndB) SignIn(43, kBEmail);
    if (s == Switch::Renewal) {
      env.Service().ReplyOnce("POST", "/UserProfile/GetUserProfile",
                              {.body = R"({"user":{"id":"42","email":"a@b.cd","phone":"+86 13800138000"},)"
                                       R"("player":{"id":"9"}})"});
      EXPECT_TRUE(Accounts::Testing::AwaitOne(engine, Manager().Renew()));
    }
    Settle();
  }
  static std::string Info(const std::string& part = "") { return At("AccountInformationView", part); }
  // Whether the player sees text anywhere on the screen.
  bool Sees(const std::string& text) const { return driver.Outline().find(text) != std::string::npos; }
};

TEST(AccountViewsAcrossASwitch, ShowNothingOfTheSignInThatEndedAndTheResetTakesTheCurrentAccount) {
  enum class View { Information, ChangeEmail };
  enum class Seen { LeftOpen, InAHiddenWindow, ClosedAndOpenedAgain };
  for (View view : {View::Information, View::ChangeEmail}) {
    for (Seen seen : {Seen::LeftOpen, Seen::InAHiddenWindow, Seen::ClosedAndOpenedAgain}) {
      for (Switch s : {Switch::None, Switch::Renewal, Switch::SignOut, Switch::ChannelSignOut, Switch::SignOutAndB}) {
        const bool information = view == View::Information;
        const bool kept = s == Switch::None || s == Switch::Renewal;
        SCOPED_TRACE(std::string(information ? "the account information" : "the e-mail change") + ", " +
                     (seen == Seen::LeftOpen          ? "left open"
                      : seen == Seen::InAHiddenWindow ? "in a window hidden and shown again"
                                                      : "closed and opened again") +
                     ", " + Name(s));
        Held<SwitchTest> f;
        f.SignInA();
        auto& window = f.Open();
        auto open = [&] {
          if (information) f.sdk->ShowAccountData();
          else window.OpenChangeEmailView();
          f.Settle();
        };
        const std::string path = WindowTest::At(information ? "AccountInformationView" : "ChangeEmailView");
        open();
        ASSERT_TRUE(f.driver.Shown(path));
        ASSERT_TRUE(f.Sees(kAEmail));
        if (seen == Seen::InAHiddenWindow) f.sdk->HideUiView();
        if (seen == Seen::ClosedAndOpenedAgain)
          f.driver.Click(information ? f.Info("EmailLoginRegisteContent/ExplainContent/Title/ExitBtn")
                                     : WindowTest::At("ChangeEmailView", "Title/ExitBtn"));
        if (seen == Seen::ClosedAndOpenedAgain && !information)
          f.driver.Click(f.Info("EmailLoginRegisteContent/ExplainContent/Title/ExitBtn"));

        f.Play(s);
        if (seen == Seen::InAHiddenWindow) f.sdk->ShowUiView();
        if (seen == Seen::ClosedAndOpenedAgain) open();
        const bool reopened = seen == Seen::ClosedAndOpenedAgain;
        EXPECT_EQ(f.driver.Shown(path), reopened || kept);
        EXPECT_EQ(f.Sees(kAEmail), kept);
        EXPECT_EQ(f.Sees("13800138000"), kept && information);
        if (reopened && s == Switch::SignOutAndB) {
          EXPECT_TRUE(f.Sees(kBEmail)) << f.driver.Outline();
        }

        // A reset from the account information resets the signed-in account's password only.
        f.sdk->ShowAccountData();
        f.Settle();
        const bool signedIn = kept || s == Switch::SignOutAndB;
        ASSERT_EQ(f.driver.Shown(f.Info("BtnContent")), signedIn);
        if (!signedIn) continue;
        f.driver.Click(f.Info("BtnContent/ChangePasswordBtn"));
        f.driver.Press("手机号");
        ASSERT_TRUE(f.driver.Shown(WindowTest::At("AccountChangePasswordView")));
        EXPECT_EQ(f.driver.TextOf(WindowTest::At("AccountChangePasswordView", kResetAccount)),
                  kept ? kAPhone : "");
      }
    }
  }
}

// What A's account information opened (a dialog, a form, the phone verification) acts for A's
// sign-in only; opened signed out, the password reset is the player's own typing and stays.
TEST(WhatAsViewsOpenedAcrossASwitch, ClosesOrActsOnNobodyElse) {
  struct Case {
    const char* name;
    std::function<void(SwitchTest&)> open;
    // The button the player presses after the switch; none: the view stays as it was.
    const char* press;
    // The view that the press opens, or that was open; empty: none.
    std::string view;
    bool bindMode = false;
  };
  const std::string verify = WindowTest::At("CommonPhoneVerifyView");
  const std::string reset = WindowTest::At("AccountChangePasswordView");
  auto click = [](const char* button) {
    return [button](SwitchTest& f) {
      f.sdk->ShowAccountData();
      f.driver.Click(SwitchTest::Info(std::string("BtnContent/") + button));
    };
  };
  int called = 0;
  const Case cases[] = {
      {"the reset-method dialog", click("ChangePasswordBtn"), "手机号", reset},
      {"the log-out confirmation", click("LogOutBtn"), "确定", ""},
      {"the reset form of A's phone",
       [&](SwitchTest& f) {
         click("ChangePasswordBtn")(f);
         f.driver.Press("手机号");
       },
       nullptr, reset},
      {"the verification of a phone change", click("ChangePhoneBtn"), nullptr, verify},
      {"the window's bind-phone mode",
       [&called](SwitchTest& f) { f.Open().ShowCommonPhoneVerifyView([&called] { ++called; }); }, nullptr, verify,
       true},
  };
  for (const auto& c : cases) {
    for (Switch s : {Switch::None, Switch::SignOutAndB}) {
      SCOPED_TRACE(std::string(c.name) + ", " + Name(s));
      const bool switched = s != Switch::None;
      Held<SwitchTest> f;
      called = 0;
      f.SignInA();
      f.Open();
      c.open(f);
      f.Settle();
      if (c.press) {
        ASSERT_EQ(f.driver.Dialogs().size(), 1u);
      } else {
        ASSERT_TRUE(f.driver.Shown(c.view));
      }
      f.Play(s);
      if (c.press) f.driver.Press(c.press);
      f.Settle();
      if (!c.view.empty()) {
        EXPECT_EQ(f.driver.Shown(c.view), !switched);
      }
      if (switched) {
        EXPECT_FALSE(f.Sees("13800138000") || f.Sees(kAEmail)) << f.driver.Outline();
      }
      const bool signsOut = c.press && c.view.empty() && !switched;
      EXPECT_EQ(f.Manager().HasLoggedIn(), !signsOut) << "A signs out only when A confirms";
      if (c.bindMode) {
        EXPECT_EQ(called, switched ? 1 : 0) << "its caller hears once that the mode ended";
        EXPECT_EQ(f.driver.Interactable(WindowTest::At("AccountInformationBtn")), switched);
        EXPECT_EQ(f.driver.Shown(verify + "/Mask"), !switched);
      }
    }
  }

  // Opened signed out (the forgotten password), the form holds what the player typed.
  Held<SwitchTest> f;
  f.Open().OpenChangePasswordView({.Account = "b@b.cd", .AccountType = UniversalSdkType::Email});
  f.Play(Switch::SignOutAndB);
  EXPECT_TRUE(f.driver.Shown(reset));
  EXPECT_EQ(f.driver.TextOf(WindowTest::At("AccountChangePasswordView", kResetAccount)), "b@b.cd");
}

// A's change answered after A signed out and B signed in acts on none of B's window: B's view
// stays open and A's number does not join the accounts used here.
TEST(ALateAnswerOfAsChange, LeavesBsWindowAsItIs) {
  struct Case {
    const char* name;
    std::function<void(SwitchTest&)> ask;
    // The log line of the view's answer.
    const char* logged;
  };
  const Case cases[] = {
      {"the e-mail change",
       [](SwitchTest& f) {
         f.Open().OpenChangeEmailView();
         const std::string view = WindowTest::At("ChangeEmailView", "EmailLoginRegisteContent/Content/");
         f.driver.Type(view + "NewEmailInputField", "new@b.cd");
         f.driver.Type(view + "VerificationCodeContent/VerificationCodeInputField", "123456");
         f.driver.Type(view + "PasswordInputField", "pass-word1");
         f.driver.Click(view + "ChangeEmailBtn");
       },
       "EmailChangeAccount result"},
      {"the phone change",
       [](SwitchTest& f) {
         f.sdk->ShowAccountData();
         f.driver.Click(SwitchTest::Info("BtnContent/ChangePhoneBtn"));
         f.Settle();
         f.ConfirmAPhone();
       },
       "ChangePhone result"},
      {"the window's phone binding",
       [](SwitchTest& f) {
         f.Open().ShowCommonPhoneVerifyView(nullptr);
         f.Settle();
         f.ConfirmAPhone();
       },
       "BindPhone result"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Platform::Testing::Gate gate;
    Held<SwitchTest> f;
    // Opened however the row ends, so that the service's thread is not kept waiting.
    struct Opener {
      Platform::Testing::Gate& gate;
      ~Opener() { gate.Open(); }
    } opener{gate};
    const std::string changed = WindowTest::Reply(42, R"(,"email":"new@b.cd","phone":"+86 13900139000")");
    f.env.Service().Handle("POST", kProfileRoute, [&gate, changed](const Platform::Testing::RecordedRequest&) {
      gate.Pass();
      return Platform::Testing::HttpReply{.body = changed};
    });
    f.SignInA();
    c.ask(f);
    ASSERT_TRUE(gate.WaitReached());
    f.Play(Switch::SignOutAndB);
    auto& window = f.Open();
    window.OpenChangeEmailView();
    f.Settle();
    gate.Open();
    ASSERT_TRUE(f.engine.RunUntil([&] { return f.log.Contains(c.logged); }));
    f.Settle();
    EXPECT_TRUE(f.driver.Shown(WindowTest::At("ChangeEmailView"))) << "B's view";
    EXPECT_TRUE(f.Sees(kBEmail));
    const auto used = f.env.Core().Cache().UsedAccounts();
    EXPECT_EQ(std::find(used.begin(), used.end(), "+86 13900139000"), used.end());
  }
}

}  // namespace
}  // namespace Korvane::Services::Accounts::Sdk::UI
