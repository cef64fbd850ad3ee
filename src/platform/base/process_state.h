// Process-wide state — caches, singletons, class registries, overrides, queues, event hubs —
// registers how to put itself back to its start state, once, where the state is defined.
// Tests never call a module's reset by hand: the test engine runs every registered reset when
// it starts and when it ends, so a test that stands on many modules needs no knowledge of
// their globals.
//
//   namespace {
//   std::mutex cache_mutex;
//   std::map<std::string, std::string> cache;
//   const bool registered = Platform::ProcessState::Register("native_util.caches", [] {
//     std::lock_guard lock(cache_mutex);
//     cache.clear();
//   });
//   }  // namespace
//
// Register where the state lives (the same .cpp), so the reset is linked in exactly when the
// state is. Registering from a static initialiser or lazily on first use are both fine.
//
// Order: resets run from the highest order to the lowest; equal orders in registration order.
// Feature code (facade, accounts, services) resets before the layers it stands on; the engine
// and the platform reset last. Use the constants below.
//
// Thread: Register from any thread. ResetAll runs on the calling thread (the test's main
// thread) and must not run while other threads still use the state; a reset that throws is
// reported to stderr and the others still run.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class ProcessState {
 public:
  // Reset order bands: higher runs first. Within a band a module that must reset before
  // another one of the same band takes a small offset (kEngine + 2).
  static constexpr int kFeatures = 300;   // facade, accounts, payment, services
  static constexpr int kServices = 200;   // service core, transport, agent hub
  static constexpr int kPlatform = 100;   // platform layers above the engine (rx, http, android)
  static constexpr int kEngine = 0;       // the engine, application, timers, main-thread queues
  static constexpr int kBase = -100;      // the base layer: settings overrides, the log

  // Adds a reset. A second registration under the same name replaces the first (a reset is
  // registered once per piece of state). Always returns true, so it can initialise a static.
  static bool Register(std::string name, std::function<void()> reset, int order = kServices);

  // Runs every registered reset in order.
  static void ResetAll();

  // Names registered so far, in reset order (for diagnostics and tests).
  static std::vector<std::string> Names();
};

}  // namespace Platform
