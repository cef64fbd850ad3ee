#include "game_api/adventure/dungeon_client.h"

namespace Korvane::Services::Emberwake {

namespace {
constexpr const char* kArea = "Dungeon";
}  // namespace

Platform::Task<StartDungeonReply> DungeonClient::StartDungeonAsync(const StartDungeonArg& body,
                                                                   Platform::CancellationToken ct) {
  return Post<StartDungeonReply>(kArea, "StartDungeon", body, ct);
}

Platform::Task<DungeonEndReply> DungeonClient::EndDungeonAsync(Platform::CancellationToken ct) {
  return Post<DungeonEndReply>(kArea, "EndDungeon", ct);
}

Platform::Task<DungeonRewardChoiceReply> DungeonClient::DungeonRewardChoiceAsync(const DungeonRewardChoiceArg& body,
                                                                                 Platform::CancellationToken ct) {
  return Post<DungeonRewardChoiceReply>(kArea, "DungeonRewardChoice", body, ct);
}

Platform::Task<DungeonRewardRejectReply> DungeonClient::DungeonRewardRejectAsync(const DungeonRewardRejectArg& body,
                                                                                 Platform::CancellationToken ct) {
  return Post<DungeonRewardRejectReply>(kArea, "DungeonRewardReject", body, ct);
}

Platform::Task<DungeonChestBlessGenerateReply> DungeonClient::DungeonChestBlessGenerateAsync(
    const DungeonChestBlessGenerateArg& body, Platform::CancellationToken ct) {
  return Post<DungeonChestBlessGenerateReply>(kArea, "DungeonChestBlessGenerate", body, ct);
}

Platform::Task<DungeonChestBlessGenerateReply> DungeonClient::DungeonChestRelicGenerateAsync(
    const DungeonChestBlessGenerateArg& body, Platform::CancellationToken ct) {
  return Post<DungeonChestBlessGenerateReply>(kArea, "DungeonChestRelicGenerate", body, ct);
}

Platform::Task<DungeonBlessChangeReply> DungeonClient::DungeonUpgradeBlessAsync(const DungeonBlessChangeArg& body,
                                                                                Platform::CancellationToken ct) {
  return Post<DungeonBlessChangeReply>(kArea, "DungeonUpgradeBless", body, ct);
}

Platform::Task<DungeonBlessChangeReply> DungeonClient::DungeonRemoveBlessAsync(const DungeonBlessChangeArg& body,
                                                                               Platform::CancellationToken ct) {
  return Post<DungeonBlessChangeReply>(kArea, "DungeonRemoveBless", body, ct);
}

Platform::Task<DungeonRemoveExtraSkillReply> DungeonClient::DungeonRemoveExtraSkillAsync(
    const DungeonRemoveExtraSkillArg& body, Platform::CancellationToken ct) {
  return Post<DungeonRemoveExtraSkillReply>(kArea, "DungeonRemoveExtraSkill", body, ct);
}

Platform::Task<ClaimDungeonWeeklyRewardReply> DungeonClient::ClaimDungeonWeeklyRewardAsync(
    Platform::CancellationToken ct) {
  return Post<ClaimDungeonWeeklyRewardReply>(kArea, "ClaimDungeonWeeklyReward", ct);
}

Platform::Task<StaminaSupplyReply> DungeonClient::StaminaSupplyAsync(Platform::CancellationToken ct) {
  return Post<StaminaSupplyReply>(kArea, "StaminaSupply", ct);
}

Platform::Task<DungeonRelicChangeReply> DungeonClient::ObtainDungeonRelicAsync(const DungeonRelicChangeArg& body,
                                                                               Platform::CancellationToken ct) {
  return Post<DungeonRelicChangeReply>(kArea, "ObtainDungeonRelic", body, ct);
}

Platform::Task<DungeonRelicChangeReply> DungeonClient::AbandonDungeonChestAsync(const DungeonRelicChangeArg& body,
                                                                                Platform::CancellationToken ct) {
  return Post<DungeonRelicChangeReply>(kArea, "AbandonDungeonChest", body, ct);
}

Platform::Task<DungeonRelicChangeReply> DungeonClient::AbandonDungeonRelicAsync(const DungeonRelicChangeArg& body,
                                                                                Platform::CancellationToken ct) {
  return Post<DungeonRelicChangeReply>(kArea, "AbandonDungeonRelic", body, ct);
}

}  // namespace Korvane::Services::Emberwake
