#include "facade/testing/facade_environment.h"

#include <gtest/gtest.h>

#include "agent_hub/agents/agent_linker.h"
#include "agent_hub/config/sdk_config_manager.h"
#include "platform/base/settings.h"
#include "platform/http/http_client.h"

namespace Generated::KorvaneSdkClient::Testing {

FacadeEnvironment::FacadeEnvironment(Platform::Testing::TestEngine& engine, FacadeSetup setup) : engine_(engine) {
  Halvern::Agent::AgentLinker::RegisterAgentClasses();
  android_ = &Platform::Android::InstallDefaultAndroidSide(setup.android);
  Korvane::Services::Core::Testing::CoreEnvironment::LoadConfig(engine, setup.game_config);
  KorvaneService::DefineSettings();
  Platform::Settings::Override(KorvaneService::kGameBackendEndpointSetting, setup.endpoint);
  if (!setup.push_broker.empty()) Platform::Settings::Override(KorvaneService::kPushBrokerSetting, setup.push_broker);
  Platform::Http::HostOverrides::Set(kBackendHost, "127.0.0.1");
}

FacadeEnvironment::~FacadeEnvironment() {
  Shutdown();
  Platform::Http::HostOverrides::Remove(kBackendHost);
  Platform::Settings::ClearOverride(KorvaneService::kGameBackendEndpointSetting);
  Platform::Settings::ClearOverride(KorvaneService::kPushBrokerSetting);
  Halvern::Config::SdkConfigManager::gameConfig(nullptr);
}

std::shared_ptr<KorvaneService> FacadeEnvironment::Boot() {
  auto boot = KorvaneService::Bootstrap(ClientLanguage::ChineseSimplified);
  EXPECT_TRUE(engine_.RunUntil([&] { return boot.IsCompleted(); })) << "Bootstrap did not end";
  if (!boot.IsCompletedSuccessfully()) {
    ADD_FAILURE() << "Bootstrap failed: " << Platform::DescribeException(boot.Exception());
    return nullptr;
  }
  return boot.Result();
}

void FacadeEnvironment::Connect(const std::string& base_url) {
  KorvaneService::GetSdk()->HttpClient->SetBaseAddress(base_url + "/");
}

void FacadeEnvironment::Shutdown() {
  auto done = KorvaneService::Shutdown();
  EXPECT_TRUE(engine_.RunUntil([&] { return done.IsCompleted(); })) << "the facade did not shut down";
}

}  // namespace Generated::KorvaneSdkClient::Testing
