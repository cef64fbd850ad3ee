/*
 * Gives the codec the member lists of the CommonData records. The member names also set the JSON
 * names, with the first letter lowered: RoleID travels as "roleID", so renaming a member changes
 * what is sent or read.
 */
#include "game_api/player/common_data_records.h"

#include "records/record_codec.h"

namespace Korvane::Services::Emberwake {

GAME_RECORD_DEFINE(ChangeHeaderAvatarArg, RoleID);
GAME_RECORD_DEFINE(ChangeHeaderAvatarReply, CurrentRoleIDs);
GAME_RECORD_DEFINE(UnlockMapArg, BlockName);
GAME_RECORD_DEFINE(UnlockMapPromptArg, Idx);
GAME_RECORD_DEFINE(GetLoginRewardReply, MonthlyPassBundle, LoginBundle, CanGetLoginReward, LoginRewardIndex,
                   LoginRotationCount);
GAME_RECORD_DEFINE(DailyRefreshActionsReply, PublicSummonTags, LoginRewardIndex, LoginRotationCount);
GAME_RECORD_DEFINE(WeeklyRefreshActionsReply, ChallengerTeams, Dungeon);
GAME_RECORD_DEFINE(FinishQuestionnaireReply, Bundle);

}  // namespace Korvane::Services::Emberwake
