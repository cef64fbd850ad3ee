// The game backend's "SpecialItem" area: the player's special items used up or upgraded (an
// energy supply, the equipment stones, a role's upgrade item, the wish stone). Each operation
// is one POST of the client template (game_api_client.h); the replies are handed back as
// decoded.
//
//   auto energy = co_await specialItem.UseEnergySupplyAsync({.SpecialItemIDs = "supply1", .UseNum = 2});
//   bool done = co_await specialItem.EnhanceClickedAsync({.SpecialItemIDs = "stone", .SelectedEquipIDs = "e4"});
#pragma once

#include "game_api/client/game_api_client.h"
#include "game_api/progression/special_item_records.h"

namespace Korvane::Services::Emberwake {

class SpecialItemClient : public GameApiClient {
 public:
  using GameApiClient::GameApiClient;

  virtual Platform::Task<UseEnergySupplyReply> UseEnergySupplyAsync(const UseEnergySupplyArg& body,
                                                                    Platform::CancellationToken ct = {});
  // Answers with a bare boolean; false is an answer, not a failure.
  virtual Platform::Task<bool> EnhanceClickedAsync(const EquipStoneClickedArg& body,
                                                   Platform::CancellationToken ct = {});
  // Answers with a bare boolean; false is an answer, not a failure.
  virtual Platform::Task<bool> HeritageClickedAsync(const EquipStoneClickedArg& body,
                                                    Platform::CancellationToken ct = {});
  virtual Platform::Task<RoleUpgradeClickedReply> RoleUpgradeClickedAsync(const RoleUpgradeClickedArg& body,
                                                                          Platform::CancellationToken ct = {});
  virtual Platform::Task<WishStoneReply> WishStoneAsync(const WishStoneArg& body, Platform::CancellationToken ct = {});
  virtual Platform::Task<UpgradeItemReply> UpgradeItemAsync(const UpgradeItemArg& body,
                                                            Platform::CancellationToken ct = {});
  virtual Platform::Task<UpgradeAllItemReply> UpgradeAllItemAsync(const UpgradeAllItemArg& body,
                                                                  Platform::CancellationToken ct = {});
};

}  // namespace Korvane::Services::Emberwake
