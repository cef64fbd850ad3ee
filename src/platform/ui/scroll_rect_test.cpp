/*
 * Drives a ScrollRect with simulated drags and wheel turns and checks where its content ends up.
 * MakeList builds the screen from template text, the fixture looks the control up by path, and
 * UiDriver or EventSystem sends the input while the engine runs the frames. The three tests cover
 * the clamped ends, the elastic stretch and the glide after a drag.
 */
#include <gtest/gtest.h>

#include "platform/engine/application.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/templates.h"
#include "platform/ui/testing/ui_driver.h"
#include "platform/ui/transform.h"
#include "testing/test_engine.h"

namespace Platform::UI {
namespace {

using Platform::Testing::TestEngine;
using Testing::UiDriver;

// A viewport of 100 over a content of 500: 400 hidden below at the start.
std::shared_ptr<SceneObject> MakeList(const std::string& movement, bool inertia) {
  Screen::SetSize(800, 600);
  // The content hangs from the viewport's top edge (anchors and pivot at y = 1), so its anchored y
  // is the distance scrolled: 0 at the top, 500 - 100 = 400 at the bottom.
  Resources::Override("Test/Scroll", R"(Screen Canvas
  Scroll RectTransform(sizeDelta=200,100) Image ScrollRect(horizontal=false content=@Viewport/Content viewport=@Viewport movementType=)" +
                                         movement + " inertia=" + (inertia ? "true" : "false") + R"()
    Viewport RectTransform(anchorMin=0,0 anchorMax=1,1 sizeDelta=0,0)
      Content RectTransform(anchorMin=0,1 anchorMax=1,1 pivot=0.5,1 sizeDelta=0,500)
)");
  return Instantiate(Resources::Load("Test/Scroll"));
}

class ScrollRectTest : public ::testing::Test {
 protected:
  std::shared_ptr<ScrollRect> Scroll() { return RequireComponent<ScrollRect>(*screen_, "Scroll"); }
  float ContentY() { return Scroll()->Content()->AnchoredPosition().y; }

  // Declared first because ui_ is built from it, and members go in reverse order, so the engine
  // outlives the driver and this reference to the screen.
  TestEngine engine_;
  UiDriver ui_{engine_};
  std::shared_ptr<SceneObject> screen_;
};

TEST_F(ScrollRectTest, ADragMovesTheContentWithThePointerAndAClampedListStopsAtItsEnds) {
  screen_ = MakeList("Clamped", false);
  std::vector<float> reported;
  Scroll()->OnValueChanged().Add([&](Vector2 p) { reported.push_back(p.y); });
  EXPECT_FLOAT_EQ(Scroll()->VerticalNormalizedPosition(), 1);

  ui_.Drag("Screen(Clone)/Scroll", {30, 150});  // only the vertical part moves it
  EXPECT_FLOAT_EQ(ContentY(), 150);
  EXPECT_FLOAT_EQ(Scroll()->Content()->AnchoredPosition().x, 0);
  // 150 of the 400 hidden units are scrolled, and the position counts from the bottom: 1 - 150/400
  // = 0.625.
  EXPECT_FLOAT_EQ(Scroll()->VerticalNormalizedPosition(), 0.625f);
  ASSERT_FALSE(reported.empty());
  EXPECT_FLOAT_EQ(reported.back(), 0.625f);

  // Would reach 1150 without the clamp.
  ui_.Drag("Screen(Clone)/Scroll", {0, 1000});
  EXPECT_FLOAT_EQ(ContentY(), 400);
  EXPECT_FLOAT_EQ(Scroll()->VerticalNormalizedPosition(), 0);
  ui_.Drag("Screen(Clone)/Scroll", {0, -2000});
  EXPECT_FLOAT_EQ(ContentY(), 0);

  // The wheel: turned down, the content goes up; setting the position moves it too.
  ui_.Scroll("Screen(Clone)/Scroll", {0, -30});
  // A turn of -30 times the default sensitivity of 1 moves the content up by 30.
  EXPECT_FLOAT_EQ(ContentY(), 30);
  Scroll()->SetVerticalNormalizedPosition(0.5f);
  EXPECT_FLOAT_EQ(ContentY(), 200);
}

TEST_F(ScrollRectTest, AnElasticListStretchesPastAnEndAndSpringsBack) {
  screen_ = MakeList("Elastic", false);
  RectTransform* content = Scroll()->Content();
  auto keep_going = std::make_shared<bool>(true);
  // Held past the top: the pull goes less far than the pointer.
  PointerEventData data{ui_.ScreenCenter("Screen(Clone)/Scroll")};
  // Sent step by step instead of through ui_.Drag, so that frames can run while the drag is still
  // open.
  EventSystem::BeginDrag(*content->Object(), data);
  data.delta = {0, -60};
  EventSystem::Drag(*content->Object(), data);
  float stretched = ContentY();
  EXPECT_LT(stretched, 0);
  EXPECT_GT(stretched, -60);
  engine_.RunFrames(5);
  // The spring must wait for the end of the drag, or the content would slip from under a resting
  // pointer.
  EXPECT_FLOAT_EQ(ContentY(), stretched);  // held
  EventSystem::EndDrag(*content->Object(), data);
  engine_.RunFor(1);
  EXPECT_NEAR(ContentY(), 0, 0.01);
}

TEST_F(ScrollRectTest, WithInertiaTheContentGoesOnAfterTheDragAndComesToRest) {
  screen_ = MakeList("Clamped", true);
  ui_.Drag("Screen(Clone)/Scroll", {0, 50}, 5);  // one step a frame: 10 a frame at 60 frames a second
  float released = ContentY();
  EXPECT_FLOAT_EQ(released, 50);
  engine_.RunFrames(1);
  EXPECT_GT(ContentY(), released);
  // Waits at most 600 frames, ten seconds at 60 a second, for the speed to be exactly 0 and not
  // just small.
  EXPECT_TRUE(engine_.RunUntil([&] { return Scroll()->Velocity().y == 0; }, {.frames = 600}));
  float rest = ContentY();
  EXPECT_GT(rest, released);
  EXPECT_LE(rest, 400);
  engine_.RunFrames(10);
  EXPECT_FLOAT_EQ(ContentY(), rest);
}

}  // namespace
}  // namespace Platform::UI
