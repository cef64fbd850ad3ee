#include "platform/modules/module_runtime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <thread>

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

TEST(ModuleRuntime, InitialisersMayReadAndRegisterMetadataWhileTheirModuleLoads) {
  Testing::TestEngine engine;
  ModuleRuntime::RegisterMetadata("test-module.probe", "probe bytes", MetadataMode::SuperSet);
  // A load that waits on itself never returns: it runs on a thread of its own, within a limit.
  auto loaded = std::make_shared<std::promise<void>>();
  auto done = loaded->get_future();
  std::thread([bytes = ModuleBytes(), loaded] {
    try {
      ModuleRuntime::Load(bytes, std::nullopt);
      loaded->set_value();
    } catch (...) {
      loaded->set_exception(std::current_exception());
    }
  }).detach();
  if (done.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
    ADD_FAILURE() << "the module's load did not return: its initialiser waits on the run time";
    std::_Exit(1);
  }
  done.get();
  EXPECT_EQ(ModuleRuntime::Metadata("test-module.seen"), "probe bytes");
  ASSERT_NE(ModuleRuntime::Find("MainScripts"), nullptr);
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
