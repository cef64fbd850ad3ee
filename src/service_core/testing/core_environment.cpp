/*
 * Builds a service core on a configuration that takes the encrypted-file route instead of being
 * handed in directly. The constructor loads it and gives the same object to the core; Connect then
 * runs the engine until the core's HTTP transport exists. The loaded configuration also sits in
 * static state, which the destructor clears.
 */
#include "service_core/testing/core_environment.h"

#include <fstream>

#include "agent_hub/agents/agent_linker.h"
#include "agent_hub/config/config_crypt_file.h"
#include "agent_hub/config/sdk_config_manager.h"
#include "platform/base/errors.h"

namespace Korvane::Services::Core::Testing {

CoreEnvironment::CoreEnvironment(Platform::Testing::TestEngine& engine, CoreSetup setup) : engine_(engine) {
  Halvern::Agent::AgentLinker::RegisterAgentClasses();
  android_ = &Platform::Android::InstallDefaultAndroidSide(setup.android);
  config_ = LoadConfig(engine, setup.game_config);
  core_ = std::make_unique<KorvaneServiceCore>(setup.endpoint, setup.language, config_);
}

// Runs before the members are destroyed, so core_ still exists while the manager lets go of the
// configuration, and config_ keeps the object alive.
CoreEnvironment::~CoreEnvironment() { Halvern::Config::SdkConfigManager::gameConfig(nullptr); }

std::shared_ptr<Halvern::Config::GameConfig> CoreEnvironment::LoadConfig(Platform::Testing::TestEngine& engine,
                                                                         const std::string& game_config) {
  // The temporary stream is flushed and closed when this statement ends, so the file is complete
  // before the load.
  std::ofstream(engine.StreamingPath() + "/distroConfig.bytes", std::ios::binary | std::ios::trunc)
      << Halvern::Config::ConfigCryptFile::Encrypt(game_config, Halvern::Config::ConfigFileKind::Distro);
  // Drops the configuration of an earlier load, so the next call reads the file just written.
  Halvern::Config::SdkConfigManager::gameConfig(nullptr);
  auto config = Halvern::Config::SdkConfigManager::gameConfig();
  if (!config) throw Platform::InvalidOperationException("The test's distro configuration does not load.");
  return config;
}

std::shared_ptr<Platform::Http::HttpClient> CoreEnvironment::Connect(const std::string& base_url) {
  const auto& transport = core_->Client().Client().transport();
  if (!engine_.RunUntil([&] { return transport.IsCompleted(); }))
    throw Platform::TimeoutException("The transport was not made.");
  auto http = core_->Client().Client().AsHttpClient();
  // The slash is added here, so base_url comes without one.
  http->SetBaseAddress(base_url + "/");
  return core_->Context()->PrepareHttpClient(http);
}

}  // namespace Korvane::Services::Core::Testing
