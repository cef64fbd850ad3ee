#include "agent_hub/config/project_config.h"

#include "agent_hub/config/lazy_held.h"
#include "agent_hub/util/crypt_settings.h"
#include "agent_hub/util/file_util.h"
#include "agent_hub/util/json_util.h"
#include "platform/base/process_state.h"
#include "platform/engine/application.h"

namespace Halvern::Config {
namespace {

LazyHeld<ProjectConfig>& Held() {
  static auto* held = new LazyHeld<ProjectConfig>;
  return *held;
}

const bool registered =
    Platform::ProcessState::Register("agent_hub.project_config", [] { Held().Set(nullptr); });

}  // namespace

std::string ProjectConfig::Path() { return Platform::Application::StreamingAssetsPath() + "/project.bytes"; }

std::shared_ptr<ProjectConfig> ProjectConfig::ReadFile() {
  std::string path = Path();
  if (!FileUtil::Exists(path)) return nullptr;
  auto read = JsonUtil::LoadJsonWithCrypt<ProjectConfig>(path, CryptSettings::ProjectKey());
  return read ? std::make_shared<ProjectConfig>(std::move(*read)) : nullptr;
}

std::shared_ptr<ProjectConfig> ProjectConfig::config() { return Held().Get(&ReadFile); }

void ProjectConfig::config(std::shared_ptr<ProjectConfig> value) { Held().Set(std::move(value)); }

}  // namespace Halvern::Config
