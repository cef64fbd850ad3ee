// A small state record of the kit, kept encrypted under the distro key in the app's internal
// files directory ("unity_state"). A file that is missing or does not decrypt is replaced by a
// fresh, saved record.
#pragma once

#include <string>

#include "agent_hub/config/config_rules.h"
#include "platform/json/ordered_map.h"
#include "platform/json/record.h"

namespace Halvern::Config {

struct UnityStates {
  bool NeedAgreePrivatePolicy = false;
  bool HasAgreePrivatePolicy = false;
  Platform::OrderedMap<std::string, std::string> States{};

  // FileUtil::InternalPersistentPath() joined with "unity_state".
  static std::string SavePath();
  // The distro key.
  static std::string SecretKey();

  // The stored record; never raises: when nothing loads, a new record is cleared (and so
  // saved) and returned.
  static UnityStates GetStates();
  // Writes the record to SavePath as a crypt file under SecretKey.
  void SaveStates() const;
  // Empties States, then saves.
  void ClearStates();
};
CONFIG_RECORD(UnityStates, NeedAgreePrivatePolicy, HasAgreePrivatePolicy, States);

}  // namespace Halvern::Config
