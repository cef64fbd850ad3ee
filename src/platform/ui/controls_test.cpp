/*
 * Drives the controls as a player would, on one small panel built from a text template for each
 * test. Calls such as Click, Tap, Type and Choose stand for player input and are expected to
 * refuse when the control cannot be used, while setters such as SetText change state directly. The
 * tests compare the resulting state with the notifications listeners received, so that a missing
 * event and a surplus one both fail.
 */
#include <gtest/gtest.h>

#include "platform/base/errors.h"
#include "platform/engine/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/input_field.h"
#include "platform/ui/selectable.h"
#include "platform/ui/templates.h"
#include "platform/ui/text.h"
#include "testing/log_capture.h"
#include "testing/test_engine.h"

namespace Platform::UI {
namespace {

using Platform::Testing::TestEngine;

// Supplies each test with a fresh copy of the panel. Ok sits under two canvas groups, one on Group
// and one on Panel, which the click test needs to tell a near group from a far one.
class ControlsTest : public ::testing::Test {
 protected:
  ControlsTest() {
    Resources::Override("Test/Panel", R"(Panel Canvas CanvasGroup
  Group CanvasGroup
    Ok Image Button
      Label Text(text=OK)
  Agree Toggle
    Label Text(text=同意)
  Field InputField(textComponent=@Text)
    Text Text
  Pick Dropdown(options=+86|+84|+1 captionText=@Caption)
    Caption Text
)");
    panel_ = Instantiate(Resources::Load("Test/Panel"));
  }
  template <typename T>
  std::shared_ptr<T> Get(std::string_view path) {
    return RequireComponent<T>(*panel_, path);
  }

  // Declared before panel_, so the engine exists before the panel is instantiated and outlives the
  // fixture's hold on it.
  TestEngine engine_;
  std::shared_ptr<SceneObject> panel_;
};

TEST_F(ControlsTest, AClickReachesTheListenersOnlyWhenAPlayerCouldPress) {
  auto ok = Get<Button>("Group/Ok");
  int clicks = 0;
  ok->OnClick().Add([&] { ++clicks; });
  ok->Click();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(ok->Label(), "OK");

  struct Case {
    const char* name;
    std::function<void()> spoil;
    std::function<void()> mend;
    const char* reason;
  };
  auto group = Get<CanvasGroup>("Group");
  SceneObject* group_object = panel_->Find("Group");
  // Each case has one obstacle and its undoing, plus the reason the exception must give.
  const Case cases[] = {
      {"inactive parent", [&] { group_object->SetActive(false); }, [&] { group_object->SetActive(true); }, "it is inactive"},
      {"disabled", [&] { ok->SetEnabled(false); }, [&] { ok->SetEnabled(true); }, "it is disabled"},
      {"not interactable", [&] { ok->SetInteractable(false); }, [&] { ok->SetInteractable(true); }, "it is not interactable"},
      {"group not interactable", [&] { group->SetInteractable(false); }, [&] { group->SetInteractable(true); },
       "a canvas group above it is not interactable"},
      {"group lets the pointer through", [&] { group->SetBlocksRaycasts(false); }, [&] { group->SetBlocksRaycasts(true); },
       "a canvas group above it lets the pointer through"},
  };
  for (const auto& c : cases) {
    c.spoil();
    try {
      ok->Click();
      // A non-fatal failure lets the loop go on to mend this case and try the others.
      ADD_FAILURE() << c.name;
    } catch (const InvalidOperationException& e) {
      EXPECT_EQ(e.Message(), std::string("A player cannot click 'Panel(Clone)/Group/Ok': ") + c.reason + ".") << c.name;
    }
    // Without the undoing, the next case would meet two obstacles and its message could name the
    // wrong one.
    c.mend();
  }
  // Still the one click from the start: none of the refused clicks reached the listener.
  EXPECT_EQ(clicks, 1);
  // A group that ignores its parents shields the button from them.
  Get<CanvasGroup>("Group")->SetIgnoreParentGroups(true);
  // Panel's group now forbids interaction, but the walk up from Ok stops at Group, so the click
  // goes through.
  panel_->GetComponent<CanvasGroup>()->SetInteractable(false);
  ok->Click();
  EXPECT_EQ(clicks, 2);
}

TEST_F(ControlsTest, AFailingListenerIsLoggedAndTheClickDoesNotThrow) {
  Platform::Testing::LogCapture log;
  auto ok = Get<Button>("Group/Ok");
  int after = 0;
  // Added first, so that it throws before the counting listener gets its turn.
  ok->OnClick().Add([] { throw std::runtime_error("listener broke"); });
  ok->OnClick().Add([&] { ++after; });
  EXPECT_NO_THROW(ok->Click());
  EXPECT_EQ(log.Count(LogType::Exception, "listener broke"), 1u);
  EXPECT_EQ(after, 0);  // an event stops at the handler that threw
}

TEST_F(ControlsTest, TogglesNotifyOnChangeAndGroupsKeepOneOn) {
  auto agree = Get<Toggle>("Agree");
  std::vector<bool> seen;
  agree->OnValueChanged().Add([&](bool on) { seen.push_back(on); });
  agree->SetIsOn(false);
  agree->SetByPlayer(true);
  agree->SetByPlayer(true);
  agree->Tap();
  // The toggle starts off, so SetIsOn(false) changes nothing; the first SetByPlayer(true) records
  // true, the second nothing, and the tap records false.
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
  EXPECT_EQ(agree->Label(), "同意");

  auto group_object = SceneObject::Create("Choices", panel_.get());
  auto group = group_object->AddComponent<ToggleGroup>();
  auto a = SceneObject::Create("A", group_object.get())->AddComponent<Toggle>();
  auto b = SceneObject::Create("B", group_object.get())->AddComponent<Toggle>();
  a->SetGroup(group);
  b->SetGroup(group);
  a->Tap();
  // Turning b on must turn a off, with no call on a itself.
  b->Tap();
  EXPECT_FALSE(a->IsOn());
  EXPECT_TRUE(b->IsOn());
  b->Tap();  // the last one on stays on
  EXPECT_TRUE(b->IsOn());
  group->SetAllowSwitchOff(true);
  b->Tap();
  EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(ControlsTest, TypingFollowsTheContentType) {
  using C = InputField::ContentType;
  struct Case {
    C type;
    const char* typed;
    const char* kept;
  };
  // Each row holds what is typed and what remains. In the integer row the letter and the second
  // minus are dropped; in the decimal row the second point goes but the digit after it stays.
  const Case cases[] = {
      {C::Standard, "a b\nc", "a bc"},           // one line
      {C::IntegerNumber, "-12a-3", "-123"},
      {C::DecimalNumber, "-1.2.3", "-1.23"},
      {C::Pin, "12-34", "1234"},
      {C::Alphanumeric, "ab_1 2", "ab12"},
      {C::EmailAddress, "a..b@@c.d!", "a.b@c.d!"},
      {C::Name, "ann  o'neil", "ann o'neil"},
      {C::Password, "p@ss 字", "p@ss 字"},
  };
  auto field = Get<InputField>("Field");
  for (const auto& c : cases) {
    // The field is shared by all the rows and a change of content type keeps the text, so the
    // previous row's result has to be cleared first.
    field->SetText("");
    field->SetContentType(c.type);
    field->Type(c.typed);
    EXPECT_EQ(field->GetText(), c.kept) << c.typed;
  }
}

TEST_F(ControlsTest, InputFieldTextLimitsMaskingAndNotifications) {
  auto field = Get<InputField>("Field");
  std::vector<std::string> changes;
  field->OnValueChanged().Add([&](const std::string& t) { changes.push_back(t); });
  field->SetText("123");
  field->SetText("123");
  // Setting the same text again raises no second notification.
  EXPECT_EQ(changes, (std::vector<std::string>{"123"}));

  // The limit counts UTF-16 units and never keeps half a surrogate pair.
  field->SetCharacterLimit(4);
  // Two letters and an emoji of two units make exactly four, so the emoji stays whole and "cd" is
  // cut.
  field->SetText("ab😀cd");
  EXPECT_EQ(field->GetText(), "ab😀");
  field->SetText("");
  // Typing obeys the same limit as SetText.
  field->Type("1234567");
  EXPECT_EQ(field->GetText(), "1234");

  // Changing the content type leaves the text as it is.
  field->SetCharacterLimit(0);
  field->SetText("12ab");
  field->SetContentType(InputField::ContentType::IntegerNumber);
  EXPECT_EQ(field->GetText(), "12ab");

  field->SetContentType(InputField::ContentType::Password);
  EXPECT_EQ(field->DisplayText(), "****");
  // The mask must reach the text component on screen as well as DisplayText, one asterisk for each
  // of the four characters.
  EXPECT_EQ(field->TextComponent()->GetText(), "****");
  field->SetInputType(InputField::InputType::Standard);
  field->SetContentType(InputField::ContentType::Standard);
  EXPECT_EQ(field->DisplayText(), "12ab");
  EXPECT_TRUE(field->IsSensitive());  // it was a password field

  // Erasing takes characters from the end.
  field->Erase(2);
  EXPECT_EQ(field->GetText(), "12");
  field->SetReadOnly(true);
  EXPECT_THROW(field->Type("x"), InvalidOperationException);
}

TEST_F(ControlsTest, ADropdownChoiceNotifiesWithTheIndexAndShowsIt) {
  auto pick = Get<Dropdown>("Pick");
  std::vector<int> seen;
  pick->OnValueChanged().Add([&](int v) { seen.push_back(v); });
  EXPECT_EQ(pick->CaptionText()->GetText(), "+86");
  // Index 2 is the third option, "+1"; choosing it again must not notify again.
  pick->Choose(2);
  pick->Choose(2);
  EXPECT_EQ(seen, (std::vector<int>{2}));
  EXPECT_EQ(pick->CaptionText()->GetText(), "+1");
  EXPECT_FALSE(pick->IsExpanded());
  // With three options, 3 is the first index past the end.
  EXPECT_THROW(pick->Choose(3), ArgumentOutOfRangeException);
  pick->SetInteractable(false);
  // Index 0 is valid, so the refusal can only come from the control's state.
  EXPECT_THROW(pick->Choose(0), InvalidOperationException);
}

}  // namespace
}  // namespace Platform::UI
