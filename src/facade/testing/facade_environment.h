// The facade for tests: a distro configuration written where the agent hub reads it, the
// default fake Android side with the agent classes registered, and the game-backend endpoint
// setting on a name that the HTTP layer maps onto loopback. Hold it after the test engine:
//
//   TestEngine engine;
//   HttpServer backend(...);
//   FacadeEnvironment env(engine);
//   auto sdk = env.Boot();                       // Bootstrap, frames run until it ends
//   env.Connect(backend.BaseUrl(FacadeEnvironment::kBackendHost));
//
// The endpoint's port is not used by the core (it keeps the scheme and host), so its start-up
// request goes to the standard port and is refused at once: the start goes on with the default
// distro settings, and Connect points the shared client at the test's server afterwards.
// The destructor shuts the facade down.
#pragma once

#include <memory>
#include <string>

#include "facade/korvane_service.h"
#include "platform/android/default_android_side.h"
#include "service_core/testing/core_environment.h"
#include "testing/test_engine.h"

namespace Generated::KorvaneSdkClient::Testing {

struct FacadeSetup {
  std::string game_config = Korvane::Services::Core::Testing::kDefaultGameConfig;
  Platform::Android::DefaultAndroidSideOptions android{.announce_agents = false};
  // The game-backend endpoint setting.
  std::string endpoint = "https://game.test";
  // The push broker setting ("host:port"); empty keeps the built-in one.
  std::string push_broker{};
};

class FacadeEnvironment {
 public:
  static constexpr const char* kBackendHost = "game.test";

  FacadeEnvironment(Platform::Testing::TestEngine& engine, FacadeSetup setup = {});
  ~FacadeEnvironment();

  // Bootstrap(ChineseSimplified), frames run until it ends; the facade, or a test failure and
  // null when it did not succeed.
  std::shared_ptr<KorvaneService> Boot();
  // Points the facade's shared client at base_url (scheme, host and port).
  void Connect(const std::string& base_url);
  // KorvaneService::Shutdown, frames run until it ends.
  void Shutdown();

  Platform::Android::DefaultAndroidSide& Android() { return *android_; }

 private:
  Platform::Testing::TestEngine& engine_;
  Platform::Android::DefaultAndroidSide* android_ = nullptr;
};

}  // namespace Generated::KorvaneSdkClient::Testing
