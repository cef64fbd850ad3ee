// The records of the "Saga" area: the choice made at a block's saga event and its outcome.
// SagaStatusInt carries a SagaStatus as its integer (0 Success, 1 Fail, 2 HugeSuccess), passed
// through unchecked.
#pragma once

#include "records/explore_map.h"

namespace Korvane::Services::Emberwake {

struct SagaConfirmArg {
  int32_t BlockIdx = 0;
  int32_t SelectingChoice = 0;
  List<int32_t> SuccessRateList{};
};
JSON_RECORD_DECLARE(SagaConfirmArg);

struct SagaConfirmReply {
  int32_t SagaStatusInt = 0;
  std::optional<EventItem> GeneratedEventReply{};
};
JSON_RECORD_DECLARE(SagaConfirmReply);

struct OnGemClickedArg {
  int32_t BlockIdx = 0;
  int32_t SelectingChoice = 0;
  List<int32_t> SuccessRateList{};
};
JSON_RECORD_DECLARE(OnGemClickedArg);

struct OnGemClickedReply {
  int32_t GemCost = 0;
  int32_t SagaStatusInt = 0;
  std::optional<EventItem> GeneratedEventReply{};
};
JSON_RECORD_DECLARE(OnGemClickedReply);

struct WatchSagaGuaranteeAdsArg {
  int32_t BlockIdx = 0;
  int32_t SelectingChoice = 0;
};
JSON_RECORD_DECLARE(WatchSagaGuaranteeAdsArg);

struct WatchSagaGuaranteeAdsReply {
  int32_t SagaStatusInt = 0;
  std::optional<EventItem> GeneratedEventReply{};
  List<int32_t> AdsWatchedTime{};
};
JSON_RECORD_DECLARE(WatchSagaGuaranteeAdsReply);

}  // namespace Korvane::Services::Emberwake
