/*
 * Runs the loading window, the dialogs and the toasts on a test engine and checks them the way a
 * player would meet them: by the visible outline, by pressing buttons by label and by letting game
 * time pass. Most expectations are read through the environment's ui helper; alignment and toast
 * position come from the components themselves. Time moves only when a test runs the engine, so
 * the steps between two checks add up to exact moments.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounts/ui/testing/account_ui_environment.h"
#include "accounts/ui/ui_temp_msg.h"
#include "accounts/ui/ui_util.h"
#include "accounts/ui/ui_window_dialog.h"
#include "platform/base/errors.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/ui/outline.h"
#include "platform/ui/transform.h"

namespace Korvane::Services::Accounts::Utils::UI {
namespace {

using Platform::Testing::TestEngine;
using Sdk::UI::Testing::AccountUiEnvironment;
using Option = CommonUiUtil::DialogOption;

// The engine is declared before the environment because the environment is built from it, and
// members are constructed in order of declaration.
class WidgetsTest : public ::testing::Test {
 protected:
  // Reads the dialog opened last, so at least one has to be open.
  std::vector<std::string> Buttons() { return env.ui.Dialogs().back().buttons; }

  TestEngine engine;
  AccountUiEnvironment env{engine};
};

TEST_F(WidgetsTest, OneLoadingWindowPerParentRemovedAfterTheLatestRequestsTime) {
  // Takes index 0, so the loading window's index of 1 shows that it was placed last. Having
  // nothing to describe, it does not appear in the outline below.
  Platform::SceneObject::Create("Sibling", env.Canvas());
  UiUtil::ShowLoadingWindow(env.Canvas(), 3);
  EXPECT_EQ(env.ui.LoadingWindows(), std::vector<std::string>{"AccountsCanvas/ui_loading"});
  EXPECT_EQ(env.Canvas()->FindChild("ui_loading")->SiblingIndex(), 1);  // above its siblings
  EXPECT_EQ(env.Screen(),
            "AccountsCanvas [Canvas order=100]\n"
            "  ui_loading [Loading]\n");

  engine.RunFor(2);
  // The first request alone would end at 3 seconds. This one comes at 2 and moves the end to 5:
  // the window is still there at 4.5 and gone at 5.1.
  UiUtil::ShowLoadingWindow(env.Canvas(), 3);  // again: the same window, its time restarts
  EXPECT_EQ(env.ui.LoadingWindows().size(), 1u);
  engine.RunFor(2.5);
  EXPECT_EQ(env.ui.LoadingWindows().size(), 1u);
  engine.RunFor(0.6);
  EXPECT_TRUE(env.ui.LoadingWindows().empty());

  UiUtil::ShowLoadingWindow(env.Canvas(), -1);  // kept until hidden
  engine.RunFor(30);
  EXPECT_EQ(env.ui.LoadingWindows().size(), 1u);
  UiUtil::HideLoadingWindow(env.Canvas());
  EXPECT_TRUE(env.ui.LoadingWindows().empty());
  // Hiding when there is no loading window is not an error, so callers need not track whether one
  // is showing.
  EXPECT_NO_THROW(UiUtil::HideLoadingWindow(env.Canvas()));

  // Without a parent: a defined error for the hub to log, nothing made.
  EXPECT_THROW(UiUtil::ShowLoadingWindow(nullptr, 3), Platform::NullReferenceException);
  EXPECT_THROW(UiUtil::HideLoadingWindow(nullptr), Platform::NullReferenceException);
}

TEST_F(WidgetsTest, DialogContentIsCentredBelowTwentyNineUnitsCountedAfterTheLineBreaks) {
  struct Case {
    std::string content;
    Platform::UI::TextAnchor alignment;
  };
  const Case cases[] = {
      {std::string(28, 'x'), Platform::UI::TextAnchor::MiddleCenter},
      {std::string(29, 'x'), Platform::UI::TextAnchor::MiddleLeft},
      {"一二三四五六七八九十一二三四五六七八九十一二三四五六七八九", Platform::UI::TextAnchor::MiddleLeft},  // 29
      // 26 + the break + 1: 28 once the two characters became one.
      {std::string(26, 'x') + "\\ny", Platform::UI::TextAnchor::MiddleCenter},
      {std::string(27, 'x') + "\\ny", Platform::UI::TextAnchor::MiddleLeft},
  };
  // The lengths sit on both sides of the limit of 29. The title carries a typed break too, to show
  // that it is converted like the content. The dialogs are not closed between cases; each check
  // uses the pointer returned for its own dialog.
  for (const auto& c : cases) {
    auto dialog = UiUtil::ShowDialogWindow(env.Canvas(), "提示\\n副标题", c.content, nullptr, nullptr);
    EXPECT_EQ(dialog->contentText->Alignment(), c.alignment) << c.content;
    EXPECT_EQ(dialog->titleText->GetText(), "提示\n副标题");
    EXPECT_EQ(dialog->contentText->GetText().find("\\n"), std::string::npos);
  }
}

TEST_F(WidgetsTest, TheOptionHidesTheOtherButtonAndAnyButtonRunsItsActionThenCloses) {
  struct Case {
    Option option;
    std::vector<std::string> buttons;
  };
  // The value 7 is no named option; it hides nothing and so behaves like Both. The labels expected
  // here are the template's, as this form of the call sets none.
  for (const auto& c : {Case{Option::Both, {"取消", "确定"}}, Case{Option::OnlyAgreeBtn, {"确定"}},
                        Case{Option::OnlyDisAgreeBtn, {"取消"}}, Case{static_cast<Option>(7), {"取消", "确定"}}}) {
    UiUtil::ShowDialogWindow(env.Canvas(), "t", "c", nullptr, nullptr, c.option);
    EXPECT_EQ(Buttons(), c.buttons) << static_cast<int>(c.option);
    // The front button is the cancel one wherever both show, so the four cases close the dialog
    // through either button with an empty action.
    env.ui.Press(c.buttons.front());  // no action: it still closes
    EXPECT_TRUE(env.ui.Dialogs().empty());
  }

  std::vector<std::string> ran;
  UiUtil::ShowDialogWindow(env.Canvas(), "提示", "确定退出？", [&] { ran.push_back("confirm"); },
                           [&] { ran.push_back("cancel"); });
  env.ui.Press("取消");
  EXPECT_EQ(ran, std::vector<std::string>{"cancel"});

  // An action that fails leaves the dialog open.
  UiUtil::ShowDialogWindow(env.Canvas(), "提示", "内容", [] { throw Platform::InvalidOperationException("busy"); },
                           nullptr);
  // The exception ends in the click's log, not in this test. The dialog counted below is this one
  // alone, since the earlier ones were closed by their presses.
  env.ui.Press("确定");
  EXPECT_EQ(env.ui.Dialogs().size(), 1u);
  EXPECT_EQ(env.log.Count(Platform::LogType::Exception, "busy"), 1u);
}

TEST_F(WidgetsTest, ALabelledDialogShowsOnlyTheButtonsThatHaveALabel) {
  bool agreed = false;
  // The LabelledButton arguments select the other overload. The empty second label switches
  // DisAgreeBtn off, so it is absent from the outline, while the short content is reported as
  // centred.
  auto dialog = UiUtil::ShowDialogWindow(env.Canvas(), "提示", "验证邮件已发送", LabelledButton{"好的", [&] { agreed = true; }},
                                         LabelledButton{"", nullptr});
  EXPECT_EQ(env.Screen(),
            "AccountsCanvas [Canvas order=100]\n"
            "  window_dialog(Clone) [Dialog centred]\n"
            "    DialogContent [Image dialog_normal]\n"
            "      Title [Text \"提示\"]\n"
            "      Content [Text \"验证邮件已发送\"]\n"
            "      Btns\n"
            "        AgreeBtn [Btn \"好的\"]\n");
  env.ui.Press("好的");
  EXPECT_TRUE(agreed);

  // Two empty labels are accepted and give a dialog without buttons.
  UiUtil::ShowDialogWindow(env.Canvas(), "提示", "x", LabelledButton{"", nullptr}, LabelledButton{"", nullptr});
  EXPECT_TRUE(Buttons().empty());
}

// Two dialogs share one counter. The one on the canvas is answered by its button, the one on the
// panel disappears with its parent. Both are torn down by the time the frame has run, and a count
// of 1 shows that the answered one stayed silent.
TEST_F(WidgetsTest, ADialogThatGoesUnansweredRunsItsClosedActionOnce) {
  auto parent = Platform::SceneObject::Create("Panel", env.Canvas());
  int closed = 0;
  UiUtil::ShowDialogWindow(parent.get(), "t", "c", LabelledButton{"确定", nullptr}, LabelledButton{"", nullptr})
      ->onClosed = [&] { ++closed; };
  UiUtil::ShowDialogWindow(env.Canvas(), "t", "c", LabelledButton{"好", nullptr}, LabelledButton{"", nullptr})
      ->onClosed = [&] { ++closed; };
  env.ui.Press("好");  // answered: not closed
  Platform::Engine::Destroy(parent.get());
  // Destroy leaves the teardown to the end of the frame, and the closed action runs there, so the
  // count is read after a frame.
  engine.RunFrames(1);
  EXPECT_EQ(closed, 1);
}

TEST_F(WidgetsTest, AToastSlidesToBelowHalfTheTopInsetInPortraitStaysAndGoes) {
  struct Case {
    Platform::ScreenOrientation orientation;
    float rest;
  };
  // Portrait rests at -40, half of the 80 unsafe pixels; landscape rests at 0 although the safe
  // area is the same.
  for (const auto& c : {Case{Platform::ScreenOrientation::Portrait, -40}, Case{Platform::ScreenOrientation::LandscapeLeft, 0}}) {
    Platform::Screen::SetOrientation(c.orientation);
    Platform::Screen::SetSafeArea({0, 0, 1080, 1840});  // 80 pixels at the top are unsafe
    UITempMsg::ShowTmpMsg(env.Canvas(), "登录成功", 2);
    // The newest child is the toast just shown, as later ones are added last.
    auto* toast = env.Canvas()->Children().back().get();
    auto rect = toast->GetComponent<Platform::UI::RectTransform>();
    EXPECT_EQ(env.ui.Toasts(), std::vector<std::string>{"登录成功"});
    // Seven percent of the way left per frame from 120, not a timed glide; the first step is
    // taken at once.
    const float one = 120 + (c.rest - 120) * 0.07f;
    // In portrait the first step goes from 120 to 108.8 (7 percent of 160) and the next to 98.384
    // (7 percent of 148.8). In landscape the two values are 111.6 and 103.788.
    EXPECT_NEAR(rect->AnchoredPosition().y, one, 1e-3);
    engine.RunFrames(1);
    EXPECT_NEAR(rect->AnchoredPosition().y, one + (c.rest - one) * 0.07f, 1e-3);
    // Steps of a fixed share would only come near the rest position, so the exact comparison also
    // checks that the slide finishes on it.
    engine.RunFor(0.3);
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, c.rest);
    // A little over 2.1 seconds after the call the toast is still in place, past the 2 seconds
    // asked for; after the next 0.6 it has gone.
    engine.RunFor(1.8);
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, c.rest);
    engine.RunFor(0.6);
    EXPECT_TRUE(env.ui.Toasts().empty()) << static_cast<int>(c.orientation);
  }
}

// A second message neither replaces the first nor waits for it: both are children of the canvas,
// and the later one is drawn above.
TEST_F(WidgetsTest, EachToastIsItsOwnTheNewestOnTop) {
  UITempMsg::ShowTmpMsg(env.Canvas(), "第一条", 4);
  UITempMsg::ShowTmpMsg(env.Canvas(), "第二条", 4);
  EXPECT_EQ(env.ui.Toasts(), (std::vector<std::string>{"第一条", "第二条"}));
  EXPECT_EQ(env.Screen(),
            "AccountsCanvas [Canvas order=100]\n"
            "  temp_message(Clone) [Toast \"第一条\"]\n"
            "  temp_message(Clone) [Toast \"第二条\"]\n");
  // Without a canvas it goes to the scene root.
  UITempMsg::ShowTmpMsg(nullptr, "无处", 4);
  // The toast at the scene root is listed ahead of the two under the canvas, which are still
  // showing, hence front although it is the newest.
  EXPECT_EQ(env.ui.Toasts().front(), "无处");
}

}  // namespace
}  // namespace Korvane::Services::Accounts::Utils::UI
