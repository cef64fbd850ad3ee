// The game backend's "CommonData" area: changing the header avatar, the login reward, unlocking
// a map and its prompt, the daily, weekly, fortnightly and monthly refreshes and the
// questionnaire reward. Each operation is one POST of the client template (game_api_client.h);
// the client neither reads nor changes the save.
//
//   auto login = co_await commonData.GetLoginRewardAsync();
//   if (login.LoginBundle) Grant(*login.LoginBundle);
//   bool unlocked = co_await commonData.UnlockMapAsync({.BlockName = "block_3"});
#pragma once

#include "game_api/client/game_api_client.h"
#include "game_api/player/common_data_records.h"

namespace Korvane::Services::Emberwake {

class CommonDataClient : public GameApiClient {
 public:
  using GameApiClient::GameApiClient;

  virtual Platform::Task<ChangeHeaderAvatarReply> ChangeHeaderAvatarAsync(const ChangeHeaderAvatarArg& body,
                                                                          Platform::CancellationToken ct = {});
  virtual Platform::Task<GetLoginRewardReply> GetLoginRewardAsync(Platform::CancellationToken ct = {});
  virtual Platform::Task<bool> UnlockMapAsync(const UnlockMapArg& body, Platform::CancellationToken ct = {});
  virtual Platform::Task<bool> UnlockMapPromptAsync(const UnlockMapPromptArg& body,
                                                    Platform::CancellationToken ct = {});
  virtual Platform::Task<DailyRefreshActionsReply> DailyRefreshActionsAsync(Platform::CancellationToken ct = {});
  virtual Platform::Task<WeeklyRefreshActionsReply> WeeklyRefreshActionsAsync(Platform::CancellationToken ct = {});
  virtual Platform::Task<bool> FortnightRefreshActionsAsync(Platform::CancellationToken ct = {});
  virtual Platform::Task<bool> MonthlyRefreshActionsAsync(Platform::CancellationToken ct = {});
  virtual Platform::Task<FinishQuestionnaireReply> FinishQuestionnaireAsync(Platform::CancellationToken ct = {});
};

}  // namespace Korvane::Services::Emberwake
