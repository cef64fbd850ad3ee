/*
 * Names the JSON members of each Summon record for the record codec, matching the structs in
 * summon_records.h. A member missing from its line would be unknown to the macro, so struct and
 * line have to change together.
 */
#include "game_api/economy/summon_records.h"

#include "records/record_codec.h"

namespace Korvane::Services::Emberwake {

GAME_RECORD_DEFINE(ChangeUpRoleArg, CurrentPool, SelectingRoleIDs);
// The key in the tests is "poolInfomation", spelled like the member, so correcting the spelling
// here would no longer match the replies.
GAME_RECORD_DEFINE(ChangeUpRoleReply, PoolInfomation, Shards);
GAME_RECORD_DEFINE(SummonExchangeArg, CurrentPool);
GAME_RECORD_DEFINE(SummonExchangeReply, ShardCount, SummonPoint, SummonResultList);
GAME_RECORD_DEFINE(SkinSummonExchangeArg, RoleIDs);
GAME_RECORD_DEFINE(SkinSummonExchangeReply, SummonPointCost, CurrentSummonPoint, SummonResultList);
GAME_RECORD_DEFINE(SkinExchangePointPurchaseArg, SpecialItemIDs, CurrentNum);
GAME_RECORD_DEFINE(SkinExchangePointPurchaseReply, SummonPointCost, CurrentSummonPoint, RewardBundle);
GAME_RECORD_DEFINE(SummonArg, SummonCount);
GAME_RECORD_DEFINE(SummonReply, GemConsume, InvitationConsume, TotalGem, ResultList, GenericShardCount,
                   TotalGenericShardCount, UsedFirstBundleSummon, CurPoolSummonPoint);
// The order follows the struct's own, which differs from SummonReply's; lookup in the tests goes
// by key, not by position.
GAME_RECORD_DEFINE(SummonSkinReply, InvitationConsume, GemConsume, ResultList, SkinShardCount, CurPoolSummonPoint);
GAME_RECORD_DEFINE(PublicSummonArg, SelectedTags);
GAME_RECORD_DEFINE(PublicSummonReply, GenericShardCount, TotalGenericShardCount, SummonResultList);
GAME_RECORD_DEFINE(FreshSpecialSummonArg, CurrentPool);
GAME_RECORD_DEFINE(FreshSpecialSummonReply, Shards);
GAME_RECORD_DEFINE(FreshPublicSummonReply, PublicSummonTags);

}  // namespace Korvane::Services::Emberwake
