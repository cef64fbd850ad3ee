// Records of the "Summon" area: role, skin and public summons, their refreshes, the pools'
// exchanges, skin exchange points and the up-role change.
#pragma once

#include "records/reward_bundle.h"
#include "records/summon_and_shop.h"

namespace Korvane::Services::Emberwake {

struct ChangeUpRoleArg {
  int32_t CurrentPool = 0;
  // One text for several roles; the tests send "role_1;role_2". When absent, the key is left out
  // of the request.
  Text SelectingRoleIDs{};
};
JSON_RECORD_DECLARE(ChangeUpRoleArg);

struct ChangeUpRoleReply {
  // The type is qualified because the member has the same name and would otherwise clash with it
  // inside the struct. It is empty when the reply leaves the pool out or gives null.
  std::optional<Emberwake::PoolInfomation> PoolInfomation{};
  int32_t Shards = 0;
};
JSON_RECORD_DECLARE(ChangeUpRoleReply);

struct SummonExchangeArg {
  int32_t CurrentPool = 0;
};
JSON_RECORD_DECLARE(SummonExchangeArg);

struct SummonExchangeReply {
  int32_t ShardCount = 0;
  int32_t SummonPoint = 0;
  // An empty list and an absent one are different states: [] is written back as [], a missing list
  // is not written at all.
  List<SummonResultInfo> SummonResultList{};
};
JSON_RECORD_DECLARE(SummonExchangeReply);

struct SkinSummonExchangeArg {
  Text RoleIDs{};
};
JSON_RECORD_DECLARE(SkinSummonExchangeArg);

struct SkinSummonExchangeReply {
  int32_t SummonPointCost = 0;
  int32_t CurrentSummonPoint = 0;
  List<SummonResultInfo> SummonResultList{};
};
JSON_RECORD_DECLARE(SkinSummonExchangeReply);

struct SkinExchangePointPurchaseArg {
  Text SpecialItemIDs{};
  // Sent even at its default, as {"currentNum":0}, unlike the text above it, which is dropped when
  // absent.
  int32_t CurrentNum = 0;
};
JSON_RECORD_DECLARE(SkinExchangePointPurchaseArg);

struct SkinExchangePointPurchaseReply {
  int32_t SummonPointCost = 0;
  int32_t CurrentSummonPoint = 0;
  std::optional<Emberwake::RewardBundle> RewardBundle{};
};
JSON_RECORD_DECLARE(SkinExchangePointPurchaseReply);

// The request of both the role and the skin summon.
struct SummonArg {
  // Must be set by the caller: the default is not left out but sent as {"summonCount":0}.
  int32_t SummonCount = 0;
};
JSON_RECORD_DECLARE(SummonArg);

struct SummonReply {
  // Like the other plain numbers here, it reads as 0 when missing, so a caller can't tell a
  // missing cost from a cost of zero; a null fails the reply.
  int32_t GemConsume = 0;
  int32_t InvitationConsume = 0;
  int32_t TotalGem = 0;
  List<SummonResultInfo> ResultList{};
  int32_t GenericShardCount = 0;
  int32_t TotalGenericShardCount = 0;
  bool UsedFirstBundleSummon = false;
  int32_t CurPoolSummonPoint = 0;
};
JSON_RECORD_DECLARE(SummonReply);

// Its first two members stand in the other order than SummonReply's.
struct SummonSkinReply {
  int32_t InvitationConsume = 0;
  int32_t GemConsume = 0;
  List<SummonResultInfo> ResultList{};
  int32_t SkinShardCount = 0;
  int32_t CurPoolSummonPoint = 0;
};
JSON_RECORD_DECLARE(SummonSkinReply);

struct PublicSummonArg {
  // Left absent, the request is {}; set to an empty list, it is {"selectedTags":[]}.
  List<std::string> SelectedTags{};
};
JSON_RECORD_DECLARE(PublicSummonArg);

struct PublicSummonReply {
  int32_t GenericShardCount = 0;
  int32_t TotalGenericShardCount = 0;
  List<SummonResultInfo> SummonResultList{};
};
JSON_RECORD_DECLARE(PublicSummonReply);

struct FreshSpecialSummonArg {
  int32_t CurrentPool = 0;
};
JSON_RECORD_DECLARE(FreshSpecialSummonArg);

struct FreshSpecialSummonReply {
  int32_t Shards = 0;
};
JSON_RECORD_DECLARE(FreshSpecialSummonReply);

struct FreshPublicSummonReply {
  // Stays absent if the reply has no such key, so check for that before reading the tags.
  List<std::string> PublicSummonTags{};
};
JSON_RECORD_DECLARE(FreshPublicSummonReply);

}  // namespace Korvane::Services::Emberwake
