// The launcher's one-button prompts: what each shows, what its button does and how long the
// button stays inert.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Korvane::Launcher {

enum class PromptType : int32_t {
  TimeOut = 0,
  AppVersionDismatch = 1,
  ServerDown = 2,
  ServerOverload = 3,
  BundleDownloadError = 4,
  UpdatePackageError = 5,
  NeedUpdateAPK = 6,
  // Shows the panel with the message, label and button left from before.
  UnknownError = 7,
};
const char* ToString(PromptType type) noexcept;

enum class PromptAction { ForceQuit, ClosePrompt, UpdateAPK };

struct PromptContent {
  std::string_view message;
  std::string_view label;
  PromptAction action;
  // Seconds the button stays inert; 0 for none.
  int countdown;
};

// The content of members 0 to 6; nullopt for UnknownError and any other value.
std::optional<PromptContent> ContentOf(PromptType type);

}  // namespace Korvane::Launcher
