#include <gtest/gtest.h>

#include <thread>

#include "platform/engine/engine.h"
#include "platform/localization/localization_manager.h"
#include "platform/ui/localize.h"
#include "platform/ui/templates.h"
#include "platform/ui/text.h"
#include "testing/test_engine.h"

namespace Platform::UI {
namespace {

using Localization::LocalizationManager;
using Platform::Testing::TestEngine;

TEST(Localize, ATextFollowsItsTermAcrossLanguagesAndKeepsItsOwnTextWhereATranslationIsMissing) {
  TestEngine engine;
  LocalizationManager::LoadTerms("Chinese", R"({"account/login": "登录"})");
  LocalizationManager::LoadTerms("English", R"({"account/login": "Login"})");
  LocalizationManager::AddLanguage("Vietnamese");
  LocalizationManager::SetCurrentLanguage("Chinese");
  Resources::Override("Test/Localized", R"(View
  Title Text(text="默认") Localize(term=account/login)
  Other Text(text="另一个") Localize(term=account/missing)
)");
  auto view = Instantiate(Resources::Load("Test/Localized"));
  auto title = RequireComponent<Text>(*view, "Title");
  EXPECT_EQ(title->GetText(), "登录");
  EXPECT_EQ(RequireComponent<Text>(*view, "Other")->GetText(), "另一个");

  LocalizationManager::SetCurrentLanguage("English");
  EXPECT_EQ(title->GetText(), "Login");
  LocalizationManager::SetCurrentLanguage("Vietnamese");
  EXPECT_EQ(title->GetText(), "默认");

  // A switch made on another thread reaches the text on the main thread.
  std::thread([] { LocalizationManager::SetCurrentLanguage("English"); }).join();
  EXPECT_EQ(title->GetText(), "默认");
  engine.RunFrames(1);
  EXPECT_EQ(title->GetText(), "Login");

  // Bound by code, and let go with its object.
  auto code = SceneObject::Create("Code");
  auto text = code->AddComponent<Text>();
  text->SetText("x");
  code->AddComponent<Localize>()->SetTerm("account/login");
  EXPECT_EQ(text->GetText(), "Login");
  Engine::DestroyImmediate(code.get());
  LocalizationManager::SetCurrentLanguage("Chinese");
  EXPECT_EQ(text->GetText(), "Login");
  EXPECT_EQ(title->GetText(), "登录");
}

}  // namespace
}  // namespace Platform::UI
