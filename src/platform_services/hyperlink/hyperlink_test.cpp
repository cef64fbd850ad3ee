/*
 * Follows link markup through both link texts and the preprocessor, from the rewritten text to the
 * event a click raises. The fixture puts each text on its own scene object; the tests compare the
 * stored links or the rewritten markup, then click at points computed from the click rectangles or
 * the mesh vertices. Captured log lines are checked where a message is part of the result.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/scene_object.h"
#include "platform/ui/transform.h"
#include "platform_services/hyperlink/hyper_link_tmp.h"
#include "platform_services/hyperlink/korvane_hyperlink_text.h"
#include "platform_services/hyperlink/korvane_tmp_text_preprocessor.h"
#include "testing/log_capture.h"
#include "testing/test_engine.h"

namespace {

using Korvane::Utils::TMPExtension::HyperLinkTMP;
using Korvane::Utils::TMPExtension::KorvaneTMPTextPreprocessor;
using Platform::LogType;
using Platform::Testing::LogCapture;
using Platform::Testing::TestEngine;
using Platform::UI::Vector2;

class HyperlinkTest : public ::testing::Test {
 protected:
  template <typename T>
  std::shared_ptr<T> MakeText(const std::string& text) {
    auto object = Platform::SceneObject::Create("Content");
    auto placement = Platform::UI::RectTransformOf(*object);
    placement->SetSizeDelta({2000, 200});
    auto component = object->AddComponent<T>();
    component->SetFontSize(20);
    component->SetText(text);
    return component;
  }
  // The screen point of a local point of the text.
  static Vector2 OnScreen(Platform::UI::Text& text, Vector2 local) {
    // The tests use this world position directly as the pointer position, which
    // KorvaneHyperlinkText::OnPointerClick takes back through WorldToLocal.
    return text.GetRectTransform()->LocalToWorld().Apply(local);
  }

  // Members are built in this order and destroyed in reverse, so the log capture begins after the
  // engine exists and ends before it goes.
  TestEngine engine;
  LogCapture logs;
};

TEST_F(HyperlinkTest, LinkMarkupBecomesColouredLinkTextWithTheVertexRangeOfItsCharacters) {
  struct Case {
    const char* text;
    int start, end;
    const char* url;
    const char* link;
  };
  // In the first case "abcdef" takes six quads, so the link starts at vertex 6 * 4 = 24 and ends
  // before 24 + 6 * 4 = 48. Its URL keeps the quotes, since this class stores it as written.
  const Case cases[] = {
      {"abcdef<a href=\"u\">ghijkl</a>", 24, 48, "\"u\"", "ghijkl"},
      {"ab cd <a href=u>x y</a>", 16, 24, "u", "x y"},           // white space gets no quad
      {"<b>abc</b>def<a href=u>g</a>", 24, 28, "u", "g"},          // tags are not drawn
      {"协议<a href=u>隐私政策</a>", 8, 24, "u", "隐私政策"},         // one quad per character
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto text = MakeText<KorvaneHyperlinkText>(c.text);
    ASSERT_EQ(text->hrefInfos.size(), 1u);
    EXPECT_EQ(text->hrefInfos[0].startIndex, c.start);
    EXPECT_EQ(text->hrefInfos[0].endIndex, c.end);
    EXPECT_EQ(text->hrefInfos[0].linkUrl, c.url);
    EXPECT_EQ(text->hrefInfos[0].linkText, c.link);
  }

  // Only link markup is rewritten, so other tags pass through into colorAddedStr unchanged.
  auto plain = MakeText<KorvaneHyperlinkText>("no links here <b>at all</b>");
  EXPECT_TRUE(plain->hrefInfos.empty());
  EXPECT_EQ(plain->colorAddedStr, "no links here <b>at all</b>");

  // The second link's text crosses a line break and is still one link; the preprocessor's link
  // text would stop there.
  auto two = MakeText<KorvaneHyperlinkText>("x<a href=u1>A</a>y<a href=u2>B\nC</a>");
  EXPECT_EQ(two->colorAddedStr, "x<color=#4376e2>A</color>y<color=#4376e2>B\nC</color>");
  // The setter only replaces the stored opening tag, and the SetText after it builds the new
  // string: red 1 becomes FF, and the alpha of 0.5 leaves no trace.
  two->SetHyperLinkColorHtml({1, 0, 0, 0.5f});
  two->SetText("<a href=u>r</a>");
  EXPECT_EQ(two->colorAddedStr, "<color=#FF0000>r</color>");
}

TEST_F(HyperlinkTest, MarkupLeftOpenBeforeAMegabyteOfTextEndsAsThePatternsSayWithoutRecursion) {
  // The filler has blanks but no angle bracket or line break, so a search for either runs through
  // the whole megabyte.
  std::string words;
  while (words.size() < (1u << 20)) words += "协议 text\t";
  const std::string tagged = words + "<b>x</b>";
  const std::string open = "<a href=\"https://t.test/p\">";
  // Texts of a megabyte are compared without printing them.
  auto same = [](const std::string& a, const std::string& b) { return a == b; };

  // Never closed: plain text, drawn as it is.
  auto text = MakeText<KorvaneHyperlinkText>(open + tagged);
  EXPECT_TRUE(text->hrefInfos.empty());
  EXPECT_TRUE(same(text->colorAddedStr, open + tagged));
  // Closed at last, far away: one link over all of it.
  text->SetText(open + tagged + "</a>!");
  ASSERT_EQ(text->hrefInfos.size(), 1u);
  // The inner bold tags belong to the link text, so its size is that of the whole tagged string.
  EXPECT_EQ(text->hrefInfos[0].linkText.size(), tagged.size());
  EXPECT_TRUE(same(text->colorAddedStr, "<color=#4376e2>" + tagged + "</color>!"));

  // The preprocessor's link text runs to its line's end; markup without its ">" stays text.
  KorvaneTMPTextPreprocessor pre;
  EXPECT_TRUE(same(pre.PreprocessText(open + words + "\nnext"), "<link=\"vexlink_0\">" + words + "</link>\nnext"));
  EXPECT_EQ(pre.GetLinkInfoByLinkId("vexlink_0"), "https://t.test/p");
  const std::string unfinished[] = {"<a href=\"u\" " + words, "<vexlink=u " + words, "</a " + words,
                                    "<link=\"vexlink_1\" " + words};
  for (const auto& markup : unfinished) {
    SCOPED_TRACE(markup.substr(0, 12));
    EXPECT_TRUE(same(pre.PreprocessText(markup), markup));
    // Each call clears the table first, so the link stored by the closed markup above is gone too.
    EXPECT_TRUE(pre.linkDict.empty());
  }
  // The last unfinished markup names a reserved id, but without its ">" it is no match and logs no
  // error.
  EXPECT_FALSE(logs.Contains("TMP拓展"));
}

TEST_F(HyperlinkTest, AClickStrictlyInsideALinksCharacterRaisesThatLink) {
  auto text = MakeText<KorvaneHyperlinkText>("Read <a href=\"https://t.test/terms\">Terms</a> and <a href=u2>More</a>");
  // The click rectangles are filled when the mesh is built, and they are read below before the
  // first click.
  text->Mesh();
  std::vector<std::string> clicked;
  auto sub = text->onHrefClick().Subscribe([&](const KorvaneHyperlinkText::HyperlinkInfo& l) { clicked.push_back(l.linkUrl); });
  ASSERT_EQ(text->hrefInfos.size(), 2u);
  // This reference and those into clickAreas hold only while the text is not set again and the
  // mesh is not rebuilt, since either clears the vectors.
  const auto& terms = text->hrefInfos[0];
  ASSERT_EQ(terms.clickAreas.size(), 5u) << "one rectangle per character";
  const auto& t = terms.clickAreas[0];
  text->OnPointerClick(Platform::UI::PointerEventData(OnScreen(*text, {(t.xMin + t.xMax) / 2, (t.yMin + t.yMax) / 2})));
  // The comparisons are strict on all four sides, so a point with x equal to xMin raises nothing
  // and clicked gets no entry.
  text->OnPointerClick(Platform::UI::PointerEventData(OnScreen(*text, {t.xMin, (t.yMin + t.yMax) / 2})));  // on the edge
  const auto& m = text->hrefInfos[1].clickAreas.back();
  text->OnPointerClick(Platform::UI::PointerEventData(OnScreen(*text, {(m.xMin + m.xMax) / 2, (m.yMin + m.yMax) / 2})));
  EXPECT_THAT(clicked, ::testing::ElementsAre("\"https://t.test/terms\"", "u2"));
}

TEST_F(HyperlinkTest, ThePreprocessorGivesEachLinkAGeneratedIdInTextOrder) {
  KorvaneTMPTextPreprocessor pre;
  EXPECT_EQ(pre.PreprocessText("<a href=\"u1\">one</a> and <vexlink=u2>two</vexlink>"),
            "<link=\"vexlink_0\">one</link> and <link=\"vexlink_1\">two</link>");
  EXPECT_EQ(pre.GetLinkInfoByLinkId("vexlink_0"), "u1");
  EXPECT_EQ(pre.GetLinkInfoByLinkId("vexlink_1"), "u2");
  // An empty id answers with an empty string without a lookup, while an unknown one gives nullopt,
  // which HyperLinkTMP turns into an empty target.
  EXPECT_EQ(pre.GetLinkInfoByLinkId(""), "");
  EXPECT_EQ(pre.GetLinkInfoByLinkId("vexlink_9"), std::nullopt);
  EXPECT_TRUE(logs.Contains("移除双引号的:u1"));

  // The same markup twice: the first id both times; the second is stored and used nowhere.
  EXPECT_EQ(pre.PreprocessText("<a href=x>t</a>|<a href=x>t</a>"),
            "<link=\"vexlink_0\">t</link>|<link=\"vexlink_0\">t</link>");
  // The first match replaces both copies in the working text, so the second finds nothing to
  // replace but still takes an id. The count is 2 and not 4 because it restarts at 0 for each text
  // that is not empty.
  EXPECT_EQ(pre.count, 2);
  EXPECT_EQ(pre.GetLinkInfoByLinkId("vexlink_1"), "x");

  // A blank in place of "=", typographic quotes, a link text ending at the line's end.
  EXPECT_EQ(pre.PreprocessText("<vexlink \u201Cu3\u201D>three\nnext"), "<link=\"vexlink_0\">three</link>\nnext");
  EXPECT_EQ(pre.GetLinkInfoByLinkId("vexlink_0"), "u3");

  EXPECT_EQ(pre.PreprocessText(""), "");
  // The table is cleared before the early return for an empty text, so the link from the previous
  // call does not linger.
  EXPECT_TRUE(pre.linkDict.empty());
  EXPECT_FALSE(logs.Contains("TMP拓展"));
  // A handwritten link tag is left as it is, including its closing tag; a reserved id is reported
  // but not changed.
  EXPECT_EQ(pre.PreprocessText("<link=\"vexlink_7\">mine</link>"), "<link=\"vexlink_7\">mine</link>");
  EXPECT_EQ(logs.Count(LogType::Error, "[中台] TMP拓展，linkid不可以vexlink_开头，如<link=vexlink_xx>！可能会造成超链接异常！"), 1u);
}

TEST_F(HyperlinkTest, AClickOnALinkHandsItsTargetToEachListenerOnce) {
  auto text = MakeText<HyperLinkTMP>("go <a href=\"https://t.test/a\">here</a> or <link=\"own\">there</link>");
  std::vector<std::pair<std::string, std::string>> got;
  auto listener = std::make_shared<const std::function<void(const HyperLinkTMP::HyperlinkInfoTMP&)>>(
      [&](const HyperLinkTMP::HyperlinkInfoTMP& info) { got.emplace_back(info.linkText, info.linkUrl); });
  text->AddHyperLinkClickListener(listener, nullptr);
  // The listener is erased and appended again, so each click on a link below adds one entry to
  // got.
  text->AddHyperLinkClickListener(listener, nullptr);
  EXPECT_EQ(text->onHyperLinkClick().size(), 1u);

  ASSERT_EQ(text->Links().size(), 2u);
  EXPECT_EQ(text->ParsedText(), "go here or there");
  const auto& mesh = text->Mesh();
  // Each quad has four vertices, and its first and third are opposite corners, so their mean is
  // the centre: quad 2 uses vertices 8 and 10.
  auto centre = [&](size_t quad) {
    const auto& a = mesh.vertices[4 * quad];
    const auto& b = mesh.vertices[4 * quad + 2];
    return OnScreen(*text, {(a.x + b.x) / 2, (a.y + b.y) / 2});
  };
  text->OnPointerClick(Platform::UI::PointerEventData(centre(text->Links()[0].first_quad)));
  // Aims at the third quad of the second link, which shows that a hit is not limited to a link's
  // first character. The id "own" lacks the prefix, so it arrives as the target.
  text->OnPointerClick(Platform::UI::PointerEventData(centre(text->Links()[1].first_quad + 2)));
  text->OnPointerClick(Platform::UI::PointerEventData(centre(0)));  // "g" is no link
  EXPECT_THAT(got, ::testing::ElementsAre(std::pair<std::string, std::string>{"here", "https://t.test/a"},
                                          std::pair<std::string, std::string>{"there", "own"}));
  EXPECT_TRUE(logs.Contains("[中台]parse hyper linkUrl :https://t.test/a linkText:here"));
  EXPECT_TRUE(logs.Contains("[中台]parse hyper linkUrl :own linkText:there"));
}

}  // namespace
