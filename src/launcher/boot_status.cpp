/*
 * Holds the one boot status of the process and its event. Update changes the status in place and
 * then raises the event, so Current already shows the new values when a listener runs.
 */
#include "launcher/boot_status.h"

#include "platform/base/process_state.h"

namespace Korvane::Launcher {
namespace {

struct State {
  BootStatus status;
  Platform::Event<const BootStatus&> changed;
};

State& Get() {
  static State* state = new State;
  return *state;
}

// A reset drops the subscribers along with the status, so watchers must subscribe again
// afterwards.
const bool registered = Platform::ProcessState::Register(
    "launcher.boot_status",
    [] {
      Get().status = BootStatus{};
      Get().changed.Clear();
    },
    Platform::ProcessState::kFeatures);

}  // namespace

const char* ToString(BootState state) noexcept {
  switch (state) {
    case BootState::Running: return "Running";
    case BootState::InGame: return "InGame";
    case BootState::GameLogicLoaded: return "GameLogicLoaded";
    case BootState::StoppedAtPrompt: return "StoppedAtPrompt";
    case BootState::Stalled: return "Stalled";
  }
  // Reached only by a value outside the enumeration.
  return "Running";
}

const BootStatus& BootStatus::Current() {
  (void)registered;
  return Get().status;
}

Platform::Event<const BootStatus&>& BootStatus::Changed() { return Get().changed; }

void BootStatus::Update(const std::function<void(BootStatus&)>& change) {
  change(Get().status);
  // Listeners get a copy, so one that calls Update itself does not alter what the remaining
  // listeners of this round are given.
  BootStatus copy = Get().status;
  Get().changed.Raise(copy);
}

}  // namespace Korvane::Launcher
