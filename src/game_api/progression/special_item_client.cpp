/*
 * Forwards the special-item operations to Post under one area, each with its request record, and
 * returns the task Post makes without awaiting it. No function here checks the request or looks at
 * the reply, so numbers such as UseNum and ItemConsumeNum are handed on as the caller set them.
 */
#include "game_api/progression/special_item_client.h"

namespace Korvane::Services::Emberwake {

namespace {
constexpr const char* kArea = "SpecialItem";
}  // namespace

Platform::Task<UseEnergySupplyReply> SpecialItemClient::UseEnergySupplyAsync(const UseEnergySupplyArg& body,
                                                                             Platform::CancellationToken ct) {
  return Post<UseEnergySupplyReply>(kArea, "UseEnergySupply", body, ct);
}

Platform::Task<bool> SpecialItemClient::EnhanceClickedAsync(const EquipStoneClickedArg& body,
                                                            Platform::CancellationToken ct) {
  // HeritageClickedAsync has the same request record and the same bool reply, so only the
  // operation name tells the two calls apart. The compiler would not notice the names swapped.
  return Post<bool>(kArea, "EnhanceClicked", body, ct);
}

Platform::Task<bool> SpecialItemClient::HeritageClickedAsync(const EquipStoneClickedArg& body,
                                                             Platform::CancellationToken ct) {
  return Post<bool>(kArea, "HeritageClicked", body, ct);
}

Platform::Task<RoleUpgradeClickedReply> SpecialItemClient::RoleUpgradeClickedAsync(const RoleUpgradeClickedArg& body,
                                                                                   Platform::CancellationToken ct) {
  return Post<RoleUpgradeClickedReply>(kArea, "RoleUpgradeClicked", body, ct);
}

Platform::Task<WishStoneReply> SpecialItemClient::WishStoneAsync(const WishStoneArg& body,
                                                                 Platform::CancellationToken ct) {
  return Post<WishStoneReply>(kArea, "WishStone", body, ct);
}

Platform::Task<UpgradeItemReply> SpecialItemClient::UpgradeItemAsync(const UpgradeItemArg& body,
                                                                     Platform::CancellationToken ct) {
  // The single upgrade sends AfterItemNum and gets only AfterItemIDs back, whereas
  // UpgradeAllItemAsync sends just the item and gets both in its reply.
  return Post<UpgradeItemReply>(kArea, "UpgradeItem", body, ct);
}

Platform::Task<UpgradeAllItemReply> SpecialItemClient::UpgradeAllItemAsync(const UpgradeAllItemArg& body,
                                                                           Platform::CancellationToken ct) {
  return Post<UpgradeAllItemReply>(kArea, "UpgradeAllItem", body, ct);
}

}  // namespace Korvane::Services::Emberwake
