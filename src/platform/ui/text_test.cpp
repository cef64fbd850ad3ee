#include "platform/ui/text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "platform/ui/canvas.h"
#include "platform/ui/transform.h"
#include "testing/test_engine.h"

namespace Platform::UI {
namespace {

// What the layout draws of rich text: the six tags go, with or without a value, however long;
// anything else that looks like markup stays as it is.
TEST(RichText, TheKnownTagsAloneAreTakenOut) {
  const std::string long_value(5000, 'x');
  const std::pair<std::string, std::string> cases[] = {
      {"<b>ab</b> <i>c</i>", "ab c"},
      {"<size=20>a</size><color=#ffc952>b</color>", "ab"},
      {"<quad material=1 size=20 x=0.1>", ""},
      {"<material=2>m</material>", "m"},
      {"<color=" + long_value + ">a</color>", "a"},
      {"<color " + long_value + "<b>a", "a"},  // a value runs to the first '>'
      {"<bold>a</bold>", "<bold>a</bold>"},
      {"<colour=red>a", "<colour=red>a"},
      {"<B>a< b></>a", "<B>a< b></>a"},
      {"<b\n>a<br>", "<b\n>a<br>"},
      {"a < b > c", "a < b > c"},
      {"<<b>>", "<>"},
      {"<b", "<b"},
      {"<b=no close", "<b=no close"},
      {"<materialx=1>", "<materialx=1>"},
      {"<", "<"},
      {"", ""},
  };
  for (const auto& [text, drawn] : cases) {
    SCOPED_TRACE(text.substr(0, 40));
    EXPECT_EQ(Text::StripRichText(text), drawn);
  }
}

// A megabyte of '<' with one '>' at its end: each '<' is looked at once, not scanned on to the
// end, so the layout takes a moment rather than hours.
TEST(RichText, AMegabyteOfOpeningBracketsIsLaidOutInLinearTime) {
  Platform::Testing::TestEngine engine;
  auto canvas = SceneObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  auto object = SceneObject::Create("Label", canvas.get());
  RectTransformOf(*object)->SetSizeDelta({1000, 100});
  auto text = object->AddComponent<Text>();
  std::string brackets(1 << 20, '<');
  brackets.back() = '>';
  text->SetText(brackets);
  EXPECT_EQ(text->PlainText(), brackets);
  EXPECT_EQ(Text::QuadCount(brackets, true), brackets.size());
  EXPECT_EQ(text->Mesh().vertices.size(), 4 * brackets.size());

  std::string tagged = brackets;
  tagged.replace(tagged.size() - 3, 3, "<b>");
  EXPECT_EQ(Text::StripRichText(tagged), tagged.substr(0, tagged.size() - 3));
}

}  // namespace
}  // namespace Platform::UI
