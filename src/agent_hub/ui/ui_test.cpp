/*
 * Exercises the canvas, the pop-ups and the spinner against a test engine, from creation through
 * button presses to destruction. Frames advance only where a test calls RunFrames, so checks can
 * be placed before or after a pop-up's first frame and after a destruction has been carried out.
 * Expected results are read from the scene tree, the text outline, the captured log and the
 * exceptions thrown. Template overrides stand in for builds with missing or incomplete templates.
 */
#include <gtest/gtest.h>

#include <thread>

#include "agent_hub/ui/common_ui_utils.h"
#include "agent_hub/ui/loading_manager.h"
#include "agent_hub/ui/vex_pop_window_view.h"
#include "platform/base/errors.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/ui/event_system.h"
#include "platform/ui/outline.h"
#include "platform/ui/testing/ui_driver.h"
#include "testing/log_capture.h"
#include "testing/test_engine.h"

namespace Korvane::Common::UI {
namespace {

using Platform::Testing::LogCapture;
using Platform::Testing::TestEngine;
using Platform::UI::Testing::UiDriver;

class SdkUiTest : public ::testing::Test {
 protected:
  // Members are constructed before this body runs, so the test engine exists when the scene is
  // registered.
  SdkUiTest() {
    Platform::Engine::RegisterScene("Next", [] { Platform::SceneObject::Create("SceneThing"); });
  }
  // Creates the canvas when there is none; a test that expects no canvas has to ask SDKCanvas
  // instead.
  Platform::SceneObject* Canvas() { return CommonUIUtils::GetSDKCanvas()->Object(); }

  TestEngine engine_;
  UiDriver ui_;
};

TEST_F(SdkUiTest, TheCanvasIsMadeOnceAboveEverythingAndSurvivesSceneLoads) {
  // SDKCanvas is asked first because it does not create; GetSDKCanvas here would make the check
  // pointless.
  EXPECT_EQ(CommonUIUtils::SDKCanvas(), nullptr);
  auto canvas = CommonUIUtils::GetSDKCanvas();
  EXPECT_EQ(canvas->SortingOrder(), 32767);
  EXPECT_EQ(canvas->Object()->Name(), "SDKCanvas(Clone)");
  CommonUIUtils::ShowWindowOneButton("a", "b", "c");
  ASSERT_TRUE(Platform::Engine::LoadScene("Next"));
  engine_.RunFrames(1);
  EXPECT_TRUE(canvas->IsAlive());
  EXPECT_EQ(CommonUIUtils::GetSDKCanvas(), canvas);
  CommonUIUtils::ShowWindowOneButton("d", "e", "f");
  // One pop-up from before the scene load and one from after it make two children.
  EXPECT_EQ(canvas->Object()->ChildCount(), 2u);  // the pop-up survived too

  // The order set now goes to a canvas made later, not to this one.
  CommonUIUtils::SetCanvasSortingOrder(100);
  EXPECT_EQ(canvas->SortingOrder(), 32767);
  Platform::Engine::Destroy(canvas->Object());
  engine_.RunFrames(1);
  auto remade = CommonUIUtils::GetSDKCanvas();
  // The test still holds the old canvas, so its address cannot be reused and differing pointers do
  // mean a new canvas.
  EXPECT_NE(remade, canvas);
  EXPECT_EQ(remade->SortingOrder(), 100);
}

TEST_F(SdkUiTest, AOneButtonPopUpHidesCancelAndCentresConfirmAfterItsFirstFrame) {
  auto view = CommonUIUtils::ShowWindowOneButton("提示", "网络错误", "确定");
  EXPECT_EQ(view->type, PopWindowType::SingleOption);
  EXPECT_EQ(view->m_cancelText->GetText(), "");
  EXPECT_EQ(view->m_titletext->GetText(), "提示");
  EXPECT_EQ(view->m_content->GetText(), "网络错误");
  auto confirm = view->m_confirmBtn->Object()->GetComponent<Platform::UI::RectTransform>();
  // Read before the layout runs, to show below that x becomes -135 while y stays as the template
  // has it.
  float y = confirm->AnchoredPosition().y;
  EXPECT_TRUE(view->m_cancelBtn->Object()->ActiveSelf());  // not before its first frame
  engine_.RunFrames(1);
  EXPECT_FALSE(view->m_cancelBtn->Object()->ActiveSelf());
  EXPECT_EQ(confirm->AnchoredPosition(), (Platform::UI::Vector2{-135, y}));

  // Confirm without a callback just closes.
  view->m_confirmBtn->Click();
  // Lets the engine finish the destruction before the child count is read.
  engine_.RunFrames(1);
  EXPECT_FALSE(view->IsAlive());
  EXPECT_EQ(Canvas()->ChildCount(), 0u);
}

TEST_F(SdkUiTest, ButtonsRunTheirCallbackThenCloseAndCloseRunsNone) {
  std::vector<std::string> ran;
  auto a = CommonUIUtils::ShowWindowTwoButton("t", "c", "ok", "no", [&] { ran.push_back("ok"); },
                                              [&] { ran.push_back("no"); });
  auto b = CommonUIUtils::ShowWindowTwoButton("t", "c", "ok", "no", [&] { ran.push_back("ok2"); },
                                              [&] { ran.push_back("no2"); });
  engine_.RunFrames(1);
  EXPECT_TRUE(a->m_cancelBtn->Object()->ActiveSelf());  // two buttons stay as laid out
  // One pop-up is cancelled and the other closed by code. The list must then hold just "no": the
  // confirm callbacks stay silent, and Close does not count as a cancel, so "no2" is absent too.
  a->m_cancelBtn->Click();
  b->Close();
  engine_.RunFrames(1);
  EXPECT_EQ(ran, (std::vector<std::string>{"no"}));
  EXPECT_FALSE(a->IsAlive());
  EXPECT_FALSE(b->IsAlive());

  // A callback that fails leaves the pop-up open; the failure is logged.
  LogCapture log;
  // The exception leaves Pressed before its Destroy call, which is why the pop-up is still alive a
  // frame later.
  auto c = CommonUIUtils::ShowWindowOneButton("t", "c", "ok", [] { throw std::runtime_error("confirm broke"); });
  engine_.RunFrames(1);
  c->m_confirmBtn->Click();
  engine_.RunFrames(1);
  EXPECT_TRUE(c->IsAlive());
  EXPECT_EQ(log.Count(Platform::LogType::Exception, "confirm broke"), 1u);
}

TEST_F(SdkUiTest, TwoPopUpsAreBothOpenAndTheNewestIsOnTop) {
  auto first = CommonUIUtils::ShowWindowTwoButton("第一", "内容", "确定", "取消");
  auto second = CommonUIUtils::ShowWindowTwoButton("第二", "内容", "确定", "取消");
  engine_.RunFrames(1);
  auto children = Canvas()->Children();
  ASSERT_EQ(children.size(), 2u);
  // Children are listed in order of creation, and the later sibling lies above the earlier one.
  EXPECT_EQ(children[0].get(), first->Object());
  EXPECT_EQ(children[1].get(), second->Object());
  // A tap in the middle of the screen lands on the second.
  auto* hit = Platform::UI::EventSystem::Raycast({Platform::Screen::Width() / 2.0f, Platform::Screen::Height() / 2.0f});
  // The tap may hit a nested part, so the loop climbs until it reaches a direct child of the
  // canvas, which is a pop-up's root. If nothing was hit, the pointer stays null and the
  // comparison fails.
  auto* on = hit;
  while (on && on->Parent() != Canvas()) on = on->Parent();
  EXPECT_EQ(on, second->Object());
}

TEST_F(SdkUiTest, OutlineOfATwoButtonPopUp) {
  CommonUIUtils::ShowWindowTwoButton("提示", "确定要退出游戏吗？", "退出", "取消");
  engine_.RunFrames(1);
  // The whole text has to match, so a change in object names, nesting, sorting order or labels
  // shows up here.
  EXPECT_EQ(Platform::UI::Outline(), R"(SDKCanvas(Clone) [Canvas order=32767]
  Vex_PopWindow(Clone) [PopWindow DoubleOption]
    title [Text "提示"]
    content
      Text [Text "确定要退出游戏吗？"]
      confirmButton [Btn "退出"]
      cancelButton [Btn "取消"]
)");
  // No callbacks were given, so the press simply closes the pop-up and the canvas line alone
  // remains.
  ui_.Click("Vex_PopWindow(Clone)/content/cancelButton");
  engine_.RunFrames(1);
  EXPECT_EQ(Platform::UI::Outline(), "SDKCanvas(Clone) [Canvas order=32767]\n");
}

TEST_F(SdkUiTest, AMissingOrIncompleteTemplateShowsNothing) {
  // nullopt makes the template missing, so Show gets as far as Instantiate and fails there.
  Platform::UI::Resources::Override("Prefabs/Vex_PopWindow", std::nullopt);
  try {
    CommonUIUtils::ShowWindowOneButton("a", "b", "c");
    ADD_FAILURE();
  } catch (const Platform::ArgumentException& e) {
    EXPECT_EQ(e.Message(), "The Object you want to instantiate is null.");
  }
  // Show obtains the canvas before the template, so a failed call can leave an empty canvas
  // behind, but no pop-up.
  EXPECT_EQ(Canvas()->ChildCount(), 0u);

  LogCapture log;
  // This override takes effect because the failed load above cached nothing. The template has both
  // texts but no buttons, so OnCreate finds "title" and "content/Text" and stops at
  // "content/confirmButton".
  Platform::UI::Resources::Override("Prefabs/Vex_PopWindow", "Vex_PopWindow\n  title Text\n  content\n    Text Text");
  EXPECT_THROW(CommonUIUtils::ShowWindowOneButton("a", "b", "c"), Platform::NullReferenceException);
  EXPECT_EQ(Canvas()->ChildCount(), 0u);
  // One entry, since the lookup ends at the first missing part and the cancel button is not
  // reached.
  EXPECT_EQ(log.Count("'Vex_PopWindow(Clone)' has no child 'content/confirmButton'."), 1u);
}

TEST_F(SdkUiTest, QuittingTakesTheCanvasDown) {
  LogCapture log;
  auto canvas = CommonUIUtils::GetSDKCanvas();
  Platform::Engine::Quit();
  EXPECT_EQ(log.Count("Application is quitting - Destroying SDKUIManager"), 1u);
  // Checked without running a frame: the canvas must be gone by the time Quit returns.
  EXPECT_FALSE(canvas->IsAlive());
}

TEST_F(SdkUiTest, OtherThreadsAreRefused) {
  std::exception_ptr error;
  std::thread([&] {
    try {
      CommonUIUtils::ShowWindowOneButton("a", "b", "c");
    } catch (...) {
      // Carried out by hand, because an exception escaping a std::thread function ends the
      // process. The join lets the main thread read it afterwards.
      error = std::current_exception();
    }
  }).join();
  EXPECT_TRUE(Platform::FindInChain<Platform::InvalidOperationException>(error));
  // The thread check comes before any creation, so the refused call has not made a canvas.
  EXPECT_EQ(CommonUIUtils::SDKCanvas(), nullptr);
}

TEST_F(SdkUiTest, TheSpinnerMovesUnderAParentAndIsMadeAgainAfterClose) {
  auto spinner = Halvern::LoadingManager::Instance();
  EXPECT_EQ(Halvern::LoadingManager::Instance(), spinner);
  EXPECT_EQ(spinner->Object()->Parent(), Canvas());
  EXPECT_TRUE(spinner->Object()->ActiveSelf());  // as the template has it

  EXPECT_EQ(spinner->Hide(), spinner);
  EXPECT_FALSE(spinner->Object()->ActiveSelf());
  EXPECT_EQ(spinner->Show(), spinner);
  EXPECT_TRUE(spinner->Object()->ActiveSelf());
  // Show without a parent leaves the spinner where it is.
  EXPECT_EQ(spinner->Object()->Parent(), Canvas());

  auto panel = CommonUIUtils::ShowWindowOneButton("a", "b", "c");
  auto panel_transform = panel->Object()->GetComponent<Platform::UI::Transform>();
  spinner->Hide();
  spinner->Show(panel_transform.get());
  EXPECT_EQ(spinner->Object()->Parent(), panel->Object());
  EXPECT_TRUE(spinner->Object()->ActiveSelf());
  EXPECT_NE(Platform::UI::Outline().find("Spinner 1(Clone) [Loading]"), std::string::npos);

  // Remembered before Close, so that the object can be examined after its spinner component is
  // gone.
  Platform::SceneObject* first_object = spinner->Object();
  spinner->Close();
  engine_.RunFrames(1);
  // The slot still points to the closed spinner; finding it dead, Instance clones a new one under
  // the canvas rather than under the panel.
  auto second = Halvern::LoadingManager::Instance();
  EXPECT_NE(second, spinner);
  EXPECT_TRUE(first_object->IsAlive());  // the first spinner's object stays where it was
  EXPECT_EQ(first_object->Parent(), panel->Object());
  EXPECT_EQ(second->Object()->Parent(), Canvas());
}

}  // namespace
}  // namespace Korvane::Common::UI
