// The records of the "Task" area: the player's dispatch tasks, to which a team of roles is sent.
// A request names its task by TaskIDs and TaskPublisherIDs (a Task's IDs and PublisherIDs);
// the two stand in a different order in different records, as the backend writes them.
#pragma once

#include "records/progression.h"
#include "records/reward_bundle.h"

namespace Korvane::Services::Emberwake {

struct SubmitTeamToTaskArg {
  Text TaskPublisherIDs{};
  Text TaskIDs{};
  List<std::string> PlayerRoleList{};
};
JSON_RECORD_DECLARE(SubmitTeamToTaskArg);

struct SubmitTeamToTaskReply {
  Text ExpectFinishTime{};
};
JSON_RECORD_DECLARE(SubmitTeamToTaskReply);

struct CallTeamBackArg {
  Text TaskPublisherIDs{};
  Text TaskIDs{};
};
JSON_RECORD_DECLARE(CallTeamBackArg);

struct InitGenerateTasksReply {
  List<Task> TaskList{};
};
JSON_RECORD_DECLARE(InitGenerateTasksReply);

// TaskIDs first, unlike CallTeamBackArg.
struct DropTaskArg {
  Text TaskIDs{};
  Text TaskPublisherIDs{};
};
JSON_RECORD_DECLARE(DropTaskArg);

struct DropTaskReply {
  std::optional<Task> NewTask{};
  int32_t TaskDropTimes = 0;
};
JSON_RECORD_DECLARE(DropTaskReply);

// The request of FinishTaskAndCollectRewardAsync.
struct TaskRewardArg {
  Text TaskIDs{};
  Text TaskPublisherIDs{};
};
JSON_RECORD_DECLARE(TaskRewardArg);

// The reply of FinishTaskAndCollectRewardAsync.
struct TaskRewardReply {
  std::optional<Emberwake::RewardBundle> RewardBundle{};
  List<Task> TaskList{};
  std::optional<Task> NewTask{};
};
JSON_RECORD_DECLARE(TaskRewardReply);

}  // namespace Korvane::Services::Emberwake
