/*
 * Gives the task requests and replies their JSON codecs. A member list also sets the order
 * written: TaskPublisherIDs leads when a team is sent or called back, TaskIDs when a task is
 * dropped or finished.
 */
#include "game_api/progression/task_records.h"

#include "records/record_codec.h"

namespace Korvane::Services::Emberwake {

GAME_RECORD_DEFINE(SubmitTeamToTaskArg, TaskPublisherIDs, TaskIDs, PlayerRoleList);
GAME_RECORD_DEFINE(SubmitTeamToTaskReply, ExpectFinishTime);
GAME_RECORD_DEFINE(CallTeamBackArg, TaskPublisherIDs, TaskIDs);
GAME_RECORD_DEFINE(InitGenerateTasksReply, TaskList);
GAME_RECORD_DEFINE(DropTaskArg, TaskIDs, TaskPublisherIDs);
GAME_RECORD_DEFINE(DropTaskReply, NewTask, TaskDropTimes);
GAME_RECORD_DEFINE(TaskRewardArg, TaskIDs, TaskPublisherIDs);
GAME_RECORD_DEFINE(TaskRewardReply, RewardBundle, TaskList, NewTask);

}  // namespace Korvane::Services::Emberwake
