// The demo's purchase, after the sign-in, through the facade's payment feature: the orders an
// earlier run left are restored and delivered first (so a second run over the same device gives
// nothing twice), then the products are listed and the first one is bought through the distro's
// channel pay agent over the fake Android side, claimed with the sandbox's pay service and its
// items delivered. The channel's own notice to the pay service (server to server) is played by
// the sandbox's "/Sandbox/Pay/MarkPaid" route when the channel reports the payment.
//
//   PurchaseTour tour(side);                 // on the main thread, once the player is signed in
//   ... frames until tour.Done() ...
//   for (auto& line : tour.Lines()) std::cout << line << "\n";
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/android/default_android_side.h"
#include "platform/async/task.h"

namespace Korvane::Demo {

class PurchaseTour {
 public:
  explicit PurchaseTour(Platform::Android::DefaultAndroidSide& side);
  bool Done() const;
  // True when the restore, the listing and the purchase succeeded and the items were delivered.
  bool Succeeded() const;
  // "[pay] restore: ...", "[pay] product: ...", "[pay] bought ...", "[pay] delivered ...", or
  // what failed.
  std::vector<std::string> Lines() const;

 private:
  std::shared_ptr<bool> ok_;
  Platform::Task<std::vector<std::string>> tour_;
};

}  // namespace Korvane::Demo
