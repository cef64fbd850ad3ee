#include <gtest/gtest.h>

#include "platform/base/errors.h"
#include "platform/engine/time.h"
#include "platform/ui/event_system.h"
#include "platform/ui/overlay.h"
#include "platform/ui/selectable.h"
#include "platform/ui/templates.h"
#include "platform/ui/testing/ui_driver.h"
#include "platform/ui/text.h"
#include "testing/test_engine.h"

namespace Platform::UI {
namespace {

using Platform::Testing::TestEngine;
using Testing::UiDriver;

// Overlays as a feature's widgets would describe themselves.
class TestDialog : public Component, public Overlay {
 public:
  Kind OverlayKind() const override { return Kind::Dialog; }
  std::string OverlayTitle() const override { return RequireComponent<Text>(*Object(), "Title")->GetText(); }
  std::string OverlayText() const override { return "content of " + Object()->Name(); }
};
class TestToast : public Component, public Overlay {
 public:
  Kind OverlayKind() const override { return Kind::Toast; }
  std::string OverlayText() const override { return RequireComponent<Text>(*Object(), "Text")->GetText(); }
};
class TestLoading : public Component, public Overlay {
 public:
  Kind OverlayKind() const override { return Kind::Loading; }
};

// How long a press lasted, in unscaled time.
class PressTimer : public Component, public PointerDownHandler, public PointerUpHandler {
 public:
  void OnPointerDown(const PointerEventData&) override { down = Time::UnscaledTime(); }
  void OnPointerUp(const PointerEventData&) override { held = Time::UnscaledTime() - down; }
  double down = -1;
  double held = -1;
};

class UiDriverTest : public ::testing::Test {
 protected:
  UiDriverTest() {
    ComponentTypes::Register<TestDialog>("TestDialog");
    ComponentTypes::Register<TestToast>("TestToast");
    ComponentTypes::Register<TestLoading>("TestLoading");
    ComponentTypes::Register<PressTimer>("PressTimer");
    Resources::Override("Test/Overlays", R"(Low Canvas(sortingOrder=0)
  First TestDialog
    Title Text(text=提示)
    Ok Button
      Text Text(text=确定)
    Cancel Button active=false
      Text Text(text=取消)
  ui_loading TestLoading
  Second TestDialog
    Title Text(text=警告)
    Ok Button
      Text Text(text=确定)
  Key Image PressTimer
)");
    Resources::Override("Test/High", R"(High Canvas(sortingOrder=10)
  Toast TestToast
    Text Text(text=登录成功)
  Closed TestDialog active=false
    Title Text(text=hidden)
)");
    high_ = Instantiate(Resources::Load("Test/High"));
    low_ = Instantiate(Resources::Load("Test/Overlays"));
  }

  TestEngine engine_;
  UiDriver ui_{engine_};
  std::shared_ptr<SceneObject> high_, low_;
};

TEST_F(UiDriverTest, OverlaysAreListedInDrawOrderAndAPressGoesToTheTopmostButtonWithTheLabel) {
  auto dialogs = ui_.Dialogs();
  ASSERT_EQ(dialogs.size(), 2u);
  EXPECT_EQ(dialogs[0].title, "提示");
  EXPECT_EQ(dialogs[0].content, "content of First");
  EXPECT_EQ(dialogs[0].buttons, (std::vector<std::string>{"确定"}));  // the hidden one is left out
  EXPECT_EQ(dialogs[1].title, "警告");
  EXPECT_EQ(ui_.Toasts(), (std::vector<std::string>{"登录成功"}));
  EXPECT_EQ(ui_.LoadingWindows(), (std::vector<std::string>{"Low(Clone)/ui_loading"}));

  std::vector<std::string> pressed;
  for (const char* dialog : {"First", "Second"})
    RequireComponent<Button>(*low_, std::string(dialog) + "/Ok")->OnClick().Add([&pressed, dialog] { pressed.push_back(dialog); });
  ui_.Press("确定");
  EXPECT_EQ(pressed, (std::vector<std::string>{"Second"}));

  EXPECT_THROW(ui_.Press("取消"), InvalidOperationException);  // hidden
  RequireComponent<Button>(*low_, "Second/Ok")->SetInteractable(false);
  try {
    ui_.Press("确定");
    ADD_FAILURE();
  } catch (const InvalidOperationException& e) {
    EXPECT_NE(e.Message().find("not interactable"), std::string::npos) << e.Message();
    EXPECT_NE(e.Message().find("On screen:"), std::string::npos);
  }
}

TEST_F(UiDriverTest, AHoldPressesWhileFramesRun) {
  ui_.Hold("Low(Clone)/Key", 1.5);
  auto timer = RequireComponent<PressTimer>(*low_, "Key");
  EXPECT_NEAR(timer->held, 1.5, 1.0 / 60);
  EXPECT_THROW(UiDriver().Hold("Low(Clone)/Key", 1), InvalidOperationException);
}

}  // namespace
}  // namespace Platform::UI
