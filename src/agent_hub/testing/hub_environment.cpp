#include "agent_hub/testing/hub_environment.h"

#include "agent_hub/agents/agent_linker.h"
#include "agent_hub/config/config_crypt_file.h"
#include "platform/base/files.h"

namespace Halvern {

HubEnvironment::HubEnvironment(Platform::Android::DefaultAndroidSideOptions android) {
  Agent::AgentLinker::RegisterAgentClasses();
  InstallAndroid(std::move(android));
}

Platform::Android::DefaultAndroidSide& HubEnvironment::InstallAndroid(
    Platform::Android::DefaultAndroidSideOptions options) {
  side_ = &Platform::Android::InstallDefaultAndroidSide(std::move(options));
  return *side_;
}

void HubEnvironment::WriteBuildConfig(const std::string& build_config) const {
  WriteGameConfig(R"({"id":"1001","name":"Test","distro":{"id":"d1","buildConfig":)" + build_config + "}}");
}

void HubEnvironment::WriteGameConfig(const std::string& game_config) const {
  Platform::Files::WriteAtomic(engine.StreamingPath() + "/distroConfig.bytes",
                               Config::ConfigCryptFile::Encrypt(game_config, Config::ConfigFileKind::Distro));
}

void HubEnvironment::AnnounceAndroidAgents() {
  side_->AnnounceAgents();
  engine.RunFrames(1);
}

}  // namespace Halvern
