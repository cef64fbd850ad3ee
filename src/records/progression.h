// Achievements (three records of one shape), tasks and the guild hall's look.
#pragma once

#include "records/game_record.h"

namespace Korvane::Services::Emberwake {

struct Achievement {
  int32_t Progress = 0;
  int32_t RewardTaken = 0;
};
JSON_RECORD_DECLARE(Achievement);

struct SevenDaysAchievement {
  int32_t Progress = 0;
  int32_t RewardTaken = 0;
};
JSON_RECORD_DECLARE(SevenDaysAchievement);

struct SevenDaysExoticAchievement {
  int32_t Progress = 0;
  int32_t RewardTaken = 0;
};
JSON_RECORD_DECLARE(SevenDaysExoticAchievement);

struct Task {
  Text IDs{};
  Text PublisherIDs{};
  List<std::string> PlayerRoleList{};
  Text ExpectFinishTime{};
  int32_t LevelRequire = 0;
};
JSON_RECORD_DECLARE(Task);

struct GuildCustomize {
  List<std::string> UnlockedGuildSkins{};
  List<std::string> UnlockedSteward{};
  Text CurrentGuildSkin{};
  Text CurrentSteward{};
};
JSON_RECORD_DECLARE(GuildCustomize);

}  // namespace Korvane::Services::Emberwake
