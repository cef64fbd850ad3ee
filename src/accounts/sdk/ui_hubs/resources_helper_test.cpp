/*
 * Runs typed loads through ResourcesHelper, first with no loader and then with ConcreteResources
 * behind it, against templates, sprites and texts the tests register themselves. Numbers is the
 * data asset, so its reader, the typed pointer and the logged failure are covered too.
 */
#include <gtest/gtest.h>

#include "accounts/sdk/ui_hubs/resources_helper.h"
#include "platform/engine/resources.h"
#include "platform/ui/templates.h"
#include "service_core/testing/core_environment.h"
#include "testing/log_capture.h"
#include "testing/test_engine.h"

namespace Korvane::Services::Accounts::Utils {
namespace {

// A data asset: a number per line.
struct Numbers {
  std::vector<int> values;
  // Each digit is a value of its own and newlines are skipped, so "12\n3" gives 1, 2, 3 and not 12
  // and 3.
  static std::shared_ptr<Numbers> FromResourceText(std::string_view text) {
    auto out = std::make_shared<Numbers>();
    for (char c : text) {
      if (c == '\n') continue;
      // The message matters: ConcreteResources catches the exception, answers null and puts this
      // text at the end of its log line.
      if (c < '0' || c > '9') throw Platform::FormatException("not a digit");
      out->values.push_back(c - '0');
    }
    return out;
  }
};

class ResourcesHelperTest : public ::testing::Test {
 protected:
  // The core environment is built from the engine, so the engine has to be declared before it.
  Platform::Testing::TestEngine engine;
  Core::Testing::CoreEnvironment core{engine};
  Platform::Testing::LogCapture log;
  ResourcesHelper& helper = ResourcesHelper::Instance();
};

TEST_F(ResourcesHelperTest, BeforeALoaderIsInstalledNothingLoadsAndTheFaultIsLogged) {
  // The template is in place before the first load, so the null comes from the missing loader
  // alone; the same path loads once one is injected.
  Platform::UI::Resources::Override("AccountSdkPrefabs/ui_loading", "ui_loading");
  EXPECT_EQ(helper.Load<Platform::UI::Template>("AccountSdkPrefabs/ui_loading"), nullptr);
  EXPECT_EQ(log.Count(Platform::LogType::Error, "no resource loader is installed"), 1u);
  helper.Inject(std::make_shared<ConcreteResources>());
  EXPECT_NE(helper.Load<Platform::UI::Template>("AccountSdkPrefabs/ui_loading"), nullptr);
}

TEST_F(ResourcesHelperTest, TheBuiltInLoaderAnswersEachKindOnlyWhereThereIsOne) {
  helper.Inject(std::make_shared<ConcreteResources>());
  Platform::UI::Resources::Override("Test/Window", "Window");
  Platform::UI::Resources::OverrideSprite("Flags/cn", true);
  // Texts are added under a name with ".txt" and loaded by the path without it.
  Platform::Resources::AddText("Test/Numbers.txt", "12\n3");
  Platform::Resources::AddText("Test/Broken.txt", "1x");

  EXPECT_EQ(helper.Load<Platform::UI::Template>("Test/Window")->Root().name, "Window");
  EXPECT_EQ(helper.Load<Sprite>("Flags/cn")->name, "Flags/cn");
  EXPECT_EQ(helper.Load<Sprite>("Flags/xx"), nullptr);
  EXPECT_EQ(helper.Load<TextAsset>("Test/Numbers")->text, "12\n3");
  EXPECT_EQ(helper.Load<Numbers>("Test/Numbers")->values, (std::vector<int>{1, 2, 3}));
  // Something at the path, but not of the kind asked for.
  EXPECT_EQ(helper.Load<Platform::UI::Template>("Test/Numbers"), nullptr);
  EXPECT_EQ(helper.Load<TextAsset>("Test/Window"), nullptr);

  // "1x" takes in the 1 and throws at the x; the half-filled value is dropped and the caller gets
  // null.
  EXPECT_EQ(helper.Load<Numbers>("Test/Broken"), nullptr);
  EXPECT_EQ(log.Count(Platform::LogType::Error, "The resource 'Test/Broken' does not read: not a digit"), 1u);
  Platform::Resources::Remove("Test/Numbers.txt");
  Platform::Resources::Remove("Test/Broken.txt");
}

}  // namespace
}  // namespace Korvane::Services::Accounts::Utils
