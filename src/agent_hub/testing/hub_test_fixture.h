// Test support for the hub, agent and wrapper tests (header only; nothing in the libraries uses
// it). A headless engine with its folders in a temp folder, the default fake Android side, the
// agent classes registered, and distro configurations written as the app ships them: the
// build-configuration JSON encrypted into the streaming assets' "distroConfig.bytes".
//
//   class MyTest : public HubFixture {};
//   TEST_F(MyTest, Links) {
//     WriteBuildConfig(R"({"accountAgentConfigs":[{"unityAgent":"AndroidAccountAgent",
//                          "androidAgentInfo":{"androidAgent":"GoogleAccount"}}]})");
//     auto hub = StartHub();
//     AnnounceAndroidAgents();
//     ASSERT_TRUE(engine_.RunUntil([&] { return hub->Inited(); }));
//   }
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "agent_hub/agent_hub.h"
#include "agent_hub/agents/agent_linker.h"
#include "agent_hub/config/config_crypt_file.h"
#include "agent_hub/config/sdk_config_manager.h"
#include "agent_hub/util/throttle_utils.h"
#include "platform/android/default_android_side.h"
#include "platform/engine/engine.h"
#include "testing/log_capture.h"
#include "testing/test_engine.h"

namespace Halvern {

class HubFixture : public ::testing::Test {
 protected:
  HubFixture() {
    Agent::AgentLinker::RegisterAgentClasses();
    Config::SdkConfigManager::gameConfig(nullptr);
    InstallAndroid({.announce_agents = false});
  }
  ~HubFixture() override {
    ThrottleUtils::RemoveThrottleMethod("LoadAd");
    Config::SdkConfigManager::gameConfig(nullptr);
  }

  // Reinstalls the default fake Android side with options.
  Platform::Android::DefaultAndroidSide& InstallAndroid(Platform::Android::DefaultAndroidSideOptions options) {
    side_ = &Platform::Android::InstallDefaultAndroidSide(std::move(options));
    return *side_;
  }

  // A distro configuration whose "buildConfig" is build_config (a JSON object), or without one.
  void WriteBuildConfig(const std::string& build_config) {
    WriteGameConfig(R"({"id":"1001","name":"Test","distro":{"id":"d1","buildConfig":)" + build_config + "}}");
  }
  void WriteGameConfig(const std::string& game_config) {
    std::ofstream(engine_.StreamingPath() + "/distroConfig.bytes", std::ios::binary | std::ios::trunc)
        << Config::ConfigCryptFile::Encrypt(game_config, Config::ConfigFileKind::Distro);
    Config::SdkConfigManager::gameConfig(nullptr);
  }

  std::shared_ptr<AgentHub> StartHub() { return AgentHub::Instance(); }
  // "recvAndroidAgentCreated" from the Android side, delivered.
  void AnnounceAndroidAgents() {
    side_->AnnounceAgents();
    engine_.RunFrames(1);
  }
  // The agent component on the hub's child of that name.
  template <typename T>
  std::shared_ptr<T> AgentNamed(const std::string& child) {
    auto* object = Platform::Engine::Find("AgentHub/" + child);
    return object ? object->GetComponent<T>() : nullptr;
  }
  static std::string Twin(const std::string& type) { return "com.korvane.sdk.agent." + type + "Agent"; }
  // The calls of method made on the twin class.
  static std::vector<Platform::Android::FakeCall> TwinCalls(const std::string& type, const std::string& method) {
    return Platform::Android::FakeAndroid::Get().Calls(Twin(type), method);
  }

  Platform::Testing::TestEngine engine_;
  Platform::Testing::LogCapture log_;
  Platform::Android::DefaultAndroidSide* side_ = nullptr;
};

}  // namespace Halvern
