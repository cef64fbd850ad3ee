// The mailed items that the mail feature's attachment poll hands to the game through
// SdkEvents::OnMialClaim. The game logic produces them; nothing here exchanges them with a
// service, so they have no JSON form.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Korvane::MailService::V1 {

struct PlatformGameItemProperty {
  std::optional<std::string> Id{};
  std::optional<std::string> Value{};
};

struct PlatformGameItem {
  std::optional<std::string> Id{};
  int64_t Count = 0;
  std::optional<std::vector<PlatformGameItemProperty>> Properties{};
  std::optional<std::string> Extra{};
  std::optional<std::string> MinVersion{};
};

struct ClaimedPlatformGameItems {
  std::optional<std::string> Id{};
  std::optional<std::vector<PlatformGameItem>> PlatformGameItems{};
};

}  // namespace Korvane::MailService::V1
