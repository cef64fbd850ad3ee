/*
 * Sends the task operations through an OperationTable, which checks the route, the request body
 * and the decoded reply of a row as JSON values. Since that comparison is blind to member order, a
 * second test compares exact written text, and a third gives replies with wrong types that must
 * end in the undecodable-reply failure.
 */
#include "game_api/progression/task_client.h"

#include <gtest/gtest.h>

#include "game_api/testing/record_checks.h"
#include "platform/json/json.h"

namespace Korvane::Services::Emberwake::Testing {
namespace {

using C = TaskClient;

// Serves both as a list item and as a single nested task in the replies below. Its members hold
// values other than their defaults, so one lost on the way through the record changes the JSON and
// fails the row.
const std::string kTask =
    R"({"iDs":"t1","publisherIDs":"guild_master","playerRoleList":["r1","r2"],)"
    R"("expectFinishTime":"2026-12-28 10:00:00","levelRequire":12})";

TEST(TaskClientTest, EveryOperationCarriesItsRecords) {
  OperationTable table;
  // A Row with four texts or fewer picks the overload without a request record, as for
  // InitGenerateTasks, whose single JSON text is the reply.
  table.Check({
      Row(&C::SubmitTeamToTaskAsync, "Task", "SubmitTeamToTask",
          R"({"taskPublisherIDs":"guild_master","taskIDs":"t1","playerRoleList":["r1","r2"]})",
          R"({"expectFinishTime":"2026-12-28 10:00:00"})"),
      Row(&C::CallTeamBackAsync, "Task", "CallTeamBack", R"({"taskPublisherIDs":"guild_master","taskIDs":"t1"})",
          "false"),
      Row(&C::InitGenerateTasksAsync, "Task", "InitGenerateTasks", R"({"taskList":[)" + kTask + "," + kTask + "]}"),
      Row(&C::DropTaskAsync, "Task", "DropTask", R"({"taskIDs":"t1","taskPublisherIDs":"guild_master"})",
          R"({"newTask":)" + kTask + R"(,"taskDropTimes":2})"),
      Row(&C::FinishTaskAndCollectRewardAsync, "Task", "FinishTaskAndCollectReward",
          R"({"taskIDs":"t1","taskPublisherIDs":"guild_master"})",
          R"({"rewardBundle":)" + kRewardBundle + R"(,"taskList":[)" + kTask + R"(],"newTask":)" + kTask + "}"),
  });
  // A present empty list stays a list, not an absent one.
  table.Check({
      Row(&C::FinishTaskAndCollectRewardAsync, "Task", "FinishTaskAndCollectReward", "{}", R"({"taskList":[]})"),
  });
}

// The two task texts stand in opposite orders in the call-back and the drop requests.
TEST(TaskClientTest, RequestsKeepTheirOwnMemberOrder) {
  // An empty but present role list is written as [], while members never set are left out, so a
  // default record gives {}.
  ExpectWritten({
      {Platform::Json::Write(CallTeamBackArg{.TaskPublisherIDs = "p", .TaskIDs = "t"}),
       R"({"taskPublisherIDs":"p","taskIDs":"t"})"},
      {Platform::Json::Write(DropTaskArg{.TaskIDs = "t", .TaskPublisherIDs = "p"}),
       R"({"taskIDs":"t","taskPublisherIDs":"p"})"},
      {Platform::Json::Write(TaskRewardArg{.TaskIDs = "t", .TaskPublisherIDs = "p"}),
       R"({"taskIDs":"t","taskPublisherIDs":"p"})"},
      {Platform::Json::Write(SubmitTeamToTaskArg{
           .TaskPublisherIDs = "p", .TaskIDs = "t", .PlayerRoleList = std::vector<std::optional<std::string>>{}}),
       R"({"taskPublisherIDs":"p","taskIDs":"t","playerRoleList":[]})"},
      {Platform::Json::Write(SubmitTeamToTaskArg{}), "{}"},
      {Platform::Json::Write(CallTeamBackArg{}), "{}"},
  });
}

TEST(TaskClientTest, NullNumbersAndNonBooleansMakeTheReplyUndecodable) {
  OperationTable table;
  // The failure names the outermost reply type even when the bad value lies deeper: a null
  // levelRequire inside a task is reported as InitGenerateTasksReply. CallTeamBack replies with a
  // bare boolean, hence "bool".
  ExpectUndecodable(table, {
      {Row(&C::DropTaskAsync, "Task", "DropTask", "{}", R"({"taskDropTimes":null})"), kRecords + "DropTaskReply"},
      {Row(&C::InitGenerateTasksAsync, "Task", "InitGenerateTasks", R"({"taskList":[{"levelRequire":null}]})"),
       kRecords + "InitGenerateTasksReply"},
      {Row(&C::FinishTaskAndCollectRewardAsync, "Task", "FinishTaskAndCollectReward", "{}",
           R"({"newTask":{"levelRequire":"high"}})"),
       kRecords + "TaskRewardReply"},
      {Row(&C::CallTeamBackAsync, "Task", "CallTeamBack", "{}", "null"), "bool"},
  });
}

}  // namespace
}  // namespace Korvane::Services::Emberwake::Testing
