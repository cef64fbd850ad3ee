// After the guest sign-in, the demo's player makes a password account through the account
// window: signs out of the guest session, asks to sign in, opens the phone registration,
// types the number, confirms it, reads the code the sandbox "sent" (the sandbox's test
// mailbox), types it and a password, registers, and signs in with the new account. The
// window's text outline is printed at each step (the outline masks the password).
//
//   AccountWindowTour tour({.backend_port = port});
//   Platform::Engine::Run(60, [&] { return !tour.Done(); });
//   for (const auto& line : tour.Lines()) std::cout << line << "\n";
//
// Started on the main thread after the boot; it presses the window's controls the way a
// player's taps do, so a control the player could not use fails the tour.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/async/task.h"

namespace Korvane::Demo {

struct AccountWindowTourOptions {
  // The sandbox on 127.0.0.1, whose mailbox holds the code.
  int backend_port = 0;
  std::string number = "13800138000";
  std::string password = "demo-pass1";
  // The longest wait for one step, in seconds of frame time.
  double step_seconds = 20;
};

struct AccountWindowTourState;

class AccountWindowTour {
 public:
  explicit AccountWindowTour(AccountWindowTourOptions options);
  bool Done() const;
  // True when the account was registered and signed in.
  bool Succeeded() const;
  // "[window] ..." lines, the outlines indented below them, or what failed.
  std::vector<std::string> Lines() const;

 private:
  std::shared_ptr<AccountWindowTourState> state_;
  Platform::Task<void> tour_;
};

}  // namespace Korvane::Demo
