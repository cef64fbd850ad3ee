// A service core for tests, on a distro configuration written the way the app ships it
// ("distroConfig.bytes" in the streaming assets), over the default fake Android side, with the
// agent classes registered. Hold it after the test engine:
//
//   TestEngine engine;
//   RawHttpServer backend;
//   CoreEnvironment env(engine, {.game_config = kMyConfig});
//   env.Connect(backend.BaseUrl());           // the shared client now talks to the backend
//   auto done = env.Core().EnsureInitialized();
//   ASSERT_TRUE(engine.RunUntil([&] { return done.IsCompleted(); }));
#pragma once

#include <memory>
#include <string>

#include "agent_hub/config/game_config.h"
#include "platform/android/default_android_side.h"
#include "platform/http/http_client.h"
#include "service_core/korvane_service_core.h"
#include "testing/test_engine.h"

namespace Korvane::Services::Core::Testing {

// Game 7, distro d1, a password sign-in that allows registration and a guest one, no agents.
inline constexpr const char* kDefaultGameConfig =
    R"({"id":"7","name":"Test","version":"1.4.0","distro":{"id":"d1","deliveryPlatform":"store",)"
    R"("grantTypes":[{"type":"Password","allowRegister":{"disabled":false}},{"type":"Guest"}],"buildConfig":{}}})";

struct CoreSetup {
  // The distro configuration's JSON.
  std::string game_config = kDefaultGameConfig;
  Platform::Android::DefaultAndroidSideOptions android{.announce_agents = false};
  std::string endpoint = "http://game.test";
  std::string language = "ChineseSimplified";
};

class CoreEnvironment {
 public:
  // Writes the configuration, installs the Android side and makes the core (and with it the
  // agent hub) on this thread, the test's main thread.
  CoreEnvironment(Platform::Testing::TestEngine& engine, CoreSetup setup = {});
  ~CoreEnvironment();

  KorvaneServiceCore& Core() { return *core_; }
  // The configuration the core and the hub share.
  const std::shared_ptr<Halvern::Config::GameConfig>& Config() const { return config_; }
  Platform::Android::DefaultAndroidSide& Android() { return *android_; }

  // What the facade does with the shared client (its default headers), after pointing it at
  // base_url (scheme, host and port). Runs frames until the transport is made.
  std::shared_ptr<Platform::Http::HttpClient> Connect(const std::string& base_url);

  // Writes the configuration file and loads it afresh: a new shared object.
  static std::shared_ptr<Halvern::Config::GameConfig> LoadConfig(Platform::Testing::TestEngine& engine,
                                                                  const std::string& game_config);

 private:
  Platform::Testing::TestEngine& engine_;
  Platform::Android::DefaultAndroidSide* android_ = nullptr;
  std::shared_ptr<Halvern::Config::GameConfig> config_;
  std::unique_ptr<KorvaneServiceCore> core_;
};

}  // namespace Korvane::Services::Core::Testing
