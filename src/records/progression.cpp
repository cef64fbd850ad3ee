#include "records/progression.h"

#include "records/record_codec.h"

namespace Korvane::Services::Emberwake {

GAME_RECORD_DEFINE(Achievement, Progress, RewardTaken);
GAME_RECORD_DEFINE(SevenDaysAchievement, Progress, RewardTaken);
GAME_RECORD_DEFINE(SevenDaysExoticAchievement, Progress, RewardTaken);
GAME_RECORD_DEFINE(Task, IDs, PublisherIDs, PlayerRoleList, ExpectFinishTime, LevelRequire);
GAME_RECORD_DEFINE(GuildCustomize, UnlockedGuildSkins, UnlockedSteward, CurrentGuildSkin, CurrentSteward);

}  // namespace Korvane::Services::Emberwake
