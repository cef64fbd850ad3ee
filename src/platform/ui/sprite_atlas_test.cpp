/*
 * Checks an atlas's way from load to unload, and that an override ends with the engine while the
 * build's atlas remains.
 */
#include <gtest/gtest.h>

#include "platform/ui/sprite_atlas.h"
#include "testing/test_engine.h"

namespace Platform::UI {
namespace {

TEST(SpriteAtlases, LoadedUntilUnloadedAndOverridesEndWithTheTest) {
  {
    // Lives in its own block so that it is gone before the second engine starts.
    Testing::TestEngine engine;
    SpriteAtlases::AddBuiltIn("Atlas/Icons", {"a", "b"});
    auto atlas = SpriteAtlases::Load("Atlas/Icons");
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->GetSprite("a"), "Atlas/Icons/a");
    EXPECT_FALSE(atlas->GetSprite("c"));
    EXPECT_TRUE(SpriteAtlases::IsLoaded("Atlas/Icons"));
    SpriteAtlases::Unload("Atlas/Icons");
    EXPECT_FALSE(SpriteAtlases::IsLoaded("Atlas/Icons"));
    // Hides a path the build does have, unlike "Atlas/None", which was never added.
    SpriteAtlases::Override("Atlas/Icons", std::nullopt);
    EXPECT_FALSE(SpriteAtlases::Load("Atlas/Icons"));
    EXPECT_FALSE(SpriteAtlases::Load("Atlas/None"));
  }
  Testing::TestEngine engine;
  EXPECT_TRUE(SpriteAtlases::Load("Atlas/Icons")) << "the build's atlas stays";
}

}  // namespace
}  // namespace Platform::UI
