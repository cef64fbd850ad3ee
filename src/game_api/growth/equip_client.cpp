/*
 * Sends the Equip operations through GameApiClient's Post and returns its task unchanged. The area
 * and operation name given to each call form the route, so they must stay as the backend spells
 * them.
 */
#include "game_api/growth/equip_client.h"

namespace Korvane::Services::Emberwake {

Platform::Task<EquipUpgradeReply> EquipClient::OnEquipUpgradeAsync(const EquipUpgradeArg& body,
                                                                   Platform::CancellationToken ct) {
  // The token is the method's own copy and is not used again, so it can be moved on.
  return Post<EquipUpgradeReply>("Equip", "OnEquipUpgrade", body, std::move(ct));
}

Platform::Task<EquipUpgradeAllReply> EquipClient::EquipUpgradeAllAsync(Platform::CancellationToken ct) {
  return Post<EquipUpgradeAllReply>("Equip", "EquipUpgradeAll", std::move(ct));
}

Platform::Task<ExchangeEquipReply> EquipClient::ExchangeEquipAsync(const ExchangeEquipArg& body,
                                                                   Platform::CancellationToken ct) {
  return Post<ExchangeEquipReply>("Equip", "ExchangeEquip", body, std::move(ct));
}

}  // namespace Korvane::Services::Emberwake
