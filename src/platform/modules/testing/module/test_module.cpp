// A minimal game-logic module for the run time's tests: it names itself, logs from a static
// initialiser, counts how often that initialiser ran in this copy, and reads and registers a
// metadata image while it loads, as game logic may.
#include "platform/base/log.h"
#include "platform/modules/module_api.h"
#include "platform/modules/module_runtime.h"

KORVANE_MODULE_NAME("MainScripts")

namespace {
int initialised = 0;
struct Init {
  Init() {
    ++initialised;
    Platform::Log::Info("test module: static initialiser ran");
    using Platform::Modules::ModuleRuntime;
    auto probe = ModuleRuntime::Metadata("test-module.probe");
    ModuleRuntime::RegisterMetadata("test-module.seen", probe.value_or("no probe"),
                                    Platform::Modules::MetadataMode::SuperSet);
  }
} init;
}  // namespace

extern "C" __attribute__((visibility("default"))) int korvane_test_module_initialised() { return initialised; }
