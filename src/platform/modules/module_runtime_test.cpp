#include "platform/modules/module_runtime.h"

#include <gtest/gtest.h>

#include "platform/base/files.h"
#include "platform/crypto/digest.h"
#include "testing/log_capture.h"
#include "testing/test_engine.h"

namespace Platform::Modules {
namespace {

using Initialised = int (*)();

std::string ModuleBytes() { return Files::ReadAll(KORVANE_TEST_MODULE_PATH); }

TEST(ModuleRuntime, LoadsFromCheckedBytesAndEveryLoadIsANewCopy) {
  Testing::TestEngine engine;
  Testing::LogCapture log;
  const std::string bytes = ModuleBytes();
  const std::string digest = Crypto::Sha256(bytes);

  auto first = ModuleRuntime::Load(bytes, digest);
  EXPECT_EQ(first->Name(), "MainScripts");
  EXPECT_EQ(first->Copy(), 1);
  EXPECT_EQ(first->Sha256(), digest);
  EXPECT_TRUE(log.Contains("test module: static initialiser ran"));
  auto first_count = reinterpret_cast<Initialised>(first->Symbol("korvane_test_module_initialised"));
  ASSERT_NE(first_count, nullptr);
  EXPECT_EQ(first_count(), 1);

  auto second = ModuleRuntime::Load(bytes, std::nullopt);
  EXPECT_EQ(second->Copy(), 2);
  auto second_count = reinterpret_cast<Initialised>(second->Symbol("korvane_test_module_initialised"));
  ASSERT_NE(second_count, nullptr);
  EXPECT_NE(reinterpret_cast<void*>(first_count), reinterpret_cast<void*>(second_count));
  EXPECT_EQ(second_count(), 1);
  EXPECT_EQ(first_count(), 1);
  EXPECT_EQ(ModuleRuntime::Loaded().size(), 2u);
  EXPECT_EQ(ModuleRuntime::Find("MainScripts"), second);
  EXPECT_EQ(second->Symbol("no_such_symbol"), nullptr);
}

TEST(ModuleRuntime, RefusesWhatIsNoModuleOrDoesNotMatchItsDigest) {
  Testing::TestEngine engine;
  const std::string bytes = ModuleBytes();
  std::string flipped = bytes;
  flipped[flipped.size() / 2] ^= 0x01;

  EXPECT_THROW(ModuleRuntime::Load("not an elf file at all, but long enough to have a header......", std::nullopt),
               BadImageFormatException);
  EXPECT_THROW(ModuleRuntime::Load(flipped, Crypto::Sha256(bytes)), CryptographicException);
  EXPECT_THROW(ModuleRuntime::Load(bytes, std::string(32, '\0')), CryptographicException);
  // A header that claims a shared object the linker cannot map.
  EXPECT_THROW(ModuleRuntime::Load(bytes.substr(0, 200), std::nullopt), DllNotFoundException);
  EXPECT_TRUE(ModuleRuntime::Loaded().empty());
}

TEST(ModuleRuntime, MetadataImagesByName) {
  Testing::TestEngine engine;
  EXPECT_EQ(ModuleRuntime::RegisterMetadata("a.dll", "", MetadataMode::SuperSet), MetadataResult::EmptyImage);
  EXPECT_EQ(ModuleRuntime::MetadataCount(), 0u);
  EXPECT_EQ(ModuleRuntime::RegisterMetadata("a.dll", "one", MetadataMode::SuperSet), MetadataResult::OK);
  EXPECT_EQ(ModuleRuntime::RegisterMetadata("a.dll", "one", MetadataMode::Consistent), MetadataResult::OK);
  EXPECT_EQ(ModuleRuntime::RegisterMetadata("a.dll", "two", MetadataMode::Consistent), MetadataResult::NameConflict);
  EXPECT_EQ(ModuleRuntime::Metadata("a.dll"), "one");
  EXPECT_EQ(ModuleRuntime::RegisterMetadata("a.dll", "two", MetadataMode::SuperSet), MetadataResult::OK);
  EXPECT_EQ(ModuleRuntime::Metadata("a.dll"), "two");
  EXPECT_EQ(ModuleRuntime::Metadata("b.dll"), std::nullopt);
  EXPECT_STREQ(ToString(MetadataMode::SuperSet), "SuperSet");
}

}  // namespace
}  // namespace Platform::Modules
