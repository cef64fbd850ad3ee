/*
 * Makes the JSON codecs for the saga event's three request and reply pairs. A member that is
 * missing from its list here would not travel, so a new field needs both the struct and this list.
 */
#include "game_api/adventure/saga_records.h"

#include "records/record_codec.h"

namespace Korvane::Services::Emberwake {

GAME_RECORD_DEFINE(SagaConfirmArg, BlockIdx, SelectingChoice, SuccessRateList);
GAME_RECORD_DEFINE(SagaConfirmReply, SagaStatusInt, GeneratedEventReply);
GAME_RECORD_DEFINE(OnGemClickedArg, BlockIdx, SelectingChoice, SuccessRateList);
GAME_RECORD_DEFINE(OnGemClickedReply, GemCost, SagaStatusInt, GeneratedEventReply);
GAME_RECORD_DEFINE(WatchSagaGuaranteeAdsArg, BlockIdx, SelectingChoice);
GAME_RECORD_DEFINE(WatchSagaGuaranteeAdsReply, SagaStatusInt, GeneratedEventReply, AdsWatchedTime);

}  // namespace Korvane::Services::Emberwake
