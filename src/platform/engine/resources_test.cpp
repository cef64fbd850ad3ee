/*
 * Checks how paths are matched to texts and that texts do not pass from one engine to the next.
 */
#include <gtest/gtest.h>

#include "platform/base/errors.h"
#include "platform/engine/resources.h"
#include "testing/test_engine.h"

namespace Platform {
namespace {

TEST(Resources, TextsByPathWithOrWithoutTheirExtension) {
  Testing::TestEngine engine;
  Resources::AddText("Configs/distro.json", "{}");
  Resources::AddText("Configs\\notes.txt", "hi");
  EXPECT_EQ(Resources::LoadText("Configs/distro.json"), "{}");
  EXPECT_EQ(Resources::LoadText("Configs/distro"), "{}");
  EXPECT_EQ(Resources::LoadText("/Configs/./notes"), "hi") << "separators and dot parts are normalised";
  EXPECT_FALSE(Resources::LoadText("Configs/missing"));
  EXPECT_FALSE(Resources::LoadText("Configs/../Configs/distro")) << "a path that climbs names nothing";
  EXPECT_THROW(Resources::AddText("../outside.txt", "x"), ArgumentException);

  // Now "Configs/distro" fits both distro.json and distro.bytes, so only the full names work until
  // one of them is removed.
  Resources::AddText("Configs/distro.bytes", "raw");
  EXPECT_FALSE(Resources::LoadText("Configs/distro")) << "two candidates: ambiguous";
  EXPECT_EQ(Resources::LoadText("Configs/distro.bytes"), "raw");
  EXPECT_TRUE(Resources::Remove("Configs/distro.bytes"));
  EXPECT_EQ(Resources::LoadText("Configs/distro"), "{}");
}

TEST(Resources, TheEngineStartsWithoutAny) {
  {
    Testing::TestEngine engine;
    Resources::AddText("left/over.txt", "x");
  }
  // The store is process-wide, so the text left by the first engine would still be found here
  // unless it is cleared in between.
  Testing::TestEngine engine;
  EXPECT_FALSE(Resources::LoadText("left/over"));
}

}  // namespace
}  // namespace Platform
