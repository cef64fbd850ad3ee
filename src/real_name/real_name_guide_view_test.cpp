/*
 * Takes the guide panel through show, hide, show again and destroy, then shows it from a template
 * that lacks the component. Show and Hide act on one carried instance, which Current stops giving
 * once the panel is destroyed.
 */
#include "real_name/real_name_guide_view.h"

#include <gtest/gtest.h>

#include "platform/base/errors.h"
#include "platform/ui/outline.h"
#include "platform/ui/templates.h"
#include "platform/ui/testing/ui_driver.h"
#include "testing/golden.h"
#include "testing/test_engine.h"

namespace Korvane::RealName::UI {
namespace {

TEST(RealNameGuideView, ShowHideAndDestroyOneCarriedPanel) {
  Platform::Testing::TestEngine engine;
  Platform::UI::Testing::UiDriver ui(engine);
  auto view = RealNameGuideView::Show();
  ASSERT_TRUE(view) << "the template carries the component";
  Platform::Testing::ExpectGolden(GOLDEN_DIR, "real_name_guide_view", Platform::UI::Outline(*view->Object()));
  RealNameGuideView::Hide();
  EXPECT_FALSE(ui.Shown("RealNameGuideView(Clone)"));
  EXPECT_EQ(RealNameGuideView::Show(), view) << "shown again, the same panel";
  EXPECT_TRUE(ui.Shown("RealNameGuideView(Clone)"));
  view->Destroy();
  engine.RunFrames(1);
  EXPECT_FALSE(ui.TryFind("RealNameGuideView(Clone)"));
  EXPECT_FALSE(RealNameGuideView::Current());

  // The first panel is already gone here, so Show has to build from the overridden template. After
  // the throw a frame is run before looking for the half-built object.
  Platform::UI::Resources::Override(std::string(RealNameGuideView::kTemplatePath), "Bare RectTransform\n");
  EXPECT_THROW(RealNameGuideView::Show(), Platform::InvalidOperationException);
  engine.RunFrames(1);
  EXPECT_FALSE(ui.TryFind("Bare(Clone)")) << "a template without the panel leaves nothing behind";
}

}  // namespace
}  // namespace Korvane::RealName::UI
