#include "records/config/progression_tables.h"

#include "records/record_codec.h"

namespace Korvane::Services::Emberwake {

GAME_CONFIG_RECORD_DEFINE(AchievementEntry, Id, IDs, Name, Step, Type, Hidden, Description, Requirement, RewardType,
                          Reward, RewardNum);
GAME_CONFIG_RECORD_DEFINE(ActivityEntry, Id, IDs, Name, Type, Duration, StartTime, EndTime, Description);
GAME_CONFIG_RECORD_DEFINE(TaskEntry, Id, IDs, Name, TaskStep, Weight, Reward, Time, CRolePossi, BRolePossi,
                          ARolePossi, SRolePossi);
GAME_CONFIG_RECORD_DEFINE(BattlePassQuestEntry, Id, IDs, Type, Tag, Description, RequireNum, Exp, SkinInvitation,
                          Energy);
GAME_CONFIG_RECORD_DEFINE(BattlePassRewardEntry, Id, Level, BaseRewardType, BaseReward, BaseRewardNum,
                          ExtraReward1Type, ExtraReward1, ExtraReward1Num, ExtraReward2Type, ExtraReward2,
                          ExtraReward2Num);
GAME_CONFIG_RECORD_DEFINE(SevenDaysEntry, Id, IDs, Days, Type, Name, UniqueIDs, Num, CreditRequirement, Currency,
                          Cost, OriginalPrice, Reward1Type, Reward1, Reward1Num, Reward2Type, Reward2, Reward2Num,
                          DiscountRate);
GAME_CONFIG_RECORD_DEFINE(SevenDaysExoticEntry, Id, IDs, Days, Type, Name, UniqueIDs, Num, CreditRequirement,
                          Currency, Cost, OriginalPrice, Reward1Type, Reward1, Reward1Num, Reward2Type, Reward2,
                          Reward2Num, DiscountRate);
GAME_CONFIG_RECORD_DEFINE(FunctionunlockEntry, Id, Difficulty, Title, Content);
GAME_CONFIG_RECORD_DEFINE(IntroductionEntry, Id, Title, I2Name, Location, Contents, FrameName);
GAME_CONFIG_RECORD_DEFINE(GuildcustomizeEntry, Id, IDs, Name, Step, Type, Description, Fish);

}  // namespace Korvane::Services::Emberwake
