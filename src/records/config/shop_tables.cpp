#include "records/config/shop_tables.h"

#include "records/record_codec.h"

namespace Korvane::Services::Emberwake {

GAME_CONFIG_RECORD_DEFINE(PaymentEntry, Id, ProductId, IOS_Id, Type, Name, Currency, Cost, RefreshPeriod,
                          PurchaseLimit, DiscountRate, Reward1Type, Reward1, Reward1Num, Reward2Type, Reward2,
                          Reward2Num, Reward3Type, Reward3, Reward3Num, Reward4Type, Reward4, Reward4Num, ResetTime);
GAME_CONFIG_RECORD_DEFINE(TimeLimitGiftEntry, Id, IDs, Level, Price, Free1Content, Free1Value, Pay1Content, Pay1Value,
                          Pay2Content, Pay2Value, Pay3Content, Pay3Value, Free2Content, Free2Value, Duration);
GAME_CONFIG_RECORD_DEFINE(GambleshopEntry, Id, IDs, Level, Weight, Type, Content, Num);
GAME_CONFIG_RECORD_DEFINE(ExoticShopEntry, Id, ActicityIDs, ExoticMapIDs, UniqueIDs, StartTime, EndTime,
                          IsFirstReveal);
GAME_CONFIG_RECORD_DEFINE(ExoticEventEntry, Id, ActicityIDs, OriginMapIDs, UniqueIDs, ExoticMapIDs, StartTime,
                          EndTime, IsFirstReveal);
GAME_CONFIG_RECORD_DEFINE(SummonEntry, Id, IDs, Name, Step, IsUsual, StartTime, EndTime);
GAME_CONFIG_RECORD_DEFINE(SkinSummonEntry, Id, IDs, Name, Step, IsUsual, UpStartTime, UpEndTime, ShopStartTime,
                          ShopEndTime);

}  // namespace Korvane::Services::Emberwake
