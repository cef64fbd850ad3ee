/*
 * Drives the account UI from the SDK's side: the hubs are called as game code calls them, and the
 * UI driver and captured log show what appeared. The fixture installs the widgets without a
 * window, so both the working widgets and the warnings of the window operations can be checked.
 */
#include <gtest/gtest.h>

#include "accounts/sdk/account_sdk.h"
#include "accounts/sdk/password/account_sdk_controller.h"
#include "accounts/sdk/testing/sdk_flow_test.h"
#include "accounts/sdk/ui_hubs/account_ui.h"
#include "accounts/sdk/ui_hubs/common_ui_util.h"
#include "accounts/ui/account_ui_widgets.h"
#include "platform/engine/engine.h"
#include "platform/rx/testing/test_recorder.h"
#include "platform/ui/canvas.h"
#include "platform/ui/testing/ui_driver.h"

namespace Korvane::Services::Accounts::Sdk::UI {
namespace {

using Utils::CommonUiUtil;

// The account SDK started as the app starts it, with the account UI's widgets installed (no window).
class InstalledAccountUiTest : public Accounts::Testing::SdkFlowTest {
 protected:
  // The widgets are installed before Boot, so the SDK is started with them already in place as its
  // account UI.
  InstalledAccountUiTest() : SdkFlowTest(Accounts::Testing::SdkGameConfig(), false) {
    InstallAccountUiWidgets();
    sdk = Boot();
  }
  Utils::UiParent Parent() { return AccountSdkController::ShowLoadingTransformParent(); }

  Platform::UI::Testing::UiDriver driver{engine};
};

TEST_F(InstalledAccountUiTest, TheAccountCanvasComesFromItsTemplateAndStaysAcrossScenes) {
  auto canvas = Utils::AccountUi::GetCloudSaveCanvas();
  EXPECT_EQ(canvas->Name(), "AccountsCanvas");
  ASSERT_NE(canvas->GetComponent<Platform::UI::CanvasScaler>(), nullptr);  // the template's, not a bare canvas
  // The order is set through the SDK and read back from the canvas component, which shows that
  // both work on the same canvas.
  sdk->SetCanvasSortingOrder(300);
  EXPECT_EQ(canvas->GetComponent<Platform::UI::Canvas>()->SortingOrder(), 300);
  Platform::Engine::RegisterScene("Next", [] {});
  ASSERT_TRUE(Platform::Engine::LoadScene("Next"));
  engine.RunFrames(1);
  // Getting the same pointer back means the canvas was neither destroyed with the old scene nor
  // built a second time.
  EXPECT_EQ(Utils::AccountUi::GetCloudSaveCanvas(), canvas);
}

TEST_F(InstalledAccountUiTest, TheSdksHubsShowTheAccountUisWidgetsUnderItsCanvas) {
  CommonUiUtil::ShowMsg(Parent(), "登录成功");
  EXPECT_EQ(driver.Toasts(), std::vector<std::string>{"登录成功"});

  CommonUiUtil::ShowLoadingWindow(Parent(), 15);
  EXPECT_EQ(driver.LoadingWindows(), std::vector<std::string>{"AccountsCanvas/ui_loading"});
  CommonUiUtil::HideLoadingWindow(Parent());
  EXPECT_TRUE(driver.LoadingWindows().empty());

  bool sent = false;
  CommonUiUtil::ShowDialogWindow(Parent(), "cloudsave/confirm_phone_number", "我们将发送验证码短信到这个号码  +86 13800138000",
                                 Utils::LabelledButton{"确定", [&] { sent = true; }}, Utils::LabelledButton{"取消", nullptr});
  ASSERT_EQ(driver.Dialogs().size(), 1u);
  // The cancel button stands first on the screen although the confirm button is passed first.
  EXPECT_EQ(driver.Dialogs()[0].buttons, (std::vector<std::string>{"取消", "确定"}));
  // The action captures the local flag by reference, so the button has to be pressed while this
  // test is still running.
  driver.Press("确定");
  EXPECT_TRUE(sent);

  // A parent that is no UI node: the toast goes to the scene root, the loading window cannot
  // open and the hub logs why.
  CommonUiUtil::ShowLoadingWindow(std::string("not a node"));
  EXPECT_EQ(log.Count(Platform::LogType::Error, "ShowLoadingWindow Get Err:"), 1u);
  EXPECT_TRUE(log.Contains("NullReferenceException"));
}

TEST_F(InstalledAccountUiTest, WithoutTheWindowItsOperationsWarnAndAPasswordSignInEndsCancelled) {
  // ShowUiView ends in the widgets' Show, which logs one warning and opens nothing.
  sdk->ShowUiView();
  EXPECT_EQ(log.Count(Platform::LogType::Warning, "The account window is not part of this build"), 1u);
  Platform::Rx::Testing::Recorder<AccountSdk::LoginResult> recorder;
  auto subscription = sdk->Login(Halvern::Config::UniversalSdkType::Phone, false).Subscribe(recorder.Observe());
  ASSERT_TRUE(engine.RunUntil([&] { return recorder.Ended(); }));
  ASSERT_EQ(recorder.Values().size(), 1u);
  // With no window to ask for a password, the sign-in still ends: one value arrives, and it
  // carries the Cancelled error.
  EXPECT_EQ(recorder.Values()[0]->Error().Error, AccountSdk::LoginErrorCode::Cancelled);
  // The base fixture's window records its calls; an empty list shows that the installed widgets
  // took its place.
  EXPECT_TRUE(window->calls.empty()) << "the test's own window was replaced";
}

}  // namespace
}  // namespace Korvane::Services::Accounts::Sdk::UI
