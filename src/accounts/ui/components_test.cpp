/*
 * Runs the account UI's widgets in a test engine and checks what a user would see. Each test gets
 * a fresh engine and canvas, builds its objects from template text or in code, drives them with
 * simulated presses and clicks, and reads back texts, sprites and states. Waits are played by
 * advancing the engine's frames or seconds, so the order of input and advancing is part of what
 * each timed test checks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounts/ui/account_service_auto_destroy.h"
#include "accounts/ui/delay_confirm.h"
#include "accounts/ui/input_manager.h"
#include "accounts/ui/long_touch.h"
#include "accounts/ui/simple_animator.h"
#include "accounts/ui/testing/account_ui_environment.h"
#include "accounts/ui/ui_trick.h"
#include "accounts/ui/ui_util.h"
#include "platform/engine/engine.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input_field.h"
#include "platform/ui/selectable.h"
#include "platform/ui/templates.h"
#include "platform/ui/text.h"

namespace Korvane::Services::Accounts::Utils::UI {
namespace {

using Platform::Testing::TestEngine;
using Platform::UI::RequireComponent;
using Sdk::UI::Testing::AccountUiEnvironment;

class ComponentsTest : public ::testing::Test {
 protected:
  // A panel of the account canvas made from text.
  std::shared_ptr<Platform::SceneObject> Panel(const std::string& text) {
    // The root in text is named Panel in these tests, and its instance is then addressed as
    // AccountsCanvas/Panel(Clone).
    Platform::UI::Resources::Override("Test/Panel", text);
    return Platform::UI::Instantiate(Platform::UI::Resources::Load("Test/Panel"), env.Canvas());
  }

  // Declared before env, which is built from it; members are constructed in this order and
  // destroyed in reverse.
  TestEngine engine;
  AccountUiEnvironment env{engine};
};

TEST_F(ComponentsTest, InputFieldsAreCutWithinTheirLimitAndMaskedOrShownAgain) {
  auto panel = Panel("Panel\n  Field InputField(textComponent=@Text)\n    Text Text");
  auto field = RequireComponent<Platform::UI::InputField>(*panel, "Field");
  struct Case {
    std::string data;
    uint8_t length;
    std::string text;
  };
  // The limit counts UTF-16 units, not bytes: the seven Chinese characters take 21 bytes in UTF-8,
  // yet six of them are kept.
  for (const auto& c : {Case{"1234567", 6, "123456"}, Case{"123", 6, "123"}, Case{"一二三四五六七", 6, "一二三四五六"},
                        // The last character is two units; cutting at 6 would split it.
                        Case{"12345😀", 6, "12345"}, Case{"", 6, ""}}) {
    UiUtil::LimitInputFieldLength(*field, c.data, c.length);
    EXPECT_EQ(field->GetText(), c.text) << c.data;
  }

  field->SetText("secret1");
  std::vector<std::string> changes;
  // Added after SetText, so the list holds just the changes that masking itself raises.
  field->OnValueChanged().Add([&](const std::string& t) { changes.push_back(t); });
  UiUtil::SetInputFieldInvisible(*field);
  EXPECT_TRUE(field->IsMasked());
  EXPECT_EQ(field->GetContentType(), Platform::UI::InputField::ContentType::Password);
  EXPECT_EQ(field->TextComponent()->GetText(), field->DisplayText());
  EXPECT_NE(field->DisplayText(), "secret1");
  EXPECT_EQ(changes, (std::vector<std::string>{"", "secret1"}));  // shown again with the mask
  UiUtil::SetInputFieldVisible(*field);
  EXPECT_FALSE(field->IsMasked());
  EXPECT_EQ(field->TextComponent()->GetText(), "secret1");
}

TEST_F(ComponentsTest, TheAgreeButtonOfADelayedConfirmWaitsOutItsCountdown) {
  // The dialog starts inactive, so ShowDelayConfirm's activation is what starts the countdown. The
  // Log listener comes from the template, to show that it survives the replacing of the agree
  // action.
  Platform::UI::Resources::Override(
      "Test/Confirm",
      "Dialog active=false DelayConfirm(ContentText=@/Content AgreeButton=@/Agree DisagreeButton=@/Disagree "
      "afterAgreeClick=\"@/Log:Text.SetText(template saw agree)\")\n"
      "  Content Text\n  Log Text\n  Agree Button\n    Text Text\n  Disagree Button\n    Text Text");
  auto dialog = Platform::UI::Instantiate(Platform::UI::Resources::Load("Test/Confirm"), env.Canvas());
  auto confirm = dialog->GetComponent<DelayConfirm>();
  std::vector<std::string> ran;
  confirm->ShowDelayConfirm("注销后无法恢复", "确定注销？", [&] { ran.push_back("agree"); },
                            [&] { ran.push_back("disagree"); }, 3, "是", "不是");
  engine.RunFrames(1);  // its buttons are wired at its first frame
  EXPECT_EQ(env.ui.TextOf("AccountsCanvas/Dialog(Clone)/Agree"), "是(3)");
  EXPECT_EQ(env.ui.TextOf("AccountsCanvas/Dialog(Clone)/Disagree"), "不是");
  // With the count still at 3 the press must neither run the action nor hide the dialog.
  env.ui.Press("是(3)");
  EXPECT_TRUE(ran.empty());
  EXPECT_TRUE(dialog->ActiveSelf());
  engine.RunFor(1);
  EXPECT_EQ(env.ui.TextOf("AccountsCanvas/Dialog(Clone)/Agree"), "是(2)");
  engine.RunFor(1);
  EXPECT_EQ(env.ui.TextOf("AccountsCanvas/Dialog(Clone)/Agree"), "是(1)");
  engine.RunFor(1);
  env.ui.Press("是");
  EXPECT_EQ(ran, std::vector<std::string>{"agree"});
  EXPECT_FALSE(dialog->ActiveSelf());
  EXPECT_EQ(env.ui.TextOf("AccountsCanvas/Dialog(Clone)/Log"), "template saw agree");

  // Disagree acts at once and cuts the countdown short; a showing without a delay afterwards
  // lets the agree button act at once, and the action of the earlier showing is gone.
  ran.clear();
  confirm->ShowDelayConfirm("a", "b", [&] { ran.push_back("agree 1"); }, [&] { ran.push_back("disagree"); }, 3, "是", "不是");
  engine.RunFor(1);
  env.ui.Press("不是");
  // Hiding stops the countdown but keeps its count: 3 less the one second that ran is 2. The next
  // showing has no delay and must clear it, or its agree button would stay blocked.
  EXPECT_EQ(confirm->CheckTime(), 2);
  confirm->ShowDelayConfirm("a", "b", [&] { ran.push_back("agree 2"); }, nullptr, 0, "好", "不好");
  engine.RunFrames(1);
  env.ui.Press("好");
  EXPECT_EQ(ran, (std::vector<std::string>{"disagree", "agree 2"}));
}

TEST_F(ComponentsTest, ALongPressReportsOnceWhileHeldAndOnceWhenReleased) {
  auto panel = Panel("Panel\n  Key Image Button LongTouch(longTouchTime=1)");
  auto touch = RequireComponent<LongTouch>(*panel, "Key");
  std::vector<bool> calls;
  touch->onLongTouch = [&](bool held) { calls.push_back(held); };
  // Half a second is under the one-second threshold, so neither the hold nor its release is
  // reported.
  env.ui.Hold("AccountsCanvas/Panel(Clone)/Key", 0.5);
  EXPECT_TRUE(calls.empty());
  env.ui.PressDown("AccountsCanvas/Panel(Clone)/Key");
  engine.RunFor(1.5);
  EXPECT_EQ(calls, std::vector<bool>{true});
  // The touch counts as over once the long press was reported, although the key is still down; the
  // release is reported all the same.
  EXPECT_FALSE(touch->IsTouching());
  env.ui.Release("AccountsCanvas/Panel(Clone)/Key");
  EXPECT_EQ(calls, (std::vector<bool>{true, false}));
}

TEST_F(ComponentsTest, AnAnimatorWithoutRepeatShowsEachSpriteOnceAndStopsOnTheLast) {
  auto panel = Panel("Panel\n  Anim Image SimpleAnimator(image=@/Anim sprites=a|b|c isRepeat=false interval=0.1)");
  auto image = RequireComponent<Platform::UI::Image>(*panel, "Anim");
  // Starts with the sprite shown before any frame and grows only on a change, so a wrap back to a
  // would appear as a fourth entry.
  std::vector<std::string> seen{image->Sprite()};
  for (int frame = 0; frame < 60; ++frame) {
    engine.RunFrames(1);
    if (image->Sprite() != seen.back()) seen.push_back(image->Sprite());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(ComponentsTest, APasswordToggleStartsMaskedFlipsOnEachClickAndMasksAgainWhenHidden) {
  auto panel = Panel(
      "Panel\n  Eye active=false Image Button UITrick(UnClickSprite=eye_closed ClickSprite=eye_open ShowOrHideGa=@/Hint)\n"
      "  Hint active=false Text(text=已显示)\n  Field InputField(textComponent=@Text)\n    Text Text");
  auto trick = RequireComponent<UITrick>(*panel, "Eye");
  auto field = RequireComponent<Platform::UI::InputField>(*panel, "Field");
  // Set while Eye is still inactive, so the field is already known when activation masks it.
  trick->ClearOrCipherInputField = {field};
  panel->Find("Eye")->SetActive(true);
  EXPECT_EQ(trick->MyState(), UITrick::State::Unclick);
  EXPECT_TRUE(field->IsMasked());
  env.ui.Click("AccountsCanvas/Panel(Clone)/Eye");
  EXPECT_EQ(trick->MyState(), UITrick::State::Clicked);
  EXPECT_FALSE(field->IsMasked());
  EXPECT_TRUE(panel->Find("Hint")->ActiveSelf());
  EXPECT_EQ(panel->Find("Eye")->GetComponent<Platform::UI::Image>()->Sprite(), "eye_open");
  env.ui.Click("AccountsCanvas/Panel(Clone)/Eye");
  EXPECT_TRUE(field->IsMasked());
  // The third click shows the text again, so that hiding the toggle has an open state to reset.
  env.ui.Click("AccountsCanvas/Panel(Clone)/Eye");
  panel->Find("Eye")->SetActive(false);
  EXPECT_EQ(trick->MyState(), UITrick::State::Unclick);
  EXPECT_TRUE(field->IsMasked());
  EXPECT_FALSE(panel->Find("Hint")->ActiveSelf());
}

TEST_F(ComponentsTest, AnAutoDestroyTimerKeepsItsFirstScheduleAndNeverFiresForANegativeTime) {
  auto make = [&](float time) {
    auto object = Platform::SceneObject::Create("Timed", env.Canvas());
    auto timer = object->AddComponent<AccountServiceAutoDestroy>();
    EXPECT_FLOAT_EQ(timer->d_time, 1);
    timer->d_time = time;
    return timer;
  };
  auto kept = make(-1);
  auto now = make(0);
  auto first = make(2);
  // Schedules destruction after 2 seconds. Had the second OnTaken replaced that with 10, the
  // object would still be alive at the check after two frames and 2 seconds.
  first->OnTaken();
  first->d_time = 10;
  first->OnTaken();  // the first schedule holds
  engine.RunFrames(2);  // the first frame arms, the next one's delayed calls fire
  EXPECT_FALSE(now->IsAlive());
  engine.RunFor(2);
  EXPECT_FALSE(first->IsAlive());
  engine.RunFor(60);
  EXPECT_TRUE(kept->IsAlive());
  // A positive time and a new OnTaken would now destroy the object within the 2 seconds run below;
  // CancelDestroy has to prevent that.
  kept->d_time = 1;
  kept->OnTaken();
  kept->CancelDestroy();
  engine.RunFor(2);
  EXPECT_TRUE(kept->IsAlive());
}

TEST_F(ComponentsTest, TheInputManagerIsOneSceneSingletonKeptAcrossScenes) {
  auto manager = Halvern::Util::UI::InputManager::Inst();
  EXPECT_EQ(manager->Object()->Name(), "(singleton) Halvern.Util.UI.InputManager");
  // Checks the persistence mark only; no scene is changed here.
  EXPECT_TRUE(manager->Object()->IsPersistent());
  EXPECT_EQ(Halvern::Util::UI::InputManager::Inst(), manager);
}

}  // namespace
}  // namespace Korvane::Services::Accounts::Utils::UI
