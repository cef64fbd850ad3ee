/*
 * Instantiates a login screen from a text template on a fresh engine, then compares what Outline()
 * prints for it with the expected lines. The tests change the screen through UiDriver paths or
 * directly through components, and read the result back as outline text, component text or an
 * exception message. The last test covers the driver itself: which paths and controls it refuses,
 * and how it tells two windows of one name apart.
 */
#include <gtest/gtest.h>

#include "platform/base/errors.h"
#include "platform/ui/canvas.h"
#include "platform/ui/input_field.h"
#include "platform/ui/outline.h"
#include "platform/ui/selectable.h"
#include "platform/ui/templates.h"
#include "platform/ui/testing/ui_driver.h"
#include "platform/ui/text.h"
#include "testing/test_engine.h"

namespace Platform::UI {
namespace {

using Platform::Testing::TestEngine;
using Testing::UiDriver;

// Decoration has an image but neither text nor control, and Hidden has alpha 0; both are absent
// from the expected outline. The bold tags around the title are dropped there too.
constexpr const char* kLogin = R"(Login Canvas(sortingOrder=5)
  Title Text(text="<b>登录</b>")
  Decoration Image
  Form
    Account InputField(textComponent=@Text placeholder=@Hint)
      Text Text
      Hint Text(text=账号)
    Password InputField(textComponent=@Text placeholder=@Hint contentType=Password)
      Text Text
      Hint Text(text=密码)
    Remember Toggle(isOn=true)
      Label Text(text=记住我)
    Region Dropdown(options="中国|Việt Nam" captionText=@Caption)
      Caption Text
  Buttons CanvasGroup
    Login Image Button
      Text Text(text=登录)
  Hidden CanvasGroup(alpha=0)
    Secret Text(text="nothing to see")
)";

class OutlineTest : public ::testing::Test {
 protected:
  OutlineTest() {
    Resources::Override("Test/Login", kLogin);
    login_ = Instantiate(Resources::Load("Test/Login"));
  }
  // Declared first, so the engine exists before the constructor body creates objects and is
  // destroyed after the driver and the screen.
  TestEngine engine_;
  std::shared_ptr<SceneObject> login_;
  UiDriver ui_;
};

TEST_F(OutlineTest, ShowsControlsWithTheirStateAndNeverAPassword) {
  ui_.Type("Login(Clone)/Form/Account", "alice");
  ui_.Type("Login(Clone)/Form/Password", "hunter2");
  // The index counts from 0, so 1 picks the second option, which the outline prints as 2/2.
  ui_.Choose("Login(Clone)/Form/Region", 1);
  // Set on the group, not on the button; the button below it must still print as disabled.
  RequireComponent<CanvasGroup>(*login_, "Buttons")->SetInteractable(false);
  // The password has seven characters but prints as four dots, so the outline does not give away
  // its length.
  EXPECT_EQ(Outline(), R"(Login(Clone) [Canvas order=5]
  Title [Text "登录"]
  Form
    Account [Input "alice"]
    Password [Input "••••" password]
    Remember [x] "记住我"
    Region [Dropdown "Việt Nam" 2/2]
  Buttons
    Login [Btn "登录" disabled]
)");
  // Shown to the player after the eye button, still not printed.
  auto password = RequireComponent<InputField>(*login_, "Form/Password");
  password->SetContentType(InputField::ContentType::Standard);
  EXPECT_EQ(password->TextComponent()->GetText(), "hunter2");
  EXPECT_EQ(Outline().find("hunter2"), std::string::npos);
  password->SetText("");
  // An empty field prints its placeholder, and this one still counts as a password although its
  // content type is now Standard.
  EXPECT_NE(Outline().find("Password [Input ph=\"密码\" password]"), std::string::npos);
}

TEST_F(OutlineTest, LayersPrintInDrawOrder) {
  // Top is created before Bottom, so only sorting by the orders -1, 5 and 100 gives the expected
  // sequence.
  auto top = SceneObject::Create("Top");
  top->AddComponent<Canvas>()->SetSortingOrder(100);
  SceneObject::Create("Note", top.get())->AddComponent<Text>()->SetText("on top");
  auto bottom = SceneObject::Create("Bottom");
  bottom->AddComponent<Canvas>()->SetSortingOrder(-1);
  SceneObject::Create("Note", bottom.get())->AddComponent<Text>()->SetText("below");
  std::string outline = Outline();
  EXPECT_LT(outline.find("Bottom"), outline.find("Login(Clone)"));
  EXPECT_LT(outline.find("Login(Clone)"), outline.find("Top"));
}

TEST_F(OutlineTest, TheDriverRefusesWhatAPlayerCouldNotDoAndShowsTheScreen) {
  RequireComponent<Button>(*login_, "Buttons/Login")->SetInteractable(false);
  try {
    ui_.Click("Login(Clone)/Buttons/Login");
    ADD_FAILURE();
  } catch (const InvalidOperationException& e) {
    EXPECT_NE(e.Message().find("A player cannot click 'Login(Clone)/Buttons/Login': it is not interactable."),
              std::string::npos);
    EXPECT_NE(e.Message().find("On screen:\nLogin(Clone) [Canvas order=5]"), std::string::npos);
  }
  EXPECT_THROW(ui_.Click("Login(Clone)/Nowhere"), InvalidOperationException);
  EXPECT_THROW(ui_.Click("Login(Clone)/Title"), InvalidOperationException);  // no button
  EXPECT_FALSE(ui_.Interactable("Login(Clone)/Buttons/Login"));
  EXPECT_TRUE(ui_.Shown("Login(Clone)/Form/Remember"));
  EXPECT_FALSE(ui_.Shown("Login(Clone)/Hidden/Secret"));
  EXPECT_EQ(ui_.TextOf("Login(Clone)/Buttons/Login"), "登录");

  // Two windows of one name: the second by number.
  Instantiate(Resources::Load("Test/Login"));
  ui_.Type("Login(Clone)#2/Form/Account", "bob");
  EXPECT_EQ(ui_.TextOf("Login(Clone)#2/Form/Account"), "bob");
  // The path without a number still means the first window, which the typing in the second must
  // leave empty.
  EXPECT_EQ(ui_.TextOf("Login(Clone)/Form/Account"), "");
}

}  // namespace
}  // namespace Platform::UI
