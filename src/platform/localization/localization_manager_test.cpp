#include "platform/localization/localization_manager.h"

#include <gtest/gtest.h>

#include "platform/base/errors.h"
#include "testing/test_engine.h"

namespace Platform::Localization {
namespace {

using Platform::Testing::TestEngine;

class LocalizationKitTest : public ::testing::Test {
 protected:
  LocalizationKitTest() {
    LocalizationManager::LoadTerms("Chinese", R"({"greeting": "你好", "empty": ""})");
    LocalizationManager::LoadTerms("English (United States)", R"({"greeting": "Hello"})");
  }
  TestEngine engine;
};

TEST_F(LocalizationKitTest, LooksUpTermsInTheCurrentOrANamedLanguage) {
  EXPECT_EQ(LocalizationManager::Languages(), (std::vector<std::string>{"Chinese", "English (United States)"}));
  EXPECT_EQ(LocalizationManager::CurrentLanguage(), "Chinese");  // the first one added
  EXPECT_EQ(LocalizationManager::GetTranslation("greeting"), "你好");
  EXPECT_EQ(LocalizationManager::GetTranslation("greeting", "English"), "Hello");
  EXPECT_EQ(LocalizationManager::GetTranslation("empty"), "");
  EXPECT_EQ(LocalizationManager::GetTranslation("missing"), std::nullopt);
  EXPECT_EQ(LocalizationManager::GetTranslation("greeting", "Klingon"), std::nullopt);
}

TEST_F(LocalizationKitTest, NamesMatchExactlyOrWithoutTheirRegion) {
  EXPECT_TRUE(LocalizationManager::HasLanguage("Chinese"));
  EXPECT_TRUE(LocalizationManager::HasLanguage("Chinese (Simplified)"));
  EXPECT_FALSE(LocalizationManager::HasLanguage("Chinese (Simplified)", false));
  EXPECT_TRUE(LocalizationManager::HasLanguage("English"));
  EXPECT_FALSE(LocalizationManager::HasLanguage("Eng"));
  EXPECT_FALSE(LocalizationManager::HasLanguage(""));
}

TEST_F(LocalizationKitTest, ChangingTheLanguageRaisesTheEventOnceAndFollowersUpdate) {
  int raised = 0;
  Subscription counting = LocalizationManager::OnLocalizeEvent().Subscribe([&] { ++raised; });
  std::vector<std::string> shown;
  Subscription label = LocalizationManager::Follow("greeting", [&](const std::string& t) { shown.push_back(t); });

  EXPECT_TRUE(LocalizationManager::SetCurrentLanguage("English"));
  EXPECT_EQ(LocalizationManager::CurrentLanguage(), "English (United States)");
  EXPECT_TRUE(LocalizationManager::SetCurrentLanguage("English (United States)"));  // no change, no event
  EXPECT_FALSE(LocalizationManager::SetCurrentLanguage("Klingon"));
  EXPECT_EQ(LocalizationManager::CurrentLanguage(), "English (United States)");
  EXPECT_EQ(raised, 1);
  label.Reset();
  LocalizationManager::SetCurrentLanguage("Chinese");
  EXPECT_EQ(shown, (std::vector<std::string>{"你好", "Hello"}));
  EXPECT_EQ(raised, 2);
}

TEST_F(LocalizationKitTest, BadTermTablesChangeNothing) {
  EXPECT_THROW(LocalizationManager::LoadTerms("French", "{not json"), JsonReaderException);
  EXPECT_THROW(LocalizationManager::LoadTerms("French", R"({"greeting": 5})"), JsonSerializationException);
  EXPECT_THROW(LocalizationManager::LoadTerms("Chinese", R"(["greeting"])"), JsonSerializationException);
  EXPECT_FALSE(LocalizationManager::HasLanguage("French"));
  EXPECT_EQ(LocalizationManager::GetTranslation("greeting"), "你好");
}

}  // namespace
}  // namespace Platform::Localization
