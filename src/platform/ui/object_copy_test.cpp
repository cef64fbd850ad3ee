#include <gtest/gtest.h>

#include "platform/base/errors.h"
#include "platform/engine/engine.h"
#include "platform/ui/input_field.h"
#include "platform/ui/object_copy.h"
#include "platform/ui/selectable.h"
#include "platform/ui/templates.h"
#include "platform/ui/text.h"
#include "platform/ui/transform.h"
#include "testing/test_engine.h"

namespace Platform::UI {
namespace {

using Platform::Testing::TestEngine;

// Finds its parts when it wakes, as a row does; registered as copied blank.
class RowProbe : public Component {
 public:
  std::string seen;

 protected:
  void OnCreate() override { seen = Object()->Find("Name") ? "Name found" : "Name missing"; }
};

class Uncopyable : public Component {};

constexpr const char* kList = R"T(List
  Status Text(text=idle)
  Row active=false tag=RowTag RectTransform(anchoredPosition=3,-4 sizeDelta=433,45)
    Name Text(text=中国 fontSize=20)
    Field InputField(textComponent=@Text contentType=Password)
      Text Text
    Pick Button(onClick="@/Row/Name:Text.SetText(picked); @/Status:Text.SetText(row picked)")
      Text Text(text=go)
)T";

class ObjectCopyTest : public ::testing::Test {
 protected:
  ObjectCopyTest() {
    ComponentTypes::Register<RowProbe>("RowProbe");
    ComponentCopies::RegisterBlank<RowProbe>();
    Resources::Override("Test/List", kList);
    holder_ = SceneObject::Create("Holder");
    list_ = Instantiate(Resources::Load("Test/List"), holder_.get());
    row_ = list_->Find("Row");
  }

  TestEngine engine_;
  std::shared_ptr<SceneObject> holder_;
  std::shared_ptr<SceneObject> list_;
  SceneObject* row_ = nullptr;
};

TEST_F(ObjectCopyTest, ACopyOfAHiddenRowCarriesItsStateAndPointsInsideItself) {
  row_->GetComponent<RectTransform>()->SetSizeDelta({396, 45});  // changed at run time: the copy takes it
  row_->AddComponent<RowProbe>();
  bool code_listener = false;
  RequireComponent<Button>(*row_, "Pick")->OnClick().Add([&] { code_listener = true; });

  auto copy = Instantiate(*row_, list_.get());
  EXPECT_EQ(copy->Path(), "Holder/List(Clone)/Row(Clone)");
  EXPECT_EQ(copy->SiblingIndex(), 2);
  EXPECT_FALSE(copy->ActiveSelf());  // as the original
  EXPECT_EQ(copy->Tag(), "RowTag");
  EXPECT_EQ(copy->GetComponent<RectTransform>()->SizeDelta(), (Vector2{396, 45}));
  EXPECT_EQ(copy->GetComponent<RectTransform>()->AnchoredPosition(), (Vector2{3, -4}));
  EXPECT_EQ(RequireComponent<Text>(*copy, "Name")->GetText(), "中国");
  EXPECT_EQ(RequireComponent<Text>(*copy, "Name")->FontSize(), 20);

  auto field = RequireComponent<InputField>(*copy, "Field");
  EXPECT_EQ(field->TextComponent(), copy->Find("Field/Text")->GetComponent<Text>().get());
  EXPECT_TRUE(field->IsMasked());

  // Nothing woke while the copy was built; it wakes complete when shown.
  auto probe = copy->GetComponent<RowProbe>();
  EXPECT_EQ(probe->seen, "");
  copy->SetActive(true);
  EXPECT_EQ(probe->seen, "Name found");

  // The declared call on the row's own name goes to the copy's name; the one outside the row
  // still reaches the list's status. Listeners code added are not copied.
  RequireComponent<Button>(*copy, "Pick")->Click();
  EXPECT_EQ(RequireComponent<Text>(*copy, "Name")->GetText(), "picked");
  EXPECT_EQ(RequireComponent<Text>(*row_, "Name")->GetText(), "中国");
  EXPECT_EQ(RequireComponent<Text>(*list_, "Status")->GetText(), "row picked");
  EXPECT_FALSE(code_listener);
}

TEST_F(ObjectCopyTest, AComponentThatCannotBeCopiedFailsTheCopyAndLeavesNothing) {
  row_->Find("Name")->AddComponent<Uncopyable>();
  auto before = list_->ChildCount();
  try {
    Instantiate(*row_, list_.get());
    ADD_FAILURE();
  } catch (const NotSupportedException& e) {
    EXPECT_NE(e.Message().find("Uncopyable"), std::string::npos) << e.Message();
    EXPECT_NE(e.Message().find("List(Clone)/Row/Name"), std::string::npos) << e.Message();
  }
  EXPECT_EQ(list_->ChildCount(), before);

  auto gone = row_->shared_from_this();
  Engine::Destroy(gone.get());
  EXPECT_THROW(Instantiate(*gone), ArgumentException);
}

}  // namespace
}  // namespace Platform::UI
