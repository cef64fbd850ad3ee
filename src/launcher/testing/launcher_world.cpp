/*
 * Prepares the process for a launcher test, then loads the scene and runs frames until the boot
 * reaches a given point. Progress is read from the global BootStatus, which is why each load
 * resets it first.
 */
#include "launcher/testing/launcher_world.h"

#include "agent_hub/agents/agent_linker.h"
#include "platform/engine/engine.h"
#include "service_core/testing/core_environment.h"

namespace Korvane::Launcher::Testing {

LauncherWorld::LauncherWorld(Platform::Testing::TestEngine& engine, const std::string& distro_config)
    : engine_(engine) {
  android = &Platform::Android::InstallDefaultAndroidSide({.announce_agents = false});
  Services::Core::Testing::CoreEnvironment::LoadConfig(engine, distro_config);
  // The boot's start-up hook makes the hub, and with it the distro's agents.
  Halvern::Agent::AgentLinker::RegisterAgentClasses();
  RegisterLauncherScene();
  // The factory shares ownership of the fake made with this world; assigning another object to
  // services later does not change what the launcher gets.
  auto shared = services;
  GetAssetBundleNew::SetServicesFactory([shared] { return shared; });
}

GetAssetBundleNew& LauncherWorld::Load(const std::function<void(GetAssetBundleNew&)>& configure) {
  // A boot that ended before does not count for this one.
  BootStatus::Update([](BootStatus& s) { s = BootStatus{.step = "loading"}; });
  if (!Platform::Engine::LoadScene(kLauncherScene))
    throw Platform::InvalidOperationException("The launcher scene did not load.");
  auto launcher = Launcher();
  if (!launcher) throw Platform::InvalidOperationException("The launcher scene has no launcher.");
  // The reference returned below does not own the launcher, so it is valid only while the scene
  // keeps it.
  if (configure) configure(*launcher);
  return *launcher;
}

std::shared_ptr<GetAssetBundleNew> LauncherWorld::Launcher() const {
  return Platform::Engine::FindObjectOfType<GetAssetBundleNew>();
}

bool LauncherWorld::RunUntilEnded(double seconds) {
  return engine_.RunUntil([] { return BootStatus::Current().Ended(); }, {.seconds = seconds});
}

bool LauncherWorld::RunUntilStep(const std::string& step, double seconds) {
  // Only the current step is compared, so a step already passed is not found.
  return engine_.RunUntil([&] { return BootStatus::Current().step == step; }, {.seconds = seconds});
}

}  // namespace Korvane::Launcher::Testing
