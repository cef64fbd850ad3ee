// The demo's real-name check, after the sign-in, through the facade's real-name client: the
// sandbox holds no identity for the new guest, so the China-mainland form opens and the player
// types a name and an adult's identity-card number and confirms, as on a device. The
// anti-addiction check follows, with the poller's first heartbeat.
//
//   auto lines = co_await RealNameTour();     // on the main thread, once the player is signed in
#pragma once

#include <string>
#include <vector>

#include "platform/async/task.h"

namespace Korvane::Demo {

// "[real-name] ..." lines; the last says whether the check passed.
Platform::Task<std::vector<std::string>> RealNameTour(bool* ok);

// The anti-addiction check that follows a passed real-name check, then the poller's first
// session heartbeat to the identity-check service: "[anti-addiction] ..." lines.
Platform::Task<std::vector<std::string>> AntiAddictionTour(bool* ok);

}  // namespace Korvane::Demo
