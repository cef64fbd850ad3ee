// Test support for the hub, agent and wrapper tests: an environment a test holds. A headless
// engine (every process-state reset run when it starts and ends) with its folders in a temp
// folder, the default fake Android side, the agent classes registered, and distro
// configurations written as the app ships them: the build-configuration JSON encrypted into the
// streaming assets' "distroConfig.bytes".
//
//   TEST(MyHubTest, Links) {
//     Halvern::HubEnvironment env;
//     env.WriteBuildConfig(R"({"accountAgentConfigs":[{"unityAgent":"AndroidAccountAgent",
//                              "androidAgentInfo":{"androidAgent":"GoogleAccount"}}]})");
//     auto hub = env.StartHub();
//     env.AnnounceAndroidAgents();
//     ASSERT_TRUE(env.engine.RunUntil([&] { return hub->Inited(); }));
//   }
//
// Main thread (the test's thread) only, as the engine is.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "agent_hub/agent_hub.h"
#include "platform/android/default_android_side.h"
#include "platform/android/fake_android.h"
#include "platform/engine/engine.h"
#include "testing/log_capture.h"
#include "testing/test_engine.h"

namespace Halvern {

class HubEnvironment {
 public:
  // Registers the agent classes and installs the default fake Android side with android (its
  // agents are announced only when asked: AnnounceAndroidAgents).
  explicit HubEnvironment(Platform::Android::DefaultAndroidSideOptions android = {.announce_agents = false});
  HubEnvironment(const HubEnvironment&) = delete;
  HubEnvironment& operator=(const HubEnvironment&) = delete;

  // Reinstalls the default fake Android side with options.
  Platform::Android::DefaultAndroidSide& InstallAndroid(Platform::Android::DefaultAndroidSideOptions options);
  Platform::Android::DefaultAndroidSide& Side() const { return *side_; }

  // A distro configuration whose "buildConfig" is build_config (a JSON object).
  void WriteBuildConfig(const std::string& build_config) const;
  // A whole distro configuration, for the first read of the configuration.
  void WriteGameConfig(const std::string& game_config) const;

  std::shared_ptr<AgentHub> StartHub() const { return AgentHub::Instance(); }
  // "recvAndroidAgentCreated" from the Android side, delivered.
  void AnnounceAndroidAgents();

  // The agent component on the hub's child of that name.
  template <typename T>
  std::shared_ptr<T> AgentNamed(const std::string& child) const {
    auto* object = Platform::Engine::Find("AgentHub/" + child);
    return object ? object->GetComponent<T>() : nullptr;
  }
  // The Java class of the twin of an Android agent type ("GoogleAccount").
  static std::string Twin(const std::string& type) { return "com.korvane.sdk.agent." + type + "Agent"; }
  // The calls of method made on the twin class.
  static std::vector<Platform::Android::FakeCall> TwinCalls(const std::string& type, const std::string& method) {
    return Platform::Android::FakeAndroid::Get().Calls(Twin(type), method);
  }

  Platform::Testing::TestEngine engine;
  Platform::Testing::LogCapture log;

 private:
  Platform::Android::DefaultAndroidSide* side_ = nullptr;
};

}  // namespace Halvern
