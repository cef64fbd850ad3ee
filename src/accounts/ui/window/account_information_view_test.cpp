/*
 * Checks both information panels from the outside: a test configures a distro, signs a user in or
 * edits the session, opens the window, and then reads visibility and texts through the driver.
 * State and hooks have to be set before the panel is shown, because rows and buttons are worked
 * out at that moment. Tests that need their own distro build a held fixture inside the body, while
 * the others share the fixture's default configuration. Expected texts are the built-in fallback
 * strings.
 */
#include "accounts/ui/window/account_information_view.h"

#include <gtest/gtest.h>

#include "accounts/sdk/state/sdk_events.h"
#include "accounts/ui/window/common_phone_verify_view.h"
#include "accounts/ui/window/testing/window_test.h"
#include "platform/engine/application.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/transform.h"

namespace Korvane::Services::Accounts::Sdk::UI {
namespace {

using Halvern::Config::UniversalSdkType;
using Testing::Held;
using Testing::PasswordGrant;
using Testing::WindowConfig;
using Testing::WindowTest;

// The order matters: Buttons() walks this list, and the tests compare whole vectors, so expected
// lists must follow it.
constexpr const char* kButtons[] = {"ChangeEmailBtn", "ChangePasswordBtn", "ChangePhoneBtn", "BindPhoneBtn",
                                    "BindAppleBtn",   "BindGoogleBtn",     "LogOutBtn"};

const std::string kProfiles = Testing::kEditableProfiles;

class InformationTest : public WindowTest {
 public:
  // The configuration is a parameter so that the table tests can build a fixture per case.
  explicit InformationTest(std::string config = WindowConfig("", kProfiles)) : WindowTest(std::move(config)) {}
  // Opens the panel the way a player does, by a click in the window. Settling afterwards lets the
  // routine that places the buttons finish, so positions and scale can be read.
  AccountInformationView& Show() {
    auto& window = Open();
    window.ClickDataBtn();
    Settle();
    return *window._accountInformationView;
  }
  std::string Path(const std::string& part) { return At("AccountInformationView", part); }
  std::string Row(const std::string& row) { return Path("EmailLoginRegisteContent/" + row); }
  // The shown action buttons, in template order.
  std::vector<std::string> Buttons() {
    std::vector<std::string> out;
    for (const char* b : kButtons)
      if (driver.Shown(Path(std::string("BtnContent/") + b))) out.push_back(b);
    return out;
  }
};

TEST(InformationButtons, FollowTheRegisterKindsTheProfilesAndTheSession) {
  struct Case {
    const char* name;
    std::string grants;
    std::string email, phone;
    UniversalSdkType loginBy;
    std::vector<std::string> shown;
  };
  // Starts with a comma because it is appended to the grants of a case. Google sign-in is thus
  // accepted in the whole table, yet BindGoogleBtn is in no expected list: no handler gives the
  // game's consent.
  const std::string guestAndGoogle = R"(,{"type":"Guest"},{"type":"Google"})";
  // The first two cases differ in the register kind only: with e-mail the unvalidated address can
  // be changed, with phone that button gives way to BindPhoneBtn. In the channel case the
  // ChannelAllowed flags decide instead, and these profiles grant the phone but neither the e-mail
  // change nor log-out.
  const Case cases[] = {
      {"e-mail registration, unvalidated address", PasswordGrant(2, 0), "a@b.cd", "", UniversalSdkType::Email,
       {"ChangeEmailBtn", "ChangePasswordBtn", "LogOutBtn"}},
      {"phone registration, no phone", PasswordGrant(2, 1), "a@b.cd", "", UniversalSdkType::Email,
       {"ChangePasswordBtn", "BindPhoneBtn", "LogOutBtn"}},
      {"phone registration, with a phone", PasswordGrant(2, 1), "", "+86 13800138000", UniversalSdkType::Phone,
       {"ChangePasswordBtn", "ChangePhoneBtn", "LogOutBtn"}},
      {"both kinds", PasswordGrant(2, 2), "a@b.cd", "", UniversalSdkType::Email,
       {"ChangeEmailBtn", "ChangePasswordBtn", "BindPhoneBtn", "LogOutBtn"}},
      {"a channel session", PasswordGrant(2, 2) + R"(,{"type":"Oppo"})", "a@b.cd", "", UniversalSdkType::Oppo,
       {"ChangePasswordBtn", "BindPhoneBtn"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Held<InformationTest> f(WindowConfig(c.grants + guestAndGoogle, kProfiles));
    // The fixture signs a channel user in by e-mail, and the session's login kind is overwritten
    // afterwards. That is enough, since the button rules read the kind from the session.
    f.SignIn(42, c.email, c.phone, c.loginBy == UniversalSdkType::Oppo ? UniversalSdkType::Email : c.loginBy);
    // A channel session: the account's login went through the channel's own agent.
    f.Manager().State()->Session.LoginBy = c.loginBy;
    f.Show();
    EXPECT_EQ(f.Buttons(), c.shown);
  }
}

TEST(InformationButtons, AGuestGetsNoEmailOrPhoneButtonsAndGoogleNeedsTheGamesAnswer) {
  Held<InformationTest> f(WindowConfig(PasswordGrant(2, 2) + R"(,{"type":"Guest"},{"type":"Google"})", kProfiles));
  f.SignIn();
  // Both register kinds are on, so the phone and e-mail buttons would show for an ordinary
  // session; the guest kind alone removes them.
  f.Manager().State()->Session.LoginBy = UniversalSdkType::Guest;
  // This answer also counts for Apple, but the distro does not accept Apple sign-in, so only the
  // Google button appears.
  SdkEvents::OnGetLegencyAvailable.Add([] { return true; });
  f.Show();
  EXPECT_EQ(f.Buttons(), (std::vector<std::string>{"ChangePasswordBtn", "BindGoogleBtn", "LogOutBtn"}));
}

TEST_F(InformationTest, RowsShowWhatIsKnownAndTheGameMayRewriteThem) {
  SignIn(42, "a@b.cd", "+86 13800138000");
  Manager().State()->UniqueId = "device-1";
  // An empty answer, as opposed to none, must also hide the save-tag row.
  SdkEvents::OnGetLocalDataId.Add([] { return std::string(); });
  // The hook is told the same kind for each row, so it can tell rows apart by the value only. It
  // rewrites the e-mail and answers empty for the rest, which has to leave those values as they
  // were.
  AccountInformationView::FixDataString.Add([](AccountSdkController::DataType kind, const std::string& value) {
    EXPECT_EQ(kind, AccountSdkController::DataType::DeviceId);
    return value == "a@b.cd" ? std::string("a***@b.cd") : std::string();
  });
  Show();
  EXPECT_EQ(driver.TextOf(Row("EmailContent/EmailInputField")), "a***@b.cd");
  EXPECT_EQ(driver.TextOf(Row("PhoneNumberContent/PhoneNumberInputField")), "+86 13800138000");
  EXPECT_EQ(driver.TextOf(Row("ChannelName_ChannelUidContent/ChannelName_ChannelUidInputField")), "42");
  EXPECT_EQ(driver.TextOf(Row("PlayerIdContent/PlayerIdInputField")), "9");
  EXPECT_EQ(driver.TextOf(Row("DeviceIdContent/DeviceIdInputField")), "device-1") << "the game gave no device id";
  EXPECT_FALSE(driver.Shown(Row("LocalCloudSaveTagContent"))) << "an empty save tag";
  EXPECT_FALSE(driver.Shown(Row("ChannelUIDContent")));
}

TEST_F(InformationTest, AFailingRewriteHookIsLoggedAndTheValuesShowUnchanged) {
  SignIn(42, "a@b.cd", "+86 13800138000");
  Manager().State()->UniqueId = "device-1";
  AccountInformationView::FixDataString.Add([](AccountSdkController::DataType, const std::string& value) -> std::string {
    // Fails for one row only and puts the value into the message, which makes two things visible:
    // whether later rows are still processed and whether the log repeats the message.
    if (value == "a@b.cd") throw Platform::InvalidOperationException("cannot mask " + value);
    return value == "device-1" ? "dev***" : "";
  });
  Show();
  EXPECT_TRUE(driver.Shown(Path("")));
  EXPECT_EQ(driver.TextOf(Row("EmailContent/EmailInputField")), "a@b.cd");
  EXPECT_EQ(driver.TextOf(Row("DeviceIdContent/DeviceIdInputField")), "dev***") << "the later rows still go through it";
  // The buttons are worked out after the rows, so seeing them proves that the exception did not
  // cut the show short.
  EXPECT_TRUE(driver.Shown(Path("BtnContent")));
  // Exactly one entry, named after the exception's type, because only the e-mail row threw.
  EXPECT_EQ(log.Count(Platform::LogType::Error, "FixDataString failed (InvalidOperationException)"), 1u);
  EXPECT_FALSE(log.Contains("cannot mask")) << "the hook's message may carry the value";
}

// No sign-in happens here, so the user is empty. The device row does not depend on a user and
// remains.
TEST_F(InformationTest, SignedOutItShowsTheDeviceOnlyAndNoButtons) {
  Show();
  EXPECT_TRUE(driver.Shown(Row("DeviceIdContent")));
  EXPECT_FALSE(driver.Shown(Row("EmailContent")));
  EXPECT_FALSE(driver.Shown(Path("BtnContent")));
}

TEST_F(InformationTest, HoldingARowsInfoButtonExplainsTheRow) {
  SignIn();
  Show();
  const std::string info = Row("EmailContent/InfoBtn");
  driver.PressDown(info);
  // Half a second is enough for the press to count as a long touch; a shorter run could end before
  // the explanation appears.
  engine.RunFor(0.5);
  EXPECT_EQ(driver.TextOf(Row("ExplainContent/Explain")), "用于登录Korvane游戏账号以及接收验证邮件");
  EXPECT_FALSE(driver.Shown(info + "/Image/Image"));
  driver.Release(info);
  EXPECT_FALSE(driver.Shown(Row("ExplainContent/Explain")));
  EXPECT_TRUE(driver.Shown(info + "/Image/Image"));
}

TEST_F(InformationTest, TheButtonColumnIsPlacedBelowTheTextOnTheFirstShowOnly) {
  SignIn();
  auto& view = Show();
  auto text = view.TextContent;
  // The same sum as in PlaceButtons: the text's y, less half its height, less 5.
  const float expected = text->LocalPosition().y - text->GetRect().height / 2 - 5;
  EXPECT_FLOAT_EQ(view.BtnContent->LocalPosition().y, expected);
  // A scale of 1 shows that the routine reached its end, as it holds the view at 0 while it waits.
  EXPECT_FLOAT_EQ(view.Object()->GetComponent<Platform::UI::RectTransform>()->LocalScale().x, 1);
  // 7 is a marker that the formula would overwrite. It survives only if showing an open view
  // starts no second placement.
  view.BtnContent->SetLocalPosition({0, 7, 0});
  view.ShowView({});
  Settle();
  EXPECT_FLOAT_EQ(view.BtnContent->LocalPosition().y, 7) << "a refresh of the shown view does not move it";
}

TEST_F(InformationTest, TheResetDialogOpensTheFormOfTheChosenAccount) {
  SignIn(42, "a@b.cd", "+86 13800138000");
  Show();
  driver.Click(Path("BtnContent/ChangePasswordBtn"));
  ASSERT_EQ(driver.Dialogs().size(), 1u);
  // The driver lists the buttons in the reverse of the order in which the view passes them.
  EXPECT_EQ(driver.Dialogs()[0].buttons, (std::vector<std::string>{"邮箱", "手机号"}));
  driver.Press("手机号");
  EXPECT_FALSE(driver.Shown(Path("")));
  // The phone button must lead to the form with the SMS code, filled with the number from the
  // phone row.
  EXPECT_TRUE(driver.Shown(At("AccountChangePasswordView", "Content/SendSmsContent")));
  EXPECT_EQ(driver.TextOf(At("AccountChangePasswordView", "Content/AccountInputField")), "+86 13800138000");
}

TEST_F(InformationTest, ChangingThePhoneGoesThroughTheVerificationViewAndAddsTheNewNumber) {
  SignIn(42, "a@b.cd", "+86 13800138000");
  // The answer is prepared before the click and carries the same account id as the sign-in, with
  // the new number.
  env.Service().Reply("POST", "/UserProfile/UpdatePasswordAuthInfo", {.body = Reply(42, R"(,"phone":"+86 13900139000")")});
  Show();
  driver.Click(Path("BtnContent/ChangePhoneBtn"));
  const std::string verify = At("CommonPhoneVerifyView");
  ASSERT_TRUE(driver.Shown(verify));
  EXPECT_FALSE(driver.Shown(Path("")));
  EXPECT_TRUE(driver.Shown(verify + "/Title/ChangePhoneImage"));
  EXPECT_EQ(driver.TextOf(verify + "/Title/Text"), "修改手机号");
  EXPECT_NE(driver.TextOf(verify + "/Content/GuideText").find("+86 13800138000"), std::string::npos);
  Settle();
  // Typed without the country code; the request checked below carries it as "+86 13900139000".
  driver.Type(verify + "/Content/PhoneNumberInputField", "13900139000");
  driver.Type(verify + "/Content/SmsContent/SmsInputField", "654321");
  driver.Type(verify + "/Content/PasswordInputField", "pass-word1");
  driver.Click(verify + "/Content/VerifySmsCodeBtn");
  // The request is answered asynchronously, and the view closes only after success, so the engine
  // runs until it is gone.
  ASSERT_TRUE(engine.RunUntil([&] { return !driver.Shown(verify); }));
  const auto body = Sent("/UserProfile/UpdatePasswordAuthInfo").at(0).body;
  EXPECT_NE(body.find(R"("phone":"+86 13900139000")"), std::string::npos) << body;
  // Comes from the AddUseAccount broadcast, which follows a successful change; the new number must
  // be first in the list.
  EXPECT_EQ(env.Core().Cache().UsedAccounts().front(), "+86 13900139000");
}

TEST_F(InformationTest, LoggingOutAsksFirstAndThenSignsOut) {
  SignIn();
  Show();
  driver.Click(Path("BtnContent/LogOutBtn"));
  // Cancel has no handler of its own, so the session must survive and the dialog must be available
  // again.
  driver.Press("取消");
  EXPECT_TRUE(Manager().HasLoggedIn());
  driver.Click(Path("BtnContent/LogOutBtn"));
  driver.Press("确定");
  EXPECT_FALSE(Manager().HasLoggedIn());
  EXPECT_FALSE(driver.Shown(Path("")));
}

TEST(CloudSaveInfo, ChannelsOnlyOffersTheInformationPageAndPasswordDistrosDoNot) {
  for (const bool channelsOnly : {false, true}) {
    SCOPED_TRACE(channelsOnly ? "channels only" : "password sign-in");
    // The configuration is chosen before the window opens, as the panel reads the sign-in kind
    // once while it is set up. Guest as the only grant makes it a channels-only distro.
    Held<WindowTest> f(channelsOnly ? WindowConfig(R"({"type":"Guest"})") : WindowConfig());
    auto& window = f.Open();
    window.ClickInfoBtn();
    const std::string view = WindowTest::At("CloudSaveInfoView");
    EXPECT_TRUE(f.driver.Shown(view));
    EXPECT_EQ(f.driver.Shown(view + "/Content/Btns"), channelsOnly);
    auto rect = f.driver.Find(view + "/Content/Scroll View").GetComponent<Platform::UI::RectTransform>();
    const auto size = rect->SizeDelta();
    const auto at = rect->AnchoredPosition();
    // Recomputes the corner from position, size and pivot. Only the lower edge differs between the
    // two layouts, to make room for the button; the left edge is 30 in both.
    EXPECT_FLOAT_EQ(at.y - size.y * rect->Pivot().y, channelsOnly ? 138.85f : 30) << "the lower edge's offset";
    EXPECT_FLOAT_EQ(at.x - size.x * rect->Pivot().x, 30);
    if (channelsOnly) {
      f.driver.Click(view + "/Content/Btns/CloudSaveInfoBtn");
      // Compares the whole list, so a second page opened by the same click would fail as well.
      EXPECT_EQ(Platform::Application::OpenedUrls(),
                std::vector<std::string>{CloudSaveInfoView::CloudSaveWebUrl()});
    }
    f.driver.Click(view + "/Title/ExitBtn");
    EXPECT_FALSE(f.driver.Shown(view));
  }
}

}  // namespace
}  // namespace Korvane::Services::Accounts::Sdk::UI
