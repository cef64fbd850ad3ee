// Where the boot is, readable from outside the launcher (tests, the demo, a support screen):
// the boot stops in several places without telling the player more than an animated tip, and
// this is how everyone else can tell.
//
//   auto watch = BootStatus::Changed().Subscribe([](const BootStatus& s) { ... });
//   if (BootStatus::Current().state == BootState::InGame) ...
//
// Process-wide (the launcher scene goes when the game scene comes); main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "launcher/prompt_type.h"
#include "platform/base/event.h"

namespace Korvane::Launcher {

enum class BootState {
  Running,
  // The game scene is open.
  InGame,
  // The game logic is loaded and the launcher was told not to enter the game.
  GameLogicLoaded,
  // The boot went no further after a prompt.
  StoppedAtPrompt,
  // The boot went no further and no prompt tells the player why.
  Stalled,
};
const char* ToString(BootState state) noexcept;

struct BootStatus {
  BootState state = BootState::Running;
  // The step under way or last reached ("services", "privacy gate", "version check",
  // "Main: download", ...).
  std::string step{};
  // The prompt on screen, if any (a prompt may show while the boot goes on).
  std::optional<PromptType> prompt{};
  // Why the boot stopped, for StoppedAtPrompt and Stalled.
  std::string reason{};
  // The download under way.
  int32_t files_done = 0, files_total = 0;
  int64_t bytes_done = 0, bytes_total = 0;

  bool Ended() const { return state != BootState::Running; }

  static const BootStatus& Current();
  static Platform::Event<const BootStatus&>& Changed();
  // Changes the current status and raises Changed.
  static void Update(const std::function<void(BootStatus&)>& change);
};

}  // namespace Korvane::Launcher
