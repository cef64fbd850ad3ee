#include "agent_hub/config/unity_states.h"

#include "agent_hub/util/crypt_settings.h"
#include "agent_hub/util/file_util.h"
#include "agent_hub/util/json_util.h"

namespace Halvern::Config {

std::string UnityStates::SavePath() { return FileUtil::InternalPersistentPath() + "/unity_state"; }

std::string UnityStates::SecretKey() { return CryptSettings::DistroKey(); }

UnityStates UnityStates::GetStates() {
  if (auto loaded = JsonUtil::LoadJsonWithCrypt<UnityStates>(SavePath(), SecretKey())) return std::move(*loaded);
  UnityStates fresh;
  fresh.ClearStates();
  return fresh;
}

void UnityStates::SaveStates() const { JsonUtil::SaveJsonWithCrypt(*this, SavePath(), SecretKey()); }

void UnityStates::ClearStates() {
  States.clear();
  SaveStates();
}

}  // namespace Halvern::Config
