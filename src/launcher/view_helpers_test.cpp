/*
 * Checks the start-scene helpers, the store pages and the opening of addresses against a test
 * engine with a simulated screen and device. The tablet and rounding rules are tested as tables of
 * inputs and answers. The layout and button tests build small scenes by hand, where the order
 * matters: fields are filled in before the frames run or the object wakes, because the components
 * read them at that moment.
 */
#include <gtest/gtest.h>

#include "launcher/distro_information.h"
#include "launcher/screen_adaptation_controller.h"
#include "launcher/url_handler.h"
#include "platform/base/settings.h"
#include "platform/engine/application.h"
#include "platform/ui/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/testing/ui_driver.h"
#include "platform/ui/transform.h"
#include "testing/test_engine.h"

namespace Korvane::Launcher {
namespace {

using Platform::Testing::TestEngine;
namespace UI = Platform::UI;

TEST(ScreenAdaptation, TabletsByShapeModelAndDiagonal) {
  TestEngine engine;
  struct Row {
    int width, height;
    double dpi;
    const char* model;
    bool tablet;
  };
  // Rows with a dpi of 0 reach the last rule, which goes by pixel size alone.
  const Row rows[] = {
      {1080, 1920, 440, "Pixel 7", false},  // exactly 16:9 in float arithmetic
      {1536, 2048, 264, "Pixel 7", true},   // 4:3
      {1080, 2400, 400, "Pixel 7", false},
      {1080, 2400, 400, "Galaxy Tab S9", true},
      {1080, 2400, 200, "Pixel 7", true},   // a 13-inch diagonal
      {450, 800, 0, "Pixel 7", false},      // both size limits are strict
      {720, 1280, 0, "Pixel 7", true},      // taller than 800
      {1920, 1080, 440, "Pixel 7", true},   // landscape
  };
  auto object = Platform::SceneObject::Create("Adapter");
  auto controller = object->AddComponent<ScreenAdaptationController>();
  for (const Row& row : rows) {
    // Names the row in a failure message, as all rows share one expectation.
    SCOPED_TRACE(std::to_string(row.width) + "x" + std::to_string(row.height) + " " + row.model);
    Platform::Screen::SetSize(row.width, row.height);
    Platform::Screen::SetDpi(row.dpi);
    Platform::Device::SetModel(row.model);
    // Filled in by hand: IsTablet reads this field, and no pass runs here to set it.
    controller->screenSize = {static_cast<float>(row.width), static_cast<float>(row.height)};
    EXPECT_EQ(controller->IsTablet(), row.tablet);
  }
}

TEST(ScreenAdaptation, AdjustToWithinThousandRoundsTiesToEven) {
  // 500, 1500 and 2500 are the ties: 0.5 goes to 0, 1.5 to 2 and 2.5 to 2, leaving 500, -500 and
  // 500.
  for (auto [in, out] : {std::pair{500.f, 500.f}, {1500.f, -500.f}, {2500.f, 500.f}, {1234.f, 234.f}, {-1700.f, 300.f},
                         {0.f, 0.f}, {-500.f, -500.f}})
    EXPECT_FLOAT_EQ(ScreenAdaptationController::AdjustToWithinThousand(in), out) << in;
}

TEST(ScreenAdaptation, APhoneScalesTaggedObjectsAndPlacesTheFirstSceneObjectUnderTheMark) {
  TestEngine engine;
  // 2400 / 1080 is 2.22 and the diagonal about 6.6 inches, so no tablet rule applies.
  Platform::Screen::SetSize(1080, 2400);
  Platform::Screen::SetDpi(400);
  Platform::Screen::SetSafeArea({0, 60, 1080, 2280});
  Platform::Device::SetModel("Pixel 7");

  // Without a main camera HandleSceneObjs returns before it moves the hero.
  auto camera_object = Platform::SceneObject::Create("Main Camera");
  camera_object->SetTag("MainCamera");
  auto camera = camera_object->AddComponent<UI::Camera>();
  camera->SetOrthographic(true);
  camera->SetOrthographicSize(1200);  // one world unit per pixel
  // Half of 1080 x 2400, so world x and y equal the screen's pixels.
  UI::TransformOf(*camera_object)->SetLocalPosition({540, 1200, -10});

  auto canvas_object = Platform::SceneObject::Create("Canvas");
  canvas_object->AddComponent<UI::Canvas>()->SetScaleFactor(2);
  auto mark = Platform::SceneObject::Create("Mark", canvas_object.get());
  auto mark_rect = UI::RectTransformOf(*mark);
  auto hero = Platform::SceneObject::Create("Hero");
  // x and z are not zero, so the test can tell that placing the object keeps them.
  UI::TransformOf(*hero)->SetLocalPosition({7, 0, 3});
  auto tagged = Platform::SceneObject::Create("Scaled");
  tagged->SetTag("manualScale");

  auto holder = Platform::SceneObject::Create("Adapter");
  // The scale that the tagged object is expected to take over.
  UI::TransformOf(*holder)->SetLocalScale({2, 2, 1});
  auto controller = holder->AddComponent<ScreenAdaptationController>();
  // Set before the frames run, so the first pass already finds the mark and the hero.
  controller->markRectTrans = mark_rect;
  controller->sceneObjs = {hero};
  engine.RunFrames(2);

  EXPECT_FLOAT_EQ(ScreenAdaptationController::widthScaleRatio(), 1080.f / 240);
  EXPECT_FLOAT_EQ(UI::TransformOf(*tagged)->LocalScale().x, 2);
  EXPECT_FALSE(controller->SetResolutionLock(true));  // no pixel-perfect camera
  {
    UI::Vector3 expected_screen = mark_rect->Position();
    // The canvas scale factor of 2 doubles the default offset of 76.
    float world_y = expected_screen.y - 76 * 2;  // one unit per pixel, camera centred
    UI::Vector3 placed = UI::TransformOf(*hero)->Position();
    EXPECT_FLOAT_EQ(placed.y, ScreenAdaptationController::AdjustToWithinThousand(world_y));
    EXPECT_FLOAT_EQ(placed.x, 7);
    EXPECT_FLOAT_EQ(placed.z, 3);
  }

  // A tablet locks the crop of the main camera's pixel-perfect camera.
  auto pixel_perfect = camera_object->AddComponent<Platform::Render::PixelPerfectCamera>();
  // Assigned by hand, since the lookup in OnStart ran before this component existed.
  controller->pixelPerfectCamera = pixel_perfect;
  Platform::Screen::SetSize(1536, 2048);
  // Called directly, so the check does not depend on when the routine's next pass is due.
  controller->UpdateScreenAdaptation();
  EXPECT_EQ(pixel_perfect->cropFrame(), Platform::Render::PixelPerfectCamera::CropFrame::StretchFill);
}

TEST(ButtonTextAnim, LabelsSinkWhileHeldUnlessTheButtonIsDisabled) {
  TestEngine engine;
  // As a scene builds it: the parts are set before the helper wakes.
  auto object = Platform::SceneObject::Create("Button");
  // Inactive, so that OnCreate waits: run with no parts set, it would save no positions and a
  // press would move nothing.
  object->SetActive(false);
  UI::RectTransformOf(*object);
  auto button = object->AddComponent<UI::Button>();
  auto label_object = Platform::SceneObject::Create("Label", object.get());
  auto label = UI::RectTransformOf(*label_object);
  label->SetAnchoredPosition({10, 20});
  auto text = label_object->AddComponent<UI::Text>();
  auto helper = object->AddComponent<ButtonTextAnimHelperShared>();
  helper->animText = {label};
  helper->buttonText = text;
  // Waking the object runs OnCreate, which finds the button and saves the label's y of 20.
  object->SetActive(true);
  ASSERT_EQ(helper->button, button);

  helper->OnPointerDown({});
  EXPECT_EQ(label->AnchoredPosition().y, 19);
  helper->OnPointerUp({});
  EXPECT_EQ(label->AnchoredPosition().y, 20);
  button->SetEnabled(false);
  // The press is ignored, so y stays 20 instead of going to 19.
  helper->OnPointerDown({});
  EXPECT_EQ(label->AnchoredPosition().y, 20);
  // Setting the text does not depend on the button being enabled.
  helper->SetButtonText("开始");
  EXPECT_EQ(text->GetText(), "开始");
}

TEST(DistroInformation, StorePagesByExactDistroId) {
  TestEngine engine;
  EXPECT_EQ(DistroInformation::GetDistroURL(DistroInformation::TapTapDistro), DistroInformation::TapTapURL());
  EXPECT_EQ(DistroInformation::GetDistroURL(DistroInformation::HaoYouKuaiBaoDistro), DistroInformation::HaoYouKuaiBaoURL());
  // Neither of these two ids has a store page of its own, so both get the home page.
  EXPECT_EQ(DistroInformation::GetDistroURL("786C5BAA-9599-4AD0-B87F-F7B0AE4DF034"), DistroInformation::HomePageURL());
  EXPECT_EQ(DistroInformation::GetDistroURL(DistroInformation::HuaweiDistro), DistroInformation::HomePageURL());
  // A known address, so that the opened one can be followed from the setting through to the
  // application's record.
  Platform::Settings::Override(std::string(DistroInformation::kTapTapUrlKey), "https://store.test/app");
  URLHandler::OpenURL(DistroInformation::GetDistroURL(DistroInformation::TapTapDistro));
  EXPECT_EQ(Platform::Application::OpenedUrls(), std::vector<std::string>{"https://store.test/app"});
}

}  // namespace
}  // namespace Korvane::Launcher
