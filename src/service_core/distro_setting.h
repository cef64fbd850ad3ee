// The platform's settings for the running distro ("Distro/Setting"), fetched once at start-up.
// Every member may be absent (then its default); a JSON null is refused.
#pragma once

#include <optional>
#include <string>

#include "service_core/rest/service_record.h"

namespace Korvane::Services::Core {

struct DistroSetting {
  // Carried; nothing acts on the login pair.
  bool AllowLogin = true;
  std::optional<std::string> LoginDenyMessage{};
  // False: the password sign-in's registration is turned off with NewPlayerDenyMessage.
  bool AllowNewPlayer = true;
  std::optional<std::string> NewPlayerDenyMessage{};
};
SERVICE_RECORD(DistroSetting, AllowLogin, (LoginDenyMessage, With<NonNull>), AllowNewPlayer,
               (NewPlayerDenyMessage, With<NonNull>));

}  // namespace Korvane::Services::Core
