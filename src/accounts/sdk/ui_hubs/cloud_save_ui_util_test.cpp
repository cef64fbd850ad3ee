/*
 * Runs the resend countdown of a send-code button frame by frame in a test engine and checks what
 * a player sees: the text, the sprite and whether the button can be pressed. The Countdown fixture
 * builds a small form, and its Start hands the parts to CloudSaveUiUtil::ShowIntervalBtnText. The
 * first step already happens inside Start, so checks right after it see one frame's time gone;
 * later steps need the test to run frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounts/sdk/ui_hubs/cloud_save_ui_util.h"
#include "platform/engine/engine.h"
#include "platform/engine/time.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/templates.h"
#include "platform/ui/text.h"
#include "testing/log_capture.h"
#include "testing/test_engine.h"

namespace Korvane::Services::Accounts::Utils {
namespace {

using Platform::Testing::TestEngine;
using Platform::UI::Button;
using Platform::UI::Image;
using Platform::UI::Text;

std::string Waiting(int n) { return "(" + std::to_string(n) + ")秒后重新获取"; }

// A send-code button with its own label and, apart, a countdown text.
class Countdown {
 public:
  explicit Countdown(double frame_seconds = 1.0 / 60) : engine({.frame_seconds = frame_seconds}) {
    Platform::UI::Resources::Override("Test/SendCode", R"(Form
  Send Image(sprite=send_normal) Button
    Label Text(text=获取验证码)
  Apart Text active=false
)");
    form = Platform::UI::Instantiate(Platform::UI::Resources::Load("Test/SendCode"));
    button = Platform::UI::RequireComponent<Button>(*form, "Send");
    label = Platform::UI::RequireComponent<Text>(*form, "Send/Label");
    apart = Platform::UI::RequireComponent<Text>(*form, "Apart");
    engine.RunFrames(1);  // a frame behind it, so the first step has a frame time
  }
  void Start(float seconds, bool separate = false) {
    CloudSaveUiUtil::ShowIntervalBtnText(seconds, button, separate ? apart : nullptr, "send_normal", "send_wait");
  }
  std::string Sprite() { return form->Find("Send")->GetComponent<Image>()->Sprite(); }

  // Declared first, so it exists before the constructor loads the form and is destroyed after the
  // members that point into the form.
  TestEngine engine;
  std::shared_ptr<Platform::SceneObject> form;
  std::shared_ptr<Button> button;
  std::shared_ptr<Text> label, apart;
};

TEST(ResendCountdown, SixtySecondsShowSixtyFirstThenEverySecondDownToOne) {
  Countdown c;
  std::vector<std::string> seen;
  c.Start(60);
  EXPECT_FALSE(c.button->Interactable());
  EXPECT_EQ(c.Sprite(), "send_wait");
  while (!c.button->Interactable()) {
    if (seen.empty() || seen.back() != c.label->GetText()) seen.push_back(c.label->GetText());
    c.engine.RunFrames(1);
    ASSERT_LT(Platform::Time::ScaledTime(), 62);
  }
  // 60 down to 1 makes 60 texts; a 0 at the end, or the idle label before the 60, would make 61.
  ASSERT_EQ(seen.size(), 60u);
  EXPECT_EQ(seen.front(), Waiting(60));
  EXPECT_EQ(seen[1], Waiting(59));
  EXPECT_EQ(seen.back(), Waiting(1));
  EXPECT_EQ(c.label->GetText(), "获取验证码");
  EXPECT_EQ(c.Sprite(), "send_normal");
}

TEST(ResendCountdown, TheFirstNumberWaitsForAWholeSecondToPass) {
  Countdown c;
  // 59.5 less 0.4 still has 59 whole seconds, so the label stays; after 0.6 in all about 58.9 is
  // left, the whole seconds change and 59 shows.
  c.Start(59.5f);
  EXPECT_EQ(c.label->GetText(), "获取验证码");
  c.engine.RunFor(0.4);
  EXPECT_EQ(c.label->GetText(), "获取验证码");
  c.engine.RunFor(0.2);
  EXPECT_EQ(c.label->GetText(), Waiting(59));
}

TEST(ResendCountdown, NoTimeLeftGivesTheButtonBackInTheFirstStep) {
  for (float seconds : {0.0f, -1.0f}) {
    Countdown c;
    // A text other than the idle one proves that the label is really written, not merely left
    // alone.
    c.label->SetText("x");
    c.Start(seconds);
    EXPECT_TRUE(c.button->Interactable()) << seconds;
    EXPECT_EQ(c.label->GetText(), "获取验证码") << seconds;
    EXPECT_EQ(c.Sprite(), "send_normal");
  }
}

TEST(ResendCountdown, OneLongFrameShowsOneOnlyWhenItCrossesAWholeSecond) {
  struct Case {
    float start;
    std::string shown;
  };
  // 3.5 -> -0.2: the whole seconds differ, so 1 shows; 0.5 -> -0.2: they do not.
  for (const Case& k : {Case{3.5f, Waiting(1)}, Case{0.5f, "before"}}) {
    Countdown c(k.start + 0.2);
    c.label->SetText("before");
    c.Start(k.start);
    // 3.5 to -0.2 goes from 3 whole seconds to 0; 0.5 to -0.2 stays at 0, since the fraction is
    // cut toward zero, and the label is left alone.
    EXPECT_EQ(c.label->GetText(), k.shown) << k.start;
    // Running out in this step does not free the button yet; the next frame does.
    EXPECT_FALSE(c.button->Interactable());
    c.engine.RunFrames(1);
    EXPECT_TRUE(c.button->Interactable()) << k.start;
  }
}

TEST(ResendCountdown, AStoppedClockHoldsItAndAGoneButtonEndsItQuietly) {
  Countdown c;
  Platform::Testing::LogCapture log;
  c.Start(10);
  c.engine.RunFor(2);
  std::string held = c.label->GetText();
  // The countdown follows scaled time, so five seconds of frames at scale 0 take nothing off it.
  Platform::Time::SetTimeScale(0);
  c.engine.RunFor(5);
  EXPECT_EQ(c.label->GetText(), held);
  Platform::Time::SetTimeScale(1);
  c.engine.RunFor(1);
  EXPECT_NE(c.label->GetText(), held);

  Platform::Engine::Destroy(c.button->Object());
  c.engine.RunFor(10);
  EXPECT_FALSE(c.button->Interactable());  // nothing restored on a gone button
  EXPECT_TRUE(log.Lines().empty());
}

TEST(ResendCountdown, ACountdownTextApartShowsDuringItAndHidesAfterIt) {
  Countdown c;
  c.Start(2, true);
  EXPECT_TRUE(c.apart->Object()->ActiveSelf());
  EXPECT_EQ(c.apart->GetText(), Waiting(2));
  c.engine.RunFor(2.1);
  EXPECT_FALSE(c.apart->Object()->ActiveSelf());
  EXPECT_TRUE(c.button->Interactable());
  EXPECT_EQ(c.label->GetText(), "获取验证码");  // the button's own text untouched throughout
}

}  // namespace
}  // namespace Korvane::Services::Accounts::Utils
