// The game backend's "Task" area: dispatch tasks generated, a team of roles sent on one and
// called back, a task dropped, and a finished task's reward collected. Each operation is one
// POST of the client template (game_api_client.h); the replies are handed back as decoded.
//
//   auto tasks = co_await task.InitGenerateTasksAsync();
//   auto sent = co_await task.SubmitTeamToTaskAsync({.TaskPublisherIDs = "p1", .TaskIDs = "t1",
//                                                    .PlayerRoleList = std::vector<std::optional<std::string>>{"r1"}});
//
// Inside the namespace, Task is the dispatch-task record: the awaitable is Platform::Task.
#pragma once

#include "game_api/client/game_api_client.h"
#include "game_api/progression/task_records.h"

namespace Korvane::Services::Emberwake {

class TaskClient : public GameApiClient {
 public:
  using GameApiClient::GameApiClient;

  virtual Platform::Task<SubmitTeamToTaskReply> SubmitTeamToTaskAsync(const SubmitTeamToTaskArg& body,
                                                                      Platform::CancellationToken ct = {});
  // Answers with a bare boolean; false is an answer, not a failure.
  virtual Platform::Task<bool> CallTeamBackAsync(const CallTeamBackArg& body, Platform::CancellationToken ct = {});
  // Without a request record.
  virtual Platform::Task<InitGenerateTasksReply> InitGenerateTasksAsync(Platform::CancellationToken ct = {});
  virtual Platform::Task<DropTaskReply> DropTaskAsync(const DropTaskArg& body, Platform::CancellationToken ct = {});
  virtual Platform::Task<TaskRewardReply> FinishTaskAndCollectRewardAsync(const TaskRewardArg& body,
                                                                          Platform::CancellationToken ct = {});
};

}  // namespace Korvane::Services::Emberwake
