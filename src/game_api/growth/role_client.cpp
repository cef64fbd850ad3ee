/*
 * Turns each role operation into one call of the inherited Post, passing the area, the operation
 * name, the request record and the cancellation token. The template argument of Post picks what
 * the answer is decoded into, a reply record or a plain bool, and must agree with the method's
 * return type. The methods hold no state, check no arguments and are not coroutines themselves:
 * each returns the task Post gives it. The operation names are literals that form the route, so
 * renaming a method does not change what is called.
 */
#include "game_api/growth/role_client.h"

namespace Korvane::Services::Emberwake {

Platform::Task<RoleUpgradeReply> RoleClient::RoleUpgradeAsync(const RoleUpgradeArg& body,
                                                              Platform::CancellationToken ct) {
  // The token arrived by value, so this method owns it and can move it on instead of copying it.
  // The same holds for the methods below.
  return Post<RoleUpgradeReply>("Role", "RoleUpgrade", body, std::move(ct));
}

Platform::Task<RoleStarUpgradeReply> RoleClient::RoleStarUpgradeAsync(const RoleStarUpgradeArg& body,
                                                                      Platform::CancellationToken ct) {
  return Post<RoleStarUpgradeReply>("Role", "RoleStarUpgrade", body, std::move(ct));
}

Platform::Task<RoleResetReply> RoleClient::RoleResetAsync(const RoleResetArg& body, Platform::CancellationToken ct) {
  // The reply's bundle may be absent even when the call succeeds, and this method passes that on
  // as it is.
  return Post<RoleResetReply>("Role", "RoleReset", body, std::move(ct));
}

Platform::Task<RolePresetSaveReply> RoleClient::RolePresetSaveAsync(const RolePresetSaveArg& body,
                                                                    Platform::CancellationToken ct) {
  return Post<RolePresetSaveReply>("Role", "RolePresetSave", body, std::move(ct));
}

Platform::Task<RolePresetLoadReply> RoleClient::RolePresetLoadAsync(const RolePresetLoadArg& body,
                                                                    Platform::CancellationToken ct) {
  return Post<RolePresetLoadReply>("Role", "RolePresetLoad", body, std::move(ct));
}

Platform::Task<bool> RoleClient::RolePresetClearAsync(const RolePresetClearArg& body, Platform::CancellationToken ct) {
  // The answer is a bare JSON true or false, not an object. A decoded false is a normal result and
  // does not raise an exception, so the caller has to look at it.
  return Post<bool>("Role", "RolePresetClear", body, std::move(ct));
}

Platform::Task<bool> RoleClient::SavePresetIconAsync(const SavePresetIconArg& body, Platform::CancellationToken ct) {
  return Post<bool>("Role", "SavePresetIcon", body, std::move(ct));
}

Platform::Task<LoadRecommendEquipReply> RoleClient::LoadRecommendEquipAsync(const LoadRecommendEquipArg& body,
                                                                            Platform::CancellationToken ct) {
  // The request and the reply have lists of the same names but are separate types: the lists sent
  // are the caller's, the lists returned are the server's.
  return Post<LoadRecommendEquipReply>("Role", "LoadRecommendEquip", body, std::move(ct));
}

Platform::Task<bool> RoleClient::ChangeEquipAsync(const ChangeEquipArg& body, Platform::CancellationToken ct) {
  return Post<bool>("Role", "ChangeEquip", body, std::move(ct));
}

Platform::Task<bool> RoleClient::RemoveEquipAsync(const RemoveEquipArg& body, Platform::CancellationToken ct) {
  // EquipIdx is a value member, so a body that leaves it unset still sends "equipIdx":0 and names
  // position 0.
  return Post<bool>("Role", "RemoveEquip", body, std::move(ct));
}

Platform::Task<bool> RoleClient::RemoveAllEquipAsync(const RoleRemoveAllEquipArg& body,
                                                     Platform::CancellationToken ct) {
  // The record is called RoleRemoveAllEquipArg, but the route is /Role/RemoveAllEquip; the prefix
  // belongs to the type only. The two other remove-all operations differ in the same way.
  return Post<bool>("Role", "RemoveAllEquip", body, std::move(ct));
}

Platform::Task<bool> RoleClient::ChangeRuneAsync(const ChangeRuneArg& body, Platform::CancellationToken ct) {
  return Post<bool>("Role", "ChangeRune", body, std::move(ct));
}

Platform::Task<bool> RoleClient::RemoveRuneAsync(const RemoveRuneArg& body, Platform::CancellationToken ct) {
  // Unlike EquipIdx above, an unset RuneIDs is a text and is left out of the request altogether.
  return Post<bool>("Role", "RemoveRune", body, std::move(ct));
}

Platform::Task<bool> RoleClient::RemoveAllRuneAsync(const RoleRemoveAllRuneArg& body, Platform::CancellationToken ct) {
  return Post<bool>("Role", "RemoveAllRune", body, std::move(ct));
}

Platform::Task<bool> RoleClient::RemoveAllEquipAndRuneAsync(const RoleRemoveAllEquipAndRuneArg& body,
                                                            Platform::CancellationToken ct) {
  return Post<bool>("Role", "RemoveAllEquipAndRune", body, std::move(ct));
}

Platform::Task<bool> RoleClient::SetExtraSubskillAsync(const SetExtraSubskillArg& body,
                                                       Platform::CancellationToken ct) {
  return Post<bool>("Role", "SetExtraSubskill", body, std::move(ct));
}

Platform::Task<bool> RoleClient::RemoveExtraSubskillAsync(const RemoveExtraSubskillArg& body,
                                                          Platform::CancellationToken ct) {
  return Post<bool>("Role", "RemoveExtraSubskill", body, std::move(ct));
}

Platform::Task<bool> RoleClient::ChangeSkinAsync(const ChangeSkinArg& body, Platform::CancellationToken ct) {
  return Post<bool>("Role", "ChangeSkin", body, std::move(ct));
}

Platform::Task<PurchaseSkinReply> RoleClient::PurchaseSkinAsync(const PurchaseSkinArg& body,
                                                                Platform::CancellationToken ct) {
  // The three purchase operations have routes and reply types of their own. This is the one whose
  // reply carries TokenIDs besides the price, so the types cannot be swapped for one another.
  return Post<PurchaseSkinReply>("Role", "PurchaseSkin", body, std::move(ct));
}

Platform::Task<GemPurchaseSkinReply> RoleClient::GemPurchaseSkinAsync(const GemPurchaseSkinArg& body,
                                                                      Platform::CancellationToken ct) {
  return Post<GemPurchaseSkinReply>("Role", "GemPurchaseSkin", body, std::move(ct));
}

Platform::Task<PurchaseSkinNewReply> RoleClient::PurchaseSkinNewAsync(const PurchaseSkinNewArg& body,
                                                                      Platform::CancellationToken ct) {
  return Post<PurchaseSkinNewReply>("Role", "PurchaseSkinNew", body, std::move(ct));
}

Platform::Task<AutoEquipReply> RoleClient::AutoEquipApplyAsync(const AutoEquipArg& body,
                                                               Platform::CancellationToken ct) {
  // The records drop the "Apply" of the operation name; the route keeps it.
  return Post<AutoEquipReply>("Role", "AutoEquipApply", body, std::move(ct));
}

Platform::Task<RerollRoleTalentReply> RoleClient::RerollRoleTalentAsync(const RerollRoleTalentArg& body,
                                                                        Platform::CancellationToken ct) {
  return Post<RerollRoleTalentReply>("Role", "RerollRoleTalent", body, std::move(ct));
}

Platform::Task<LockRoleTalentReply> RoleClient::LockRoleTalentAsync(const LockRoleTalentArg& body,
                                                                    Platform::CancellationToken ct) {
  // One operation both locks and unlocks, depending on IsLock, which is sent as false when unset.
  return Post<LockRoleTalentReply>("Role", "LockRoleTalent", body, std::move(ct));
}

Platform::Task<SwapRoleTalentReply> RoleClient::SwapRoleTalentAsync(const SwapRoleTalentArg& body,
                                                                    Platform::CancellationToken ct) {
  // Both roles travel in one request and both talents come back in one reply, so the caller can
  // update the two sides together.
  return Post<SwapRoleTalentReply>("Role", "SwapRoleTalent", body, std::move(ct));
}

Platform::Task<TrackEquipReply> RoleClient::TrackEquipsAsync(const TrackEquipArg& body,
                                                             Platform::CancellationToken ct) {
  // The route has the plural, TrackEquips, while its records are named in the singular.
  return Post<TrackEquipReply>("Role", "TrackEquips", body, std::move(ct));
}
}  // namespace Korvane::Services::Emberwake
