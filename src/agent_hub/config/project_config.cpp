#include "agent_hub/config/project_config.h"

#include <mutex>

#include "agent_hub/util/crypt_settings.h"
#include "agent_hub/util/file_util.h"
#include "agent_hub/util/json_util.h"
#include "platform/engine/application.h"

namespace Halvern::Config {
namespace {

struct Holder {
  std::mutex mu;
  std::shared_ptr<ProjectConfig> config;
};

Holder& Held() {
  static Holder* holder = new Holder;
  return *holder;
}

}  // namespace

std::string ProjectConfig::Path() { return Platform::Application::StreamingAssetsPath() + "/project.bytes"; }

std::shared_ptr<ProjectConfig> ProjectConfig::config() {
  auto& held = Held();
  {
    std::lock_guard lock(held.mu);
    if (held.config) return held.config;
  }
  // Loaded outside the lock: the load logs, and a log listener may read the configuration.
  std::shared_ptr<ProjectConfig> loaded;
  std::string path = Path();
  if (FileUtil::Exists(path)) {
    if (auto read = JsonUtil::LoadJsonWithCrypt<ProjectConfig>(path, CryptSettings::ProjectKey()))
      loaded = std::make_shared<ProjectConfig>(std::move(*read));
  }
  std::lock_guard lock(held.mu);
  if (!held.config) held.config = std::move(loaded);
  return held.config;
}

void ProjectConfig::config(std::shared_ptr<ProjectConfig> value) {
  auto& held = Held();
  std::lock_guard lock(held.mu);
  held.config = std::move(value);
}

}  // namespace Halvern::Config
