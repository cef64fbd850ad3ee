// The records of the "Alchemy" area: a timed alchemy started, claimed, and skipped at a cost or
// after an advert. AlchemyEndTime is the server's text, handed on unparsed; FreshAlchemyTime is
// a date-time that keeps the offset it was sent with.
#pragma once

#include "records/reward_bundle.h"

namespace Korvane::Services::Emberwake {

struct StartAlchemyArg {
  List<StringInt32Tuple> AlchemyIDList{};
};
JSON_RECORD_DECLARE(StartAlchemyArg);

struct StartAlchemyReply {
  std::optional<RewardBundle> AlchemyResult{};
  Text AlchemyEndTime{};
  // "2024-05-01T12:00:00+08:00"; may be left out (the minimum date-time, offset 0), never null.
  Platform::DateTime FreshAlchemyTime{};
};
JSON_RECORD_DECLARE(StartAlchemyReply);

struct ClaimAlchemyRewardReply {
  std::optional<Emberwake::RewardBundle> RewardBundle{};
};
JSON_RECORD_DECLARE(ClaimAlchemyRewardReply);

struct SkipAlchemyReply {
  int32_t Cost = 0;
  Text AlchemyEndTime{};
};
JSON_RECORD_DECLARE(SkipAlchemyReply);

struct WatchSkipAlchemyAdsReply {
  Text AlchemyEndTime{};
};
JSON_RECORD_DECLARE(WatchSkipAlchemyAdsReply);

}  // namespace Korvane::Services::Emberwake
