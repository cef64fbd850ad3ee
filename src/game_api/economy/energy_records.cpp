/*
 * Ties the energy request and replies to their JSON form by listing each record's members, in the
 * order their structs declare them.
 */
#include "game_api/economy/energy_records.h"

#include "records/record_codec.h"

namespace Korvane::Services::Emberwake {

GAME_RECORD_DEFINE(PurchaseEnergyArg, CurrentTime);
GAME_RECORD_DEFINE(PurchaseEnergyReply, Energy, GemCost, EnergyDailyPurchaseTime, LastEnergyRefreshTime);
GAME_RECORD_DEFINE(FreshEnergyTimerReply, Energy, LastEnergyRefreshTime);
GAME_RECORD_DEFINE(WatchEnergySupplyAdsReply, Energy, LastEnergyRefreshTime, AdsWatchedTime);

}  // namespace Korvane::Services::Emberwake
