// A minimal game-logic module for the run time's tests: it names itself, logs from a static
// initialiser and counts how often that initialiser ran in this copy.
#include "platform/base/log.h"
#include "platform/modules/module_api.h"

KORVANE_MODULE_NAME("MainScripts")

namespace {
int initialised = 0;
struct Init {
  Init() {
    ++initialised;
    Platform::Log::Info("test module: static initialiser ran");
  }
} init;
}  // namespace

extern "C" __attribute__((visibility("default"))) int korvane_test_module_initialised() { return initialised; }
