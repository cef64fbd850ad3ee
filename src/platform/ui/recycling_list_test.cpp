/*
 * Runs a list of 30 rows over a pool of five objects and checks which rows are bound after
 * refreshes, a drag, a jump and changes of the count. The fixture's callbacks count the fills per
 * row and write the row number into the label, so a test can tell a kept object from one that was
 * filled again. Shown() reads the bound rows back and checks each of them on the way.
 */
#include <gtest/gtest.h>

#include <map>

#include "platform/engine/application.h"
#include "platform/ui/recycling_list.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/templates.h"
#include "platform/ui/testing/ui_driver.h"
#include "platform/ui/text.h"
#include "platform/ui/transform.h"
#include "testing/test_engine.h"

namespace Platform::UI {
namespace {

using Platform::Testing::TestEngine;
using Testing::UiDriver;

// 180 high: four rows of 45 show at once, over a pool of five.
constexpr const char* kList = R"(Screen Canvas
  List RectTransform(sizeDelta=433,180) Image ScrollRect(horizontal=false content=@Viewport/Content viewport=@Viewport movementType=Clamped inertia=false) RecyclingListView(poolSize=5 rowTemplate=@Row)
    Viewport RectTransform(anchorMin=0,0 anchorMax=1,1 sizeDelta=0,0)
      Content RectTransform(anchorMin=0,1 anchorMax=1,1 pivot=0.5,1 sizeDelta=0,0)
    Row active=false
      Label Text
)";

class RecyclingListTest : public ::testing::Test {
 protected:
  RecyclingListTest() {
    Screen::SetSize(800, 600);
    Resources::Override("Test/RecyclingList", kList);
    screen_ = Instantiate(Resources::Load("Test/RecyclingList"));
    list_ = RequireComponent<RecyclingListView>(*screen_, "List");
    // The count is read from count_ at each call, so a test changes the list's length by assigning
    // it and refreshing.
    list_->SetCallbacks(
        [this](int i, RectTransform& row) {
          ++fills_[i];
          RequireComponent<Text>(*row.Object(), "Label")->SetText("row " + std::to_string(i));
        },
        [](int) { return Vector2{433, 45}; }, [this] { return count_; });
  }
  // Besides collecting the indices, this checks that each bound object is active, carries the
  // label of its own row and lies 45 units per row below the top. A reused object with stale
  // content fails here.
  std::vector<int> Shown() {
    std::vector<int> out;
    for (const auto& [i, row] : list_->BoundRows()) {
      EXPECT_TRUE(row->ActiveSelf());
      EXPECT_EQ(RequireComponent<Text>(*row, "Label")->GetText(), "row " + std::to_string(i));
      EXPECT_FLOAT_EQ(row->GetComponent<RectTransform>()->AnchoredPosition().y, -45.0f * i);
      out.push_back(i);
    }
    return out;
  }
  size_t RowObjects() { return screen_->Find("List/Viewport/Content")->ChildCount(); }

  TestEngine engine_;
  UiDriver ui_{engine_};
  std::shared_ptr<SceneObject> screen_;
  std::shared_ptr<RecyclingListView> list_;
  int count_ = 30;
  std::map<int, int> fills_;
};

TEST_F(RecyclingListTest, AFewRowObjectsShowTheRowsInViewAndFollowTheScroll) {
  list_->RefreshNextFrame();
  // The refresh is only queued, so no row object exists until the frame runs.
  EXPECT_EQ(RowObjects(), 0u);
  engine_.RunFrames(1);
  EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(RowObjects(), 5u);
  EXPECT_FALSE(screen_->Find("List/Row")->ActiveSelf());  // the template stays as it was
  EXPECT_FLOAT_EQ(list_->RowFor(0)->Parent()->GetComponent<RectTransform>()->GetRect().height, 30 * 45);

  // Two rows up: the rows still in view keep their objects and are not filled again.
  fills_.clear();
  ui_.Drag("Screen(Clone)/List", {0, 90});
  EXPECT_EQ(Shown(), (std::vector<int>{2, 3, 4, 5, 6}));
  // Comparing the whole map checks both that rows 2 to 4 were not filled and that 5 and 6 were
  // filled just once.
  EXPECT_EQ(fills_, (std::map<int, int>{{5, 1}, {6, 1}}));
  EXPECT_EQ(RowObjects(), 5u);

  fills_.clear();
  list_->RefreshIncremental();
  EXPECT_EQ(Shown(), (std::vector<int>{2, 3, 4, 5, 6}));
  EXPECT_EQ(fills_.size(), 5u);

  // Row 28 would start at 1260, but five objects over 30 rows put the first bound row at 25.
  list_->ScrollTo(28);  // no further than the last rows allow
  EXPECT_EQ(Shown(), (std::vector<int>{25, 26, 27, 28, 29}));
  list_->Refresh();
  EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2, 3, 4}));

  // Fewer rows than objects: the spare ones hide.
  count_ = 3;
  list_->RefreshIncremental();
  EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(RowObjects(), 5u);
  count_ = 0;
  list_->Refresh();
  EXPECT_TRUE(list_->BoundRows().empty());
}

}  // namespace
}  // namespace Platform::UI
