/*
 * Posts the chest operations under one area and returns Post's tasks as they are. Opening and
 * upgrading send a record that says what is meant, merging sends none. Replies are records except
 * for the single upgrade and the merge, which answer with a boolean.
 */
#include "game_api/progression/chest_client.h"

namespace Korvane::Services::Emberwake {

namespace {
constexpr const char* kArea = "Chest";
}  // namespace

Platform::Task<OpenChestReply> ChestClient::OpenChestAsync(const OpenChestArg& body, Platform::CancellationToken ct) {
  return Post<OpenChestReply>(kArea, "OpenChest", body, ct);
}

Platform::Task<OpenAllChestReply> ChestClient::OpenAllChestAsync(const OpenAllChestArg& body,
                                                                 Platform::CancellationToken ct) {
  return Post<OpenAllChestReply>(kArea, "OpenAllChest", body, ct);
}

// Unlike UpgradeAllChestAsync this yields no record, so the caller learns only true or false.
Platform::Task<bool> ChestClient::UpgradeChestAsync(const UpgradeChestArg& body, Platform::CancellationToken ct) {
  return Post<bool>(kArea, "UpgradeChest", body, ct);
}

Platform::Task<UpgradeAllChestReply> ChestClient::UpgradeAllChestAsync(const UpgradeAllChestArg& body,
                                                                       Platform::CancellationToken ct) {
  return Post<UpgradeAllChestReply>(kArea, "UpgradeAllChest", body, ct);
}

Platform::Task<bool> ChestClient::MergeChestAsync(Platform::CancellationToken ct) {
  return Post<bool>(kArea, "MergeChest", ct);
}

}  // namespace Korvane::Services::Emberwake
