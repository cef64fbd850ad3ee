/*
 * Checks the path from template text to live scene objects: text goes in under a path, is loaded
 * and parsed, then instantiated into a tree that the assertions walk by child path. Syntax,
 * component names and property keys are expected to fail at load, while values, references,
 * includes and calls fail at instantiation. Each test holds a TestEngine while it touches
 * templates or the scene. Overrides end with a reset but built-ins and registered component types
 * last for the process, so built-ins here use paths of their own.
 */
#include <gtest/gtest.h>

#include "platform/base/errors.h"
#include "platform/engine/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/input_field.h"
#include "platform/ui/selectable.h"
#include "platform/ui/templates.h"
#include "platform/ui/text.h"
#include "platform/ui/transform.h"
#include "testing/test_engine.h"

namespace Platform::UI {
namespace {

using Platform::Testing::TestEngine;

// Wakes after the whole tree is built: it finds its parts on wake, as views do.
class PartsProbe : public Component {
 public:
  std::string seen;
  std::string label;

 protected:
  // The probe sits on the template's root, which comes first in tree order. Finding a grandchild
  // and its caption from here therefore shows that the whole tree stood before the first component
  // woke.
  void OnCreate() override {
    seen = Object()->Find("body/ok") ? "complete" : "partial";
    if (auto button = Object()->Find("body/ok")->GetComponent<Button>()) label = button->Label();
  }
};

// In a raw literal the backslashes reach the template parser untouched, so it is the parser that
// turns \" into a quote. Field names @Text and @Hint before the lines that declare them, which
// works only because references are resolved after the tree is built.
constexpr const char* kForm = R"(# a small form
Form CanvasGroup(alpha=0.5) PartsProbe
  title RectTransform(anchoredPosition=0,220 sizeDelta=600,80) Text(text="提示 \"quoted\"" fontSize=36 alignment=MiddleCenter)
  body RectTransform(anchorMin=0,0 anchorMax=1,1 sizeDelta=-20,-20)
    ok Image(sprite=btn color=#FF000080) Button(interactable=false)
      Text Text(text="确定")
    "hidden node" active=false tag=Secret Text(text=x)
    Field InputField(textComponent=@Text placeholder=@Hint contentType=Password)
      Text Text
      Hint Text(text="密码")
  pivot Transform(localScale=2,2,1)
)";

TEST(Templates, InstantiateBuildsTheTreeWithPropertiesAndReferencesBeforeAnythingWakes) {
  TestEngine engine;
  // Must precede the load, since an unknown component type fails there. Registering again under
  // the same name replaces the entry, so each test that needs the probe can do this and still run
  // alone.
  ComponentTypes::Register<PartsProbe>("PartsProbe");
  Resources::Override("Test/Form", kForm);
  auto parent = SceneObject::Create("Parent");
  auto form = Instantiate(Resources::Load("Test/Form"), parent.get());

  EXPECT_EQ(form->Path(), "Parent/Form(Clone)");
  EXPECT_EQ(form->GetComponent<PartsProbe>()->seen, "complete");
  EXPECT_EQ(form->GetComponent<PartsProbe>()->label, "确定");
  EXPECT_FLOAT_EQ(form->GetComponent<CanvasGroup>()->Alpha(), 0.5f);

  auto title = RequireComponent<Text>(*form, "title");
  EXPECT_EQ(title->GetText(), "提示 \"quoted\"");
  EXPECT_EQ(title->FontSize(), 36);
  EXPECT_EQ(title->Alignment(), TextAnchor::MiddleCenter);
  EXPECT_EQ(form->Find("title")->GetComponent<RectTransform>()->AnchoredPosition(), (Vector2{0, 220}));
  EXPECT_EQ(form->Find("body")->GetComponent<RectTransform>()->AnchorMax(), (Vector2{1, 1}));

  auto ok = RequireComponent<Button>(*form, "body/ok");
  EXPECT_FALSE(ok->Interactable());
  // The last two digits are alpha: hexadecimal 80 is 128, which must survive the trip through
  // float channels and back.
  EXPECT_EQ(form->Find("body/ok")->GetComponent<Image>()->GetColor().ToColor32(), (Color32{255, 0, 0, 128}));

  // An inactive object is still found by path, and a name holding a blank counts as one path
  // segment.
  SceneObject* hidden = form->Find("body/hidden node");
  ASSERT_NE(hidden, nullptr);
  EXPECT_FALSE(hidden->ActiveSelf());
  EXPECT_EQ(hidden->Tag(), "Secret");

  auto field = RequireComponent<InputField>(*form, "body/Field");
  // Compares addresses, so the field must hold the very component of its child and not an equal
  // one.
  EXPECT_EQ(field->TextComponent(), form->Find("body/Field/Text")->GetComponent<Text>().get());
  EXPECT_EQ(field->PlaceholderText(), "密码");
  EXPECT_TRUE(field->IsMasked());

  // A plain transform where the template asks for one.
  auto pivot = form->Find("pivot")->GetComponent<Transform>();
  // The cast gives null only if the object found is not a RectTransform, the kind a node gets by
  // default.
  EXPECT_EQ(std::dynamic_pointer_cast<RectTransform>(pivot), nullptr);
  EXPECT_EQ(pivot->LocalScale(), (Vector3{2, 2, 1}));
}

TEST(Templates, MalformedTemplatesFailAtLoadNamingTheLine) {
  TestEngine engine;
  struct Case {
    const char* text;
    const char* message;
  };
  // The message names the line at fault: in "A\n\tB" the tab is on the second. In the unterminated
  // text the closing parenthesis falls inside the quotes, so the text is reported and not a
  // missing ')'. A template of comments alone has no node to blame, so its case expects no line
  // number.
  const Case cases[] = {
      {"A\n\tB", "line 2: indent with spaces, not tabs"},
      {"A\nB", "line 2: a template has one root; 'B' is a second"},
      {"A\n  B Buton", "line 2: unknown component 'Buton'"},
      {"A Text(txet=x)", "line 1: Text has no property 'txet'"},
      {"A Text(text=\"open)", "line 1: unterminated text"},
      {"A Text(text=x", "line 1: missing ')' after the properties of Text"},
      {"A active=maybe", "line 1: active is true or false"},
      {"# nothing\n", "is empty"},
  };
  for (const auto& c : cases) {
    Resources::Override("Test/Bad", std::string(c.text));
    try {
      Resources::Load("Test/Bad");
      // Reached only when the load did not throw. The failure is not fatal, so the remaining cases
      // still run.
      ADD_FAILURE() << c.text;
    } catch (const FormatException& e) {
      EXPECT_NE(e.Message().find(c.message), std::string::npos) << e.Message();
      EXPECT_NE(e.Message().find("Test/Bad"), std::string::npos);
    }
  }
}

TEST(Templates, ABadValueFailsAtInstantiateAndLeavesNothingBehind) {
  TestEngine engine;
  const char* cases[] = {
      "A\n  B Text(fontSize=big)",
      "A\n  B RectTransform(sizeDelta=1,2,3)",
      "A\n  B Text(alignment=Middle)",
      "A\n  B InputField(textComponent=@Missing)",
      "A\n  B InputField(textComponent=@/)",  // the root has no text
      "A\n  B Image(color=#12)",
  };
  for (const char* text : cases) {
    // The path is reused for every case, so a new override has to win over the parsed template of
    // the previous one.
    Resources::Override("Test/Value", std::string(text));
    // Without a parent the instance goes to the scene root, so a half-built tree left behind would
    // raise this count by one.
    auto before = Engine::RootObjects().size();
    EXPECT_THROW(Instantiate(Resources::Load("Test/Value")), FormatException) << text;
    EXPECT_EQ(Engine::RootObjects().size(), before) << text;
  }
}

TEST(Templates, MissingPathsAndPartsFailAsTheEngineDoes) {
  TestEngine engine;
  EXPECT_EQ(Resources::Load("No/Such"), nullptr);
  try {
    Instantiate(Resources::Load("No/Such"));
    ADD_FAILURE();
  } catch (const ArgumentException& e) {
    EXPECT_EQ(e.Message(), "The Object you want to instantiate is null.");
  }
  Resources::Override("Test/Form", "Form\n  title Text(text=a)");
  auto form = Instantiate(Resources::Load("Test/Form"));
  EXPECT_THROW(RequireChild(*form, "content/Text"), NullReferenceException);
  // Here the object exists and only the component is missing, the second of the two ways
  // RequireComponent can fail.
  EXPECT_THROW(RequireComponent<Button>(*form, "title"), NullReferenceException);

  // A hidden path reads as missing; an override lasts until the next reset.
  Resources::AddBuiltIn("Test/BuiltIn", "Built");
  Resources::Override("Test/BuiltIn", std::nullopt);
  EXPECT_EQ(Resources::Load("Test/BuiltIn"), nullptr);
}

TEST(Templates, OverridesEndWithTheTestButBuiltInsStay) {
  {
    TestEngine engine;
    Resources::AddBuiltIn("Test/Kept", "Kept");
    Resources::Override("Test/Kept", "Replaced");
    Resources::Override("Test/Gone", "Gone");
    EXPECT_EQ(Resources::Load("Test/Kept")->Root().name, "Replaced");
  }
  // The inner scope has ended the first engine, so this one starts after the reset: the replaced
  // path shows the build's text again and the path that existed only as an override is gone.
  TestEngine engine;
  EXPECT_EQ(Resources::Load("Test/Kept")->Root().name, "Kept");
  EXPECT_EQ(Resources::Load("Test/Gone"), nullptr);
}

TEST(Templates, AnInactiveRootStaysInactiveAndWakesWhenShown) {
  TestEngine engine;
  ComponentTypes::Register<PartsProbe>("PartsProbe");
  Resources::Override("Test/Sleeper", "Sleeper active=false PartsProbe\n  body\n    ok Button\n      Text Text(text=go)");
  auto sleeper = Instantiate(Resources::Load("Test/Sleeper"));
  auto probe = sleeper->GetComponent<PartsProbe>();
  EXPECT_FALSE(sleeper->ActiveSelf());
  EXPECT_EQ(probe->seen, "");
  // Activation is what triggers the wake, so the probe runs now, long after Instantiate returned.
  sleeper->SetActive(true);
  EXPECT_EQ(probe->seen, "complete");
}

TEST(Templates, AnIncludedTemplateIsBuiltAsTheNodeWithTheLinesOwnPropertiesAndChildrenOnTop) {
  TestEngine engine;
  // The T delimiter is needed because the onClick value contains a parenthesis followed by a
  // quote, which would end a plain raw literal early.
  Resources::Override("Test/Selector", R"T(Selector RectTransform(sizeDelta=433,45) CanvasGroup(alpha=0.5) tag=Picker
  Code Text(text=+86)
  Clear Button(onClick="@/Code:Text.SetText(none)")
    Text Text(text=x)
)T");
  Resources::Override("Test/View", R"(View
  Code Text(text="view code")
  Phone include=Test/Selector RectTransform(anchoredPosition=0,-80) CanvasGroup(interactable=false)
    Extra Text(text=added)
  Hidden include=Test/Selector active=false
)");
  auto view = Instantiate(Resources::Load("Test/View"));
  SceneObject* phone = view->Find("Phone");
  ASSERT_NE(phone, nullptr);
  auto rect = phone->GetComponent<RectTransform>();
  EXPECT_EQ(rect->SizeDelta(), (Vector2{433, 45}));      // from the included root
  EXPECT_EQ(rect->AnchoredPosition(), (Vector2{0, -80}));  // from the line
  ASSERT_EQ(phone->GetComponents<CanvasGroup>().size(), 1u);  // one group, both lines' properties
  EXPECT_FLOAT_EQ(phone->GetComponent<CanvasGroup>()->Alpha(), 0.5f);
  EXPECT_FALSE(phone->GetComponent<CanvasGroup>()->Interactable());
  // The including line gives no tag, so the included root's stays.
  EXPECT_EQ(phone->Tag(), "Picker");
  std::vector<std::string> children;
  for (const auto& c : phone->Children()) children.push_back(c->Name());
  EXPECT_EQ(children, (std::vector<std::string>{"Code", "Clear", "Extra"}));
  // The line's active=false wins over the included root, which is active by default.
  EXPECT_FALSE(view->Find("Hidden")->ActiveSelf());

  // Inside the included part "@/" is its own root, not the view's.
  RequireComponent<Button>(*phone, "Clear")->OnClick().Raise();
  EXPECT_EQ(RequireComponent<Text>(*phone, "Code")->GetText(), "none");
  // Both trees have a child named Code, so a call resolved from the view's root would have changed
  // this text instead.
  EXPECT_EQ(RequireComponent<Text>(*view, "Code")->GetText(), "view code");
}

TEST(Templates, DeclaredListenersRunBeforeCodesAndStayWhenCodesAreRemoved) {
  TestEngine engine;
  Resources::Override("Test/Listeners", R"T(Panel
  Status Text(text=idle)
  Box
  Close Button(onClick="@/Box:SetActive(false); @/Status:Text.SetText(closed)")
    Text Text(text=关闭)
  Agree Toggle(onValueChanged="@/Status:Text.SetText(toggled)")
)T");
  auto panel = Instantiate(Resources::Load("Test/Listeners"));
  auto close = RequireComponent<Button>(*panel, "Close");
  auto status = RequireComponent<Text>(*panel, "Status");
  EXPECT_EQ(close->OnClick().Declared().Count(), 2u);
  std::string seen_by_code;
  // Had this listener run before the declared calls, it would have read "idle".
  close->OnClick().Add([&] { seen_by_code = status->GetText(); });
  close->Click();
  EXPECT_FALSE(panel->Find("Box")->ActiveSelf());
  EXPECT_EQ(seen_by_code, "closed");

  close->OnClick().RemoveAllListeners();
  // Undoes the first click's effects, otherwise the checks below would pass on leftovers even if
  // the declared calls had been removed too.
  status->SetText("idle");
  panel->Find("Box")->SetActive(true);
  close->Click();
  EXPECT_EQ(status->GetText(), "closed");
  EXPECT_FALSE(panel->Find("Box")->ActiveSelf());

  RequireComponent<Toggle>(*panel, "Agree")->Tap();
  EXPECT_EQ(status->GetText(), "toggled");

  // A call whose target went is skipped.
  Engine::DestroyImmediate(panel->Find("Box"));
  EXPECT_NO_THROW(close->Click());
}

TEST(Templates, BadIncludesAndCallsFailAtInstantiate) {
  TestEngine engine;
  // Loading this text is fine because includes are followed only when instantiating, and that is
  // where the cycle has to be caught.
  Resources::Override("Test/Loop", "Loop\n  Again include=Test/Loop");
  // Each call breaks a different part: target path, method name, component on the target,
  // argument, and the "@path:" prefix.
  const char* cases[] = {
      "A\n  B include=No/Such",
      "A\n  B include=Test/Loop",
      "A\n  B Button(onClick=\"@/Nowhere:SetActive(false)\")",
      "A\n  B Button(onClick=\"@/:Text.Explode(x)\")",
      "A\n  B Button(onClick=\"@/:Text.SetText(x)\")",  // the root has no text
      "A\n  B Button(onClick=\"@/:SetActive(maybe)\")",
      "A\n  B Button(onClick=\"SetActive(false)\")",
  };
  for (const char* text : cases) {
    Resources::Override("Test/Bad", std::string(text));
    auto before = Engine::RootObjects().size();
    EXPECT_THROW(Instantiate(Resources::Load("Test/Bad")), FormatException) << text;
    EXPECT_EQ(Engine::RootObjects().size(), before) << text;
  }
  // Property keys are checked against the registered type while parsing, so a misspelt event name
  // fails earlier than the bad calls above.
  Resources::Override("Test/Bad", "A\n  B Button(onClik=\"@/:Destroy()\")");
  EXPECT_THROW(Resources::Load("Test/Bad"), FormatException);
}

TEST(Templates, PicturesOfTheBuildAndTheirOverrides) {
  {
    TestEngine engine;
    Resources::AddBuiltInSprite("Test/Flags/cn");
    EXPECT_TRUE(Resources::HasSprite("Test/Flags/cn"));
    EXPECT_FALSE(Resources::HasSprite("Test/Flags/xx"));
    // The two overrides work in opposite directions: false hides a picture the build has, true
    // supplies one it lacks. Neither may outlive the reset.
    Resources::OverrideSprite("Test/Flags/cn", false);
    Resources::OverrideSprite("Test/Flags/xx", true);
    EXPECT_FALSE(Resources::HasSprite("Test/Flags/cn"));
    EXPECT_TRUE(Resources::HasSprite("Test/Flags/xx"));
  }
  TestEngine engine;
  EXPECT_TRUE(Resources::HasSprite("Test/Flags/cn"));
  EXPECT_FALSE(Resources::HasSprite("Test/Flags/xx"));
}

}  // namespace
}  // namespace Platform::UI
