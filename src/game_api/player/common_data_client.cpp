/*
 * Sends the player's common-data operations through the inherited Post. The template argument
 * fixes what the reply is decoded into, and a body is passed just where the operation has a
 * request record. The methods keep no state and return the task without looking at its result, so
 * applying a reply and ordering the calls are left to the caller.
 */
#include "game_api/player/common_data_client.h"

namespace Korvane::Services::Emberwake {

Platform::Task<ChangeHeaderAvatarReply> CommonDataClient::ChangeHeaderAvatarAsync(const ChangeHeaderAvatarArg& body,
                                                                                  Platform::CancellationToken ct) {
  return Post<ChangeHeaderAvatarReply>("CommonData", "ChangeHeaderAvatar", body, ct);
}

Platform::Task<GetLoginRewardReply> CommonDataClient::GetLoginRewardAsync(Platform::CancellationToken ct) {
  return Post<GetLoginRewardReply>("CommonData", "GetLoginReward", ct);
}

// The whole reply is one JSON boolean, so false arrives as an ordinary result that the caller has
// to check.
Platform::Task<bool> CommonDataClient::UnlockMapAsync(const UnlockMapArg& body, Platform::CancellationToken ct) {
  return Post<bool>("CommonData", "UnlockMap", body, ct);
}

Platform::Task<bool> CommonDataClient::UnlockMapPromptAsync(const UnlockMapPromptArg& body,
                                                            Platform::CancellationToken ct) {
  return Post<bool>("CommonData", "UnlockMapPrompt", body, ct);
}

Platform::Task<DailyRefreshActionsReply> CommonDataClient::DailyRefreshActionsAsync(Platform::CancellationToken ct) {
  return Post<DailyRefreshActionsReply>("CommonData", "DailyRefreshActions", ct);
}

Platform::Task<WeeklyRefreshActionsReply> CommonDataClient::WeeklyRefreshActionsAsync(
    Platform::CancellationToken ct) {
  return Post<WeeklyRefreshActionsReply>("CommonData", "WeeklyRefreshActions", ct);
}

// Unlike the daily and weekly refreshes, this one and the monthly one bring back no record, so the
// reply holds no new values to apply.
Platform::Task<bool> CommonDataClient::FortnightRefreshActionsAsync(Platform::CancellationToken ct) {
  return Post<bool>("CommonData", "FortnightRefreshActions", ct);
}

Platform::Task<bool> CommonDataClient::MonthlyRefreshActionsAsync(Platform::CancellationToken ct) {
  return Post<bool>("CommonData", "MonthlyRefreshActions", ct);
}

Platform::Task<FinishQuestionnaireReply> CommonDataClient::FinishQuestionnaireAsync(Platform::CancellationToken ct) {
  return Post<FinishQuestionnaireReply>("CommonData", "FinishQuestionnaire", ct);
}

}  // namespace Korvane::Services::Emberwake
