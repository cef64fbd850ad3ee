// The game backend's "Role" area: the player's roles on the server. Growth (level, star,
// reset), presets and their icons, putting equipment and runes on and off, extra sub-skills,
// skins, automatic equipping, talents and equipment tracking. Each operation is one POST to
// "/Role/" + its name without "Async", answered by its reply record or by the boolean the
// server sends (a bool reply the server leaves empty fails; it is no answer).
//
//   RoleClient role("", shared_http_client);
//   RoleUpgradeReply up = co_await role.RoleUpgradeAsync({.RoleIDs = "r1", .IngredientSelection = {{3, 4}}});
//   bool worn = co_await role.ChangeSkinAsync({.RoleIDs = "r1", .IDs = "skin7"});
//
// Failures, threads and hooks are GameApiClient's.
#pragma once

#include "game_api/client/game_api_client.h"
#include "game_api/growth/role_records.h"

namespace Korvane::Services::Emberwake {

// Adds typed operations to GameApiClient and no data of its own; construction is the base's,
// through the inherited constructors. The operations are virtual, so a derived class can replace
// them one by one. A default argument is taken from the static type of the call, so an override
// that is to be callable without a token must repeat "= {}". A request built inside the call lives
// until the end of the full expression, so awaiting in that same statement, as in the usage above,
// keeps it alive throughout.
class RoleClient : public GameApiClient {
 public:
  using GameApiClient::GameApiClient;

  // The cost comes back by ingredient key: {"exp_potion":2,"gold_ore":5} means two of one and five
  // of the other, with the gold counted separately in GoldCost.
  virtual Platform::Task<RoleUpgradeReply> RoleUpgradeAsync(const RoleUpgradeArg& body,
                                                            Platform::CancellationToken ct = {});
  virtual Platform::Task<RoleStarUpgradeReply> RoleStarUpgradeAsync(const RoleStarUpgradeArg& body,
                                                                    Platform::CancellationToken ct = {});
  // Bundle is optional and is absent when the server sends null or leaves it out, so test it
  // before reading; Gem is then still valid.
  virtual Platform::Task<RoleResetReply> RoleResetAsync(const RoleResetArg& body, Platform::CancellationToken ct = {});
  // Saving answers with PresetEquip and PresetRune, loading with EquipIDsList and RuneIDsList.
  // Each of these lists can be absent, which differs from empty.
  virtual Platform::Task<RolePresetSaveReply> RolePresetSaveAsync(const RolePresetSaveArg& body,
                                                                  Platform::CancellationToken ct = {});
  virtual Platform::Task<RolePresetLoadReply> RolePresetLoadAsync(const RolePresetLoadArg& body,
                                                                  Platform::CancellationToken ct = {});
  // Takes an index and no role id, unlike saving and loading.
  virtual Platform::Task<bool> RolePresetClearAsync(const RolePresetClearArg& body,
                                                    Platform::CancellationToken ct = {});
  virtual Platform::Task<bool> SavePresetIconAsync(const SavePresetIconArg& body, Platform::CancellationToken ct = {});
  virtual Platform::Task<LoadRecommendEquipReply> LoadRecommendEquipAsync(const LoadRecommendEquipArg& body,
                                                                          Platform::CancellationToken ct = {});
  virtual Platform::Task<bool> ChangeEquipAsync(const ChangeEquipArg& body, Platform::CancellationToken ct = {});
  // An unset EquipIdx is sent as 0, so fill it in even when only the role seems to matter.
  virtual Platform::Task<bool> RemoveEquipAsync(const RemoveEquipArg& body, Platform::CancellationToken ct = {});
  virtual Platform::Task<bool> RemoveAllEquipAsync(const RoleRemoveAllEquipArg& body,
                                                   Platform::CancellationToken ct = {});
  // Needs the rune's id and its position; removing a rune takes the id alone.
  virtual Platform::Task<bool> ChangeRuneAsync(const ChangeRuneArg& body, Platform::CancellationToken ct = {});
  virtual Platform::Task<bool> RemoveRuneAsync(const RemoveRuneArg& body, Platform::CancellationToken ct = {});
  virtual Platform::Task<bool> RemoveAllRuneAsync(const RoleRemoveAllRuneArg& body,
                                                  Platform::CancellationToken ct = {});
  virtual Platform::Task<bool> RemoveAllEquipAndRuneAsync(const RoleRemoveAllEquipAndRuneArg& body,
                                                          Platform::CancellationToken ct = {});
  // RoleIDs and SelectedRoleIDs are both role ids of the same type, so the compiler will not
  // notice if they are exchanged.
  virtual Platform::Task<bool> SetExtraSubskillAsync(const SetExtraSubskillArg& body,
                                                     Platform::CancellationToken ct = {});
  virtual Platform::Task<bool> RemoveExtraSubskillAsync(const RemoveExtraSubskillArg& body,
                                                        Platform::CancellationToken ct = {});
  // The skin id goes in the member IDs, which is written as "iDs".
  virtual Platform::Task<bool> ChangeSkinAsync(const ChangeSkinArg& body, Platform::CancellationToken ct = {});
  virtual Platform::Task<PurchaseSkinReply> PurchaseSkinAsync(const PurchaseSkinArg& body,
                                                              Platform::CancellationToken ct = {});
  virtual Platform::Task<GemPurchaseSkinReply> GemPurchaseSkinAsync(const GemPurchaseSkinArg& body,
                                                                    Platform::CancellationToken ct = {});
  virtual Platform::Task<PurchaseSkinNewReply> PurchaseSkinNewAsync(const PurchaseSkinNewArg& body,
                                                                    Platform::CancellationToken ct = {});
  // The lists in the reply need not equal those sent: the test's request asks for e4 alone and its
  // reply holds e4 and e8. Take the result from the reply.
  virtual Platform::Task<AutoEquipReply> AutoEquipApplyAsync(const AutoEquipArg& body,
                                                             Platform::CancellationToken ct = {});
  // Talent may be absent in a successful reply, here and in the lock and swap replies, so check it
  // before use.
  virtual Platform::Task<RerollRoleTalentReply> RerollRoleTalentAsync(const RerollRoleTalentArg& body,
                                                                      Platform::CancellationToken ct = {});
  virtual Platform::Task<LockRoleTalentReply> LockRoleTalentAsync(const LockRoleTalentArg& body,
                                                                  Platform::CancellationToken ct = {});
  // The members ending in 1 and 2 belong together: RoleIDs1 goes with Idx1, RoleIDs2 with Idx2.
  virtual Platform::Task<SwapRoleTalentReply> SwapRoleTalentAsync(const SwapRoleTalentArg& body,
                                                                  Platform::CancellationToken ct = {});
  // One call covers several items, all with the same IsTrack; marking some and unmarking others
  // takes two calls.
  virtual Platform::Task<TrackEquipReply> TrackEquipsAsync(const TrackEquipArg& body,
                                                           Platform::CancellationToken ct = {});
};

}  // namespace Korvane::Services::Emberwake
