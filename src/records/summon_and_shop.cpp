#include "records/summon_and_shop.h"

#include "records/record_codec.h"

namespace Korvane::Services::Emberwake {

GAME_RECORD_DEFINE(SummonRecord, SummonType, RoleIDs, TimeStamp);
GAME_RECORD_DEFINE(PoolInfomation, SummonPoint, UpRoles, SummonRecord);
GAME_RECORD_DEFINE(SummonResultInfo, RoleIDs, IsNew, InitialStepInt);
GAME_RECORD_DEFINE(ExoticEvent, OriginMapIDs, OriginMapName, ExoticMapIDs, ExoticMapName, UniqueIDs, StartTime,
                   EndTime, IsFirstReveal, TimeLegal);
GAME_RECORD_DEFINE(ExoticShop, ExoticMapIDs, ExoticMapName, UniqueIDs, StartTime, EndTime, IsFirstReveal, TimeLegal);
GAME_RECORD_DEFINE(ExoticProduct, IDs, Remain, Price, Heritage);
GAME_RECORD_DEFINE(DiscountPkgInfo, ProductId, PurchasedNum, LastRefreshTime);
GAME_RECORD_DEFINE(TimeLimitGiftInfo, IDs, EndTime, Purchased);

}  // namespace Korvane::Services::Emberwake
