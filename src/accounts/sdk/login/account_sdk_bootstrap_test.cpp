/*
 * Tests the configuration builder on plain objects and the SDK's bootstrap in a simulated
 * environment. The bootstrap tests boot the SDK, raise channel callbacks on the hub or call the
 * SDK's operations, and then read the results from recorded window calls, events, toasts and
 * requests. Where an answer arrives asynchronously, the engine is run until the expected event has
 * been counted.
 */
#include <gmock/gmock.h>

#include "accounts/sdk/account_sdk.h"
#include "accounts/sdk/account_sdk_config_builder.h"
#include "accounts/sdk/password/account_sdk_controller.h"
#include "accounts/sdk/state/account_state_manager.h"
#include "accounts/sdk/ui_hubs/account_ui.h"
#include "accounts/sdk/ui_hubs/cloud_save_ui_util.h"
#include "accounts/sdk/testing/sdk_flow_test.h"
#include "agent_hub/config/grant_types.h"
#include "platform/android/fake_android.h"
#include "platform/engine/application.h"
#include "platform/engine/scene_object.h"
#include "platform/localization/localization_manager.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"
#include "service_core/korvane_service_core.h"

namespace Korvane::Services::Accounts {
namespace {

using Halvern::Config::EditableKind;
using Halvern::Config::PasswordAuthAccountType;
using Halvern::Config::PasswordAuthGrantType;
using Halvern::Config::UniversalSdkType;
using Platform::Localization::LocalizationManager;
using Testing::AccountEnvironment;
using ::testing::HasSubstr;

// Runs the builder once per account type on a fresh configuration and then applies the disabling
// option to the same object.
TEST(AccountSdkConfigBuilderTest, OptionsEditTheConfigurationInPlace) {
  struct Case {
    PasswordAuthAccountType type;
    EditableKind phone;
    EditableKind email;
  };
  // Both fields start as Once, so Always marks a field that the builder changed. Phone opens only
  // the phone field, Email only the email field, and PhoneAndEmail leaves both as they were.
  const Case cases[] = {{PasswordAuthAccountType::Phone, EditableKind::Always, EditableKind::Once},
                        {PasswordAuthAccountType::Email, EditableKind::Once, EditableKind::Always},
                        {PasswordAuthAccountType::PhoneAndEmail, EditableKind::Once, EditableKind::Once}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    Halvern::Config::GameConfig config;
    auto password = std::make_shared<PasswordAuthGrantType>();
    config.Distro.GrantTypes = Halvern::Config::GrantTypeList{password};
    config.Distro.Profiles.emplace();
    config.Distro.Profiles->Phone = Halvern::Config::ProfileField{EditableKind::Once};
    config.Distro.Profiles->Email = Halvern::Config::ProfileField{EditableKind::Once};
    auto& same = AccountSdkConfigBuilder::Build(config, [&](AccountSdkConfigBuilder& b) {
      b.UsePasswordAuthAccountType(c.type).UseComplexPasswordCheck(true);
    });
    // Compares addresses: the builder must hand back the caller's own object and not a copy.
    EXPECT_EQ(&same, &config);
    EXPECT_EQ(password->AllowLogin, c.type);
    ASSERT_TRUE(password->AllowRegister);
    EXPECT_EQ(password->AllowRegister->AccountType, c.type);
    EXPECT_EQ(config.Distro.Profiles->Phone->Editable, c.phone);
    EXPECT_EQ(config.Distro.Profiles->Email->Editable, c.email);
    EXPECT_TRUE(config.Distro.AdditionalRules->UseComplexPasswordCheck);

    AccountSdkConfigBuilder(config).DisableProfileFieldByPasswordAccountType(c.type);
    // The disabling option overrides the Always that the step before has just set on the same
    // field.
    if (c.type == PasswordAuthAccountType::Phone) EXPECT_EQ(config.Distro.Profiles->Phone->Editable, EditableKind::Never);
    if (c.type == PasswordAuthAccountType::Email) EXPECT_EQ(config.Distro.Profiles->Email->Editable, EditableKind::Never);
  }

  // Without a password grant the account type changes nothing.
  Halvern::Config::GameConfig plain;
  AccountSdkConfigBuilder(plain).UsePasswordAuthAccountType(PasswordAuthAccountType::Phone);
  EXPECT_FALSE(plain.Distro.Profiles);
}

// Each test calls Boot() itself, so that it can add listeners or languages before the bootstrap
// runs.
class BootstrapTest : public Testing::SdkFlowTest {
 protected:
  BootstrapTest() : SdkFlowTest(Testing::SdkGameConfig(), false) {}
};

TEST_F(BootstrapTest, BootstrapInstallsTheStateAndTheCanvasAndIsNeverDoubled) {
  int initialized = 0;
  // Must be added before Boot(), because the event is raised during the bootstrap and would
  // otherwise be missed.
  Sdk::SdkEvents::OnInitialized.Add([&] { ++initialized; });
  // The language has to be known before the boot; without it the switch would fall back to the
  // application's language.
  LocalizationManager::AddLanguage("Chinese");
  sdk = Boot();
  EXPECT_EQ(initialized, 1);
  EXPECT_EQ(Sdk::AccountStateManager::Instance(), sdk->StateManager);
  EXPECT_EQ(AccountSdk::Current(), sdk);
  ASSERT_TRUE(sdk->Root);
  EXPECT_EQ(sdk->Root->Name(), "AccountsCanvas");
  EXPECT_TRUE(sdk->Root->GetComponent<Platform::UI::Canvas>());
  // The loading parent is stored as a std::any, so the cast also checks that it holds exactly a
  // shared pointer to a scene object.
  EXPECT_EQ(std::any_cast<std::shared_ptr<Platform::SceneObject>>(Sdk::AccountSdkController::ShowLoadingTransformParent()),
            sdk->Root);
  EXPECT_EQ(LocalizationManager::CurrentLanguage(), "Chinese");
  EXPECT_EQ(env.Core().Context()->GameLang(), "ChineseSimplified") << "the bootstrap's switch leaves the header";
  EXPECT_TRUE(sdk->OneKeyAuth);
  EXPECT_TRUE(one_key.Calls("setAuthSDKInfo").empty()) << "one-key login is off on this distro";

  // The handler counts are taken after the first boot and compared after the second, so the test
  // does not depend on how many handlers other code has added.
  const size_t toasts = Utils::CommonUiUtil::ShowMsgAction.Count();
  const size_t switches = Hub().Callback().onSwitchUser.Count();
  const size_t refusals = Hub().Callback().onDisAgreePrivacy.Count();
  // The first SDK is still held while the second is made, so replacing the handlers cannot depend
  // on the first one's destruction.
  auto second = Boot();
  EXPECT_EQ(Utils::CommonUiUtil::ShowMsgAction.Count(), toasts);
  EXPECT_EQ(Hub().Callback().onSwitchUser.Count(), switches);
  EXPECT_EQ(Hub().Callback().onDisAgreePrivacy.Count(), refusals);
  EXPECT_EQ(second->Root, sdk->Root) << "one canvas";
  // The event is raised once per bootstrap, unlike the handlers, which are replaced.
  EXPECT_EQ(initialized, 2);

  // The UI hubs reach the account window's widgets, under the canvas.
  window->calls.clear();
  second->ShowMsg("hello");
  EXPECT_EQ(window->calls, std::vector<std::string>{"ShowTmpMsg:hello"});
  ASSERT_EQ(ui.Toasts().size(), 1u);
  EXPECT_EQ(ui.Toasts()[0].seconds, 4);
}

// Each case gives the name asked for, the language the UI must show and the name the context must
// keep; the last two differ only for an unknown language.
TEST_F(BootstrapTest, TheLanguageSwitch) {
  sdk = Boot();
  for (const char* language : {"Chinese", "ArabicEgypt", "English"}) LocalizationManager::AddLanguage(language);
  // Fixes the fallback, so that the unknown name leads to English on any machine.
  Platform::Application::SetLanguage(Platform::SystemLanguage::English);
  struct Case {
    const char* asked;
    const char* ui;
    const char* header;
  };
  const Case cases[] = {{"Chinese (Simplified)", "Chinese", "Chinese"},
                        {"ChineseSimplified", "Chinese", "Chinese"},
                        {"Arabic", "ArabicEgypt", "ArabicEgypt"},
                        {"Klingon", "English", "Klingon"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.asked);
    sdk->SwitchLanguage(c.asked);
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), c.ui);
    EXPECT_EQ(env.Core().Context()->GameLang(), c.header);
  }
  // The enum overload must take the same mapping as the text "Arabic".
  sdk->SwitchLanguage(Platform::SystemLanguage::Arabic);
  EXPECT_EQ(LocalizationManager::CurrentLanguage(), "ArabicEgypt");
}

// The term is attached once and the text read twice. The second reading changes without another
// AddLocalize, which shows that the element follows the switch by itself.
TEST_F(BootstrapTest, TextElementsFollowTheirTermsThroughTheLanguageChanges) {
  sdk = Boot();
  LocalizationManager::SetTerms("Chinese", {{"cloudsave/msg", "通知"}});
  LocalizationManager::SetTerms("English", {{"cloudsave/msg", "Notice"}});
  LocalizationManager::SetCurrentLanguage("Chinese");
  auto object = Platform::SceneObject::Create("title");
  auto text = object->AddComponent<Platform::UI::Text>();
  Utils::CloudSaveUiUtil::AddLocalize(text, "cloudsave/msg");
  EXPECT_EQ(text->GetText(), "通知");
  LocalizationManager::SetCurrentLanguage("English");
  EXPECT_EQ(text->GetText(), "Notice");
}

TEST_F(BootstrapTest, WindowOperationsMakeTheWindowFirstAndTheSortingOrderOnlyTheCanvas) {
  sdk = Boot();
  // Drops what the boot recorded, so that the full list of calls can be compared below.
  window->calls.clear();
  sdk->SetCanvasSortingOrder(12);
  // Checked before any window operation, as those would make the window and hide a mistake here.
  EXPECT_EQ(window->made, 0);
  EXPECT_EQ(sdk->Root->GetComponent<Platform::UI::Canvas>()->SortingOrder(), 12);
  sdk->ShowUiView().ShowAccountData().ShowCloudSaveInfo().ShowCloudInfo().HideUIRightBottom().ShowUIRightBottom().HideUiView();
  sdk->ShowAccountInformationBtn();
  sdk->HideAccountInformationBtn();
  // Nine operations share one window: the first makes it and the others find it again.
  EXPECT_EQ(window->made, 1);
  // ClickInfoBtn appears twice because ShowCloudInfo forwards to ShowCloudSaveInfo.
  EXPECT_EQ(window->calls,
            (std::vector<std::string>{"Show", "ClickDataBtn", "ClickInfoBtn", "ClickInfoBtn", "HideRightBottom",
                                      "ShowRightBottom", "Hide", "AccountInformationBtn:on", "AccountInformationBtn:off"}));
}

// Covers a switch that the server accepts and then one that it refuses, in the same session, so
// the event counts go from one to two.
TEST_F(BootstrapTest, AChannelAccountSwitchSignsInAgainOrSignsOutQuietly) {
  sdk = Boot();
  env.Service().Reply("POST", "/UserAuth/Login", {.body = AccountEnvironment::LoginReplyJson(42, "tok")});
  Hub().Callback().OnSwitchUser(R"({"switched":1})", Agent(UniversalSdkType::HuaWei));
  ASSERT_TRUE(engine.RunUntil([&] { return events.AccountChanges().size() == 1; }));
  EXPECT_TRUE(events.AccountChanges()[0]->IsOk());
  // The request names the fixed login type even though an agent of another channel raised the
  // switch.
  EXPECT_THAT(Sent("/UserAuth/Login").at(0).body, HasSubstr(R"("loginType":"Game4399")"));
  EXPECT_TRUE(Manager().HasLoggedIn());

  // Signed in through Oppo, the switch is refused: signed out quietly and Oppo is told.
  auto oppo = sdk->Login(UniversalSdkType::Oppo);
  // The channel's callback completes the login started above, which makes that channel the
  // session's LoginBy.
  Hub().Callback().OnLogin("{}", Agent(UniversalSdkType::Oppo));
  ASSERT_TRUE(AwaitLogin(oppo)->IsOk());
  // Both logins use this path, so the refusal is set only after the channel login has succeeded.
  env.Service().Reply("POST", "/UserAuth/Login", Refusal(10001));
  Hub().Callback().OnSwitchUser("{}", Agent(UniversalSdkType::HuaWei));
  ASSERT_TRUE(engine.RunUntil([&] { return events.AccountChanges().size() == 2; }));
  EXPECT_FALSE(events.AccountChanges()[1]->IsOk());
  EXPECT_FALSE(Manager().HasLoggedIn());
  EXPECT_TRUE(events.Logouts().empty()) << "signed out without the logout event";
  EXPECT_THAT(ToastTexts(), ::testing::Contains("切换账号失败"));
  // The logout goes to the channel the session was signed in through, not to the one that raised
  // the switch, and it is asked for exactly once.
  EXPECT_EQ(Platform::Android::FakeAndroid::Get().Calls("com.korvane.sdk.agent.OppoAccountAgent", "callLogout").size(), 1u);
  // Oppo's answer comes later and stays as quiet.
  Hub().Callback().OnLogout(Agent(UniversalSdkType::Oppo));
  EXPECT_TRUE(events.Logouts().empty());
  EXPECT_THAT(ToastTexts(), ::testing::Not(::testing::Contains("退出登录成功")));
}

// The hub's callback runs the whole refusal at once, so the checks need no engine run.
TEST_F(BootstrapTest, RefusingThePrivacyTermsSignsOutAndQuits) {
  sdk = Boot();
  std::vector<std::string> refused;
  Sdk::SdkEvents::OnDisAgreePrivacy.Add([&](const std::string& extra) { refused.push_back(extra); });
  Hub().Callback().OnDisAgreePrivacy("no-thanks");
  EXPECT_EQ(refused, std::vector<std::string>{"no-thanks"});
  // Only the request to quit is recorded, which lets the test go on and check it.
  EXPECT_TRUE(Platform::Application::QuitRequested());
}

}  // namespace
}  // namespace Korvane::Services::Accounts
