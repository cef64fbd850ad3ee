/*
 * Forwards the dispatch-task operations to Post under one area, and hands back the task Post
 * makes. Nothing is remembered between calls: the publisher and task a team is sent to come from
 * the caller's request record.
 */
#include "game_api/progression/task_client.h"

namespace Korvane::Services::Emberwake {

namespace {
// Local to this source; other clients define a kArea of their own with another value.
constexpr const char* kArea = "Task";
}  // namespace

Platform::Task<SubmitTeamToTaskReply> TaskClient::SubmitTeamToTaskAsync(const SubmitTeamToTaskArg& body,
                                                                        Platform::CancellationToken ct) {
  return Post<SubmitTeamToTaskReply>(kArea, "SubmitTeamToTask", body, ct);
}

Platform::Task<bool> TaskClient::CallTeamBackAsync(const CallTeamBackArg& body, Platform::CancellationToken ct) {
  // Decodes a bare true or false, with no record around it.
  return Post<bool>(kArea, "CallTeamBack", body, ct);
}

Platform::Task<InitGenerateTasksReply> TaskClient::InitGenerateTasksAsync(Platform::CancellationToken ct) {
  return Post<InitGenerateTasksReply>(kArea, "InitGenerateTasks", ct);
}

Platform::Task<DropTaskReply> TaskClient::DropTaskAsync(const DropTaskArg& body, Platform::CancellationToken ct) {
  return Post<DropTaskReply>(kArea, "DropTask", body, ct);
}

Platform::Task<TaskRewardReply> TaskClient::FinishTaskAndCollectRewardAsync(const TaskRewardArg& body,
                                                                            Platform::CancellationToken ct) {
  return Post<TaskRewardReply>(kArea, "FinishTaskAndCollectReward", body, ct);
}

}  // namespace Korvane::Services::Emberwake
