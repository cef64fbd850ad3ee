// The progression, task and activity tables: achievements, activities, tasks, the battle
// pass, the seven-day events, function unlocks, introductions and guild customisation.
// One row record per table; columns in the backend's order, which is also the written order.
#pragma once

#include "records/game_record.h"

namespace Korvane::Services::Emberwake {

struct AchievementEntry {
  Text Id{};
  Text IDs{};
  Text Name{};
  Text Step{};
  Text Type{};
  int32_t Hidden = 0;
  Text Description{};
  Text Requirement{};
  Text RewardType{};
  Text Reward{};
  Text RewardNum{};
};
JSON_RECORD_DECLARE(AchievementEntry);

struct ActivityEntry {
  Text Id{};
  Text IDs{};
  Text Name{};
  Text Type{};
  int32_t Duration = 0;
  Text StartTime{};
  Text EndTime{};
  Text Description{};
};
JSON_RECORD_DECLARE(ActivityEntry);

struct TaskEntry {
  Text Id{};
  Text IDs{};
  Text Name{};
  Text TaskStep{};
  int32_t Weight = 0;
  Text Reward{};
  int32_t Time = 0;
  Text CRolePossi{};
  Text BRolePossi{};
  Text ARolePossi{};
  Text SRolePossi{};
};
JSON_RECORD_DECLARE(TaskEntry);

struct BattlePassQuestEntry {
  Text Id{};
  Text IDs{};
  Text Type{};
  Text Tag{};
  Text Description{};
  int32_t RequireNum = 0;
  int32_t Exp = 0;
  int32_t SkinInvitation = 0;
  int32_t Energy = 0;
};
JSON_RECORD_DECLARE(BattlePassQuestEntry);

struct BattlePassRewardEntry {
  Text Id{};
  int32_t Level = 0;
  Text BaseRewardType{};
  Text BaseReward{};
  int32_t BaseRewardNum = 0;
  Text ExtraReward1Type{};
  Text ExtraReward1{};
  int32_t ExtraReward1Num = 0;
  Text ExtraReward2Type{};
  Text ExtraReward2{};
  int32_t ExtraReward2Num = 0;
};
JSON_RECORD_DECLARE(BattlePassRewardEntry);

struct SevenDaysEntry {
  Text Id{};
  Text IDs{};
  Text Days{};
  Text Type{};
  Text Name{};
  Text UniqueIDs{};
  int32_t Num = 0;
  int32_t CreditRequirement = 0;
  Text Currency{};
  int32_t Cost = 0;
  int32_t OriginalPrice = 0;
  Text Reward1Type{};
  Text Reward1{};
  int32_t Reward1Num = 0;
  Text Reward2Type{};
  Text Reward2{};
  int32_t Reward2Num = 0;
  float DiscountRate = 0;
};
JSON_RECORD_DECLARE(SevenDaysEntry);

// The same columns as SevenDaysEntry; each table keeps a row type of its own.
struct SevenDaysExoticEntry {
  Text Id{};
  Text IDs{};
  Text Days{};
  Text Type{};
  Text Name{};
  Text UniqueIDs{};
  int32_t Num = 0;
  int32_t CreditRequirement = 0;
  Text Currency{};
  int32_t Cost = 0;
  int32_t OriginalPrice = 0;
  Text Reward1Type{};
  Text Reward1{};
  int32_t Reward1Num = 0;
  Text Reward2Type{};
  Text Reward2{};
  int32_t Reward2Num = 0;
  float DiscountRate = 0;
};
JSON_RECORD_DECLARE(SevenDaysExoticEntry);

struct FunctionunlockEntry {
  Text Id{};
  int32_t Difficulty = 0;
  Text Title{};
  Text Content{};
};
JSON_RECORD_DECLARE(FunctionunlockEntry);

struct IntroductionEntry {
  Text Id{};
  Text Title{};
  Text I2Name{};
  Text Location{};
  Text Contents{};
  Text FrameName{};
};
JSON_RECORD_DECLARE(IntroductionEntry);

struct GuildcustomizeEntry {
  Text Id{};
  Text IDs{};
  Text Name{};
  Text Step{};
  Text Type{};
  Text Description{};
  int32_t Fish = 0;
};
JSON_RECORD_DECLARE(GuildcustomizeEntry);

}  // namespace Korvane::Services::Emberwake
