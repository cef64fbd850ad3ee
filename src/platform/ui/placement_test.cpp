#include <gtest/gtest.h>

#include "platform/engine/application.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/layout.h"
#include "platform/ui/selectable.h"
#include "platform/ui/templates.h"
#include "platform/ui/text.h"
#include "platform/ui/transform.h"
#include "testing/test_engine.h"

namespace Platform::UI {
namespace {

using Platform::Testing::TestEngine;

void ExpectNear(Vector2 actual, Vector2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3) << ToString(actual);
  EXPECT_NEAR(actual.y, expected.y, 1e-3) << ToString(actual);
}

TEST(Placement, RectsFollowAnchorsPivotAndTheScaledScreen) {
  TestEngine engine;
  Screen::SetSize(1080, 1920);
  Resources::Override("Test/Screen", R"(Root Canvas CanvasScaler(uiScaleMode=ScaleWithScreenSize referenceResolution=540,960 matchWidthOrHeight=1)
  Stretch RectTransform(anchorMin=0,0 anchorMax=1,1 sizeDelta=-40,-40)
    Corner RectTransform(anchorMin=1,1 anchorMax=1,1 pivot=1,1 anchoredPosition=-10,-10 sizeDelta=100,50)
)");
  auto root = Instantiate(Resources::Load("Test/Screen"));
  // The canvas is the screen in reference units: 1920 / 960 = 2.
  EXPECT_FLOAT_EQ(root->GetComponent<Canvas>()->ScaleFactor(), 2);
  auto canvas_rect = root->GetComponent<RectTransform>()->GetRect();
  EXPECT_FLOAT_EQ(canvas_rect.width, 540);
  EXPECT_FLOAT_EQ(canvas_rect.height, 960);

  auto stretch = RequireComponent<RectTransform>(*root, "Stretch");
  EXPECT_FLOAT_EQ(stretch->GetRect().width, 500);
  auto corner = RequireComponent<RectTransform>(*root, "Stretch/Corner");
  // Top-right corner of Stretch, in from it by 10 units, in screen pixels.
  auto corners = corner->WorldCorners();
  ExpectNear(corners[2], {1080 - 2 * 30.0f, 1920 - 2 * 30.0f});
  ExpectNear(corners[0], {1080 - 2 * 130.0f, 1920 - 2 * 80.0f});
  EXPECT_TRUE(corner->ContainsWorldPoint({1080 - 100, 1920 - 100}));

  // Local position and anchored position move together.
  corner->SetLocalPosition({0, 0, 5});
  ExpectNear(corner->AnchoredPosition(), {-250, -460});
  EXPECT_FLOAT_EQ(corner->LocalPosition().z, 5);
}

TEST(Placement, ATapReachesTheTopmostElementAtThePoint) {
  TestEngine engine;
  Screen::SetSize(800, 600);
  Resources::Override("Test/Layer", R"(Layer Canvas
  Under Image Button
    Text Text(text=under)
  Cover Image RectTransform(sizeDelta=50,50 anchoredPosition=200,0)
)");
  auto low = Instantiate(Resources::Load("Test/Layer"));
  auto under = RequireComponent<Button>(*low, "Under");
  int presses = 0;
  under->OnClick().Add([&] { ++presses; });
  // The label is drawn over the button; the press goes up to the button.
  EXPECT_EQ(EventSystem::Tap({400, 300}), low->Find("Under/Text"));
  EXPECT_EQ(presses, 1);

  // A higher canvas over the same point takes the tap.
  auto high = Instantiate(Resources::Load("Test/Layer"));
  high->GetComponent<Canvas>()->SetSortingOrder(10);
  high->Find("Under")->SetActive(false);
  EXPECT_EQ(EventSystem::Raycast({600, 300}), high->Find("Cover"));
  EXPECT_EQ(EventSystem::Raycast({400, 300}), low->Find("Under/Text"));
  high->Find("Cover")->GetComponent<RectTransform>()->SetAnchoredPosition({0, 0});
  EXPECT_EQ(EventSystem::Tap({400, 300}), high->Find("Cover"));
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(EventSystem::Raycast({5, 5}), nullptr);
}

TEST(Placement, TextMeshHasAQuadPerDrawnCharacter) {
  TestEngine engine;
  auto canvas = SceneObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  auto object = SceneObject::Create("Label", canvas.get());
  auto rect = RectTransformOf(*object);
  rect->SetSizeDelta({26, 100});
  auto text = object->AddComponent<Text>();
  text->SetFontSize(10);
  text->SetText("<b>ab</b> c字");
  EXPECT_EQ(text->PlainText(), "ab c字");
  const auto& mesh = text->Mesh();
  // a, b, c, 字: the blank and the tags draw nothing; 字 is a full size wide and wraps.
  ASSERT_EQ(mesh.vertices.size(), 16u);
  // Upper left, from the rect's top-left corner (-13, 50); quads start top-left and have
  // their bottom-right third.
  EXPECT_EQ(mesh.vertices[0], (Vector3{-13, 50}));
  EXPECT_EQ(mesh.vertices[2], (Vector3{-8, 40}));
  EXPECT_EQ(mesh.vertices[8], (Vector3{2, 50}));
  EXPECT_EQ(mesh.vertices[12], (Vector3{-13, 40}));  // second line
  int marks = text->DirtyCount();
  text->SetText("<b>ab</b> c字");
  EXPECT_EQ(text->DirtyCount(), marks);
  text->SetAlignment(TextAnchor::MiddleCenter);
  EXPECT_EQ(text->DirtyCount(), marks + 1);
  EXPECT_EQ(text->PreferredSize(), (Vector2{30, 10}));
}

TEST(Placement, LayoutGroupsStackAndGridTheirActiveChildren) {
  TestEngine engine;
  Resources::Override("Test/Lists", R"(Lists Canvas
  Column VerticalLayoutGroup(padding=10,0,5,0 spacing=4) RectTransform(sizeDelta=200,300)
    A RectTransform(sizeDelta=100,20)
    B RectTransform(sizeDelta=100,30) active=false
    C RectTransform(sizeDelta=100,40)
  Grid GridLayoutGroup(cellSize=50,50 spacing=10,10 constraint=FixedColumnCount constraintCount=2 startCorner=UpperRight) RectTransform(sizeDelta=200,200)
    G1
    G2
    G3
)");
  auto lists = Instantiate(Resources::Load("Test/Lists"));
  engine.RunFrames(1);  // groups lay out at the end of the frame
  auto top_left = [&](std::string_view path) {
    auto rect = RequireComponent<RectTransform>(*lists, path);
    Rect r = rect->GetRect();
    Vector3 p = rect->LocalPosition();
    Rect parent = lists->Find(std::string(path.substr(0, path.find('/'))))->GetComponent<RectTransform>()->GetRect();
    return Vector2{p.x + r.xMin() - parent.xMin(), parent.yMax() - (p.y + r.yMax())};
  };
  ExpectNear(top_left("Column/A"), {10, 5});
  ExpectNear(top_left("Column/C"), {10, 29});
  ExpectNear(top_left("Grid/G1"), {60, 0});
  ExpectNear(top_left("Grid/G2"), {0, 0});
  ExpectNear(top_left("Grid/G3"), {60, 60});
  EXPECT_EQ(lists->Find("Grid/G3")->GetComponent<RectTransform>()->SizeDelta(), (Vector2{50, 50}));
}

TEST(Placement, AFittedGroupTakesTheSizeOfItsVisibleChildrenOnceTheyAreFitted) {
  TestEngine engine;
  Resources::Override("Test/Fitted", R"(Panel Canvas
  Column VerticalLayoutGroup(padding=10,10,5,5 spacing=4) ContentSizeFitter(verticalFit=PreferredSize) RectTransform(sizeDelta=200,0)
    Title Text(text="一二三四五六七八九十" fontSize=20) ContentSizeFitter(verticalFit=PreferredSize) RectTransform(sizeDelta=100,0)
    Gap RectTransform(sizeDelta=100,30) active=false
    Buttons RectTransform(sizeDelta=100,40)
  Label Text(text=abcd fontSize=10) ContentSizeFitter(horizontalFit=PreferredSize) RectTransform(sizeDelta=0,10)
)");
  auto panel = Instantiate(Resources::Load("Test/Fitted"));
  auto height = [&](std::string_view path) { return RequireComponent<RectTransform>(*panel, path)->GetRect().height; };
  engine.RunFrames(1);  // fitting runs with the layout, at the end of the frame
  // Ten characters of 20 wrap in 100 into two lines; the column holds them, the buttons, one
  // gap between and its padding; the hidden child takes nothing.
  EXPECT_FLOAT_EQ(height("Column/Title"), 40);
  EXPECT_FLOAT_EQ(height("Column"), 5 + 40 + 4 + 40 + 5);
  EXPECT_FLOAT_EQ(RequireComponent<RectTransform>(*panel, "Label")->GetRect().width, 20);

  panel->Find("Column/Buttons")->SetActive(false);
  panel->Find("Column/Gap")->SetActive(true);
  RequireComponent<Text>(*panel, "Column/Title")->SetText("一二");
  LayoutGroup::Rebuild(*panel);  // at once, without waiting for the frame
  EXPECT_FLOAT_EQ(height("Column/Title"), 20);
  EXPECT_FLOAT_EQ(height("Column"), 5 + 20 + 4 + 30 + 5);
}

}  // namespace
}  // namespace Platform::UI
