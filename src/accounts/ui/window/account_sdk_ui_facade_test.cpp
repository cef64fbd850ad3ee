#include "accounts/ui/window/account_sdk_ui_facade.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <utility>

#include "accounts/sdk/account_sdk.h"
#include "accounts/sdk/state/account_state_manager.h"
#include "accounts/sdk/ui_hubs/cloud_save_ui_util.h"
#include "accounts/sdk/ui_hubs/common_ui_util.h"
#include "accounts/sdk/ui_hubs/event_system.h"
#include "accounts/ui/window/account_information_view.h"
#include "accounts/ui/window/account_login_view.h"
#include "accounts/ui/window/common_phone_verify_view.h"
#include "accounts/ui/window/testing/window_test.h"
#include "platform/engine/engine.h"
#include "platform/rx/testing/test_recorder.h"
#include "platform/ui/canvas.h"

namespace Korvane::Services::Accounts::Sdk::UI {
namespace {

using Halvern::Config::UniversalSdkType;
using Testing::PasswordGrant;
using Testing::WindowConfig;
using Testing::WindowTest;
using Utils::CommonUiUtil;
using Utils::EventSystem;

constexpr const char* kViews[] = {"AccountLoginView",       "PhoneRegisteView",          "EmailLoginRegisteView",
                                  "ChangeEmailView",        "AccountInformationView",    "AccountChangePasswordView",
                                  "CommonPhoneVerifyView",  "CloudSaveInfoView"};
constexpr const char* kPhoneField = "AccountLoginContent/AccountContent/AccountInputField";
constexpr const char* kPasswordField = "AccountLoginContent/PasswordContent/PasswordInputField";

TEST_F(WindowTest, IsMadeOnceUnderTheAccountCanvasWithEveryViewHiddenAndFoundAgainWhenHidden) {
  auto& window = Open();
  EXPECT_EQ(window.Object()->Parent(), AccountSdkUIFacade::GetCloudSaveCanvas().get());
  for (const char* view : kViews) EXPECT_FALSE(driver.Shown(At(view))) << view;
  EXPECT_TRUE(driver.Shown(At("CloudSaveInfoBtn")));
  EXPECT_TRUE(driver.Shown(At("AccountInformationBtn")));
  window.HideView({});
  EXPECT_FALSE(driver.Shown(At("AccountInformationBtn"))) << "faded out with the window";
  EXPECT_EQ(AccountSdkUIFacade::GetAccountSdkUIFacade().get(), &window);
  EXPECT_EQ(driver.FindAll("LoginWindow(Clone)").size(), 1u);

  // The corner buttons swap the two information views.
  window.ShowView({});
  driver.Click(At("CloudSaveInfoBtn"));
  EXPECT_TRUE(driver.Shown(At("CloudSaveInfoView")));
  driver.Click(At("AccountInformationBtn"));
  EXPECT_TRUE(driver.Shown(At("AccountInformationView")));
  EXPECT_FALSE(driver.Shown(At("CloudSaveInfoView")));
}

TEST_F(WindowTest, IsTheAccountSdksWindowAndAPasswordSignInThroughItEndsOnceSignedIn) {
  env.Service().Reply("POST", "/UserAuth/Login", {.body = Reply(77, R"(,"phone":"+86 13800138000")")});
  Platform::Rx::Testing::Recorder<AccountSdk::LoginResult> recorder;
  auto subscription = sdk->Login(UniversalSdkType::Phone, false).Subscribe(recorder.Observe());
  Settle();
  ASSERT_TRUE(driver.Shown(At("AccountLoginView")));
  driver.Type(At("AccountLoginView", kPhoneField), " 13800138000 ");
  driver.Type(At("AccountLoginView", kPasswordField), "pass-word1");
  driver.Click(At("AccountLoginView", "AccountLoginContent/LoginBtn"));
  ASSERT_TRUE(engine.RunUntil([&] { return recorder.Ended(); }));
  ASSERT_EQ(recorder.Values().size(), 1u);
  ASSERT_TRUE(recorder.Values()[0]->IsOk());
  EXPECT_EQ(recorder.Values()[0]->Data()->User.Id, 77);
  // The SDK's answer comes before the view's own sign-in has taken it.
  ASSERT_TRUE(engine.RunUntil([&] { return log.Contains("Login result is (True"); }));
  EXPECT_FALSE(driver.Shown(At("AccountLoginView")));
  ASSERT_EQ(Sent("/UserAuth/Login").size(), 1u);
  EXPECT_NE(Sent("/UserAuth/Login")[0].body.find(R"("account":"+86 13800138000")"), std::string::npos)
      << "the number trimmed, with its calling code";
  EXPECT_EQ(env.Core().Cache().UsedAccounts().front(), "+86 13800138000");
}

TEST_F(WindowTest, ClosingTheLoginViewEndsTheSignInAsCancelledOnce) {
  Platform::Rx::Testing::Recorder<AccountSdk::LoginResult> recorder;
  auto subscription = sdk->Login(UniversalSdkType::Phone, false).Subscribe(recorder.Observe());
  Settle();
  driver.Click(At("AccountLoginView", "Title/ExitBtn"));
  ASSERT_TRUE(engine.RunUntil([&] { return recorder.Ended(); }));
  ASSERT_EQ(recorder.Values().size(), 1u);
  EXPECT_EQ(recorder.Values()[0]->Error().Error, AccountSdk::LoginErrorCode::Cancelled);
  EXPECT_FALSE(driver.Shown(At("AccountLoginView")));
  EXPECT_TRUE(Sent("/UserAuth/Login").empty());
}

struct PlaneCase {
  const char* name;
  std::string config;
  bool signedIn;
  const char* shown;  // the login view shown, or none
  bool cornerButtons;
};

class PasswordLoginUiTest : public WindowTest, public ::testing::WithParamInterface<PlaneCase> {
 protected:
  PasswordLoginUiTest() : WindowTest(GetParam().config) {}
};

TEST_P(PasswordLoginUiTest, ShowsTheLoginViewOfThePlaneOnlyToASignedOutPlayerOfAPasswordDistro) {
  const auto& c = GetParam();
  if (c.signedIn) SignIn();
  auto& window = Open();
  window.ShowPasswordLoginUI();
  for (const char* view : {"AccountLoginView", "EmailLoginRegisteView"})
    EXPECT_EQ(driver.Shown(At(view)), c.shown && std::string(c.shown) == view) << view;
  EXPECT_EQ(driver.Shown(At("AccountInformationBtn")), c.cornerButtons);
  EXPECT_EQ(driver.Shown(At("CloudSaveInfoBtn")), c.cornerButtons);
}

INSTANTIATE_TEST_SUITE_P(
    Planes, PasswordLoginUiTest,
    ::testing::Values(PlaneCase{"PhoneOrEmail", WindowConfig(), false, "AccountLoginView", true},
                      PlaneCase{"EmailOnly", WindowConfig(PasswordGrant(0, 0)), false, "EmailLoginRegisteView", true},
                      PlaneCase{"SignedIn", WindowConfig(), true, nullptr, true},
                      PlaneCase{"ChannelsOnly", WindowConfig(R"({"type":"Guest"})"), false, nullptr, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowTest, ABannedPlayerIsToldAndStillSeesTheLoginView) {
  Manager().State()->User.Banned = true;
  Open().ShowPasswordLoginUI();
  EXPECT_TRUE(driver.Shown(At("AccountLoginView")));
  ASSERT_EQ(driver.Toasts().size(), 1u);
  EXPECT_FALSE(driver.Toasts()[0].empty());
}

TEST(WindowCornerButtons, FollowTheCloudInformationRuleAndTheAutoShowSwitch) {
  struct Case {
    const char* name;
    std::string rules;
    bool autoShow;
    bool cloud, info;
  };
  const Case cases[] = {
      {"no rules", "", true, true, true},
      {"cloud button off", R"(,"additionalRules":{"showCloudInfoButton":false})", true, false, true},
      {"cloud button on, info not auto", R"(,"additionalRules":{"showCloudInfoButton":true})", false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Testing::Held<WindowTest> f(WindowConfig("", c.rules));
    AccountSdkUIFacade::SetAutoShowRightBottom(c.autoShow);
    auto& window = f.Open();
    EXPECT_EQ(f.driver.Shown(WindowTest::At("CloudSaveInfoBtn")), c.cloud);
    EXPECT_EQ(f.driver.Shown(WindowTest::At("AccountInformationBtn")), c.info);
    window.HideRightBottom();
    EXPECT_FALSE(f.driver.Shown(WindowTest::At("CloudSaveInfoBtn")));
    EXPECT_FALSE(f.driver.Shown(WindowTest::At("AccountInformationBtn")));
    window.ShowRightBottom();
    EXPECT_EQ(f.driver.Shown(WindowTest::At("CloudSaveInfoBtn")), c.cloud);
    EXPECT_TRUE(f.driver.Shown(WindowTest::At("AccountInformationBtn")));
  }
}

TEST_F(WindowTest, BindPhoneModeBindsOnceRunsTheCallbackAndAddsTheNumber) {
  SignIn(42, "a@b.cd", "", UniversalSdkType::Email);
  int called = 0;
  auto& window = Open();
  window.ShowCommonPhoneVerifyView([&] { ++called; });
  const std::string view = "CommonPhoneVerifyView";
  EXPECT_TRUE(driver.Shown(At(view, "Content/PasswordInputField"))) << "an e-mail session confirms with its password";
  EXPECT_NE(driver.TextOf(At(view, "Content/GuideText")).find("a@b.cd"), std::string::npos);
  EXPECT_TRUE(driver.Shown(At(view, "Mask")));
  EXPECT_FALSE(driver.Interactable(At("AccountInformationBtn")));
  EXPECT_TRUE(driver.Shown(At(view, "Title/CloseBtn")));
  EXPECT_FALSE(driver.Shown(At(view, "Title/ExitBtn")));

  env.Service().Reply("POST", "/UserProfile/UpdatePasswordAuthInfo",
                      {.body = Reply(42, R"(,"email":"a@b.cd","phone":"+86 13900139000")")});
  Settle();
  ConfirmAPhone();
  ASSERT_TRUE(engine.RunUntil([&] { return called > 0; }));
  Settle();
  EXPECT_EQ(called, 1);
  EXPECT_FALSE(driver.Shown(At(view)));
  EXPECT_FALSE(driver.Shown(At(view, "Mask")));
  EXPECT_TRUE(driver.Interactable(At("AccountInformationBtn")));
  EXPECT_EQ(env.Core().Cache().UsedAccounts().front(), "+86 13900139000");
  ASSERT_EQ(Sent("/UserProfile/UpdatePasswordAuthInfo").size(), 1u);

  // Shown again, a second binding answers the new subscription only.
  window.ShowCommonPhoneVerifyView([&] { ++called; });
  driver.Click(At(view, "Title/CloseBtn"));
  EXPECT_EQ(called, 2) << "a direct close runs the callback";
  EXPECT_TRUE(Sent("/UserProfile/UpdatePasswordAuthInfo").size() == 1u);
}

// After a binding, the next opener of the verification view (changing the phone from the
// account information) gets its exit button, and nothing of the binding runs again.
TEST_F(WindowTest, ABindingEndsTheCloseModeAndItsCallbackNeverRunsAgain) {
  SignIn(42, "a@b.cd", "", UniversalSdkType::Email);
  int called = 0;
  auto& window = Open();
  auto& verify = *window.GetCommonPhoneVerifyView();
  window.ShowCommonPhoneVerifyView([&] { ++called; });
  env.Service().Reply("POST", "/UserProfile/UpdatePasswordAuthInfo",
                      {.body = Reply(42, R"(,"email":"a@b.cd","phone":"+86 13900139000")")});
  Settle();
  const std::string view = "CommonPhoneVerifyView";
  ConfirmAPhone();
  ASSERT_TRUE(engine.RunUntil([&] { return !driver.Shown(At(view)); }));
  EXPECT_EQ(called, 1);

  window._accountInformationView->ClickChangePhoneBtn();
  EXPECT_TRUE(driver.Shown(At(view, "Title/ExitBtn")));
  EXPECT_FALSE(driver.Shown(At(view, "Title/CloseBtn")));
  driver.Click(At(view, "Title/ExitBtn"));
  EXPECT_FALSE(driver.Shown(At(view)));
  EXPECT_TRUE(driver.Shown(At("AccountInformationView")));
  verify.ClickCloseBtn();  // as a close button left over would
  EXPECT_EQ(called, 1) << "the binding's opener heard once";
}

// Asked again before the player is done (the account core and the real-name check both want a
// phone), the mode stays one: one confirmation binds once and every caller hears once.
TEST_F(WindowTest, BindPhoneModeOpenedTwiceBindsOnceAndTellsEachCallerOnce) {
  SignIn(42, "a@b.cd", "", UniversalSdkType::Email);
  int first = 0, second = 0;
  auto& window = Open();
  const std::string view = "CommonPhoneVerifyView";
  window.ShowCommonPhoneVerifyView([&] { ++first; });
  window.ShowCommonPhoneVerifyView([&] { ++second; });
  driver.Click(At(view, "Title/CloseBtn"));
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);

  env.Service().Reply("POST", "/UserProfile/UpdatePasswordAuthInfo",
                      {.body = Reply(42, R"(,"email":"a@b.cd","phone":"+86 13900139000")")});
  window.ShowCommonPhoneVerifyView([&] { ++first; });
  window.ShowCommonPhoneVerifyView([&] { ++second; });
  window.ShowCommonPhoneVerifyView(nullptr);
  Settle();
  ConfirmAPhone();
  ASSERT_TRUE(engine.RunUntil([&] { return !driver.Shown(At(view)); }));
  Settle();
  EXPECT_EQ(Sent("/UserProfile/UpdatePasswordAuthInfo").size(), 1u) << "one binding";
  EXPECT_EQ(first, 2);
  EXPECT_EQ(second, 2);
  EXPECT_FALSE(driver.Shown(At(view, "Mask")));
  EXPECT_TRUE(driver.Interactable(At("AccountInformationBtn")));
}

// The bind mode ends without a binding when another opener takes the view over (the sign-in
// prompt's bind form, the player changing the phone) or Back hides it: its caller hears at
// once, the mask and the button come back, the new opener has its exit button, and nothing of
// the mode runs again later.
TEST(WindowBindPhoneMode, TakenOverOrLeftItTellsItsCallerOnceAndGivesTheButtonBack) {
  const std::string view = "CommonPhoneVerifyView";
  struct Case {
    const char* name;
    std::function<void(AccountSdkUIFacade&, int& prompt)> leave;
    bool stays_shown;
    int prompt_after_exit;
  };
  const Case cases[] = {
      {"the sign-in prompt's bind form",
       [](AccountSdkUIFacade&, int& prompt) { Utils::CloudSaveUiUtil::OnOpenBindPhoneViewAction([&] { ++prompt; }); },
       true, 1},
      {"changing the phone", [](AccountSdkUIFacade& window, int&) { window._accountInformationView->ClickChangePhoneBtn(); },
       true, 0},
      {"Back", [](AccountSdkUIFacade&, int&) { Utils::UI::ViewManager::RunNavigationEvent(Utils::UI::NavigationEvent::Back); },
       false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Testing::Held<WindowTest> f;
    f.SignIn(42, "a@b.cd", "", UniversalSdkType::Email);
    auto& window = f.Open();
    int called = 0, prompt = 0, later = 0;
    window.ShowCommonPhoneVerifyView([&] { ++called; });
    c.leave(window, prompt);
    EXPECT_EQ(called, 1) << "the earlier opener hears at once";
    EXPECT_EQ(prompt, 0);
    EXPECT_FALSE(f.driver.Shown(WindowTest::At(view, "Mask")));
    EXPECT_TRUE(f.driver.Interactable(WindowTest::At("AccountInformationBtn")));
    EXPECT_EQ(f.driver.Shown(WindowTest::At(view)), c.stays_shown);
    if (c.stays_shown) {
      EXPECT_TRUE(f.driver.Shown(WindowTest::At(view, "Title/ExitBtn")));
      EXPECT_FALSE(f.driver.Shown(WindowTest::At(view, "Title/CloseBtn")));
      f.driver.Click(WindowTest::At(view, "Title/ExitBtn"));
      EXPECT_EQ(prompt, c.prompt_after_exit) << "the new opener's own end";
    }

    window.ShowCommonPhoneVerifyView([&] { ++later; });
    f.driver.Click(WindowTest::At(view, "Title/CloseBtn"));
    EXPECT_EQ(later, 1);
    EXPECT_EQ(called, 1) << "a stale callback never runs later";
  }
}

// The other way round: the bind mode taking over the sign-in prompt's bind form answers the
// prompt at once, and then binds as its own.
TEST_F(WindowTest, TheBindModeTakingOverTheSignInPromptsFormAnswersThePromptAtOnce) {
  SignIn(42, "a@b.cd", "", UniversalSdkType::Email);
  auto& window = Open();
  const std::string view = "CommonPhoneVerifyView";
  int prompt = 0, called = 0;
  Utils::CloudSaveUiUtil::OnOpenBindPhoneViewAction([&] { ++prompt; });
  ASSERT_TRUE(driver.Shown(At(view)));
  window.ShowCommonPhoneVerifyView([&] { ++called; });
  EXPECT_EQ(prompt, 1);
  EXPECT_TRUE(driver.Shown(At(view, "Title/CloseBtn")));
  EXPECT_TRUE(driver.Shown(At(view, "Mask")));

  env.Service().Reply("POST", "/UserProfile/UpdatePasswordAuthInfo",
                      {.body = Reply(42, R"(,"email":"a@b.cd","phone":"+86 13900139000")")});
  Settle();
  ConfirmAPhone();
  ASSERT_TRUE(engine.RunUntil([&] { return !driver.Shown(At(view)); }));
  EXPECT_EQ(called, 1);
  EXPECT_EQ(prompt, 1);
  EXPECT_FALSE(driver.Shown(At(view, "Mask")));
  EXPECT_TRUE(driver.Interactable(At("AccountInformationBtn")));
}

// A binding answered after another opener took the view over: the callers heard at the
// takeover, and the late answer leaves the new opener's form open.
TEST_F(WindowTest, ALateBindingAnswerLeavesTheOpenerThatTookTheViewOver) {
  SignIn(42, "a@b.cd", "", UniversalSdkType::Email);
  auto& window = Open();
  const std::string view = "CommonPhoneVerifyView";
  // The service answers the binding once the test lets it (at the latest when the test ends).
  auto gate = std::make_shared<std::promise<void>>();
  std::shared_future<void> opened = gate->get_future().share();
  auto release = [gate, done = std::make_shared<bool>(false)] {
    if (!std::exchange(*done, true)) gate->set_value();
  };
  struct AtEnd {
    std::function<void()> run;
    ~AtEnd() { run(); }
  } at_end{release};
  const std::string bound = Reply(42, R"(,"email":"a@b.cd","phone":"+86 13900139000")");
  env.Service().Handle("POST", "/UserProfile/UpdatePasswordAuthInfo",
                       [opened, bound](const Platform::Testing::RecordedRequest&) {
                         opened.wait_for(std::chrono::seconds(30));
                         return Platform::Testing::HttpReply{.body = bound};
                       });
  int called = 0, prompt = 0;
  window.ShowCommonPhoneVerifyView([&] { ++called; });
  Settle();
  ConfirmAPhone();
  ASSERT_TRUE(engine.RunUntil([&] { return !Sent("/UserProfile/UpdatePasswordAuthInfo").empty(); }));

  Utils::CloudSaveUiUtil::OnOpenBindPhoneViewAction([&] { ++prompt; });
  EXPECT_EQ(called, 1);
  release();
  ASSERT_TRUE(engine.RunUntil([&] { return log.Contains("BindPhone result"); }));
  Settle();
  EXPECT_EQ(called, 1);
  EXPECT_EQ(prompt, 0) << "the prompt's form is still open";
  EXPECT_TRUE(driver.Shown(At(view)));
  EXPECT_TRUE(driver.Shown(At(view, "Title/ExitBtn")));
  EXPECT_FALSE(driver.Shown(At(view, "Mask")));
  EXPECT_TRUE(driver.Interactable(At("AccountInformationBtn")));
}

TEST_F(WindowTest, BindPhoneModeOfAPhoneSessionAsksNoPasswordAndAUserWithoutEmailGetsNoGuide) {
  SignIn(43, "", "+86 13800138000", UniversalSdkType::Phone);
  int called = 0;
  auto& window = Open();
  window.ShowCommonPhoneVerifyView([&] { ++called; });
  const std::string view = "CommonPhoneVerifyView";
  EXPECT_FALSE(driver.Shown(At(view, "Content/PasswordInputField")));
  EXPECT_FALSE(driver.Shown(At(view, "Content/GuideText")));
  driver.Click(At(view, "Title/CloseBtn"));
  EXPECT_EQ(called, 1);
  EXPECT_FALSE(driver.Shown(At(view, "Mask")));
  EXPECT_TRUE(driver.Interactable(At("AccountInformationBtn")));
  EXPECT_TRUE(driver.Find(At(view, "Title/ExitBtn")).ActiveSelf()) << "back to the exit mode";
  EXPECT_TRUE(env.Core().Cache().UsedAccounts().empty()) << "a direct close adds no account";
}

TEST_F(WindowTest, AFailingFocusActionIsLoggedAndNoActionRunsTwice) {
  auto& window = Open();
  int first = 0, last = 0;
  CommonUiUtil::AddFocusCheckAction([&] { ++first; });
  CommonUiUtil::AddFocusCheckAction([] { throw std::runtime_error("focus action failed"); });
  CommonUiUtil::AddFocusCheckAction([&] { ++last; });
  window.OnFocus(false);
  EXPECT_EQ(first, 0);
  window.OnFocus(true);
  window.OnFocus(true);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(last, 1) << "the actions after a failing one still run";
  EXPECT_TRUE(log.Contains("focus action failed"));
  EXPECT_TRUE(window.FocusActionList.empty());
}

TEST_F(WindowTest, ALogoutHidesThePhoneRegisterViewAndAFailedOneNothing) {
  auto& window = Open();
  EventSystem::Broadcast(NewUIEventEnum::OpenPhoneRegisteView);
  ASSERT_TRUE(driver.Shown(At("PhoneRegisteView")));
  window.LogOut(false);
  EXPECT_TRUE(driver.Shown(At("PhoneRegisteView")));
  window.LogOut(true);
  EXPECT_FALSE(driver.Shown(At("PhoneRegisteView")));
  EXPECT_TRUE(driver.Shown(At("AccountInformationBtn"))) << "a password distro keeps the window";
}

TEST_F(WindowTest, ItsEventsOpenTheViewsAndItsDestructionDropsItsListeners) {
  const size_t countdowns = CommonUiUtil::WaitSmsTextAction.Count();
  const size_t diffs = Utils::CloudSaveUiUtil::PasswordDiffAction.Count();
  const size_t logins = SdkEvents::LoginResultAction.Count();
  auto& window = Open();
  EventSystem::Broadcast(NewUIEventEnum::OpenLoginView, std::string("13800138000"));
  EXPECT_TRUE(driver.Shown(At("AccountLoginView")));
  EXPECT_EQ(driver.TextOf(At("AccountLoginView", kPhoneField)), "13800138000");
  EventSystem::Broadcast(NewUIEventEnum::CloseLoginView);
  EXPECT_FALSE(driver.Shown(At("AccountLoginView")));
  EventSystem::Broadcast(NewUIEventEnum::OpenEmailRegisteView);
  EXPECT_TRUE(driver.Shown(At("EmailLoginRegisteView", "EmailLoginRegisteContent/RegisteView")));
  EventSystem::Broadcast(NewUIEventEnum::OpenChangeEmailView);
  EXPECT_TRUE(driver.Shown(At("ChangeEmailView")));
  Utils::CloudSaveUiUtil::OnOpenLoginViewAction();
  EXPECT_TRUE(driver.Shown(At("AccountLoginView")));

  Platform::Engine::DestroyImmediate(window.Object());
  for (auto e : {NewUIEventEnum::OpenPhoneRegisteView, NewUIEventEnum::OpenLoginView, NewUIEventEnum::AddUseAccount,
                 NewUIEventEnum::OpenChangeAccountPasswordView})
    EXPECT_FALSE(EventSystem::HasListeners(e)) << static_cast<int>(e);
  EXPECT_EQ(CommonUiUtil::WaitSmsTextAction.Count(), countdowns) << "the views' subscriptions went too";
  EXPECT_EQ(Utils::CloudSaveUiUtil::PasswordDiffAction.Count(), diffs);
  EXPECT_EQ(SdkEvents::LoginResultAction.Count(), logins);
}

}  // namespace
}  // namespace Korvane::Services::Accounts::Sdk::UI
