// The demo's real-name check, after the sign-in, through the facade's real-name client: the
// sandbox holds no identity for the new guest, so the China-mainland form opens and the player
// types a name and an adult's identity-card number and confirms, as on a device.
//
//   auto lines = co_await RealNameTour();     // on the main thread, once the player is signed in
#pragma once

#include <string>
#include <vector>

#include "platform/async/task.h"

namespace Korvane::Demo {

// "[real-name] ..." lines; the last says whether the check passed.
Platform::Task<std::vector<std::string>> RealNameTour(bool* ok);

}  // namespace Korvane::Demo
