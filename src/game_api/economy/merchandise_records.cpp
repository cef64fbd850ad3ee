/*
 * Gives the JSON codec the member list of each merchandise record, in declared order.
 */
#include "game_api/economy/merchandise_records.h"

#include "records/record_codec.h"

namespace Korvane::Services::Emberwake {

GAME_RECORD_DEFINE(InitMerchandiseArg, BlockIdx, IsExploreBlock);
GAME_RECORD_DEFINE(InitMerchandiseReply, MerchandiseList);
GAME_RECORD_DEFINE(FreshMerchandiseArg, BlockIdx, IsExploreBlock);
// Same member as InitMerchandiseReply, yet a record of its own, so a decoding failure reports the
// name of this operation's reply.
GAME_RECORD_DEFINE(FreshMerchandiseReply, MerchandiseList);
GAME_RECORD_DEFINE(PurchaseMerchandiseArg, MerchandiseIDs, FunctionBlockIdx, IsExploreBlock);
GAME_RECORD_DEFINE(PurchaseMerchandiseReply, Bundle, PriceNum);
GAME_RECORD_DEFINE(GambleShopPurchaseArg, FunctionBlockIdx, IsExploreBlock);
GAME_RECORD_DEFINE(GambleShopPurchaseReply, Bundle, GambleResultList, PriceNum);

}  // namespace Korvane::Services::Emberwake
